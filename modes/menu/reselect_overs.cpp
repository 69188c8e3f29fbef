/*
 * Puts a yes/no popup over team selection and, on yes, clears the mode's saved match and paid mark
 * before the overs page opens. Build wires the two buttons, and ShowMe makes the popup the current
 * page with HideMe as its way back. No ends in HideMe, which makes team selection current again;
 * yes ends in Reselect, which hides both pages and moves on.
 */
#include "modes/menu/reselect_overs.h"

#include "core/controller/controller.h"
#include "core/save/auto_save.h"
#include "localisation/localization_data.h"
#include "localisation/text_ids.h"
#include "modes/menu/entry_fees_and_rewards.h"
#include "modes/menu/incomplete_match.h"
#include "modes/menu/menu_navigation.h"
#include "modes/menu/team_selection.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "progression/payment_process.h"
#include "progression/profile_store.h"

namespace cricket::menu {

void ReselectOvers::Build(platform::Widget& menuRoot) {
    popup_ = AddPopup(menuRoot, "ReselectOvers", false);
    auto* card = popup_->Find("Card");
    card->Find<platform::Button>("Yes")->onClick = [this] { Reselect(); };
    card->Find<platform::Button>("No")->onClick = [this] { HideMe(); };
}

bool ReselectOvers::Showing() const {
    return popup_ && popup_->ActiveInHierarchy();
}

void ReselectOvers::ShowMe() {
    if (!popup_) return;
    // The texts are set at each showing, so they follow a language changed since Build.
    SetPopupTexts(*popup_, LocalisedText(textid::SelectOvers), "", LocalisedText(textid::Yes),
                  LocalisedText(textid::No));
    popup_->SetActive(true);
    popup_->SetAsLastSibling();
    OpenPage("reselectOvers", "", [this] { HideMe(); });
}

void ReselectOvers::HideMe() {
    if (!popup_) return;
    popup_->SetActive(false);
    // Back to team selection, which is still open under the popup.
    if (auto* teams = TeamSelectionTWO::instance())
        OpenPage("teamSelection", "TEAM SELECTION", [teams] { teams->Back(); });
}

void ReselectOvers::Reselect() {
    platform::Audio().PlayClip("UI/Click");
    const int mode = CONTROLLER::PlayModeSelected;
    {
        // The braces end the transaction before the pages change; the paid mark and the saved
        // match are both cleared inside it.
        ProfileTransaction transaction;
        // The key depends on the mode and the tournament type; an empty one means there is no mark
        // to clear.
        if (const std::string paid = PaymentProcess::PaidKey(mode, AutoSave::tournamentType); !paid.empty())
            ProtectedPrefs().SetInt(paid, 0);
        CONTROLLER::GameStartsFromSave = false;
        CONTROLLER::isFreeHitBall = false;
        AutoSave::DeleteFile(ProtectedPrefs());
    }
    popup_->SetActive(false);
    if (auto* teams = TeamSelectionTWO::instance()) teams->hideMe();
    if (auto* overs = EntryFeesAndRewards::instance()) overs->ShowMe();
}

} // namespace cricket::menu
