/*
 * Steps a simulated cricket ball through deliveries, hits, pad deflections, rolls and throws, and
 * checks the flown result against the values worked out in advance. A delivery test turns a spot
 * and speed level into parameters, releases a BallPath from them and steps it until a bounce or
 * line crossing. The BallPath carries position, heading, speed and arc phase from one step to the
 * next, so a second run starts from a fresh path. Hits and throws start from a hand-filled path
 * instead. The random spot tests use fixed seeds and check ranges and rough counts, so changing
 * how many numbers a draw consumes can move the counts.
 */
#include "ground/ball_path.h"
#include "ground/fielding_rules.h"
#include "platform/random.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace cricket;
using platform::Vec3;

// The height is the ball radius plus the full arc height, 0.05 + 2.15 = 2.2, so a delivery leaves
// the hand at the top of its arc.
const Vec3 kRelease(-0.70f, kBallRadius + kDeliveryArcHeight, -8.8f);

// The speed is a level, not units per second: level 10 comes out as 18. Fields not set here, such
// as the crease and stump lines, keep the defaults of the input struct.
BowlingParameters Parameters(const Vec3& spot, float speedLevel, float spin = 0.0f) {
    BowlingParametersInput in;
    in.releasePoint = kRelease;
    in.spot = spot;
    in.bowlingSpeed = speedLevel;
    in.spinValue = spin;
    return FindBowlingParameters(in);
}

// Flies a delivery frame by frame until its first bounce; returns the time of that frame.
float FlyToFirstBounce(BallPath& path, float spin, float dt, DeliveryStep* bounce = nullptr) {
    float t = 0.0f;
    // The cap keeps a ball that never lands from hanging the test. It counts frames, so the time
    // allowed shrinks with dt: 5 seconds at 0.005, 2 seconds at 0.002.
    for (int frame = 0; frame < 1000; ++frame) {
        const DeliveryStep step = BowlingBallStep(path, spin, dt);
        // Time is added before the bounce check, so the result includes the bouncing frame and can
        // be up to one dt later than the true landing.
        t += dt;
        if (step.firstBounce) {
            if (bounce) *bounce = step;
            return t;
        }
    }
    // This marks the test as failed but does not end it; the caller goes on with the time flown so
    // far.
    ADD_FAILURE() << "the delivery never pitched";
    return t;
}

// ---- Flight of the delivery
// --------------------------------------------------------------------------------

class PitchingTime : public ::testing::TestWithParam<float> {};

// At 18 units per second a length of 16 takes 16/18 = 0.889 seconds. The landing is noticed at the
// end of a frame, so the time may run over by one dt but may not fall short.
TEST_P(PitchingTime, SpotLength16AtSpeed18PitchesAt16Over18SecondsWithinAFrame) {
    const float dt = GetParam();
    // A spot 16 straight down the ground from the release, at speed level 10 (18 units per second).
    const Vec3 spot(kRelease.x, 0.06f, kRelease.z + 16.0f);
    const BowlingParameters p = Parameters(spot, 10.0f);
    EXPECT_FLOAT_EQ(p.ballSpotLength, 16.0f);
    EXPECT_FLOAT_EQ(p.horizontalSpeed, 18.0f);
    // The arc falls from its top at 90 degrees to the ground at 180 over the spot length: 90 / 16
    // * 18 = 101.25 degrees per second.
    EXPECT_FLOAT_EQ(p.ballProjectileAnglePerSecond, 101.25f);
    // The swing runs through a full 180 degrees in the same time, twice the arc's rate, which is
    // what brings the ball back onto its line at the spot.
    EXPECT_FLOAT_EQ(p.swingProjectileAnglePerSecond, 202.5f);
    EXPECT_FLOAT_EQ(p.ballAngle, 90.0f);

    BallPath path = ReleasePath(p, kRelease, 0.0f);
    // A step of zero time places the ball from its arc phase without moving it on, which exposes
    // the release height.
    BowlingBallStep(path, 0.0f, 0.0f);
    EXPECT_NEAR(path.position.y, 2.2f, 1e-5f) << "leaves the hand at 0.05 + 2.15";
    // Released again so that the timed flight starts from an untouched path.
    path = ReleasePath(p, kRelease, 0.0f);
    const float t = FlyToFirstBounce(path, 0.0f, dt);
    EXPECT_GE(t, 16.0f / 18.0f - 1e-4f);
    EXPECT_LT(t, 16.0f / 18.0f + dt + 1e-4f);
    // The ball can overshoot the spot by up to one frame of travel, 0.6 units at 30 frames per
    // second, so the tolerance grows with dt.
    EXPECT_NEAR(path.position.z, spot.z, 18.0f * dt + 1e-3f);
    EXPECT_EQ(path.ballNoOfBounce, 1);
    // The bounce puts the phase at exactly 180, the ground point from which the next arc rises,
    // and drops any overshoot of the landing frame.
    EXPECT_FLOAT_EQ(path.ballProjectileAngle, 180.0f);
    // The first bounce quickens the arc by a tenth and keeps 60 percent of its height, here 2.15
    // to 1.29, so the following hops are lower and shorter.
    EXPECT_NEAR(path.ballProjectileAnglePerSecond, 101.25f * 1.1f, 1e-3f);
    EXPECT_NEAR(path.ballProjectileHeight, 2.15f * 0.6f, 1e-5f);
}

// The same landing must come out at 50, 60, 30 and 200 frames per second, so the path may not
// depend on the frame rate beyond one frame of lateness.
INSTANTIATE_TEST_SUITE_P(FrameTimes, PitchingTime,
                         ::testing::Values(0.02f, 1.0f / 60.0f, 1.0f / 30.0f, 0.005f));

TEST(DeliveryFlight, TheBallStaysAboveTheGroundUntilItPitches) {
    const BowlingParameters p = Parameters(Vec3(0.2f, 0.06f, 5.0f), 6.0f);
    BallPath path = ReleasePath(p, kRelease, 0.0f);
    for (int frame = 0; frame < 200; ++frame) {
        const DeliveryStep step = BowlingBallStep(path, 0.0f, 0.02f);
        // Checked before the break, so the landing frame is covered too: a step that passes the
        // ground must still leave the ball resting on it, not below.
        EXPECT_GE(path.position.y, kBallRadius - 1e-5f);
        if (step.bounced) break;
    }
}

