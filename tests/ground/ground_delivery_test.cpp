/*
 * Bowls single deliveries on a built ground, with the computer bowling to the user, and compares
 * the controller's results with values worked out by hand. The flight tests place the release
 * point and the pitching spot, call ReleaseTheBall and then step BowlingBallMovement with a chosen
 * step length. The tests of the computer's own bowling call FindNewBowlingSpot hundreds of times
 * and check limits that must hold for whatever it rolls. Rolls, counters and the bowler's side
 * live in the controller, the profile and the CONTROLLER globals, so a case sets or clears what it
 * depends on before the call under test.
 */
#include "ground_test_support.h"

#include <cmath>

#include <gtest/gtest.h>

namespace cricket::testing {
namespace {

class GroundDeliveryTest : public GroundTest {
protected:
    void SetUp() override {
        BuildGround({}, false);
        ground->bowlingBy = "computer";
        ground->battingBy = "user";
    }

    // Releases a ball from `release` to `spot` at speed level `speed`.
    void Release(const platform::Vec3& release, const platform::Vec3& spot, float speed, float spin) {
        // The reset comes first so that it cannot undo the positions and values set below, which
        // ReleaseTheBall is to work from.
        ground->ResetAll();
        ground->objects().BallOrigin->SetPosition(release);
        ground->objects().BowlingSpot->SetPosition(spot);
        ground->bowlingSpeed = speed;
        ground->spinValue = spin;
        // ReleaseTheBall is entered with action 2 and must leave it at 3. The two assertions end
        // only this helper when they fail, not the test that called it.
        ground->action = 2;
        ground->ReleaseTheBall();
        ASSERT_EQ(ground->action, 3);
        ASSERT_EQ(ground->ballStatus, "bowling");
    }

