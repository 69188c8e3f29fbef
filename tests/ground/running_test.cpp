#include "core/records/play_mode.h"
#include "ground/running_rules.h"
#include "ground_test_support.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "tests/common/log_capture.h"

#include <cmath>

#include <gtest/gtest.h>

namespace cricket::testing {
namespace {

// A delivery in play with the phase machine idle: the test plays the hit, the calls and the throw itself,
// one frame of running at a time.
class RunningTest : public GroundTest {
protected:
    void SetUp() override {
        // A table case starts again from a fresh ground.
        engine->scenes().LoadScene("Test");
        BuildGround();
        ASSERT_TRUE(RunUntil([&] { return ground->action == 3; }));
        records.clear();
        // The ball's own state as it is reported (the next delivery's reset follows the report at once).
        ground->onDeliveryReported = [this](const DeliveryRecord& record) {
            records.push_back(record);
            Facts f;
            f.throwAction = ground->savedThrowAction;
            f.throwTo = ground->savedThrowTo;
            f.keeperStatus = ground->wicketKeeperStatus;
            f.isRunOut = ground->isRunOut;
            f.tight = ground->tightRunoutCall;
            f.thirdUmpire = ground->runoutThirdUmpireAppeal;
            f.outIndex = ground->batsmanOutIndex;
            f.runs = ground->currentBallNoOfRuns;
            facts.push_back(f);
        };
        facts.clear();
        ground->action = 10;
        CONTROLLER::StrikerIndex = 0;
        CONTROLLER::NonStrikerIndex = 1;
    }

    // The ball was hit and lies still far out in the field.
    void Hit(bool userBats) {
        ground->battingBy = userBats ? "user" : "computer";
        ground->computerBatsForUser = false;
        ground->ballStatus = "shotSuccess";
        ground->shotPlayed = "bt6CoverDrive";
        ground->ballHitTheBall = true;
        ground->canTakeRun = true;
        ground->pauseTheBall = true;
        PlaceBall(platform::Vec3(-40.0f, 0.05f, -30.0f));
        ground->OnBatContactForRunning();
    }

    void PlaceBall(const platform::Vec3& at) {
        ground->path.position = at;
        ground->objects().Ball->SetPosition(at);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine->Frame();
            match->Pump(*model);
            ground->RunnerActions(0.04f);
        }
    }

    bool StepUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    bool Halted() const {
        for (const auto& body : ground->runningBodies)
            if (body.status == "run" || body.status == "reachTheCrease" || body.speed > 0.0f) return false;
        return true;
    }

    float BatsmanZ() const { return ground->StrikerZ(); }

    // A throw from where the ball lies to the receiver the ground picks, flown by the test.
    void ThrowIn(float speed = 25.0f) {
        const platform::Vec3 target = ground->ChooseThrowReceiver();
        ground->ballStatus = "throw";
        ground->pauseTheBall = false;
        ground->path.horizontalSpeed = speed;
        throwTarget = target;
    }

    void FlyThrow() {
        if (ground->ballStatus != "throw" || ground->pauseTheBall) return;
        platform::Vec3 p = ground->path.position;
        const float dx = throwTarget.x - p.x, dz = throwTarget.z - p.z;
        const float d = std::sqrt(dx * dx + dz * dz);
        const float step = ground->path.horizontalSpeed * 0.04f;
        // The ball flies on past the receiver if he does not take it.
        if (d > 1e-4f) {
            dir = platform::Vec3(dx / d, 0.0f, dz / d);
        }
        p.x += dir.x * step;
        p.z += dir.z * step;
        PlaceBall(p);
    }

