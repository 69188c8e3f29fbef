#pragma once

#include "platform/math.h"
#include "platform/ui.h"

#include <functional>
#include <string>

// The look every menu page shares: the colours and the few widget shapes the pages are made of, so the
// pages stay alike and a change of style is made in one place.
namespace cricket::menu {

inline const platform::Color kDeepGrass = platform::Color::Bytes(14, 64, 36);
inline const platform::Color kCream = platform::Color::Bytes(246, 240, 222);
inline const platform::Color kGold = platform::Color::Bytes(240, 186, 60);
inline const platform::Color kInk = platform::Color::Bytes(20, 28, 24);
inline const platform::Color kSky = platform::Color::Bytes(96, 164, 224);
inline const platform::Color kStands = platform::Color::Bytes(34, 46, 66);
inline const platform::Color kField = platform::Color::Bytes(44, 138, 68);
inline const platform::Color kPitch = platform::Color::Bytes(216, 192, 138);
inline const platform::Color kCardGreen = platform::Color::Bytes(18, 52, 36);

// The UI of the running engine.
platform::Ui& GameUi();

// A centred label.
platform::Text* AddText(platform::Widget& parent, std::string name, std::string text, int size,
                        platform::Vec2 anchor, platform::Vec2 position, platform::Vec2 box,
                        platform::Color color);

// A picture-only widget: it draws but lets pointers through to what is below.
platform::Image* AddDecor(platform::Widget& parent, std::string name, std::string sprite,
                          platform::Color color);

// A gold rounded button (340 x 92) with a bold "Label" text child.
platform::Button* AddButton(platform::Widget& parent, std::string name, std::string caption,
                            platform::Vec2 anchor, platform::Vec2 position, std::function<void()> onClick);

// A text placed from the parent's top-left corner at `at`, in a box of `size`.
platform::Text* Label(platform::Widget& parent, std::string name, std::string text, platform::Vec2 at,
                      platform::Vec2 size, int fontSize, platform::Color color,
                      platform::TextAlign align = platform::TextAlign::Left, bool bold = false);

// A coloured rectangle placed like Label that takes no taps (under texts, as a row's background).
platform::Image* Band(platform::Widget& parent, std::string name, platform::Vec2 at, platform::Vec2 size,
                      platform::Color color, std::string sprite = {});

// The ground behind the menu: sky over the stands, a striped outfield and the pitch with its stumps.
void AddGroundBackdrop(platform::Widget& menu);

} // namespace cricket::menu