TEST(DeliveryFlight, HorizontalSpeedBySpeedLevel) {
    // Speed is linear in the level, from 16.2 at level 1 to 18.0 at level 10.
    for (int level = 1; level <= 10; ++level)
        EXPECT_NEAR(Parameters(Vec3(0, 0.06f, 5.0f), static_cast<float>(level)).horizontalSpeed,
                    16.0f + 0.2f * static_cast<float>(level), 1e-5f)
            << level;
}

TEST(DeliveryFlight, HeadingFollowsTheSpotSideways) {
    // Seen from the release point, a spot to +x gives a heading below 90 (moving to +x).
    const BowlingParameters toPlus = Parameters(Vec3(0.5f, 0.06f, 5.0f), 5.0f);
    // Headings are measured from +x, with 90 pointing straight down the pitch to +z. The release
    // is at x = -0.70, so a spot at 0.5 lies 1.2 to the +x side and one at -1.5 lies 0.8 to the
    // other.
    EXPECT_LT(toPlus.ballAngle, 90.0f);
    const BowlingParameters toMinus = Parameters(Vec3(-1.5f, 0.06f, 5.0f), 5.0f);
    EXPECT_GT(toMinus.ballAngle, 90.0f);
    // And the ball really pitches on the spot.
    for (const Vec3& spot : {Vec3(0.5f, 0.06f, 5.0f), Vec3(-1.5f, 0.06f, 7.0f), Vec3(0.0f, 0.06f, 2.0f)}) {
        const BowlingParameters p = Parameters(spot, 7.0f);
        BallPath path = ReleasePath(p, kRelease, 0.0f);
        // Level 7 is 17.4 units per second, so a 0.005 frame moves the ball 0.087, which stays
        // inside the 0.1 allowed along z.
        FlyToFirstBounce(path, 0.0f, 0.005f);
        EXPECT_NEAR(path.position.x, spot.x, 0.02f);
        EXPECT_NEAR(path.position.z, spot.z, 0.1f);
    }
}

// Spin is given in degrees and is added once to the heading, at the first bounce. It is passed to
// every step, so it is the path's own state that must keep later bounces from turning the ball
// again.
TEST(DeliveryFlight, ASpinnerTurnsAtTheFirstBounceOnly) {
    for (float spin : {-6.0f, -2.4f, 3.2f, 6.0f}) {
        const BowlingParameters p = Parameters(Vec3(0.1f, 0.06f, 4.0f), 2.0f, spin);
        BallPath path = ReleasePath(p, kRelease, 0.0f);
        const float before = path.ballAngle;
        int bounces = 0;
        for (int frame = 0; frame < 400 && bounces < 3; ++frame) {
            // Taken before the step, because the step itself changes the heading when the ball
            // bounces.
            const float heading = path.ballAngle;
            const DeliveryStep step = BowlingBallStep(path, spin, 0.02f);
            if (!step.bounced) {
                EXPECT_FLOAT_EQ(path.ballAngle, heading);
                continue;
            }
            ++bounces;
            EXPECT_FLOAT_EQ(path.ballAngle, bounces == 1 ? heading + spin : heading)
                << spin << " bounce " << bounces;
        }
        EXPECT_EQ(bounces, 3);
        // After three bounces the total turn is still a single spin, which would catch a turn
        // slipped in between bounces.
        EXPECT_FLOAT_EQ(path.ballAngle, before + spin);
    }
}

// The step's spin argument is -2 * 1.5 = -3 degrees, applied at the pitch, while the swing itself
// is given once at release.
TEST(DeliveryFlight, ASwingingBallDriftsOutAndBackThenStopsSwingingAtThePitch) {
    const Vec3 spot(kRelease.x, 0.06f, 5.0f);
    const BowlingParameters p = Parameters(spot, 8.0f);
    const float swing = 1.5f;
    BallPath path = ReleasePath(p, kRelease, swing);
    float widest = 0.0f;
    for (int frame = 0; frame < 400; ++frame) {
        const DeliveryStep step = BowlingBallStep(path, -2.0f * swing, 0.005f);
        // Keeps the furthest drift to -x. The end position alone could not show the swing, as the
        // ball is back on its line by then.
        widest = std::min(widest, path.position.x - kRelease.x);
        if (step.firstBounce) break;
    }
    // A positive swing drifts the ball to -x, then back onto its line by the spot.
    EXPECT_LT(widest, -0.1f);
    EXPECT_NEAR(path.position.x, spot.x, 0.03f);
    // The bounce must clear the swing, or the sideways drift would go on after the pitch.
    EXPECT_EQ(path.swingValue, 0.0f);
    EXPECT_FLOAT_EQ(path.ballAngle, p.ballAngle - 2.0f * swing);
    const float x = path.position.x;
    const float heading = path.ballAngle;
    BowlingBallStep(path, -2.0f * swing, 0.02f);
    // With the swing gone the ball moves straight along its heading: at 87 degrees the cosine is
    // about 0.052, so x grows by that share of the distance covered in the frame.
    EXPECT_NEAR(path.position.x - x, 0.02f * path.horizontalSpeed * std::cos(heading * platform::kDegToRad),
                1e-5f);
}

