/*
 * Checks a seeded random generator and a rounding helper. Seeds are fixed, so even the tests that
 * draw 20000 numbers and judge their spread repeat exactly from run to run.
 */
#include "platform/random.h"

#include <map>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(RandomTest, SameSeedSameSequenceAndStateRoundTrips) {
    platform::Random a(42), b(42), c(43);
    std::vector<uint32_t> first, second, third;
    for (int i = 0; i < 100; ++i) {
        first.push_back(a.NextU32());
        second.push_back(b.NextU32());
        third.push_back(c.NextU32());
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);

    // Saved in the middle of the sequence, so restoring it must resume there and not at the seed.
    const auto saved = a.GetState();
    const int next = a.Range(0, 1000);
    a.SetState(saved);
    EXPECT_EQ(a.Range(0, 1000), next);
}

// The two draw forms of the game: integers exclude the upper bound, reals include both ends.
TEST(RandomTest, IntegerDrawExcludesMaxAndCoversEveryValue) {
    platform::Random random(7);
    std::map<int, int> seen;
    for (int i = 0; i < 20000; ++i)
        ++seen[random.Range(-2, 3)];
    // The values -2 to 2 share 20000 draws, about 4000 each. The tolerance of 400 is roughly seven
    // standard deviations.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.begin()->first, -2);
    EXPECT_EQ(seen.rbegin()->first, 2);
    for (const auto& [value, count] : seen)
        EXPECT_NEAR(count, 4000, 400) << value;
}

TEST(RandomTest, EmptyIntegerRangeYieldsMin) {
    platform::Random random(1);
    EXPECT_EQ(random.Range(5, 5), 5);
    // Reversed bounds count as empty too.
    EXPECT_EQ(random.Range(5, 2), 5);
}

TEST(RandomTest, RealDrawStaysInsideTheClosedRange) {
    platform::Random random(9);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        const float v = random.Range(0.1f, 0.6f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.6f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The margin of 0.01 is a fiftieth of the range.
    EXPECT_LT(lo, 0.11f);
    EXPECT_GT(hi, 0.59f);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, RoundHalfEven) {
    struct Case {
        double in;
        long long out;
    };
    // Exact halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4; 2.5001 is no tie and
    // gives 3.
    for (const Case c :
         {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{3.5, 4}, Case{-0.5, 0}, Case{-1.5, -2},
          Case{-2.5, -2}, Case{2.4999, 2}, Case{2.5001, 3}, Case{7.0, 7}, Case{-7.2, -7}}) {
        EXPECT_EQ(platform::RoundHalfEven(c.in), c.out) << c.in;
    }
}

} // namespace
