#pragma once

#include "platform/singleton.h"

#include <string>

namespace platform {
class Text;
class Widget;
} // namespace platform

// The player's coins and tickets in the main page's top-left corner. Every grant and payment changes the
// balances in CONTROLLER (SavePlayerPrefs mirrors each one there, a server sync too), so the strip compares
// them each frame and rewrites its numbers only when one has moved.
namespace cricket::menu {

class WalletStrip : public platform::Singleton<WalletStrip> {
public:
    static constexpr const char* kName = "Wallet";

    // Adds the strip ("Wallet/Coins/Value", "Wallet/Tickets/Value") to `page`.
    void Build(platform::Widget& page);
    void Update() override;
    // Shows the balances as they are now.
    void Refresh();

    int shownCoins() const { return shownCoins_; }
    int shownTickets() const { return shownTickets_; }

private:
    platform::Widget* strip_ = nullptr;
    platform::Text* coins_ = nullptr;
    platform::Text* tickets_ = nullptr;
    int shownCoins_ = -1, shownTickets_ = -1;
};

// A balance as the strip shows it: digits in groups of three ("12,500").
std::string WalletAmount(int amount);

} // namespace cricket::menu
