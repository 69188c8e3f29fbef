/*
 * Pins the bowling meters, pace figures, spin needle and the computer's delivery set-up, together
 * with the range helpers that draw the random numbers. The static conversions are checked against
 * tables; the set-up is checked statistically by running one BowlingControls object through many
 * deliveries. The generators have fixed seeds, so even the statistical limits give the same result
 * on each run.
 */
#include "ground/bowling_controls.h"
#include "ground/ground_random.h"
#include "platform/random.h"
#include "tests/common/log_capture.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace cricket {
namespace {

TEST(BowlingControlsTest, SpeedLevelsFromTheMeters) {
    struct Case {
        float fill;
        int computer, player;
    };
    // The computer's level is floor(10 f / 0.715) within 1..10; the player's floor(10 f), at least 1.
    const Case cases[] = {{0.05f, 1, 1},   {0.2f, 2, 2},    {0.5f, 6, 5},  {0.7f, 9, 7},
                          {0.715f, 10, 7}, {0.813f, 10, 8}, {0.85f, 10, 8}};
    // At fill 0.7 the computer gets 7 / 0.715 = 9.79, so level 9, and the player 7. At 0.813 the
    // computer's 11.37 is held to 10, and at 0.05 both come to less than 1 and are raised to 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        EXPECT_EQ(BowlingControls::CalculatedSpeed(c.fill), c.computer);
        EXPECT_EQ(BowlingControls::SpeedFromMeter(c.fill), c.player);
    }
}

TEST(BowlingControlsTest, PaceInKilometresAnHourByBowlerKindAndLevel) {
    struct Case {
        const char* kind;
        int level, kmh;
    };
    // Each kind's range runs evenly from level 1 to level 10; levels outside are held to the ends, and an
    // unknown kind reads as a medium pacer.
    const Case cases[] = {{"fast", 1, 125},   {"fast", 5, 136},   {"fast", 8, 144},    {"fast", 10, 150},
                          {"medium", 1, 110}, {"medium", 7, 127}, {"medium", 10, 135}, {"spin", 1, 75},
                          {"spin", 4, 82},    {"spin", 10, 95},   {"spin", 0, 75},     {"fast", 11, 150},
                          {"", 10, 135}};
    // Results are rounded, not cut off: medium level 7 is 110 + 6 x 25 / 9 = 126.67, which must
    // read 127.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " level " + std::to_string(c.level));
        EXPECT_EQ(BowlingPaceKmh(c.kind, c.level), c.kmh);
    }
    // Faster with every level, and a spinner's quickest ball is slower than a medium pacer's gentlest.
    for (const char* kind : {"fast", "medium", "spin"})
        for (int level = 2; level <= 10; ++level)
            EXPECT_GT(BowlingPaceKmh(kind, level), BowlingPaceKmh(kind, level - 1)) << kind << level;
    EXPECT_LT(BowlingPaceKmh("spin", 10), BowlingPaceKmh("medium", 1));
}

TEST(BowlingControlsTest, MeterAboveSevenTenthsOversteps) {
    EXPECT_FALSE(BowlingControls::IsOverstepFill(0.70f));
    EXPECT_TRUE(BowlingControls::IsOverstepFill(0.71f));
    EXPECT_TRUE(BowlingControls::IsOverstepFill(0.85f));
}

TEST(BowlingControlsTest, SpinNeedleEndsAndReadings) {
    EXPECT_EQ(BowlingControls::EndAngleFor(1, false), -52);
    EXPECT_EQ(BowlingControls::EndAngleFor(2, true), -52);
    EXPECT_EQ(BowlingControls::EndAngleFor(1, true), 50);
    EXPECT_EQ(BowlingControls::EndAngleFor(2, false), 50);
    // 308 - 360 = -52, and a quarter of its size is 13. The sign is lost, so the test below reads
    // the direction of spin from spinNeedleZ instead.
    EXPECT_FLOAT_EQ(BowlingControls::AngleFromNeedle(308.0f), 13.0f); // -52 read as a rotation
    EXPECT_FLOAT_EQ(BowlingControls::AngleFromNeedle(50.0f), 12.5f);
    EXPECT_FLOAT_EQ(BowlingControls::AngleFromNeedle(0.0f), 0.0f);
}

