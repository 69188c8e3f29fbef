#pragma once

#include "platform/backend.h"

namespace platform {

// No window, no drawing, a fixed frame time: every run with the same inputs is the same run.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(double frameSeconds = 1.0 / 60.0, Vec2 screenSize = Vec2(1280, 720))
        : frameSeconds_(frameSeconds), screenSize_(screenSize) {}

    const char* Name() const override { return "headless"; }
    double FrameSeconds() override { return frameSeconds_; }
    Vec2 ScreenSize() const override { return screenSize_; }
    bool QuitRequested() const override { return quitRequested_; }

    void SetFrameSeconds(double seconds) { frameSeconds_ = seconds; }
    void SetScreenSize(Vec2 size) { screenSize_ = size; }
    void RequestQuit() { quitRequested_ = true; }

private:
    double frameSeconds_;
    Vec2 screenSize_;
    bool quitRequested_ = false;
};

} // namespace platform
