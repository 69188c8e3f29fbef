// How surely a batsman's bat finds the ball's line: the spread of the error by stroke, length, batsman,
// difficulty and the player's timing, and the turn that is read only in part.
#include "ground/batting_timing.h"
#include "platform/random.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace cricket::testing {
namespace {

// The mean size of the error over many seeded draws, and its mean.
struct Spread {
    double meanAbs = 0, mean = 0;
};
Spread Measure(const LineReadInput& in, int draws = 4000) {
    platform::Random random(7);
    Spread s;
    for (int i = 0; i < draws; ++i) {
        const float e = LineReadError(in, random);
        s.meanAbs += std::fabs(e);
        s.mean += e;
    }
    s.meanAbs /= draws;
    s.mean /= draws;
    return s;
}

LineReadInput Stroke(bool lofted, float length = 14.0f) {
    LineReadInput in;
    in.lofted = lofted;
    in.spotLength = length;
    return in;
}

TEST(LineReadTest, TheBatIsSurestInDefenceAndWildestOnASlog) {
    LineReadInput defence = Stroke(false);
    defence.defensive = true;
    const double d = Measure(defence).meanAbs, g = Measure(Stroke(false)).meanAbs,
                 l = Measure(Stroke(true)).meanAbs;
    EXPECT_LT(d, g);
    EXPECT_LT(g * 2.5, l);
    // A ground stroke's bat is within a few centimetres of the line: most of them meet the ball.
    EXPECT_LT(g, 0.03);
}

TEST(LineReadTest, AGoodLengthAndAYorkerAreHarderThanAShortBall) {
    const double shortBall = Measure(Stroke(false, 12.0f)).meanAbs;
    const double full = Measure(Stroke(false, 16.0f)).meanAbs;
    EXPECT_LT(shortBall, full);
    EXPECT_LT(full, Measure(Stroke(false, 14.5f)).meanAbs);
    EXPECT_LT(full, Measure(Stroke(false, 17.0f)).meanAbs);
}

TEST(LineReadTest, TheBetterBatsmanAndTheHarderComputerErrLess) {
    LineReadInput top = Stroke(false), tail = Stroke(false);
    top.ability = 69;
    tail.ability = 39;
    EXPECT_LT(Measure(top).meanAbs, Measure(tail).meanAbs);
    // Hard makes the computer surer; easy makes the player surer.
    for (const bool player : {false, true}) {
        LineReadInput easy = Stroke(false), hard = Stroke(false);
        easy.player = hard.player = player;
        easy.difficulty = "easy";
        hard.difficulty = "hard";
        if (player)
            EXPECT_LT(Measure(easy).meanAbs, Measure(hard).meanAbs);
        else
            EXPECT_GT(Measure(easy).meanAbs, Measure(hard).meanAbs);
    }
}

TEST(LineReadTest, TheTurnIsReadInPartExceptOnAPerfectSwipe) {
    LineReadInput computer = Stroke(false);
    computer.deviation = 0.3f;
    // The bat follows the line before the turn by a third of it on average: it errs against the turn.
    EXPECT_NEAR(Measure(computer).mean, -0.35 * 0.3, 0.01);
    LineReadInput perfect = computer;
    perfect.player = true;
    perfect.timing = PlayerTimingSpread(0.0f, 5.0f);
    EXPECT_NEAR(Measure(perfect).mean, 0.0, 0.005);
    EXPECT_LT(Measure(perfect).meanAbs, 0.01);
}

TEST(LineReadTest, ThePlayersTimingScalesTheSpread) {
    struct Case {
        float meter;
        float factor;
    };
    const float p = 5.0f;
    for (const Case c : {Case{0.0f, 0.33f}, Case{-5.0f, 0.33f}, Case{5.0f, 0.33f}, Case{-6.0f, 0.7f},
                         Case{-30.0f, 0.7f}, Case{20.0f, 1.0f}, Case{30.0f, 1.0f}, Case{-31.0f, 1.5f},
                         Case{65.0f, 1.5f}, Case{-66.0f, 2.5f}, Case{90.0f, 2.5f}})
        EXPECT_FLOAT_EQ(PlayerTimingSpread(c.meter, p), c.factor) << c.meter;
}

} // namespace
} // namespace cricket::testing