// The bouncing step reports whether the ball pitched in line with the stumps. The cases hold the
// limit between 0.09 and 0.2 on one side and between 0.09 and 0.25 on the other.
TEST(DeliveryFlight, BallInlineAtThePitch) {
    struct Case {
        float x;
        bool inline_;
    };
    for (const Case c :
         {Case{0.0f, true}, Case{0.09f, true}, Case{-0.09f, true}, Case{0.2f, false}, Case{-0.25f, false}}) {
        // Straight from a release on the middle-stump line, so the ball pitches at the spot's x.
        BowlingParametersInput in;
        in.releasePoint = Vec3(c.x, 2.2f, -8.8f);
        in.spot = Vec3(c.x, 0.06f, 6.0f);
        in.bowlingSpeed = 5.0f;
        BallPath path = ReleasePath(FindBowlingParameters(in), in.releasePoint, 0.0f);
        DeliveryStep bounce;
        // The step result of the landing frame is handed back through the pointer, as the path
        // does not give the in-line answer checked below.
        FlyToFirstBounce(path, 0.0f, 0.01f, &bounce);
        EXPECT_EQ(bounce.ballInline, c.inline_) << c.x;
    }
}

// The parameters predict where the ball crosses the crease and stump lines after its turn. This
// flies the same ball and measures both crossings, with spin to either side and none.
TEST(DeliveryFlight, PredictedCrossingsMatchTheFlownBall) {
    struct Case {
        Vec3 spot;
        float spin;
    };
    const Case cases[] = {{Vec3(0.0f, 0.06f, 5.0f), 0.0f},
                          {Vec3(0.3f, 0.06f, 4.5f), 4.0f},
                          {Vec3(-0.4f, 0.06f, 6.0f), -5.0f},
                          {Vec3(0.1f, 0.06f, 3.0f), 6.0f},
                          {Vec3(-0.2f, 0.06f, 7.5f), 2.5f}};
    for (const Case& c : cases) {
        BowlingParametersInput in;
        in.releasePoint = kRelease;
        in.spot = c.spot;
        in.bowlingSpeed = 3.0f;
        in.spinValue = c.spin;
        const BowlingParameters p = FindBowlingParameters(in);
        BallPath path = ReleasePath(p, kRelease, 0.0f);
        // Flown past the bounce first, so that the crossings are measured on the turned line. The
        // slowest case needs about a second here, within the 2 seconds the frame cap allows.
        FlyToFirstBounce(path, c.spin, 0.002f);
        // NAN stands for a line not yet crossed. The loop runs until the stump line is passed; the
        // crease line comes before it, so both values are set by then.
        float creaseX = NAN;
        float stumpX = NAN;
        for (int frame = 0; frame < 5000 && std::isnan(stumpX); ++frame) {
            const Vec3 before = path.position;
            BowlingBallStep(path, c.spin, 0.002f);
            // A frame covers about 0.033 units, so the crossing is interpolated between its two
            // ends. Going from z 8.72 to 8.753, the line at 8.73 gives f of about 0.3, and x is
            // taken at that share of the move.
            auto crossing = [&](float lineZ) {
                const float f = (lineZ - before.z) / (path.position.z - before.z);
                return before.x + f * (path.position.x - before.x);
            };
            if (before.z < in.creaseZ && path.position.z >= in.creaseZ) creaseX = crossing(in.creaseZ);
            if (before.z < in.stumpZ && path.position.z >= in.stumpZ) stumpX = crossing(in.stumpZ);
        }
        EXPECT_NEAR(p.ballSpotAtCreaseLine.x, creaseX, 0.02f) << c.spot.z << " " << c.spin;
        EXPECT_NEAR(p.ballSpotAtStump.x, stumpX, 0.02f) << c.spot.z << " " << c.spin;
        EXPECT_FLOAT_EQ(p.ballSpotAtStump.z, in.stumpZ);
        // The hypotenuse is the ground the turned ball covers from the spot to the crease.
        EXPECT_NEAR(p.creaseLineHypotenuse,
                    std::hypot(p.ballSpotAtCreaseLine.x - c.spot.x, p.ballSpotAtCreaseLine.z - c.spot.z),
                    1e-3f);
    }
}

// A spot longer than kPredictableSpotLength gets the fixed height 0.2 at both lines. A shorter one
// gets its heights from the arc after the bounce.
TEST(DeliveryFlight, PredictedHeightsOnlyForSpotsWithinReach) {
    const BowlingParameters longSpot = Parameters(Vec3(0.0f, 0.06f, 9.0f), 5.0f); // length 17.8
    EXPECT_GT(longSpot.ballSpotLength, kPredictableSpotLength);
    EXPECT_FLOAT_EQ(longSpot.ballSpotHeight, 0.2f);
    EXPECT_FLOAT_EQ(longSpot.ballHeightAtStump, 0.2f);
    const BowlingParameters good = Parameters(Vec3(kRelease.x, 0.06f, 5.0f), 5.0f);
    const float L = good.creaseLineHypotenuse;
    EXPECT_NEAR(L, 8.73f - 5.0f, 1e-4f);
    // The arc takes 90 degrees over the spot length, so a full hop of 180 takes twice that: 2 *
    // 13.8 = 27.6 units.
    const float period = 2.0f * good.ballSpotLength;
    // With L = 3.73 the phase is 180 * 3.73 / 27.6 = 24.3 degrees, so the height is 2.15 * 0.412,
    // about 0.89. The stumps are 1.2 further on, giving 32.2 degrees and about 1.14.
    EXPECT_NEAR(good.ballSpotHeight, 2.15f * std::sin(180.0f * L / period * platform::kDegToRad), 1e-5f);
    EXPECT_NEAR(good.ballHeightAtStump, 2.15f * std::sin(180.0f * (L + 1.2f) / period * platform::kDegToRad),
                1e-5f);
}

// The arc rate divides by the spot length, so a length of zero would make it infinite. The length
// has to be held above zero before that division.
TEST(DeliveryFlight, ASpotOnTheReleasePointIsHeldToAShortLength) {
    const BowlingParameters p = Parameters(kRelease, 5.0f);
    EXPECT_GT(p.ballSpotLength, 0.0f);
    EXPECT_TRUE(std::isfinite(p.ballProjectileAnglePerSecond));
}

// ---- Full toss
// -----------------------------------------------------------------------------------------------

TEST(FullToss, TheSpotLineDecidesAFullToss) {
    // The limit lies between 9.8 and 9.9 along z; a spot beyond it counts as a full toss.
    EXPECT_TRUE(IsFullTossSpot(Vec3(0.0f, 0.06f, 9.9f)));
    EXPECT_FALSE(IsFullTossSpot(Vec3(0.0f, 0.06f, 9.8f)));
}

