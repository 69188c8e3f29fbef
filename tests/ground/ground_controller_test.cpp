#include "ground/ground_markers.h"
#include "ground_test_support.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "tests/common/log_capture.h"

#include <set>

#include <gtest/gtest.h>

namespace cricket::testing {
namespace {

TEST_F(GroundTest, BindsEveryNamedObjectOfTheGroundScene) {
    testing_common::LogCapture log;
    BuildGround({}, false);
    EXPECT_EQ(ground->BindScene(scene()), 0);
    EXPECT_NE(ground->objects().Ball, nullptr);
    EXPECT_NE(ground->objects().MainUmpire, nullptr);
    EXPECT_NE(ground->objects().SideUmpire, nullptr);
    EXPECT_NE(ground->objects().WicketKeeper, nullptr);
    EXPECT_NE(ground->objects().Bowler, nullptr);
    EXPECT_FALSE(log.Contains("has no object named"));
}

TEST_F(GroundTest, AMissingNameIsLoggedAndTheMatchStillGetsItsReports) {
    testing_common::LogCapture log;
    BuildGround([](platform::Scene& built) {
        platform::GameObject* crease = FindGroundObject(built, markers::Stump1Crease);
        ASSERT_NE(crease, nullptr);
        crease->SetName("RenamedCrease");
    });
    EXPECT_TRUE(log.Contains("\"" + std::string(markers::Stump1Crease) + "\""));
    EXPECT_EQ(ground->objects().Stump1Crease, nullptr);
    ASSERT_TRUE(RunUntil([&] { return records.size() >= 3; }));
    EXPECT_EQ(ground->reportsSent, static_cast<int64_t>(records.size()));
}

TEST_F(GroundTest, ResumingAfterTwoPausesOrAPauseDuringAStopRunsAgain) {
    BuildGround({}, false);
    platform::GameTime& time = platform::Time();
    struct Case {
        float before;
        int pauses;
        float after;
    };
    // Time already stopped (a review) is not saved as the scale to go back to.
    const Case cases[] = {
        {1.0f, 1, 1.0f}, {1.0f, 2, 1.0f}, {0.3f, 2, 0.3f}, {0.0f, 1, 1.0f}, {0.0f, 2, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        time.timeScale = c.before;
        for (int i = 0; i < c.pauses; ++i)
            ground->GameIsPaused(true);
        EXPECT_EQ(time.timeScale, 0.0f);
        EXPECT_TRUE(ground->gamePaused);
        ground->GameIsPaused(false);
        EXPECT_FLOAT_EQ(time.timeScale, c.after);
        EXPECT_FALSE(ground->gamePaused);
    }
    time.timeScale = 1.0f;
}

TEST(GroundLbwTest, FirstHandDecisionTable) {
    struct Case {
        bool bounced;
        float x, y, stumpLineX;
        bool pitchedInline;
        bool out;
    };
    const Case cases[] = {
        {true, 0.05f, 0.3f, 0.0f, true, true},    // pitched in line, low, hitting
        {true, 0.05f, 0.59f, 0.11f, true, true},  // just under both limits
        {true, 0.05f, 0.6f, 0.0f, true, false},   // too high
        {true, 0.05f, 0.3f, 0.12f, true, false},  // missing the stumps
        {true, 0.05f, 0.3f, -0.13f, true, false}, // missing on the other side
        {true, 0.05f, 0.3f, 0.0f, false, false},  // pitched outside the line
        {false, 0.1f, 0.3f, 0.0f, false, true},   // on the full, in line at the pad
        {false, 0.11f, 0.3f, 0.0f, true, false},  // on the full, outside the line at the pad
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bounced << " " << c.x << " " << c.y << " " << c.stumpLineX);
        EXPECT_EQ(GroundController::FirstHandLbw(c.bounced, c.x, c.y, c.stumpLineX, c.pitchedInline), c.out);
    }
}

// Every delivery asked for is reported exactly once, and the reports carry the whole range of outcomes of
// a batsman who leaves every ball (the user's side) or plays his strokes (the computer's).
void ExpectOneReportPerDelivery(const GroundRunResult& result) {
    EXPECT_TRUE(result.finished);
    EXPECT_GT(result.deliveriesAsked, 0);
    EXPECT_EQ(result.reportsSent, result.deliveriesAsked);
    EXPECT_EQ(static_cast<int64_t>(result.deliveries.size()), result.reportsSent);
    for (size_t i = 0; i < result.deliveries.size(); ++i) {
        const DeliveryRecord& d = result.deliveries[i];
        SCOPED_TRACE(::testing::Message() << "delivery " << i << " " << d.outcome);
        if (!d.batContact) {
            EXPECT_EQ(d.report.runsScored, 0); // runs come only off the bat
            EXPECT_NE(d.outcome, "stopped");   // no delivery was left live until the watchdog ended it
        }
        if (d.wide) {
            EXPECT_EQ(d.report.validBall, 0);
            EXPECT_EQ(d.report.canCountBall, 0);
            EXPECT_GE(d.report.extraRun, 1);
        } else if (d.overStep) {
            EXPECT_EQ(d.report.validBall, 0);
            EXPECT_EQ(d.report.canCountBall, 1);
            EXPECT_GE(d.report.extraRun, 1);
            EXPECT_EQ(d.report.isWicket, 0);
            // The next delivery is the free hit.
            if (i + 1 < result.deliveries.size()) {
                EXPECT_TRUE(result.deliveries[i + 1].freeHit);
            }
        } else {
            EXPECT_EQ(d.report.validBall, 1);
        }
        if (d.freeHit) {
            EXPECT_EQ(d.report.isWicket, 0);
        }
        if (d.outcome == "byes") {
            EXPECT_EQ(d.report.extraRun, d.overStep ? 5 : 4);
            EXPECT_EQ(d.keeperStatus, "catchMissed");
        }
        if (d.report.isWicket == 1) {
            // Bowled, leg before, caught, run out, caught behind or stumped.
            EXPECT_TRUE(d.report.wicketType >= 1 && d.report.wicketType <= 6) << d.report.wicketType;
            if (d.report.wicketType == 3) {
                EXPECT_EQ(d.outcome, "caught");
                EXPECT_GE(d.report.catcherID, 0);
                EXPECT_LT(d.report.catcherID, kNoOfFielders);
            }
        }
    }
}

TEST(GroundRunTest, ComputerBowlsAnOverWithOneReportPerDelivery) {
    CONTROLLER::ResetToDefaults();
    GroundRunOptions options;
    options.overs = 1;
    options.seed = 5;
    GroundMatchRunner runner(options);
    const GroundRunResult result = runner.Run();
    ExpectOneReportPerDelivery(result);
    std::set<std::string> outcomes;
    for (const DeliveryRecord& d : result.deliveries)
        outcomes.insert(d.outcome);
    EXPECT_TRUE(outcomes.count("dot"));
    EXPECT_EQ(result.legalBalls, 6);
    CONTROLLER::ResetToDefaults();
}

// A ball that beats the keeper runs on to the rope: one report, a legal ball, four byes and nothing to the
// striker, never a boundary of his own.
TEST_F(GroundTest, BallBeatingTheKeeperIsFourByesInOneReport) {
    BuildGround([](platform::Scene& built) {
        // The keeper stands far off the line of every delivery.
        for (const std::string_view stance :
             {markers::WicketKeeperInitPos4RHBFast, markers::WicketKeeperInitPos4RHBSpin,
              markers::WicketKeeperInitPos4LHBFast, markers::WicketKeeperInitPos4LHBSpin}) {
            platform::GameObject* marker = FindGroundObject(built, stance);
            ASSERT_NE(marker, nullptr);
            platform::Vec3 p = marker->Position();
            p.x = 8.0f;
            marker->SetPosition(p);
        }
    });
    ASSERT_TRUE(RunUntil([&] { return records.size() >= 4; }, 30000));
    int byes = 0;
    for (const DeliveryRecord& d : records) {
        if (d.keeperStatus != "catchMissed" || d.report.isWicket == 1 || d.lbwAppeal) continue;
        EXPECT_EQ(d.report.runsScored, 0);
        EXPECT_TRUE(d.report.isBoundary);
        if (d.wide) {
            EXPECT_EQ(d.outcome, "wide");
            EXPECT_EQ(d.report.extraRun, 5);
            EXPECT_EQ(d.report.canCountBall, 0);
        } else if (!d.overStep) {
            ++byes;
            EXPECT_EQ(d.outcome, "byes");
            EXPECT_EQ(d.report.validBall, 1);
            EXPECT_EQ(d.report.canCountBall, 1);
            EXPECT_EQ(d.report.extraRun, 4);
        }
    }
    EXPECT_GT(byes, 0);
    EXPECT_EQ(ground->reportsSent, static_cast<int64_t>(records.size()));
}

// A front-foot no-ball that hits the stumps is not out, and so is the free hit after it; the ball after the
// free hit can be bowled again.
TEST_F(GroundTest, StumpsHitOffANoBallOrTheFreeHitAreNotOut) {
    BuildGround();
    const auto bowlAtTheStumps = [&](bool overStep) {
        const size_t before = records.size();
        ASSERT_TRUE(RunUntil([&] { return ground->action == 2; }));
        if (overStep) {
            ground->overStepBall = true;
            ground->bowlerHeelPosForNoBall = 0.27f;
        }
        // Straight on, no turn or drift, pitched so that it goes on to the middle stump.
        ground->spinValue = 0;
        ground->swingValue = 0;
        ground->swingingBall = false;
        const platform::Vec3 release = ground->objects().BallOrigin->Position();
        const float spotZ = 7.5f, stumpZ = ground->objects().Stump1->Position().z;
        const float spotX = release.x * (stumpZ - spotZ) / (stumpZ - release.z);
        ground->objects().BowlingSpot->SetPosition(platform::Vec3(spotX, 0.06f, spotZ));
        ASSERT_TRUE(RunUntil([&] { return records.size() > before; }));
    };
    bowlAtTheStumps(true);
    const DeliveryRecord noBall = records.back();
    EXPECT_TRUE(noBall.overStep);
    EXPECT_EQ(noBall.outcome, "not out");
    EXPECT_EQ(noBall.report.validBall, 0);
    EXPECT_EQ(noBall.report.canCountBall, 1);
    EXPECT_EQ(noBall.report.extraRun, 1);
    EXPECT_EQ(noBall.report.isWicket, 0);
    EXPECT_TRUE(ground->getLineFreeHitBall());

    // While the free hit is in play, taking it back would bowl it again as a free hit.
    ASSERT_TRUE(RunUntil([&] { return ground->action == 1; }));
    EXPECT_EQ(ground->DeliveryText(), "overstep");
    bowlAtTheStumps(false);
    const DeliveryRecord freeHit = records.back();
    EXPECT_TRUE(freeHit.freeHit);
    EXPECT_EQ(freeHit.outcome, "not out");
    EXPECT_EQ(freeHit.report.validBall, 1);
    EXPECT_EQ(freeHit.report.isWicket, 0);
    EXPECT_FALSE(ground->getLineFreeHitBall());

    bowlAtTheStumps(false);
    const DeliveryRecord next = records.back();
    EXPECT_FALSE(next.freeHit);
    EXPECT_EQ(next.outcome, "bowled");
    EXPECT_EQ(next.report.isWicket, 1);
    EXPECT_EQ(next.report.wicketType, 1);
    EXPECT_EQ(ground->reportsSent, static_cast<int64_t>(records.size()));
    EXPECT_EQ(ground->DeliveryText(), "ball");
    ground->RebowlDelivery("overstep");
    EXPECT_TRUE(ground->getLineFreeHitBall());
    ground->RebowlDelivery("ball");
    EXPECT_FALSE(ground->getLineFreeHitBall());
}

// The match asks for the next ball from inside each report; the facts it reads of the reported ball (wide,
// no-ball) are still that ball's, so the ball list marks them.
TEST_F(GroundTest, TheMatchReadsTheReportedBallsFactsDuringItsReport) {
    BuildGround();
    match->scorecards.logAllBalls = true;
    const auto bowl = [&](bool overStep, float spotX) {
        const size_t before = records.size();
        ASSERT_TRUE(RunUntil([&] { return ground->action == 2; }));
        if (overStep) {
            ground->overStepBall = true;
            ground->bowlerHeelPosForNoBall = 0.27f;
        }
        ground->spinValue = 0;
        ground->swingValue = 0;
        ground->swingingBall = false;
        ground->objects().BowlingSpot->SetPosition(platform::Vec3(spotX, 0.06f, 5.0f));
        ASSERT_TRUE(RunUntil([&] { return records.size() > before; }));
    };
    bowl(false, -2.2f); // far outside off: a wide
    bowl(true, -0.4f);  // a no-ball outside off
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[0].wide);
    EXPECT_TRUE(records[1].overStep);
    const auto& log = match->scorecards.ballLog;
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].ExtraInfo(), "wd");
    EXPECT_EQ(log[1].ExtraInfo(), "nb");
    // The next delivery was asked for and is in play, set up after the report.
    EXPECT_EQ(ground->deliveriesAsked, 3);
    EXPECT_EQ(ground->reportsSent, 2);
    EXPECT_TRUE(ground->getLineFreeHitBall());
    EXPECT_FALSE(ground->wideBall);
}

