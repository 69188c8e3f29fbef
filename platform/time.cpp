/*
 * Turns each frame's real seconds into unscaled time, scaled game time and a count of fixed steps,
 * carrying the unspent remainder to the next frame.
 */
#include "platform/time.h"

#include <algorithm>

namespace platform {

GameTime& Time() {
    static GameTime time;
    return time;
}

void GameTime::BeginFrame(double realSeconds) {
    inFrame_ = true;
    realSeconds = std::clamp(realSeconds, 0.0, 10.0);
    unscaledDeltaTime_ = static_cast<float>(realSeconds);
    unscaledTime_ += realSeconds;
    // The cap comes before the scale, so a 2 s stall at timeScale 2 advances game time by 2/3 s,
    // not 1/3.
    const double scaled = std::min(realSeconds, kMaximumDeltaTime) * std::max(0.0f, timeScale);
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
    fixedAccumulator_ += scaled;
}

int GameTime::TakeFixedSteps() {
    // A tiny tolerance keeps 0.02 s frames from skipping a step through rounding.
    constexpr double kEpsilon = 1e-9;
    int steps = 0;
    while (fixedAccumulator_ + kEpsilon >= kFixedDeltaTime) {
        fixedAccumulator_ -= kFixedDeltaTime;
        ++steps;
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    return steps;
}

void GameTime::BeginFixedStep() {
    inFixedStep_ = true;
    fixedTime_ += kFixedDeltaTime;
}

} // namespace platform
