#pragma once

#include "platform/math.h"

#include <functional>
#include <string>

namespace platform {
class Button;
class Image;
class Text;
class Widget;
} // namespace platform

// The panels every page is made of, so the menu's pages, the match's panels and its guide look alike.
namespace cricket::ui {

// A hidden full-screen page: a dark veil over the menu's ground backdrop that takes every pointer.
platform::Image* AddPage(platform::Widget& menuRoot, std::string name);
// The page's card, centred; FitCard keeps it inside narrow screens.
platform::Image* AddCard(platform::Widget& page, platform::Vec2 size);
// The card at most `size`, and never wider than the screen less a margin.
void FitCard(platform::Image& card, platform::Vec2 size);
// A bold title near the card's top edge.
platform::Text* AddHeading(platform::Widget& card, std::string text);
// Sets a one-line label's text at `maxSize`, to be drawn at the largest size up to it at which it fits the
// label's box (down to 14 units).
void SetFittedLabel(platform::Text& label, std::string caption, int maxSize);
// A rounded button of the given size and colour with a bold "Label" and an optional smaller "Detail" line.
platform::Button* AddTileButton(platform::Widget& parent, std::string name, platform::Vec2 size,
                                std::string caption, std::string detail, std::function<void()> onClick);
// A small round arrow button ("<" or ">").
platform::Button* AddArrowButton(platform::Widget& parent, std::string name, bool right,
                                 std::function<void()> onClick);

} // namespace cricket::ui
