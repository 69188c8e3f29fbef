/*
 * Plays one innings through the game model with the bowling card attached as its scorecard
 * service, and notes who bowls each over. Home bats and Away bowls. The test scores the balls
 * itself, reads the bowler before each over starts and the ball list while it runs, then checks
 * the bowlers' figures once the innings is over.
 */
#include "core/scorecards/match_scorecards.h"
#include "tests/core/match_test_support.h"

#include <set>

#include <gtest/gtest.h>

namespace cricket::testing {
namespace {

// The computer bowls a whole 5-over innings chosen by the bowling card: a new bowler every over, none over
// his quota of one over, and the ball list emptied at each new over.
TEST_F(MatchTest, TheBowlingCardChoosesEveryOversBowler) {
    CONTROLLER::ResetToDefaults();
    CONTROLLER::TeamList = {MakeTeam("Home", 11), MakeTeam("Away", 11)};
    for (TeamInfo& team : CONTROLLER::TeamList)
        for (size_t i = 5; i < 11; ++i)
            team.PlayerList[i].BowlerList.Style = "medium";
    CONTROLLER::myTeamIndex = 0;
    CONTROLLER::opponentTeamIndex = 1;
    CONTROLLER::meFirstBatting = 1;
    CONTROLLER::Overs = {5, 10, 20, 50, 30, 50, 15, 30, 60, 90};
    CONTROLLER::oversSelectedIndex = 0;
    services = std::make_unique<HeadlessMatch>();
    services->offerAnswer = HeadlessMatch::OfferAnswer::Decline;
    platform::Random cardRandom(9);
    DataScorecards cards(services->queue, cardRandom);
    MatchServices s = services->services();
    s.scorecards = &cards;
    model = std::make_unique<GameModel>(s, random);
    model->BeginMatch();
    services->Pump(*model);
    // Away's players 5 to 10 were given a style, so six men may bowl and five overs leave one of
    // them unused.
    ASSERT_EQ(cards.bowlingCard.BowlersIndexArray.size(), 6u);

    std::vector<int> bowlers;
    for (int over = 0; over < 5; ++over) {
        bowlers.push_back(CONTROLLER::CurrentBowlerIndex);
        for (int ball = 0; ball < 6; ++ball) {
            Runs(ball == 2 ? 4 : 1);
            // The sixth ball ends the over and empties the list for the next one, so the count is
            // compared for the first five balls only.
            if (ball < 5) {
                EXPECT_EQ(cards.ballList.ballCount, ball + 1);
            }
        }
    }
    for (size_t i = 1; i < bowlers.size(); ++i)
        EXPECT_NE(bowlers[i], bowlers[i - 1]) << "over " << i + 1;
    EXPECT_EQ(std::set<int>(bowlers.begin(), bowlers.end()).size(), 5u);
    for (const int id : bowlers)
        EXPECT_EQ(CONTROLLER::TeamList[1].PlayerList[static_cast<size_t>(id)].BowlerList.BallsBowled, 6)
            << id;
    EXPECT_EQ(CONTROLLER::currentInnings, 1);
}

} // namespace
} // namespace cricket::testing
