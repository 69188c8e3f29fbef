#pragma once

#include <cstdint>

namespace platform {

// Game time and real time of the frame loop. Game time advances by the real frame time multiplied by
// timeScale (0 stops it: the game is paused, but real-time waits and the menus go on).
class GameTime {
public:
    static constexpr double kFixedDeltaTime = 1.0 / 50.0;
    // A long stall (a breakpoint, a tab in the background) is not replayed as hundreds of fixed steps.
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

    float timeScale = 1.0f;

    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float deltaTime() const { return inFixedStep_ ? static_cast<float>(kFixedDeltaTime) : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return static_cast<float>(kFixedDeltaTime); }
    double fixedTime() const { return fixedTime_; }
    int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    // Between BeginFrame and EndFrame.
    bool inFrame() const { return inFrame_; }

    // Called by the engine at the start of a frame with the real seconds since the previous one.
    void BeginFrame(double realSeconds);
    // Number of fixed steps due this frame; the engine runs them, calling BeginFixedStep/EndFixedStep.
    int TakeFixedSteps();
    void BeginFixedStep();
    void EndFixedStep() { inFixedStep_ = false; }
    void EndFrame() {
        ++frameCount_;
        inFrame_ = false;
    }
    void Reset() { *this = GameTime(); }

private:
    double time_ = 0;
    double unscaledTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double fixedTime_ = 0;
    double fixedAccumulator_ = 0;
    int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    bool inFrame_ = false;
};

// The clock of the running engine.
GameTime& Time();

} // namespace platform
