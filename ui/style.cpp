/*
 * Builds the widgets that pages are drawn with. The small helpers add a child to the given parent,
 * style it and return a pointer for further changes, as AddButton does to make its caption bold.
 * AddGroundBackdrop combines AddDecor pieces, with rope, stripes and pitch as children of the
 * field so they follow its size.
 */
#include "ui/style.h"

#include "platform/engine.h"

namespace cricket::ui {

using platform::Color;
using platform::Vec2;

// Needs a running engine, as Current() is dereferenced unchecked; CanvasSize has a fallback
// instead.
platform::Ui& GameUi() {
    return platform::Engine::Current()->ui();
}

Vec2 CanvasSize() {
    auto* engine = platform::Engine::Current();
    return engine ? engine->ui().CanvasSize() : Vec2(platform::kReferenceWidth, platform::kReferenceHeight);
}

platform::Text* AddText(platform::Widget& parent, std::string name, std::string text, int size, Vec2 anchor,
                        Vec2 position, Vec2 box, Color color) {
    auto* label = parent.AddChild<platform::Text>(std::move(name), std::move(text));
    label->Place(anchor, position, box);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(platform::TextAlign::Center);
    return label;
}

// Sets no position or size, so the caller must, through Place or anchors.
platform::Image* AddDecor(platform::Widget& parent, std::string name, std::string sprite, Color color) {
    auto* image = parent.AddChild<platform::Image>(std::move(name), std::move(sprite));
    image->SetColor(color);
    image->raycastTarget = false;
    return image;
}

platform::Text* Label(platform::Widget& parent, std::string name, std::string text, Vec2 at, Vec2 size,
                      int fontSize, Color color, platform::TextAlign align, bool bold) {
    auto* label = parent.AddChild<platform::Text>(std::move(name), std::move(text));
    label->Place({0, 0}, at, size);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(align);
    label->SetBold(bold);
    return label;
}

// Shares Label's (0, 0) anchor, so both cover the same rectangle when given equal `at` and `size`.
platform::Image* Band(platform::Widget& parent, std::string name, Vec2 at, Vec2 size, Color color,
                      std::string sprite) {
    auto* band = parent.AddChild<platform::Image>(std::move(name), std::move(sprite));
    band->Place({0, 0}, at, size);
    band->SetColor(color);
    band->raycastTarget = false;
    return band;
}

void AddGroundBackdrop(platform::Widget& menu) {
    auto* sky = AddDecor(menu, "Sky", "UI/Gradient", kSky);
    sky->SetAnchors(Vec2(0, 0), Vec2(1, 0));
    sky->SetPivot(Vec2(0.5f, 0));
    sky->SetSize(Vec2(0, 360));
    // Spans 290 to 370 from the top, overlapping the sky's last 70 units and ending where the
    // field begins.
    auto* stands = AddDecor(menu, "Stands", "UI/Crowd", kStands);
    stands->SetAnchors(Vec2(0, 0), Vec2(1, 0));
    stands->SetPivot(Vec2(0.5f, 0));
    stands->SetPosition(Vec2(0, 290));
    stands->SetSize(Vec2(0, 80));
    // Stretched over the menu, then shortened by 370 and moved down by half of that, so only the
    // top edge shifts: on a 720-high canvas it runs from 370 to 720. Change both numbers together.
    auto* field = AddDecor(menu, "Field", "UI/Gradient", kField);
    field->SetAnchors(Vec2(0, 0), Vec2(1, 1));
    field->layout.anchoredPosition = Vec2(0, 185);
    field->layout.sizeDelta = Vec2(0, -370);
    auto* rope = AddDecor(*field, "Rope", {}, Color{1, 1, 1, 0.7f});
    rope->SetAnchors(Vec2(0, 0), Vec2(1, 0));
    rope->SetPivot(Vec2(0.5f, 0));
    rope->SetPosition(Vec2(0, 10));
    rope->SetSize(Vec2(0, 4));
    // Alternate eighths of the field's height are tinted: band 2 covers 0.25 to 0.375 and band 3
    // stays bare.
    for (int band = 0; band < 8; band += 2) {
        auto* stripe = AddDecor(*field, "Stripe" + std::to_string(band), {}, Color{1, 1, 1, 0.05f});
        stripe->SetAnchors(Vec2(0, band / 8.0f), Vec2(1, (band + 1) / 8.0f));
        stripe->SetSize(Vec2(0, 0));
    }
    auto* pitch = AddDecor(*field, "Pitch", "UI/Gradient", kPitch);
    pitch->SetAnchors(Vec2(0.5f, 0), Vec2(0.5f, 1));
    pitch->SetSize(Vec2(230, 0));
    // Crease and stumps share the -70 offset from the pitch's bottom edge, so move them together.
    auto* crease = AddDecor(*pitch, "Crease", {}, Color{1, 1, 1, 0.85f});
    crease->SetAnchors(Vec2(0, 1), Vec2(1, 1));
    crease->SetPivot(Vec2(0.5f, 1));
    crease->SetPosition(Vec2(0, -70));
    crease->SetSize(Vec2(0, 5));
    // Offsets are -18, 0 and 18; with stumps 8 wide, that leaves gaps of 10.
    for (int i = 0; i < 3; ++i) {
        auto* stump = AddDecor(*pitch, "Stump" + std::to_string(i), "UI/ButtonPill", kCream);
        stump->Place(Vec2(0.5f, 1), Vec2(static_cast<float>(i - 1) * 18.0f, -70), Vec2(8, 74));
    }
}

platform::Button* AddButton(platform::Widget& parent, std::string name, std::string caption, Vec2 anchor,
                            Vec2 position, std::function<void()> onClick) {
    auto* button = parent.AddChild<platform::Button>(std::move(name), std::move(onClick));
    button->Place(anchor, position, Vec2(340, 92));
    button->SetSprite("UI/ButtonRounded");
    button->SetColor(kGold);
    AddText(*button, "Label", std::move(caption), 40, Vec2(0.5f, 0.5f), Vec2(0, -3), Vec2(340, 92), kInk)
        ->SetBold(true);
    return button;
}

} // namespace cricket::ui
