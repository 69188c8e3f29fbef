#pragma once

#include "modes/menu/menu_style.h"
#include "platform/ui.h"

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

inline const platform::Color kShade = platform::Color::Bytes(6, 20, 14, 200);
inline const platform::Color kCardBack = platform::Color::Bytes(12, 30, 24, 245);
inline const platform::Color kTitleBar = platform::Color::Bytes(22, 78, 52);
inline const platform::Color kRowBack = platform::Color::Bytes(255, 255, 255, 16);
inline const platform::Color kGoldText = platform::Color::Bytes(242, 196, 70);
inline const platform::Color kText = platform::Color::Bytes(246, 244, 236);
inline const platform::Color kSoftText = platform::Color::Bytes(176, 196, 184);
inline const platform::Color kWin = platform::Color::Bytes(46, 160, 84);
inline const platform::Color kLoss = platform::Color::Bytes(196, 64, 56);
inline const platform::Color kTie = platform::Color::Bytes(70, 120, 190);

// The reference-unit size of the canvas `widget` is laid out on (1280 x 720 outside a UI).
platform::Vec2 CanvasSizeOf(const platform::Widget& widget);

// Texts and bands are placed as the menu places them.
using menu::Band;
using menu::Label;

// A page: a shade over the whole screen (it takes the taps meant for what is below) and a centred card.
platform::Image* Page(platform::Widget& parent, std::string name, platform::Vec2 cardSize,
                      platform::Image** card);
// A gold button (the menu's), `width` wide and 64 high, with its caption in "Label".
platform::Button* GoldButton(platform::Widget& parent, std::string name, std::string caption,
                             platform::Vec2 at, float width, std::function<void()> onClick);

} // namespace cricket::result_look
