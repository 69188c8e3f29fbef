#pragma once

#include "localisation/composite_texts.h"
#include "localisation/languages.h"
#include "platform/component.h"

#include <array>
#include <string>
#include <string_view>

namespace platform {
class Text;
}

// Translates one label each time it becomes visible: the label's design-time English text is looked up in
// the reference list, and the label then shows the chosen language's text of that number (or the
// composite built from several texts, see composite_texts.h).
namespace cricket {

class LocalizationData;

class LocalizationText : public platform::Component {
public:
    static constexpr int kNotFound = -1;
    // The over-count label of the mode cards: a number of overs followed by OVER MATCH.
    static constexpr int kOverCountLabel = -2;
    static constexpr std::string_view kOverMatchWords = "OVER MATCH";
    static constexpr std::string_view kOverMatchReference = "# OVER MATCH";

    LocalizationText();

    // The label this component translates, by its path in the engine's widget tree (looked up every frame,
    // so a label that is destroyed is simply no longer there).
    void SetLabel(std::string path);
    const std::string& labelPath() const { return labelPath_; }
    // Translates the label in the frame it becomes visible, before it is drawn.
    void LateUpdate() override;

    // One translation of `label` into the chosen language of `data`, as showing the label runs it. The
    // innings figures feed the run-rate and over-count composites.
    void Translate(platform::Text& label, LocalizationData& data, const LiveInningsFigures& figures);
    void Translate(platform::Text& label, LocalizationData& data);

    // Every "#" of `text` replaced by `value`.
    static std::string ReplaceText(std::string_view text, std::string_view value);
    // For the over-count label: `tempValue` becomes the first `length` characters of `text`, and the text to
    // look up is "# OVER MATCH".
    std::string ReplaceOriginalText(std::string_view text, int length);

    // Line spacing the label should be drawn with: Bengali's tall conjuncts need 1.5, every other language
    // 1.0. (The widgets draw with their font's own spacing; this is for renderers that can take it.)
    float lineSpacing() const { return lineSpacing_; }

    // The font family hint per language for this label; the language table's fonts by default.
    std::array<std::string, kLanguageCount> fontAssets;
    int index = kNotFound;
    int languageIndex = kDefaultLanguage;
    bool firstTime = true;
    std::string tempValue;
    int stringNoOfChar = 0;
    std::string defaultString;

private:
    // The number of `defaultString` in the reference list, through the cache of the plain store.
    int CachedReferenceIndex(LocalizationData& data) const;
    void ApplyFont(platform::Text& label);

    std::string labelPath_;
    bool wasVisible_ = false;
    float lineSpacing_ = 1.0f;
};

// The plain-store key that caches the reference number of a label's design-time text.
std::string TextIndexKey(std::string_view defaultString);

} // namespace cricket
