// The stroke rules as tables: swipe sectors and their flags, the stroke choice, timing grades, the perfect
// zone, the stroke's clock, the computer's miss rule, the edge allowance and the hit's flight.
#include "core/match_services.h"
#include "core/records/play_mode.h"
#include "ground/batting_timing.h"
#include "ground/shot_table.h"
#include "platform/random.h"
#include "tests/common/log_capture.h"

#include <cmath>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace cricket {
namespace {

// Counts and lookups work together here: the table holds exactly two entries per stroke name, and
// each name must find both its length and its frame. A new stroke therefore needs both keys and an
// angle row, and a misspelt or leftover key upsets the total.
TEST(ShotTableTest, EveryStrokeHasItsTwoKeysAndAnAngleRow) {
    ShotVariables v;
    v.InitShotVariables();
    EXPECT_EQ(v.optimalShotTable.size(), 2 * StrokeNames().size());
    for (std::string_view stroke : StrokeNames()) {
        SCOPED_TRACE(std::string(stroke));
        float length = 0, frame = 0;
        // A failed lookup would leave zeros behind, so the test stops here instead of judging
        // numbers that were never read.
        ASSERT_TRUE(v.Lookup(stroke, length, frame));
        EXPECT_GT(length, 15.0f);
        EXPECT_GT(frame, 0.0f);
        EXPECT_TRUE(HasAngleRow(stroke));
    }
    float length = 0, frame = 0;
    // Leaving the ball has no contact point, so the lookup reports false and a caller has to check
    // the result before using length or frame.
    EXPECT_FALSE(v.Lookup(kLeaveStroke, length, frame));
    // The keys are plain joins of stroke name and suffix, and some frames are fractional, so they
    // can't be held as integers.
    EXPECT_FLOAT_EQ(v.optimalShotTable.at("OrvikLite_LegGlanceNew" + std::string("OptimalShotFrame")), 17.5f);
    EXPECT_FLOAT_EQ(v.optimalShotTable.at("bt6StraightDriveOptimalShotLength"), 15.7f);
    // The animation clip may be named differently from the stroke: this one gains a suffix while
    // bt6OnDrive passes through unchanged. Table lookups use the stroke name, not the clip name.
    EXPECT_EQ(StrokeClipName("backFootOnDrive"), "backFootOnDrive_new");
    EXPECT_EQ(StrokeClipName("bt6OnDrive"), "bt6OnDrive");
}

TEST(ShotTableTest, SwipeAngleToSectorToFlags) {
    struct Case {
        float angle;
        int sector;
    };
    // Sectors are 45 degrees wide and own their lower edge: 22.5 already belongs to 6, and 67.5 to
    // 0. Sector 7 wraps through zero, from 337.5 up to just under 22.5, which is why 359 and 10
    // agree. Exactly 0 is the exception and gives 5, a sector that sets no flags.
    for (const Case c :
         {Case{0.0f, 5}, Case{10, 7}, Case{359, 7}, Case{337.5f, 7}, Case{22.5f, 6}, Case{45, 6},
          Case{67.5f, 0}, Case{90, 0}, Case{112.5f, 4}, Case{135, 4}, Case{157.5f, 3}, Case{180, 3},
          Case{202.5f, 2}, Case{225, 2}, Case{247.5f, 1}, Case{270, 1}, Case{292.5f, 8}, Case{315, 8}}) {
        EXPECT_EQ(SwipeSector(c.angle), c.sector) << c.angle;
    }
    // Angles run anticlockwise from positive x and stay in the positive range: (0, -1) is 270, not
    // the -90 an arctangent gives.
    EXPECT_NEAR(SwipeAngle(0, -1), 270.0f, 1e-4f);
    EXPECT_NEAR(SwipeAngle(-1, 1), 135.0f, 1e-4f);

    using F = ShotDirection;
    // The first flag goes with positive y, the second with negative y, and the last two are left
    // and right. Sector 4, around 135 degrees, thus sets the first and left. Sector 0, around 90
    // degrees, sets nothing, just like sector 5, so a swipe straight along positive y selects no
    // direction.
    const std::map<int, F> right = {{1, {false, true, false, false}},
                                    {2, {false, true, true, false}},
                                    {3, {false, false, true, false}},
                                    {4, {true, false, true, false}},
                                    {5, {}},
                                    {0, {}},
                                    {6, {true, false, false, true}},
                                    {7, {false, false, false, true}},
                                    {8, {false, true, false, true}}};
    for (const auto& [sector, flags] : right) {
        // The second argument exchanges left and right and leaves the other two flags alone.
        // Sector 4 then yields the flags that sector 6 has without it.
        EXPECT_EQ(SectorFlags(sector, false), flags) << sector;
        F swapped = flags;
        std::swap(swapped.left, swapped.right);
        EXPECT_EQ(SectorFlags(sector, true), swapped) << sector;
    }
}

// A handful of rows of the choice table, one per direction group, at the edges of their conditions.
TEST(ShotTableTest, StrokeChoiceRows) {
    struct Case {
        ShotDirection flags;
        float o, s;
        bool loft;
        const char* type;
        const char* stroke;
    };
    const ShotDirection LU{true, false, true, false}, LD{false, true, true, false},
        RU{true, false, false, true}, RD{false, true, false, true}, R{false, false, false, true},
        L{false, false, true, false}, D{false, true, false, false}, none{}, LR{false, false, true, true};
    // Neighbouring rows pin which side of a limit its exact value falls on. With LD and no loft,
    // an offset of 0.3 still gives bt6CoverDrive and 0.31 gives insideOutCoverDrive; with D and
    // loft, length 14 is the short-ball stroke and 14.1 the power shot. Other pairs differ only in
    // bowler type or loft. Changing < to <= in the chooser should show up here.
    const Case cases[] = {
        {LU, 0, 13.4f, false, "fast", "bt6LateCut"},
        {LU, 0.5f, 14, false, "fast", "lateCutLowHeight"},
        {LU, 0, 14, false, "spin", "reverseSweepSlowBall"},
        {LU, 0, 14, false, "fast", "bt6ReverseSweep"},
        {LD, 0.5f, 12.9f, false, "fast", "OrvikLite_BackFootPunch"},
        {LD, 0.31f, 14, false, "fast", "insideOutCoverDrive"},
        {LD, 0.3f, 14, false, "fast", "bt6CoverDrive"},
        {LD, 0.65f, 14, true, "fast", "OrvikLite_LoftedSquareDrive"},
        {LD, 0.39f, 14, true, "fast", "loftOffSide"},
        {LD, 0.4f, 14, true, "fast", "OrvikLite_TesmondShot"},
        {RU, 0, 15, true, "fast", "OrvikLite_Rampscoop"},
        {RU, 0.5f, 15, false, "fast", "OrvikLite_Brannock_Shot"},
        {RU, 0.1f, 14.5f, false, "fast", "OrvikLite_YorkerLegGlanceNew"},
        {RU, 0.2f, 14, false, "medium", "bt6LegGlance"},
        {RU, 0.2f, 16, false, "spin", "paddleSweep"},
        {RU, 0.18f, 16, false, "medium", "bt6Sweep"},
        {RD, 0.56f, 13, false, "fast", "lowPullShot"},
        {RD, -0.3f, 13, false, "fast", "runDownOnDrive"},
        {RD, 0.0f, 13, false, "fast", "backFootOnDrive"},
        {RD, 0.0f, 14, false, "fast", "bt6OnDrive"},
        {RD, 0.6f, 13.5f, true, "fast", "powerfulSweepShot"},
        {RD, 0.15f, 14, true, "fast", "loftLegSide"},
        {RD, 0.3f, 14, true, "fast", "loftStraight"},
        {R, -0.1f, 15, true, "spin", "lowHookShot"},
        {R, 0.4f, 14, false, "fast", "paddleSweep"},
        {R, 0.2f, 12, false, "fast", "lowPullShot"},
        {LR, 0.2f, 12, false, "fast", "lowPullShot"},
        {R, 0.2f, 14, false, "fast", "legGlanceYorkerLength"},
        {L, 0.3f, 13.9f, false, "fast", "lateSquareDrive"},
        {L, 0.31f, 12, false, "fast", "bt6OffDrive"},
        {L, 0.31f, 12, true, "fast", "bt6SquareCut"},
        {L, 0.5f, 15, true, "fast", "frontFootOffDrive"},
        {D, 0.3f, 13.5f, false, "fast", "backFootStraightDrive"},
        {D, 0.1f, 16, true, "fast", "loftStraight"},
        {D, 0.2f, 14.1f, true, "fast", "straightDrivePowerShot"},
        {D, 0.2f, 14, true, "fast", "loftStraightShortBall"},
        {none, 0, 14.9f, false, "fast", "backFootDefenseHighBall"},
        {none, 0, 16, false, "fast", "bt6Defense"},
    };
    for (const Case& c : cases) {
        // A fresh input per row keeps the fields not set here, such as creaseLineX, at their
        // defaults, so no row depends on the one before.
        StrokeChoiceInput in;
        in.flags = c.flags;
        in.lineOffset = c.o;
        in.spotLength = c.s;
        in.loft = c.loft;
        in.bowlerType = c.type;
        EXPECT_EQ(ChooseStroke(in).stroke, c.stroke) << "o " << c.o << " s " << c.s << " loft " << c.loft;
    }
    // Length 16 without a direction gave bt6Defense in the table. Here creaseLineX is moved to
    // -0.7 as well, and the defence goes to the off side.
    StrokeChoiceInput wide;
    wide.spotLength = 16;
    wide.creaseLineX = -0.7f;
    EXPECT_EQ(ChooseStroke(wide).stroke, "frontFootOffSideDefense");
    // The glance flag is returned beside the stroke name, so a caller that reads only the name
    // misses it.
    StrokeChoiceInput rightOnly;
    rightOnly.flags = R;
    EXPECT_TRUE(ChooseStroke(rightOnly).squareLegGlance);
    // Negating the three positions and changing the hand leaves the offset at 0.5. The offset is
    // thus relative to the batsman's own side, and one choice table can serve both hands.
    EXPECT_EQ(LineOffset("right", 0.3f, 0.3f, -0.5f), 0.5f);
    EXPECT_EQ(LineOffset("left", -0.3f, -0.3f, 0.5f), 0.5f);
    EXPECT_EQ(LineOffset("", 1.0f, 0.3f, -0.5f), 0.0f);
}

TEST(BattingTimingTest, GradeBands) {
    struct Case {
        float m;
        bool perfect, mistimed;
        float fb, speed; // -1: unchanged
        const char* text;
    };
    // The second argument of GradeTiming is the half-width of the perfect band, and both ends, -5
    // and 5, count as perfect. Beyond it the two sides differ: -5.5 to -30 is not mistimed and
    // sets both multipliers to 1, while 5.5 to 30 is mistimed with the speed left unchanged. The
    // limits at 30 and 65 belong to the milder band on either side.
    const float p = 5;
    for (const Case& c :
         {Case{0, true, false, -1, 1.2f, "539"}, Case{-5, true, false, -1, 1.2f, "539"},
          Case{5, true, false, -1, 1.2f, "539"}, Case{-66, false, true, 0.7f, 0.9f, "540"},
          Case{-65, false, true, 0.9f, 0.95f, "541"}, Case{-31, false, true, 0.9f, 0.95f, "541"},
          Case{-30, false, false, 1, 1, "541 - 542"}, Case{-5.5f, false, false, 1, 1, "541 - 542"},
          Case{66, false, true, 0.7f, 0.9f, "543"}, Case{65, false, true, 0.9f, 0.95f, "544"},
          Case{30.5f, false, true, 0.9f, 0.95f, "544"}, Case{30, false, true, 1, -1, "545"},
          Case{5.5f, false, true, 1, -1, "545"}}) {
        const TimingGrade g = GradeTiming(c.m, p);
        SCOPED_TRACE(c.m);
        EXPECT_EQ(g.perfectShot, c.perfect);
        EXPECT_EQ(g.mistimedShot, c.mistimed);
        EXPECT_FLOAT_EQ(g.firstBounceMultiplier, c.fb);
        // Callers must test for -1 before multiplying, as using it as a factor would reverse the
        // ball's speed.
        EXPECT_FLOAT_EQ(g.horizontalSpeedMultiplier, c.speed);
        EXPECT_EQ(g.text, c.text);
    }
    // The meter is not simply proportional: 2 becomes 40, a rate of 20, but at that rate -20 would
    // be -400 instead of -100.
    EXPECT_FLOAT_EQ(MeterValue(-20), -100);
    EXPECT_FLOAT_EQ(MeterValue(2), 40);
}

TEST(BattingTimingTest, PerfectZoneAndAbility) {
    // On hard the zone comes from 20 x 70 x 0.002 = 2.8, which ends up as the whole number 3.
    EXPECT_EQ(PerfectZoneFor(70, "hard").btmPerfectValue, 3);
    EXPECT_EQ(PerfectZoneFor(70, "medium").btmPerfectValue, 5);
    EXPECT_EQ(PerfectZoneFor(70, "easy").btmPerfectValue, 23);
    // Abilities 10 and 30 share one zone, so on easy a very weak batsman is not punished with an
    // ever smaller one.
    EXPECT_EQ(PerfectZoneFor(10, "easy").btmPerfectValue, PerfectZoneFor(30, "easy").btmPerfectValue);
    EXPECT_EQ(PerfectZoneFor(30, "hard").btmPerfectValue, 3); // 20 x 30 x 0.002 = 1.2, at least 2.5
    EXPECT_FLOAT_EQ(BattingAbility(3, "2"), 68);
    EXPECT_FLOAT_EQ(BattingAbility(4, "1"), 59);
    // Text that is not a number still produces an ability instead of an error.
    EXPECT_FLOAT_EQ(BattingAbility(7, "junk"), 55);
}

TEST(BattingTimingTest, StrokeClockAndItsSpeedStayWithinBounds) {
    // A length of 17.5 at speed 17.5 takes 1.0 second. Ten frames last 0.4 seconds, which is 25
    // frames a second. The swing would have to start at 0.6, and activation comes 0.1 earlier, at
    // 0.5.
    const StrokeTiming t = TimeStroke(17.5f, 10, 17.5f);
    EXPECT_FLOAT_EQ(t.optimalShotTime, 1.0f);
    EXPECT_FLOAT_EQ(t.batReachingTimeForOptimalShotLength, 0.4f);
    EXPECT_FLOAT_EQ(t.optimalShotActivationTime, 0.5f);
    // The ball at 10.5 has 7 left to the contact length, 0.4 seconds at speed 17.5. Ten frames
    // need the same 0.4 seconds, so the animation plays at normal speed.
    EXPECT_NEAR(WantedAnimationSpeed(10, 17.5f, 10.5f, 17.5f), 1.0f, 1e-5f);
    // The ball at, or past, the contact length, a stopped ball, a nearly-there ball: never a division by
    // zero, a negative or an unbounded speed.
    for (const float d : {17.5f, 18.0f, 17.49f, 30.0f})
        EXPECT_FLOAT_EQ(WantedAnimationSpeed(10, 17.5f, d, 17.5f), kMaxStrokeSpeed) << d;
    // Only the bounds are fixed for a stopped ball, not the value. Zero is excluded because it
    // would freeze the stroke halfway.
    const float stopped = WantedAnimationSpeed(10, 17.5f, 5, 0);
    EXPECT_GT(stopped, 0.0f);
    EXPECT_LE(stopped, kMaxStrokeSpeed);
}

TEST(BattingTimingTest, MissRuleSkipsItsEmptyRangeForLongMatches) {
    // The capture has to exist before the rule runs, since it is what shows that no warning or
    // error was logged in the long matches.
    testing_common::LogCapture logs;
    for (const int overs : {60, 90}) {
        platform::Random random(3);
        MissRuleInput in;
        in.testMatch = true;
        in.totalOvers = overs;
        // The dot count is far above the 59 used further down, so the refusal here is not down to
        // too few dot balls.
        in.counterDot = 1000;
        for (int i = 0; i < 200; ++i)
            EXPECT_FALSE(ComputerMissesStroke(in, random));
    }
    EXPECT_FALSE(logs.HasWarningOrError());
    // A new generator with a fixed seed makes the count below repeatable and independent of how
    // many draws the long matches used.
    platform::Random random(3);
    MissRuleInput in;
    in.totalOvers = 20;
    in.counterDot = 59;
    int misses = 0;
    for (int i = 0; i < 1000; ++i)
        misses += ComputerMissesStroke(in, random);
    // The band accepts a miss rate between 25 and 45 percent, wide enough to outlast a change in
    // the order of draws.
    EXPECT_GT(misses, 250);
    EXPECT_LT(misses, 450);
    // Only the batsman's position changes. At a miss rate of even 25 percent, 100 tries without a
    // miss would be practically impossible, so this position must rule misses out.
    in.batsmanX = 0.3f;
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(ComputerMissesStroke(in, random));
}

// An in-memory profile for the edge counters. Keys are copied into owned strings, so a caller's
// string_view need not outlive the call, and the map is searched by std::string because its
// default ordering takes no string_view.
class MapProfile : public MatchProfile {
public:
    int GetInt(std::string_view key, int def) const override {
        const auto it = ints.find(std::string(key));
        return it == ints.end() ? def : it->second;
    }
    void SetInt(std::string_view key, int value) override { ints[std::string(key)] = value; }
    bool HasKey(std::string_view key) const override { return ints.count(std::string(key)) > 0; }
    void DeleteKey(std::string_view key) override { ints.erase(std::string(key)); }
    // Strings are not stored: each request reports failure and leaves the output argument as it
    // was.
    bool GetString(std::string_view, std::string&) const override { return false; }
    std::map<std::string, int> ints;
};

TEST(BattingTimingTest, EdgeAllowancePerMatch) {
    platform::Random random(1);
    struct Case {
        bool oneOver;
        int allowed;
    };
    for (const Case c : {Case{false, 4}, Case{true, 2}}) {
        // The allowance lives in the profile, not in the input, so each case needs its own.
        // Sharing one would start the one-over case with four edges already spent.
        MapProfile profile;
        EdgeAllowanceInput in;
        in.playMode = PlayMode::kQuickMatch;
        in.oneOverMatch = c.oneOver;
        int edges = 0;
        // Twenty requests overrun either limit. The counters must then equal the edges granted, 4
        // or 2, and not the requests made.
        for (int i = 0; i < 20; ++i)
            edges += CanProduceEdge(in, profile, random);
        EXPECT_EQ(edges, c.allowed);
        // The default of -1 tells a counter that was never written from one that stands at zero.
        EXPECT_EQ(profile.GetInt("perMatchEdgeCount0", -1), c.allowed);
        EXPECT_EQ(profile.GetInt("newUserEdgeCount", -1), c.allowed);
    }
    // Test match: at most two a match, by chance; the new-user counter stops after five.
    MapProfile profile;
    profile.SetInt("newUserEdgeCount", 5);
    EdgeAllowanceInput test;
    test.playMode = PlayMode::kTestMatch;
    test.testMatch = true;
    int edges = 0;
    // Each grant depends on chance, so many tries are needed to reach the limit of two; the 498
    // refusals must not raise any counter.
    for (int i = 0; i < 500; ++i)
        edges += CanProduceEdge(test, profile, random);
    EXPECT_EQ(edges, 2);
    EXPECT_EQ(profile.GetInt("newUserEdgeCount", -1), 5);
}

TEST(BattingTimingTest, HitFlightByGroupIsFiniteAndOnItsCourse) {
    platform::Random random(9);
    for (std::string_view stroke : StrokeNames()) {
        for (const bool loft : {false, true}) {
            // Zero height is the edge case: the flight must still have a positive height and a
            // finite turning rate, with no division by zero.
            for (const float height : {0.0f, 0.3f, 1.4f}) {
                HitInput in;
                in.stroke = stroke;
                in.loft = loft;
                in.meetingHeight = height;
                // The base angle is chosen first because the flight takes it as an input.
                in.ballAngle = BaseBallAngle(stroke, false, false, 1, random);
                const HitFlight f = HitFlightFor(in, random);
                SCOPED_TRACE(std::string(stroke) + (loft ? " lofted" : "") + " h " + std::to_string(height));
                EXPECT_TRUE(std::isfinite(f.ballProjectileAnglePerSecond));
                EXPECT_GT(f.firstBounce, 0.0f);
                EXPECT_GT(f.horizontalSpeed, 0.0f);
                EXPECT_GT(f.ballProjectileHeight, 0.0f);
                if (IsDefensiveStroke(stroke)) {
                    // Defensive strokes ignore the angle passed in and the loft flag: the ball
                    // goes along 270 and bounces within 4.2. That is why they are tested before
                    // the lofted range, which also leaves out late cuts.
                    EXPECT_FLOAT_EQ(f.ballProjectileAngle, 270.0f);
                    EXPECT_LE(f.firstBounce, 3.0f * 1.4f + 1e-4f);
                } else if (loft && GroupOf(stroke) != StrokeGroup::LateCut) {
                    EXPECT_GE(f.firstBounce, 40.0f);
                    EXPECT_LT(f.firstBounce, 105.0f);
                }
            }
        }
    }
    // The computer's lofted strokes clear the rope often: the six chance is 3.5 plus twice cv / 10.
    int sixes = 0;
    for (int i = 0; i < 400; ++i) {
        HitInput in;
        in.stroke = "loftStraight";
        in.loft = true;
        in.confidence = 5;
        // A first bounce at 80 or beyond counts as a six here. More than 120 of 400 asks for a
        // share above 30 percent.
        sixes += HitFlightFor(in, random).firstBounce >= 80.0f;
    }
    EXPECT_GT(sixes, 120);
    // The mirror is 180 minus the angle, brought back into the positive range: 180 - 270 = -90
    // becomes 270, and 180 - 200 = -20 becomes 340. Straight shots therefore keep their course.
    EXPECT_FLOAT_EQ(MirrorForLeftHander(0), 180);
    EXPECT_FLOAT_EQ(MirrorForLeftHander(270), 270);
    EXPECT_FLOAT_EQ(MirrorForLeftHander(200), 340);
}

} // namespace
} // namespace cricket
