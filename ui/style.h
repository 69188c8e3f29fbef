#pragma once

#include "platform/math.h"
#include "platform/ui.h"

#include <functional>
#include <string>

// The game's look: one palette, and the few widget shapes every page is made of (the menu, the result
// pages, the scorecards, the match's panels), so the pages stay alike and a change of style is made in one
// place.
namespace cricket::ui {

// ---- The palette.
// The menu's ground and its gold buttons.

inline const platform::Color kDeepGrass = platform::Color::Bytes(14, 64, 36);
inline const platform::Color kCream = platform::Color::Bytes(246, 240, 222);
inline const platform::Color kGold = platform::Color::Bytes(240, 186, 60);
inline const platform::Color kInk = platform::Color::Bytes(20, 28, 24);
inline const platform::Color kSky = platform::Color::Bytes(96, 164, 224);
inline const platform::Color kStands = platform::Color::Bytes(34, 46, 66);
inline const platform::Color kField = platform::Color::Bytes(44, 138, 68);
inline const platform::Color kPitch = platform::Color::Bytes(216, 192, 138);
inline const platform::Color kCardGreen = platform::Color::Bytes(18, 52, 36);
// Cards over the ground (results, scorecards): a shade over the screen, the card, its title bar and rows.
inline const platform::Color kShade = platform::Color::Bytes(6, 20, 14, 200);
inline const platform::Color kCardBack = platform::Color::Bytes(12, 30, 24, 245);
inline const platform::Color kTitleBar = platform::Color::Bytes(22, 78, 52);
inline const platform::Color kHeaderBar = platform::Color::Bytes(8, 20, 16);
inline const platform::Color kRowBack = platform::Color::Bytes(255, 255, 255, 16);
inline const platform::Color kRowAlt = platform::Color::Bytes(255, 255, 255, 14);
// Texts on the dark cards: gold for titles and figures, light for the rest, soft for what matters less.
inline const platform::Color kGoldText = platform::Color::Bytes(242, 196, 70);
inline const platform::Color kText = platform::Color::Bytes(246, 244, 236);
inline const platform::Color kSoftText = platform::Color::Bytes(176, 196, 184);
inline const platform::Color kDisabled = platform::Color::Bytes(128, 140, 134);
inline const platform::Color kSelected = platform::Color::Bytes(40, 110, 190, 230);
// What a result or a ball was.
inline const platform::Color kWin = platform::Color::Bytes(46, 160, 84);
inline const platform::Color kLoss = platform::Color::Bytes(196, 64, 56);
inline const platform::Color kTie = platform::Color::Bytes(70, 120, 190);
inline const platform::Color kWicket = platform::Color::Bytes(226, 70, 60);
inline const platform::Color kBoundary = platform::Color::Bytes(40, 140, 220);

// ---- The shapes.

// The UI of the running engine.
platform::Ui& GameUi();
// The reference canvas size of the running game (1280 x 720 outside an engine).
platform::Vec2 CanvasSize();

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

} // namespace cricket::ui
