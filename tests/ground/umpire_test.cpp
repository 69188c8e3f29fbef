// The umpire on the ground: the leg-before appeal with its review offer, the review replay flown again from
// the recording, declining and timing out, and the umpire's clips.
#include "core/records/play_mode.h"
#include "ground/ball_path.h"
#include "ground/ball_tracking.h"
#include "ground/review_panels.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "tests/ground/ground_test_support.h"

#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace cricket::testing {
namespace {

// Drives an appeal to a chosen point by stepping frames, then lets a test force the umpire's state
// before he answers. The usual order is BuildUserBatting, a wait for the batting action,
// ReleaseAtThePad, a wait for lbwAppeal, the forced fields, then UntilAppealAnswered; fields
// forced before the appeal could be overwritten when the ball is judged.
class UmpireTest : public GroundTest {
protected:
    // A match with the user batting first, every delivery aimed at the striker's front pad.
    void BuildUserBatting() {
        // The ground has to exist before its fields and report callback can be set. The callback
        // fills records itself, and the tests' waits for a report depend on that.
        BuildGround();
        ground->computerBatsForUser = false;
        // The umpire's state as it was when the ball was reported.
        ground->onDeliveryReported = [this](const DeliveryRecord& record) {
            records.push_back(record);
            reportedStatus.push_back(ground->noBallRunUpdateStatus);
            reportedVerdict.push_back(ground->drsVerdict);
        };
    }

    // Frames until the delivery in play has been released, then turns it onto the striker's pad: pitched
    // two units short of it on the straight line from the hand.
    bool ReleaseAtThePad() {
        // Stops in the window where the ball has left the hand but the live recording has not yet
        // marked the release, so the new aim is set before that mark is made.
        if (!RunUntil([&] { return ground->ballReleased && !ground->liveRecording.released; }, 4000))
            return false;
        const platform::GameObject* pad = ground->objects().RightLowerLeg;
        if (!pad) return false;
        ground->AimReleasedBallAtPad(*pad, 5.0f);
        return true;
    }

    // Frames until the umpire has answered the appeal (a review offered or the report scheduled).
    bool UntilAppealAnswered() {
        // Two outcomes end the wait: a non-empty umpireStatus, or a report beyond those counted in
        // reportsBefore. With that count at zero, the first report is enough. A test that wants an
        // open offer still has to check DRS.shown, because either outcome returns true.
        return RunUntil([&] { return !ground->umpireStatus.empty() || records.size() > reportsBefore; },
                        2000);
    }

    size_t reportsBefore = 0;
    std::vector<std::string> reportedStatus;
    std::vector<tracking::Verdict> reportedVerdict;
};

// Plays a leg-before appeal through the user's review to its single report. The replay is compared
// with the live recording at the pad, then the verdict stored at report time is checked against
// the wicket and the reviews left.
TEST_F(UmpireTest, AReviewReplayFliesTheLiveDeliveryAgainAndEndsInOneReport) {
    BuildUserBatting();
    ASSERT_TRUE(RunUntil([&] { return ground->action >= 0; }, 2000));
    ASSERT_EQ(ground->battingBy, "user");
    ASSERT_TRUE(ReleaseAtThePad());
    ASSERT_TRUE(RunUntil([&] { return ground->lbwAppeal; }, 400));
    ASSERT_TRUE(ground->liveRecording.padHit);
    // The user's side is given out (forced here), so it may review.
    ground->LBW = ground->umpireOriginalDecision = true;
    CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::myTeamIndex)].noofDRSLeft = 2;
    ASSERT_TRUE(UntilAppealAnswered());
    ASSERT_TRUE(ground->DRS.shown);
    EXPECT_TRUE(ground->DRS.userPanel);
    EXPECT_EQ(platform::Time().timeScale, 0.0f);
    EXPECT_EQ(ground->drsCalledByBattingTeam, 1);
    ground->DRSYesBtnClicked();
    EXPECT_TRUE(ground->replayMode);
    ASSERT_TRUE(RunUntil([&] { return ground->umpireStatus == "trackingShown"; }, 400));
    // The replay met the pad where the live ball did, and would have judged it the same.
    ASSERT_TRUE(ground->replayRecording.padHit);
    // Float equality rather than a loose tolerance: the replay has to repeat the flight, not
    // merely come close.
    EXPECT_FLOAT_EQ(ground->replayRecording.padPoint.x, ground->liveRecording.padPoint.x);
    EXPECT_FLOAT_EQ(ground->replayRecording.padPoint.y, ground->liveRecording.padPoint.y);
    EXPECT_FLOAT_EQ(ground->replayRecording.padPoint.z, ground->liveRecording.padPoint.z);
    EXPECT_EQ(ground->replayRecording.lbw, ground->liveRecording.lbw);
    EXPECT_TRUE(ground->drsRowShown[0]);
    EXPECT_TRUE(ground->drsRowShown[1]);
    const bool out = ground->isOutByDrs;
    ASSERT_TRUE(RunUntil([&] { return !records.empty(); }, 1000));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].report.isWicket, out ? 1 : 0);
    EXPECT_EQ(records[0].report.wicketType, out ? 2 : 0);
    EXPECT_FALSE(ground->replayMode);
    EXPECT_EQ(reportedStatus[0], out ? "drsOut" : "drsNotOut");
    // The batting side's review: it costs one unless it overturned the decision or ended on a marginal call.
    const int left = CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::myTeamIndex)].noofDRSLeft;
    // A reviewCost of 1 leaves 2 - 1 = 1, and a cost of 0 leaves both.
    EXPECT_EQ(left, 2 - reportedVerdict[0].reviewCost);
    // The first decision was out, so it is overturned exactly when the final one is not out.
    EXPECT_EQ(reportedVerdict[0].overturned, !out);
}

