// A whole short match played by the player's hands alone: he bowls the first innings by taps on the meters
// and drags of the pitching spot, and bats the chase by swipes on the screen, the Run key and taps on the
// review panel's buttons, all through the engine's injected input, as a finger would. The test only sets
// the situations up (where a ball pitches, the umpire's first call, where the batsman stands when the
// throw comes in); every answer is the player's.
#include "ground/ball_path.h"
#include "ground/player_controls.h"
#include "ground/review_panels.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "tests/ground/ground_test_support.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace cricket {
namespace {

// What the player does on one delivery. A script is a list of these, used in turn, ball after ball.
struct BallAction {
    // Batting: the swipe's direction on the screen (pixels, y down); zero is a tap (the defensive stroke).
    platform::Vec2 swipe{0.0f, 150.0f};
    bool loft = false;
    // Batting: no stroke at all (the ball is left), and a run asked for with the Run key once it is offered.
    bool leave = false;
    bool run = false;
    // Bowling: frames the meters run before each of the two taps, and the spot's drag during the run-up.
    int framesBeforeSpeedTap = 10;
    int framesBeforeAngleTap = 6;
    platform::Vec2 spotDrag{0.0f, 0.0f};
    // Anything more the ball needs (its set-up, a review's answer...), called before every frame of it.
    std::function<void()> extra;
};

// The ground's state as each delivery was reported.
struct Reported {
    int64_t delivery = 0;
    std::string umpireStatus, thirdUmpireStatus;
    int64_t reviewsTaken = 0, thirdUmpireReferrals = 0;
    bool thirdUmpireOut = false, runOutReferred = false;
    tracking::Verdict verdict;
    int battingReviewsLeft = 0;
    bool userBatting = false;
    DeliveryRecord record;
};

class UserMatchTest : public testing::GroundTest {
protected:
    void BuildMatch(int overs) {
        BuildGround([overs](platform::Scene&) {
            // The player bowls first, so that he bowls a whole innings and then bats in the chase.
            CONTROLLER::meFirstBatting = 0;
            CONTROLLER::Overs[9] = overs;
        });
        ground->autoBowlForUser = false;
        ground->computerBatsForUser = false;
        panels_ = scene()
                      .CreateObject("ReviewPanelsHolder")
                      ->AddComponent<ReviewPanels>(engine->ui().Root(), *ground, texts_);
        ground->onDeliveryReported = [this](const DeliveryRecord& record) {
            records.push_back(record);
            Reported r;
            r.delivery = ground->deliveriesAsked;
            r.umpireStatus = ground->noBallRunUpdateStatus;
            r.thirdUmpireStatus = ground->thirdUmpireStatus;
            r.reviewsTaken = ground->reviewsTaken;
            r.thirdUmpireReferrals = ground->thirdUmpireReferrals;
            r.thirdUmpireOut = ground->thirdUmpireOut;
            r.runOutReferred = ground->runoutThirdUmpireAppeal && !ground->thirdUmpireStatus.empty();
            if (r.runOutReferred && ground->battingBy == "user") ++runOutsReferred;
            r.verdict = ground->drsVerdict;
            r.battingReviewsLeft =
                CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BattingTeamIndex)].noofDRSLeft;
            r.userBatting = ground->battingBy == "user";
            r.record = record;
            reported.push_back(r);
        };
    }

    // Plays the match through to its end by the script; false when it did not end in `maxFrames`. `plan`,
    // when set, may change each delivery's action as it is asked for.
    bool Play(const std::vector<BallAction>& script, int maxFrames,
              const std::function<void(BallAction&)>& plan = {}) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            framesPlayed = frame;
            if (model->MatchOver()) return true;
            if (ground->deliveriesAsked != ball_) {
                ball_ = ground->deliveriesAsked;
                action_ = script[static_cast<size_t>(ball_) % script.size()];
                if (plan) plan(action_);
                swiped_ = dragged_ = false;
                meterFrames_ = 0;
                state_ = BallState{};
            }
            Drive();
            if (action_.extra) action_.extra();
            engine->Frame();
            match->Pump(*model);
        }
        return model->MatchOver();
    }

    void Drive() {
        platform::Input& input = engine->input();
        const platform::Vec2 centre(640.0f, 360.0f);
        const bool userBats = ground->battingBy == "user";
        if (userBats && ground->action == 2 && !swiped_ && !action_.leave) {
            // The swipe is made during the run-up and held until the ball is on its way.
            swiped_ = true;
            if (ground->GetPowerIconStatus() != action_.loft) ground->loftButtonClivked();
            input.Swipe(centre, centre + action_.swipe, 4);
            ++swipes;
        }
        if (userBats && action_.run) {
            // The Run key is held a few frames once the run is offered, as a press of the button.
            if (ground->runButtonShown && state_.runKeyFrames == 0) {
                input.InjectKey(platform::Key::D, true);
                state_.runKeyFrames = 1;
                ++runPresses;
            } else if (state_.runKeyFrames > 0 && state_.runKeyFrames < 4) {
                if (++state_.runKeyFrames == 4) input.InjectKey(platform::Key::D, false);
            }
        }
        if (ground->PlayerBowlsWithMeters() && ground->bowlingControls.WaitingForPlayer() &&
            ground->action == -1) {
            const int wait = ground->bowlingControls.action == 0 ? action_.framesBeforeSpeedTap
                                                                 : action_.framesBeforeAngleTap;
            if (++meterFrames_ >= wait && !input.HasPendingEvents()) {
                meterFrames_ = 0;
                input.Tap(centre);
                ++taps;
            }
        }
        if (ground->PlayerBowlsWithMeters() && ground->action == 2 && ground->userBowlerCanMoveBowlingSpot &&
            !dragged_ && (action_.spotDrag.x != 0.0f || action_.spotDrag.y != 0.0f)) {
            dragged_ = true;
            input.Swipe(centre, centre + action_.spotDrag, 5, 1);
        }
    }

    enum class Answer { Yes, No, Wait };

    // A ball the player leaves that turns onto his front pad; the umpire gives it out and the player
    // answers the review offer with a tap on Yes or on No, or lets its countdown run out.
    BallAction LeftOntoThePad(Answer answer) {
        BallAction a;
        a.leave = true;
        a.extra = [this, answer] {
            if (!state_.turned && ground->ballReleased && !ground->liveRecording.released)
                state_.turned = TurnOntoThePad();
            if (state_.turned && ground->lbwAppeal && !state_.forced) {
                ground->LBW = ground->umpireOriginalDecision = true;
                state_.forced = true;
            }
            if (state_.answered || !ground->DRS.shown || !ground->DRS.userPanel) return;
            Answered& seen = answer == Answer::Yes ? accepted : answer == Answer::No ? declined : waited;
            seen.delivery = ground->deliveriesAsked;
            seen.reviewsLeft =
                CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BattingTeamIndex)].noofDRSLeft;
            seen.reviewsTaken = ground->reviewsTaken;
            if (seen.openedAt < 0) seen.openedAt = platform::Time().unscaledTime();
            seen.closedAt = platform::Time().unscaledTime();
            if (answer == Answer::Wait) return;
            auto* button =
                engine->ui().Find(answer == Answer::Yes ? "ReviewPanels/Offer/Yes" : "ReviewPanels/Offer/No");
            platform::Input& input = engine->input();
            // He reads the offer for a moment, then taps.
            if (button && button->ActiveInHierarchy() && ++state_.offerFrames >= 10 &&
                !input.HasPendingEvents()) {
                input.Tap(button->ScreenRect().Center());
                state_.answered = true;
                ++(answer == Answer::Yes ? yesTaps : noTaps);
            }
        };
        return a;
    }

    // A push back down the ground and a run asked for; if the throw goes to the bowler's end, the striker
    // is held a little short of the crease, where the call is too close for the umpire on the field.
    BallAction PushedForATightRun() {
        BallAction a;
        a.swipe = {0.0f, 150.0f};
        a.run = true;
        a.extra = [this] {
            const bool toBowlersEnd =
                ground->ballStatus == "throw" && ground->fielder10Action == "waitToCollect";
            if (toBowlersEnd) state_.held = true;
            if (!ground->thirdUmpireStatus.empty()) thirdUmpireStates.insert(ground->thirdUmpireStatus);
            auto* board = engine->ui().Find<platform::Text>("ReviewPanels/ThirdUmpire/Decision");
            if (board && board->ActiveInHierarchy()) thirdUmpireBoards.insert(board->GetText());
            if (!state_.held || ground->runOutDecidedAt >= 0) return;
            ground->canTakeRun = false;
            for (auto& body : ground->runningBodies) {
                body.status = "backToCrease";
                body.speed = 0.0f;
            }
            PlaceBatTipAt(-8.0f);
        };
        return a;
    }

    // Turns the delivery just released onto the striker's front pad: pitched in line, two units short.
    bool TurnOntoThePad() {
        const platform::GameObject* pad = ground->objects().RightLowerLeg;
        if (!pad) return false;
        // Slow enough not to pass through the pad between two frames.
        ground->AimReleasedBallAtPad(*pad, 4.0f);
        return true;
    }

    // Puts the batsman who faced the ball where his bat tip is at `batTipZ`.
    void PlaceBatTipAt(float batTipZ) {
        platform::GameObject* batsman = ground->objects().Batsman;
        if (!batsman || !ground->objects().BatEdge) return;
        const float offset = ground->objects().BatEdge->Position().z - batsman->Position().z;
        platform::Vec3 p = batsman->Position();
        p.z = batTipZ - offset;
        batsman->SetPosition(p);
    }

    // The delivery on which the player answered an offer, with his side's reviews as they stood.
    struct Answered {
        int64_t delivery = -1, reviewsTaken = 0;
        int reviewsLeft = 0;
        // Real time (seconds) when the offer was first and last seen open.
        double openedAt = -1.0, closedAt = -1.0;
    };

    const Reported* ReportOf(int64_t delivery) const {
        for (const Reported& r : reported)
            if (r.delivery == delivery) return &r;
        return nullptr;
    }

    int swipes = 0, taps = 0, runPresses = 0, yesTaps = 0, noTaps = 0, runOutsReferred = 0;
    int framesPlayed = 0;
    std::vector<Reported> reported;
    Answered accepted, declined, waited;
    std::set<std::string> thirdUmpireStates, thirdUmpireBoards;