// A ball held live by a fault (here: frozen in the air) is ended as a dot ball after the watchdog's wait,
// with a log line, so the match never waits for ever; so is a run-up whose clip never releases the ball.
TEST_F(GroundTest, NoDeliveryIsLeftLiveForEver) {
    testing_common::LogCapture log;
    BuildGround();
    ASSERT_TRUE(RunUntil([&] { return ground->action == 3; }));
    ground->longestLiveBall = 2.0;
    ground->pauseTheBall = true;
    ASSERT_TRUE(RunUntil([&] { return records.size() == 1; }, 2000));
    EXPECT_EQ(records[0].outcome, "stopped");
    EXPECT_TRUE(log.Contains("still live"));

    ASSERT_TRUE(RunUntil([&] { return ground->action == 2; }));
    platform::Animator* animator = ground->objects().Bowler->GetComponent<platform::Animator>();
    ASSERT_NE(animator, nullptr);
    animator->SetSpeed(0.0f); // the clip stands still: its release event never comes
    ASSERT_TRUE(RunUntil([&] { return records.size() == 2; }, 2000));
    EXPECT_TRUE(log.Contains("ended without releasing the ball"));
    EXPECT_EQ(ground->reportsSent, 2);
}

// Bat contact hands the ball to the after-the-bat flight: a hit that first lands beyond the rope is six to
// the striker, one that lands inside and runs on is four; each is one report of a legal ball.
TEST_F(GroundTest, HitsToTheRopeAreSixOrFourByWhereTheyFirstLand) {
    BuildGround();
    struct Case {
        float firstLanding; // distance from the bat
        int runs;
    };
    const Case cases[] = {{85.0f, 6}, {30.0f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runs);
        const size_t before = records.size();
        ASSERT_TRUE(RunUntil([&] { return ground->action == 3 && ground->path.position.z > 3.0f; }));
        platform::Collider* bat = ground->objects().BatCollider->GetComponent<platform::Collider>();
        ASSERT_NE(bat, nullptr);
        ground->OnCustomTriggerEnter(*bat);
        ASSERT_EQ(ground->action, 4);
        ASSERT_EQ(ground->ballStatus, "shotSuccess");
        // The stroke logic's part, by hand: straight down the ground, high, landing at the distance asked.
        BallPath& path = ground->path;
        path.ballAngle = -90.0f;
        path.horizontalSpeed = 30.0f;
        path.ballProjectileAngle = 180.0f;
        path.ballProjectileAnglePerSecond = 180.0f / (c.firstLanding / path.horizontalSpeed);
        path.ballProjectileHeight = 12.0f;
        path.ballNoOfBounce = 0;
        ASSERT_TRUE(RunUntil([&] { return records.size() > before; }, 4000));
        const DeliveryRecord& d = records.back();
        EXPECT_EQ(d.outcome, "boundary");
        EXPECT_EQ(d.report.runsScored, c.runs);
        EXPECT_EQ(d.report.extraRun, 0);
        EXPECT_EQ(d.report.validBall, 1);
        EXPECT_TRUE(d.report.isBoundary);
    }
}

