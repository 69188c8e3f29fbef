/*
 * Checks the text formats, the ball list and the two cards as plain data, without widgets. Tests
 * write figures into a team and compare what the cards make of them. For bowling, the order is
 * fixed: the card is given the team, each over starts with OverCompleted, which settles the
 * bowler, and BowlOver then adds that over to his figures, on which the next choice depends.
 */
#include "core/records/team_info.h"
#include "core/rules/scoring_rules.h"
#include "core/scorecards/scorecards.h"
#include "platform/random.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace cricket {
namespace {

// With 11 players and 6 bowlers the style goes to players 5 to 10; with 5 bowlers, to players 6 to
// 10.
TeamInfo MakeTeam(int players, int bowlers) {
    TeamInfo team;
    team.teamName = "Side";
    for (int i = 0; i < players; ++i) {
        PlayerInfo p;
        p.PlayerName = "Player " + std::to_string(i);
        // The last `bowlers` players bowl, as in a real squad order.
        if (i >= players - bowlers) p.BowlerList.Style = "fast";
        team.PlayerList.push_back(p);
    }
    return team;
}

TEST(ScorecardFormats, Table) {
    struct Case {
        int runs, balls;
        const char *strikeRate, *economy;
    };
    // Strike rate is runs per 100 balls as a whole number, and economy is runs per 6 balls with at
    // most two decimals and no trailing zeros: 15 off 12 gives 125 and 7.5. No balls at all gives
    // "0" for both instead of a division by zero.
    const Case cases[] = {
        {0, 0, "0", "0"},
        {13, 9, "144", "8.67"},
        {15, 12, "125", "7.5"},
        {16, 12, "133", "8"},
        {31, 18, "172", "10.33"},
        {1, 3, "33", "2"},
        {7, 1, "700", "42"},
        {0, 6, "0", "0"},
        // 1 run off 16 balls: 0.375 per ball, 0.375 exactly: halves of the hundredth go to the even one.
        {1, 16, "6", "0.38"},
        {1, 48, "2", "0.12"},
        {5, 48, "10", "0.62"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.runs) + " off " + std::to_string(c.balls));
        EXPECT_EQ(StrikeRateText(c.runs, c.balls), c.strikeRate);
        EXPECT_EQ(EconomyText(c.runs, c.balls), c.economy);
    }
    // The digit after the point counts balls, not tenths: 19 balls are 3 overs and 1 ball.
    const std::pair<int, const char*> overs[] = {
        {0, "0.0"}, {5, "0.5"}, {6, "1.0"}, {19, "3.1"}, {120, "20.0"}};
    for (const auto& [balls, text] : overs)
        EXPECT_EQ(OversText(balls), text) << balls;
    EXPECT_EQ(TeamScoreText(154, 7), "154/7");
    // Unlike the economy text, this one keeps both decimals, and its second argument divides
    // directly: 45 / 6 = 7.50. A zero divisor gives "0.00".
    EXPECT_EQ(RateText(45, 6), "7.50");
    EXPECT_EQ(RateText(10, 0), "0.00");
}

TEST(ScoreBoardBallListTest, ExtrasPairsAndSaveTexts) {
    ScoreBoardBallList list;
    list.AddBall("1", " ");
    list.AddBall("4", " ");
    list.AddBall("2", "nb"); // a no-ball from which the striker ran two, third delivery
    EXPECT_EQ(list.ballCount, 3);
    // Extras are kept as pairs, the ball's index from zero and then its tag, so the third ball is
    // "2". A tag of one space adds no pair.
    EXPECT_EQ(list.extras, (std::vector<std::string>{"2", "nb"}));
    EXPECT_EQ(list.BallListInfo(), "1|4|2|");
    EXPECT_EQ(list.BallExtras(), "2|nb|");
    // For display the tag is joined to its ball: index 2 holds "2", which becomes "2nb".
    EXPECT_EQ(list.ShownBalls(), (std::vector<std::string>{"1", "4", "2nb"}));
    list.RemoveLastExtra();
    list.RemoveLastBall();
    EXPECT_TRUE(list.extras.empty());
    EXPECT_EQ(list.BallListInfo(), "1|4|");
    list.ResetBallList();
    EXPECT_EQ(list.ballCount, 0);
    list.RemoveLastBall(); // nothing to remove: stays empty
    EXPECT_EQ(list.ballCount, 0);
}

