/*
 * Turns meter readings into a delivery's speed level and its spin angle or swing setting, by
 * random draws for the computer and by running meters and taps for the player.
 * ActivateBowlingControls comes first for each delivery and resets the shared step `action`. Both
 * routes then go through LockSpeed, and spinners and the player also through LockAngle, which
 * moves `action` to 2 when the delivery is set. UpdateMeters moves only the meter of the current
 * step, so it has to run between the player's taps. The km/h conversion stands apart and touches
 * none of this state.
 */
#include "ground/bowling_controls.h"

#include "ground/ground_random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace cricket {

namespace {

// Level 1 is a bowler's gentlest ball and level 10 his effort ball; between them the pace rises evenly.
// The figures are what a broadcast's speed gun shows: a genuine quick bowls about 125 to 150 km/h, a
// medium pacer 110 to 135, a spinner 75 to 95 (the quicker ball of a finger spinner near the top).
struct PaceRange {
    std::string_view bowlerType;
    int slowestKmh, fastestKmh;
};
constexpr PaceRange kPaceRanges[] = {
    {"fast", 125, 150},
    {"medium", 110, 135},
    {"spin", 75, 95},
};

} // namespace

int BowlingPaceKmh(std::string_view bowlerType, int speedLevel) {
    const PaceRange* range = &kPaceRanges[1];
    for (const PaceRange& r : kPaceRanges)
        if (r.bowlerType == bowlerType) range = &r;
    const int level = std::clamp(speedLevel, 1, 10);
    // Ten levels have nine steps between them, so level 1 lands on the slowest pace and level 10
    // on the fastest. Level 5 of "fast" gives t = 4/9 and 125 + 11.1, rounded to 136.
    const float t = static_cast<float>(level - 1) / 9.0f;
    return static_cast<int>(std::lround(static_cast<float>(range->slowestKmh) +
                                        t * static_cast<float>(range->fastestKmh - range->slowestKmh)));
}

bool BowlingControls::ActivateBowlingControls(bool computerBowls, int bowlerType, bool leftArm,
                                              bool multiplayer, platform::Random& random) {
    action = 0;
    speedFill = startValue;
    overStepChosen = false;
    computerBowls_ = computerBowls;
    speedRising_ = true;
    needleZ_ = 0;
    needleOut_ = true;
    swingClock_ = 0;
    if (!computerBowls) return false;
    swingValue = 2;
    // About half the draws keep the middle setting 2; the rest pick evenly from 0 to 4, which may
    // be 2 again. Spinners use up these draws too, though LockSpeed copies the swing for pace
    // bowlers only.
    if (DrawReal(random, 0.0f, 10.0f, "swing choice") > 5.0f) swingValue = DrawInt(random, 0, 5, "swing");
    // The speed goes first because LockSpeed sets endAngle, which the spin draw below reads. For a
    // pace bowler it already moves `action` to 2.
    CalculateBowlingSpeed(bowlerType, leftArm, multiplayer, random);
    if (!IsPace(bowlerType)) CalculateBowlingAngle(bowlerType, random);
    return action == 2;
}

void BowlingControls::CalculateBowlingSpeed(int bowlerType, bool leftArm, bool multiplayer,
                                            platform::Random& random) {
    float fill = DrawReal(random, 0.2f, 0.7f, "computer speed");
    if (canAiBowlLineNoBall(multiplayer, random)) {
        // Replaces the ordinary fill, so an overstepping ball is also a quick one: 0.7 reads as
        // level 9 and anything from 0.715 up as level 10. Ordinary fills give levels 2 to 9.
        fill = DrawReal(random, 0.7f, 0.813f, "computer no-ball speed");
        overStepChosen = true;
    }
    speedFill = fill;
    currentSpeed = CalculatedSpeed(fill);
    LockSpeed(true, bowlerType, leftArm);
}

void BowlingControls::CalculateBowlingAngle(int bowlerType, platform::Random& random) {
    // Towards a negative end the draw is mirrored, so that both needle directions spin (a plain draw from 0
    // to a negative end would always give 0).
    const int reach = std::abs(endAngle);
    const int z = DrawInt(random, 0, reach, "spin needle");
    spinNeedleZ = static_cast<float>(endAngle < 0 ? -z : z);
    LockAngle(bowlerType);
}

bool BowlingControls::canAiBowlLineNoBall(bool multiplayer, platform::Random& random) {
    if (multiplayer) return false;
    return DrawInt(random, 0, 100, "computer no-ball chance") >= 98;
}

