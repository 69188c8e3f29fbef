/*
 * Works out the coins and experience of a finished limited-overs match by running the coin and XP
 * functions in order and gathering their figures in one MatchEarnings. It only computes; the
 * payment is made elsewhere from payment(). The order matters because the multipliers feed later
 * steps.
 */
#include "progression/earnings/match_earnings.h"

#include "core/records/play_mode.h"

#include <climits>
#include <cstdint>

namespace cricket {

int MatchEarnings::TotalCoins() const {
    const int64_t sum = static_cast<int64_t>(resultCoins) + eventCoins.totalCoinsInaMatch;
    return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

MatchEarnings CalculateMatchEarnings(const MatchEarningsInput& in) {
    MatchEarnings e;
    // A 2 counts in a quick match alone; other values become 1. Event coins and result coins both
    // read it, so it is set first.
    e.multipliers.rewardMultiplier = in.mode == PlayMode::kQuickMatch && in.rewardMultiplier == 2 ? 2 : 1;
    e.eventCoins = CalculateEventCoins(in.counters, e.multipliers.rewardMultiplier);
    // Needed before ResultCoins and GenerateXPGained, which would otherwise use the default
    // multipliers of 1.
    e.multipliers.GenerateMultiplierValues(in.mode, in.difficulty, in.oversSelectedIndex);
    e.baseEarningsKey = GenerateBaseEarningsKey(in.mode, in.stage, in.playoffMatch, in.result);
    e.baseValue = CoinSystem::BaseValue(e.baseEarningsKey).value_or(0);
    e.resultCoins = ResultCoins(e.baseValue, e.multipliers);
    e.eventXP = CalculateEventXP(in.counters, in.difficulty);
    e.XPGained = GenerateXPGained(in.result, e.multipliers.difficultyMultiplier, in.overs);
    e.finalAward = XPGeneralAwards(in.mode, in.stage, in.result, in.difficulty);
    const int64_t total = static_cast<int64_t>(e.eventXP.totalExpInaMatch) + e.finalAward;
    e.totalExpInaMatch = total > INT_MAX ? INT_MAX : static_cast<int>(total);
    e.xp = LimitedOversMatchXP(e.XPGained, e.totalExpInaMatch);
    return e;
}

} // namespace cricket