// The computer's whole set-up over many seeded deliveries: levels in range, about 2 % front-foot no-balls
// (each at a level of 9 or 10), swing settings 0..4, and spin towards both needle ends.
TEST(BowlingControlsTest, ComputerDeliveriesOverManyBalls) {
    platform::Random random(7);
    // Reusing the object means each activation must replace the previous ball's values; an
    // overStepChosen left set would soon meet a level below 9.
    BowlingControls controls;
    int noBalls = 0, negativeSpin = 0, positiveSpin = 0;
    const int balls = 20000;
    for (int i = 0; i < balls; ++i) {
        const int type = i % 4 == 0 ? 0 : i % 4 == 1 ? 3 : i % 4 == 2 ? 1 : 2;
        ASSERT_TRUE(controls.ActivateBowlingControls(true, type, false, false, random));
        ASSERT_EQ(controls.action, 2);
        ASSERT_GE(controls.BowlingSpeed, 1);
        ASSERT_LE(controls.BowlingSpeed, 10);
        if (controls.overStepChosen) {
            ++noBalls;
            // Level 9 can occur on both sides: a fill of 0.70 is legal and 0.71 oversteps, yet 10
            // x 0.71 / 0.715 = 9.93 is still level 9.
            EXPECT_GE(controls.BowlingSpeed, 9);
        } else {
            EXPECT_LE(controls.BowlingSpeed, 9);
        }
        if (BowlingControls::IsPace(type)) {
            EXPECT_GE(controls.BowlingSwing, 0.0f);
            EXPECT_LE(controls.BowlingSwing, 4.0f);
        } else {
            EXPECT_LE(controls.BowlingAngle, 13.0f);
            if (controls.spinNeedleZ < 0) ++negativeSpin;
            if (controls.spinNeedleZ > 0) ++positiveSpin;
        }
    }
    const double share = static_cast<double>(noBalls) / balls;
    // The limits allow 300 to 500 no-balls around the expected 400, about five standard deviations
    // each way, so a changed order of draws should still stay inside them.
    EXPECT_GT(share, 0.015);
    EXPECT_LT(share, 0.025);
    EXPECT_GT(negativeSpin, 1000);
    EXPECT_GT(positiveSpin, 1000);
}

TEST(BowlingControlsTest, NoFrontFootNoBallsInMultiplayer) {
    platform::Random random(3);
    for (int i = 0; i < 2000; ++i)
        EXPECT_FALSE(BowlingControls::canAiBowlLineNoBall(true, random));
}

TEST(GroundRandomTest, ReversedRangesAreLoggedAndGiveTheirLowerEnd) {
    platform::Random random(1);
    testing_common::LogCapture log;
    EXPECT_EQ(DrawInt(random, 5, 3, "test range"), 5);
    EXPECT_FLOAT_EQ(DrawReal(random, 0.8f, 0.2f, "test real"), 0.8f);
    EXPECT_TRUE(log.Contains("test range"));
    EXPECT_TRUE(log.Contains("test real"));
    const size_t before = log.lines.size();
    for (int i = 0; i < 200; ++i) {
        const int value = DrawInt(random, 3, 10, "roll");
        ASSERT_GE(value, 3);
        ASSERT_LE(value, 9);
        // DrawBetween takes its ends in either order, and the line count below shows it logs
        // nothing, unlike DrawInt and DrawReal with reversed ends.
        const float between = DrawBetween(random, 2.0f, -1.0f);
        ASSERT_GE(between, -1.0f);
        ASSERT_LE(between, 2.0f);
    }
    EXPECT_EQ(log.lines.size(), before);
}

} // namespace
} // namespace cricket
