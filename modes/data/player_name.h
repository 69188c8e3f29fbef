#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Player names as the squad page and the player editor see them. Names are UTF-8 in any script the game
// ships (Latin and the Bengali, Devanagari, Gujarati, Kannada, Malayalam, Tamil and Telugu scripts), so a
// "character" is a whole written character: a letter with its vowel signs and other marks, and in the Indic
// scripts a consonant cluster joined by a virama. Cuts never fall inside a UTF-8 sequence or between a letter
// and its marks.
namespace cricket {

// The number of characters of `name`. A byte that does not start a valid UTF-8 sequence counts as one.
size_t PlayerNameLength(std::string_view name);
// The first `count` characters of `name`.
std::string CutPlayerName(std::string_view name, size_t count);
// The squad page's rule: a name longer than 12 characters becomes its first 10.
std::string SquadPageName(std::string_view name);

// The editor's check of a typed name: 0 when it may be stored, else the number of the localised message:
// 560 for a name of blanks only (or empty), 559 for a character other than a letter (with its marks), a
// digit, "-" or a blank. Invalid UTF-8 counts as a refused character.
int PlayerNameError(std::string_view name);
// The name as the editor stores it: leading blanks removed.
std::string EditedPlayerName(std::string_view name);

} // namespace cricket