TEST(ScoreBoardBallListTest, RestoreTable) {
    struct Case {
        const char *info, *extras;
        std::vector<std::string> balls, tags;
    };
    // Each entry ends with a bar. Reading the balls stops at a blank entry, so "1| |4|" yields
    // only the 1 and the 4 is lost.
    const Case cases[] = {
        {"1|4|W|", "", {"1", "4", "W"}, {}},
        {"", "", {}, {}},
        {"1| |4|", "", {"1"}, {}},
        {"0|1|", "1|wd|", {"0", "1"}, {"1", "wd"}},
        {"0|", "0|nb|7|", {"0"}, {"0", "nb"}}, // a dangling index has no tag: dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        ScoreBoardBallList list;
        list.AddBall("6", "wd"); // restoring replaces what was there
        list.Restore(c.info, c.extras);
        EXPECT_EQ(list.ballList, c.balls);
        EXPECT_EQ(list.ballCount, static_cast<int>(c.balls.size()));
        EXPECT_EQ(list.extras, c.tags);
        // What is restored saves back to the same texts.
        ScoreBoardBallList again;
        // It is the restored lists that must survive a second trip, not the input text: "0|nb|7|"
        // has already lost its 7 by now.
        again.Restore(list.BallListInfo(), list.BallExtras());
        EXPECT_EQ(again.ballList, list.ballList);
        EXPECT_EQ(again.extras, list.extras);
    }
}

TEST(BattingCard, RowsStatusesAndExtras) {
    TeamInfo team = MakeTeam(11, 5);
    // The flag separates the two kCaught cases, since a catch by the bowler himself has a
    // different text.
    struct Bat {
        int wicketType;
        bool caughtByBowler;
        int runs, balls, fours, sixes;
        const char* status;
    };
    // The dismissal texts the match writes, as the card shows them.
    const Bat bats[] = {
        {kBowled, false, 34, 20, 4, 1, "b Khan"},      {kLegBeforeWicket, false, 0, 1, 0, 0, "lbw Khan"},
        {kCaught, true, 12, 8, 1, 0, "c & b Khan"},    {kCaught, false, 5, 9, 0, 0, "ct off b Khan"},
        {kRunOut, false, 7, 7, 0, 0, "run out"},       {kCaughtBehind, false, 1, 2, 0, 0, "ct behind b Khan"},
        {kStumped, false, 22, 11, 2, 1, "st, b Khan"},
    };
    for (size_t i = 0; i < std::size(bats); ++i) {
        BatsmenInfo& b = team.PlayerList[i].BatsmanList;
        // The status comes from the same function the rules use, so this also checks that the card
        // shows its wording unchanged.
        WriteDismissalStatus(b.Status, bats[i].wicketType, "Khan", bats[i].caughtByBowler);
        b.RunsScored = bats[i].runs;
        b.BallsPlayed = bats[i].balls;
        b.Fours = bats[i].fours;
        b.Sixes = bats[i].sixes;
    }
    team.PlayerList[7].BatsmanList.Status = "not out";
    // The totals are set by hand but agree with the rows: the seven dismissed batsmen made 81 runs
    // off 58 balls, and 81 + 14 extras = 95.
    team.currentMatchScores = 95;
    team.currentMatchWickets = 7;
    team.currentMatchBalls = 58;
    team.currentMatchExtras = 14;
    team.currentMatchbyes = 1;
    team.currentMatchLbs = 2;
    team.currentMatchWideBall = 8;
    team.currentMatchNoball = 3;

    const BattingCardData card = BuildBattingCard(team, "Extras");
    ASSERT_EQ(card.rows.size(), 11u);
    for (size_t i = 0; i < std::size(bats); ++i) {
        SCOPED_TRACE(bats[i].status);
        EXPECT_EQ(card.rows[i].status, bats[i].status);
        EXPECT_EQ(card.rows[i].runs, std::to_string(bats[i].runs));
        EXPECT_EQ(card.rows[i].strikeRate, StrikeRateText(bats[i].runs, bats[i].balls));
    }
    EXPECT_EQ(card.rows[0].strikeRate, "170");
    EXPECT_EQ(card.rows[1].strikeRate, "0"); // a duck off one ball
    // A status alone marks a man as having batted. Player 7 has faced nothing yet shows "0" balls,
    // while player 8 has no status and his figures stay blank.
    EXPECT_EQ(card.rows[7].status, "not out");
    EXPECT_EQ(card.rows[7].balls, "0");
    // Did not bat: an empty row but for the name.
    EXPECT_EQ(card.rows[8].name, "Player 8");
    EXPECT_TRUE(card.rows[8].status.empty() && card.rows[8].runs.empty() && card.rows[8].strikeRate.empty());
    EXPECT_EQ(card.extrasLine, "Extras 14 (b 1, lb 2, w 8, nb 3)");
    EXPECT_EQ(card.score, "95/7");
    // 58 balls are 9 overs and 4 balls.
    EXPECT_EQ(card.overs, "9.4");
}