// A stroke whose clip is named apart from its table name is played again in the replay by its clip, as the
// live ball saw it (the table name has no clip of its own).
TEST_F(UmpireTest, TheReviewReplayPlaysTheStrokeByTheClipTheLiveBallSaw) {
    BuildUserBatting();
    ASSERT_TRUE(RunUntil([&] { return ground->action >= 0; }, 2000));
    ASSERT_TRUE(ReleaseAtThePad());
    ground->shotPlayed = "backFootStraightDrive";
    ground->batsmanAnimation = "backFootStraightDrive_new";
    ASSERT_TRUE(RunUntil([&] { return ground->lbwAppeal; }, 400));
    EXPECT_EQ(ground->liveRecording.stroke, "backFootStraightDrive");
    ground->LBW = ground->umpireOriginalDecision = true;
    CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::myTeamIndex)].noofDRSLeft = 2;
    ASSERT_TRUE(UntilAppealAnswered());
    ASSERT_TRUE(ground->DRS.shown);
    ground->DRSYesBtnClicked();
    ASSERT_TRUE(ground->replayMode);
    const auto* animator = ground->objects().Batsman->GetComponent<platform::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(RunUntil([&] { return animator->CurrentClip() == "backFootStraightDrive_new"; }, 200));
    EXPECT_TRUE(animator->IsPlaying("backFootStraightDrive_new"));
}