    bool StepThrowUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            FlyThrow();
            Step();
        }
        return done();
    }

    // Puts the batsman who faced the ball where his bat tip is at `batTipZ`.
    void PlaceBatTipAt(float batTipZ) {
        platform::GameObject* batsman = ground->objects().Batsman;
        const float offset = ground->objects().BatEdge->Position().z - batsman->Position().z;
        platform::Vec3 p = batsman->Position();
        p.z = batTipZ - offset;
        batsman->SetPosition(p);
    }

    struct Facts {
        std::string throwAction, throwTo, keeperStatus;
        bool isRunOut = false, tight = false, thirdUmpire = false;
        int outIndex = -1, runs = 0;
    };
    std::vector<Facts> facts;
    platform::Vec3 throwTarget{0.0f};
    platform::Vec3 dir{0.0f, 0.0f, 1.0f};
};

TEST_F(RunningTest, OneRunAddsOneRunThoughBothBatsmenGround) {
    Hit(true);
    EXPECT_TRUE(ground->runButtonShown);
    ground->InitRun(true);
    Step();
    EXPECT_EQ(ground->strikerStatus, "run");
    EXPECT_EQ(ground->nonStrikerStatus, "run");
    EXPECT_TRUE(ground->runOut);
    ASSERT_TRUE(StepUntil([&] { return ground->completedRuns >= 1 && Halted(); }));
    Step(20);
    EXPECT_EQ(ground->currentBallNoOfRuns, 1);
    EXPECT_EQ(ground->completedRuns, 1);
    EXPECT_FALSE(ground->runOut);
    // The bodies really changed ends.
    EXPECT_LT(BatsmanZ(), -8.5f);
    EXPECT_GT(ground->objects().Runner->Position().z, 7.0f);
    ASSERT_EQ(ground->savedTakeRunTimingArray.size(), 1u);
    EXPECT_GT(ground->savedTakeRunTimingArray[0], 0.0f);
    // The player is offered the next run.
    EXPECT_TRUE(ground->runButtonShown);
}

TEST_F(RunningTest, ACancelInsideTheWindowScoresNothingAndOnePastHalfwayIsIgnored) {
    struct Case {
        float cancelAtZ; // the faced batsman's position when Cancel is pressed
        bool cancelled;
        int runs;
    };
    const Case cases[] = {{6.0f, true, 0}, {-0.5f, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cancelAtZ);
        SetUp();
        Hit(true);
        ground->InitRun(true);
        ASSERT_TRUE(StepUntil([&] { return BatsmanZ() < c.cancelAtZ; }));
        if (c.cancelled) {
            EXPECT_TRUE(ground->cancelButtonShown);
        }
        ground->touchCancelRun();
        EXPECT_EQ(ground->CancelRun, c.cancelled);
        if (c.cancelled) {
            EXPECT_FALSE(ground->cancelButtonShown);
            EXPECT_EQ(ground->cancelRunDirectionFactor, -1);
        }
        ASSERT_TRUE(StepUntil([&] { return Halted(); }));
        EXPECT_EQ(ground->currentBallNoOfRuns, c.runs);
        EXPECT_FALSE(ground->runOut);
        if (c.cancelled) {
            EXPECT_GT(BatsmanZ(), 8.5f); // back in his own ground
        }
        EXPECT_FALSE(ground->CancelRun);
    }
}

TEST_F(RunningTest, AFifthRunIsImpossible) {
    // The computer runs while no fielder is near the ball, and keeps running.
    Hit(false);
    ASSERT_TRUE(StepUntil([&] { return !ground->canTakeRun && Halted(); }, 6000));
    Step(100);
    EXPECT_EQ(ground->currentBallNoOfRuns, 4);
    EXPECT_EQ(ground->creaseReachedCount, 4);
    EXPECT_FALSE(ground->takeRun);
}

