/*
 * Pins the fielding decisions one function at a time, without a scene: how a fielder reacts, where
 * he meets the ball, which clip he plays, whether he dives and how he throws. Positions, speeds
 * and distances are passed straight in, and many of the tables have entries just either side of a
 * limit. Headings are in degrees, with 270 towards -z, and the random draws use fixed seeds so
 * that a run repeats. The last test flies a throw frame by frame until it arrives.
 */
#include "ground/ball_path.h"
#include "ground/fielding_rules.h"
#include "platform/random.h"

#include <array>
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace cricket {
namespace {

using platform::Vec3;

float Ground(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST(FieldingRules, ReactionSpeedAndWindow) {
    struct Case {
        bool userFields;
        float agility;
        bool userBatsOnHard;
        float speed, window;
    };
    // An agility of 0.2 raises both numbers by a fifth, 7 to 8.4 and 25 to 30, but counts only
    // when the user fields. The hard setting replaces the pair outright, giving a faster fielder
    // with a narrower window.
    const Case cases[] = {
        {false, 0.0f, false, 7.0f, 25.0f}, {false, 0.2f, false, 7.0f, 25.0f}, // the computer has no upgrade
        {true, 0.2f, false, 8.4f, 30.0f},  {true, 0.0f, false, 7.0f, 25.0f},
        {false, 0.0f, true, 8.0f, 20.0f},  {true, 0.2f, true, 8.0f, 20.0f}, // "hard" wins
    };
    for (const Case& c : cases) {
        const FielderReaction r = FielderReactionFor(c.userFields, c.agility, c.userBatsOnHard);
        EXPECT_FLOAT_EQ(r.fielderSpeed, c.speed) << c.userFields << c.agility << c.userBatsOnHard;
        EXPECT_FLOAT_EQ(r.window, c.window) << c.userFields << c.agility << c.userBatsOnHard;
    }
}

TEST(FieldingRules, SmallerAngularDifference) {
    struct Case {
        float a, b, difference;
    };
    // The shorter way round is wanted, so 10 and 350 differ by 20 rather than 340, and 450 is the
    // same heading as 90.
    const Case cases[] = {{10, 350, 20}, {350, 10, 20},  {0, 180, 180},    {90, 450, 0},
                          {-30, 30, 60}, {270, 90, 180}, {359.5f, 0.5f, 1}};
    for (const Case& c : cases)
        EXPECT_NEAR(AngleDifference(c.a, c.b), c.difference, 1e-3f) << c.a << " " << c.b;
}

// Shared set-up for the chase tests: the ball starts at z = 9 in a round field of radius 66
// centred on 0. Along heading 270 a point s from the start has z = 9 - s, so the track meets the
// rope at s = 75.
ChasePointInput Track(float ballAngle, const Vec3& fielder, float firstLanding) {
    ChasePointInput in;
    in.origin = Vec3(0.0f, 0.0f, 9.0f);
    in.ballAngle = ballAngle;
    in.fielder = fielder;
    in.firstLanding = firstLanding;
    in.groundCentre = Vec3(0.0f);
    in.groundRadius = 66.0f;
    return in;
}

TEST(FieldingRules, ChasePointIsTheFootOfThePerpendicular) {
    // Straight back past the bowler (heading 270: towards -z); a fielder 20 degrees off the track, 30 away.
    const float off = 20.0f * platform::kDegToRad;
    const Vec3 fielder(30.0f * std::sin(off), 0.0f, 9.0f - 30.0f * std::cos(off));
    const ChasePoint p = FielderChasePoint(Track(270.0f, fielder, 50.0f));
    // 30 * cos(20) is about 28.2, short of the landing at 50, so none of the later corrections may
    // touch it.
    EXPECT_NEAR(p.along, 30.0f * std::cos(off), 1e-3f);
    EXPECT_NEAR(p.point.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.point.z, 9.0f - p.along, 1e-3f);
    EXPECT_FALSE(p.movedToLanding);
    EXPECT_EQ(p.stepsBack, 0);
    EXPECT_FALSE(p.pulledIn);
}

TEST(FieldingRules, ChasePointBeyondTheLandingComesBackToIt) {
    const ChasePoint p = FielderChasePoint(Track(270.0f, Vec3(0.0f, 0.0f, 9.0f - 45.0f), 30.0f));
    EXPECT_TRUE(p.movedToLanding);
    EXPECT_NEAR(p.along, 30.0f, 1e-4f);
    // A ground stroke (no landing given) is met on its track where he stands.
    const ChasePoint rolling = FielderChasePoint(Track(270.0f, Vec3(0.0f, 0.0f, 9.0f - 45.0f), 0.0f));
    EXPECT_FALSE(rolling.movedToLanding);
    EXPECT_NEAR(rolling.along, 45.0f, 1e-4f);
}

TEST(FieldingRules, LandingOutsideTheFieldStepsBackInsideTheRopeTwoUnitsAtATime) {
    // The track leaves the rope (radius 66 about the centre) 75 along; the landing is at 80 and the foot of
    // the perpendicular beyond it.
    const ChasePointInput in = Track(270.0f, Vec3(0.0f, 0.0f, -76.0f), 80.0f);
    // The foot is 85 along and the landing 80, so the landing is taken first. That is z = -71,
    // outside the rope, hence the steps back.
    const ChasePoint p = FielderChasePoint(in);
    EXPECT_TRUE(p.movedToLanding);
    EXPECT_EQ(p.stepsBack, 3); // 80 -> 78 -> 76 -> 74
    EXPECT_NEAR(p.alongInsideRope, 74.0f, 1e-4f);
    const auto fromCentre = [&](float along) {
        return Ground(AlongHeading(in.origin, 270.0f, along), Vec3(0.0f));
    };
    EXPECT_LE(fromCentre(p.alongInsideRope), 66.0f);
    // The two checks bracket the stop: 74 along lies 65 from the centre and 76 lies 67, so one
    // step fewer would still be outside.
    EXPECT_GT(fromCentre(p.alongInsideRope + 2.0f), 66.0f);
    // ... then in until the ball need not roll closer than 3 to the rope.
    EXPECT_TRUE(p.pulledIn);
    EXPECT_NEAR(Ground(p.point, Vec3(0.0f)), 63.0f, 1e-3f);
    // 63 from the centre is z = -63, which is 72 along. alongInsideRope keeps the 74 from before
    // this last move, so the two fields differ here.
    EXPECT_NEAR(p.along, 72.0f, 1e-3f);
}

TEST(FieldingRules, CatchOrChaseByTheTwoTimes) {
    // The catching spot is 1 short of the landing: (51 - 1) / 25 is 2 s. Nearer than 1 the time is
    // held at 0, and a ball with no speed never arrives, hence infinity.
    EXPECT_NEAR(BallTimeToCatchingSpot(51.0f, 25.0f), 2.0f, 1e-5f);
    EXPECT_NEAR(BallTimeToCatchingSpot(0.5f, 25.0f), 0.0f, 1e-5f);
    EXPECT_TRUE(std::isinf(BallTimeToCatchingSpot(30.0f, 0.0f)));
    struct Case {
        float run, ball;
        bool catchIt;
    };
    // A tie goes to the catch.
    for (const Case& c : {Case{1.9f, 2.0f, true}, Case{2.0f, 2.0f, true}, Case{2.1f, 2.0f, false}})
        EXPECT_EQ(GoesForCatch(c.run, c.ball), c.catchIt) << c.run;
}

TEST(FieldingRules, CatchClipByHeight) {
    struct Case {
        float height, sideways;
        const char* clip;
    };
    // Each height limit belongs to the clip above it: 2.0 is still a high catch, 1.33 a chest
    // catch and 0.7 a hip catch. At height 1 a sideways offset of 0.4 in either direction
    // overrides the hip catch, while 0.3 does not.
    const Case cases[] = {{2.4f, 0, "highCatch"},     {2.0f, 0, "highCatch"},  {1.99f, 0, "chestCatch"},
                          {1.33f, 0, "chestCatch"},   {1.0f, 0, "hipCatch"},   {0.7f, 0, "hipCatch"},
                          {0.69f, 0, "lowCatch"},     {0.1f, 0, "lowCatch"},   {1.0f, 0.4f, "sideCatch"},
                          {1.0f, -0.4f, "sideCatch"}, {1.0f, 0.3f, "hipCatch"}};
    for (const Case& c : cases)
        EXPECT_EQ(CatchClipFor(c.height, c.sideways), c.clip) << c.height << " " << c.sideways;
}

TEST(FieldingRules, PickupClipByNextPitchAndHeight) {
    struct Case {
        float nextPitch, fielderDistance, height;
        const char* clip;
    };
    // Distance comes before height: with the pitch 1.5 in front of him the height of 1.8 is
    // ignored, but at 2 the height decides again. The clips differ from CatchClipFor, which has a
    // chest catch at 1.33 where this one gives a side catch.
    const Case cases[] = {{30.0f, 31.5f, 1.8f, "lowCatch"}, // the ball pitches at his feet
                          {30.0f, 40.0f, 0.5f, "lowCatch"},   {30.0f, 40.0f, 0.7f, "hipCatch"},
                          {30.0f, 40.0f, 1.33f, "sideCatch"}, {30.0f, 40.0f, 1.99f, "sideCatch"},
                          {30.0f, 40.0f, 2.0f, "highCatch"},  {30.0f, 32.0f, 2.0f, "highCatch"}};
    for (const Case& c : cases)
        EXPECT_EQ(PickupClipFor(c.nextPitch, c.fielderDistance, c.height), c.clip)
            << c.fielderDistance << " " << c.height;
}

TEST(FieldingRules, PickupStartsSevenFramesBeforeTheBallArrives) {
    struct Case {
        float distance, speed;
        bool start;
    };
    // 7 frames of 0.04 s at 10 units/s is 2.8 units; the hands reach 1 more.
    const Case cases[] = {
        {3.7f, 10, true}, {3.9f, 10, false}, {0.9f, 0, true}, {1.1f, 0, false}, {1.5f, 5, true}};
    for (const Case& c : cases)
        EXPECT_EQ(ShouldStartPickup(c.distance, c.speed), c.start) << c.distance << " " << c.speed;
}

TEST(FieldingRules, DiveOnlyNearTheRopeForALowBallThatBeatsHim) {
    DiveInput base;
    base.distanceToChasePoint = 3.0f; // 0.43 s away for him
    base.horizontalSpeed = 25.0f;
    base.fielderSpeed = 7.0f;
    base.ballDistanceToChasePoint = 8.0f; // 0.32 s: the ball is there first
    base.ballHeight = 0.2f;
    base.fielderDistanceFromCentre = 63.0f;
    base.groundRadius = 66.0f;
    // The base case must dive, otherwise the refusals below would prove nothing about the one
    // condition each of them changes.
    EXPECT_TRUE(ShouldDive(base));
    struct Change {
        const char* what;
        void (*apply)(DiveInput&);
    };
    // With the ball 20 away it needs 0.8 s against his 0.43, so he has no need to dive. At 61 from
    // the centre he is 5 from the rope instead of 3.
    const Change changes[] = {
        {"too close", [](DiveInput& d) { d.distanceToChasePoint = 2.0f; }},
        {"too far", [](DiveInput& d) { d.distanceToChasePoint = 5.0f; }},
        {"chosen to take it", [](DiveInput& d) { d.chosenToTakeTheBall = true; }},
        {"he is there first", [](DiveInput& d) { d.ballDistanceToChasePoint = 20.0f; }},
        {"already past", [](DiveInput& d) { d.ballPassedChasePoint = true; }},
        {"too high", [](DiveInput& d) { d.ballHeight = 0.5f; }},
        {"far from the rope", [](DiveInput& d) { d.fielderDistanceFromCentre = 61.0f; }},
    };
    for (const Change& c : changes) {
        DiveInput in = base;
        c.apply(in);
        EXPECT_FALSE(ShouldDive(in)) << c.what;
    }
}

TEST(FieldingRules, NearestFielderWithinTheScanDistance) {
    const std::array<Vec3, 4> places = {Vec3(10, 0, 0), Vec3(0, 0, 5), Vec3(-3, 0, 0), Vec3(0, 0, -20)};
    const Vec3 ball(0.0f, 0.4f, 0.0f);
    // An empty mask lets everyone in; otherwise a place counts only where its entry is true. With
    // the man at 3 masked out the one at 5 is next, and a scan distance of 4 then leaves nobody,
    // which is -1.
    EXPECT_EQ(NearestFielderIndex(places, {}, ball, 100.0f), 2);
    const std::array<bool, 4> notTheNearest = {true, true, false, true};
    EXPECT_EQ(NearestFielderIndex(places, notTheNearest, ball, 100.0f), 1);
    EXPECT_EQ(NearestFielderIndex(places, notTheNearest, ball, 4.0f), -1);
    const std::array<bool, 4> nobody = {false, false, false, false};
    EXPECT_EQ(NearestFielderIndex(places, nobody, ball, 100.0f), -1);
}

TEST(FieldingRules, InterceptionMeetsTheBallOrLosesItToTheRope) {
    // Rolling straight at him: he runs in and meets it on its track, no later than it gets there.
    BallRoll roll{Vec3(0.0f, 0.0f, 9.0f), 270.0f, 15.0f, 0.1f};
    const Vec3 fielder(0.0f, 0.0f, -21.0f);
    Interception at = InterceptBall(roll, fielder, 7.0f, Vec3(0.0f), 66.0f);
    EXPECT_TRUE(at.reachable);
    EXPECT_NEAR(at.point.x, 0.0f, 1e-3f);
    EXPECT_GT(at.point.z, fielder.z);
    EXPECT_LT(at.point.z, 9.0f);
    // He need not cover the last 0.5, so his run less that must fit into the time at 7 units/s.
    EXPECT_LE(Ground(at.point, fielder) - 0.5f, 7.0f * at.seconds + 1e-3f);
    EXPECT_NEAR(Ground(BallPositionAfter(roll, at.seconds), at.point), 0.0f, 1e-3f);
    // A fast ball with no friction, well wide of a fielder on the rope's far side: lost to the rope.
    roll = BallRoll{Vec3(0.0f, 0.0f, 9.0f), 270.0f, 30.0f, 0.0f};
    // The ball covers the 75 to the rope in 2.5 s, in which he runs 17.5, and its track is 40 away
    // from him.
    at = InterceptBall(roll, Vec3(40.0f, 0.0f, 9.0f), 7.0f, Vec3(0.0f), 66.0f);
    EXPECT_FALSE(at.reachable);
    EXPECT_NEAR(Ground(at.point, Vec3(0.0f)), 66.0f, 2.0f);
    // A ball at rest is fetched where it lies.
    roll = BallRoll{Vec3(5.0f, 0.0f, -10.0f), 30.0f, 0.0f, 0.1f};
    at = InterceptBall(roll, Vec3(20.0f, 0.0f, -10.0f), 7.0f, Vec3(0.0f), 66.0f);
    EXPECT_TRUE(at.reachable);
    EXPECT_LT(Ground(at.point, Vec3(5.0f, 0.0f, -10.0f)), 1e-3f);
}

TEST(FieldingRules, LongThrowsBounceFiveTimesInNine) {
    platform::Random random(3);
    const ThrowPlan shortThrow = PlanThrow(30.0f, random);
    EXPECT_FLOAT_EQ(shortThrow.length, 31.0f);
    int bounced = 0;
    constexpr int kThrows = 3000;
    for (int i = 0; i < kThrows; ++i) {
        EXPECT_FALSE(PlanThrow(38.9f, random).bounces);
        const ThrowPlan plan = PlanThrow(59.0f, random);
        EXPECT_FLOAT_EQ(plan.length, 60.0f);
        if (plan.bounces) {
            ++bounced;
            EXPECT_GE(plan.firstBounceDistance, 5.0f);
            EXPECT_LE(plan.firstBounceDistance, 30.0f);
        } else {
            // With no bounce the first landing is the full length, the same value the flight test
            // below passes for a throw on the full.
            EXPECT_FLOAT_EQ(plan.firstBounceDistance, 60.0f);
        }
    }
    // Over 3000 throws the standard deviation of the share is about 0.009, so 0.04 leaves ample
    // room for chance.
    EXPECT_NEAR(static_cast<double>(bounced) / kThrows, 5.0 / 9.0, 0.04);
}

TEST(FieldingRules, ThrowClipSpeedWithTheControlUpgrade) {
    EXPECT_FLOAT_EQ(ThrowAnimationSpeed(false, 0.2f), 1.0f);
    EXPECT_FLOAT_EQ(ThrowAnimationSpeed(true, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(ThrowAnimationSpeed(true, 0.2f), 1.25f);
    EXPECT_GT(ThrowAnimationSpeed(true, 1.0f), 0.0f); // never a stopped clip
}

TEST(FieldingRules, FieldPositionsHoldTheSideLeavingOutKeeperAndBowler) {
    struct Case {
        int players, keeper, bowler;
        std::array<int, 11> positions;
    };
    // Nine places come first, then the keeper at index 9 and the bowler at index 10. The others
    // are taken in order, and when they run out the list starts again: with four left, the places
    // go 1, 2, 3, 4, 1 and so on.
    const Case cases[] = {
        {11, 4, 8, {0, 1, 2, 3, 5, 6, 7, 9, 10, 4, 8}},
        {11, 0, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10}},
        {11, 3, 3, {0, 1, 2, 4, 5, 6, 7, 8, 9, 3, 3}}, // a bad match record: the one player twice
        {6, 5, 0, {1, 2, 3, 4, 1, 2, 3, 4, 1, 5, 0}},  // a short side shares the places out
    };
    for (const Case& c : cases) {
        const auto positions = FieldPositionPlayers(c.players, c.keeper, c.bowler);
        EXPECT_EQ(positions, c.positions) << c.players << " " << c.keeper << " " << c.bowler;
        for (int p = 0; p < 9; ++p) {
            EXPECT_NE(positions[static_cast<size_t>(p)], c.bowler);
            EXPECT_NE(positions[static_cast<size_t>(p)], c.keeper);
        }
    }
}

TEST(FieldingRules, CelebrationsAreDrawnFromTheThree) {
    platform::Random random(8);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(std::string(DrawCelebration(random)));
    EXPECT_EQ(seen, (std::set<std::string>{"appeal", "celebration", "celebration2"}));
}

// A throw flies to its receiver on the full, or bounces exactly once when its plan says so.
TEST(FieldingRules, ThrowReachesTheReceiverBouncingOnceWhenTold) {
    struct Case {
        float firstBounce; // 0: on the full
        int bounces;
    };
    const Vec3 from(12.0f, 1.1f, -40.0f);
    const Vec3 to(0.0f, 0.0f, 9.76f);
    const float length = Ground(from, to) + 1.0f;
    for (const Case& c : {Case{0.0f, 0}, Case{6.0f, 1}, Case{12.0f, 1}, Case{length * 0.5f, 1}}) {
        SCOPED_TRACE(c.firstBounce);
        const float first = c.firstBounce > 0.0f ? c.firstBounce : length;
        BallPath path = ThrowPath(from, to, kThrowSpeed, first);
        int bounces = 0;
        bool arrived = false;
        // 400 frames of 0.04 s are 16 s, a limit that turns a throw that never arrives into a
        // failed check instead of an endless loop.
        for (int frame = 0; frame < 400 && !arrived; ++frame) {
            const ThrowFlight step = ThrowBallStep(path, first, to, 0.5f, 0.04f);
            bounces += step.bounced;
            arrived = step.arrived;
            EXPECT_GE(path.position.y, 0.0f);
        }
        EXPECT_TRUE(arrived);
        EXPECT_EQ(bounces, c.bounces);
        EXPECT_LT(path.position.y, 3.5f);
    }
}

} // namespace
} // namespace cricket