TEST_F(UmpireTest, TheUsersPanelTakesItsTapAndShowsTheTrackingRowsInTheirColours) {
    BuildUserBatting();
    MatchTexts texts;
    auto* panels = scene()
                       .CreateObject("ReviewPanelsHolder")
                       ->AddComponent<ReviewPanels>(engine->ui().Root(), *ground, texts);
    ASSERT_TRUE(RunUntil([&] { return ground->action >= 0; }, 2000));
    ASSERT_TRUE(ReleaseAtThePad());
    ASSERT_TRUE(RunUntil([&] { return ground->lbwAppeal; }, 400));
    EXPECT_FALSE(panels->Offer()->ActiveSelf());
    ground->LBW = ground->umpireOriginalDecision = true;
    CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::myTeamIndex)].noofDRSLeft = 2;
    ASSERT_TRUE(UntilAppealAnswered());
    ASSERT_TRUE(ground->DRS.shown);
    // The countdown goes on while game time stands still.
    for (int i = 0; i < 25; ++i)
        engine->Frame();
    EXPECT_TRUE(panels->Offer()->ActiveSelf());
    auto* ring = engine->ui().Find<platform::Image>("ReviewPanels/Offer/Ring");
    ASSERT_NE(ring, nullptr);
    // Between 10 and 40 percent of the ring must be gone after the 25 frames; a frozen countdown
    // would leave it unchanged.
    EXPECT_LT(ring->FillAmount(), 0.9f);
    EXPECT_GT(ring->FillAmount(), 0.6f);
    auto* left = engine->ui().Find<platform::Text>("ReviewPanels/Offer/ReviewsLeft");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetText(), "2 " + std::string(texts.GetText(512)));
    // The tap goes through the UI, so it also proves that the button is wired to the controller,
    // unlike a direct call of DRSYesBtnClicked.
    ASSERT_TRUE(engine->ui().Tap("ReviewPanels/Offer/Yes"));
    EXPECT_TRUE(ground->replayMode);
    ASSERT_TRUE(RunUntil([&] { return ground->umpireStatus == "trackingShown"; }, 400));
    // The status may change after the panels have updated in the same frame, so one more frame
    // lets them catch up.
    engine->Frame();
    EXPECT_FALSE(panels->Offer()->ActiveSelf());
    EXPECT_TRUE(panels->Tracking()->ActiveSelf());
    auto* decision = engine->ui().Find<platform::Text>("ReviewPanels/Tracking/Row0/Value");
    auto* band = engine->ui().Find<platform::Image>("ReviewPanels/Tracking/Row0/Band");
    ASSERT_NE(decision, nullptr);
    ASSERT_NE(band, nullptr);
    // This text is fixed because the decision was forced to out above; the next row depends on the
    // flight, so it is compared with the controller's own row.
    EXPECT_EQ(decision->GetText(), "OUT");
    EXPECT_EQ(band->GetColor(), platform::Color::Bytes(200, 40, 40));
    auto* pitching = engine->ui().Find<platform::Text>("ReviewPanels/Tracking/Row1/Value");
    ASSERT_NE(pitching, nullptr);
    EXPECT_EQ(pitching->GetText(), std::string(ground->drsRows[1].text));
    EXPECT_FALSE(pitching->GetText().empty());
    // Each row's name stands beside its coloured band, not under it.
    for (int row = 0; row < 4; ++row) {
        const std::string path = "ReviewPanels/Tracking/Row" + std::to_string(row);
        auto* label = engine->ui().Find<platform::Text>(path + "/Label");
        auto* rowBand = engine->ui().Find<platform::Image>(path + "/Band");
        ASSERT_TRUE(label && rowBand) << path;
        EXPECT_FALSE(label->ScreenRect().Intersects(rowBand->ScreenRect())) << path;
        EXPECT_TRUE(panels->Tracking()->ScreenRect().Contains(label->ScreenRect().Center())) << path;
    }
    ASSERT_TRUE(RunUntil([&] { return !records.empty(); }, 1000));
    engine->Frame();
    EXPECT_FALSE(panels->Tracking()->ActiveSelf());
}

// Nobody taps here: the offer has to close by itself as the computer takes its review. The side is
// switched only after the appeal, so the delivery itself is played under the user's setup.
TEST_F(UmpireTest, TheComputersPanelTakesItsReviewWithTwoSecondsLeft) {
    BuildUserBatting();
    ASSERT_TRUE(RunUntil([&] { return ground->action >= 0; }, 2000));
    ASSERT_TRUE(ReleaseAtThePad());
    ASSERT_TRUE(RunUntil([&] { return ground->lbwAppeal; }, 400));
    // The computer plays the user's side too from here on: the appeal is for the computer to review.
    ground->computerBatsForUser = true;
    // Given out, pitched outside the line and struck wide of it: the batting computer all but always asks.
    ground->LBW = ground->umpireOriginalDecision = true;
    ground->ballInline = false;
    ground->liveRecording.padPoint.x = 0.3f;
    CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BattingTeamIndex)].noofDRSLeft = 1;
    ASSERT_TRUE(UntilAppealAnswered());
    ASSERT_TRUE(ground->DRS.shown);
    EXPECT_FALSE(ground->DRS.userPanel);
    ASSERT_TRUE(ground->canAiGoForDRS);
    EXPECT_EQ(ground->drsCalledByBattingTeam, 1);
    EXPECT_NE(ground->DRS.status.find(std::string(MatchTexts().GetText(513))), std::string::npos);
    // Unscaled time is used because the scaled clock stands still while the offer is open.
    const double opened = platform::Time().unscaledTime();
    ASSERT_TRUE(RunUntil([&] { return !ground->DRS.shown; }, 400));
    EXPECT_NEAR(platform::Time().unscaledTime() - opened, 4.0, 0.1);
    EXPECT_NE(ground->DRS.status.find(std::string(MatchTexts().GetText(514))), std::string::npos);
    EXPECT_EQ(ground->reviewsTaken, 1);
    EXPECT_TRUE(ground->replayMode);
    ASSERT_TRUE(RunUntil([&] { return !records.empty(); }, 1000));
    EXPECT_EQ(records.size(), 1u);
}

