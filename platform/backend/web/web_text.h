#pragma once

#include "platform/backend/gl/text_raster.h"

// Text drawn by the browser: fillText into an offscreen 2D canvas with the shipped Noto faces (one family
// whose faces each cover a script), read back as coverage. The browser shapes, so Indic scripts join as they
// should. Faces the page did not load before the game started load on first use; FontEpoch() changes when
// one arrives, so the renderer can drop texts drawn with a stand-in face.
namespace platform {

class WebTextRasteriser final : public TextRasteriser {
public:
    bool Rasterise(std::string_view utf8, const TextStyle& style, float maxWidth, TextBitmap& out) override;
    // The same layout as Rasterise, by the canvas's measureText, without drawing.
    TextExtent Measure(std::string_view utf8, const TextStyle& style, float maxWidth) override;

    // Counts the faces that finished loading since the page started.
    static int FontEpoch();
};

} // namespace platform
