#pragma once

#include <cstdint>

namespace platform {

// The one random generator of the game: a PCG32 stream, so that a seed gives the same sequence on every
// compiler and on the web (the standard library's distributions differ between implementations).
class Random {
public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL, uint64_t stream = 0xda3e39cb94b95bdbULL);

    void Seed(uint64_t seed, uint64_t stream = 0xda3e39cb94b95bdbULL);

    // Integer draw: min to max - 1. An empty range (max <= min) yields min.
    int Range(int min, int max);
    // Real draw: min to max, both ends included.
    float Range(float min, float max);
    double RangeDouble(double min, double max);
    // Real draw in [0, 1], both ends included.
    float Value();

    uint32_t NextU32();

    // The generator's full state, for saving and replaying.
    struct State {
        uint64_t state;
        uint64_t increment;
    };
    State GetState() const { return {state_, increment_}; }
    void SetState(State s) {
        state_ = s.state;
        increment_ = s.increment | 1u;
    }

private:
    uint64_t state_ = 0;
    uint64_t increment_ = 1;
};

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
long long RoundHalfEven(double value);

} // namespace platform
