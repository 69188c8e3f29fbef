#pragma once

#include "core/records/play_mode.h"
#include "progression/earnings/coins_table.h"
#include "progression/earnings/match_payout.h"
#include "progression/earnings/xp_table.h"

#include <string>

// Everything a finished limited-overs match pays, worked out in one place from the match's facts: the event
// coins, the result coins with their multipliers, the tickets, and the experience. The result screen shows
// these figures and pays `payment` once (match_payout.h).
namespace cricket {

struct MatchEarningsInput {
    int mode = PlayMode::kQuickMatch; // 0 to 3
    int stage = 0;        // tournament stage, 3 the final
    int playoffMatch = 0; // national league stage 1: the play-off match number
    std::string result;   // "Win", "Tie" or "Loss"
    std::string difficulty = "medium";
    int oversSelectedIndex = 0;
    int overs = 0;            // the innings length of the match
    int rewardMultiplier = 1; // 2 with double rewards in a quick match
    MatchCounters counters;
};

// Tickets every limited-overs match end grants.
inline constexpr int kMatchEndTickets = 10;

struct MatchEarnings {
    EventCoins eventCoins;
    EarningsMultipliers multipliers;
    std::string baseEarningsKey;
    int baseValue = 0; // 0 when the key has no row (logged)
    int resultCoins = 0;
    int tickets = kMatchEndTickets;
    EventXP eventXP;
    float XPGained = 0.0f; // win bonus
    int finalAward = 0;
    int totalExpInaMatch = 0; // event XP plus the final award
    int xp = 0;               // what is saved: truncated win bonus + totalExpInaMatch
    // The bonus text of the earnings page: result coins + event coins.
    int TotalCoins() const;
    MatchPayment payment() const { return {TotalCoins(), tickets, xp}; }
};

MatchEarnings CalculateMatchEarnings(const MatchEarningsInput& input);

} // namespace cricket
