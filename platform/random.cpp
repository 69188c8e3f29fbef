/*
 * Produces repeatable pseudo-random numbers and rounds doubles. Integer and real draws alike take
 * their bits from NextU32, which advances the state, so the order and number of calls decide what
 * comes next. A real draw uses one step; an integer draw may use several, or none when its range
 * is empty.
 */
#include "platform/random.h"

#include <cmath>

namespace platform {

Random::Random(uint64_t seed, uint64_t stream) {
    Seed(seed, stream);
}

void Random::Seed(uint64_t seed, uint64_t stream) {
    state_ = 0;
    increment_ = (stream << 1u) | 1u;
    NextU32();
    state_ += seed;
    NextU32();
}

uint32_t Random::NextU32() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined behaviour when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Rejection sampling keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    // For a span of 10, limit is 4294967290, so the six highest draws are thrown away.
    uint64_t draw = NextU32();
    while (draw >= limit)
        draw = NextU32();
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

double Random::RangeDouble(double min, double max) {
    const double unit = static_cast<double>(NextU32()) / 4294967295.0;
    return min + (max - min) * unit;
}

float Random::Range(float min, float max) {
    const float value = static_cast<float>(RangeDouble(min, max));
    // Float rounding can step just past an end; keep the promise of the closed range.
    if (min <= max) return value < min ? min : (value > max ? max : value);
    return value;
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

long long RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    auto result = static_cast<long long>(floor);
    // For -2.5, floor is -3 and diff 0.5; -3 % 2 is -1, hence the test against 0, and the result
    // is -2.
    if (diff > 0.5 || (diff == 0.5 && (result % 2 != 0))) ++result;
    return result;
}

} // namespace platform
