#include "platform/backend/gl/ui_paint.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using platform::AlignText;
using platform::Color;
using platform::FillMethod;
using platform::Rect;
using platform::SpriteParams;
using platform::TextAlign;
using platform::UiQuad;
using platform::Vec2;

// The defaults describe a plain sprite shown in full, so a test names only what it changes. An
// empty result means that nothing would be drawn.
std::vector<UiQuad> Paint(std::string_view sprite, Rect rect, Color color = Color::Bytes(240, 186, 60),
                          FillMethod method = FillMethod::None, float amount = 1.0f, bool fromEnd = false) {
    SpriteParams p;
    p.sprite = sprite;
    p.color = color;
    p.fillMethod = method;
    p.fillAmount = amount;
    p.fillFromEnd = fromEnd;
    std::vector<UiQuad> quads;
    PaintSprite(p, rect, quads);
    return quads;
}

TEST(GlPaintTest, FillRectShowsThePartFromEachEnd) {
    const Rect r{10, 20, 200, 100};
    struct Case {
        FillMethod method;
        bool fromEnd;
        Rect expected;
    };
    // A quarter of the width of 200 is 50, and from the far end it starts at 10 + 200 - 50 = 160.
    // A vertical fill starts at the bottom, so its 25 rows begin at 20 + 100 - 25 = 95. A radial
    // fill keeps the whole rectangle, because its amount travels with the quad instead.
    for (const Case& c : {Case{FillMethod::Horizontal, false, {10, 20, 50, 100}},
                          Case{FillMethod::Horizontal, true, {160, 20, 50, 100}},
                          Case{FillMethod::Vertical, false, {10, 95, 200, 25}},
                          Case{FillMethod::Vertical, true, {10, 20, 200, 25}},
                          Case{FillMethod::Radial360, false, r}, Case{FillMethod::None, false, r}}) {
        EXPECT_EQ(platform::FillRect(r, c.method, 0.25f, c.fromEnd), c.expected)
            << static_cast<int>(c.method) << " " << c.fromEnd;
    }
    // Amounts outside 0 to 1 are clamped: 7 shows the whole rectangle and -1 shows none of it.
    EXPECT_EQ(platform::FillRect(r, FillMethod::Horizontal, 7.0f, false), r);
    EXPECT_EQ(platform::FillRect(r, FillMethod::Horizontal, -1.0f, false).width, 0.0f);
}

TEST(GlPaintTest, APlainOrUnknownSpriteIsOneRectangleOfItsColour) {
    const Color c{0.2f, 0.4f, 0.6f, 0.8f};
    // A name with no drawing of its own gives the same flat quad as no name at all, so a missing
    // drawing shows up as a coloured box.
    for (std::string_view sprite : {"", "Icons/NotDrawnYet"}) {
        const auto quads = Paint(sprite, {0, 0, 50, 40}, c);
        ASSERT_EQ(quads.size(), 1u) << sprite;
        EXPECT_EQ(quads[0].rect, (Rect{0, 0, 50, 40}));
        EXPECT_EQ(quads[0].top, c);
        EXPECT_EQ(quads[0].bottom, c);
        EXPECT_EQ(quads[0].radius, 0.0f);
        EXPECT_EQ(quads[0].softness, 0.0f);
    }
    // A fully transparent colour or a rectangle without width adds no quads.
    EXPECT_TRUE(Paint("UI/ButtonRounded", {0, 0, 50, 40}, Color{1, 1, 1, 0}).empty());
    EXPECT_TRUE(Paint("UI/Panel", {0, 0, 0, 40}).empty());
}

TEST(GlPaintTest, ARoundedButtonHasAShadowBelowAndALitFace) {
    const Rect r{100, 100, 340, 92};
    const auto quads = Paint("UI/ButtonRounded", r);
    // At least three quads are needed before the third is read as the face.
    ASSERT_GE(quads.size(), 3u);
    const UiQuad& shadow = quads.front();
    EXPECT_GT(shadow.softness, 5.0f);
    EXPECT_GT(shadow.shape.y, r.y);
    EXPECT_EQ(shadow.top.r, 0.0f);
    for (const UiQuad& q : quads) {
        EXPECT_GT(q.radius, 0.0f);
        // Never more rounded than half the box: the shader's distance would break.
        EXPECT_LE(q.radius, 0.5f * std::min(q.shape.width, q.shape.height) + 1e-3f);
    }
    // The face (third) is lighter at the top than at the bottom.
    const UiQuad& face = quads[2];
    EXPECT_GT(face.top.r + face.top.g, face.bottom.r + face.bottom.g);
}

