/*
 * Loads the texts of one language, fills their gaps from English and answers lookups by number or
 * by reference text. Awake leads to StartUp, which reads the stored choice and passes it to
 * loadLocalizationData; that replaces dataList_, refList_ and refIndex_ together, so a number
 * means the same text in each. A label's English text becomes a number through FindReference, and
 * getText turns the number into the chosen language's text. The picker's labels are refreshed
 * whenever the language is set.
 */
#include "localisation/localization_data.h"

#include "localisation/text_lines.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "progression/profile_keys.h"
#include "progression/profile_store.h"

namespace cricket {
namespace {

constexpr std::string_view kTag = "texts";

// getText returns a reference, so a miss needs a string that outlives the call.
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

std::string ResourceName(const LanguageInfo& language) {
    return std::string(kLocalizationResourcePrefix) + std::string(language.code);
}

} // namespace

LocalizationData::LocalizationData() = default;

// Keeps a pointer to the store, which must outlive this object.
LocalizationData::LocalizationData(platform::PrefStore& plain, ResourceLoader loader)
    : store_(&plain), loader_(std::move(loader)) {}

LocalizationData::~LocalizationData() = default;

void LocalizationData::Awake() {
    // One set of texts for the whole game: a start-up scene loaded again must not make a second one.
    const auto all = platform::Scenes().Persistent().FindObjectsOfType<LocalizationData>();
    for (const LocalizationData* other : all) {
        if (other != this) {
            platform::LogInfo(kTag, "the texts are already loaded; this copy goes");
            // Return at once after this: the component has just been removed and its members must
            // not be touched.
            gameObject().RemoveComponent(this);
            return;
        }
    }
    // A StartUp already called directly is not repeated, which would load everything twice.
    if (!started_) StartUp();
}

void LocalizationData::Start() {
    // The search in Awake relies on this: the first copy has to survive a scene load for a later
    // one to find it.
    platform::Scenes().DontDestroyOnLoad(&gameObject());
}

platform::PrefStore& LocalizationData::prefs() const {
    return store_ ? *store_ : PlainPrefs();
}

void LocalizationData::StartUp() {
    started_ = true;
    const int stored =
        CheckedInt(prefs(), prefkey::LastUsedLanguage, kDefaultLanguage, 0, kLanguageCount - 1);
    loadLocalizationData(stored);
}

// The reference points into dataList_, so the next loadLocalizationData invalidates it; copy the
// text to keep it longer.
const std::string& LocalizationData::getText(int index) const {
    if (index >= 0 && index < static_cast<int>(dataList_.size()))
        return dataList_[static_cast<size_t>(index)];
    // A label or a screen asks every time it is shown: say it once per number.
    if (reportedMisses_.insert(index).second) {
        if (dataList_.empty())
            platform::LogWarning(kTag, "text ", index, " asked for before any language was loaded");
        else
            platform::LogWarning(kTag, "no text ", index, " in ", getLanguageCode(), " (it has ",
                                 dataList_.size(), " lines)");
    }
    return EmptyText();
}

void LocalizationData::loadLocalizationData(int language) {
    bool storeChoice = true;
    if (!LanguageByIndex(language)) {
        platform::LogWarning(kTag, "no language ", language, "; showing English");
        language = kEnglish;
        storeChoice = false;
    }

    // Nothing of the previous language is kept: a failed load must not mix two languages.
    dataList_.clear();
    refList_.clear();
    refIndex_.clear();
    // A number already reported as missing is reported again after a load, since the new language
    // may differ.
    reportedMisses_.clear();

    const LanguageInfo& english = *LanguageByIndex(kEnglish);
    // English is loaded whatever the choice: it fills gaps, replaces a missing language and can
    // stand in for the reference list.
    std::vector<std::string> englishLines = LoadLines(ResourceName(english));
    if (language == kEnglish) {
        // Copied, not moved, because the lines may still be needed as the reference list below.
        dataList_ = englishLines;
    } else {
        const LanguageInfo& chosen = *LanguageByIndex(language);
        dataList_ = LoadLines(ResourceName(chosen));
        if (dataList_.empty()) {
            platform::LogWarning(kTag, "the texts of ", chosen.englishName, " are missing; showing English");
            dataList_ = englishLines;
            language = kEnglish;
            storeChoice = false;
        } else {
            // Makes the loop below stay in range. With 100 English lines and 95 translated ones,
            // five empty lines are added and then filled; a longer table keeps its extra lines.
            if (dataList_.size() < englishLines.size()) dataList_.resize(englishLines.size());
            int filled = 0;
            for (size_t i = 0; i < englishLines.size(); ++i) {
                if (dataList_[i].empty() && !englishLines[i].empty()) {
                    dataList_[i] = englishLines[i];
                    ++filled;
                }
            }
            if (filled > 0)
                platform::LogInfo(kTag, chosen.englishName, ": ", filled,
                                  " texts not translated; showing English");
        }
    }

    // Comes after the fallback, so the language set is the one really shown, and before the size
    // warning below, which names it.
    setSelectedLanguage(language);
    if (storeChoice) prefs().SetInt(prefkey::LastUsedLanguage, language);

    std::vector<std::string> reference = LoadLines(kReferenceResource);
    if (reference.empty()) {
        platform::LogWarning(kTag,
                             "the reference list is missing; labels are matched against the English texts");
        reference = std::move(englishLines);
    }
    refList_.reserve(reference.size());
    for (size_t i = 0; i < reference.size(); ++i) {
        // Blank lines are kept here so that positions stay equal to text numbers, but they get no
        // entry in refIndex_.
        refList_.push_back(ReferenceKey(reference[i]));
        if (!refList_.back().empty()) refIndex_.emplace(refList_.back(), static_cast<int>(i));
    }
    if (!dataList_.empty() && dataList_.size() != refList_.size())
        platform::LogWarning(kTag, getLanguageCode(), " has ", dataList_.size(),
                             " texts but the reference list ", refList_.size());
}

// Switches the index and the picker's labels but leaves dataList_ as it is; loadLocalizationData
// is the call that changes the texts.
void LocalizationData::setSelectedLanguage(int language) {
    if (!LanguageByIndex(language)) {
        platform::LogWarning(kTag, "no language ", language, "; keeping ", getLanguageCode());
        return;
    }
    languageIndex_ = language;
    UpdatePickerLabels();
}

std::string_view LocalizationData::getLanguageCode() const {
    return language().code;
}

const LanguageInfo& LocalizationData::language() const {
    // The pointer is not null here: languageIndex_ starts at English and setSelectedLanguage
    // changes it after checking the number.
    return *LanguageByIndex(languageIndex_);
}

int LocalizationData::FindReference(std::string_view text) const {
    // The lookup text goes through the same ReferenceKey as the stored lines; without that,
    // differences in case or outer blanks would miss.
    const std::string key = ReferenceKey(text);
    if (key.empty()) return -1;
    const auto it = refIndex_.find(key);
    return it == refIndex_.end() ? -1 : it->second;
}

// Tests a single position, which lets a caller confirm a remembered number before using it.
bool LocalizationData::ReferenceIs(int index, std::string_view text) const {
    if (index < 0 || index >= static_cast<int>(refList_.size())) return false;
    const std::string& reference = refList_[static_cast<size_t>(index)];
    return !reference.empty() && reference == ReferenceKey(text);
}

void LocalizationData::SetPickerLabels(PickerLabels paths) {
    picker_ = std::move(paths);
    UpdatePickerLabels();
}

std::vector<std::string> LocalizationData::LoadLines(std::string_view resource) const {
    // A given loader replaces the shipped resources entirely; what it lacks is not looked for
    // there. Missing and empty resources both come back as no lines.
    const std::optional<std::string> text =
        loader_ ? loader_(resource) : platform::LoadTextResource(resource);
    if (!text) {
        platform::LogWarning(kTag, "no text resource '", resource, "'");
        return {};
    }
    return SplitTextLines(*text);
}

void LocalizationData::UpdatePickerLabels() const {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    const LanguageInfo& lang = language();
    const auto fill = [&](const std::string& path, std::string_view text) {
        if (path.empty()) return;
        // Found by path each time, since a scene change can replace the widgets. A missing label
        // is normal on screens without the picker, hence the debug level.
        auto* label = engine->ui().Find<platform::Text>(path);
        if (!label) {
            platform::LogDebug(kTag, "no picker label '", path, "' on this screen");
            return;
        }
        // The widgets draw plain text: the picker's size tags are dropped.
        label->SetText(StripRichText(text));
        label->SetFontHint(std::string(lang.fontHint));
    };
    fill(picker_.title, lang.pickerTitle);
    fill(picker_.note, lang.pickerNote);
    fill(picker_.ok, lang.pickerOk);
}

const std::string& LocalisedText(int index) {
    if (const LocalizationData* data = LocalizationData::instance()) return data->getText(index);
    platform::LogWarning(kTag, "text ", index, " asked for with no texts loaded");
    return EmptyText();
}

} // namespace cricket