// Thousands of deliveries, in optimised builds only (the sanitiser build runs the innings above).
TEST(GroundRunTest, ThousandsOfSeededDeliveriesEachReportedOnce) {
#ifndef NDEBUG
    GTEST_SKIP() << "run in optimised builds";
#else
    int64_t deliveries = 0, noBalls = 0, wides = 0, bowled = 0, appeals = 0;
    for (uint64_t seed = 1; deliveries < 2000; ++seed) {
        CONTROLLER::ResetToDefaults();
        GroundRunOptions options;
        options.overs = 50;
        options.seed = seed;
        options.bothInnings = true;
        GroundMatchRunner runner(options);
        const GroundRunResult result = runner.Run();
        ExpectOneReportPerDelivery(result);
        deliveries += result.reportsSent;
        for (const DeliveryRecord& d : result.deliveries) {
            noBalls += d.overStep;
            wides += d.wide;
            bowled += d.outcome == "bowled";
            appeals += d.lbwAppeal;
        }
    }
    EXPECT_GT(wides, 0);
    EXPECT_GT(bowled, 0);
    EXPECT_GT(appeals, 0);
    const double noBallShare = static_cast<double>(noBalls) / static_cast<double>(deliveries);
    EXPECT_GT(noBallShare, 0.01);
    EXPECT_LT(noBallShare, 0.03);
    CONTROLLER::ResetToDefaults();
#endif
}

} // namespace
} // namespace cricket::testing
