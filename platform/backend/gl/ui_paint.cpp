/*
 * Turns an image widget into quads, appended to a list that the caller owns. PaintImage copies the
 * widget's state into a SpriteParams and hands it to PaintSprite, which picks a painter by sprite
 * name; the painters push their layers from back to front, so the order in the list matters.
 * PaintSprite then trims just the quads it added to the widget's fill amount. PaintTexture is the
 * counterpart for a sprite with a real picture and makes at most one quad, while AlignText places
 * a text bitmap in its box. Nothing is kept between calls.
 */
#include "platform/backend/gl/ui_paint.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// A name added here must also go into IsProceduralSprite and the chain in PaintSprite; a name
// missing from that chain is painted as a flat box.
constexpr std::string_view kButtonRounded = "UI/ButtonRounded";
constexpr std::string_view kButtonPill = "UI/ButtonPill";
constexpr std::string_view kPanel = "UI/Panel";
constexpr std::string_view kCircle = "UI/Circle";
constexpr std::string_view kGradient = "UI/Gradient";
constexpr std::string_view kCrowd = "UI/Crowd";

Color Lighten(Color c, float amount) {
    return {c.r + (1.0f - c.r) * amount, c.g + (1.0f - c.g) * amount, c.b + (1.0f - c.b) * amount, c.a};
}
// The factor is what remains, not what is taken away: 0.88 is a slight shade, 0.5 halves the
// colour.
Color Darken(Color c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}
Color Black(float alpha) {
    return {0.0f, 0.0f, 0.0f, alpha};
}
Color White(float alpha) {
    return {1.0f, 1.0f, 1.0f, alpha};
}