TEST_F(RunningTest, ReachingTheTargetStopsRunningAtOnceAndHidesTheButtons) {
    CONTROLLER::currentInnings = 1;
    CONTROLLER::TargetToChase = ground->BattingTeamRuns() + 1;
    Hit(true);
    ASSERT_EQ(ground->targetToWin, 1);
    ground->InitRun(true);
    ASSERT_TRUE(StepUntil([&] { return ground->currentBallNoOfRuns == 1; }));
    EXPECT_FALSE(ground->canTakeRun);
    EXPECT_FALSE(ground->takeRun);
    EXPECT_FALSE(ground->runButtonShown);
    EXPECT_FALSE(ground->cancelButtonShown);
    ASSERT_TRUE(StepUntil([&] { return Halted(); }));
    ground->InitRun(true);
    Step(200);
    EXPECT_EQ(ground->currentBallNoOfRuns, 1);
    EXPECT_FALSE(ground->runButtonShown);
}

TEST_F(RunningTest, TwelveRunAndCancelCyclesInARowAreSafe) {
    testing_common::LogCapture log;
    Hit(true);
    for (int cycle = 0; cycle < 12; ++cycle) {
        SCOPED_TRACE(cycle);
        ground->InitRun(true);
        ASSERT_TRUE(StepUntil([&] { return BatsmanZ() < 7.0f; }));
        ground->touchCancelRun();
        ASSERT_TRUE(ground->CancelRun);
        ASSERT_TRUE(StepUntil([&] { return Halted(); }));
    }
    EXPECT_EQ(ground->currentBallNoOfRuns, 0);
    EXPECT_EQ(ground->saveRunAgainArray.count(), running::RunTimingRecord::kSize);
    EXPECT_EQ(ground->cancelRunArray.count(), running::RunTimingRecord::kSize);
    EXPECT_TRUE(log.Contains("not kept"));
    // Still a proper run afterwards.
    ground->InitRun(true);
    ASSERT_TRUE(StepUntil([&] { return ground->completedRuns == 1 && Halted(); }));
    EXPECT_EQ(ground->currentBallNoOfRuns, 1);
}

TEST_F(RunningTest, TheMatchsRunAndCancelCallsReachTheRunners) {
    Hit(true);
    EXPECT_TRUE(model->runEnabled);
    EXPECT_FALSE(model->cancelRunEnabled);
    model->InitRun(true);
    Step();
    EXPECT_EQ(ground->strikerStatus, "run");
    ASSERT_TRUE(StepUntil([&] { return BatsmanZ() < 6.0f; }));
    EXPECT_TRUE(model->cancelRunEnabled);
    EXPECT_FALSE(model->runEnabled);
    model->CancelRun();
    EXPECT_TRUE(ground->CancelRun);
    EXPECT_FALSE(model->cancelRunEnabled);
    // The HUD's buttons go the same way.
    ASSERT_TRUE(StepUntil([&] { return Halted(); }));
    ground->PassToRun();
    Step();
    EXPECT_EQ(ground->strikerStatus, "run");
    ASSERT_TRUE(StepUntil([&] { return ground->completedRuns == 1; }));
    EXPECT_EQ(model->creaseReached, 1);
}

TEST_F(RunningTest, AReplayRunsTheRecordedCallsAtTheirTimes) {
    Hit(true);
    Step(10);
    ground->InitRun(true);
    ASSERT_TRUE(StepUntil([&] { return BatsmanZ() < 6.0f; }));
    ground->touchCancelRun();
    ASSERT_TRUE(StepUntil([&] { return Halted(); }));
    ground->InitRun(true);
    ASSERT_TRUE(StepUntil([&] { return ground->completedRuns == 1 && Halted(); }));
    ASSERT_EQ(ground->savedTakeRunTimingArray.size(), 2u);
    const float firstStart = ground->savedTakeRunTimingArray[0];
    const float secondStart = ground->savedTakeRunTimingArray[1];
    const float cancelAt = ground->cancelRunArray.At(0, 0);
    ASSERT_GT(cancelAt, firstStart);

    // The replay: the same ball again, nobody touches the buttons.
    ground->ResetAll();
    ground->replayMode = true;
    ground->action = 10;
    Hit(true);
    double started = -1, cancelled = -1, restarted = -1;
    const double contact = ground->ballConnectedTiming;
    ASSERT_TRUE(StepUntil([&] {
        const double t = platform::Time().time() - contact;
        if (started < 0 && ground->strikerStatus == "run") started = t;
        if (cancelled < 0 && ground->CancelRun) cancelled = t;
        if (cancelled >= 0 && restarted < 0 && !ground->CancelRun && ground->strikerStatus == "run")
            restarted = t;
        return ground->completedRuns == 1 && Halted();
    }));
    EXPECT_NEAR(started, firstStart, 0.05);
    EXPECT_NEAR(cancelled, cancelAt, 0.05);
    EXPECT_NEAR(restarted, secondStart, 0.05);
    EXPECT_EQ(ground->currentBallNoOfRuns, 1);
    ground->replayMode = false;
}

