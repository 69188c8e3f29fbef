#pragma once

// The play modes by name. The stored value stays the plain int: profile keys ("2Refund"), save files and the
// game server all carry the number, so CONTROLLER::PlayModeSelected remains an int and these names only make
// the comparisons, switches and assignments readable. Never renumber a value.
namespace cricket {

enum PlayMode : int {
    kQuickMatch = 0,     // a single limited-overs match against a chosen team
    kT20Tournament = 1,  // the knock-out tournament
    kNationalLeague = 2, // a league of one country's teams, with play-offs
    kWorldCup = 3,       // groups, then knock-out rounds
    kSuperOver = 4,      // one over a side, two wickets
    kSuperChase = 5,     // levels, each a target to chase in a few overs
    kTwoPlayer = 6,      // two people on one device
    kTestMatch = 7,      // two innings a side
};

// How many modes there are (each has profile keys of its own, "<mode>Refund" and the like).
inline constexpr int kPlayModeCount = PlayMode::kTestMatch + 1;

} // namespace cricket