// The spot lies past the crease, so the ball is still on its first fall when it reaches the
// batsman. The predicted height there is compared with a ball flown from the same geometry.
TEST(FullToss, HeightAtTheCreaseIsTheFlownBallsHeight) {
    for (float z : {9.9f, 10.3f, 11.0f}) {
        FullTossInput in;
        in.releasePoint = Vec3(0.0f, 2.2f, -8.8f);
        in.spot = Vec3(0.0f, 0.06f, z);
        const FullTossGeometry g = FullTossFunction(in);
        // Lengths run from the release at z = -8.8: a spot at 9.9 is 18.7 away, the crease at 8.73
        // is 17.53 away, and the difference of 1.17 is the displacement past the crease.
        EXPECT_FLOAT_EQ(g.FullBallLength, z + 8.8f);
        EXPECT_FLOAT_EQ(g.FullTossTriggerLength, 8.73f + 8.8f);
        EXPECT_NEAR(g.FullTossDisplacementFromCrease, z - 8.73f, 1e-4f);
        EXPECT_NEAR(g.FulltossCalculationVal2, 360.0f - g.FulltossCalculationVal1, 1e-5f);

        BowlingParametersInput pin;
        pin.releasePoint = in.releasePoint;
        pin.spot = in.spot;
        pin.fullToss = true;
        // The hypotenuse found by the full toss geometry has to be passed on here, together with
        // the flag, so that both calculations describe the same ball.
        pin.fullTossCreaseLineHypotenuse = g.creaseLineHypotenuse;
        BallPath path = ReleasePath(FindBowlingParameters(pin), in.releasePoint, 0.0f);
        float yAtCrease = NAN;
        // Frames of a thousandth of a second keep the first one past the crease close enough to
        // the line to read its height without interpolating.
        for (int frame = 0; frame < 3000 && std::isnan(yAtCrease); ++frame) {
            BowlingBallStep(path, 0.0f, 0.001f);
            if (path.position.z >= 8.73f) yAtCrease = path.position.y;
        }
        EXPECT_NEAR(g.FullTossY, yAtCrease, 0.02f) << z;
        // The straight ball's marker sits on the crease line in line with the spot, at that height.
        EXPECT_NEAR(g.creaseMarker.x, 0.0f, 1e-5f);
        EXPECT_FLOAT_EQ(g.creaseMarker.z, 8.73f);
        EXPECT_LE(g.creaseMarker.y, 0.58f);
    }
}

// The sideways limits are not symmetric: 1.2 to +x and -1.02 to -x. The height is not a plain
// clamp: 0.58 is kept, but 0.59 drops to 0.56, below the limit itself.
TEST(FullToss, CreaseMarkerLimits) {
    EXPECT_FLOAT_EQ(ClampFullTossMarker(Vec3(3.0f, 0.3f, 8.73f), 0.0f).x, 1.2f);
    EXPECT_FLOAT_EQ(ClampFullTossMarker(Vec3(-3.0f, 0.3f, 8.73f), 0.0f).x, -1.02f);
    EXPECT_FLOAT_EQ(ClampFullTossMarker(Vec3(0.0f, 0.59f, 8.73f), 0.0f).y, 0.56f);
    EXPECT_FLOAT_EQ(ClampFullTossMarker(Vec3(0.0f, 0.58f, 8.73f), 0.0f).y, 0.58f);
}

// ---- Wide corridor
// -------------------------------------------------------------------------------------------

TEST(WideCorridor, EdgesByHandAndStance) {
    struct Case {
        bool right;
        float batsmanX;
        float ballX;
        bool wide;
    };
    const float crease = 0.0f;
    const float foot = 0.40f;    // right-hander's leg-side foot edge
    const float lhFoot = -0.40f; // left-hander's
    const Case cases[] = {
        // Right-hander who stepped to the off side: the leg-side line is the crease marker + 0.18.
        {true, -0.1f, crease + 0.18f, true},
        {true, -0.1f, crease + 0.179f, false},
        {true, -0.1f, -0.88f, false},
        {true, -0.1f, -0.89f, true},
        // Right-hander on his guard: the leg-side line is his feet.
        {true, 0.3f, 0.39f, false},
        {true, 0.3f, 0.40f, true},
        {true, 0.3f, 0.25f, false},
        // Left-hander, mirrored.
        {false, 0.1f, crease - 0.18f, true},
        {false, 0.1f, crease - 0.179f, false},
        {false, 0.1f, 0.88f, false},
        {false, 0.1f, 0.89f, true},
        {false, -0.3f, -0.39f, false},
        {false, -0.3f, -0.40f, true},
    };
    for (const Case& c : cases) {
        WideCorridorInput in;
        in.rightHanded = c.right;
        in.batsmanX = c.batsmanX;
        in.creaseMarkerX = crease;
        in.legSideFootEdgeX = c.right ? foot : lhFoot;
        EXPECT_EQ(WideCorridorFor(in).IsWide(c.ballX), c.wide)
            << (c.right ? "RH" : "LH") << " at " << c.batsmanX << " ball " << c.ballX;
    }
}

TEST(WideCorridor, LegSideFootEdge) {
    // Of the three points a right-hander's edge is the smallest x and a left-hander's the largest,
    // here 0.39 and -0.39, the point nearest the middle in both cases.
    const Vec3 a(0.42f, 0, 0), b(0.44f, 0, 0), c(0.39f, 0, 0);
    EXPECT_FLOAT_EQ(GetMaxMinPoint(true, a, b, c), 0.39f);
    EXPECT_FLOAT_EQ(GetMaxMinPoint(false, -a, -b, -c), -0.39f);
}

// ---- After the bat
// -------------------------------------------------------------------------------------------

