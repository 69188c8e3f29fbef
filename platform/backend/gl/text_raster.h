#pragma once

#include "platform/text_metrics.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Turns a UTF-8 text into an 8-bit coverage bitmap that the renderer uploads as a texture. Each platform
// shapes with what it has: FreeType + HarfBuzz on desktop, the browser's canvas text on the web, so Indic
// scripts join correctly on both.
namespace platform {

struct TextBitmap {
    int width = 0;
    int height = 0;
    // Distance in pixels from the bitmap's top row to the first line's baseline.
    float baseline = 0.0f;
    // Blank columns either side of the measured text (room for the anti-aliased fringe): the text, not
    // the bitmap, is what is aligned in its box.
    int margin = 0;
    // 8-bit alpha, row-major, width * height, no row padding.
    std::vector<uint8_t> coverage;
};

// Every rasteriser also measures, with the same shaping, so widgets fit texts by what will be drawn.
class TextRasteriser : public TextMetrics {
public:
    ~TextRasteriser() override = default;
    // Lines break at '\n' and, when maxWidth > 0, between words so that no line is wider than maxWidth pixels
    // (a single word wider than that keeps its own line). Returns false, leaving `out` empty, when nothing
    // can be drawn (no font, empty text); an empty text is not an error worth a log line.
    virtual bool Rasterise(std::string_view utf8, const TextStyle& style, float maxWidth,
                           TextBitmap& out) = 0;
};

} // namespace platform