// Bowls one over for the chosen bowler: six legal balls, `runs` off them.
void BowlOver(TeamInfo& team, const BowlingScoreCard& card, int runs) {
    BowlerInfo& b = team.PlayerList[static_cast<size_t>(card.CurrentBowlerId())].BowlerList;
    b.BallsBowled += 6;
    b.RunsGiven += runs;
    if (runs == 0) ++b.Maiden;
}

TEST(BowlingCard, QuotaSpellAndRows) {
    TeamInfo team = MakeTeam(11, 6);
    BowlingScoreCard card;
    card.GetBowlersInTeam(team, 20, false);
    // The array holds player indexes, while currentBowler and the row numbers are positions in it:
    // position 3 is player 8.
    EXPECT_EQ(card.BowlersIndexArray, (std::vector<int>{5, 6, 7, 8, 9, 10}));
    // Four of the 20 overs for each bowler, counted in balls: 4 x 6 = 24.
    EXPECT_EQ(card.quotaBalls, 24);
    EXPECT_EQ(card.firstSpellOver, 4);
    platform::Random random(7);
    // The opening spell: the first two bowlers alternate over 1 to 4.
    for (int over = 0; over < 4; ++over) {
        card.OverCompleted(team, over, false, random);
        EXPECT_EQ(card.GetCurrentSpell(), 1);
        EXPECT_EQ(card.currentBowler, over % 2) << over;
        // Over 1 is a maiden and the others cost 9. Bowler 0 ends with 18 runs off 12 balls, an
        // economy of 9, and bowler 1 with 9 off 12, which is 4.5.
        BowlOver(team, card, over == 1 ? 0 : 9);
    }
    card.OverCompleted(team, 4, true, random);
    EXPECT_EQ(card.GetCurrentSpell(), 2);
    // OverCompleted takes the over counted from zero, and GetCurrentOver gives it counted from
    // one.
    EXPECT_EQ(card.GetCurrentOver(), 5);
    EXPECT_NE(card.currentBowler, 1); // he bowled over 4
    const std::vector<BowlingCardRow> rows = card.Rows();
    EXPECT_EQ(rows[0].overs, "2.0");
    EXPECT_EQ(rows[0].runs, "18");
    EXPECT_EQ(rows[0].economy, "9");
    EXPECT_EQ(rows[1].maidens, "1");
    EXPECT_EQ(rows[1].economy, "4.5");
    EXPECT_FALSE(rows[1].enabled);
    EXPECT_TRUE(rows[2].enabled);
    EXPECT_FALSE(card.BowlerSelected(1)); // the last over's bowler cannot be chosen
    EXPECT_TRUE(card.BowlerSelected(3));
    EXPECT_EQ(card.CurrentBowlerId(), 8);
    // Nine fielders: everyone but the bowler and the keeper.
    const std::vector<int> fielders = card.FielderArray(10, 0);
    EXPECT_EQ(fielders.size(), 9u);
    EXPECT_EQ(std::set<int>(fielders.begin(), fielders.end()).count(8), 0u);

    // Position 4 is player 9, now at his full 24 balls. CheckRemainingOvers returns true when the
    // quota is used up, not when overs remain. The card sees the new figure without being handed
    // the team again, so the team must outlive it.
    team.PlayerList[9].BowlerList.BallsBowled = 24;
    EXPECT_TRUE(card.CheckRemainingOvers(4));
    EXPECT_FALSE(card.CanBowlCurrentOver(4));
    EXPECT_TRUE(card.Rows()[4].exhausted);
    card.GetBowlersInTeam(team, 20, true); // test matches have no quota
    EXPECT_FALSE(card.CheckRemainingOvers(4));
}