BallPath Hit(float headingDegrees, float speed, float firstBounceDistance, float height) {
    BallPath path;
    path.position = Vec3(0.0f, 0.5f, 9.0f);
    path.ballAngle = headingDegrees;
    path.horizontalSpeed = speed;
    // A hit starts at 180 degrees, the ground end of an arc, rises to its top at 270 and lands at
    // 360.
    path.ballProjectileAngle = 180.0f;
    // Sets the rate so that half a turn covers the wanted carry: for 80 units at speed 30 it is
    // 67.5 degrees per second, so the landing comes after 2.67 seconds, or 80 units.
    path.ballProjectileAnglePerSecond = 180.0f / firstBounceDistance * speed;
    path.ballProjectileHeight = height;
    return path;
}

// Runs a hit until it crosses the rope or stops; returns the score if it reached the rope.
bool RunToRope(BallPath& path, int& canBe4or6, const BattingStepInput& in, float dt = 0.01f) {
    for (int frame = 0; frame < 100000; ++frame) {
        const BattingStep step = BattingBallStep(path, canBe4or6, in, dt);
        // The rope is checked before the stop, so a ball that comes to rest just beyond it still
        // counts as having reached it.
        if (IsBeyondBoundary(path.position, in.groundCentre, in.groundRadius)) return true;
        // The stop is reported for a single step, so the speed is tested as well; a ball already
        // at rest would otherwise run to the frame cap.
        if (step.stopped || path.horizontalSpeed == 0.0f) return false;
    }
    return false;
}

// The count starts at 6 and a landing inside the rope lowers it to 4. A carry of 80 passes the
// rope at 75 in the air and stays 6, while 74 lands just inside and becomes 4.
TEST(Boundary, ALoftedHitLandingOutsideIsSixInsideIsFour) {
    BattingStepInput in;
    in.groundRadius = 66.0f;
    in.groundStroke = false;
    struct Case {
        float carry; // first landing, from the bat
        int runs;
    };
    // Straight back past the bowler: the bat is 9 from the centre, so the rope is 75 away.
    for (const Case c : {Case{80.0f, 6}, Case{74.0f, 4}, Case{40.0f, 4}}) {
        BallPath path = Hit(270.0f, 30.0f, c.carry, 12.0f);
        int canBe4or6 = 6;
        // Asserted, since a score worked out for a ball that never reached the rope would mean
        // nothing.
        ASSERT_TRUE(RunToRope(path, canBe4or6, in)) << c.carry;
        const BoundaryScore score = ScoreBoundary(canBe4or6, false, false);
        EXPECT_EQ(score.runs, c.runs) << c.carry;
        EXPECT_EQ(score.six, c.runs == 6);
    }
    // A wide to the rope is five wides, whatever the bounces.
    const BoundaryScore wide = ScoreBoundary(4, true, false);
    EXPECT_TRUE(wide.wideAndBoundary);
    EXPECT_EQ(wide.runs, 5);
    EXPECT_FALSE(ScoreBoundary(6, true, true).wideAndBoundary);
}

TEST(Boundary, DistanceIsOnTheGround) {
    // The ball is 30 up, which would make its straight-line distance about 72.4, yet 65.9 along
    // the ground is still inside.
    EXPECT_FALSE(IsBeyondBoundary(Vec3(0.0f, 30.0f, 65.9f), Vec3(0.0f), 66.0f));
    // The ground distance is the hypotenuse of x and z, about 66.04 here. The next check shows
    // that exactly 66 does not count as beyond.
    EXPECT_TRUE(IsBeyondBoundary(Vec3(46.7f, 0.0f, 46.7f), Vec3(0.0f), 66.0f));
    EXPECT_FALSE(IsBeyondBoundary(Vec3(0.0f, 0.0f, 66.0f), Vec3(0.0f), 66.0f));
}

// Each landing updates the rate, the height and the distance to the next pitch together. The four
// parts cover a plain landing, the cap on height, an edge to the keeper and a rebound off the
// board.
TEST(AfterTheBat, LandingsRaiseTheRateAndLowerTheArc) {
    BattingStepInput in;
    in.groundStroke = false;
    BallPath path = Hit(200.0f, 20.0f, 20.0f, 3.0f);
    int canBe4or6 = 6;
    const float rate = path.ballProjectileAnglePerSecond;
    BattingStep step;
    for (int frame = 0; frame < 1000 && !step.bounced; ++frame)
        step = BattingBallStep(path, canBe4or6, in, 0.01f);
    ASSERT_TRUE(step.bounced);
    EXPECT_TRUE(step.landedInside);
    EXPECT_EQ(canBe4or6, 4);
    EXPECT_NEAR(path.ballProjectileAnglePerSecond, rate * 1.1f, 1e-3f);
    EXPECT_NEAR(path.ballProjectileHeight, 0.6f, 1e-5f);
    // The starting rate is 180 / 20 * 20 = 180; a tenth more gives 198, so the next hop covers 180
    // / 198 * 20 = 18.2 units.
    EXPECT_NEAR(path.nextPitchDistance, 180.0f / (rate * 1.1f) * 20.0f, 1e-3f);

    // A high arc that would still bounce above 2.5 is cut to 2.2.
    BallPath tall = Hit(200.0f, 20.0f, 20.0f, 15.0f);
    // The result is cleared before each new flight. The loop ends on a bounce, so the flag left
    // from the last one would stop it before its first step.
    step = {};
    for (int frame = 0; frame < 1000 && !step.bounced; ++frame)
        step = BattingBallStep(tall, canBe4or6, in, 0.01f);
    EXPECT_FLOAT_EQ(tall.ballProjectileHeight, 2.2f);

    // Edged to the keeper: the rate is kept and the next pitch does not move.
    BattingStepInput edge = in;
    edge.keeperEdge = true;
    BallPath edged = Hit(95.0f, 15.0f, 10.0f, 1.0f);
    const float edgedRate = edged.ballProjectileAnglePerSecond;
    step = {};
    for (int frame = 0; frame < 1000 && !step.bounced; ++frame)
        step = BattingBallStep(edged, canBe4or6, edge, 0.01f);
    EXPECT_FLOAT_EQ(edged.ballProjectileAnglePerSecond, edgedRate);
    EXPECT_FLOAT_EQ(edged.nextPitchDistance, 0.0f);

    // After the board, each landing bounces to half the height it struck the board at.
    BallPath rebound = Hit(90.0f, 5.0f, 2.0f, 1.0f);
    rebound.reboundedFromBoundary = true;
    rebound.boundaryHeight = 1.2f;
    step = {};
    for (int frame = 0; frame < 1000 && !step.bounced; ++frame)
        step = BattingBallStep(rebound, canBe4or6, in, 0.01f);
    EXPECT_FLOAT_EQ(rebound.ballProjectileHeight, 0.6f);
    // The halved height is stored back, so the next landing starts from 0.6 and halves again.
    EXPECT_FLOAT_EQ(rebound.boundaryHeight, 0.6f);
}