TEST(GlPaintTest, ALinearFillCutsEveryLayerButKeepsTheShape) {
    const Rect r{0, 0, 200, 40};
    const auto full = Paint("UI/ButtonPill", r);
    const auto half = Paint("UI/ButtonPill", r, Color::Bytes(240, 186, 60), FillMethod::Horizontal, 0.5f);
    ASSERT_EQ(half.size(), full.size());
    for (size_t i = 0; i < half.size(); ++i) {
        // Half of the 200 wide button ends at 100. The limit holds for every layer, so a shadow or
        // rim cannot stick out past the cut.
        EXPECT_LE(half[i].rect.x + half[i].rect.width, 100.0f + 1e-3f);
        // The outline stays that of the full button. If it shrank with the fill, the rounded end
        // would slide along with the amount.
        EXPECT_EQ(half[i].shape, full[i].shape);
    }
    EXPECT_TRUE(Paint("UI/ButtonPill", r, Color{1, 1, 1, 1}, FillMethod::Vertical, 0.0f).empty());
}

TEST(GlPaintTest, ARadialFillPassesItsAmountAndDirection) {
    const auto quads =
        Paint("UI/Circle", {0, 0, 64, 64}, Color{1, 1, 1, 1}, FillMethod::Radial360, 0.3f, true);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].radialAmount, 0.3f);
    EXPECT_TRUE(quads[0].radialReversed);
    // A circle in a 64 x 64 box is a box rounded by half its side, hence 32.
    EXPECT_FLOAT_EQ(quads[0].radius, 32.0f);
}

TEST(GlPaintTest, TheCrowdIsTheSameEveryFrameAndStaysInItsStand) {
    const Rect stand{0, 290, 1280, 80};
    const auto first = Paint("UI/Crowd", stand, Color::Bytes(34, 46, 66));
    const auto second = Paint("UI/Crowd", stand, Color::Bytes(34, 46, 66));
    ASSERT_GT(first.size(), 200u);
    // Equal sizes are required first, as the loop reads both lists with one index.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].shape, second[i].shape);
        EXPECT_EQ(first[i].top, second[i].top);
        // A figure must start no further right than the stand's right edge and must overlap its
        // height. It may still stick out a little over an edge.
        EXPECT_LE(first[i].shape.x, stand.x + stand.width);
        EXPECT_GE(first[i].shape.y + first[i].shape.height, stand.y);
        EXPECT_LE(first[i].shape.y, stand.y + stand.height);
    }
}

TEST(GlPaintTest, TextIsAlignedInItsRectangleOnWholePixels) {
    const Rect r{100, 50, 300, 100};
    struct Case {
        TextAlign align;
        Vec2 at;
    };
    // A 100 x 41 block: centred rows land on a half pixel and are rounded.
    for (const Case& c : {Case{TextAlign::TopLeft, {100, 50}}, Case{TextAlign::Top, {200, 50}},
                          Case{TextAlign::TopRight, {300, 50}}, Case{TextAlign::Left, {100, 80}},
                          Case{TextAlign::Center, {200, 80}}, Case{TextAlign::Right, {300, 80}},
                          Case{TextAlign::BottomLeft, {100, 109}}, Case{TextAlign::Bottom, {200, 109}},
                          Case{TextAlign::BottomRight, {300, 109}}}) {
        const Vec2 at = AlignText(c.align, r, 100, 41);
        EXPECT_EQ(at.x, c.at.x) << static_cast<int>(c.align);
        EXPECT_EQ(at.y, c.at.y) << static_cast<int>(c.align);
        // The same text in a bitmap with 3 blank columns either side: the text, not the bitmap, is
        // aligned, so a right-aligned text ends on the box's right edge.
        const Vec2 padded = AlignText(c.align, r, 106, 41, 3);
        EXPECT_EQ(padded.x, c.at.x - 3) << static_cast<int>(c.align);
        EXPECT_EQ(padded.y, c.at.y) << static_cast<int>(c.align);
    }
}

} // namespace