TEST_F(UmpireTest, TheFieldingSidesReviewOfANotOutFollowsTheTracking) {
    BuildUserBatting();
    ASSERT_TRUE(RunUntil([&] { return ground->action >= 0; }, 2000));
    ASSERT_TRUE(ReleaseAtThePad());
    ASSERT_TRUE(RunUntil([&] { return ground->lbwAppeal; }, 400));
    // The user's side is the fielding side here, and the appeal was turned down.
    CONTROLLER::myTeamIndex = CONTROLLER::BowlingTeamIndex;
    ground->battingBy = "computer";
    ground->bowlingBy = "user";
    ground->LBW = ground->umpireOriginalDecision = false;
    CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BowlingTeamIndex)].noofDRSLeft = 1;
    MatchProfile& profile = *model->services().profile;
    // The key is removed first so that its presence at the end can only come from this review.
    profile.DeleteKey("drs");
    ASSERT_TRUE(UntilAppealAnswered());
    ASSERT_TRUE(ground->DRS.shown);
    EXPECT_TRUE(ground->DRS.userPanel);
    EXPECT_EQ(ground->drsCalledByBattingTeam, 0);
    ground->DRSYesBtnClicked();
    ASSERT_TRUE(RunUntil([&] { return !records.empty(); }, 1000));
    ASSERT_EQ(records.size(), 1u);
    const tracking::Verdict verdict = reportedVerdict[0];
    EXPECT_EQ(records[0].report.isWicket, verdict.out ? 1 : 0);
    EXPECT_EQ(reportedStatus[0], verdict.out ? "drsOut" : "drsNotOut");
    // The first decision was not out, so overturning it and giving the batter out are the same
    // thing here.
    EXPECT_EQ(verdict.overturned, verdict.out);
    EXPECT_EQ(CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BowlingTeamIndex)].noofDRSLeft,
              1 - verdict.reviewCost);
    // A not out that stands on the fielding side's review marks the profile once.
    EXPECT_EQ(profile.HasKey("drs"), !verdict.overturned);
}

// The parameter is true to let the countdown run out and false to press No.
class UmpireDeclineTest : public UmpireTest, public ::testing::WithParamInterface<bool> {};