TEST_F(RunningTest, TheRunningClipsLoadAndLastPastTheirDecisionFrames) {
    EXPECT_EQ(GroundController::LoadRunningClips(), 8);
    platform::ClipLibrary& clips = platform::Animations().clips();
    struct Case {
        const char* clip;
        int decisionFrame;
    };
    const Case cases[] = {{"collectStumpAppeal", 8}, {"fielder10Stump", 9},  {"ReturnToCrease2", 9},
                          {"batsmanRun", 1},         {"BackToCreaseNew", 1}, {"collectTheThrow", 1},
                          {"stumpingAppeal", 1},     {"runOutAppeal", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        const auto clip = clips.Get(c.clip);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->frameCount, c.decisionFrame);
        EXPECT_FLOAT_EQ(clip->frameRate, 25.0f);
    }
    EXPECT_TRUE(clips.Get("batsmanRun")->loop);
}

// A missed stroke is stumped only while its clip is inside the out window: each clip must run on past the
// window's end, and past the frame the batsman is wound back to, or a batsman who has turned back and
// regained his ground would still be given out when the clip stops on its last frame.
TEST_F(RunningTest, StumpableStrokeClipsOutlastTheirOutWindows) {
    EXPECT_GT(GroundController::LoadStrokeClips(), 0);
    platform::ClipLibrary& clips = platform::Animations().clips();
    for (const char* stroke :
         {"bt6CoverDrive", "bt6LegGlance", "bt6OffDrive", "bt6OnDrive", "bt6StraightDrive", "loftLegSide",
          "loftOffSide", "loftStraight", "frontFootOffDrive"}) {
        SCOPED_TRACE(stroke);
        const running::StumpingWindow window = running::StumpingWindowFor(stroke);
        ASSERT_GT(window.end, window.start);
        const auto clip = clips.Get(stroke);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->frameCount, window.end);
        EXPECT_GT(clip->frameCount, window.returnFrame);
        // Back in his ground at the clip's end: not out there, out in the middle of the window.
        EXPECT_FALSE(running::IsStumpOut(stroke, clip->Length()));
        EXPECT_TRUE(running::IsStumpOut(stroke, 0.5f * (window.start + window.end) * 0.04f));
    }
}

TEST_F(RunningTest, ARunRequestLapsesAfterASecond) {
    Hit(true);
    ground->canTakeRun = false; // nothing can start while the request stands
    ground->InitRun(true);
    Step(10);
    EXPECT_TRUE(ground->takeRun);
    Step(20);
    EXPECT_FALSE(ground->takeRun);
    ground->canTakeRun = true;
    Step(30);
    EXPECT_EQ(ground->strikerStatus, "backToCrease");
}

