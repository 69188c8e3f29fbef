#include "platform/backend/web/web_text.h"

#include <algorithm>
#include <cmath>
#include <emscripten.h>
#include <string>

namespace platform {
namespace {

// Layout clamps each side to this, so a larger text is cut at the right or bottom rather than
// refused.
constexpr int kMaxBitmapSide = 4096;

// Lays the text out with the canvas's own measures and keeps the layout for cricket_text_draw. out: width,
// height and baseline of the bitmap in pixels. Lines break at '\n' and, with maxWidth > 0, greedily between
// words; a word wider than maxWidth keeps its own line.
// clang-format off
EM_JS(int, cricket_text_layout, (const char* utf8, float pixelSize, int bold, float maxWidth, float lineSpacing,
                                 int maxSide, float* out), {
    var s = Module["cricketText"];
    if (!s) {
        // Layout and measure both create this state, whichever runs first, so the two literals
        // must keep the same fields.
        s = Module["cricketText"] = { ctx: null, layout: null, epoch: 0, loading: {} };
        var canvas = document.createElement("canvas");
        s.ctx = canvas.getContext("2d", { willReadFrequently: true });
    }
    var ctx = s.ctx;
    if (!ctx) return 0;
    var text = UTF8ToString(utf8);
    // "Cricket Sans" is the shipped Noto set (web/index.html), one face per script, so the browser picks the
    // face for each run by itself and a hint is not needed; "Noto Sans" and sans-serif stand in while a face
    // loads.
    var family = "\"Cricket Sans\", \"Noto Sans\", sans-serif";
    var font = (bold ? "bold " : "") + pixelSize.toFixed(2) + "px " + family;
    ctx.font = font;
    if (typeof document !== "undefined" && document.fonts && !document.fonts.check(font, text)) {
        // Keyed by font and text, and never removed, so drawing the same text every frame asks for
        // its faces only once, even when the load fails.
        var wanted = font + "|" + text;
        if (!s.loading[wanted]) {
            s.loading[wanted] = true;
            // The current call does not wait: it goes on with whatever face is at hand, and the
            // raised epoch is the only sign that a better one came.
            document.fonts.load(font, text).then(function(faces) { if (faces.length) s.epoch++; },
                                                  function() {});
        }
    }
    var lines = [];
    text.split("\n").forEach(function(paragraph) {
        // The negated test sends a zero width down the unwrapped path too.
        if (!(maxWidth > 0) || ctx.measureText(paragraph).width <= maxWidth) {
            lines.push(paragraph);
            return;
        }
        var current = "";
        paragraph.split(" ").forEach(function(word) {
            var tried = current ? current + " " + word : word;
            // Testing current first keeps an overlong word from pushing an empty line before it.
            // With maxWidth 100 and a space of 5, words of 60 and 30 share a line at 95; a further
            // 20 would make 120, so it starts the next line.
            if (current && ctx.measureText(tried).width > maxWidth) {
                lines.push(current);
                current = word;
            } else {
                current = tried;
            }
        });
        // The loop only pushes a line when the next word overflows it, so the last one is still
        // pending here.
        lines.push(current);
    });
    var ascent = 0, descent = 0, width = 0, left = 0;
    var boxAscent = 0, boxDescent = 0;
    lines.forEach(function(line) {
        var m = ctx.measureText(line || " ");
        // Browsers without the font box measures get fixed shares of the pixel size instead.
        var fa = m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent : pixelSize * 0.9;
        var fd = m.fontBoundingBoxDescent !== undefined ? m.fontBoundingBoxDescent : pixelSize * 0.3;
        // The font boxes alone set the line pitch, so it does not change with the glyphs used,
        // while ascent and descent also take in the ink so that tall marks are not cut. At 20 px
        // with boxes of 18 and 6, ink inside them and line spacing 1.2, the pitch is 28.8 and
        // three lines need 24 + 57.6, rounded up to 82.
        boxAscent = Math.max(boxAscent, fa);
        boxDescent = Math.max(boxDescent, fd);
        ascent = Math.max(ascent, fa, m.actualBoundingBoxAscent || 0);
        descent = Math.max(descent, fd, m.actualBoundingBoxDescent || 0);
        // Ink left of the origin shifts the drawing start to the right by the same amount.
        left = Math.max(left, m.actualBoundingBoxLeft || 0);
        width = Math.max(width, m.width, (m.actualBoundingBoxRight || 0) + (m.actualBoundingBoxLeft || 0));
    });
    var pitch = (boxAscent + boxDescent) * lineSpacing;
    // Glyphs may reach a little past their advance (a final matra): a margin keeps them.
    var pad = 1 + Math.ceil(pixelSize * 0.06);
    var w = Math.min(maxSide, Math.ceil(width) + 2 * pad);
    var h = Math.min(maxSide, Math.ceil(ascent + descent + pitch * (lines.length - 1)));
    if (!(w > 2 * pad) || !(h > 0) || !text.trim()) return 0;
    var baseline = Math.round(ascent);
    s.layout = { font: font, lines: lines, width: w, height: h, x: pad + Math.max(0, left), baseline: baseline,
                 pitch: pitch };
    HEAPF32[out >> 2] = w;
    HEAPF32[(out >> 2) + 1] = h;
    HEAPF32[(out >> 2) + 2] = baseline;
    return 1;
});

// Draws the kept layout white on clear and copies its alpha into `coverage` (width * height bytes).
EM_JS(int, cricket_text_draw, (unsigned char* coverage), {
    var s = Module["cricketText"];
    var layout = s && s.layout;
    if (!layout) return 0;
    s.layout = null;
    var ctx = s.ctx;
    var canvas = ctx.canvas;
    if (canvas.width < layout.width || canvas.height < layout.height) {
        // The canvas only grows, each side on its own. Setting a size resets the context's state,
        // so the font, alignment and fill must be set after this.
        canvas.width = Math.max(canvas.width, layout.width);
        canvas.height = Math.max(canvas.height, layout.height);
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, layout.width, layout.height);
    ctx.font = layout.font;
    ctx.textBaseline = "alphabetic";
    ctx.textAlign = "left";
    ctx.fillStyle = "#fff";
    layout.lines.forEach(function(line, i) {
        ctx.fillText(line, layout.x, layout.baseline + layout.pitch * i);
    });
    var pixels = ctx.getImageData(0, 0, layout.width, layout.height).data;
    var count = layout.width * layout.height;
    for (var i = 0; i < count; i++) HEAPU8[coverage + i] = pixels[4 * i + 3];
    return 1;
});

// The measures of the text as cricket_text_layout would lay it out, without keeping or drawing it. out:
// widest line's advance, height of the block, number of lines.
EM_JS(int, cricket_text_measure, (const char* utf8, float pixelSize, int bold, float maxWidth, float lineSpacing,
                                  float* out), {
    var s = Module["cricketText"];
    if (!s) {
        s = Module["cricketText"] = { ctx: null, layout: null, epoch: 0, loading: {} };
        var canvas = document.createElement("canvas");
        s.ctx = canvas.getContext("2d", { willReadFrequently: true });
    }
    var ctx = s.ctx;
    if (!ctx) return 0;
    var text = UTF8ToString(utf8);
    ctx.font = (bold ? "bold " : "") + pixelSize.toFixed(2) + "px \"Cricket Sans\", \"Noto Sans\", sans-serif";
    var lines = 0, width = 0, ascent = 0, descent = 0;
    var measure = function(line) {
        var m = ctx.measureText(line || " ");
        lines++;
        // An empty line adds height but no width, although a space is measured in its place.
        if (line) width = Math.max(width, m.width, (m.actualBoundingBoxRight || 0) + (m.actualBoundingBoxLeft || 0));
        // Height comes from the font boxes alone, unrounded and without padding: 18 + 6 at line
        // spacing 1.2 and three lines gives 24 * 3.4 = 81.6.
        ascent = Math.max(ascent, m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent : pixelSize * 0.9);
        descent = Math.max(descent, m.fontBoundingBoxDescent !== undefined ? m.fontBoundingBoxDescent : pixelSize * 0.3);
    };
    text.split("\n").forEach(function(paragraph) {
        // This wrapping must stay in step with cricket_text_layout, or measured line counts will
        // differ from drawn ones.
        if (!(maxWidth > 0) || ctx.measureText(paragraph).width <= maxWidth) {
            measure(paragraph);
            return;
        }
        var current = "";
        paragraph.split(" ").forEach(function(word) {
            var tried = current ? current + " " + word : word;
            if (current && ctx.measureText(tried).width > maxWidth) {
                measure(current);
                current = word;
            } else {
                current = tried;
            }
        });
        measure(current);
    });
    HEAPF32[out >> 2] = width;
    HEAPF32[(out >> 2) + 1] = (ascent + descent) * (1 + lineSpacing * (lines - 1));
    HEAPF32[(out >> 2) + 2] = lines;
    return 1;
});

EM_JS(int, cricket_text_epoch, (), {
    var s = Module["cricketText"];
    return s ? s.epoch : 0;
});
// clang-format on

} // namespace

bool WebTextRasteriser::Rasterise(std::string_view utf8, const TextStyle& style, float maxWidth,
                                  TextBitmap& out) {
    // Cleared first, so every failure leaves the caller an empty bitmap.
    out = {};
    // Written as a negated comparison so that a NaN size is refused as well.
    if (utf8.empty() || !(style.pixelSize > 0.0f) || style.pixelSize > 2048.0f) return false;
    // A string_view need not end in a NUL, but UTF8ToString reads up to one.
    const std::string text(utf8);
    float size[3] = {0.0f, 0.0f, 0.0f};
    if (!cricket_text_layout(text.c_str(), style.pixelSize, style.bold ? 1 : 0, std::max(0.0f, maxWidth),
                             style.lineSpacing, kMaxBitmapSide, size))
        return false;
    out.width = static_cast<int>(size[0]);
    out.height = static_cast<int>(size[1]);
    out.baseline = size[2];
    // The same margin cricket_text_layout leaves either side.
    out.margin = 1 + static_cast<int>(std::ceil(style.pixelSize * 0.06f));
    // The script writes width * height bytes straight into this memory with no bounds check, so it
    // must have its full size before the draw call.
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    if (!cricket_text_draw(out.coverage.data())) {
        out = {};
        return false;
    }
    return true;
}

// Empty text is not refused here, unlike in Rasterise: it counts as one line of zero width and
// normal height. An unusable pixel size returns the default extent.
TextExtent WebTextRasteriser::Measure(std::string_view utf8, const TextStyle& style, float maxWidth) {
    TextExtent extent;
    if (!(style.pixelSize > 0.0f) || style.pixelSize > 2048.0f) return extent;
    const std::string text(utf8);
    float size[3] = {0.0f, 0.0f, 0.0f};
    if (!cricket_text_measure(text.c_str(), style.pixelSize, style.bold ? 1 : 0, std::max(0.0f, maxWidth),
                              style.lineSpacing, size))
        return extent;
    extent.width = size[0];
    extent.height = size[1];
    extent.lines = static_cast<int>(size[2]);
    return extent;
}

int WebTextRasteriser::FontEpoch() {
    return cricket_text_epoch();
}

} // namespace platform
