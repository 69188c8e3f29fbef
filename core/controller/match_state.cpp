/*
 * Rebuilds text word by word with capitals, and draws a random chase target straight into the
 * shared match state.
 */
#include "core/controller/match_state.h"

#include "platform/random.h"

#include <cctype>

namespace cricket {

std::string ControllerMatchState::FirstLetterCaps(const std::string& str) {
    std::string result;
    result.reserve(str.size());
    size_t start = 0;
    // A start equal to the size is still let in: find then gives npos, the piece is empty and adds
    // nothing, and the next start ends the loop. So " rOHIT  sharma " gives "Rohit Sharma", and
    // empty text gives empty text.
    while (start <= str.size()) {
        size_t end = str.find(' ', start);
        if (end == std::string::npos) end = str.size();
        if (end > start) {
            if (!result.empty()) result += ' ';
            // The cast to unsigned char is needed because toupper is undefined for negative
            // values, which a plain char can hold for bytes outside ASCII.
            result += static_cast<char>(std::toupper(static_cast<unsigned char>(str[start])));
            for (size_t i = start + 1; i < end; ++i)
                result += static_cast<char>(std::tolower(static_cast<unsigned char>(str[i])));
        }
        start = end + 1;
    }
    return result;
}

void ControllerMatchState::GetRandomScoreForOppTeam(platform::Random& random, int StartRange, int EndRange) {
    TargetToChase = random.Range(StartRange, EndRange);
}

} // namespace cricket
