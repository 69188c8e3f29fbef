#include "ground/field_sets.h"
#include "ground/fielding_rules.h"
#include "ground/ground_markers.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "tests/common/log_capture.h"
#include "tests/ground/ground_test_support.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace cricket::testing {
namespace {

using platform::Vec3;

float Ground(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class FieldingTest : public GroundTest {
protected:
    // Waits for the next delivery to be on its way and has the bat meet it; the caller then sets the hit.
    void MeetTheNextBall(bool overStep = false) {
        ASSERT_TRUE(RunUntil([&] { return ground->action == 2; }));
        if (overStep) {
            ground->overStepBall = true;
            ground->bowlerHeelPosForNoBall = 0.27f;
        }
        ASSERT_TRUE(RunUntil([&] { return ground->action == 3 && ground->path.position.z > 3.0f; }));
        platform::Collider* bat = ground->objects().BatCollider->GetComponent<platform::Collider>();
        ASSERT_NE(bat, nullptr);
        ground->OnCustomTriggerEnter(*bat);
        ASSERT_EQ(ground->action, 4);
        // No edge, whatever the stroke logic drew: the fielders' ball.
        ground->edgeCatch = false;
        ground->slipShot = false;
        ground->topEdge = false;
    }

    // The fielder farthest from the bat (out on the rope).
    int DeepestFielder() {
        int deepest = 0;
        for (int i = 1; i < kNoOfFielders; ++i)
            if (Ground(ground->FielderPosition(i), kFieldBattingOrigin) >
                Ground(ground->FielderPosition(deepest), kFieldBattingOrigin))
                deepest = i;
        return deepest;
    }

    // A lofted hit that comes down on fielder `k`: its catching spot (1 short of the landing) is where he
    // stands.
    void LoftAt(int k) {
        BallPath& path = ground->path;
        const Vec3 at = ground->FielderPosition(k);
        const float distance = Ground(path.position, at);
        path.ballAngle = HeadingTo(path.position, at);
        path.horizontalSpeed = 25.0f;
        path.ballProjectileAngle = 180.0f;
        path.ballProjectileAnglePerSecond = 180.0f * path.horizontalSpeed / (distance + 1.0f);
        path.ballProjectileHeight = 14.0f;
        path.ballNoOfBounce = 0;
        ground->powerShot = true;
        ground->SetActiveFielders();
    }

    // A ground stroke rolling straight at fielder `k`.
    void DriveAt(int k) {
        BallPath& path = ground->path;
        const Vec3 at = ground->FielderPosition(k);
        path.ballAngle = HeadingTo(path.position, at);
        path.horizontalSpeed = 14.0f;
        path.ballProjectileAngle = 180.0f;
        path.ballProjectileAnglePerSecond = 0.0f;
        path.ballProjectileHeight = 0.0f;
        path.ballNoOfBounce = 4;
        path.speedReduceFactor = 10.0f;
        ground->canBe4or6 = 4; // it has landed inside the rope
        ground->powerShot = false;
        ground->SetActiveFielders();
    }

    // Runs until the delivery is reported, noting whether a fielder held the ball and threw it.
    void RunToTheReport(size_t before) {
        ASSERT_TRUE(RunUntil(
            [&] {
                picked = picked || ground->ballPickedByFielder;
                thrown = thrown || ground->isFielderthrown;
                return records.size() > before;
            },
            4000));
    }

    bool picked = false, thrown = false;
};

TEST_F(FieldingTest, AHitAlongAFieldersBearingSendsHim) {
    BuildGround();
    MeetTheNextBall();
    ground->GetFieldersAngle();
    for (int k = 0; k < kNoOfFielders; ++k) {
        SCOPED_TRACE(k);
        ground->path.ballAngle = ground->fielderAngle[static_cast<size_t>(k)];
        ground->SetActiveFielders();
        const auto& sent = ground->activeFielderNumber;
        const auto it = std::find(sent.begin(), sent.end(), k);
        ASSERT_NE(it, sent.end());
        EXPECT_NEAR(ground->fielderBallDiffInAngle[static_cast<size_t>(it - sent.begin())], 0.0f, 1e-3f);
        // Everyone sent is inside the window either side of the hit.
        for (float d : ground->fielderBallDiffInAngle)
            EXPECT_LT(d, kBaseReactionWindow);
    }
}

TEST_F(FieldingTest, ALoftedHitStraightAtAFielderIsCaughtAndReportedOnce) {
    BuildGround();
    MeetTheNextBall();
    const int k = DeepestFielder();
    LoftAt(k);
    EXPECT_EQ(ground->fielderToCatchTheBall, k);
    EXPECT_EQ(ground->FielderAction(k), "goForCatch");
    const size_t before = records.size();
    // The take: the ball in his hands, no more running, and the rest of the side celebrating.
    ASSERT_TRUE(RunUntil([&] { return ground->FielderAction(k) == "catched"; }, 2000));
    EXPECT_EQ(records.size(), before);
    EXPECT_LT(Ground(ground->path.position, ground->FielderPosition(k)), 0.1f);
    EXPECT_TRUE(ground->pauseTheBall);
    EXPECT_FALSE(ground->canTakeRun);
    EXPECT_EQ(ground->ballResult, "wicket");
    for (int other = 0; other < kNoOfFielders; ++other) {
        if (other == k) continue;
        platform::GameObject* body = FindGroundObject(scene(), "Fielder" + std::to_string(other + 1));
        ASSERT_NE(body, nullptr);
        const std::string& clip = body->GetComponent<platform::Animator>()->CurrentClip();
        EXPECT_TRUE(clip == "Fielder_celebration2" || clip == "Fielder_appeal") << other << " " << clip;
    }
    RunToTheReport(before);
    ASSERT_EQ(records.size(), before + 1);
    const DeliveryRecord& d = records.back();
    EXPECT_EQ(d.outcome, "caught");
    EXPECT_EQ(d.report.validBall, 1);
    EXPECT_EQ(d.report.canCountBall, 1);
    EXPECT_EQ(d.report.runsScored, 0);
    EXPECT_EQ(d.report.extraRun, 0);
    EXPECT_EQ(d.report.isWicket, 1);
    EXPECT_EQ(d.report.wicketType, 3);
    EXPECT_EQ(d.report.catcherID, k);
    EXPECT_EQ(d.report.batsmanOut, d.report.batsmanID);
    // The match credits the fielder who stands there, never the bowler.
    const int catcher = CONTROLLER::FieldersArray[static_cast<size_t>(k)];
    EXPECT_NE(catcher, d.report.bowlerID);
    EXPECT_NE(catcher, CONTROLLER::wickerKeeperIndex);
    const auto& out = CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BattingTeamIndex)]
                          .PlayerList[static_cast<size_t>(d.report.batsmanOut)];
    EXPECT_EQ(out.BatsmanList.Status.rfind("ct off b ", 0), 0u) << out.BatsmanList.Status;
    EXPECT_FALSE(d.report.isBoundary);
    EXPECT_FALSE(thrown);
    EXPECT_EQ(ground->reportsSent, static_cast<int64_t>(records.size()));
    // The next ball comes and nothing more is reported for the catch.
    ASSERT_TRUE(RunUntil([&] { return ground->action == 3; }));
    EXPECT_EQ(records.size(), before + 1);
}

