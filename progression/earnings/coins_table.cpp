/*
 * Turns a finished match's counters, mode, stage, result, difficulty and overs choice into coin
 * amounts. Two constant tables hold the base figures: one pays per counted event, the other per
 * result under a key joined with "|". Both are read through Lookup, where a missing row is logged
 * and the callers here count it as 0. A limited-overs match scales its result coins with
 * EarningsMultipliers and ResultCoins, so the multipliers have to be generated before the coins
 * are worked out. Test matches use their own formula but share the result table and the final
 * truncation. Integer amounts are clamped to 0 and INT_MAX instead of wrapping.
 */
#include "progression/earnings/coins_table.h"

#include "core/records/play_mode.h"
#include "platform/log.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace cricket {
namespace {

constexpr std::string_view kTag = "earnings";

// Takes 64 bits so that callers can multiply and add first and clamp the finished figure once.
int ClampToInt(int64_t value) {
    if (value < 0) return 0;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

int NonNegative(int value) {
    return value < 0 ? 0 : value;
}

// An empty optional keeps "no such row" apart from a row worth 0: "0|Loss" returns 0 without a log
// line. The table's std::less<> lets find take the string_view directly, with no temporary string.
std::optional<int> Lookup(const EarningsTable& table, std::string_view key, std::string_view what) {
    const auto found = table.find(key);
    if (found == table.end()) {
        platform::LogWarning(kTag, "no ", what, " for '", key, "'; nothing is paid for it");
        return std::nullopt;
    }
    return found->second;
}

// Truncates a single-precision product towards zero; what is not a usable amount pays nothing.
int TruncateCoins(float value) {
    // NaN makes both range comparisons false, so without isfinite it would reach the cast, which
    // is undefined for it.
    if (!std::isfinite(value) || value <= 0.0f) return 0;
    // As a float, INT_MAX rounds up to 2147483648, one more than an int holds. The comparison
    // therefore has to be >=, or that value would be cast out of range.
    if (value >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}

// Win / Tie / Loss rows under one key prefix.
void AddResults(EarningsTable& table, const std::string& prefix, int win, int tie, int loss) {
    // emplace keeps the first value stored under a key, so a second call with the same prefix
    // changes nothing.
    table.emplace(prefix + "|Win", win);
    table.emplace(prefix + "|Tie", tie);
    table.emplace(prefix + "|Loss", loss);
}

} // namespace

const EarningsTable& CoinsTable::InitCoinValues() {
    static const EarningsTable table = {{"FoursHitCoins", 4},     {"SixHitCoins", 6}, {"DotBallCoins", 2},
                                        {"MaidenOverCoins", 12},  {"BowledCoins", 6}, {"CaughtCoins", 4},
                                        {"WicketOthersCoins", 3}, {"FiftyCoins", 10}, {"CenturyCoins", 20}};
    return table;
}

std::optional<int> CoinsTable::Value(std::string_view key) {
    return Lookup(InitCoinValues(), key, "event coins");
}

EventCoins CalculateEventCoins(const MatchCounters& counters, int rewardMultiplier) {
    // A key without a row makes its own product 0 and leaves the other events paid. Twelve fours
    // give 12 x 4 = 48.
    const auto product = [](int counter, std::string_view key) {
        const int coins = CoinsTable::Value(key).value_or(0);
        return ClampToInt(static_cast<int64_t>(NonNegative(counter)) * coins);
    };
    EventCoins e;
    e.CoinsFromFour = product(counters.CounterFour, "FoursHitCoins");
    e.CoinsFromSix = product(counters.CounterSix, "SixHitCoins");
    e.CoinsFromDot = product(counters.CounterDot, "DotBallCoins");
    e.CoinsFromMaiden = product(counters.CounterMaiden, "MaidenOverCoins");
    e.CoinsFromBowled = product(counters.CounterWicketBowled, "BowledCoins");
    e.CoinsFromCatch = product(counters.CounterWicketCatch, "CaughtCoins");
    e.CoinsFromOthers = product(counters.CounterWicketOthers, "WicketOthersCoins");
    e.CoinsFromFifty = product(counters.CounterFifty, "FiftyCoins");
    e.CoinsFromCentury = product(counters.CounterCentury, "CenturyCoins");
    const int64_t sum = static_cast<int64_t>(e.CoinsFromFour) + e.CoinsFromSix + e.CoinsFromDot +
                        e.CoinsFromMaiden + e.CoinsFromBowled + e.CoinsFromCatch + e.CoinsFromOthers +
                        e.CoinsFromFifty + e.CoinsFromCentury;
    // The reward multiplier touches the total alone; the per-event fields stay unmultiplied. Ten
    // fours and two sixes show 40 and 12, and with a multiplier of 2 the total is 104.
    e.totalCoinsInaMatch = ClampToInt(sum * NonNegative(rewardMultiplier));
    return e;
}

const EarningsTable& CoinSystem::GetBaseEarnings() {
    static const EarningsTable table = [] {
        EarningsTable t;
        AddResults(t, "0", 50, 50, 0);
        AddResults(t, "1|0", 1000, 1000, 0);
        AddResults(t, "1|1", 1050, 1050, 500);
        AddResults(t, "1|2", 1550, 1550, 500);
        AddResults(t, "1|3", 2050, 2050, 500);
        AddResults(t, "2|0", 1000, 1000, 0);
        // Mode 2 splits stage 1 by play-off match, so its keys have one part more than those of
        // the other stages. A play-off match other than 0 or 1 finds no row.
        AddResults(t, "2|1|0", 1950, 1950, 0);
        AddResults(t, "2|1|1", 975, 975, 500);
        AddResults(t, "2|2", 975, 975, 500);
        AddResults(t, "2|3", 2450, 2450, 500);
        AddResults(t, "3|0", 2000, 2000, 0);
        AddResults(t, "3|1", 2700, 2700, 1000);
        AddResults(t, "3|2", 3700, 3700, 1000);
        AddResults(t, "3|3", 4700, 4700, 1000);
        // This prefix has no stage part. CalculateTestMatchCoins builds "7|Win" itself instead of
        // calling GenerateBaseEarningsKey, which would insert a stage.
        AddResults(t, "7", 750, 625, 375);
        return t;
    }();
    return table;
}

std::optional<int> CoinSystem::BaseValue(std::string_view key) {
    return Lookup(GetBaseEarnings(), key, "result coins");
}

// The parts must be spelled exactly as in GetBaseEarnings. Nothing is checked here: an odd stage
// or result word still gives a key, and the lookup then finds no row. Outside the national
// league's stage 1 the play-off number is ignored, so (2, 2, 5, "Win") gives "2|2|Win".
std::string GenerateBaseEarningsKey(int mode, int stage, int playoffMatch, std::string_view result) {
    std::string key = std::to_string(mode);
    if (mode != PlayMode::kQuickMatch) {
        key += "|" + std::to_string(stage);
        if (mode == PlayMode::kNationalLeague && stage == 1) key += "|" + std::to_string(playoffMatch);
    }
    key += "|";
    key += result;
    return key;
}

std::optional<float> DifficultyMultiplier(std::string_view difficulty) {
    if (difficulty == "easy") return 1.0f;
    if (difficulty == "medium") return 1.2f;
    if (difficulty == "hard") return 1.6f;
    return std::nullopt;
}

std::optional<float> OversMultiplier(int mode, int oversSelectedIndex) {
    // The same index means different things by mode: index 2 is 5.0 in a quick match but 1.0 in a
    // T20 tournament, and index 3 is 2.0 there but 1.0 in the World Cup.
    switch (mode) {
    case PlayMode::kQuickMatch:
        if (oversSelectedIndex == 0) return 1.0f;
        if (oversSelectedIndex == 1) return 2.5f;
        if (oversSelectedIndex == 2) return 5.0f;
        break;
    case PlayMode::kT20Tournament:
    case PlayMode::kNationalLeague:
        if (oversSelectedIndex == 2) return 1.0f;
        if (oversSelectedIndex == 3) return 2.0f;
        break;
    case PlayMode::kWorldCup:
        if (oversSelectedIndex == 3) return 1.0f;
        if (oversSelectedIndex == 4) return 1.5f;
        if (oversSelectedIndex == 5) return 2.5f;
        break;
    default:
        break;
    }
    return std::nullopt;
}

void EarningsMultipliers::GenerateMultiplierValues(int mode, std::string_view difficulty,
                                                   int oversSelectedIndex) {
    // The two lookups are independent, so one can succeed while the other keeps its old value. On
    // a reused object that is the value of the previous call, on a new one 1.
    if (const auto d = DifficultyMultiplier(difficulty)) {
        difficultyMultiplier = *d;
    } else {
        platform::LogWarning(kTag, "unknown difficulty '", difficulty, "'; its multiplier stays ",
                             difficultyMultiplier);
    }
    if (const auto o = OversMultiplier(mode, oversSelectedIndex)) {
        oversMultiplier = *o;
    } else {
        platform::LogWarning(kTag, "mode ", mode, " has no overs multiplier for choice ", oversSelectedIndex,
                             "; it stays ", oversMultiplier);
    }
}

int ResultCoins(int baseValue, const EarningsMultipliers& m) {
    // Single precision, multiplied left to right, as the amounts shown to the player are defined.
    float coins = static_cast<float>(baseValue);
    // Fractions survive until the single truncation at the end. A base of 1000 on medium with
    // overs multiplier 2 and no double reward gives 1000 x 1.2 x 2 = 2400.
    coins *= m.difficultyMultiplier;
    coins *= m.oversMultiplier;
    coins *= static_cast<float>(m.rewardMultiplier);
    return TruncateCoins(coins);
}

// A running sum, not a product: day 4 gives 0.1 + 0.2 + 0.3, about 0.6. Rewriting it in closed
// form could round differently and shift a truncated coin amount.
float GetFactorial(int day) {
    float bonus = 0.0f;
    for (int i = 1; i < day; ++i)
        bonus += 0.1f * static_cast<float>(i);
    return bonus;
}

TestMatchCoins CalculateTestMatchCoins(std::string_view difficulty, int oversChoice, int day,
                                       std::string_view result, int eventCoins) {
    TestMatchCoins t;
    // Difficulty sets two separate factors: difficultyMultiplier scales the daily coins,
    // diffMultiplierCoins the result coins.
    if (difficulty == "easy") {
        t.difficultyMultiplier = 0.3f;
        t.diffMultiplierCoins = 1.0f;
    } else if (difficulty == "medium") {
        t.difficultyMultiplier = 0.4f;
        t.diffMultiplierCoins = 1.2f;
    } else if (difficulty == "hard") {
        t.difficultyMultiplier = 0.5f;
        t.diffMultiplierCoins = 1.4f;
    } else {
        platform::LogWarning(kTag, "unknown difficulty '", difficulty, "' in a test match; multipliers 1");
    }
    // These factors equal the daily bases divided by 750, the lowest one: 1500, 3000 and 3750 give
    // 2, 4 and 5. Choices 0 and 6 take the default of 1.
    switch (oversChoice) {
    case 7:
        t.oversMultiplier = 2.0f;
        break;
    case 8:
        t.oversMultiplier = 4.0f;
        break;
    case 9:
        t.oversMultiplier = 5.0f;
        break;
    default:
        t.oversMultiplier = 1.0f;
        break;
    }
    // The stored choice picks the day's base; a choice with no base (a damaged or foreign value) pays no
    // per-day coins rather than reading outside the table.
    int base = 0;
    if (oversChoice == 0) {
        base = kTestMatchBaseValues[0];
    } else if (oversChoice >= 6 && oversChoice <= 9) {
        // The range test above keeps the index within 0 to 3. Choice 6 lands on the same 750 as
        // choice 0.
        base = kTestMatchBaseValues[static_cast<size_t>(oversChoice - 6)];
    } else {
        platform::LogWarning(kTag, "test match overs choice ", oversChoice,
                             " has no daily base; no daily coins");
    }
    const int d = day < 0 ? 0 : day;
    // Medium, choice 7, ending on day 4: (0.4 x 4 + 0.6) x 1500 = 3300. Day 0 makes both terms 0.
    const float perDay =
        (t.difficultyMultiplier * static_cast<float>(d) + GetFactorial(d)) * static_cast<float>(base);
    t.CoinsEarnedPerDay = TruncateCoins(perDay);
    const int winBase = CoinSystem::BaseValue("7|" + std::string(result)).value_or(0);
    // The same medium match won adds 2 x 750 x 1.2 = 1800.
    t.CoinsEarnedForWinning =
        TruncateCoins(t.oversMultiplier * static_cast<float>(winBase) * t.diffMultiplierCoins);
    // The total includes the event coins, which CoinsToCredit leaves out, so crediting this field
    // would pay them twice.
    t.CoinsEarnedTotal = ClampToInt(static_cast<int64_t>(t.CoinsEarnedForWinning) + NonNegative(eventCoins) +
                                    t.CoinsEarnedPerDay);
    return t;
}

} // namespace cricket
