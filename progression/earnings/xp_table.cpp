/*
 * Turns match counters, result, difficulty and stage into experience points. kXpRows is the single
 * source for both lookup tables, whose keys are the event name followed directly by the difficulty
 * word. A limited-overs match combines event XP, a win bonus and an award for finals, and
 * LimitedOversMatchXP joins them into the amount to save. The arcade formula stands apart and
 * reads no table.
 */
#include "progression/earnings/xp_table.h"

#include "core/records/play_mode.h"
#include "platform/log.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

namespace cricket {
namespace {

constexpr std::string_view kTag = "experience";

struct XpRow {
    const char* event;
    int easy, medium, hard;
    const char* description;
};

// Medium and hard are 1.2 and 1.6 times easy, the factors of DifficultyMultiplier, except for the
// dot ball, which pays 20 throughout. The event names are repeated as literals in
// CalculateEventXP, so a renamed row would pay 0 there.
constexpr std::array<XpRow, 10> kXpRows = {{{"FoursHit", 40, 48, 64, "Four Scored"},
                                            {"SixHit", 60, 72, 96, "Six Scored"},
                                            {"DotBall", 20, 20, 20, "Dot Ball Bowled"},
                                            {"MaidenOver", 120, 144, 192, "Maiden Over Bowled"},
                                            {"Bowled", 60, 72, 96, "Bowled"},
                                            {"Caught", 40, 48, 64, "Caught"},
                                            {"WicketOthers", 30, 36, 48, "RunOut"},
                                            {"Fifty", 100, 120, 160, "Fifty"},
                                            {"Century", 200, 240, 320, "Century"},
                                            {"PerOverPlayed", 10, 12, 16, "PerOverPlayed"}}};

// The position of a word is the column of the award arrays in XPGeneralAwards, so the order must
// stay easy, medium, hard.
constexpr std::array<const char*, 3> kDifficulties = {"easy", "medium", "hard"};

int ClampToInt(int64_t value) {
    if (value < 0) return 0;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

int DifficultyColumn(std::string_view difficulty) {
    for (size_t i = 0; i < kDifficulties.size(); ++i)
        if (difficulty == kDifficulties[i]) return static_cast<int>(i);
    return -1;
}

} // namespace

const EarningsTable& XPTable::InitXpValues() {
    static const EarningsTable table = [] {
        EarningsTable t;
        for (const XpRow& row : kXpRows) {
            t.emplace(std::string(row.event) + "easy", row.easy);
            t.emplace(std::string(row.event) + "medium", row.medium);
            t.emplace(std::string(row.event) + "hard", row.hard);
        }
        return t;
    }();
    return table;
}

const std::map<std::string, std::string, std::less<>>& XPTable::XPDetail() {
    static const std::map<std::string, std::string, std::less<>> table = [] {
        std::map<std::string, std::string, std::less<>> t;
        for (const XpRow& row : kXpRows)
            for (const char* difficulty : kDifficulties)
                t.emplace(std::string(row.event) + difficulty, row.description);
        return t;
    }();
    return table;
}

std::optional<int> XPTable::Value(std::string_view key) {
    const auto& table = InitXpValues();
    const auto found = table.find(key);
    if (found == table.end()) {
        platform::LogWarning(kTag, "no XP for '", key, "'; nothing is paid for it");
        return std::nullopt;
    }
    return found->second;
}

EventXP CalculateEventXP(const MatchCounters& c, std::string_view difficulty) {
    EventXP e;
    // Checked once up front; otherwise an unknown word would log a missing key for each of the ten
    // products.
    if (DifficultyColumn(difficulty) < 0) {
        platform::LogWarning(kTag, "unknown difficulty '", difficulty, "'; no event XP");
        return e;
    }
    const auto product = [&](int counter, const char* event) {
        const int xp = XPTable::Value(std::string(event) + std::string(difficulty)).value_or(0);
        return ClampToInt(static_cast<int64_t>(counter < 0 ? 0 : counter) * xp);
    };
    e.XPFromFour = product(c.CounterFour, "FoursHit");
    e.XPFromSix = product(c.CounterSix, "SixHit");
    e.XPFromDot = product(c.CounterDot, "DotBall");
    e.XPFromMaiden = product(c.CounterMaiden, "MaidenOver");
    e.XPFromBowled = product(c.CounterWicketBowled, "Bowled");
    e.XPFromCatch = product(c.CounterWicketCatch, "Caught");
    e.XPFromOthers = product(c.CounterWicketOthers, "WicketOthers");
    e.XPFromFifty = product(c.CounterFifty, "Fifty");
    e.XPFromCentury = product(c.CounterCentury, "Century");
    e.XPFromPerOver = product(c.CounterPerOversPlayed, "PerOverPlayed");
    // Widening the first term makes the whole sum 64-bit, so ten products near INT_MAX add up
    // without overflow before the clamp.
    e.totalExpInaMatch = ClampToInt(static_cast<int64_t>(e.XPFromFour) + e.XPFromSix + e.XPFromDot +
                                    e.XPFromMaiden + e.XPFromBowled + e.XPFromCatch + e.XPFromOthers +
                                    e.XPFromFifty + e.XPFromCentury + e.XPFromPerOver);
    return e;
}

float GenerateXPGained(std::string_view result, float difficultyMultiplier, int overs) {
    // A tie earns no bonus here, although XPGeneralAwards treats it as a win.
    if (result != "Win" || overs <= 0) return 0.0f;
    // A win over 20 overs on hard gives 1.6 x 2000 = 3200.
    return difficultyMultiplier * static_cast<float>(overs * 100);
}

int XPGeneralAwards(int mode, int stage, std::string_view result, std::string_view difficulty) {
    // Tested before the difficulty, so a match that is no final returns 0 without a warning. The
    // range test relies on the tournament modes having consecutive values.
    if (stage != 3 || mode < PlayMode::kT20Tournament || mode > PlayMode::kWorldCup) return 0;
    const int column = DifficultyColumn(difficulty);
    if (column < 0) {
        platform::LogWarning(kTag, "unknown difficulty '", difficulty, "'; no final award");
        return 0;
    }
    static constexpr int kLeagueWin[3] = {6000, 7200, 9600};
    static constexpr int kLeagueLoss[3] = {2000, 2400, 3200};
    static constexpr int kWorldCupWin[3] = {15000, 18000, 24000};
    static constexpr int kWorldCupLoss[3] = {5000, 6000, 8000};
    // A result word other than "Win" or "Tie", even an unknown one, takes the loss award.
    const bool won = result == "Win" || result == "Tie";
    if (mode == PlayMode::kWorldCup) return won ? kWorldCupWin[column] : kWorldCupLoss[column];
    return won ? kLeagueWin[column] : kLeagueLoss[column];
}

int LimitedOversMatchXP(float xpGained, int totalExpInaMatch) {
    int64_t bonus = 0;
    // NaN, infinity and negative bonuses count as 0, and the cap is applied before the cast. The
    // event XP is still paid in these cases: a bonus of 0 with 500 event XP saves 500.
    if (std::isfinite(xpGained) && xpGained > 0.0f)
        bonus = xpGained >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int64_t>(xpGained);
    return ClampToInt(bonus + (totalExpInaMatch < 0 ? 0 : totalExpInaMatch));
}

int ArcadeMatchXP(int fours, int sixes, int fifties, int centuries, int oversPlayed) {
    // Widens each count before it is multiplied, so the products are 64-bit too.
    const auto n = [](int v) { return static_cast<int64_t>(v < 0 ? 0 : v); };
    // The weights repeat the medium column of kXpRows as literals, so a change there does not
    // reach this formula. Five fours, two sixes and ten overs give 240 + 144 + 120 = 504.
    return ClampToInt(n(fours) * 48 + n(sixes) * 72 + n(fifties) * 120 + n(centuries) * 240 +
                      n(oversPlayed) * 12);
}

} // namespace cricket