    // Steps the delivery until it has bounced `bounces` times; returns the time taken.
    double FlyUntilBounce(int bounces, float dt) {
        double t = 0;
        // The count is the ball's total since its release, so a second call with a higher number
        // carries on the same flight, and the time returned covers only that call. The cap of
        // 10000 steps (10 seconds at a step of 0.001) ends the loop if the ball never bounces; the
        // caller's checks then fail instead of the test hanging.
        for (int i = 0; i < 10000 && ground->path.ballNoOfBounce < bounces; ++i) {
            ground->BowlingBallMovement(dt);
            t += dt;
        }
        return t;
    }
};

TEST_F(GroundDeliveryTest, SpotSixteenAwayAtTopSpeedPitchesInSixteenEighteenthsOfASecond) {
    Release(platform::Vec3(0, 2.2f, -10), platform::Vec3(0, 0.06f, 6), 10, 0);
    EXPECT_FLOAT_EQ(ground->ballSpotLength, 16.0f);
    EXPECT_FLOAT_EQ(ground->path.horizontalSpeed, 18.0f);
    // The flight is a quarter turn of 90 degrees spread over the time to the spot: 16 / 18 = 0.889
    // s, and 90 / 0.889 = 101.25 degrees per second.
    EXPECT_NEAR(ground->path.ballProjectileAnglePerSecond, 101.25f, 1e-3f);
    EXPECT_NEAR(ground->path.position.y, 2.2f, 1e-4f);
    for (const float dt : {0.02f, 0.01f, 0.001f}) {
        SCOPED_TRACE(dt);
        // Each step length needs a fresh release, because the flight before it has used up the
        // ball.
        Release(platform::Vec3(0, 2.2f, -10), platform::Vec3(0, 0.06f, 6), 10, 0);
        const double t = FlyUntilBounce(1, dt);
        EXPECT_GE(t, 16.0 / 18.0 - 1e-4);
        // The bounce can only be noticed at the end of a step, so it may come up to one step late
        // but not early. The position below has the same slack: at 18 units a second a step of
        // 0.02 covers 0.36.
        EXPECT_LE(t, 16.0 / 18.0 + dt + 1e-4);
        EXPECT_NEAR(ground->path.position.z, 6.0f, 18.0f * dt + 1e-3f);
    }
}

TEST_F(GroundDeliveryTest, SpinnerTurnsAtTheFirstBounceOnly) {
    Release(platform::Vec3(0, 2.2f, -10), platform::Vec3(0, 0.06f, 0), 5, 6.0f);
    const float before = ground->path.ballAngle;
    FlyUntilBounce(1, 0.01f);
    const float afterFirst = ground->path.ballAngle;
    EXPECT_NEAR(afterFirst - before, 6.0f, 1e-4f);
    // The same ball flies on from its first bounce to its second. The angle must stay exactly as
    // the first bounce left it; turning again would add another 6 degrees.
    FlyUntilBounce(2, 0.01f);
    EXPECT_EQ(ground->path.ballNoOfBounce, 2);
    EXPECT_FLOAT_EQ(ground->path.ballAngle, afterFirst);
}

TEST_F(GroundDeliveryTest, ComputerSpotIsAFullTossExactlyWhenItLiesBeyondTheLine) {
    // The last roll is remembered by the controller across ResetAll, so the value from before the
    // first draw already restricts that draw.
    int previousChance = ground->FullTossChance;
    int fullTosses = 0;
    for (int i = 0; i < 400; ++i) {
        ground->ResetAll();
        ground->FindNewBowlingSpot();
        const platform::Vec3 spot = ground->objects().BowlingSpot->Position();
        ASSERT_EQ(ground->IsFullTossBall, spot.z > 9.8f) << "spot z " << spot.z;
        fullTosses += ground->IsFullTossBall;
        // A full-toss try (a roll of 0 or 1) is never followed by another.
        if (previousChance <= 1) {
            ASSERT_GE(ground->FullTossChance, 3);
        }
        previousChance = ground->FullTossChance;
    }
    // Without at least one full toss in the 400 draws, the comparison above would have been tested
    // on one side only.
    EXPECT_GT(fullTosses, 0);
}

// At most five straightened balls and one at the stumps per over; a new over starts the count again.
TEST_F(GroundTest, StraightenedBallsAreCountedPerOver) {
    BuildGround();
    ground->bowlingBy = "computer";
    ground->battingBy = "user";
    MatchProfile& profile = *model->services().profile;
    for (int over = 0; over < 2; ++over) {
        // Sixty draws without a NewOver are far more than an over holds, so the limit of five is
        // really reached and must then hold. The stump count is only bounded, since it need not
        // reach one.
        for (int ball = 0; ball < 60; ++ball) {
            ground->ResetAll();
            ground->FindNewBowlingSpot();
            ASSERT_LE(profile.GetInt("bowlerBowlStraight0", 0), 5);
            ASSERT_LE(profile.GetInt("stumpBallCount0", 0), 1);
        }
        EXPECT_EQ(profile.GetInt("bowlerBowlStraight0", 0), 5);
        ground->NewOver();
        // HasKey is asked instead of GetInt because the default of 0 would hide a key that was
        // left behind holding zero. NewOver has to remove both keys.
        EXPECT_FALSE(profile.HasKey("bowlerBowlStraight0"));
        EXPECT_FALSE(profile.HasKey("stumpBallCount0"));
    }
}

// The computer pitches inside its box for the batting hand (then a straighter line may be drawn, or the
// stumps aimed at): the spot's length and line stay within the box's reach.
TEST_F(GroundDeliveryTest, ComputerSpotsStayInTheBoxOfTheBattingHand) {
    for (const char* hand : {"right", "left"}) {
        SCOPED_TRACE(hand);
        const bool left = std::string(hand) == "left";
        const platform::Vec3 max =
            (left ? ground->objects().LHBatsmanMaxBowlLimit : ground->objects().RHBatsmanMaxBowlLimit)
                ->Position();
        const platform::Vec3 min =
            (left ? ground->objects().LHBatsmanMinBowlLimit : ground->objects().RHBatsmanMinBowlLimit)
                ->Position();
        ground->currentBatsmanHand = hand;
        // Both bowler's sides are tried in turn for each batting hand, as the side can influence
        // the line that is drawn.
        for (int i = 0; i < 300; ++i) {
            ground->bowlerSide = i % 2 ? "left" : "right";
            ground->ResetAll();
            ground->FindNewBowlingSpot();
            const platform::Vec3 spot = ground->objects().BowlingSpot->Position();
            // The shortest length lies 6 before the max corner. For a corner at z = 8 (an example)
            // that allows spots from z = 2 onwards.
            ASSERT_GE(spot.z, max.z - 6.0f - 1e-4f);
            ASSERT_LE(spot.z, std::max(max.z, min.z) + 1e-4f);
            // The line is checked by its distance from the middle only, so one bound serves both
            // hands, whose boxes lie mirrored about x = 0.
            ASSERT_LE(std::fabs(spot.x), std::max(std::fabs(max.x), std::fabs(min.x)) + 1e-4f);
        }
    }
    // The line itself still counts as pitching: the comparison is strict, so 9.8 is no full toss
    // and 9.9 is one.
    EXPECT_FALSE(IsFullTossSpot(platform::Vec3(0, 0.06f, 9.8f)));
    EXPECT_TRUE(IsFullTossSpot(platform::Vec3(0, 0.06f, 9.9f)));
}

TEST_F(GroundDeliveryTest, WideCorridorEdgeForARightHanderStandingLegSide) {
    const float creaseX = ground->objects().Stump1Crease->Position().x;
    const float creaseZ = ground->objects().Stump1Crease->Position().z;
    platform::GameObject* ref = ground->objects().BatsmanRefPoint;
    ASSERT_NE(ref, nullptr);
    platform::Vec3 refPosition = ref->Position();
    // The leg-side edge depends on where the batsman stands, so his reference point is fixed here
    // before the cases are tried.
    refPosition.x = -0.1f;
    ref->SetPosition(refPosition);
    ground->currentBatsmanHand = "right";
    struct Case {
        float x;
        bool wide;
    };
    // For a right-hander the leg side is at positive x. The first two cases pin that edge between
    // 0.17 and 0.18 from the crease's middle; the last is a ball far outside off stump.
    const Case cases[] = {
        {creaseX + 0.18f, true}, {creaseX + 0.17f, false}, {creaseX, false}, {-0.95f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Both flags are cleared for each case, so that a verdict left by the case before cannot
        // pass for this one.
        ground->wideBallChecked = false;
        ground->wideBall = false;
        // The ball is put just past the crease line, at the point of its flight where the wide is
        // judged.
        ground->path.position = platform::Vec3(c.x, 0.5f, creaseZ + 0.05f);
        ground->isWideBall();
        EXPECT_TRUE(ground->wideBallChecked);
        EXPECT_EQ(ground->wideBall, c.wide);
    }
}

TEST(GroundBatTest, ContactVolumeByDifficultyAndPower) {
    const platform::Vec3 normal = GroundController::BatContactScale(true, 0.0f, "medium");
    const platform::Vec3 hard = GroundController::BatContactScale(true, 0.0f, "hard");
    EXPECT_FLOAT_EQ(normal.x, 2.0f);
    EXPECT_FLOAT_EQ(normal.y, 1.5f);
    EXPECT_FLOAT_EQ(hard.x, normal.x / 2.0f); // half as wide on "hard"
    EXPECT_FLOAT_EQ(hard.z, normal.z / 2.0f);
    EXPECT_FLOAT_EQ(hard.y, 1.2f);
    // The power upgrade grows the player's bat only; the computer's stays as it is on every difficulty.
    EXPECT_FLOAT_EQ(GroundController::BatContactScale(true, 0.2f, "easy").x, 4.0f);
    // The computer's bat on "hard" keeps the full width of 2: neither the halving nor the 0.2 of
    // power applies to it.
    EXPECT_FLOAT_EQ(GroundController::BatContactScale(false, 0.2f, "hard").x, 2.0f);
}

TEST_F(GroundDeliveryTest, ReleasePointBySideAndArm) {
    struct Case {
        const char* side;
        const char* arm;
        float x;
    };
    // The four values are written out because they are not all mirror images: the outer points are
    // -0.89 and 0.91.
    const Case cases[] = {{"left", "right", -0.70f},
                          {"left", "left", -0.89f},
                          {"right", "right", 0.91f},
                          {"right", "left", 0.70f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.side) + " " + c.arm);
        ground->bowlerSide = c.side;
        ground->currentBowlerHand = c.arm;
        ground->SetBowlerSide();
        EXPECT_FLOAT_EQ(ground->objects().BallOrigin->Position().x, c.x);
        // The side is also copied to the CONTROLLER global, which has to agree with the ground's
        // own field.
        EXPECT_EQ(CONTROLLER::BowlerSide, c.side);
    }
}

// The computer bowler changes sides after two boundaries in a row, from the third legal ball of an over.
TEST_F(GroundDeliveryTest, ComputerChangesSidesAfterTwoBoundaries) {
    struct Case {
        int balls;
        const char* last;
        const char* beforeLast;
        bool flips;
    };
    // A count of 2 already flips, since the side is changed before the third ball is bowled. With
    // 1 ball there is no earlier one to look at, and a single boundary, either as the last ball or
    // the one before it, is not enough.
    const Case cases[] = {{3, "4", "6", true}, {2, "6", "6", true},  {3, "1", "4", false},
                          {1, "4", "", false}, {4, "4", "0", false}, {5, "6", "4", true}};
    TeamInfo& team = CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BattingTeamIndex)];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balls);
        team.ballUpdate = {};
        // One whole over is added so that the balls of the current over must be taken as the
        // remainder: 6 + 3 = 9 balls bowled means 3 in this over, whose results sit at indexes 0
        // to 2.
        team.currentMatchBalls = 6 + c.balls;
        team.ballUpdate[static_cast<size_t>(c.balls - 1)] = c.last;
        if (c.balls >= 2) team.ballUpdate[static_cast<size_t>(c.balls - 2)] = c.beforeLast;
        // The side goes back to "left" for each case, so "right" afterwards can only come from
        // this call.
        ground->bowlerSide = "left";
        ground->LookToChangeBowlerSideInBetweenTheOver();
        EXPECT_EQ(ground->bowlerSide, c.flips ? "right" : "left");
    }
}

TEST_F(GroundDeliveryTest, RunUpClipNamesFollowTheBowlerKind) {
    ground->BowlerAnimNumber = 1;
    for (const char* kind : {"fast", "medium", "spin"}) {
        ground->currentBowlerType = kind;
        // The word "PaceBowling" is part of the name for spinners too, as in
        // "Tundra_spinPaceBowling01". The clip number is padded to two digits.
        EXPECT_EQ(ground->RunUpClipName(), std::string("Tundra_") + kind + "PaceBowling01");
    }
}

} // namespace
} // namespace cricket::testing
