#pragma once

#include "localisation/languages.h"
#include "platform/singleton.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {
class PrefStore;
}

// The localised texts of the chosen language. One LocalizationData is made in the start-up scene and kept
// across scenes; code that builds a text calls getText(number), and labels translate themselves through
// LocalizationText.
namespace cricket {

// Text resources: "Localization_" + language code, and the reference list of English design-time texts.
inline constexpr std::string_view kLocalizationResourcePrefix = "Localization_";
inline constexpr std::string_view kReferenceResource = "Reference";
// Plain-store keys of the text numbers that labels found in the reference list. The prefix keeps them apart
// from the profile's own keys (a label reading "Settings" must never touch the settings record).
inline constexpr std::string_view kTextIndexKeyPrefix = "TextIndex:";

class LocalizationData : public platform::Singleton<LocalizationData> {
public:
    using ResourceLoader = std::function<std::optional<std::string>(std::string_view name)>;

    // With the profile's plain store and the shipped resources.
    LocalizationData();
    // With the given store (its "LastUsedLanguage" and the cached label numbers) and, when set, the given
    // resource loader instead of the shipped resources.
    explicit LocalizationData(platform::PrefStore& plain, ResourceLoader loader = {});
    ~LocalizationData() override;

    // Creation runs the start-up; Start keeps the object across scene loads.
    void Awake() override;
    void Start() override;

    // Reads the stored language ("LastUsedLanguage": English when missing, unreadable or unknown) and loads
    // it.
    void StartUp();

    // Text `index` of the chosen language: line `index` of its resource. Outside the loaded table (a negative
    // number, a number past the end, or nothing loaded) it is empty, with one log line per number.
    const std::string& getText(int index) const;

    // Selects, stores and loads a language. An unknown language loads English and stores nothing; a language
    // whose resource is missing or empty loads English and keeps the stored choice, so a repaired install
    // shows it again. Lines a language leaves empty, or lacks at its end, show the English text.
    void loadLocalizationData(int language);
    // The chosen language, and the language picker's labels in it.
    void setSelectedLanguage(int language);
    std::string_view getLanguageCode() const;

    // The number of the reference text equal to `text` (case and surrounding blanks ignored), or -1.
    int FindReference(std::string_view text) const;
    // Whether reference text `index` is `text` (case and surrounding blanks ignored).
    bool ReferenceIs(int index, std::string_view text) const;

    const std::vector<std::string>& DATALIST() const { return dataList_; }
    const std::vector<std::string>& refList() const { return refList_; }
    int languageIndex() const { return languageIndex_; }
    const LanguageInfo& language() const;
    // The store of the language choice and the cached label numbers.
    platform::PrefStore& prefs() const;

    // The picker's title, note and OK labels, by their paths in the engine's widget tree; setSelectedLanguage
    // fills them with the language's texts in its own font.
    struct PickerLabels {
        std::string title;
        std::string note;
        std::string ok;
    };
    void SetPickerLabels(PickerLabels paths);

private:
    std::vector<std::string> LoadLines(std::string_view resource) const;
    void UpdatePickerLabels() const;

    platform::PrefStore* store_ = nullptr;
    ResourceLoader loader_;
    std::vector<std::string> dataList_;
    std::vector<std::string> refList_;
    std::unordered_map<std::string, int> refIndex_;
    int languageIndex_ = kDefaultLanguage;
    bool started_ = false;
    PickerLabels picker_;
    mutable std::set<int> reportedMisses_;
};

// Text `index` of the running game's LocalizationData; empty, with a log line, when there is none.
const std::string& LocalisedText(int index);

} // namespace cricket