private:
    struct BallState {
        bool turned = false, forced = false, answered = false, held = false;
        int offerFrames = 0, runKeyFrames = 0;
    };
    int64_t ball_ = -1;
    BallAction action_;
    BallState state_;
    bool swiped_ = false, dragged_ = false;
    int meterFrames_ = 0;
    MatchTexts texts_;
    ReviewPanels* panels_ = nullptr;
};

TEST_F(UserMatchTest, ThePlayerBatsAndBowlsAWholeMatchByTouch) {
    BuildMatch(2);
    std::vector<BallAction> script(6);
    script[0].swipe = {-120.0f, 120.0f}; // the covers
    script[1].swipe = {0.0f, 150.0f};    // straight, lofted
    script[1].loft = true;
    script[2].swipe = {120.0f, 120.0f}; // mid-wicket
    script[3].swipe = {0.0f, 0.0f};     // a tap: defend
    script[4].swipe = {-150.0f, 0.0f};  // square on the off side
    script[5].swipe = {150.0f, 0.0f};
    // Bowling: quick and slow taps, and drags of the spot up and across.
    script[0].framesBeforeSpeedTap = 2;
    script[1].framesBeforeSpeedTap = 20;
    script[1].spotDrag = {40.0f, -30.0f};
    script[2].framesBeforeAngleTap = 12;
    script[3].spotDrag = {-60.0f, 20.0f};
    script[4].framesBeforeSpeedTap = 24; // the meter's far end: a front-foot no-ball
    // In the chase: a review asked for, one turned down, an offer left to run out, then pushes for a run
    // until one is referred.
    auto plan = [this](BallAction& a) {
        if (ground->battingBy != "user") return;
        if (yesTaps == 0)
            a = LeftOntoThePad(Answer::Yes);
        else if (noTaps == 0)
            a = LeftOntoThePad(Answer::No);
        else if (waited.delivery < 0)
            a = LeftOntoThePad(Answer::Wait);
        else if (runOutsReferred == 0)
            a = PushedForATightRun();
    };
    ASSERT_TRUE(Play(script, 60000, plan)) << records.size() << " deliveries reported";

    // Every delivery asked for was reported exactly once, and the match ended.
    EXPECT_EQ(ground->reportsSent, ground->deliveriesAsked);
    EXPECT_EQ(static_cast<int64_t>(records.size()), ground->reportsSent);
    std::set<int64_t> deliveries;
    for (const Reported& r : reported)
        EXPECT_TRUE(deliveries.insert(r.delivery).second) << "delivery " << r.delivery << " reported twice";
    int userBowled = 0, userBatted = 0, swiped = 0;
    int overSteps = 0, freeHits = 0;
    for (const DeliveryRecord& r : records) {
        if (r.swipeSector >= 0) ++swiped;
        if (r.overStep) ++overSteps;
        if (r.freeHit) ++freeHits;
    }
    // The late speed tap oversteps, and the next ball is the free hit.
    EXPECT_GE(overSteps, 1);
    EXPECT_GE(freeHits, 1);
    const int first = CONTROLLER::myTeamIndex;
    const auto& mine = CONTROLLER::TeamList[static_cast<size_t>(first)];
    const auto& theirs = CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::opponentTeamIndex)];
    userBatted = mine.currentMatchBalls;
    userBowled = theirs.currentMatchBalls;
    EXPECT_GE(userBatted, 1);
    EXPECT_EQ(userBowled, 12) << "frames " << framesPlayed << " taps " << taps << " swipes " << swipes
                              << " records " << records.size() << " balls " << mine.currentMatchBalls << "/"
                              << theirs.currentMatchBalls << " runs " << mine.currentMatchScores << "/"
                              << theirs.currentMatchScores;
    // Every ball the player faced was swiped at, and every one he bowled took his two taps.
    EXPECT_EQ(swiped, swipes);
    EXPECT_GE(taps, 2 * userBowled);
    EXPECT_EQ(yesTaps, 1);
    EXPECT_EQ(noTaps, 1);
    EXPECT_GE(runPresses, 1);

    // The review he asked for was flown again and decided by the tracking; it cost a review unless it
    // overturned the out or ended on a marginal call.
    const Reported* yes = ReportOf(accepted.delivery);
    ASSERT_NE(yes, nullptr);
    EXPECT_TRUE(yes->userBatting);
    EXPECT_EQ(yes->reviewsTaken, accepted.reviewsTaken + 1);
    ASSERT_TRUE(yes->umpireStatus == "drsOut" || yes->umpireStatus == "drsNotOut") << yes->umpireStatus;
    const bool outOnReview = yes->umpireStatus == "drsOut";
    EXPECT_EQ(yes->verdict.out, outOnReview);
    EXPECT_EQ(yes->verdict.overturned, !outOnReview);
    EXPECT_EQ(yes->record.report.isWicket, outOnReview ? 1 : 0);
    EXPECT_EQ(yes->record.report.wicketType, outOnReview ? 2 : 0);
    EXPECT_EQ(yes->battingReviewsLeft, accepted.reviewsLeft - yes->verdict.reviewCost);
    // The one he turned down stands as given, and costs nothing.
    const Reported* no = ReportOf(declined.delivery);
    ASSERT_NE(no, nullptr);
    EXPECT_TRUE(no->userBatting);
    EXPECT_EQ(no->record.outcome, "lbw");
    EXPECT_EQ(no->record.report.isWicket, 1);
    EXPECT_EQ(no->record.report.wicketType, 2);
    EXPECT_EQ(no->reviewsTaken, declined.reviewsTaken);
    EXPECT_EQ(no->battingReviewsLeft, declined.reviewsLeft);
    // So does the one whose countdown ran out, after the countdown's real time while the game stood still.
    const Reported* timedOut = ReportOf(waited.delivery);
    ASSERT_NE(timedOut, nullptr);
    EXPECT_EQ(timedOut->record.outcome, "lbw");
    EXPECT_EQ(timedOut->record.report.wicketType, 2);
    EXPECT_EQ(timedOut->reviewsTaken, waited.reviewsTaken);
    EXPECT_EQ(timedOut->battingReviewsLeft, waited.reviewsLeft);
    EXPECT_NEAR(waited.closedAt - waited.openedAt, ground->DRS.seconds, 0.1);

    // The tight run at the bowler's end went upstairs: the report waited for the replay and the board.
    const Reported* referred = nullptr;
    int64_t referralsBefore = 0;
    for (const Reported& r : reported) {
        if (r.runOutReferred && r.userBatting && !referred) referred = &r;
        if (!referred) referralsBefore = r.thirdUmpireReferrals;
    }
    ASSERT_NE(referred, nullptr);
    EXPECT_EQ(runOutsReferred, 1);
    EXPECT_EQ(referred->thirdUmpireStatus, "decisionShown");
    EXPECT_EQ(referred->thirdUmpireReferrals, referralsBefore + 1);
    EXPECT_TRUE(thirdUmpireStates.count("thirdUmpireReplay"));
    EXPECT_TRUE(thirdUmpireBoards.count("REPLAY"));
    EXPECT_EQ(referred->record.outcome, referred->thirdUmpireOut ? "run out" : "runs");
    EXPECT_EQ(referred->record.report.isWicket, referred->thirdUmpireOut ? 1 : 0);
    EXPECT_EQ(referred->record.report.wicketType, referred->thirdUmpireOut ? 4 : 0);

    // The scorecards add up to the reports, innings by innings.
    for (const bool userBats : {false, true}) {
        SCOPED_TRACE(userBats ? "the chase" : "the first innings");
        int runs = 0, wickets = 0, balls = 0;
        for (const Reported& r : reported) {
            if (r.userBatting != userBats) continue;
            runs += r.record.report.runsScored + r.record.report.extraRun;
            wickets += r.record.report.isWicket;
            balls += r.record.report.validBall;
        }
        const TeamInfo& team = userBats ? mine : theirs;
        EXPECT_EQ(team.currentMatchScores, runs);
        EXPECT_EQ(team.currentMatchWickets, wickets);
        EXPECT_EQ(team.currentMatchBalls, balls);
    }
}

} // namespace
} // namespace cricket
