/*
 * Builds the parts the result screens share: a full-screen shade holding a centred card, and
 * captioned gold buttons. Screens size their card with CanvasSizeOf, then fill the card that Page
 * hands back.
 */
#include "core/match_end/result_look.h"
#include "ui/style.h"


namespace cricket::result_look {

using platform::Vec2;

Vec2 CanvasSizeOf(const platform::Widget& widget) {
    const platform::Rect rect = widget.ScreenRect();
    const float scale = widget.CanvasScale();
    // Without a usable scale or rectangle the reference size is returned, which also avoids
    // dividing by zero. Otherwise 1920 pixels at scale 1.5 give 1280 units.
    if (scale <= 0 || rect.width <= 0 || rect.height <= 0)
        return {platform::kReferenceWidth, platform::kReferenceHeight};
    return {rect.width / scale, rect.height / scale};
}

platform::Image* Page(platform::Widget& parent, std::string name, Vec2 cardSize, platform::Image** card) {
    auto* page = parent.AddChild<platform::Image>(std::move(name));
    page->Stretch();
    page->SetColor(kShade);
    page->raycastTarget = true;
    // The names "Card" and "Label" are part of the contract: TargetScreen finds its texts by paths
    // such as "Card/Continue/Label".
    auto* c = page->AddChild<platform::Image>("Card", "UI/Panel");
    c->Place({0.5f, 0.5f}, {0, 0}, cardSize);
    c->SetColor(kCardBack);
    if (card) *card = c;
    return page;
}

platform::Button* GoldButton(platform::Widget& parent, std::string name, std::string caption, Vec2 at,
                             float width, std::function<void()> onClick) {
    auto* button = parent.AddChild<platform::Button>(std::move(name), std::move(onClick));
    button->Place({0, 0}, at, {width, 64});
    button->SetSprite("UI/ButtonRounded");
    button->SetColor(ui::kGold);
    auto* label = button->AddChild<platform::Text>("Label", std::move(caption));
    label->Stretch();
    label->SetFontSize(28);
    label->SetColor(ui::kInk);
    label->SetAlignment(platform::TextAlign::Center);
    label->SetBold(true);
    return button;
}

} // namespace cricket::result_look
