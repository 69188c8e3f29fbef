#pragma once

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/ui.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The game in a desktop window: GLFW for the window and its events, OpenGL 3.3 core through GlRenderer for
// drawing, FreeType + HarfBuzz for text and OpenAL for sound.
namespace platform {

class GlRenderer;
class FreeTypeTextRasteriser;

struct DesktopOptions {
    // Window size in screen coordinates (the UI's pixels); the framebuffer may be larger on HiDPI screens.
    int width = 1280;
    int height = 720;
    std::string title = "Willow Cricket";
    bool vsync = true;
    // A hidden window still draws (tests read its pixels back).
    bool visible = true;
    // Passed to MakeDesktopAudio ("none" for silence, empty for the default device).
    std::string audioDevice;
    // The 3D view's clear: the sky, until the ground is drawn.
    Color clearColour = Color::Bytes(120, 172, 214);
};

class DesktopBackend : public Backend {
public:
    explicit DesktopBackend(DesktopOptions options = {});
    ~DesktopBackend() override;

    // A display to open a window on seems to be there ($DISPLAY or $WAYLAND_DISPLAY).
    static bool DisplayAvailable();

    const char* Name() const override { return "desktop"; }
    bool Init(Engine& engine) override;
    void PollEvents(Input& input) override;
    double FrameSeconds() override;
    void Draw(Engine& engine) override;
    bool QuitRequested() const override;
    Vec2 ScreenSize() const override;
    std::unique_ptr<AudioDevice> CreateAudio() override;
    void Shutdown() override;

    // The window is open and the renderer ready.
    bool Ready() const;
    void SetWindowSize(int width, int height);
    // While on, every drawn frame is read back before it is shown (tests and screenshots look at it).
    void SetCaptureFrames(bool capture) { capture_ = capture; }
    // The last captured frame: RGBA rows from the top; empty before one was captured.
    const std::vector<uint8_t>& CapturedFrame(int& width, int& height) const;
    GlRenderer* renderer() { return renderer_.get(); }
    // Frames drawn and the seconds spent in Draw (building the batch and swapping).
    int64_t framesDrawn() const { return framesDrawn_; }
    double drawSeconds() const { return drawSeconds_; }

private:
    struct Window;
    static void OnKey(void* window, int key, int scancode, int action, int mods);

    DesktopOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlRenderer> renderer_;
    // The drawing detail last given to the renderer.
    uint64_t drawingVersion_ = 0;
    std::unique_ptr<FreeTypeTextRasteriser> text_;
    Engine* engine_ = nullptr;
    double lastTime_ = -1.0;
    // Dates the events: the backend's clock as the engine's.
    EventClock eventClock_;
    int64_t framesDrawn_ = 0;
    double drawSeconds_ = 0.0;
    bool capture_ = false;
    std::vector<uint8_t> captured_;
    int capturedWidth_ = 0;
    int capturedHeight_ = 0;
};

} // namespace platform
