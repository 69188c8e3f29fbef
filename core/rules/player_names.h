#pragma once

#include <string>
#include <string_view>

namespace cricket {

struct PlayerInfo;

// The longest name shown on cards and the scoreboard, in characters.
inline constexpr size_t kMaxShownNameLength = 12;

// Builds a player's shown names from his PlayerName: every word keeps its first character and lower-cases the
// rest (the full name, which replaces PlayerName); the scoreboard name is each word's initial followed by the
// last word in full ("ARLO  PENDRY" gives "Arlo Pendry" and "A Pendry"). Blanks between words collapse to
// one, and each result is cut to 12 characters (whole UTF-8 characters, never half of one).
void FormatPlayerName(PlayerInfo& player);

// Removes the blanks at the end of a name.
void TrimLastSpaces(std::string& name);

// The first `count` characters of a UTF-8 text.
std::string_view FirstCharacters(std::string_view text, size_t count);

} // namespace cricket