TEST_F(RunningTest, ADefensiveStrokeGivesNoRun) {
    ground->battingBy = "user";
    ground->computerBatsForUser = false;
    ground->ballStatus = "bowling";
    ground->shotPlayed = "bt6Defense";
    auto* bat = ground->objects().BatCollider->GetComponent<platform::Collider>();
    ASSERT_NE(bat, nullptr);
    ground->OnCustomTriggerEnter(*bat);
    ground->action = 10;
    ground->pauseTheBall = true;
    EXPECT_FALSE(ground->canTakeRun);
    EXPECT_FALSE(ground->runButtonShown);
    ground->InitRun(true);
    Step(150);
    EXPECT_EQ(ground->currentBallNoOfRuns, 0);
    EXPECT_EQ(ground->strikerStatus, "backToCrease");
}

TEST_F(RunningTest, TheThrowGoesToTheKeeperUnlessTheWaitingBowlerIsNearer) {
    Hit(false);
    // The bowler comes back to his stumps after his follow-through and waits.
    ASSERT_TRUE(StepUntil([&] { return ground->fielder10Action == "waitForBall"; }));
    EXPECT_TRUE(ground->Fielder10()->activeSelf());
    EXPECT_FALSE(ground->objects().Bowler->activeSelf());
    // The keeper has gone up to his stumps.
    ASSERT_TRUE(StepUntil([&] {
        const platform::Vec3 k = ground->objects().WicketKeeper->Position();
        const platform::Vec3 post = ground->KeeperPost();
        return std::fabs(k.x - post.x) + std::fabs(k.z - post.z) < 1e-3f;
    }));
    PlaceBall(platform::Vec3(5.0f, 0.05f, -25.0f));
    ground->ChooseThrowReceiver();
    EXPECT_EQ(ground->savedThrowTo, "Fielder10");
    ground->fielder10Action = "waitForBall";
    PlaceBall(platform::Vec3(5.0f, 0.05f, 30.0f));
    ground->ChooseThrowReceiver();
    EXPECT_EQ(ground->savedThrowTo, "WicketKeeper");
    // A replay throws to the end the ball went to, wherever the ball is now.
    ground->savedThrowTo = "Fielder10";
    ground->replayMode = true;
    ground->ChooseThrowReceiver();
    EXPECT_EQ(ground->throwReceiver, ground->Fielder10());
    ground->replayMode = false;
}

TEST_F(RunningTest, AThrowTakenWithNoRunOnEndsTheBallWithTheRunsCompleted) {
    Hit(true);
    ground->InitRun(true);
    ASSERT_TRUE(StepUntil([&] { return ground->completedRuns == 1 && Halted(); }));
    PlaceBall(platform::Vec3(10.0f, 0.05f, 30.0f));
    ThrowIn();
    ASSERT_EQ(ground->savedThrowTo, "WicketKeeper");
    ASSERT_TRUE(StepThrowUntil([&] { return !records.empty(); }));
    EXPECT_EQ(facts[0].throwAction, "collectTheThrow");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].outcome, "runs");
    EXPECT_EQ(records[0].report.runsScored, 1);
    EXPECT_EQ(records[0].report.isWicket, 0);
}

