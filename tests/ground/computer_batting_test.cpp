/*
 * Exercises the computer batsman's choice of stroke piece by piece and then as a whole. A ball may
 * be aimed at a gap or a fielder by scanning the ring and turning the chosen bearing into
 * direction flags; otherwise the flags come from the ball's line and may be varied, while the loft
 * is decided separately. ScriptedDraws replaces the random source, so the tests list draws in the
 * order the code takes them, and an unexpected extra draw fails. The last parts cover reading the
 * match state and the upgrade factors.
 */
#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "ground/computer_batting.h"
#include "platform/random.h"
#include "tests/common/log_capture.h"

#include <cmath>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace cricket {

// This sits outside the unnamed namespace so that gtest can find it through the argument's
// namespace and print the flags as letters when a comparison fails.
std::ostream& operator<<(std::ostream& out, const DirectionFlags& f) {
    return out << (f.up ? "U" : "") << (f.down ? "D" : "") << (f.left ? "L" : "") << (f.right ? "R" : "")
               << (!f.up && !f.down && !f.left && !f.right ? "none" : "");
}

namespace {

// Hands out the draws a case scripts, checks each lies in the range asked for and records the ranges, so a
// case can also assert how many draws a rule makes.
class ScriptedDraws final : public BattingDraws {
public:
    // Braces pick this constructor, so one number in braces scripts one draw and empty braces
    // script none, which makes any draw a failure. The vector constructor serves scripts kept in a
    // table and is called with parentheses.
    ScriptedDraws(std::initializer_list<int> values) : values_(values) {}
    explicit ScriptedDraws(std::vector<int> values) : values_(std::move(values)) {}
    int Int(int min, int max) override {
        // Recorded before the script is consulted, so that ranges counts unscripted draws too and
        // its size is the number of the failing draw.
        ranges.emplace_back(min, max);
        if (next_ >= values_.size()) {
            ADD_FAILURE() << "unscripted draw " << ranges.size() << " in [" << min << ", " << max << ")";
            // Returning min keeps the value in range, so the code under test carries on after the
            // recorded failure.
            return min;
        }
        const int value = values_[next_++];
        EXPECT_GE(value, min) << "draw " << next_;
        EXPECT_LT(value, max) << "draw " << next_;
        return value;
    }
    size_t used() const { return next_; }
    bool allUsed() const { return next_ == values_.size(); }
    std::vector<std::pair<int, int>> ranges;

private:
    std::vector<int> values_;
    size_t next_ = 0;
};

DirectionFlags Flags(std::string_view letters) {
    DirectionFlags f;
    for (const char c : letters) {
        if (c == 'U') f.up = true;
        if (c == 'D') f.down = true;
        if (c == 'L') f.left = true;
        if (c == 'R') f.right = true;
    }
    return f;
}

// Every fielder out on the rope: nobody in the inner ring.
std::array<platform::Vec3, kComputerBattingFielders> FieldOnTheRope() {
    std::array<platform::Vec3, kComputerBattingFielders> field{};
    for (int i = 0; i < kComputerBattingFielders; ++i) {
        // The fielders stand 40 degrees apart on a circle of radius 60 about the origin, well
        // beyond the 45 that limits the ring, so a test has in the ring only those it moves there.
        const float a = static_cast<float>(i) * 40.0f * platform::kDegToRad;
        field[i] = platform::Vec3(60.0f * std::cos(a), 0.0f, 60.0f * std::sin(a));
    }
    return field;
}

// A fielder `distance` from the batsman at (0, 0, 9) along `bearing`.
platform::Vec3 AtBearing(float bearing, float distance) {
    // Bearing 0 is +x (the right-hander's leg side), 90 is +z (behind the batsman), 270 towards the bowler.
    const float a = bearing * platform::kDegToRad;
    // The batsman's z of 9 is added, so bearing 270 at distance 20 gives (0, 0, -11).
    return platform::Vec3(distance * std::cos(a), 0.0f, 9.0f + distance * std::sin(a));
}

// ---- Gap aiming

TEST(ComputerBattingGap, BearingsOfFieldersFromTheBatsman) {
    const platform::Vec3 batsman(0, 0, 9);
    const struct {
        platform::Vec3 fielder;
        float bearing;
    } cases[] = {
        {{0, 0, -40}, 270}, // straight back past the bowler
        {{30, 0, 9}, 0},    // square on a right-hander's leg side
        {{-30, 0, 9}, 180}, // square on the off side
        {{0, 0, 40}, 90},   // fine, behind the batsman
        {{20, 5, -11}, 315}, {{-20, 0, 29}, 135},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(FielderBearing(batsman, c.fielder), c.bearing, 1e-3f)
            << c.fielder.x << "," << c.fielder.z;
        // The round trip shows that AtBearing and FielderBearing agree, which the later tests need
        // when they place fielders by bearing.
        EXPECT_NEAR(FielderBearing(batsman, AtBearing(c.bearing, 25)), c.bearing, 1e-3f);
    }
}

TEST(ComputerBattingGap, TheInnerRingIsMeasuredOnTheGroundFromTheCentre) {
    std::array<platform::Vec3, kComputerBattingFielders> field = FieldOnTheRope();
    // The centre is off the origin so that measuring from the wrong point fails: field[1] at x =
    // 46.9 is inside only from the centre, and field[4] at z = -42 is outside only from it.
    const platform::Vec3 centre(2, 0, 3);
    field[1] = centre + platform::Vec3(44.9f, 0, 0);     // just inside
    field[4] = centre + platform::Vec3(0, 0, -45.0f);    // on the ring: outside
    field[6] = centre + platform::Vec3(0, 30.0f, 10.0f); // high in the air, near on the ground
    EXPECT_EQ(AiFieldScan(field, centre), (std::vector<int>{2, 7}));
    EXPECT_TRUE(AiFieldScan(FieldOnTheRope(), platform::Vec3(0)).empty());
}

TEST(ComputerBattingGap, ScannedBearingsAreSortedAndOnlyTheScannedFielders) {
    std::array<platform::Vec3, kComputerBattingFielders> field = FieldOnTheRope();
    field[0] = AtBearing(300, 20);
    field[3] = AtBearing(30, 20);
    field[8] = AtBearing(200, 20);
    // Fielder numbers count from 1, as in the result of AiFieldScan: 1, 4 and 9 are the indices 0,
    // 3 and 8, with bearings 300, 30 and 200 before sorting.
    const std::vector<float> bearings = ScanForUserFielders(platform::Vec3(0, 0, 9), field, {1, 4, 9, 12});
    ASSERT_EQ(bearings.size(), 3u); // 12 is no fielder
    EXPECT_NEAR(bearings[0], 30, 1e-3f);
    EXPECT_NEAR(bearings[1], 200, 1e-3f);
    EXPECT_NEAR(bearings[2], 300, 1e-3f);
}

TEST(ComputerBattingGap, RefinedListsForEachHalf) {
    // The bearings lie on and just beside 70, 110 and 270. The bounds are added even where a
    // fielder stands on them, so 110 and 270 appear twice in the first list. In the second, 270
    // appears once, as the bound, because a fielder at 270 counts for the first half only; 71 and
    // 109 belong to neither half.
    const std::vector<float> bearings{30, 70, 71, 109, 110, 200, 270, 271, 300};
    // Off the ball's side of a ball outside off: the half from 110 to 270 with both bounds.
    EXPECT_EQ(CheckShotRegion(-0.01f, bearings), (std::vector<float>{110, 110, 200, 270, 270}));
    // Otherwise the half from 270 round through 360 to 70 (430), fine leg-side bearings carried past 360.
    EXPECT_EQ(CheckShotRegion(0.0f, bearings), (std::vector<float>{270, 271, 300, 390, 430, 430}));
    // With no fielders the two bounds remain, so there is still one gap to draw.
    EXPECT_EQ(CheckShotRegion(-1.0f, {}), (std::vector<float>{110, 270}));
    EXPECT_EQ(CheckShotRegion(1.0f, {}), (std::vector<float>{270, 430}));
}

TEST(ComputerBattingGap, TheAimIsTheMiddleOfTheDrawnGap) {
    // Worked row: gap 2 of {270, 300, 390, 430} lies between 390 and 430; its middle 410 becomes
    // 50, and the left-hander's is 180 - 50 = 130. A mirrored result of 0 or less is brought up by
    // 360, as 180 - 235 = -55 gives 305.
    const struct {
        std::vector<float> refined;
        int gap;
        float right, left;
    } cases[] = {
        {{110, 120, 200, 270}, 0, 115, 65},  {{110, 120, 200, 270}, 1, 160, 20},
        {{110, 120, 200, 270}, 2, 235, 305}, {{270, 300, 390, 430}, 0, 285, 255},
        {{270, 300, 390, 430}, 1, 345, 195}, {{270, 300, 390, 430}, 2, 50, 130}, // 410 is taken round to 50
        {{270, 350, 370, 430}, 1, 360, 180}, // exactly 360 stays a real aim, not "none"
        {{110, 180, 180, 270}, 1, 180, 360}, // mirrored to bearing 0, kept as 360
        {{110, 270}, 0, 190, 350},           // an empty half: its middle
        {{270, 430}, 0, 350, 190},
    };
    for (const auto& c : cases) {
        ScriptedDraws right{c.gap}, left{c.gap};
        EXPECT_FLOAT_EQ(MakeAIHitInGap(c.refined, "right", right), c.right) << c.gap;
        EXPECT_FLOAT_EQ(MakeAIHitInGap(c.refined, "left", left), c.left) << c.gap;
        // The gap is drawn from 0 to count - 2.
        ASSERT_EQ(right.ranges.size(), 1u);
        // The upper end is exclusive, so four entries give a draw of 0, 1 or 2, one for each gap.
        EXPECT_EQ(right.ranges[0], std::make_pair(0, static_cast<int>(c.refined.size()) - 1));
    }
    EXPECT_FLOAT_EQ(MirrorForLeftHand(60), 120);
    EXPECT_FLOAT_EQ(MirrorForLeftHand(270), 270);
    EXPECT_FLOAT_EQ(MirrorForLeftHand(90), 90);
}

TEST(ComputerBattingGap, NoGapOrNoFielderMeansNoAimAndNoDraw) {
    ScriptedDraws none{};
    EXPECT_EQ(MakeAIHitInGap({}, "right", none), 0.0f);
    // One bearing encloses no gap. The result 0 stands for no aim, which is why a real aim of 0
    // degrees is returned as 360.
    EXPECT_EQ(MakeAIHitInGap({200}, "left", none), 0.0f);
    EXPECT_EQ(MakeAIHitToFielder({}, "right", none), 0.0f);
    EXPECT_EQ(none.used(), 0u);

    ScriptedDraws pick{2};
    EXPECT_FLOAT_EQ(MakeAIHitToFielder({30, 120, 300}, "right", pick), 300);
    EXPECT_EQ(pick.ranges[0], std::make_pair(0, 3));
    ScriptedDraws pickLeft{0};
    EXPECT_FLOAT_EQ(MakeAIHitToFielder({30, 120, 300}, "left", pickLeft), 150);
}

TEST(ComputerBattingGap, DirectionBandsAtEveryEdge) {
    // Bands are 45 degrees wide with the lower edge included, so 157.5 is already 3 while 157.49
    // is still 4. Band 7 straddles the start of the circle and takes 337.5 to 360 as well as small
    // angles above 0. Exactly 0 gives 5, which sets no direction, and angles below -22.5 or above
    // 360 give 0.
    const struct {
        float angle;
        int code;
    } cases[] = {
        {0, 5},       {0.01f, 7},  {22.49f, 7},  {22.5f, 6},   {67.49f, 6},  {67.5f, 5},
        {112.49f, 5}, {112.5f, 4}, {157.49f, 4}, {157.5f, 3},  {202.49f, 3}, {202.5f, 2},
        {247.49f, 2}, {247.5f, 1}, {292.49f, 1}, {292.5f, 8},  {337.49f, 8}, {337.5f, 7},
        {359.99f, 7}, {360, 7},    {-22.5f, 7},  {-22.51f, 0}, {360.01f, 0}, {450, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetermineAIShot(c.angle), c.code) << c.angle;

    // The array index is the code. Code 5 and codes outside 1 to 8 set no flag, so an angle from
    // 67.5 up to 112.5 presses no direction.
    const char* flags[] = {"", "D", "DL", "L", "UL", "", "UR", "R", "DR", ""};
    for (int code = 0; code <= 9; ++code)
        EXPECT_EQ(AIShotSelected(code), Flags(flags[code])) << code;
    EXPECT_EQ(AIShotSelected(-1), DirectionFlags{});
}

TEST(ComputerBattingGap, EveryLthBallIsAimedOrADrawInATestMatch) {
    ComputerBattingInput in;
    // The rows fit a step of 1 ball for hard, 2 for medium and 3 for easy: 8 is a multiple of 2
    // but not of 3, and 9 is one of 3. Ball 0 is a multiple of any step, so it is aimed even with
    // an unknown difficulty.
    const struct {
        const char* difficulty;
        int balls;
        bool aimed;
    } cases[] = {{"hard", 7, true}, {"medium", 7, false}, {"medium", 8, true}, {"easy", 8, false},
                 {"easy", 9, true}, {"unknown", 0, true}, {"easy", 0, true}};
    for (const auto& c : cases) {
        in.difficulty = c.difficulty;
        in.teamBalls = c.balls;
        ScriptedDraws none{};
        EXPECT_EQ(DecideAIHitInGap(in, none), c.aimed) << c.difficulty << " " << c.balls;
        EXPECT_EQ(none.used(), 0u);
    }
    in.playMode = PlayMode::kTestMatch;
    in.difficulty = "medium"; // L = 2: draws 0, 1, 2 aim
    for (int r = 0; r < 10; ++r) {
        ScriptedDraws draw{r};
        EXPECT_EQ(DecideAIHitInGap(in, draw), r <= 2) << r;
        EXPECT_EQ(draw.ranges[0], std::make_pair(0, 10));
    }
}

// ---- Loft model

ComputerBattingInput LoftCase() {
    // These figures give A = 11 and, with k = 1, a probability of 1.89375. Later cases change only
    // what they test, so altering a value here shifts the expected numbers of many of them.
    ComputerBattingInput in;
    in.difficulty = "medium";
    in.rank = "5";
    in.totalOvers = 20;
    in.innings = 0;
    in.confidence = 6;
    in.reqRunRate = 0;
    in.teamBalls = 30;
    in.teamWickets = 2;
    return in;
}

TEST(ComputerBattingLoft, WorkedCases) {
    struct Case {
        const char* name;
        ComputerBattingInput in;
        int k;
        float p;
    };
    std::vector<Case> cases;
    // First innings: A = 10 - 5/5 + 50/20 = 11; B = (1.5 + 0 + 1 + 0.025) x 0.75; cap = 7.33 mod 3 + 5.
    cases.push_back({"first innings", LoftCase(), 1, 1.89375f});
    {
        Case c{"k = 0", LoftCase(), 0, 1.14375f};
        cases.push_back(c);
    }
    {
        Case c{"hard in the power play", LoftCase(), 1, 3.39375f};
        c.in.difficulty = "hard";
        c.in.powerPlay = true;
        cases.push_back(c);
    }
    {
        // Chase: A = 12; h = 0, cap = (12 / 0.5) mod 3 + 5 = 5 caps B = 7.12875.
        Case c{"capped", LoftCase(), 1, 5.0f};
        c.in.innings = 1;
        c.in.reqRunRate = 12;
        c.in.confidence = 10;
        c.in.rank = "1";
        c.in.teamWickets = 0;
        c.in.difficulty = "hard";
        c.in.powerPlay = true;
        cases.push_back(c);
    }
    {
        // Chase with A = required rate 9, wickets 4: h = 2, cap = 3.6 mod 3 + 5 = 5.6; B =
        // (1.5+1.8+1+0.025)x0.75.
        Case c{"chase", LoftCase(), 1, 3.24375f};
        c.in.innings = 1;
        // In a chase the required rate enters B as a fifth of itself: 9 gives 1.8 here, and in
        // later cases 2.5 gives 0.5 and 3.5 gives 0.7.
        c.in.reqRunRate = 9;
        c.in.teamWickets = 4;
        cases.push_back(c);
    }
    {
        // Rank 30 turns B below 0: no loft chance.
        Case c{"weak side", LoftCase(), 0, 0.0f};
        c.in.rank = "30";
        cases.push_back(c);
    }
    {
        // A test match: A = 1, cap = (1 / 1.5) mod 3 + 5 = 5.667; B as the first case. No end-of-innings
        // rule.
        Case c{"test", LoftCase(), 1, 1.89375f};
        c.in.playMode = PlayMode::kTestMatch;
        // Ninety overs shrink the per-over term from 0.5 / 20 = 0.025 to about 0.0056, so the
        // value given in the initialiser is replaced at the end of this block.
        c.in.totalOvers = 90;
        // 530 of 540 balls leave 10, which would start the last-12 rule in a limited-overs match;
        // the unchanged formula shows that a test match skips it.
        c.in.teamBalls = 530;
        c.in.teamWickets = 2;
        c.in.confidence = 6;
        c.in.rank = "5";
        // B's per-over term is 0.5 / 90 here.
        c.p = (1.5f + 1.0f + 0.5f / 90.0f) * 0.75f;
        cases.push_back(c);
    }
    {
        // Chase, 12 balls left, required 2.5: exactly 1.
        Case c{"last 12, easy chase", LoftCase(), 1, 1.0f};
        c.in.innings = 1;
        c.in.reqRunRate = 2.5f;
        // 108 of 120 balls leave exactly 12, the first count at which the end-of-innings rule
        // applies.
        c.in.teamBalls = 108;
        cases.push_back(c);
    }
    {
        Case c{"last 12, required 3", LoftCase(), 1, 1.0f};
        c.in.innings = 1;
        // A required rate of exactly 3 still counts as an easy chase and gives the flat 1; above 3
        // the wicket bonus applies instead.
        c.in.reqRunRate = 3.0f;
        c.in.teamBalls = 115;
        cases.push_back(c);
    }
    {
        // 13 balls left: the rule does not apply yet. A = 2.5, cap = 2.5/1.5 mod 3 + 5; B =
        // (1.5+0.5+1+0.025)x0.75.
        Case c{"13 balls left", LoftCase(), 1, 2.26875f};
        c.in.innings = 1;
        c.in.reqRunRate = 2.5f;
        c.in.teamBalls = 107;
        cases.push_back(c);
    }
    {
        // Last 12 balls, nothing to chase (first innings): P += 2 / (wickets + 1) with 3 down.
        Case c{"last 12, first innings", LoftCase(), 1, 1.89375f + 0.5f};
        c.in.teamBalls = 110;
        // The bonus is 2 / (3 + 1) = 0.5, and each further wicket lost shrinks it.
        c.in.teamWickets = 3;
        cases.push_back(c);
    }
    {
        // Required rate above 3 near the end: the same bonus, on top of a chase's B.
        Case c{"last 12, hard chase", LoftCase(), 0, 0};
        c.in.innings = 1;
        c.in.reqRunRate = 3.5f;
        c.in.teamBalls = 118;
        c.in.teamWickets = 1;
        c.p = (1.5f + 0.7f + 0 + 0.025f) * 0.75f + 1.0f;
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        ScriptedDraws k{c.k};
        EXPECT_NEAR(LoftProbability(c.in, k), c.p, 1e-4f) << c.name;
        // One draw is made in every case, even where the result is the flat 1 or 0, so k keeps its
        // place in the draw sequence. The assertion also guards the index below.
        ASSERT_EQ(k.ranges.size(), 1u) << c.name;
        EXPECT_EQ(k.ranges[0], std::make_pair(0, 2)) << c.name;
    }
}

TEST(ComputerBattingLoft, ALoftComesWhenTheDrawIsAtMostP) {
    ComputerBattingInput in = LoftCase();
    in.innings = 1;
    in.reqRunRate = 2.5f;
    in.teamBalls = 108; // P = 1: two values of ten
    int lofts = 0;
    for (int r = 0; r < 10; ++r) {
        // The first draw is k, which does not matter while P is the flat 1; the second is compared
        // with P, so 0 and 1 loft.
        ScriptedDraws draws{0, r};
        const bool loft = DecideLoft(in, draws);
        lofts += loft ? 1 : 0;
        EXPECT_EQ(loft, r <= 1) << r;
        EXPECT_EQ(draws.ranges[1], std::make_pair(0, 10));
    }
    EXPECT_EQ(lofts, 2);
}

TEST(ComputerBattingLoft, TestMatchLoftNeedsAFullMeter) {
    ComputerBattingInput in = LoftCase();
    in.playMode = PlayMode::kTestMatch;
    for (const float fill : {0.0f, 99.9f, 100.0f, 140.0f}) {
        in.loftMeterFill = fill;
        // A loft draw of 0 is within P, so only the meter can refuse; it counts as full from 100
        // upward.
        ScriptedDraws draws{1, 0};
        EXPECT_EQ(DecideLoft(in, draws), fill >= 100.0f) << fill;
    }
}

TEST(ComputerBattingLoft, AFreeHitIsAlwaysLoftedWithoutDraws) {
    ComputerBattingInput in = LoftCase();
    in.freeHit = true;
    in.confidence = 0;
    in.rank = "40";
    in.playMode = PlayMode::kTestMatch; // not even the loft meter holds it back
    ScriptedDraws none{};
    EXPECT_TRUE(DecideLoft(in, none));
    EXPECT_EQ(none.used(), 0u);
}

TEST(ComputerBattingLoft, BadRankAndZeroOversAreLoggedAndSafe) {
    testing_common::LogCapture log;
    EXPECT_FLOAT_EQ(ParseRank(" 7 "), 7.0f);
    EXPECT_FALSE(log.HasWarningOrError());
    EXPECT_FLOAT_EQ(ParseRank("abc"), 0.0f);
    EXPECT_FLOAT_EQ(ParseRank(""), 0.0f);
    EXPECT_FLOAT_EQ(ParseRank("3x"), 0.0f);
    EXPECT_TRUE(log.Contains("abc"));

    ComputerBattingInput in = LoftCase();
    in.totalOvers = 0;
    // With both counts 0 the balls left are also 0, so an unguarded end-of-innings rule would add
    // 2 / (2 + 1) = 0.667 to the expected 1.875, and 0.5 / 0 would not be finite.
    in.teamBalls = 0;
    ScriptedDraws k{1};
    // A = 10 - 1; B = (1.5 + 1) x 0.75 without the per-over term; no end-of-innings rule.
    const float p = LoftProbability(in, k);
    EXPECT_TRUE(std::isfinite(p));
    EXPECT_NEAR(p, 1.875f, 1e-4f);
    EXPECT_TRUE(log.Contains("total overs 0"));
}

// ---- Line rules

struct LineCase {
    const char* hand;
    float x, len;
    const char* bowler;
    bool test;
    std::vector<int> draws;
    const char* flags;
};

TEST(ComputerBattingLine, RulesForBothHands) {
    // Neighbouring rows sit on either side of a limit: wide of off, at length 12 a draw of 39
    // gives R and 40 gives L. The left-hander's rows are not a plain mirror: UR against pace
    // begins at x = 0.3 for a right-hander but at -0.2 for a left-hander, and leg-side play starts
    // at 0 for one and between -0.1 and -0.15 for the other.
    const LineCase cases[] = {
        // Right-hander, wide of off.
        {"right", -0.5f, 14, "fast", false, {}, "DL"},
        {"right", -0.5f, 13, "fast", false, {}, "L"},
        {"right", -0.5f, 12, "fast", false, {39}, "R"},
        {"right", -0.5f, 12, "fast", false, {40}, "L"},
        {"right", -0.5f, 17, "fast", false, {4}, "UL"},
        {"right", -0.5f, 17, "fast", false, {5}, "DL"},
        {"right", -0.5f, 16.8f, "fast", false, {}, "DL"},
        // On or outside leg.
        {"right", 0.0f, 14, "spin", false, {}, "R"},
        {"right", 0.3f, 14, "fast", false, {}, "UR"},
        {"right", 0.3f, 14, "spin", false, {46}, "UR"},
        {"right", 0.3f, 14, "spin", false, {45}, "R"},
        {"right", 0.29f, 14, "fast", false, {}, "R"},
        {"right", 0.0f, 17, "fast", false, {4}, ""},
        {"right", 0.0f, 17, "fast", false, {5}, "R"},
        {"right", 0.0f, 17, "fast", false, {54}, "R"},
        {"right", 0.0f, 17, "fast", false, {55}, "DR"},
        {"right", 0.0f, 17, "fast", true, {49}, ""},
        {"right", 0.0f, 17, "fast", true, {50}, "R"},
        {"right", 0.05f, 17, "fast", false, {}, "R"},
        {"right", 0.0f, 16, "fast", false, {}, "R"},
        // Just outside off.
        {"right", -0.35f, 14, "fast", false, {}, "D"},
        {"right", -0.2f, 14, "fast", false, {}, "D"},
        {"right", -0.12f, 14, "fast", false, {}, "DR"},
        {"right", -0.12f, 14.5f, "fast", false, {}, "DR"},
        {"right", -0.12f, 15, "fast", false, {}, "R"},
        {"right", -0.12f, 12, "fast", false, {81}, "R"},
        {"right", -0.05f, 12, "fast", false, {80}, "DR"},
        {"right", -0.2f, 12, "fast", false, {81}, "R"},
        {"right", -0.2f, 12, "fast", false, {80}, "D"},
        {"right", -0.2f, 13, "fast", false, {}, "D"},
        // Left-hander: off side is +x.
        {"left", 0.5f, 14, "fast", false, {}, "DL"},
        {"left", 0.5f, 12, "fast", false, {39}, "R"},
        {"left", 0.5f, 17, "fast", false, {4}, "UL"},
        {"left", 0.35f, 14, "fast", false, {}, "D"},
        {"left", -0.15f, 14, "fast", false, {}, "R"},
        {"left", -0.19f, 14, "fast", false, {}, "R"},
        {"left", -0.2f, 14, "fast", false, {}, "UR"},
        {"left", -0.2f, 14, "spin", false, {45}, "R"},
        {"left", -0.5f, 14, "medium", false, {46}, "UR"},
        {"left", -0.1f, 14, "fast", false, {}, "D"},
        {"left", 0.0f, 12, "fast", false, {}, "DR"},
        {"left", 0.2f, 14, "fast", false, {}, "DR"},
        {"left", 0.25f, 14, "fast", false, {}, "D"},
        {"left", 0.1f, 12, "fast", false, {91}, "R"},
        {"left", 0.1f, 12, "fast", false, {90}, "DR"},
        {"left", 0.3f, 12, "fast", false, {91}, "R"},
        {"left", 0.3f, 13, "fast", false, {}, "D"},
    };
    for (const LineCase& c : cases) {
        ComputerBattingInput in;
        in.batsmanHand = c.hand;
        in.ballAtCreaseX = c.x;
        in.ballSpotLength = c.len;
        in.bowlerType = c.bowler;
        in.playMode = c.test ? PlayMode::kTestMatch : PlayMode::kQuickMatch;
        ScriptedDraws source(c.draws);
        EXPECT_EQ(LineBasedFlags(in, source), Flags(c.flags)) << c.hand << " x " << c.x << " len " << c.len;
        EXPECT_TRUE(source.allUsed()) << c.hand << " x " << c.x << " len " << c.len;
    }
}

// ---- Random variation

struct VaryCase {
    const char* from;
    float o;
    std::vector<int> draws;
    const char* to;
};

TEST(ComputerBattingVariation, StepWalks) {
    // Trace of DL with the draws 3, 6, 3: the first turns it to up and right, and the last turns
    // up back to down, leaving DR. R with a draw of 2 gains left beside right, so both can be set
    // at once. Up alone and no flags are left untouched without a draw.
    const VaryCase cases[] = {
        // Left with down.
        {"DL", 0.0f, {2}, "UL"},
        {"DL", 0.0f, {5, 0, 1}, "D"},  // turned to the on side, then the right flag dropped
        {"DL", 0.0f, {7, 0, 2}, "DR"}, // ... or kept
        {"DL", 0.5f, {7, 0, 3}, "UL"}, // ... or, wide of off, up and left only
        {"DL", 0.0f, {6, 5, 4}, "R"},  // down to up-and-right, then up off
        {"DL", 0.0f, {3, 6, 3}, "DR"}, // up-and-right, then up turned back to down
        {"DL", 0.5f, {8, 3}, "DR"},
        {"DL", 0.5f, {8, 9}, "UR"},
        {"DL", 0.0f, {8, 9}, "DL"}, // not wide: step 2 adds left again, no right: stop
        // Left alone.
        {"L", 0.0f, {1}, "UL"},
        {"L", 0.0f, {4, 5, 4}, "R"}, // down added, left off, then step 2 draws at once
        {"L", 0.0f, {3, 9}, "DL"},
        {"L", 0.5f, {6, 9}, "UR"},
        {"L", 0.0f, {6}, "L"},
        {"L", 0.0f, {9}, "L"},
        // Right alone and up-and-right.
        {"R", 0.0f, {0}, "UR"},
        {"R", 0.0f, {1}, "UR"},
        {"R", 0.0f, {2}, "ULR"},
        {"R", 0.0f, {3}, "ULR"},
        {"R", 0.0f, {4}, "R"},
        {"UR", 0.0f, {3}, "DR"}, // step 4's draw is reused by step 5
        {"UR", 0.0f, {5}, "R"},
        {"UR", 0.0f, {6}, "UR"},
        // Down with right, down alone, up alone, none.
        {"DR", 0.5f, {2, 3}, "UL"},
        {"DR", 0.0f, {2, 3}, "DR"},
        {"DR", 0.0f, {0, 0}, "D"},
        {"D", 0.0f, {8}, "DL"},
        {"D", 0.0f, {3, 9}, "DR"},
        {"U", 0.0f, {}, "U"},
        {"", 0.0f, {}, ""},
    };
    for (const VaryCase& c : cases) {
        ScriptedDraws draws(c.draws);
        EXPECT_EQ(VaryShotFlags(Flags(c.from), c.o, draws), Flags(c.to)) << c.from << " o " << c.o;
        EXPECT_TRUE(draws.allUsed()) << c.from << " o " << c.o;
        for (const auto& range : draws.ranges)
            EXPECT_EQ(range, std::make_pair(0, 10));
    }
}

TEST(ComputerBattingVariation, FiveOrSixInTenOnlyForUnaimedLimitedOversBalls) {
    ComputerBattingInput in;
    for (const char* difficulty : {"easy", "medium", "hard"}) {
        in.difficulty = difficulty;
        const int below = std::string(difficulty) == "hard" ? 6 : 5;
        for (int r = 0; r < 10; ++r) {
            ScriptedDraws draw{r};
            EXPECT_EQ(ShouldVaryFlags(in, false, draw), r < below) << difficulty << " " << r;
        }
    }
    ScriptedDraws none{};
    // An aimed ball and a test match are both refused before the draw, so neither moves the
    // sequence.
    EXPECT_FALSE(ShouldVaryFlags(in, true, none));
    in.playMode = PlayMode::kTestMatch;
    EXPECT_FALSE(ShouldVaryFlags(in, false, none));
    EXPECT_EQ(none.used(), 0u);
}

// ---- The whole decision

ComputerBattingInput WholeCase() {
    ComputerBattingInput in = LoftCase();
    in.fielders = FieldOnTheRope();
    // A ball at -0.5 with length 14 gives the line flags DL without a draw, so scripts for the
    // whole decision need no entries for the line unless a test changes these.
    in.ballAtCreaseX = -0.5f;
    in.ballSpotLength = 14;
    return in;
}

TEST(ComputerBattingDecision, AnAimedBallTakesItsFlagsFromTheGap) {
    ComputerBattingInput in = WholeCase();
    in.difficulty = "hard";
    // These three enter the ring as numbers 3, 6 and 8. The one at bearing 20 lies outside the
    // half from 110 to 270, so the refined list holds two fielders and two bounds: four entries
    // from three scanned.
    in.fielders[2] = AtBearing(150, 20);
    in.fielders[5] = AtBearing(230, 25);
    in.fielders[7] = AtBearing(20, 15);
    // gap 1 of {110, 150, 230, 270}, loft k = 0 and draw 9, no line draws (x < -0.35, len 14).
    ScriptedDraws draws{1, 0, 9};
    const ComputerBattingOutput out = GetComputerBattingKeyInput(in, draws);
    EXPECT_TRUE(draws.allUsed());
    EXPECT_TRUE(out.AIHitInGap);
    EXPECT_EQ(out.CheckCount, 0);
    EXPECT_EQ(out.aiFielderScanArray, (std::vector<int>{3, 6, 8}));
    ASSERT_EQ(out.userFielderScanList.size(), 3u);
    ASSERT_EQ(out.userFielderScanListRefined.size(), 4u);
    EXPECT_NEAR(out.AIBallAngle, 190, 1e-3f);
    // 190 falls in the band from 157.5 to 202.5, code 3, which is L. The line alone would have
    // given DL, so this shows that the aim replaces it.
    EXPECT_EQ(out.flags, Flags("L"));
    EXPECT_FALSE(out.powerKeyDown);
    EXPECT_FALSE(out.varied);

    // A left-hander's gap is mirrored, and so are the flags it gives.
    in.strikerHand = "left";
    in.batsmanHand = "left";
    ScriptedDraws left{1, 0, 9};
    const ComputerBattingOutput mirrored = GetComputerBattingKeyInput(in, left);
    EXPECT_TRUE(left.allUsed());
    EXPECT_NEAR(mirrored.AIBallAngle, 350, 1e-3f);
    EXPECT_EQ(mirrored.flags, Flags("R"));

    // A striker hand not yet set follows the hand on the ground.
    in.strikerHand = "";
    ScriptedDraws unset{1, 0, 9};
    EXPECT_NEAR(GetComputerBattingKeyInput(in, unset).AIBallAngle, 350, 1e-3f);
}

TEST(ComputerBattingDecision, AnEmptyRingAimsAtTheMiddleOfTheHalf) {
    ComputerBattingInput in = WholeCase();
    in.difficulty = "hard";
    for (const float x : {-0.5f, 0.5f}) {
        in.ballAtCreaseX = x;
        ScriptedDraws draws{0, 0, 9};
        const ComputerBattingOutput out = GetComputerBattingKeyInput(in, draws);
        EXPECT_TRUE(draws.allUsed());
        EXPECT_TRUE(out.aiFielderScanArray.empty());
        EXPECT_TRUE(out.AIHitInGap);
        EXPECT_FLOAT_EQ(out.AIBallAngle, x < 0 ? 190 : 350);
        EXPECT_EQ(out.flags, Flags(x < 0 ? "L" : "R"));
    }
}

TEST(ComputerBattingDecision, TestMatchWithNobodyInTheRingHasNoAim) {
    ComputerBattingInput in = WholeCase();
    in.playMode = PlayMode::kTestMatch;
    in.difficulty = "hard";
    // Aim drawn (0 <= 1), but nobody to aim at: no pick, the line's flags stand, no variation in a test.
    ScriptedDraws draws{0, 0, 9};
    const ComputerBattingOutput out = GetComputerBattingKeyInput(in, draws);
    EXPECT_TRUE(draws.allUsed());
    // The draw chose to aim, but the flag ends up false when there is no target. The limited-overs
    // test above still aims with the same empty ring.
    EXPECT_FALSE(out.AIHitInGap);
    EXPECT_EQ(out.AIBallAngle, 0.0f);
    EXPECT_TRUE(out.userFielderScanList.empty());
    EXPECT_EQ(out.flags, Flags("DL"));
    EXPECT_FALSE(out.varied);

    // With a fielder in the ring the test-match batsman hits at him.
    in.fielders[4] = AtBearing(210, 20);
    // Now a draw for the fielder comes second, after the one that decides to aim; k and the loft
    // draw follow.
    ScriptedDraws aimed{0, 0, 0, 9};
    const ComputerBattingOutput at = GetComputerBattingKeyInput(in, aimed);
    EXPECT_TRUE(at.AIHitInGap);
    EXPECT_NEAR(at.AIBallAngle, 210, 1e-3f);
    EXPECT_EQ(at.flags, Flags("DL"));
}

TEST(ComputerBattingDecision, AnUnaimedBallIsPlayedOnItsLineAndMayBeVaried) {
    ComputerBattingInput in = WholeCase();
    in.teamBalls = 31; // medium: odd balls are not aimed
    in.ballAtCreaseX = -0.5f;
    in.ballSpotLength = 14; // D L
    in.freeHit = true;      // lofts without draws
    // The free hit takes no loft draws and this line none either, so the first draw is the one for
    // variation; 7 is not below 5.
    ScriptedDraws kept{7};  // variation draw 7: not varied
    ComputerBattingOutput out = GetComputerBattingKeyInput(in, kept);
    EXPECT_TRUE(kept.allUsed());
    EXPECT_TRUE(out.powerKeyDown);
    EXPECT_FALSE(out.AIHitInGap);
    EXPECT_TRUE(out.aiFielderScanArray.empty());
    EXPECT_EQ(out.flags, Flags("DL"));
    EXPECT_FALSE(out.varied);

    ScriptedDraws varied{4, 2}; // varied: D L with r = 2 becomes U L
    out = GetComputerBattingKeyInput(in, varied);
    EXPECT_TRUE(varied.allUsed());
    EXPECT_TRUE(out.varied);
    EXPECT_EQ(out.flags, Flags("UL"));
}

TEST(ComputerBattingDecision, SeededBallsAreRepeatableAndAimsStayOnTheCircle) {
    ComputerBattingInput in = WholeCase();
    in.difficulty = "hard";
    in.fielders[0] = AtBearing(10, 20);
    in.fielders[1] = AtBearing(300, 25);
    in.fielders[2] = AtBearing(180, 30);
    // a and b share a seed and must stay in step: a single extra draw in one call would shift
    // later results. Ball positions come from their own generator, so they do not disturb the two
    // sequences being compared.
    platform::Random a(99), b(99), spread(7);
    for (int ball = 0; ball < 300; ++ball) {
        in.teamBalls = ball;
        in.ballAtCreaseX = spread.Range(-1.0f, 1.0f);
        in.ballSpotLength = spread.Range(10.0f, 20.0f);
        in.batsmanHand = in.strikerHand = (ball % 3 == 0) ? "left" : "right";
        const ComputerBattingOutput first = GetComputerBattingKeyInput(in, a);
        const ComputerBattingOutput second = GetComputerBattingKeyInput(in, b);
        EXPECT_EQ(first.flags, second.flags);
        EXPECT_EQ(first.AIBallAngle, second.AIBallAngle);
        EXPECT_EQ(first.powerKeyDown, second.powerKeyDown);
        ASSERT_TRUE(first.AIHitInGap);
        // 0 is kept for no aim, so a real one lies above 0 and may reach 360.
        EXPECT_GT(first.AIBallAngle, 0.0f);
        EXPECT_LE(first.AIBallAngle, 360.0f);
        EXPECT_NE(DetermineAIShot(first.AIBallAngle), 0);
    }
}

TEST(ComputerBattingDecision, TheMatchFiguresComeFromTheController) {
    // The match state is static and shared between tests, so it is reset before and after; only
    // EXPECT checks are used here, which lets the final reset run even when one fails.
    CONTROLLER::ResetToDefaults();
    TeamInfo bowling, batting;
    batting.rank = "4";
    batting.currentMatchBalls = 57;
    batting.currentMatchWickets = 3;
    // Eleven players make indices 0 to 10 valid, so striker 11 below is the first one out of
    // range.
    batting.PlayerList.resize(11);
    batting.PlayerList[5].ConfidenceVal = 7.5f;
    batting.PlayerList[5].LoftMeterFillVal = 100;
    CONTROLLER::TeamList = {bowling, batting};
    CONTROLLER::BattingTeamIndex = 1;
    CONTROLLER::StrikerIndex = 5;
    CONTROLLER::StrikerHand = "left";
    CONTROLLER::difficultyMode = "hard";
    CONTROLLER::PlayModeSelected = PlayMode::kWorldCup;
    CONTROLLER::currentInnings = 1;
    CONTROLLER::totalOvers = 10;
    CONTROLLER::ReqRunRate = 8.5f;
    CONTROLLER::PowerPlay = false;

    ComputerBattingInput in;
    ReadMatchForComputerBatting(in);
    EXPECT_EQ(in.difficulty, "hard");
    EXPECT_EQ(in.playMode, PlayMode::kWorldCup);
    EXPECT_EQ(in.innings, 1);
    EXPECT_EQ(in.totalOvers, 10);
    EXPECT_FLOAT_EQ(in.reqRunRate, 8.5f);
    EXPECT_FALSE(in.powerPlay);
    EXPECT_EQ(in.strikerHand, "left");
    EXPECT_EQ(in.rank, "4");
    EXPECT_EQ(in.teamBalls, 57);
    EXPECT_EQ(in.teamWickets, 3);
    EXPECT_FLOAT_EQ(in.confidence, 7.5f);
    EXPECT_FLOAT_EQ(in.loftMeterFill, 100);

    // A striker or a team outside the table is logged and leaves the earlier figures.
    testing_common::LogCapture log;
    CONTROLLER::StrikerIndex = 11;
    ComputerBattingInput kept;
    kept.confidence = 2;
    ReadMatchForComputerBatting(kept);
    EXPECT_FLOAT_EQ(kept.confidence, 2);
    EXPECT_EQ(kept.teamBalls, 57);
    // With two teams, index 2 is just past the end, so the input keeps its defaults of rank 1 and
    // no balls.
    CONTROLLER::BattingTeamIndex = 2;
    ComputerBattingInput none;
    ReadMatchForComputerBatting(none);
    EXPECT_EQ(none.rank, "1");
    EXPECT_EQ(none.teamBalls, 0);
    EXPECT_TRUE(log.Contains("striker 11"));
    EXPECT_TRUE(log.Contains("batting team 2"));
    CONTROLLER::ResetToDefaults();
}

// ---- Upgrades

TEST(ComputerBattingUpgrades, GradesTimesTwoHundredths) {
    UpgradeFactors f = EnhancedModeFactors(5, 0, 10);
    EXPECT_FLOAT_EQ(f.powerFactor, 0.1f);
    EXPECT_FLOAT_EQ(f.controlFactor, 0.0f);
    EXPECT_FLOAT_EQ(f.agilityFactor, 0.2f);
    testing_common::LogCapture log;
    // A negative grade counts as 0 and is logged, while the other two grades of the same call
    // still give their usual factors.
    f = EnhancedModeFactors(-3, 2, 1);
    EXPECT_FLOAT_EQ(f.powerFactor, 0.0f);
    EXPECT_FLOAT_EQ(f.controlFactor, 0.04f);
    EXPECT_TRUE(log.HasWarningOrError());
    f = MaxPowerUpFactors();
    EXPECT_FLOAT_EQ(f.powerFactor, 0.2f);
    EXPECT_FLOAT_EQ(f.controlFactor, 0.2f);
    EXPECT_FLOAT_EQ(f.agilityFactor, 0.2f);
}

} // namespace
} // namespace cricket