// The deflection sends the ball back the way it came, plus the given angle: 90 + 180 - 12 = 258
// degrees. Speed falls from 18 to 0.9, the arc rate grows by half from 324 to 486, and the height
// is halved.
TEST(AfterTheBat, ThePadsTake95PercentOfTheSpeed) {
    BallPath path = Hit(90.0f, 18.0f, 10.0f, 1.0f);
    PadDeflection(path, -12);
    EXPECT_NEAR(path.horizontalSpeed, 18.0f * 0.05f, 1e-5f);
    EXPECT_FLOAT_EQ(path.ballAngle, 90.0f + 180.0f - 12.0f);
    EXPECT_NEAR(path.ballProjectileAnglePerSecond, 180.0f / 10.0f * 18.0f * 1.5f, 1e-3f);
    EXPECT_FLOAT_EQ(path.ballProjectileHeight, 0.5f);
    EXPECT_TRUE(path.applyBallFiction);
}

// Whatever the start, the ball must slow without ever speeding up, report its stop once, and then
// stay put. A friction factor of zero and a speed already under the rest speed are the cases most
// likely to roll for ever.
TEST(AfterTheBat, RollingBallsSlowAndStop) {
    struct Case {
        const char* what;
        bool pads;
        bool groundStroke;
        float speed;
        float factor;
        float height;
    };
    const Case cases[] = {
        {"ground stroke", false, true, 20.0f, 10.0f, 0.3f},
        {"slow ground stroke", false, true, 3.0f, 10.0f, 0.1f},
        {"off the pads", true, false, 18.0f, 0.0f, 1.0f},
        {"a nudge already slower than the rest speed", false, true, 0.3f, 10.0f, 0.05f},
        {"a ground stroke whose friction was never drawn", false, true, 15.0f, 0.0f, 0.2f},
    };
    for (const Case& c : cases) {
        BallPath path = Hit(230.0f, c.speed, 3.0f, c.height);
        if (c.pads) PadDeflection(path, 5);
        // Set after the pad deflection, so the value of the case is the one in force whatever the
        // deflection did to the path.
        path.speedReduceFactor = c.factor;
        BattingStepInput in;
        in.groundRadius = 1000.0f; // no rope in the way
        in.groundStroke = c.groundStroke;
        int canBe4or6 = 6;
        float last = path.horizontalSpeed;
        bool stopped = false;
        int frames = 0;
        // Allows 200 seconds of play at 60 frames per second; reaching the cap leaves the flag
        // false and fails the check below.
        for (; frames < 60 * 200 && !stopped; ++frames) {
            stopped = BattingBallStep(path, canBe4or6, in, 1.0f / 60.0f).stopped;
            EXPECT_LE(path.horizontalSpeed, last + 1e-6f) << c.what;
            last = path.horizontalSpeed;
        }
        EXPECT_TRUE(stopped) << c.what;
        EXPECT_EQ(path.horizontalSpeed, 0.0f) << c.what;
        EXPECT_NEAR(path.position.y, kBallRadius, 1e-4f) << c.what << ": at rest on the ground";
        // Further steps must not report a second stop or move the ball at all, so the position is
        // compared exactly.
        const Vec3 rest = path.position;
        for (int i = 0; i < 60; ++i)
            EXPECT_FALSE(BattingBallStep(path, canBe4or6, in, 1.0f / 60.0f).stopped);
        EXPECT_EQ(path.position, rest) << c.what;
    }
}

// Friction slows the ball down to kRestSpeed and no further, and it must not lift a ball that is
// already slower, such as 0.2. With a factor of 10, a speed of 10 loses 0.1 in a tenth of a
// second.
TEST(AfterTheBat, FrictionNeverTakesTheBallBelowTheRestSpeedByItself) {
    BallPath path;
    path.horizontalSpeed = 0.41f;
    ApplyRollingFriction(path, 10.0f, 0.5f);
    EXPECT_FLOAT_EQ(path.horizontalSpeed, kRestSpeed);
    path.horizontalSpeed = 0.2f;
    ApplyRollingFriction(path, 10.0f, 0.5f);
    EXPECT_FLOAT_EQ(path.horizontalSpeed, 0.2f);
    path.horizontalSpeed = 10.0f;
    ApplyRollingFriction(path, 10.0f, 0.1f);
    EXPECT_FLOAT_EQ(path.horizontalSpeed, 9.9f);
}