int BowlingControls::CalculatedSpeed(float fill) {
    // A fill of 0.5 gives 6.99 and so level 6, where the player's meter reads 5 for the same fill.
    // The clamp holds 0.813, which would be 11, at 10.
    const int level = static_cast<int>(std::floor(10.0f * fill / 0.715f));
    return std::clamp(level, 1, 10);
}

int BowlingControls::SpeedFromMeter(float fill) {
    // The meter runs from 0.05 to 0.85, so the player's levels go from 1 (0.5 floored to 0, then
    // raised) to 8.
    return std::max(1, static_cast<int>(std::floor(fill * 10.0f)));
}

int BowlingControls::EndAngleFor(int bowlerType, bool leftArm) {
    const bool towardsNegative = (bowlerType == 1 && !leftArm) || (bowlerType == 2 && leftArm);
    return towardsNegative ? -52 : 50;
}

float BowlingControls::AngleFromNeedle(float z) {
    // A rotation of 350 is 10 degrees short of a full turn and reads 2.5, the same as -10 or 10.
    if (z >= 300.0f) z = 360.0f - z;
    return std::fabs(z) / 4.0f;
}

void BowlingControls::LockSpeed(bool computerBowls, int bowlerType, bool leftArm) {
    computerBowls_ = computerBowls;
    pace_ = IsPace(bowlerType);
    // The computer's level was already set from its own fill. The player's is read only in step 0,
    // so a later call cannot read the meter again.
    if (!computerBowls && action == 0) currentSpeed = SpeedFromMeter(speedFill);
    BowlingSpeed = currentSpeed;
    if (IsPace(bowlerType)) {
        if (computerBowls) {
            BowlingSwing = static_cast<float>(swingValue);
            action = 2;
            return;
        }
        swingValue = 0;
    } else {
        endAngle = EndAngleFor(bowlerType, leftArm);
    }
    action = 1;
}

void BowlingControls::LockAngle(int bowlerType) {
    action = 2;
    if (IsPace(bowlerType))
        BowlingSwing = static_cast<float>(swingValue);
    else
        BowlingAngle = AngleFromNeedle(spinNeedleZ);
}

void BowlingControls::UpdateMeters(float dt) {
    if (computerBowls_ || dt <= 0.0f) return;
    if (action == 0) {
        // Each leg ends exactly on its end value, so a tap in that frame reads the meter's end.
        const float rate = (endValue - startValue) / kSpeedLegSeconds;
        speedFill += (speedRising_ ? rate : -rate) * dt;
        if (speedRising_ && speedFill >= endValue) {
            speedFill = endValue;
            speedRising_ = false;
        } else if (!speedRising_ && speedFill <= startValue) {
            speedFill = startValue;
            speedRising_ = true;
        }
    } else if (action == 1 && pace_) {
        swingClock_ += dt;
        // A long frame can cover several steps, and the remainder is kept: 0.5 s moves the
        // selector two settings on and leaves about 0.1 s on the clock.
        while (swingClock_ >= kSwingStepSeconds) {
            swingClock_ -= kSwingStepSeconds;
            swingValue = (swingValue + 1) % 5;
        }
    } else if (action == 1) {
        const float end = static_cast<float>(endAngle);
        const float rate = std::fabs(end) / kNeedleLegSeconds;
        // `reach` is the distance from rest without its sign, so one piece of code serves both
        // directions; the sign of endAngle is put back below. The rate scales with the end, so a
        // leg to -52 or to 50 takes the same half second.
        float reach = std::fabs(needleZ_) + (needleOut_ ? rate : -rate) * dt;
        if (needleOut_ && reach >= std::fabs(end)) {
            reach = std::fabs(end);
            needleOut_ = false;
        } else if (!needleOut_ && reach <= 0.0f) {
            reach = 0.0f;
            needleOut_ = true;
        }
        needleZ_ = end < 0.0f ? -reach : reach;
        spinNeedleZ = needleZ_;
    }
}

bool BowlingControls::PlayerTap(int bowlerType, bool leftArm) {
    if (computerBowls_) return false;
    if (action == 0) {
        LockSpeed(false, bowlerType, leftArm);
        // The second meter starts from rest, so a tap before the next UpdateMeters locks a spin
        // angle of 0.
        needleZ_ = 0;
        needleOut_ = true;
        swingClock_ = 0;
        spinNeedleZ = 0;
        return false;
    }
    if (action == 1) {
        spinNeedleZ = needleZ_;
        LockAngle(bowlerType);
        return true;
    }
    return false;
}

void BowlingControls::ChangeSwingParameter(int bowlerType) {
    if (!IsPace(bowlerType)) return;
    swingValue = (swingValue + 1) % 5;
}

} // namespace cricket
