#pragma once

#include "progression/earnings/match_counters.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The coins a finished match pays: the coins for every counted event of the user's team (CoinsTable), the
// result coins by mode, stage and result (CoinSystem), the multipliers of the limited-overs result screen and
// the test-match formula. Every figure is computed here and paid by match_payout.h.
namespace cricket {

using EarningsTable = std::map<std::string, int, std::less<>>;

struct CoinsTable {
    CoinsTable() = delete;
    // Coins per counted event, by event key ("FoursHitCoins", "SixHitCoins" ...).
    static const EarningsTable& InitCoinValues();
    // The coins of `key`; none (with a log line) for a key the table does not hold.
    static std::optional<int> Value(std::string_view key);
};

// The event coins of one match, one product per table row.
struct EventCoins {
    int CoinsFromFour = 0, CoinsFromSix = 0, CoinsFromDot = 0, CoinsFromMaiden = 0, CoinsFromBowled = 0,
        CoinsFromCatch = 0, CoinsFromOthers = 0, CoinsFromFifty = 0, CoinsFromCentury = 0;
    int totalCoinsInaMatch = 0; // the sum, times the reward multiplier
};

// counter x coins for each event; the sum is multiplied by `rewardMultiplier` (2 with double rewards in a
// quick match, else 1). Negative counters count as 0; the sums stop at the largest int.
EventCoins CalculateEventCoins(const MatchCounters& counters, int rewardMultiplier);

struct CoinSystem {
    CoinSystem() = delete;
    // Result coins by key: mode, then for tournaments the stage (and in the national league's stage 1 the
    // play-off match), then "Win", "Tie" or "Loss", joined by "|" ("3|2|Win", "2|1|0|Loss", "0|Tie").
    static const EarningsTable& GetBaseEarnings();
    // The coins of `key`; none (with a log line) for a combination that has no row.
    static std::optional<int> BaseValue(std::string_view key);
};

// The key of the result coins: GenerateBaseEarningsKey(2, 1, 0, "Loss") is "2|1|0|Loss".
std::string GenerateBaseEarningsKey(int mode, int stage, int playoffMatch, std::string_view result);

// "easy" 1.0, "medium" 1.2, "hard" 1.6; none for any other word.
std::optional<float> DifficultyMultiplier(std::string_view difficulty);
// The overs choice's multiplier of a limited-overs mode; none where the mode has no row for the choice (the
// screen then keeps the value it had).
std::optional<float> OversMultiplier(int mode, int oversSelectedIndex);

// The multipliers of one limited-overs result screen; a lookup without a row leaves a field as it was.
struct EarningsMultipliers {
    float difficultyMultiplier = 1.0f;
    float oversMultiplier = 1.0f;
    int rewardMultiplier = 1;
    void GenerateMultiplierValues(int mode, std::string_view difficulty, int oversSelectedIndex);
};

// base x difficulty x overs x reward in single precision, truncated towards zero; 0 for a negative or
// non-finite product.
int ResultCoins(int baseValue, const EarningsMultipliers& multipliers);

// The test match's coins.
struct TestMatchCoins {
    float difficultyMultiplier = 1.0f;
    float diffMultiplierCoins = 1.0f;
    float oversMultiplier = 1.0f;
    int CoinsEarnedPerDay = 0;
    int CoinsEarnedForWinning = 0;
    int CoinsEarnedTotal = 0; // the two above plus the event coins
    // What the balance receives at the end (the event coins were credited on their own).
    int CoinsToCredit() const { return CoinsEarnedForWinning + CoinsEarnedPerDay; }
};

inline constexpr std::array<int, 4> kTestMatchBaseValues = {750, 1500, 3000, 3750};

// 0.1 x (1 + 2 + ... + (day - 1)), added up in single precision; 0 for day 1 and below.
float GetFactorial(int day);
// `oversChoice` is the stored "TMOvers" (0, 6, 7, 8 or 9), `day` the day the match ended on and `result`
// "Win", "Tie" or "Loss". A choice or result without a row pays nothing for that part, with a log line.
TestMatchCoins CalculateTestMatchCoins(std::string_view difficulty, int oversChoice, int day,
                                       std::string_view result, int eventCoins);

} // namespace cricket
