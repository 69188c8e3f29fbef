#pragma once

#include "platform/math.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
class Widget;
} // namespace platform

namespace cricket::menu {

// Creates every page component of the menu scene on `menuObject` and builds each page's widgets under
// `menuRoot` (the "MainMenu" widget), hidden. Also adds the back-key handler and the scene loader. Pages
// reach each other through their singletons, so the order here is only draw order: later pages (popups)
// are drawn over earlier ones. Returns the names of the pages it added under `menuRoot`.
//
// A page is a component with `void Build(platform::Widget& menuRoot)`; adding a page is one line below.
std::vector<std::string> BuildMenuPages(platform::GameObject& menuObject, platform::Widget& menuRoot);

// ---- The shapes every page of the chain is made of, so the pages look alike.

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
// An English design-time text (a team or country name) in the player's language when the texts know it;
// the text itself otherwise.
std::string LocalisedName(const std::string& english);
// Fills CONTROLLER::Overs with the match lengths the pages offer (the profile's InitializeGame; the same
// choices when nothing is wired to receive them).
void InitializeOvers();
// The reference canvas size of the running game (1280 x 720 outside an engine).
platform::Vec2 CanvasSize();

} // namespace cricket::menu