// A ground stroke on grass: how long it takes to reach a 65-unit rope, and where it stops, from the frame
// steps, beside the fielders' prediction of the same roll.
TEST(AfterTheBat, GrassSlowsAGroundStrokeToARealisticRoll) {
    struct Case {
        const char* what;
        float speed;
        float minStop, maxStop;     // where it comes to rest along its track
        float minToRope, maxToRope; // seconds to 65 units; 0 when it never gets there
    };
    const Case cases[] = {
        {"a push", 8.0f, 5.0f, 15.0f, 0.0f, 0.0f},
        {"a soft drive", 15.0f, 20.0f, 30.0f, 0.0f, 0.0f},
        {"a firm drive", 25.0f, 65.0f, 80.0f, 4.0f, 6.0f},
    };
    constexpr float kDt = 1.0f / 60.0f;
    for (const Case& c : cases) {
        BallPath path = Hit(270.0f, c.speed, 3.0f, 0.0f);
        // With no arc rate and no height the ball rolls from the first frame, so the distance
        // measures the slowing alone and not the bounces.
        path.ballProjectileAnglePerSecond = 0.0f;
        path.ballNoOfBounce = 4;
        path.speedReduceFactor = kGroundStrokeSpeedReduceFactor;
        const Vec3 start = path.position;
        BattingStepInput in;
        in.groundRadius = 1000.0f;
        in.groundStroke = true;
        int canBe4or6 = 4;
        float toRope = 0.0f;
        int frames = 0;
        // The step sits in the loop condition, so the body sees the ball after it has moved. That
        // is why the time to the rope counts frames + 1; it is stored once, with 0 meaning not
        // reached.
        for (; frames < 60 * 30 && !BattingBallStep(path, canBe4or6, in, kDt).stopped; ++frames)
            if (toRope == 0.0f && std::fabs(path.position.z - start.z) >= 65.0f)
                toRope = static_cast<float>(frames + 1) * kDt;
        // The heading of 270 runs straight along -z, so the change in z is the whole distance
        // rolled.
        const float stop = std::fabs(path.position.z - start.z);
        EXPECT_GE(stop, c.minStop) << c.what;
        EXPECT_LE(stop, c.maxStop) << c.what;
        if (c.maxToRope > 0.0f) {
            // Without any slowing, 65 units at speed 25 would take 2.6 seconds; the 4 to 6 asked
            // for here show how much the grass takes off.
            EXPECT_GE(toRope, c.minToRope) << c.what;
            EXPECT_LE(toRope, c.maxToRope) << c.what;
        } else {
            EXPECT_EQ(toRope, 0.0f) << c.what;
        }
        // The fielders read the same roll: their predicted resting point is the stepped one within a unit.
        const BallRoll roll{Vec3(start.x, 0.0f, start.z), 270.0f, c.speed,
                            kGroundStrokeSpeedReduceFactor / 100.0f, kGrassDeceleration};
        // A minute lies well past the 30 seconds allowed to the stepped ball, so the prediction
        // has come to rest too. It takes the friction factor divided by 100, and changing one
        // slowing model without the other breaks this match.
        const Vec3 rest = BallPositionAfter(roll, 60.0f);
        EXPECT_NEAR(std::hypot(rest.x - start.x, rest.z - start.z), stop, 1.0f) << c.what;
    }
}

// The same floor as for rolling friction: 0.45 is held at kRestSpeed when a step would take it
// lower, and 0.2 is left alone instead of being raised.
TEST(AfterTheBat, GrassNeverTakesTheBallBelowTheRestSpeedByItself) {
    BallPath path;
    path.horizontalSpeed = 0.45f;
    ApplyGrassResistance(path, 0.1f);
    EXPECT_FLOAT_EQ(path.horizontalSpeed, kRestSpeed);
    path.horizontalSpeed = 0.2f;
    ApplyGrassResistance(path, 0.1f);
    EXPECT_FLOAT_EQ(path.horizontalSpeed, 0.2f);
}

TEST(AfterTheBat, SpeedReduceFactorIsTen) {
    platform::Random random(7);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(DrawSpeedReduceFactor(random), 10.0f);
}

// ---- Throws
// --------------------------------------------------------------------------------------------------

TEST(Throws, EachLandingSlowsAndFlattens) {
    BallPath path = Hit(90.0f, 25.0f, 10.0f, 2.0f);
    ThrowStep step;
    for (int frame = 0; frame < 1000 && !step.bounced; ++frame)
        step = ThrowingBallStep(path, 10.0f, 0.01f);
    ASSERT_TRUE(step.bounced);
    EXPECT_FLOAT_EQ(path.horizontalSpeed, 20.0f);
    EXPECT_FLOAT_EQ(path.ballProjectileAngle, 180.0f);
    // The new rate uses the speed after the loss and the first-bounce distance passed to the step:
    // 20 * 90 / 10 = 180 degrees per second, so the next hop lasts a second and covers 20 units.
    EXPECT_FLOAT_EQ(path.ballProjectileAnglePerSecond, 20.0f * 90.0f / 10.0f);
    EXPECT_FLOAT_EQ(path.ballProjectileHeight, 0.75f);
    // A throw without a first-bounce distance rolls instead of dividing by zero.
    BallPath bad = Hit(90.0f, 25.0f, 1.0f, 0.5f);
    step = {};
    for (int frame = 0; frame < 1000 && !step.bounced; ++frame)
        step = ThrowingBallStep(bad, 0.0f, 0.01f);
    EXPECT_EQ(bad.ballProjectileAnglePerSecond, 0.0f);
}

// ---- The computer's spot
// -------------------------------------------------------------------------------------

