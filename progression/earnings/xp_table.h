#pragma once

#include "progression/earnings/coins_table.h"
#include "progression/earnings/match_counters.h"

#include <optional>
#include <string_view>

// The experience a finished match pays: XP for every counted event by difficulty (XPTable), the win bonus,
// the award for playing a tournament final, and the arcade modes' formula.
namespace cricket {

struct XPTable {
    XPTable() = delete;
    // XP by event name followed by the difficulty word ("FoursHitmedium").
    static const EarningsTable& InitXpValues();
    // The same keys with the text that describes the event ("Four Scored").
    static const std::map<std::string, std::string, std::less<>>& XPDetail();
    // The XP of `key`; none (with a log line) for a key the table does not hold.
    static std::optional<int> Value(std::string_view key);
};

// The event XP of one match, one product per table row.
struct EventXP {
    int XPFromFour = 0, XPFromSix = 0, XPFromDot = 0, XPFromMaiden = 0, XPFromBowled = 0, XPFromCatch = 0,
        XPFromOthers = 0, XPFromFifty = 0, XPFromCentury = 0, XPFromPerOver = 0;
    int totalExpInaMatch = 0;
};

// counter x XP for each event at `difficulty`. An unknown difficulty pays no event XP (logged).
EventXP CalculateEventXP(const MatchCounters& counters, std::string_view difficulty);

// The win bonus: difficulty multiplier x overs x 100, in single precision; 0 unless `result` is "Win".
float GenerateXPGained(std::string_view result, float difficultyMultiplier, int overs);

// The award for a tournament final (stage 3) of modes 1 to 3 ("Tie" counts as "Win"); 0 for every other
// mode and stage, and for an unknown difficulty.
int XPGeneralAwards(int mode, int stage, std::string_view result, std::string_view difficulty);

// The XP one limited-overs result screen saves: the truncated win bonus plus the event XP and the award.
int LimitedOversMatchXP(float xpGained, int totalExpInaMatch);

// Two-player (arcade) XP: fours x 48 + sixes x 72 + fifties x 120 + centuries x 240 + overs x 12.
int ArcadeMatchXP(int fours, int sixes, int fifties, int centuries, int oversPlayed);

} // namespace cricket
