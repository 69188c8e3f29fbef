/*
 * Builds a player's two shown names from the words of PlayerName, in one pass that fills both
 * strings. Initials and the final cut both go through FirstCharacters, which steps by whole UTF-8
 * characters, while the lower-casing works byte by byte.
 */
#include "core/rules/player_names.h"

#include "core/records/player_info.h"

#include <cctype>
#include <vector>

namespace cricket {
namespace {

// Bytes of the UTF-8 character that starts with `lead`.
size_t CharacterLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1; // a stray continuation byte stands alone
}

} // namespace

std::string_view FirstCharacters(std::string_view text, size_t count) {
    size_t at = 0;
    for (size_t n = 0; n < count && at < text.size(); ++n) {
        const size_t length = CharacterLength(static_cast<unsigned char>(text[at]));
        // A character cut off by the end of the text counts as far as it goes, so the result never
        // reaches past the text.
        at = at + length > text.size() ? text.size() : at + length;
    }
    return text.substr(0, at);
}

void TrimLastSpaces(std::string& name) {
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
}

void FormatPlayerName(PlayerInfo& player) {
    std::vector<std::string_view> words;
    // This view and the words point into PlayerName, so it must not be assigned until both names
    // are built.
    const std::string_view name = player.PlayerName;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find(' ', start);
        if (end == std::string_view::npos) end = name.size();
        // Skips the empty pieces that leading, trailing or doubled blanks leave.
        if (end > start) words.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    std::string full;
    std::string shortName;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        const std::string_view initial = FirstCharacters(word, 1);
        const size_t before = full.size();
        full += initial;
        for (const char c : word.substr(initial.size()))
            full += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const bool last = i + 1 == words.size();
        // Copies the last word from `full`, where it is already lower-cased.
        if (last)
            shortName.append(full, before, std::string::npos);
        else
            shortName += initial;
        if (!last) {
            full += ' ';
            shortName += ' ';
        }
    }
    player.PlayerName = std::string(FirstCharacters(full, kMaxShownNameLength));
    player.ScoreboardName = std::string(FirstCharacters(shortName, kMaxShownNameLength));
    // The cut can fall just after a blank: "Christopher Lee" is cut to "Christopher " and needs
    // the trim.
    TrimLastSpaces(player.PlayerName);
    TrimLastSpaces(player.ScoreboardName);
}

} // namespace cricket
