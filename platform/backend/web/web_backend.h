#pragma once

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/ui.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// The game in a browser page: a WebGL 2 canvas that fills the page (portrait or landscape), drawn by
// GlRenderer at the device's pixel ratio; touches and the mouse as pointers, keys, and the browser's back as
// the device back key; text by the browser's canvas, sound by WebAudio, and toasts shown on the page.
namespace platform {

class GlRenderer;
class TextEntry;
class WebTextRasteriser;

struct WebOptions {
    // CSS selector of the canvas the page made for the game.
    std::string canvas = "#canvas";
    // Phones report 3 or more; drawing at more than this costs fill rate for no visible gain. The drawing
    // detail's own cap (2 sharp, 1.5 fast) applies below it.
    double maxPixelRatio = 3.0;
    // The 3D view's clear: the sky, until the ground is drawn.
    Color clearColour = Color::Bytes(120, 172, 214);
};

class WebBackend : public Backend {
public:
    explicit WebBackend(WebOptions options = {});
    ~WebBackend() override;

    const char* Name() const override { return "web"; }
    bool Init(Engine& engine) override;
    void PollEvents(Input& input) override;
    double FrameSeconds() override;
    void Draw(Engine& engine) override;
    Vec2 ScreenSize() const override;
    std::unique_ptr<AudioDevice> CreateAudio() override;
    void Shutdown() override;

    bool Ready() const { return renderer_ != nullptr; }
    int64_t framesDrawn() const { return framesDrawn_; }
    // The renderer's counts for the frame drawn last; null before the renderer starts.
    GlRenderer* renderer() { return renderer_.get(); }
    // The page's performance clock (seconds) read for the last frame.
    double frameClock() const { return lastTime_; }
    bool contextLost() const { return contextLost_; }

    // Event handlers (called by the browser through the html5 callbacks).
    void OnTouch(int eventType, const void* touchEvent);
    void OnMouse(int eventType, const void* mouseEvent);
    bool OnKey(int eventType, const void* keyEvent);
    void OnVisibility(bool hidden);
    void OnBlur();
    // The browser took the GPU context away (a phone putting the tab aside) and later gave it back: the
    // renderer and its textures are made again then.
    void OnContextLost();
    void OnContextRestored();

private:
    void RegisterEvents();
    // Canvas size in CSS pixels (the UI's pixels) and in device pixels (the framebuffer).
    void MeasureCanvas();
    // Gives the renderer the drawing detail the game asked for last.
    void ApplyDrawingDetail();
    int TouchId(long identifier, bool create);
    // Lays the page's text-entry element over the offered field, or takes it away.
    void ShowTextEntry(const TextEntry& entry);

    WebOptions options_;
    Engine* engine_ = nullptr;
    intptr_t context_ = 0;
    std::unique_ptr<GlRenderer> renderer_;
    // The drawing detail last applied to the renderer, and its cap on device pixels per point.
    uint64_t drawingVersion_ = 0;
    double drawingPixelRatio_ = 2.0;
    std::unique_ptr<WebTextRasteriser> text_;
    Vec2 cssSize_{1280.0f, 720.0f};
    int framebufferWidth_ = 0;
    int framebufferHeight_ = 0;
    double lastTime_ = -1.0;
    // Dates the events: the backend's clock as the engine's.
    EventClock eventClock_;
    int64_t framesDrawn_ = 0;
    int fontEpoch_ = 0;
    uint64_t textEntryRevision_ = 0;
    bool mouseDown_ = false;
    bool contextLost_ = false;
    std::map<long, int> touchIds_;
};

} // namespace platform