// Both ways of refusing must end alike: the umpire's out stands, one report is sent, the review is
// kept and game time runs again.
TEST_P(UmpireDeclineTest, DecliningOrLettingTheCountdownRunOutReportsTheBallOnce) {
    const bool timeOut = GetParam();
    BuildUserBatting();
    ASSERT_TRUE(RunUntil([&] { return ground->action >= 0; }, 2000));
    ASSERT_EQ(ground->battingBy, "user");
    ASSERT_TRUE(ReleaseAtThePad());
    ASSERT_TRUE(RunUntil([&] { return ground->lbwAppeal; }, 400));
    ground->LBW = ground->umpireOriginalDecision = true;
    CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::myTeamIndex)].noofDRSLeft = 1;
    ASSERT_TRUE(UntilAppealAnswered());
    ASSERT_TRUE(ground->DRS.shown);
    // A pause holds the countdown, and resuming leaves game time stopped under the open offer.
    ground->GameIsPaused(true);
    for (int i = 0; i < 250; ++i)
        engine->Frame();
    EXPECT_TRUE(ground->DRS.shown);
    ground->GameIsPaused(false);
    ASSERT_TRUE(RunUntil([&] { return !ground->gamePaused; }, 200));
    engine->Frame();
    EXPECT_TRUE(ground->DRS.shown);
    EXPECT_EQ(platform::Time().timeScale, 0.0f);
    if (!timeOut) ground->DRSNoBtnClicked();
    // The countdown runs on real time while game time stands still.
    ASSERT_TRUE(RunUntil([&] { return !records.empty(); }, 1000));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].outcome, "lbw");
    EXPECT_EQ(records[0].report.wicketType, 2);
    EXPECT_FALSE(ground->DRS.shown);
    EXPECT_EQ(ground->reviewsTaken, 0);
    EXPECT_EQ(CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::myTeamIndex)].noofDRSLeft, 1);
    EXPECT_EQ(platform::Time().timeScale, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(DeclineOrTimeOut, UmpireDeclineTest, ::testing::Bool());

// The pair holds the play mode and the number of reviews given to the teams.
class UmpireNoOfferTest : public UmpireTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(UmpireNoOfferTest, NoReviewIsOfferedInTheChallengeAndTwoPlayerModesNorWithoutReviews) {
    const auto [mode, reviews] = GetParam();
    BuildUserBatting();
    ASSERT_TRUE(RunUntil([&] { return ground->action >= 0; }, 2000));
    // The mode is switched after the match is built but before the ball is aimed, so the cases
    // share the same setup and differ only from here on.
    CONTROLLER::PlayModeSelected = mode;
    ASSERT_TRUE(ReleaseAtThePad());
    ASSERT_TRUE(RunUntil([&] { return ground->lbwAppeal; }, 400));
    ground->LBW = ground->umpireOriginalDecision = true;
    for (TeamInfo& team : CONTROLLER::TeamList)
        team.noofDRSLeft = reviews;
    ASSERT_TRUE(RunUntil([&] { return !records.empty(); }, 1000));
    EXPECT_EQ(ground->reviewsOffered, 0);
    EXPECT_EQ(records.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(ModesAndReviews, UmpireNoOfferTest,
                         ::testing::Values(std::make_pair(PlayMode::kSuperOver, 2),
                                           std::make_pair(PlayMode::kSuperChase, 2),
                                           std::make_pair(PlayMode::kTwoPlayer, 2),
                                           std::make_pair(PlayMode::kQuickMatch, 0)));

// Who settles the offer and how. Computer and TimeOut press nothing and just let the frames run;
// Nobody means that no offer may appear.
enum class Answer { Yes, No, TimeOut, Computer, Nobody };

// umpireOut is the decision on the field and edged is what the ball did; out, userLeft and
// computerLeft are the expected result and the reviews left after it.
struct EdgeCase {
    const char* name;
    bool umpireOut, edged;
    int userReviews, computerReviews;
    Answer answer;
    bool out;
    int userLeft, computerLeft;
};

class EdgeReviewTest : public UmpireTest, public ::testing::WithParamInterface<EdgeCase> {};

// A keeper's catch is set up by hand and reported, and the offer is then answered as the case
// says. When a review is taken, edged alone settles the result and the asking side loses one
// review even if it wins; when none is taken, umpireOut stands.
TEST_P(EdgeReviewTest, TheEdgeReviewDecidesByTheEdgeAndAlwaysCostsAReview) {
    const EdgeCase& c = GetParam();
    BuildUserBatting();
    ASSERT_TRUE(RunUntil([&] { return ground->ballReleased; }, 4000));
    ASSERT_EQ(ground->battingBy, "user");
    CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BattingTeamIndex)].noofDRSLeft = c.userReviews;
    CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BowlingTeamIndex)].noofDRSLeft = c.computerReviews;
    // The keeper holds the edge and the catch is to be reported.
    ground->action = -1;
    ground->pauseTheBall = true;
    // The decision and the edge are both set before ReportKeeperEdge, because the offer is
    // expected to be open as soon as that call returns.
    c.umpireOut ? ground->UmpireOut() : ground->UmpireNotOut();
    c.edged ? ground->EdgeOut() : ground->EdgeNotOut();
    ground->ReportKeeperEdge();
    const bool offered = c.answer != Answer::Nobody;
    EXPECT_EQ(ground->ReviewSystem.shown, offered);
    // The offer goes to the side hurt by the decision: the user after an out, the computer after a
    // not out.
    EXPECT_EQ(ground->UserCanAskReview,
              c.answer == Answer::Yes || c.answer == Answer::No || c.answer == Answer::TimeOut);
    EXPECT_EQ(ground->AiCanAskReview, c.answer == Answer::Computer);
    if (c.answer == Answer::Yes) ground->ReviewSystemYesBtnClicked();
    if (c.answer == Answer::No) ground->ReviewSystemNoBtnClicked();
    ASSERT_TRUE(RunUntil([&] { return !records.empty(); }, 1000));
    for (int i = 0; i < 50; ++i)
        engine->Frame();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].report.isWicket, c.out ? 1 : 0);
    EXPECT_EQ(records[0].report.wicketType, c.out ? 5 : 0);
    EXPECT_EQ(CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BattingTeamIndex)].noofDRSLeft,
              c.userLeft);
    EXPECT_EQ(CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BowlingTeamIndex)].noofDRSLeft,
              c.computerLeft);
    EXPECT_EQ(platform::Time().timeScale, 1.0f);
}