TEST(ComputerSpot, OverAfterOverTheRulesHold) {
    platform::Random random(20261223);
    for (bool right : {true, false})
        for (bool sideRight : {true, false}) {
            ComputerSpotInput in;
            in.rightHandedBatsman = right;
            in.bowlerSideRight = sideRight;
            // The left-hander's box is the right-hander's mirrored in x, with the same range along
            // z.
            in.box = right ? SpotBox{Vec3(0.25f, 0.06f, 9.6f), Vec3(-0.6f, 0.06f, 10.3f)}
                           : SpotBox{Vec3(-0.25f, 0.06f, 9.6f), Vec3(0.6f, 0.06f, 10.3f)};
            int fullTosses = 0;
            int stumpBalls = 0;
            for (int over = 0; over < 400; ++over) {
                StraightLineCounters counters; // a new over deletes them
                int straightened = 0;
                for (int ball = 0; ball < 6; ++ball) {
                    // The chance drawn for one ball is fed into the next, and it carries over from
                    // one over to the next because the input outlives the counters.
                    const int previous = in.previousFullTossChance;
                    const ComputerSpot s = ChooseComputerSpot(random, in, counters);
                    in.previousFullTossChance = s.FullTossChance;
                    // A value of 0 or 1 marks a full toss try, and the next draw must then be at
                    // least 3, so two tries never come in a row.
                    if (previous <= 1) {
                        EXPECT_GE(s.FullTossChance, 3);
                    }
                    EXPECT_GE(s.FullTossChance, 0);
                    EXPECT_LT(s.FullTossChance, 20);
                    // The flag always belongs to the spot as bowled.
                    EXPECT_EQ(s.IsFullTossBall, s.spot.z > kFullTossSpotZ);
                    // A stump ball replaces the chosen spot altogether, so its full toss flag has
                    // to be worked out for the new spot and be false.
                    if (s.bowledToStump) {
                        EXPECT_EQ(s.spot, kStumpLineSpot);
                        EXPECT_FALSE(s.IsFullTossBall);
                        ++stumpBalls;
                    }
                    // A ball that is both straightened and sent at the stumps adds one, not two,
                    // which is how it must match the counter checked after the over.
                    straightened += s.straightened || s.bowledToStump;
                    fullTosses += s.IsFullTossBall;
                    // The spot may be pulled up to 6 units shorter than the near edge of the box,
                    // so 3.6 is the lowest z, while the far edge stays the upper limit.
                    EXPECT_GE(s.spot.z, 9.6f - 6.0f - 1e-4f);
                    EXPECT_LE(s.spot.z, 10.3f + 1e-4f);
                    EXPECT_FLOAT_EQ(s.spot.y, 0.06f);
                }
                EXPECT_LE(straightened, 5);
                EXPECT_LE(counters.stumpBallCount, 1);
                EXPECT_EQ(counters.bowlerBowlStraight, straightened);
            }
            // Full tosses are rare but happen; stump balls come about once an over or two.
            EXPECT_GT(fullTosses, 0);
            // Out of 2400 balls fewer than 240 may be full tosses. The wide margins leave room for
            // chance without pinning the exact sequence.
            EXPECT_LT(fullTosses, 2400 / 10);
            EXPECT_GT(stumpBalls, 100);
        }
}

TEST(ComputerSpot, StraightenedLinesBySideAndHand) {
    struct Case {
        bool right;
        bool sideRight;
        float lo;
        float hi;
    };
    // The ranges come in mirrored pairs: changing both hand and side flips the sign, as with -0.15
    // to 0 and 0 to 0.15.
    const Case cases[] = {{false, false, -0.15f, 0.0f},
                          {true, false, -0.6f, -0.2f},
                          {false, true, 0.2f, 0.6f},
                          {true, true, 0.0f, 0.15f}};
    platform::Random random(3);
    for (const Case& c : cases) {
        int redrawn = 0;
        for (int i = 0; i < 300; ++i) {
            // Fresh counters for each draw, or the limit of five straightened balls would soon end
            // the redraws.
            StraightLineCounters counters;
            counters.stumpBallCount = 1; // the over's stump ball is gone: every change is a redraw
            // An x of 2.0 lies outside all four ranges, so a redrawn line cannot be mistaken for
            // one left alone.
            Vec3 spot(2.0f, 0.06f, 5.0f);
            bool straightened = false;
            AvoidWideBall(random, spot, c.right, c.sideRight, counters, &straightened);
            if (!straightened) {
                EXPECT_FLOAT_EQ(spot.x, 2.0f);
                continue;
            }
            ++redrawn;
            EXPECT_GE(spot.x, c.lo);
            EXPECT_LE(spot.x, c.hi);
            EXPECT_FLOAT_EQ(spot.z, 5.0f);
        }
        // r in 0..5 of 0..9.
        EXPECT_GT(redrawn, 130);
        EXPECT_LT(redrawn, 230);
    }
    // After five straightened balls the over's line is left alone.
    StraightLineCounters done;
    done.bowlerBowlStraight = 5;
    for (int i = 0; i < 50; ++i) {
        Vec3 spot(2.0f, 0.06f, 5.0f);
        AvoidWideBall(random, spot, true, true, done);
        EXPECT_FLOAT_EQ(spot.x, 2.0f);
    }
}

TEST(ComputerSpot, SideCorrection) {
    EXPECT_FLOAT_EQ(ApplySideCorrection(Vec3(-0.6f, 0, 5.0f), true, true).x, -0.1f);
    EXPECT_FLOAT_EQ(ApplySideCorrection(Vec3(-0.6f, 0, 6.0f), true, true).x, -0.6f);
    EXPECT_FLOAT_EQ(ApplySideCorrection(Vec3(-0.6f, 0, 5.0f), true, false).x, -0.6f);
    EXPECT_FLOAT_EQ(ApplySideCorrection(Vec3(0.6f, 0, 5.0f), false, false).x, 0.1f);
    EXPECT_FLOAT_EQ(ApplySideCorrection(Vec3(0.5f, 0, 5.0f), false, false).x, 0.5f);
}

TEST(ComputerSpot, FullTossRolls) {
    platform::Random random(11);
    int tries = 0;
    for (int i = 0; i < 2000; ++i) {
        // After a try the draw is limited to 3 to 9, which rules out another try straight away.
        const int after = DrawFullTossChance(random, 0);
        EXPECT_GE(after, 3);
        EXPECT_LE(after, 9);
        // From any other value, such as 5, the draw covers 0 to 19, so 0 or 1 comes up about 200
        // times in 2000.
        tries += DrawFullTossChance(random, 5) <= 1;
    }
    // Two in twenty.
    EXPECT_GT(tries, 130);
    EXPECT_LT(tries, 280);
}

// The yaw is 90 minus the heading, because headings start from +x and yaw from +z. A heading of
// 270 gives -180, which is reported as 180.
TEST(BallProbe, FacesTheDirectionOfTravel) {
    BallPath path;
    path.ballAngle = 90.0f;
    EXPECT_FLOAT_EQ(BallProbeYaw(path), 0.0f);
    path.ballAngle = 270.0f;
    EXPECT_FLOAT_EQ(BallProbeYaw(path), 180.0f);
    path.ballAngle = 0.0f;
    EXPECT_FLOAT_EQ(BallProbeYaw(path), 90.0f);
}

} // namespace
