#pragma once

#include "platform/ui.h"
#include "ui/style.h"

#include <functional>
#include <memory>
#include <string>

// The look the result screens share: a dark card over the ground, a gold title, cream texts, and the menu's
// gold buttons, so the match end reads as part of the same game as the menu and the scorecards.
namespace cricket::result_look {

// Widgets can outlive the screen that made them (the UI and the scene's components go in either order): a
// callback made through Guard does nothing once its Lifetime is gone.
class Lifetime {
public:
    template <typename F>
    std::function<void()> Guard(F action) const {
        std::weak_ptr<int> alive = token_;
        return [alive, action] {
            if (!alive.expired()) action();
        };
    }

    // For callbacks with arguments: expired once the Lifetime is gone.
    std::weak_ptr<int> Watch() const { return token_; }

private:
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

// The colours are the game's palette.
using ui::kCardBack;
using ui::kGoldText;
using ui::kLoss;
using ui::kRowBack;
using ui::kShade;
using ui::kSoftText;
using ui::kText;
using ui::kTie;
using ui::kTitleBar;
using ui::kWin;

// The reference-unit size of the canvas `widget` is laid out on (1280 x 720 outside a UI).
platform::Vec2 CanvasSizeOf(const platform::Widget& widget);

// Texts and bands are placed as the menu places them.
using ui::Band;
using ui::Label;

// A page: a shade over the whole screen (it takes the taps meant for what is below) and a centred card.
platform::Image* Page(platform::Widget& parent, std::string name, platform::Vec2 cardSize,
                      platform::Image** card);
// A gold button (the menu's), `width` wide and 64 high, with its caption in "Label".
platform::Button* GoldButton(platform::Widget& parent, std::string name, std::string caption,
                             platform::Vec2 at, float width, std::function<void()> onClick);

} // namespace cricket::result_look
