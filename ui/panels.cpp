#include "ui/panels.h"

#include "ui/style.h"

#include <algorithm>

namespace cricket::ui {

using platform::Color;
using platform::Vec2;

platform::Image* AddPage(platform::Widget& menuRoot, std::string name) {
    auto* page = menuRoot.AddChild<platform::Image>(std::move(name));
    page->Stretch();
    page->SetColor(Color{0.0f, 0.0f, 0.0f, 0.72f});
    page->SetActive(false);
    return page;
}

platform::Image* AddCard(platform::Widget& page, Vec2 size) {
    auto* card = AddDecor(page, "Card", "UI/Panel", kCardGreen);
    card->Place(Vec2(0.5f, 0.5f), Vec2(0, 0), size);
    FitCard(*card, size);
    return card;
}

void FitCard(platform::Image& card, Vec2 size) {
    const Vec2 canvas = CanvasSize();
    card.SetSize(Vec2(std::min(size.x, canvas.x - 24.0f), std::min(size.y, canvas.y - 24.0f)));
}

platform::Text* AddHeading(platform::Widget& card, std::string text) {
    auto* heading =
        AddText(card, "Heading", std::move(text), 46, Vec2(0.5f, 0.0f), Vec2(0, 20), Vec2(900, 64), kCream);
    // As wide as the card less its rounded corners, however narrow the screen made the card.
    heading->SetAnchors(Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f));
    heading->SetSize(Vec2(-40.0f, 64.0f));
    heading->SetBold(true);
    return heading;
}

void SetFittedLabel(platform::Text& label, std::string caption, int maxSize) {
    // The label shrinks to its box by the measures of the font it is drawn in (nine scripts, nine widths),
    // down to 14 units like the tiles always allowed, before it is cut.
    label.SetFontSize(maxSize);
    label.SetMinFontScale(std::min(1.0f, 14.0f / static_cast<float>(std::max(maxSize, 1))));
    label.SetShrinkToFit(true);
    label.SetText(std::move(caption));
}

platform::Button* AddTileButton(platform::Widget& parent, std::string name, Vec2 size, std::string caption,
                                std::string detail, std::function<void()> onClick) {
    auto* button = parent.AddChild<platform::Button>(std::move(name), std::move(onClick));
    button->Place(Vec2(0.5f, 0.5f), Vec2(0, 0), size);
    button->SetSprite("UI/ButtonRounded");
    button->SetColor(kGold);
    const bool twoLines = !detail.empty();
    const int maxSize = twoLines ? 30 : 34;
    auto* label = AddText(*button, "Label", "", maxSize, Vec2(0.5f, 0.5f), Vec2(0, twoLines ? -16.0f : -3.0f),
                          Vec2(size.x - 24.0f, twoLines ? 76.0f : std::min(60.0f, size.y - 12.0f)), kInk);
    label->SetBold(true);
    // Long names get a smaller size rather than run past the button's edges.
    SetFittedLabel(*label, std::move(caption), maxSize);
    if (twoLines)
        AddText(*button, "Detail", std::move(detail), 22, Vec2(0.5f, 1.0f), Vec2(0, -16),
                Vec2(size.x - 16.0f, 32), kInk);
    return button;
}

platform::Button* AddArrowButton(platform::Widget& parent, std::string name, bool right,
                                 std::function<void()> onClick) {
    auto* button = parent.AddChild<platform::Button>(std::move(name), std::move(onClick));
    button->Place(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(84, 84));
    button->SetSprite("UI/Circle");
    button->SetColor(kGold);
    AddText(*button, "Label", right ? ">" : "<", 48, Vec2(0.5f, 0.5f), Vec2(right ? 3.0f : -3.0f, -4.0f),
            Vec2(84, 84), kInk)
        ->SetBold(true);
    return button;
}

} // namespace cricket::ui