Rect Offset(const Rect& r, float dx, float dy) {
    return {r.x + dx, r.y + dy, r.width, r.height};
}
// Sizes stop at zero, so margins larger than the box give an empty rectangle rather than a
// negative one.
Rect Inset(const Rect& r, float left, float top, float right, float bottom) {
    return {r.x + left, r.y + top, std::max(0.0f, r.width - left - right),
            std::max(0.0f, r.height - top - bottom)};
}
Rect Grow(const Rect& r, float by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

UiQuad Shape(const Rect& shape, float radius, float softness, Color top, Color bottom) {
    UiQuad q;
    q.shape = shape;
    // A blurred edge reaches `softness` beyond the box, so the quad must too.
    q.rect = softness > 1.0f ? Grow(shape, softness) : shape;
    // Corners cannot be rounder than half the shorter side; a 100 x 30 box asked for radius 26
    // gets 15.
    q.radius = std::min(radius, 0.5f * std::min(shape.width, shape.height));
    q.softness = softness;
    q.top = top;
    q.bottom = bottom;
    return q;
}

// The raised face of a button: a soft drop shadow, a darker lip below the face, the face with a light-to-dark
// gradient, and a gloss across its upper part.
void PaintButton(const SpriteParams& p, const Rect& r, float radius, std::vector<UiQuad>& out) {
    const Color c = p.color;
    const float h = r.height;
    // At height 80 the lip is 6 pixels, the blur 16 and the shadow sits 10 pixels lower; the
    // minimums keep small buttons from looking flat.
    const float lip = std::max(2.0f, std::round(h * 0.075f));
    const float blur = std::max(3.0f, h * 0.2f);
    out.push_back(Shape(Offset(r, 0, lip + h * 0.05f), radius, blur, Black(0.42f * c.a), Black(0.42f * c.a)));
    out.push_back(Shape(r, radius, 1.0f, Darken(c, 0.58f), Darken(c, 0.5f)));
    // Both insets add up to one lip, so pressing moves the face down by 0.6 of the lip without
    // changing its height.
    const Rect face = p.pressed ? Inset(r, 0, lip * 0.6f, 0, lip * 0.4f) : Inset(r, 0, 0, 0, lip);
    out.push_back(Shape(face, radius, 1.0f, Lighten(c, 0.24f), Darken(c, 0.88f)));
    const float side = std::max(radius * 0.45f, 4.0f);
    // The gloss covers 43% of the face's height, starting 7% down, and its side margins grow with
    // the corner radius to keep it clear of the rounding.
    const Rect gloss = Inset(face, side, face.height * 0.07f, side, face.height * 0.5f);
    out.push_back(Shape(gloss, radius * 0.6f, 1.0f, White(0.32f * c.a), White(0.04f * c.a)));
}

void PaintPanel(const SpriteParams& p, const Rect& r, std::vector<UiQuad>& out) {
    const Color c = p.color;
    const float radius = 22.0f * p.unit;
    const float blur = std::max(4.0f, 26.0f * p.unit);
    out.push_back(Shape(Offset(r, 0, 8.0f * p.unit), radius, blur, Black(0.5f * c.a), Black(0.5f * c.a)));
    // A fine light rim shows around an opaque panel; a see-through one would show it through the body.
    const float rim = std::max(1.0f, 2.0f * p.unit);
    if (c.a >= 0.99f) out.push_back(Shape(r, radius, 1.0f, Lighten(c, 0.35f), Lighten(c, 0.1f)));
    const Rect body = c.a >= 0.99f ? Inset(r, rim, rim, rim, rim) : r;
    // The radius shrinks by the rim's width so that the inner corners run parallel to the outer
    // ones: at unit 1, 22 outside and 20 inside.
    out.push_back(Shape(body, radius - rim, 1.0f, Lighten(c, 0.08f), Darken(c, 0.82f)));
}

// A packed stand seen from afar: rows of heads in shirt colours over the stand's shade, the back rows in
// shadow. The colours come from a fixed hash of the seat, so the crowd does not flicker between frames.
void PaintCrowd(const SpriteParams& p, const Rect& r, std::vector<UiQuad>& out) {
    static constexpr Color kShirts[] = {
        Color::Bytes(40, 90, 200),   Color::Bytes(250, 140, 30), Color::Bytes(245, 210, 60),
        Color::Bytes(235, 235, 235), Color::Bytes(30, 150, 90),  Color::Bytes(210, 50, 60),
        Color::Bytes(120, 170, 230), Color::Bytes(90, 60, 150),
    };
    const Color c = p.color;
    out.push_back(Shape(r, 0.0f, 0.0f, Darken(c, 0.7f), c));
    const float spacing = std::max(4.0f, 13.0f * p.unit);
    // A box lower than one spacing has no rows, so the loop is skipped and the division by rows
    // below is never reached. Each head is a quad of its own: 1300 x 130 at unit 1 means 10 rows
    // of up to 101.
    const int rows = static_cast<int>(r.height / spacing);
    const int columns = static_cast<int>(r.width / spacing) + 1;
    for (int row = 0; row < rows; ++row) {
        // Brightness rises from the top row to 0.75 at the bottom one; with 10 rows the top row
        // gets 0.435.
        const float shade = 0.4f + 0.35f * static_cast<float>(row + 1) / static_cast<float>(rows);
        const float y = r.y + (static_cast<float>(row) + 0.5f) * spacing;
        for (int column = 0; column < columns; ++column) {
            // Unsigned arithmetic wraps by definition, so the hash is the same on every platform.
            const uint32_t seat =
                static_cast<uint32_t>(row) * 7919u + static_cast<uint32_t>(column) * 104729u;
            const uint32_t hash = (seat ^ (seat >> 13)) * 0x5bd1e995u;
            // Ranges from -0.5 to 0.49 and varies the head's position and brightness together.
            const float jitter = static_cast<float>((hash >> 8) % 100u) / 100.0f - 0.5f;
            const float x =
                r.x + (static_cast<float>(column) + (row % 2 ? 0.5f : 0.0f) + 0.3f * jitter) * spacing;
            // Odd rows are shifted by half a seat and there is one spare column, so the last
            // head's centre may fall past the right edge.
            if (x > r.x + r.width) continue;
            Color shirt = kShirts[(hash >> 16) % (sizeof(kShirts) / sizeof(kShirts[0]))];
            shirt = Darken(shirt, shade * (0.8f + 0.2f * jitter));
            shirt.a = c.a;
            const float size = spacing * 0.78f;
            const Rect head{x - 0.5f * size, y - 0.5f * size + jitter * spacing * 0.15f, size, size};
            out.push_back(Shape(head, 0.5f * size, 1.0f, Lighten(shirt, 0.15f), shirt));
        }
    }
}

} // namespace

