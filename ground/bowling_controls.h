#pragma once

#include <string_view>

namespace platform {
class Random;
}

namespace cricket {

// The pace in km/h that a speed level (1..10, clamped) stands for with a bowler of `bowlerType` ("fast",
// "medium" or "spin"; anything else is read as medium), for the player to read beside the meter.
int BowlingPaceKmh(std::string_view bowlerType, int speedLevel);

// The bowling meters: the speed meter, the spin needle and the swing selector. Each delivery they turn into
// a speed level, a spin angle or a swing setting, which StartBowling makes into the ball's speed, turn and
// drift. The computer bowler reads the same meters by drawing them; the player stops them with two taps (or
// two presses of S): the first locks the speed, the second the spin or the swing.
class BowlingControls {
public:
    // Meter step: 0 speed running, 1 angle or swing running, 2 done.
    int action = 0;
    float startValue = 0.05f, endValue = 0.85f;
    int speedBarWidth = 150;
    float speedFill = 0.05f; // the speed meter's reading
    int currentSpeed = 1;
    int endAngle = 50;           // far end of the spin needle, degrees (-52 or 50)
    float spinNeedleZ = 0;       // the needle's rotation when locked, degrees
    int swingValue = 2;          // swing setting 0..4
    bool overStepChosen = false; // the computer chose a front-foot no-ball for this delivery

    // What the meters hand to StartBowling once both are locked.
    int BowlingSpeed = 1;   // level 1..10
    float BowlingAngle = 0; // spin bowlers, 0..13
    float BowlingSwing = 2; // pace bowlers, 0..4

    // Bowler kinds of the meters: 0 fast, 3 medium (pace); 1 and 2 the two spinners.
    static bool IsPace(int bowlerType) { return bowlerType == 0 || bowlerType == 3; }

    // The start of a delivery's set-up. The computer bowler draws its swing, speed and spin at once and the
    // delivery is set when this returns (true); for the player the meter starts and false is returned.
    bool ActivateBowlingControls(bool computerBowls, int bowlerType, bool leftArm, bool multiplayer,
                                 platform::Random& random);

    // The computer's speed reading (2 % of balls overstep), then LockSpeed.
    void CalculateBowlingSpeed(int bowlerType, bool leftArm, bool multiplayer, platform::Random& random);
    // The computer's spin reading: a whole number of degrees from 0 towards endAngle, then LockAngle.
    void CalculateBowlingAngle(int bowlerType, platform::Random& random);
    // A random integer 0..99 of 98 or more, never in multiplayer.
    static bool canAiBowlLineNoBall(bool multiplayer, platform::Random& random);
    // The computer's level from its fill: floor(10 f / 0.715), 1..10.
    static int CalculatedSpeed(float fill);
    // The player's level from the meter's fill: floor(10 f), at least 1.
    static int SpeedFromMeter(float fill);
    // A fill above 0.7 when the player locks the speed makes the ball a front-foot no-ball.
    static bool IsOverstepFill(float fill) { return fill > 0.7f; }
    // The spin needle's far end for the bowler's kind and arm.
    static int EndAngleFor(int bowlerType, bool leftArm);
    // The needle's rotation read as an angle setting: 360 - z from 300 degrees up, then |z| / 4.
    static float AngleFromNeedle(float z);

    // First tap: the speed level; pace bowlers go on to the swing selector, spinners to the needle.
    void LockSpeed(bool computerBowls, int bowlerType, bool leftArm);
    // Second tap: the spin angle or the swing setting; the delivery is set.
    void LockAngle(int bowlerType);

    // ---- The player's meters
    // One leg of the speed meter (start to end, or back), of the spin needle, and one step of the swing
    // selector, in seconds.
    static constexpr float kSpeedLegSeconds = 1.0f;
    static constexpr float kNeedleLegSeconds = 0.5f;
    static constexpr float kSwingStepSeconds = 0.2f;
    // The player bowls this delivery with the meters (ActivateBowlingControls was told so).
    bool PlayerBowls() const { return !computerBowls_; }
    // A meter of the player is running and waits for a tap.
    bool WaitingForPlayer() const { return !computerBowls_ && action < 2; }
    // Moves the running meter on by `dt` seconds: the speed fill runs between its ends and back, the swing
    // selector steps 0..4 round, the needle swings from rest to endAngle and back.
    void UpdateMeters(float dt);
    // The player's tap (or S): step 0 locks the speed, step 1 the angle or swing. True exactly when this
    // tap set the delivery; a tap after that does nothing until the next ActivateBowlingControls.
    bool PlayerTap(int bowlerType, bool leftArm);
    // The swing step key: pace bowlers only, the setting one on, 4 wrapping to 0.
    void ChangeSwingParameter(int bowlerType);
    // Where the player's spin needle stands (degrees about z, signed towards endAngle).
    float NeedleZ() const { return needleZ_; }
    bool SpeedRising() const { return speedRising_; }

private:
    bool computerBowls_ = true;
    bool pace_ = true;
    bool speedRising_ = true;
    float needleZ_ = 0;
    bool needleOut_ = true;
    float swingClock_ = 0;
};

} // namespace cricket
