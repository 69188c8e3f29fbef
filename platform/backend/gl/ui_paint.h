#pragma once

#include "platform/ui.h"

#include <cstdint>
#include <string_view>
#include <vector>

// What the widget tree looks like, as plain quads in framebuffer pixels: the renderer turns them into
// vertices. Kept apart from GL so the look (rounded buttons, shadows, fills, text placement) is tested
// without a context.
namespace platform {

enum class QuadKind : uint8_t {
    // The gradient colour, shaped by the rounded box.
    Colour,
    // The colour times the red channel of `texture` (text coverage).
    Coverage,
    // The colour times the RGBA of `texture` (images).
    Texture,
};

struct UiQuad {
    QuadKind kind = QuadKind::Colour;
    // The pixels covered. A fill shrinks this rectangle but not `shape`, so a half-filled rounded bar keeps
    // its rounded left end and is cut straight at the fill.
    Rect rect;
    // The rounded box that coverage is measured on, with its corner radius and edge softness in pixels
    // (0: hard edges, about 1: anti-aliased, more: blurred, for shadows).
    Rect shape;
    float radius = 0.0f;
    float softness = 0.0f;
    // Vertical gradient from the top of `shape` to its bottom.
    Color top;
    Color bottom;
    // Texture coordinates at the corners of `rect`.
    Vec2 uvMin{0.0f, 0.0f};
    Vec2 uvMax{1.0f, 1.0f};
    // Radial fill: the part shown, clockwise from the top (counter-clockwise when reversed); 1 shows all.
    float radialAmount = 1.0f;
    bool radialReversed = false;
    uint32_t texture = 0;
};

// Sprites the renderer draws from shapes instead of images.
bool IsProceduralSprite(std::string_view sprite);

struct SpriteParams {
    std::string_view sprite;
    Color color;
    // Framebuffer pixels per reference unit, so radii and shadows scale with the canvas.
    float unit = 1.0f;
    bool pressed = false;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    bool fillFromEnd = false;
};

// Appends the quads of one sprite drawn into `rect` (framebuffer pixels). Unknown sprites are a plain
// rectangle of the colour.
void PaintSprite(const SpriteParams& params, const Rect& rect, std::vector<UiQuad>& out);
// The same for an image, button or toggle widget.
void PaintImage(const Image& image, const Rect& rect, float unit, std::vector<UiQuad>& out);

// The quad of an image widget whose sprite has a texture of the given size: the widget's colour tints it,
// PreserveAspect fits it inside the rectangle, and fills cut it (with its texture coordinates) or pass the
// radial amount on.
void PaintTexture(const Image& image, const Rect& rect, uint32_t texture, Vec2 textureSize,
                  std::vector<UiQuad>& out);

// Top-left corner of a text bitmap of the given size aligned inside `rect`, on whole pixels. The `margin`
// blank columns either side of its text are left out of the alignment, so a right- or left-aligned text
// that measured as wide as its box is drawn edge to edge in it.
Vec2 AlignText(TextAlign alignment, const Rect& rect, float width, float height, float margin = 0.0f);

// The part of `rect` a horizontal or vertical fill shows (the whole rectangle for other methods).
Rect FillRect(const Rect& rect, FillMethod method, float amount, bool fromEnd);

} // namespace platform