// In UserOverturnsAnOut there is no edge and the user spends the one review: not out, 1 - 1 = 0
// left. In NotOutNobodyCanReview only the fielding computer could object, but it has no reviews,
// so the not out stands despite the edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeReviewTest,
    ::testing::Values(EdgeCase{"UserOverturnsAnOut", true, false, 1, 0, Answer::Yes, false, 0, 0},
                      EdgeCase{"UserFailsToOverturn", true, true, 1, 0, Answer::Yes, true, 0, 0},
                      EdgeCase{"ComputerOverturnsANotOut", false, true, 0, 2, Answer::Computer, true, 0, 1},
                      EdgeCase{"ComputerFails", false, false, 0, 1, Answer::Computer, false, 0, 0},
                      EdgeCase{"UserDeclines", true, false, 1, 0, Answer::No, true, 1, 0},
                      EdgeCase{"UserLetsItRunOut", true, false, 1, 0, Answer::TimeOut, true, 1, 0},
                      EdgeCase{"NotOutNobodyCanReview", false, true, 1, 0, Answer::Nobody, false, 1, 0},
                      EdgeCase{"OutNobodyCanReview", true, false, 0, 2, Answer::Nobody, true, 0, 2}),
    [](const ::testing::TestParamInfo<EdgeCase>& p) { return std::string(p.param.name); });

// The parameter is true to skip the replay and false to watch it.
class ThirdUmpireTest : public UmpireTest, public ::testing::WithParamInterface<bool> {};

