#pragma once

#include "platform/ui.h"

#include <cstdint>
#include <memory>

// Draws the frame with OpenGL ES 3.0 / WebGL 2 (desktop GL 3.3 core runs the same shaders): the clear of the
// 3D view, then the widget tree through a sprite and text batcher. Sprites that have no image are drawn
// procedurally ("UI/ButtonRounded", "UI/Panel", ...), so the menus look finished before there is any art.
// Needs a current GL context for every call from Init to Shutdown.
namespace platform {

class SceneManager;
class TextRasteriser;
struct DrawingChoice;

struct RendererStats {
    // Every draw call of the frame, the 3D view's and the UI's.
    int drawCalls = 0;
    // The 3D view's share of them (its shadow passes included), and the triangles they drew.
    int sceneDrawCalls = 0;
    int64_t triangles = 0;
    int quads = 0;
    // Text textures alive in the cache and their bytes.
    int cachedTexts = 0;
    size_t cachedTextBytes = 0;
    // Texts rasterised this frame (cache misses).
    int textsRasterised = 0;
    // Mesh renderers drawn in the 3D view this frame, and those drawn into the sun's shadow map.
    int meshesDrawn = 0;
    int shadowCasters = 0;
    // Moving meshes left out of the view because they lie outside it, and static renderers merged.
    int culled = 0;
    int staticRenderers = 0;
    // Samples per pixel of the 3D view (0: not multisampled).
    int samples = 0;
    // Time the CPU spent this frame issuing the 3D view and the UI (the GPU may still be working on them).
    double sceneMilliseconds = 0.0;
    // The part of sceneMilliseconds spent on the sun's shadow maps.
    double shadowMilliseconds = 0.0;
    double uiMilliseconds = 0.0;
    // BeginFrame to EndFrame.
    double drawMilliseconds = 0.0;
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and makes the buffers; false (with a log line) when the context cannot.
    bool Init();
    // Frees every GL object; called by the destructor too while the context is still current.
    void Shutdown();

    // Starts a frame of the given framebuffer size, cleared to `clearColour` (the sky of the 3D view).
    void BeginFrame(int framebufferWidth, int framebufferHeight, Color clearColour);
    // Draws the 3D view: every active mesh renderer of the loaded and persistent scenes, lit by the sun and
    // depth-tested, seen from FindViewCamera's camera (nothing without one). Call between BeginFrame and
    // DrawUi.
    void DrawScene(SceneManager& scenes);
    // Draws the visible widgets. The Ui's screen size may differ from the framebuffer (HiDPI): widget
    // rectangles are scaled by framebuffer / screen size and texts are rasterised at framebuffer resolution.
    void DrawUi(const Ui& ui, TextRasteriser& text);
    // Flushes the batch and ages the text cache.
    void EndFrame();

    const RendererStats& Stats() const { return stats_; }
    // The drawMilliseconds of the frame any renderer ended last (the page's frame counter reads it, as the
    // renderer belongs to its backend).
    static double LastDrawMilliseconds();
    // Samples per pixel of the 3D view's own multisampled buffer: 0 or 1 draws it directly (a browser
    // context asked for antialiasing smooths it then); the GPU may give fewer than asked.
    void SetMultisampling(int samples);
    int multisampling() const;
    // Texels along each side of the sun's shadow map (0: no shadows); fewer are cheaper and softer.
    void SetShadowMapSize(int texels);
    int shadowMapSize() const;
    // Shadow edges filtered over four lookups (soft) or one (cheaper, still smoothed over 2 x 2 texels).
    void SetSoftShadows(bool soft);
    // All three as the drawing detail chose them for a backend.
    void SetDrawing(const DrawingChoice& choice);

    // Texts unused for this many frames are dropped; the cache also stays under the byte budget.
    void SetTextCacheLimits(int maxIdleFrames, size_t maxBytes);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RendererStats stats_;
};

} // namespace platform
