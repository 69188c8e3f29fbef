/*
 * Plays scripted deliveries through the game model on headless services and checks where the match
 * goes next: another ball, a second innings or a finished match. Tests start a match, bowl through
 * the fixture's helpers, then read three places: the CONTROLLER statics, the model, and the
 * counters that the services record. Values that the start depends on, such as a chase level or a
 * stored caption, are set before it. Where a test calls the model directly and expects the flow to
 * move on, it runs Pump before checking.
 */
#include "core/records/play_mode.h"
#include "core/rules/scoring_rules.h"
#include "match_test_support.h"

namespace cricket::testing {
namespace {

// 49 + 1 reaches 50, but the single also swaps the ends, so the batsman to celebrate is the
// non-striker by the time the ball is settled. A check of the current striker alone would miss
// him.
TEST_F(MatchTest, PartnerWhoReachedFiftyWithASingleCelebratesAtTheOtherEnd) {
    StartMatch();
    Bat(0).RunsScored = 49;
    Runs(1);
    ASSERT_EQ(services->presentation.celebrations.size(), 1u);
    EXPECT_EQ(services->presentation.celebrations[0].playerId, 0);
    EXPECT_EQ(CONTROLLER::NonStrikerIndex, 0);
    EXPECT_TRUE(Batting().PlayerList[0].reachedHalfCentury);
    EXPECT_TRUE(model->AwaitingDelivery());
}

// A no-ball for four and a run out off a no-ball each add one replay and no animation. The wicket
// still counts and brings in a new batsman, and the legal four at the end shows that the boundary
// animation returns.
TEST_F(MatchTest, NoBallsPlayTheReplayInsteadOfTheBoundaryOrWicketAnimation) {
    StartMatch({.userBatsFirst = false});
    CONTROLLER::canShowReplay = true;
    NoBall(4, 1);
    EXPECT_EQ(services->presentation.boundaryAnimations, 0);
    EXPECT_EQ(services->presentation.replays, 1);
    DeliveryReport runOut = Report(1);
    runOut.validBall = 0;
    runOut.extraRun = 1;
    runOut.isWicket = 1;
    runOut.wicketType = kRunOut;
    runOut.batsmanOut = CONTROLLER::StrikerIndex;
    runOut.catcherID = 0;
    HeadlessGround::Facts noBall;
    noBall.noBall = true;
    Deliver(runOut, noBall);
    EXPECT_TRUE(services->presentation.wicketAnimations.empty());
    EXPECT_EQ(services->presentation.replays, 2);
    EXPECT_EQ(services->presentation.newBatsmen, 1);
    EXPECT_EQ(Batting().currentMatchWickets, 1);
    EXPECT_EQ(Batting().ballUpdate[0], "") << "an illegal delivery has no place in the over's ball texts";
    EXPECT_TRUE(model->AwaitingDelivery());
    Runs(4);
    EXPECT_EQ(services->presentation.boundaryAnimations, 1);
}

TEST_F(MatchTest, SuperOverIsOneOverOfTwoWickets) {
    StartMatch({.userBatsFirst = true, .mode = PlayMode::kSuperOver});
    EXPECT_EQ(CONTROLLER::totalOvers, 1);
    // With a limit of two, the first wicket below leaves the match asking for a ball and the
    // second ends it, although only three of the six balls were bowled.
    EXPECT_EQ(CONTROLLER::totalWickets, 2);
    EXPECT_EQ(model->PowerPlayOver, 0);
    EXPECT_EQ(model->SlogOverValue, 1);
    EXPECT_EQ(services->ownStore.GetInt("SOMyTeamIndex", -1), 0);
    EXPECT_EQ(services->ownStore.GetInt("SOOppTeamIndex", -1), 1);
    EXPECT_EQ(model->OversStr, "0.0(1)");
    Runs(6);
    Wicket(kBowled);
    EXPECT_TRUE(model->AwaitingDelivery());
    Wicket(kBowled);
    EXPECT_EQ(services->results.superOverResults, 1);
    EXPECT_TRUE(model->MatchOver());
    EXPECT_GT(services->save.deletes, 0);
    EXPECT_FALSE(model->AwaitingDelivery());
}

TEST_F(MatchTest, SuperOverLevelCanCloseBeforeTheOverEnds) {
    StartMatch({.mode = PlayMode::kSuperOver});
    services->results.superOverLevelCloses = 2;
    Runs(6);
    EXPECT_TRUE(model->AwaitingDelivery());
    Runs(6);
    EXPECT_EQ(services->results.superOverResults, 1);
    EXPECT_TRUE(model->MatchOver());
}

TEST_F(MatchTest, SuperChaseEndsWhenTheTargetFallsOrTheBallsRunOut) {
    CONTROLLER::CTLevelId = 0; // the first entry of the overs table: 3 overs
    StartMatch({.mode = PlayMode::kSuperChase});
    EXPECT_EQ(CONTROLLER::totalOvers, 3);
    // 6 + 1 = 7 leaves the chase open; the next four makes 11, past the target of 10, and ends it
    // with balls to spare.
    CONTROLLER::TargetToChase = 10;
    Runs(6);
    Runs(1);
    EXPECT_EQ(services->results.chaseResults, 0);
    Runs(4);
    EXPECT_EQ(services->results.chaseResults, 1);
    EXPECT_TRUE(services->results.lastChaseSucceeded);
    EXPECT_TRUE(model->MatchOver());

    StartMatch({.mode = PlayMode::kSuperChase});
    CONTROLLER::TargetToChase = 100;
    // 18 singles use up the 3 x 6 balls with 18 runs against a target of 100, so the chase ends as
    // a failure.
    for (int i = 0; i < 18; ++i)
        Runs(1);
    EXPECT_EQ(services->results.chaseResults, 1);
    EXPECT_FALSE(services->results.lastChaseSucceeded);
}

TEST_F(MatchTest, SimulatedOversEndTheInningsThroughTheGeneratedScore) {
    StartMatch({.overs = 5});
    Runs(4);
    Batting().currentMatchBalls = 12; // the computer played two overs for the user
    model->AutoplayCheckForOverComplete();
    services->Pump(*model);
    EXPECT_EQ(CONTROLLER::currentInnings, 0);
    EXPECT_TRUE(model->AwaitingDelivery());
    // 30 balls are the whole 5 overs, so this second call closes the innings where the first, at
    // 12 balls, went on with it. The score of 41 sets a target of 42.
    Batting().currentMatchBalls = 30;
    Batting().currentMatchScores = 41;
    const int saves = services->save.saves;
    model->AutoplayCheckForOverComplete();
    services->Pump(*model);
    EXPECT_GT(services->save.saves, saves);
    EXPECT_EQ(CONTROLLER::currentInnings, 1);
    EXPECT_EQ(CONTROLLER::TargetToChase, 42);
    EXPECT_EQ(services->presentation.timeScale, 1.0f);
    EXPECT_TRUE(model->AwaitingDelivery());
}

TEST_F(MatchTest, TestMatchLoftMeter) {
    StartMatch();
    auto& striker = Batting().PlayerList[0];
    const struct {
        float before;
        bool powerShot;
        int wickets, runs;
        float after;
    } cases[] = {
        {60, false, 0, 1, 64},  // 30 / 9 x 1 rounded up: 4 (oversSelectedIndex 3, medium)
        {60, false, 0, 4, 74},  // 30 / 9 x 4 = 13.3 -> 14
        {99, false, 0, 4, 100}, // held at the top
        {100, false, 0, 4, 100}, {31, false, 0, 0, 30}, // beaten: -1, at least 30
        {90, true, 4, 1, 66},                           // after a power shot: 70 - 2 x 2
        {90, true, 9, 1, 60},                           // more than six down: 70 - 2.5 x 4
    };
    for (const auto& c : cases) {
        CONTROLLER::StrikerIndex = 0;
        striker.LoftMeterFillVal = c.before;
        CONTROLLER::prevPowerShot = c.powerShot;
        Batting().currentMatchWickets = c.wickets;
        // The second argument marks a ball that beat the batsman. Each case sets every input again
        // beforehand because the call changes the meter and clears prevPowerShot.
        model->UpdateLoftMeter(c.runs, c.runs == 0);
        EXPECT_FLOAT_EQ(striker.LoftMeterFillVal, c.after) << c.before << " " << c.runs;
        EXPECT_FALSE(CONTROLLER::prevPowerShot);
    }
}

TEST_F(MatchTest, ResumeFallsBackToANewMatchWhenNothingIsSaved) {
    CONTROLLER::GameStartsFromSave = true;
    StartMatch();
    EXPECT_FALSE(CONTROLLER::GameStartsFromSave);
    EXPECT_TRUE(model->AwaitingDelivery());
    EXPECT_EQ(model->ScoreStr, "0/0");
}

// Set up by hand instead of through StartMatch because the stored caption has to be in place
// before BeginMatch reads it.
TEST_F(MatchTest, TournamentCaptionComesFromTheProfile) {
    CONTROLLER::ResetToDefaults();
    CONTROLLER::TeamList = {MakeTeam("Home", 11), MakeTeam("Away", 11)};
    CONTROLLER::myTeamIndex = 0;
    CONTROLLER::opponentTeamIndex = 1;
    CONTROLLER::Overs[0] = 5;
    services = std::make_unique<HeadlessMatch>();
    services->ownStore.SetString("tstatus", "SEMI FINAL");
    model = std::make_unique<GameModel>(services->services(), random);
    model->BeginMatch();
    EXPECT_EQ(CONTROLLER::tournamentStatus, "SEMI FINAL");
}

// The edge review keeps a report and hands it back once decided; the delivery counts once.
struct ReviewingGround : HeadlessGround {
    bool reviewing = true;
    // A copy of the report, which the test later hands back to the model itself.
    DeliveryReport held;
    int holds = 0;
    // True keeps the report away from the score for now; false lets the model count it at once.
    bool HoldForEdgeReview(const DeliveryReport& report) override {
        if (!reviewing) return false;
        held = report;
        ++holds;
        return true;
    }
};

TEST_F(MatchTest, EdgeReviewHoldsTheReportUntilItIsDecided) {
    StartMatch();
    ReviewingGround ground;
    MatchServices wired = services->services();
    // Only the ground is replaced; the copied set still points to the other headless services, so
    // their counters and Pump go on working.
    wired.ground = &ground;
    model = std::make_unique<GameModel>(wired, random);
    model->BeginMatch();
    services->Pump(*model);
    // A held report is still accepted, so the call succeeds while the score stays at 0.
    ASSERT_TRUE(Runs(2));
    EXPECT_EQ(ground.holds, 1);
    EXPECT_EQ(Batting().currentMatchScores, 0);
    EXPECT_TRUE(model->AwaitingDelivery());
    // This has to come before the report is handed back, or the ground would hold it a second time
    // and the two runs would not be counted.
    ground.reviewing = false;
    model->UpdateCurrentBall(ground.held);
    services->Pump(*model);
    EXPECT_EQ(Batting().currentMatchScores, 2);
    EXPECT_EQ(Batting().currentMatchBalls, 1);
}

} // namespace
} // namespace cricket::testing