// A stumping appeal off a spinner goes to the third umpire: the report waits for his replay and board, and
// skipping the replay goes straight to the result.
TEST_P(ThirdUmpireTest, AStumpingAppealWaitsForTheThirdUmpireAndIsReportedOnce) {
    const bool skip = GetParam();
    BuildUserBatting();
    ASSERT_TRUE(RunUntil([&] { return ground->ballReleased; }, 4000));
    // A copy of the third umpire's state taken inside the report callback, since frames run after
    // it could change that state.
    struct Seen {
        std::string status;
        bool attempted, out;
        int64_t referrals;
    };
    std::vector<Seen> seen;
    // This replaces the callback set by BuildUserBatting, so it has to fill records as well; the
    // loop below ends on it.
    ground->onDeliveryReported = [&](const DeliveryRecord& record) {
        records.push_back(record);
        seen.push_back({ground->thirdUmpireStatus, ground->stumpingAttempted, ground->thirdUmpireOut,
                        ground->thirdUmpireReferrals});
    };
    // He played a cover drive at a spinner and missed; the keeper takes it.
    ground->action = 10; // the keeper's step is run by hand below
    ground->currentBowlerType = "spin";
    ground->shotPlayed = "bt6CoverDrive";
    ground->ballStatus = "bowling";
    ground->pauseTheBall = true;
    ASSERT_TRUE(ground->objects().Batsman->GetComponent<platform::Animator>()->Play("bt6CoverDrive"));
    // The ball is put at height 0.5 and 0.1 beyond the keeper along z. Both the path and the ball
    // object get the point, so that the flight and the visible ball do not disagree.
    const platform::Vec3 keeper = ground->objects().WicketKeeper->Position();
    const platform::Vec3 at(keeper.x, 0.5f, keeper.z + 0.1f);
    ground->path.position = at;
    ground->objects().Ball->SetPosition(at);
    MatchTexts texts;
    scene()
        .CreateObject("ReviewPanelsHolder")
        ->AddComponent<ReviewPanels>(engine->ui().Root(), *ground, texts);
    // Sets of the distinct statuses and board texts met on the way, so a count is 0 or 1 however
    // long each one lasted.
    std::set<std::string> states, boards;
    int framesInReplay = 0;
    // At most 400 frames, ending at the first report. A full turn runs the engine, then pumps the
    // match, then runs the keeper's action by hand with a step of 0.04.
    for (int i = 0; i < 400 && records.empty(); ++i) {
        engine->Frame();
        match->Pump(*model);
        ground->WicketKeeperPreBattingActions(0.04f);
        // Leaves before sampling, so the status at the moment of the report is not collected as
        // one seen on the way.
        if (!records.empty()) break;
        states.insert(ground->thirdUmpireStatus);
        auto* board = engine->ui().Find<platform::Text>("ReviewPanels/ThirdUmpire/Decision");
        if (board && board->ActiveInHierarchy()) boards.insert(board->GetText());
        if (ground->thirdUmpireStatus == "thirdUmpireReplay") {
            ++framesInReplay;
            if (skip) ground->SkipThirdUmpireRunoutReplay();
        }
    }
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(seen[0].attempted);
    EXPECT_EQ(seen[0].referrals, 1);
    EXPECT_EQ(seen[0].status, "decisionShown");
    EXPECT_TRUE(states.count("thirdUmpireReplay"));
    // A skip is asked for in the first sampled frame of the replay and must end it before the next
    // sample; a watched replay lasts at least two.
    EXPECT_EQ(framesInReplay > 1, !skip);
    EXPECT_EQ(states.count("decisionPending"), skip ? 0u : 1u);
    EXPECT_TRUE(boards.count("REPLAY"));
    EXPECT_EQ(boards.count("DECISION PENDING"), skip ? 0u : 1u);
    EXPECT_EQ(records[0].report.isWicket, seen[0].out ? 1 : 0);
    EXPECT_EQ(records[0].outcome, seen[0].out ? "stumped" : "dot");
    for (int i = 0; i < 50; ++i)
        engine->Frame();
    EXPECT_EQ(ground->reportsSent, 1);
}

INSTANTIATE_TEST_SUITE_P(WatchedOrSkipped, ThirdUmpireTest, ::testing::Bool());

// Checks the loaded clips against the figure's joints and against the waiting times that
// PlayUmpireSignal returns, for normal and slowed playback.
TEST_F(GroundTest, UmpireClipsLoadWithTheLengthsTheCodeWaitsFor) {
    BuildGround({}, false);
    const auto& names = GroundController::UmpireClipNames();
    EXPECT_EQ(GroundController::LoadUmpireClips(), static_cast<int>(names.size()));
    const std::set<std::string_view> joints(FigureJointNames().begin(), FigureJointNames().end());
    platform::ClipLibrary& library = platform::Animations().clips();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto clip = library.Get(GroundController::UmpireClipName(name));
        ASSERT_NE(clip, nullptr);
        EXPECT_FLOAT_EQ(clip->frameRate, 25.0f);
        EXPECT_FALSE(clip->loop);
        EXPECT_GE(clip->Length(), 0.7f);
        for (const auto& [joint, curve] : clip->joints)
            EXPECT_TRUE(joints.count(joint)) << joint;
        // The signal lasts as long as its clip.
        EXPECT_FLOAT_EQ(ground->PlayUmpireSignal(name), clip->Length());
    }
    // The overturned out is shown slowly; the wait follows the speed.
    const float sorry = library.Get(GroundController::UmpireClipName("DRS_SorryOut"))->Length();
    // Slower playback lengthens the wait by division: at speed 0.2 a one-second clip takes 1 / 0.2
    // = 5 seconds.
    EXPECT_FLOAT_EQ(ground->PlayUmpireSignal("DRS_SorryOut", 0.2f), sorry / 0.2f);
    // The no-ball call is over before the free hit's ground is reset.
    EXPECT_LE(library.Get(GroundController::UmpireClipName("NoBallFreeHit_New"))->Length(), 2.0f);
}

} // namespace
} // namespace cricket::testing
