#pragma once

#include <array>
#include <optional>
#include <string_view>

// The nine languages the game is shown in. The index is what the profile stores ("LastUsedLanguage"); the
// code names the text resource ("Localization_" + code).
namespace cricket {

struct LanguageInfo {
    int index;
    std::string_view code;
    std::string_view englishName;
    // The language's own name in its own script, for the language picker.
    std::string_view nativeName;
    // The font family the text drawing picks for the script (platform::Text::SetFontHint); empty is Latin.
    std::string_view fontHint;
    // Line spacing of translated labels: Bengali's tall conjuncts need more room.
    float lineSpacing;
    // The language picker's texts in this language (Unicode).
    std::string_view pickerTitle;
    std::string_view pickerNote;
    std::string_view pickerOk;
};

inline constexpr int kLanguageCount = 9;
inline constexpr int kEnglish = 1;
inline constexpr int kDefaultLanguage = kEnglish;

const std::array<LanguageInfo, kLanguageCount>& Languages();
// nullptr outside 0..8.
const LanguageInfo* LanguageByIndex(int index);
// "TA", "ta" -> 7; nothing for an unknown code.
std::optional<int> LanguageIndexFromCode(std::string_view code);

} // namespace cricket
