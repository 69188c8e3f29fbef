/*
 * Turns the player's level into concrete renderer settings, and holds that level with a counter
 * that moves only on a real change, so a backend can compare numbers to learn when to reapply
 * them.
 */
#include "platform/drawing_detail.h"

#include <algorithm>

namespace platform {
namespace {

DrawingDetail g_detail = DrawingDetail::Sharp;
uint64_t g_version = 1;

} // namespace

DrawingChoice ChooseDrawing(DrawingDetail detail, bool browser, double devicePixelRatio) {
    DrawingChoice choice;
    if (detail == DrawingDetail::Fast) {
        choice.multisampling = 0;
        choice.shadowMapSize = 1024;
        choice.softShadows = false;
        choice.maxPixelRatio = 1.5;
        return choice;
    }
    if (browser) {
        // A software-drawn or phone canvas feels every lookup per pixel: one shadow tap, no multisampling.
        choice.multisampling = 0;
        choice.softShadows = false;
        // A ratio of 1.25 asks for antialiasing; 3.0 is clamped to 2.0 and does not.
        choice.browserAntialias = std::clamp(devicePixelRatio, 1.0, choice.maxPixelRatio) < 1.5;
    }
    return choice;
}

void SetDrawingDetail(DrawingDetail detail) {
    if (detail == g_detail) return;
    g_detail = detail;
    ++g_version;
}

DrawingDetail CurrentDrawingDetail() {
    return g_detail;
}

uint64_t DrawingDetailVersion() {
    return g_version;
}

} // namespace platform
