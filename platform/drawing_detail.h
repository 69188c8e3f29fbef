#pragma once

#include <cstdint>

// How finely the 3D view is drawn, which the player trades for speed in the settings. The game sets the
// level; the window and the page apply it before their next frame.
namespace platform {

enum class DrawingDetail : int {
    // Multisampled edges and soft shadows in a window; in a browser a canvas of up to 2 device pixels per
    // point, sharp enough that multisampling would not show.
    Sharp = 0,
    // No multisampling, hard-edged shadows from a smaller map and a canvas of at most 1.5 device pixels per
    // point: for slow phones.
    Fast = 1,
};

// What a renderer does at a level. A browser's canvas is drawn at up to 2 device pixels per point, where
// multisampling shows little: there the browser's own antialiasing is asked for only on a canvas of larger
// pixels (a desktop browser's), where it costs a real GPU little and shows.
struct DrawingChoice {
    int multisampling = 4;
    int shadowMapSize = 2048;
    bool softShadows = true;
    double maxPixelRatio = 2.0;
    bool browserAntialias = false;
};

DrawingChoice ChooseDrawing(DrawingDetail detail, bool browser, double devicePixelRatio = 1.0);

void SetDrawingDetail(DrawingDetail detail);
DrawingDetail CurrentDrawingDetail();
// Changes whenever the level does (a backend compares it with the one it applied).
uint64_t DrawingDetailVersion();

} // namespace platform