// The empty name counts as procedural too: PaintSprite gives it a plain box in the widget's
// colour.
bool IsProceduralSprite(std::string_view sprite) {
    return sprite.empty() || sprite == kButtonRounded || sprite == kButtonPill || sprite == kPanel ||
           sprite == kCircle || sprite == kGradient || sprite == kCrowd;
}

// A vertical fill rises from the bottom unless fromEnd is set, as y grows downwards. For a box at
// x 100, 200 wide, a horizontal 0.25 covers 100 to 150, or 250 to 300 with fromEnd. Other methods
// return the whole box.
Rect FillRect(const Rect& rect, FillMethod method, float amount, bool fromEnd) {
    const float a = std::clamp(amount, 0.0f, 1.0f);
    Rect r = rect;
    if (method == FillMethod::Horizontal) {
        r.width = rect.width * a;
        if (fromEnd) r.x = rect.x + rect.width - r.width;
    } else if (method == FillMethod::Vertical) {
        r.height = rect.height * a;
        if (!fromEnd) r.y = rect.y + rect.height - r.height;
    }
    return r;
}

void PaintSprite(const SpriteParams& p, const Rect& rect, std::vector<UiQuad>& out) {
    if (p.color.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
    // The list may already hold other widgets' quads; those before this index must stay untouched.
    const size_t first = out.size();
    const Color c = p.color;
    if (p.sprite == kButtonRounded) {
        PaintButton(p, rect, std::min(rect.height * 0.3f, 26.0f * p.unit), out);
    } else if (p.sprite == kButtonPill) {
        PaintButton(p, rect, rect.height * 0.5f, out);
    } else if (p.sprite == kPanel) {
        PaintPanel(p, rect, out);
    } else if (p.sprite == kCircle) {
        out.push_back(
            Shape(rect, 0.5f * std::min(rect.width, rect.height), 1.0f, Lighten(c, 0.12f), Darken(c, 0.9f)));
    } else if (p.sprite == kCrowd) {
        PaintCrowd(p, rect, out);
    } else if (p.sprite == kGradient) {
        out.push_back(Shape(rect, 0.0f, 0.0f, c, Darken(c, 0.55f)));
    } else {
        out.push_back(Shape(rect, 0.0f, 0.0f, c, c));
    }

    const bool radial = p.fillMethod == FillMethod::Radial360;
    const bool linear = p.fillMethod == FillMethod::Horizontal || p.fillMethod == FillMethod::Vertical;
    if (!radial && !linear) return;
    const Rect shown = FillRect(rect, p.fillMethod, p.fillAmount, p.fillFromEnd);
    // Compacts in place: kept never passes i, so no quad is overwritten before it has been read,
    // and the layers keep their order.
    size_t kept = first;
    for (size_t i = first; i < out.size(); ++i) {
        UiQuad q = out[i];
        if (radial) {
            q.radialAmount = std::clamp(p.fillAmount, 0.0f, 1.0f);
            q.radialReversed = p.fillFromEnd;
            if (q.radialAmount <= 0.0f) continue;
        } else {
            // A shadow or lip outside the filled part is cut with it, so an empty meter shows nothing.
            q.rect = q.rect.Intersection(shown);
            if (q.rect.width <= 0.0f || q.rect.height <= 0.0f) continue;
        }
        // For a linear fill only rect was cut; shape still describes the whole sprite, so its
        // corners and gradient are not squeezed into the filled part.
        out[kept++] = q;
    }
    out.resize(kept);
}

void PaintImage(const Image& image, const Rect& rect, float unit, std::vector<UiQuad>& out) {
    SpriteParams p;
    p.sprite = image.Sprite();
    p.color = image.DrawColor();
    p.unit = unit;
    const Selectable* selectable = image.AsSelectable();
    p.pressed = selectable && selectable->IsPressed();
    p.fillMethod = image.GetFillMethod();
    p.fillAmount = image.FillAmount();
    p.fillFromEnd = image.FillFromEnd();
    PaintSprite(p, rect, out);
}

void PaintTexture(const Image& image, const Rect& rect, uint32_t texture, Vec2 textureSize,
                  std::vector<UiQuad>& out) {
    const Color c = image.DrawColor();
    if (c.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
    Rect box = rect;
    // Fits the picture inside the box and centres it: a 64 x 64 texture in 200 x 100 becomes 100 x
    // 100, moved 50 to the right. With an unknown (zero) size it is stretched over the box
    // instead.
    if (image.PreserveAspect() && textureSize.x > 0.0f && textureSize.y > 0.0f) {
        const float scale = std::min(rect.width / textureSize.x, rect.height / textureSize.y);
        box.width = textureSize.x * scale;
        box.height = textureSize.y * scale;
        box.x = rect.x + 0.5f * (rect.width - box.width);
        box.y = rect.y + 0.5f * (rect.height - box.height);
    }
    UiQuad q;
    q.kind = QuadKind::Texture;
    q.texture = texture;
    q.shape = box;
    q.top = q.bottom = c;
    const FillMethod method = image.GetFillMethod();
    if (method == FillMethod::Radial360) {
        q.radialAmount = std::clamp(image.FillAmount(), 0.0f, 1.0f);
        q.radialReversed = image.FillFromEnd();
        if (q.radialAmount <= 0.0f) return;
    }
    // The fill is measured on the fitted picture, not on the widget's box, so empty side bands do
    // not count towards the amount.
    q.rect = FillRect(box, method, image.FillAmount(), image.FillFromEnd());
    if (q.rect.width <= 0.0f || q.rect.height <= 0.0f) return;
    // Texture coordinates follow the cut, so a partial fill reveals part of the picture instead of
    // squashing it: a horizontal 0.25 shows u from 0 to 0.25. The early returns above keep the
    // divisors positive.
    q.uvMin = {(q.rect.x - box.x) / box.width, (q.rect.y - box.y) / box.height};
    q.uvMax = {(q.rect.x + q.rect.width - box.x) / box.width,
               (q.rect.y + q.rect.height - box.y) / box.height};
    out.push_back(q);
}

Vec2 AlignText(TextAlign alignment, const Rect& rect, float width, float height, float margin) {
    // The bitmap's width includes a blank margin on both sides. Only the text between them is
    // aligned, and the margin is taken off again at the end: a 104 wide bitmap with margin 2,
    // centred in 200, puts the text at 50 and the bitmap at 48.
    width -= 2.0f * margin;
    // Relies on TextAlign listing its nine values row by row, left to right and top to bottom;
    // reordering the enum would misplace texts.
    const int index = static_cast<int>(alignment);
    const int column = index % 3;
    const int row = index / 3;
    float x = rect.x;
    if (column == 1) x = rect.x + 0.5f * (rect.width - width);
    if (column == 2) x = rect.x + rect.width - width;
    float y = rect.y;
    if (row == 1) y = rect.y + 0.5f * (rect.height - height);
    if (row == 2) y = rect.y + rect.height - height;
    // Whole pixels keep the bitmap's texels on the pixel grid, so glyphs are not blurred by
    // sampling between them.
    return {std::round(x) - margin, std::round(y)};
}

} // namespace platform
