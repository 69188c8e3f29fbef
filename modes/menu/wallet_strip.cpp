/*
 * Lays the two balances side by side on one pill and keeps their numbers in step with CONTROLLER.
 * Build makes the widgets and ends in Refresh, which fills both labels and records the values
 * shown; Update has only those records to compare with. AddBalance hands back just the number's
 * label, since nothing else changes later.
 */
#include "modes/menu/wallet_strip.h"

#include "core/controller/controller.h"
#include "platform/ui.h"
#include "ui/style.h"

namespace cricket::menu {

using namespace ui;

using platform::Color;
using platform::TextAlign;
using platform::Vec2;

namespace {

const Color kStripBack = Color::Bytes(10, 34, 24, 215);
const Color kCoinRim = Color::Bytes(196, 138, 28);
const Color kTicket = Color::Bytes(214, 72, 58);

constexpr float kHeight = 44, kIcon = 30, kValueWidth = 96;

// One balance: its icon, then its number; the icon's name says what it is for tests and readers.
platform::Text* AddBalance(platform::Widget& strip, const char* name, float x, bool coin) {
    auto* holder = strip.AddChild<platform::Widget>(name);
    holder->Place(Vec2(0, 0), Vec2(x, 0), Vec2(kIcon + 8 + kValueWidth, kHeight));
    const float iconTop = (kHeight - kIcon) / 2;
    if (coin) {
        // A gold coin with a darker rim.
        Band(*holder, "Icon", {0, iconTop}, {kIcon, kIcon}, kCoinRim, "UI/Circle");
        Band(*holder, "IconFace", {4, iconTop + 4}, {kIcon - 8, kIcon - 8}, kGold, "UI/Circle");
    } else {
        // A ticket: a red slip with a notch punched in each end.
        Band(*holder, "Icon", {0, iconTop + 5}, {kIcon, kIcon - 10}, kTicket, "UI/ButtonRounded");
        // Each notch is 8 wide and centred on an end of the slip, in the strip's own colour: the
        // right one spans 26 to 34 around the edge at 30.
        Band(*holder, "NotchLeft", {-4, iconTop + 11}, {8, 8}, kStripBack, "UI/Circle");
        Band(*holder, "NotchRight", {kIcon - 4, iconTop + 11}, {8, 8}, kStripBack, "UI/Circle");
    }
    return Label(*holder, "Value", "", {kIcon + 8, 0}, {kValueWidth, kHeight}, 24, kCream, TextAlign::Left,
                 true);
}

} // namespace

std::string WalletAmount(int amount) {
    const bool negative = amount < 0;
    // Widened before the sign is turned, because the lowest int has no positive counterpart in an
    // int.
    std::string digits = std::to_string(negative ? -static_cast<long long>(amount) : amount);
    // Works from the right so that earlier commas do not shift later positions: 1234567 gets one
    // at 4, then at 1, giving 1,234,567. Three digits start at 0 and get none.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return negative ? "-" + digits : digits;
}

void WalletStrip::Build(platform::Widget& page) {
    auto* strip = page.AddChild<platform::Image>(kName);
    strip->SetSprite("UI/ButtonPill");
    strip->SetColor(kStripBack);
    strip->raycastTarget = false;
    const float balanceWidth = kIcon + 8 + kValueWidth;
    // Each balance takes 30 + 8 + 96 = 134, so the strip is 16 + 268 + 4 = 288 wide.
    strip->Place(Vec2(0, 0), Vec2(12, 6), Vec2(16 + 2 * balanceWidth + 4, kHeight));
    coins_ = AddBalance(*strip, "Coins", 16, true);
    tickets_ = AddBalance(*strip, "Tickets", 16 + balanceWidth, false);
    strip_ = strip;
    Refresh();
}

void WalletStrip::Update() {
    if (CONTROLLER::Coins != shownCoins_ || CONTROLLER::tickets != shownTickets_) Refresh();
}

void WalletStrip::Refresh() {
    // Before Build there are no labels, and the recorded values stay as they were.
    if (!coins_ || !tickets_) return;
    shownCoins_ = CONTROLLER::Coins;
    shownTickets_ = CONTROLLER::tickets;
    coins_->SetText(WalletAmount(shownCoins_));
    tickets_->SetText(WalletAmount(shownTickets_));
}

} // namespace cricket::menu