// Whole innings of computer choices: every over gets a bowler who did not bowl the one before and has quota
// left, and the innings is always completed, even with exactly five bowlers for 20 overs.
TEST(BowlingCard, InningsCompletesWithinQuotas) {
    struct Case {
        int overs, bowlers;
    };
    // With 20 overs and five bowlers, 5 x 4 overs is exactly the innings, so one poor early choice
    // could leave the last over to a man who has just bowled or has no quota left. Six or eight
    // bowlers leave room to spare.
    const Case cases[] = {{20, 5}, {20, 6}, {20, 8}, {5, 5}, {10, 5}, {50, 5}, {3, 3}};
    for (const Case& c : cases) {
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(std::to_string(c.overs) + " overs, " + std::to_string(c.bowlers) +
                         " bowlers, seed " + std::to_string(seed));
            // A new team for each seed, because the balls bowled build up in it and would use up
            // the quotas of the next run.
            TeamInfo team = MakeTeam(11, c.bowlers);
            BowlingScoreCard card;
            card.GetBowlersInTeam(team, c.overs, false);
            platform::Random random(seed);
            // No bowler has this position, so the first over may go to anyone.
            int previous = -1;
            for (int over = 0; over < c.overs; ++over) {
                card.OverCompleted(team, over, false, random);
                // A failed ASSERT ends the test here, before BowlOver can use a bowler who was not
                // found as an index.
                ASSERT_GE(card.currentBowler, 0);
                ASSERT_NE(card.currentBowler, previous) << "over " << over;
                ASSERT_FALSE(card.CheckRemainingOvers(card.currentBowler)) << "over " << over;
                previous = card.currentBowler;
                BowlOver(team, card, 6);
            }
        }
    }
}

TEST(BowlingCard, FiveOverInningsNeedsFiveBowlers) {
    TeamInfo team = MakeTeam(11, 5);
    BowlingScoreCard card;
    card.GetBowlersInTeam(team, 5, false);
    EXPECT_EQ(card.quotaBalls, 6);
    platform::Random random(3);
    std::set<int> used;
    for (int over = 0; over < 5; ++over) {
        card.OverCompleted(team, over, false, random);
        used.insert(card.currentBowler);
        BowlOver(team, card, 4);
        // One over is the whole quota of 6 balls, so each bowler is finished after it and the five
        // overs need five different men.
        EXPECT_TRUE(card.CheckRemainingOvers(card.currentBowler));
    }
    EXPECT_EQ(used.size(), 5u);
}

} // namespace
} // namespace cricket
