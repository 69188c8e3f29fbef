/*
 * Builds a modal question once, then shows and hides it on demand. Build leaves it hidden with
 * page_ set; showMe fetches the texts again at each opening, moves the popup in front and takes
 * over the back action. Either button hides the popup before it hands control to another page, and
 * only the Yes path touches saved data.
 */
#include "modes/menu/toss_warning.h"

#include "core/controller/controller.h"
#include "core/save/auto_save.h"
#include "modes/menu/menu_navigation.h"
#include "modes/menu/mode_page.h"
#include "modes/menu/squad_page.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "progression/payment_process.h"
#include "progression/profile_store.h"
#include "ui/back_key.h"
#include "ui/style.h"

#include <algorithm>

namespace cricket::menu {

using namespace ui;

using platform::Color;
using platform::Vec2;

void WarningTossTWO::Build(platform::Widget& menuRoot) {
    auto* page = menuRoot.AddChild<platform::Image>("WarningToss");
    page->Stretch();
    page->SetColor(Color{0.0f, 0.0f, 0.0f, 0.6f});
    // Leaves 8 units free on each side of a narrow canvas: a width of 600 gives a card of 584,
    // while 696 or more gives the full 680.
    const float cardWidth = std::min(680.0f, CanvasWidthOf(menuRoot) - 16.0f);
    AddDecor(*page, "Card", "UI/Panel", kCardGreen)
        ->Place(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(cardWidth, 320));
    auto* message = AddText(*page, "Message", "", 32, Vec2(0.5f, 0.5f), Vec2(0, -60), Vec2(620, 130), kCream);
    message->SetWrap(true);
    auto* no = AddButton(*page, "No", "NO", Vec2(0.5f, 0.5f), Vec2(-160, 80), [this] { NoButton(); });
    auto* yes = AddButton(*page, "Yes", "YES", Vec2(0.5f, 0.5f), Vec2(160, 80), [this] { YesButton(); });
    FitRowToWidth({no, yes}, 280.0f, cardWidth - 40.0f, 40.0f);
    // Replaces the 620 set above so that the text follows the card: 620 again on a card of 680,
    // but 524 on one of 584.
    message->SetSize(Vec2(cardWidth - 60.0f, 130));
    page->SetActive(false);
    page_ = page;
}

void WarningTossTWO::showMe() {
    if (!page_) return;
    if (auto* message = page_->Find<platform::Text>("Message"))
        message->SetText(MenuText(646, "Leave team selection and go back to the menu?"));
    SetCaption(page_->Find("Yes"), MenuText(164, "YES"));
    SetCaption(page_->Find("No"), MenuText(165, "NO"));
    page_->SetActive(true);
    page_->SetAsLastSibling();
    // Backing out counts as No, so it never gives up the match.
    SetBackAction([this] { NoButton(); });
}

void WarningTossTWO::hideMe() {
    if (page_) page_->SetActive(false);
}

void WarningTossTWO::YesButton() {
    platform::Audio().PlayClip("UI/Click");
    hideMe();
    // The match is given up: its entry is no longer marked as paid.
    const std::string paid = PaymentProcess::PaidKey(CONTROLLER::PlayModeSelected, AutoSave::tournamentType);
    if (!paid.empty()) {
        ProtectedPrefs().SetInt(paid, 0);
        // A failed save is only logged; the player still leaves.
        if (!CommitProfile()) platform::LogWarning("squads", "the cleared paid flag is not written yet");
    }
    if (auto* modes = GameModeTWO::instance()) {
        modes->showMe();
    } else {
        // With no mode page to open, the action set by showMe would still call NoButton, so it is
        // dropped here.
        ClearBackAction();
        MenuState::pageName = "landingPage";
    }
}

void WarningTossTWO::NoButton() {
    platform::Audio().PlayClip("UI/Click");
    hideMe();
    if (auto* squads = SquadPageTWO::instance()) squads->showMe(CONTROLLER::myTeamIndex);
}

} // namespace cricket::menu
