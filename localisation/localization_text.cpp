#include "localisation/localization_text.h"

#include "localisation/localization_data.h"
#include "localisation/text_lines.h"
#include "platform/engine.h"
#include "platform/hash.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "progression/profile_store.h"

#include <cstdint>

namespace cricket {
namespace {

constexpr std::string_view kTag = "texts";
// Longer design-time texts (help pages) are cached under a hash of the text rather than the text itself;
// the cached number is checked against the reference list before use, so a clash only costs a lookup.
constexpr size_t kLongestPlainKey = 64;

} // namespace

std::string TextIndexKey(std::string_view defaultString) {
    const std::string key = ReferenceKey(defaultString);
    if (key.size() <= kLongestPlainKey) return std::string(kTextIndexKeyPrefix) + key;
    return std::string(kTextIndexKeyPrefix) + "#" + platform::Fnv1aHex(key);
}

LocalizationText::LocalizationText() {
    for (const LanguageInfo& language : Languages())
        fontAssets[static_cast<size_t>(language.index)] = std::string(language.fontHint);
}

void LocalizationText::SetLabel(std::string path) {
    labelPath_ = std::move(path);
    wasVisible_ = false;
}

void LocalizationText::LateUpdate() {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || labelPath_.empty()) return;
    auto* label = engine->ui().Find<platform::Text>(labelPath_);
    const bool visible = label && label->ActiveInHierarchy();
    if (visible && !wasVisible_) {
        LocalizationData* data = LocalizationData::instance();
        if (!data) return; // tried again next frame, once the texts exist
        Translate(*label, *data);
    }
    wasVisible_ = visible;
}

void LocalizationText::Translate(platform::Text& label, LocalizationData& data) {
    Translate(label, data, CurrentInningsFigures());
}

void LocalizationText::Translate(platform::Text& label, LocalizationData& data,
                                 const LiveInningsFigures& figures) {
    if (firstTime) {
        defaultString = label.GetText();
        firstTime = false;
    }
    languageIndex = data.languageIndex();

    if (index == kOverCountLabel) {
        if (label.GetText().find(kOverMatchWords) != std::string::npos)
            ReplaceOriginalText(label.GetText(), stringNoOfChar);
        // Looked up by the fixed reference text, not the label's current one: once translated, the label no
        // longer reads OVER MATCH, and the number of overs is kept from its English text.
        const int number = data.FindReference(kOverMatchReference);
        ApplyFont(label);
        if (number < 0 || tempValue.empty()) return;
        const std::string& text = data.getText(number);
        if (!text.empty()) label.SetText(StripRichText(ReplaceText(text, tempValue)));
        return;
    }

    index = defaultString.empty() ? data.FindReference(label.GetText()) : CachedReferenceIndex(data);
    ApplyFont(label);
    if (index == kNotFound) return;
    const auto text = [&data](int number) { return data.getText(number); };
    std::string shown = BuildCompositeText(index, text, figures).value_or(data.getText(index));
    // An empty text would blank the label: its design-time text is better than nothing.
    if (!shown.empty()) label.SetText(StripRichText(shown));
}

int LocalizationText::CachedReferenceIndex(LocalizationData& data) const {
    platform::PrefStore& store = data.prefs();
    const std::string key = TextIndexKey(defaultString);
    const bool cached = store.HasKey(key);
    if (cached) {
        const std::optional<int> stored = StoredInt(store, key);
        // The reference list may have changed since the number was stored (a new version of the game).
        if (stored && data.ReferenceIs(*stored, defaultString)) return *stored;
    }
    const int found = data.FindReference(defaultString);
    if (found >= 0) {
        store.SetInt(key, found);
    } else if (cached && !data.refList().empty()) {
        platform::LogInfo(kTag, "'", defaultString, "' is no longer in the reference list");
        store.DeleteKey(key);
    }
    return found;
}

// The label's weight is part of its font: every script has a real bold face, so a bold English button stays
// bold in every language and nothing is drawn with a synthetic style.
void LocalizationText::ApplyFont(platform::Text& label) {
    const auto language = static_cast<size_t>(languageIndex);
    label.SetFontHint(fontAssets[language]);
    lineSpacing_ = LanguageByIndex(languageIndex)->lineSpacing;
    label.SetLineSpacing(lineSpacing_);
}

std::string LocalizationText::ReplaceText(std::string_view text, std::string_view value) {
    return ReplacePlaceholder(text, value);
}

std::string LocalizationText::ReplaceOriginalText(std::string_view text, int length) {
    tempValue = std::string(Utf8Prefix(text, length));
    return std::string(kOverMatchReference);
}

} // namespace cricket