TEST_F(FieldingTest, ACatchOffANoBallIsNotOutAndTheBallIsThrownIn) {
    BuildGround();
    MeetTheNextBall(/*overStep=*/true);
    const int k = DeepestFielder();
    LoftAt(k);
    const size_t before = records.size();
    RunToTheReport(before);
    const DeliveryRecord& d = records.back();
    EXPECT_NE(d.outcome, "caught");
    EXPECT_EQ(d.report.isWicket, 0);
    EXPECT_EQ(d.report.validBall, 0);
    EXPECT_GE(d.report.extraRun, 1);
    EXPECT_TRUE(picked);
    EXPECT_TRUE(thrown);
    EXPECT_EQ(ground->reportsSent, static_cast<int64_t>(records.size()));
}

TEST_F(FieldingTest, AGroundHitIsPickedUpAndThrownIn) {
    BuildGround();
    MeetTheNextBall();
    const int k = DeepestFielder();
    DriveAt(k);
    const auto& sent = ground->activeFielderNumber;
    ASSERT_NE(std::find(sent.begin(), sent.end(), k), sent.end());
    // The batsmen's pick-up measure (a fielder's run for the time until the ball can be back at the stumps):
    // a soft ball straight at him comes back well inside what the computer wants before it runs.
    EXPECT_GT(ground->shortestBallPickupDistance, 0.0f);
    EXPECT_LT(ground->shortestBallPickupDistance, ground->computerRunPickupDistance);
    const size_t before = records.size();
    RunToTheReport(before);
    const DeliveryRecord& d = records.back();
    EXPECT_TRUE(picked);
    EXPECT_TRUE(thrown);
    EXPECT_EQ(d.report.isWicket, 0);
    EXPECT_FALSE(d.report.isBoundary);
    EXPECT_EQ(d.report.validBall, 1);
}

// A ground with nobody to take the throw (no keeper, no bowler-end fielder): the thrown ball is dead where it
// arrives, so the delivery still ends in one report.
TEST_F(FieldingTest, AThrowWithNobodyToTakeItStillEndsTheBall) {
    testing_common::LogCapture log;
    BuildGround([](platform::Scene& built) {
        for (const std::string_view name : {markers::WicketKeeper, std::string_view("Fielder10")})
            if (platform::GameObject* gone = FindGroundObject(built, name))
                gone->SetName(std::string(name) + "Gone");
    });
    ASSERT_EQ(ground->objects().WicketKeeper, nullptr);
    MeetTheNextBall();
    DriveAt(DeepestFielder());
    const size_t before = records.size();
    RunToTheReport(before);
    EXPECT_TRUE(picked);
    EXPECT_TRUE(thrown);
    EXPECT_EQ(records.back().outcome, "stopped");
    EXPECT_EQ(records.back().report.isWicket, 0);
    EXPECT_EQ(ground->reportsSent, static_cast<int64_t>(records.size()));
}