TEST_F(RunningTest, RunOutsAtTheKeepersEndGiveOutTheBatsmanNearerIt) {
    struct Case {
        const char* name;
        bool overStep;
        int validBall, extraRun;
    };
    // Off a no-ball the run-out still stands and the ball is reported as a no-ball.
    const Case cases[] = {{"legal", false, 1, 0}, {"no-ball", true, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Hit(true);
        ground->overStepBall = c.overStep;
        CONTROLLER::StrikerIndex = 4;
        CONTROLLER::NonStrikerIndex = 6;
        PlaceBatTipAt(-2.0f); // the faced batsman has crossed: his partner is nearer the keeper
        ground->runOut = true;
        PlaceBall(platform::Vec3(10.0f, 0.05f, 30.0f));
        ThrowIn();
        ASSERT_TRUE(StepThrowUntil([&] { return !records.empty(); }));
        EXPECT_EQ(facts[0].throwAction, "collectTheThrowAndStump");
        EXPECT_TRUE(facts[0].isRunOut);
        EXPECT_FALSE(facts[0].tight);
        EXPECT_EQ(facts[0].outIndex, 6);
        const DeliveryReport& r = records[0].report;
        EXPECT_EQ(records[0].outcome, "run out");
        EXPECT_EQ(r.isWicket, 1);
        EXPECT_EQ(r.wicketType, 4);
        EXPECT_EQ(r.batsmanOut, 6);
        EXPECT_EQ(r.catcherID, 0);
        EXPECT_EQ(r.validBall, c.validBall);
        EXPECT_EQ(r.extraRun, c.extraRun);
    }
}

TEST_F(RunningTest, ATightCallAtTheBowlersEndIsForTheThirdUmpireExceptInATwoPlayerMatch) {
    struct Case {
        int mode;
        bool referred;
    };
    const Case cases[] = {{PlayMode::kQuickMatch, true}, {PlayMode::kTwoPlayer, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SetUp();
        CONTROLLER::PlayModeSelected = c.mode;
        Hit(false);
        ASSERT_TRUE(StepUntil([&] { return ground->fielder10Action == "waitForBall"; }));
        // The batsmen stand where the test puts them.
        ground->canTakeRun = false;
        for (auto& body : ground->runningBodies) {
            body.status = "backToCrease";
            body.speed = 0.0f;
        }
        PlaceBatTipAt(-8.0f);
        ground->runOut = true;
        PlaceBall(platform::Vec3(5.0f, 0.05f, -30.0f));
        ThrowIn();
        ASSERT_EQ(ground->savedThrowTo, "Fielder10");
        ASSERT_TRUE(StepThrowUntil([&] { return ground->runOutDecidedAt >= 0; }));
        EXPECT_TRUE(ground->tightRunoutCall);
        EXPECT_EQ(ground->runoutThirdUmpireAppeal, c.referred);
        EXPECT_EQ(ground->umpireSignal, c.referred ? "3rd Umpire_New" : "Out2_New");
        EXPECT_TRUE(ground->isRunOut);
        // Until the third umpire's replay is shown the call is reported as the wicket was broken.
        ASSERT_TRUE(StepThrowUntil([&] { return !records.empty(); }));
        EXPECT_EQ(records[0].report.wicketType, 4);
        EXPECT_EQ(records[0].report.catcherID, 1);
        EXPECT_EQ(records[0].report.batsmanOut, records[0].report.batsmanID); // the faced batsman
        CONTROLLER::PlayModeSelected = PlayMode::kQuickMatch;
    }
}

TEST_F(RunningTest, ARunCompletedAfterTheThrowWasTakenIsNotCounted) {
    Hit(true);
    ground->InitRun(true);
    // The throw comes in while they are still short of the far end.
    ASSERT_TRUE(StepUntil([&] { return BatsmanZ() < 0.0f; }));
    PlaceBall(platform::Vec3(1.0f, 0.05f, 12.0f));
    ThrowIn(40.0f);
    ASSERT_TRUE(StepThrowUntil([&] { return ground->runOutDecidedAt >= 0; }));
    EXPECT_TRUE(ground->isRunOut);
    ASSERT_TRUE(StepThrowUntil([&] { return !records.empty(); }));
    EXPECT_EQ(facts[0].runs, 0);
    EXPECT_EQ(records[0].report.runsScored, 0);
    EXPECT_EQ(records[0].report.isWicket, 1);
}

TEST_F(RunningTest, StumpingOffASpinnerByTheBatsmansWayBack) {
    struct Case {
        const char* stroke;
        std::string bowler;
        const char* outcome;
        bool wide = false;
    };
    // Pace is never stood up to; a leg glance missed leaves him out of his ground when the bails come off,
    // while the cover drive's and the lofted drive's ways back have him home; stumped off a wide is a wide
    // and a wicket.
    const Case cases[] = {{"bt6LegGlance", "spin", "stumped"},   {"bt6CoverDrive", "spin", "dot"},
                          {"loftStraight", "spin", "dot"},       {"bt6CoverDrive", "fast", "dot"},
                          {"bt6Defense", "spin", "dot"},         {"bt6LegGlance", "spin", "stumped", true},
                          {"loftStraight", "spin", "wide", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stroke << " " << c.bowler);
        SetUp();
        ground->currentBowlerType = c.bowler;
        ground->shotPlayed = c.stroke;
        ground->ballStatus = "bowling";
        ground->pauseTheBall = true;
        ground->wideBall = c.wide;
        // He played the stroke and missed.
        auto* strokeClip = ground->objects().Batsman->GetComponent<platform::Animator>();
        ASSERT_TRUE(strokeClip->Play(c.stroke));
        const platform::Vec3 keeper = ground->objects().WicketKeeper->Position();
        PlaceBall(platform::Vec3(keeper.x, 0.5f, keeper.z + 0.1f));
        for (int i = 0; i < 200 && records.empty(); ++i) {
            engine->Frame();
            match->Pump(*model);
            ground->WicketKeeperPreBattingActions(0.04f);
        }
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].outcome, c.outcome);
        const bool out = std::string(c.outcome) == "stumped";
        EXPECT_EQ(records[0].report.isWicket, out ? 1 : 0);
        if (out) {
            EXPECT_EQ(records[0].report.wicketType, 6);
            EXPECT_EQ(records[0].report.batsmanOut, records[0].report.batsmanID);
        }
        EXPECT_EQ(records[0].report.validBall, c.wide ? 0 : 1);
        EXPECT_EQ(records[0].report.extraRun, c.wide ? 1 : 0);
        EXPECT_EQ(facts[0].keeperStatus == "stumpingAttempt",
                  c.bowler == "spin" && c.stroke != std::string("bt6Defense"));
    }
}

