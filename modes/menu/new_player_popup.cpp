#include "modes/menu/new_player_popup.h"

#include "localisation/text_ids.h"
#include "modes/menu/mode_page.h"
#include "modes/menu/squad_page.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "progression/new_player_bonus.h"
#include "ui/back_key.h"
#include "ui/panels.h"
#include "ui/style.h"

#include <string>

namespace cricket::menu {

using namespace ui;

using platform::Color;
using platform::Vec2;

namespace {
// The gift's lines stack from the top and the button hangs under the last of them, so nothing on the card
// covers anything else however the card is fitted to the screen.
const Vec2 kCardSize(640, 412);
constexpr float kCollectTop = 300;
} // namespace

void NewPlayerPopup::Build(platform::Widget& menuRoot) {
    auto* page = AddPage(menuRoot, "Welcome");
    auto* card = AddCard(*page, kCardSize);
    card_ = card;
    AddText(*card, "Heading", MenuText(textid::WelcomeHeading, "WELCOME!"), 52, Vec2(0.5f, 0.0f), Vec2(0, 24),
            Vec2(600, 70), kGold)
        ->SetBold(true);
    auto* message =
        AddText(*card, "Message", MenuText(textid::WelcomeGift, "Here is a gift to start your career"), 30,
                Vec2(0.5f, 0.0f), Vec2(0, 100), Vec2(580, 50), kCream);
    message->SetWrap(true);
    AddText(*card, "Coins", std::to_string(kNewPlayerCoins) + " " + MenuText(textid::CoinsWord, "Coins"), 40,
            Vec2(0.5f, 0.0f), Vec2(0, 160), Vec2(560, 52), kCream)
        ->SetBold(true);
    AddText(*card, "Tickets", std::to_string(kNewPlayerTickets) + " " + MenuText(533, "Tickets"), 40,
            Vec2(0.5f, 0.0f), Vec2(0, 216), Vec2(560, 52), kCream)
        ->SetBold(true);
    AddButton(*card, "Collect", MenuText(textid::CollectButton, "COLLECT"), Vec2(0.5f, 0.0f),
              Vec2(0, kCollectTop), [this] { Collect(); });
    page_ = page;
}

// The card is built before the player may have chosen his language: its words are read again as it opens.
void NewPlayerPopup::Localise() {
    if (!card_) return;
    const auto set = [this](const char* name, const std::string& text) {
        if (auto* label = card_->Find<platform::Text>(name)) label->SetText(text);
    };
    set("Heading", MenuText(textid::WelcomeHeading, "WELCOME!"));
    set("Message", MenuText(textid::WelcomeGift, "Here is a gift to start your career"));
    set("Coins", std::to_string(kNewPlayerCoins) + " " + MenuText(textid::CoinsWord, "Coins"));
    set("Tickets", std::to_string(kNewPlayerTickets) + " " + MenuText(533, "Tickets"));
    SetCaption(card_->Find("Collect"), MenuText(textid::CollectButton, "COLLECT"));
}

void NewPlayerPopup::Update() {
    // A phone turned upright narrows the canvas: the card stays inside it.
    if (card_ && page_ && page_->ActiveSelf()) FitCard(*card_, kCardSize);
}

void NewPlayerPopup::Start() {
    if (NewPlayerBonusDue()) showMe();
}

void NewPlayerPopup::showMe() {
    if (!page_) return;
    Localise();
    page_->SetActive(true);
    page_->SetAsLastSibling();
    // The gift is not lost by going back: the card simply waits for the next start. The page below gets its
    // own back operation again when the card closes.
    backKey_.Open([this] { hideMe(); });
}

void NewPlayerPopup::hideMe() {
    if (!page_ || !page_->ActiveSelf()) return;
    page_->SetActive(false);
    backKey_.Close();
}

void NewPlayerPopup::Collect() {
    platform::Audio().PlayClip("UI/Click");
    GrantNewPlayerBonus();
    hideMe();
    // The mode page shows the wallet: it reads the new balance the next time it opens.
}

} // namespace cricket::menu