// A ground hit too quick for the fielder sent after it: he runs on to the rope, and once it is over the
// nearest fielder walks to fetch it. One report: the four.
TEST_F(FieldingTest, ABallThatBeatsTheChaserIsFollowedToTheRope) {
    BuildGround();
    MeetTheNextBall();
    const int k = DeepestFielder();
    DriveAt(k);
    BallPath& path = ground->path;
    path.ballAngle += 12.0f; // inside his window, well wide of where he stands
    path.horizontalSpeed = 40.0f;
    ground->SetActiveFielders();
    const auto& sent = ground->activeFielderNumber;
    ASSERT_NE(std::find(sent.begin(), sent.end(), k), sent.end());
    const size_t before = records.size();
    bool ranOn = false, fetched = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            const std::string_view a = ground->FielderAction(k);
            ranOn = ranOn || a == "goToBoundary" || a == "goingToBoundary";
            if (ground->ballOnboundaryLine)
                for (int i = 0; i < kNoOfFielders; ++i)
                    fetched = fetched || ground->FielderAction(i) == "goingToBoundary";
            return records.size() > before;
        },
        4000));
    EXPECT_TRUE(ranOn);
    EXPECT_TRUE(fetched);
    EXPECT_EQ(records.back().outcome, "boundary");
    EXPECT_EQ(records.back().report.runsScored, 4);
    EXPECT_FALSE(ground->ballPickedByFielder);
}

// Nobody stands in the hit's window: the nearest fielder still goes and fetches the ball.
TEST_F(FieldingTest, SomeoneFetchesABallHitWhereNobodyStands) {
    BuildGround();
    MeetTheNextBall();
    ground->GetFieldersAngle();
    // The middle of the widest gap between the fielders' bearings.
    std::vector<float> bearings(ground->fielderAngle.begin(), ground->fielderAngle.end());
    std::sort(bearings.begin(), bearings.end());
    float gapStart = bearings.back() - 360.0f, widest = 0.0f, aim = 0.0f;
    for (float b : bearings) {
        if (b - gapStart > widest) {
            widest = b - gapStart;
            aim = gapStart + widest * 0.5f;
        }
        gapStart = b;
    }
    ASSERT_GT(widest, 2.0f * kBaseReactionWindow);
    BallPath& path = ground->path;
    path.ballAngle = aim;
    path.horizontalSpeed = 6.0f;
    path.ballProjectileAnglePerSecond = 0.0f;
    path.ballProjectileAngle = 180.0f;
    path.ballProjectileHeight = 0.0f;
    path.ballNoOfBounce = 4;
    ground->powerShot = false;
    ground->SetActiveFielders();
    EXPECT_TRUE(ground->activeFielderNumber.empty());
    EXPECT_FLOAT_EQ(path.speedReduceFactor, 10.0f);
    const size_t before = records.size();
    RunToTheReport(before);
    EXPECT_TRUE(picked);
    EXPECT_FALSE(records.back().report.isBoundary);
}

// Seeded overs with the computer batting: every delivery is reported once, fielded balls included, and none
// is left to the watchdog.
TEST(FieldingMatchTest, SeededOversEndEveryDeliveryInOneReport) {
    testing_common::LogCapture log;
    int fielded = 0;
    for (uint64_t seed : {3u, 4u}) {
        SCOPED_TRACE(seed);
        CONTROLLER::ResetToDefaults();
        GroundRunOptions options;
        options.overs = 1;
        options.seed = seed;
        options.computerBatsBoth = true;
        GroundMatchRunner runner(options);
        const GroundRunResult result = runner.Run();
        EXPECT_TRUE(result.finished);
        EXPECT_EQ(result.reportsSent, result.deliveriesAsked);
        EXPECT_EQ(static_cast<int64_t>(result.deliveries.size()), result.reportsSent);
        for (const DeliveryRecord& d : result.deliveries) {
            EXPECT_LT(d.flightSeconds, 30.0) << d.outcome;
            if (d.report.isWicket == 1 && d.report.wicketType == 3) {
                EXPECT_EQ(d.outcome, "caught");
                EXPECT_GE(d.report.catcherID, 0);
                EXPECT_LT(d.report.catcherID, kNoOfFielders);
            }
            fielded += d.batContact && !d.report.isBoundary && !d.edgeCatch;
        }
    }
    EXPECT_GT(fielded, 0);
    EXPECT_FALSE(log.Contains("still live"));
    CONTROLLER::ResetToDefaults();
}

} // namespace
} // namespace cricket::testing