TEST_F(RunningTest, AKeeperEdgeIsCaughtBehindExceptOffANoBall) {
    struct Case {
        bool overStep;
        const char* outcome;
    };
    // The umpire may give the edge not out, or a review may overturn him; off a no-ball it is never out.
    const Case cases[] = {{false, "caught behind"}, {true, "no-ball"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        SetUp();
        ground->overStepBall = c.overStep;
        ground->edgeCatch = true;
        ground->ballStatus = "shotSuccess";
        const platform::Vec3 keeper = ground->objects().WicketKeeper->Position();
        PlaceBall(platform::Vec3(keeper.x, 0.8f, keeper.z));
        for (int i = 0; i < 3000 && records.empty(); ++i) {
            engine->Frame();
            match->Pump(*model);
            ground->WicketKeeperPostBattingActions();
        }
        ASSERT_EQ(records.size(), 1u);
        const bool out = records[0].report.isWicket == 1;
        EXPECT_EQ(records[0].outcome, out ? c.outcome : c.overStep ? "no-ball" : "not out");
        EXPECT_EQ(records[0].report.wicketType, out ? 5 : 0);
        if (c.overStep) {
            EXPECT_FALSE(out);
        }
    }
}

TEST_F(RunningTest, ABallOffThePadsIsReportedOnceByTheAppealOnly) {
    ground->ballStatus = "onPads";
    ground->lbwAppeal = true;
    ground->stayStartTime = platform::Time().time();
    ground->pauseTheBall = true;
    const platform::Vec3 keeper = ground->objects().WicketKeeper->Position();
    PlaceBall(platform::Vec3(keeper.x, 0.3f, keeper.z + 0.1f));
    ground->action = 3;
    for (int i = 0; i < 400; ++i) {
        engine->Frame();
        match->Pump(*model);
        if (!records.empty()) break;
    }
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].outcome == "lbw" || records[0].outcome == "not out") << records[0].outcome;
    EXPECT_TRUE(facts[0].keeperStatus.empty());
}

} // namespace
} // namespace cricket::testing
