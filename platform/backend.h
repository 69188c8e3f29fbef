#pragma once

#include "platform/audio.h"
#include "platform/math.h"

#include <memory>

namespace platform {

class Engine;
class Input;

// What a platform gives the engine: input events, the frame clock, drawing and the window's life. The
// headless backend (tests, tools, simulation) draws nothing and steps a fixed frame time; the desktop and web
// backends draw the scene and the widget tree.
class Backend {
public:
    virtual ~Backend() = default;

    virtual const char* Name() const = 0;
    virtual bool Init(Engine& /*engine*/) { return true; }
    // Moves the platform's pending events into `input` (the engine applies them at the start of the frame).
    virtual void PollEvents(Input& /*input*/) {}
    // Real seconds since the previous frame.
    virtual double FrameSeconds() = 0;
    virtual void Draw(Engine& /*engine*/) {}
    virtual bool QuitRequested() const { return false; }
    virtual Vec2 ScreenSize() const = 0;
    // The platform's sound output, asked once after Init; nullptr (the default) runs the game silent.
    virtual std::unique_ptr<AudioDevice> CreateAudio() { return nullptr; }
    virtual void Shutdown() {}
};

// No window, no sound and a fixed frame time: what the game's own headless runs (a match played on the
// ground by a tool, say) use, without reaching into the backends.
std::unique_ptr<Backend> MakeHeadlessBackend(double frameSeconds = 1.0 / 60.0);

} // namespace platform
