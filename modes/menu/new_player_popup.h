#pragma once

#include "platform/singleton.h"
#include "ui/back_key.h"

#include <functional>

namespace platform {
class Image;
class Widget;
} // namespace platform

// The welcome card a new player sees over the main menu: it shows the gift of coins and tickets, and its
// Collect button pays it (once: see progression/new_player_bonus.h).
namespace cricket::menu {

class NewPlayerPopup : public platform::Singleton<NewPlayerPopup> {
public:
    void Build(platform::Widget& menuRoot);
    // Opens the card when the gift is due.
    void Start() override;
    void Update() override;

    void showMe();
    void hideMe();
    // Pays the gift and closes the card.
    void Collect();

    platform::Widget* page() const { return page_; }

private:
    // The card's words in the player's language.
    void Localise();

    platform::Widget* page_ = nullptr;
    platform::Image* card_ = nullptr;
    ui::BackKeyOverlay backKey_;
};

} // namespace cricket::menu
