/*
 * Checks the coin and experience arithmetic against amounts worked out by hand. Result coins take
 * a base value, found under a key made of mode, stage and result, and scale it by the multipliers
 * for difficulty, overs and reward. Event coins and event experience are summed from match
 * counters, and test matches have their own daily and result parts. Unknown keys or difficulties
 * and damaged counters must lead to a logged or limited result, not a wrong payment.
 */
#include "core/records/play_mode.h"
#include "progression/earnings/coins_table.h"
#include "progression/earnings/xp_table.h"
#include "tests/common/log_capture.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using cricket::EarningsMultipliers;
using cricket::PlayMode;

struct ResultCoinsCase {
    const char* what;
    int mode, stage, playoff;
    const char* result;
    const char* difficulty;
    int oversIndex;
    int rewardMultiplier;
    int expected;
};

// The worked amounts of the result coins, and the key every one of them is read under.
TEST(EarningsTable, ResultCoinsOfTheWorkedExamples) {
    // The two quick wins at overs index 2 show the scaling: 250 on easy becomes 300 on medium, a
    // factor of 1.2, and the doubled reward makes it 600.
    const ResultCoinsCase cases[] = {
        {"World Cup semi-final won on medium in 30 overs", PlayMode::kWorldCup, 2, 0, "Win", "medium", 4, 1,
         6660},
        {"quick 10 overs won on medium with double rewards", PlayMode::kQuickMatch, 0, 0, "Win", "medium", 2,
         2, 600},
        {"quick 3 overs lost on hard", PlayMode::kQuickMatch, 0, 0, "Loss", "hard", 0, 1, 0},
        {"quick 10 overs won on easy", PlayMode::kQuickMatch, 0, 0, "Win", "easy", 2, 1, 250},
        {"T20 final tied on hard at 20 overs", PlayMode::kT20Tournament, 3, 0, "Tie", "hard", 3, 1, 6560},
        {"league first qualifier lost", PlayMode::kNationalLeague, 1, 0, "Loss", "easy", 2, 1, 0},
        {"league eliminator lost on medium at 20 overs", PlayMode::kNationalLeague, 1, 1, "Loss", "medium", 3,
         1, 1200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh object for each case, because GenerateMultiplierValues leaves the old multiplier
        // in place when it finds no row, and one case could then leak into the next.
        EarningsMultipliers m;
        m.rewardMultiplier = c.rewardMultiplier;
        m.GenerateMultiplierValues(c.mode, c.difficulty, c.oversIndex);
        const std::string key = cricket::GenerateBaseEarningsKey(c.mode, c.stage, c.playoff, c.result);
        const auto base = cricket::CoinSystem::BaseValue(key);
        // Fatal, so that an empty optional is not dereferenced below.
        ASSERT_TRUE(base.has_value()) << key;
        EXPECT_EQ(cricket::ResultCoins(*base, m), c.expected);
    }
}

TEST(EarningsTable, KeysAndTheRowsBehindThem) {
    // The key keeps only the parts that matter to the mode. Quick match drops the stage as well as
    // the playoff, and the league adds the playoff at stage 1 but not at stage 2.
    EXPECT_EQ(cricket::GenerateBaseEarningsKey(PlayMode::kWorldCup, 2, 0, "Win"), "3|2|Win");
    EXPECT_EQ(cricket::GenerateBaseEarningsKey(PlayMode::kNationalLeague, 1, 0, "Loss"), "2|1|0|Loss");
    EXPECT_EQ(cricket::GenerateBaseEarningsKey(PlayMode::kNationalLeague, 2, 1, "Win"), "2|2|Win");
    EXPECT_EQ(cricket::GenerateBaseEarningsKey(PlayMode::kQuickMatch, 3, 1, "Tie"), "0|Tie");
    // A tie pays as a win everywhere but in a test match.
    const auto& table = cricket::CoinSystem::GetBaseEarnings();
    for (const auto& [key, coins] : table) {
        // The length test comes first, since size() - 4 is unsigned and would wrap on a shorter
        // key.
        if (key.size() < 4 || key.compare(key.size() - 4, 4, "|Tie") != 0 || key[0] == '7') continue;
        // Cuts the three letters of "Tie" and keeps the bar, so "0|Tie" becomes "0|Win". A tie row
        // with no matching win row makes at() throw, which also fails the test.
        const std::string win = key.substr(0, key.size() - 3) + "Win";
        EXPECT_EQ(coins, table.at(win)) << key;
    }
    EXPECT_EQ(table.at("7|Win"), 750);
    EXPECT_EQ(table.at("7|Tie"), 625);
    EXPECT_EQ(table.at("7|Loss"), 375);
}

TEST(EarningsTable, UnknownKeysAreLoggedAndPayNothing) {
    testing_common::LogCapture log;
    EXPECT_FALSE(cricket::CoinSystem::BaseValue("1|7|Win").has_value());
    EXPECT_FALSE(cricket::CoinSystem::BaseValue("2|1|5|Win").has_value());
    EXPECT_TRUE(log.Contains("1|7|Win"));
    // A mode with no overs row keeps the multiplier it had; so does an unknown difficulty.
    EarningsMultipliers m;
    m.GenerateMultiplierValues(PlayMode::kQuickMatch, "hard", 2);
    // Neither argument finds a row, so the 1.6 and 5.0 set by the call above must survive.
    m.GenerateMultiplierValues(PlayMode::kWorldCup, "impossible", 1);
    EXPECT_FLOAT_EQ(m.difficultyMultiplier, 1.6f);
    EXPECT_FLOAT_EQ(m.oversMultiplier, 5.0f);
    EXPECT_TRUE(log.Contains("impossible"));
}

TEST(EarningsTable, EventCoins) {
    cricket::MatchCounters c;
    c.CounterFour = 3;
    c.CounterSix = 2;
    c.CounterFifty = 1;
    c.CounterDot = 10;
    // 3 fours at 4, 2 sixes at 6, 1 fifty at 10 and 10 dots at 2 make 12 + 12 + 10 + 20 = 54.
    EXPECT_EQ(cricket::CalculateEventCoins(c, 1).totalCoinsInaMatch, 54);
    EXPECT_EQ(cricket::CalculateEventCoins(c, 2).totalCoinsInaMatch, 108);
    // The multiplier touches only the total: the parts still add up to 54 while the total is 108.
    const auto each = cricket::CalculateEventCoins(c, 2);
    EXPECT_EQ(each.CoinsFromFour, 12);
    EXPECT_EQ(each.CoinsFromSix, 12);
    EXPECT_EQ(each.CoinsFromDot, 20);
    EXPECT_EQ(each.CoinsFromFifty, 10);
    // Every row: one event of each kind pays the table's sum.
    cricket::MatchCounters one{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(cricket::CalculateEventCoins(one, 1).totalCoinsInaMatch, 4 + 6 + 2 + 12 + 6 + 4 + 3 + 10 + 20);
    // Damaged counters never take coins away, and huge ones stop at the largest int.
    cricket::MatchCounters bad;
    bad.CounterFour = -50;
    bad.CounterSix = 2000000000;
    // 2000000000 sixes at 6 coins, doubled, is 24 billion, far beyond a 32-bit int, so the sum has
    // to be limited before it is stored as one.
    const auto clamped = cricket::CalculateEventCoins(bad, 2);
    EXPECT_EQ(clamped.CoinsFromFour, 0);
    EXPECT_EQ(clamped.totalCoinsInaMatch, 2147483647);
}

TEST(EarningsTable, TestMatchCoins) {
    // Medium, 30 overs a day, won on day 4.
    const auto t = cricket::CalculateTestMatchCoins("medium", 7, 4, "Win", 54);
    EXPECT_EQ(t.CoinsEarnedPerDay, 3300);
    EXPECT_EQ(t.CoinsEarnedForWinning, 1800);
    EXPECT_EQ(t.CoinsEarnedTotal, 3300 + 1800 + 54);
    // The credit is 3300 + 1800 and leaves out the 54 event coins passed in, although
    // CoinsEarnedTotal includes them.
    EXPECT_EQ(t.CoinsToCredit(), 5100);
    EXPECT_FLOAT_EQ(cricket::GetFactorial(1), 0.0f);
    // Not a factorial in the usual sense: the values fit a running sum, 0.1 + 0.2 + 0.3 = 0.6 for
    // day 4, and 0.4 more gives the 1.0 used for day 5 below.
    EXPECT_FLOAT_EQ(cricket::GetFactorial(4), 0.6f);
    // Hard, 90 overs a day, lost on day 5: (0.5 x 5 + 1.0) x 3750 and 5 x 375 x 1.4.
    const auto lost = cricket::CalculateTestMatchCoins("hard", 9, 5, "Loss", 0);
    EXPECT_EQ(lost.CoinsEarnedPerDay, 13125);
    EXPECT_EQ(lost.CoinsEarnedForWinning, 2625);
    // A stored overs choice with no daily base pays no daily coins instead of reading past the table.
    testing_common::LogCapture log;
    const auto damaged = cricket::CalculateTestMatchCoins("easy", 3, 2, "Tie", 0);
    EXPECT_EQ(damaged.CoinsEarnedPerDay, 0);
    // Only the daily part falls to 0; the coins for the result are still paid.
    EXPECT_EQ(damaged.CoinsEarnedForWinning, 625);
    EXPECT_TRUE(log.HasWarningOrError());
}

TEST(ExperienceTable, EventXpWinBonusAndAwards) {
    // A won 5-over quick match on hard: 2 fours, 1 six, 10 completed overs.
    cricket::MatchCounters c;
    c.CounterFour = 2;
    c.CounterSix = 1;
    c.CounterPerOversPlayed = 10;
    const auto xp = cricket::CalculateEventXP(c, "hard");
    // Hard scales by 1.6, so a four gives 64, a six 96 and an over 16: 2 x 64 + 96 + 10 x 16 =
    // 384.
    EXPECT_EQ(xp.totalExpInaMatch, 384);
    const float bonus = cricket::GenerateXPGained("Win", 1.6f, 5);
    // The win bonus supplies the other 800 of the 1184. A loss or a tie earns no bonus, as the
    // next two checks show.
    EXPECT_EQ(cricket::LimitedOversMatchXP(bonus, xp.totalExpInaMatch), 1184);
    EXPECT_FLOAT_EQ(cricket::GenerateXPGained("Loss", 1.6f, 5), 0.0f);
    EXPECT_FLOAT_EQ(cricket::GenerateXPGained("Tie", 1.6f, 5), 0.0f);

    // Reaching the final, stage 3, earns an award even when it is lost. The same loss one stage
    // earlier gives 0, and so does a quick match at any result tried here.
    EXPECT_EQ(cricket::XPGeneralAwards(PlayMode::kWorldCup, 3, "Loss", "medium"), 6000);
    EXPECT_EQ(cricket::XPGeneralAwards(PlayMode::kWorldCup, 2, "Loss", "medium"), 0);
    EXPECT_EQ(cricket::XPGeneralAwards(PlayMode::kT20Tournament, 3, "Tie", "hard"), 9600);
    EXPECT_EQ(cricket::XPGeneralAwards(PlayMode::kNationalLeague, 3, "Loss", "easy"), 2000);
    EXPECT_EQ(cricket::XPGeneralAwards(PlayMode::kWorldCup, 3, "Win", "easy"), 15000);
    EXPECT_EQ(cricket::XPGeneralAwards(PlayMode::kQuickMatch, 3, "Win", "hard"), 0);

    // Every row at every difficulty, one event each.
    const cricket::MatchCounters one{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(cricket::CalculateEventXP(one, "easy").totalExpInaMatch,
              40 + 60 + 20 + 120 + 60 + 40 + 30 + 100 + 200 + 10);
    // Medium is 1.2 times easy, except for the third amount, which stays at 20.
    EXPECT_EQ(cricket::CalculateEventXP(one, "medium").totalExpInaMatch,
              48 + 72 + 20 + 144 + 72 + 48 + 36 + 120 + 240 + 12);
    // The table's key joins the event and the difficulty with no separator between them.
    EXPECT_EQ(cricket::XPTable::XPDetail().at("WicketOtherseasy"), "RunOut");

    testing_common::LogCapture log;
    // An unknown difficulty pays nothing here, unlike the coin multiplier, which keeps its
    // previous value.
    EXPECT_EQ(cricket::CalculateEventXP(one, "legend").totalExpInaMatch, 0);
    EXPECT_TRUE(log.Contains("legend"));
}

TEST(ExperienceTable, ArcadeFormula) {
    EXPECT_EQ(cricket::ArcadeMatchXP(2, 1, 1, 0, 3), 2 * 48 + 72 + 120 + 3 * 12);
    // A negative count adds nothing and does not pull the total below 0.
    EXPECT_EQ(cricket::ArcadeMatchXP(-1, 0, 0, 0, 0), 0);
}

} // namespace
