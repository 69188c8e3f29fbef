/*
 * Asks the player to confirm the overs, mode and entry fee before a match goes on. ShowMe fills
 * the popup from CurrentLines and keeps both the caller's callback and the back action that was in
 * force. Yes closes the popup and then runs the callback; No and the back key only close it, which
 * drops the callback.
 */
#include "modes/menu/entry_fee_confirmation.h"

#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "core/save/auto_save.h"
#include "localisation/localization_data.h"
#include "localisation/text_ids.h"
#include "modes/menu/incomplete_match.h"
#include "modes/menu/menu_navigation.h"
#include "modes/menu/menu_pages.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "progression/load_player_prefs.h"
#include "progression/payment_process.h"
#include "ui/back_key.h"

#include <utility>

namespace cricket::menu {

using namespace ui;

EntryFeeConfirmation::Lines EntryFeeConfirmation::CurrentLines() {
    InitializeOvers();
    const int mode = CONTROLLER::PlayModeSelected;
    // The national league shows the choice stored for it; the others the one the set-up carries.
    int index = mode == PlayMode::kNationalLeague
                    ? PaymentProcess::StoredOversChoice(mode, AutoSave::tournamentType)
                    : CONTROLLER::oversSelectedIndex;
    // A stored or carried index outside the list shows the first overs entry.
    if (index < 0 || index >= static_cast<int>(CONTROLLER::Overs.size())) index = 0;
    const int fee = PaymentProcess::GenerateAmount();
    Lines lines;
    lines.overs = std::to_string(CONTROLLER::Overs[static_cast<size_t>(index)]) + " " + LocalisedText(532);
    // The modes' names are texts 1 to 8 in mode order.
    lines.mode = LocalisedText(textid::QuickMatch + mode) + " " + LocalisedText(277);
    // A negative fee is shown as 0, and a fee of exactly 1 takes its own unit text.
    lines.fee = LocalisedText(406) + ": " + std::to_string(fee < 0 ? 0 : fee) + " " +
                LocalisedText(fee == 1 ? 172 : 533);
    return lines;
}

void EntryFeeConfirmation::Build(platform::Widget& menuRoot) {
    popup_ = AddPopup(menuRoot, "EntryFeeConfirmation", false);
    auto* card = popup_->Find("Card");
    card->Find<platform::Button>("Yes")->onClick = [this] {
        platform::Audio().PlayClip("UI/Click");
        // Taken out first because HideMe clears onConfirm_. Running it after HideMe lets the
        // callback set a back action that the restore cannot overwrite.
        auto confirmed = std::exchange(onConfirm_, nullptr);
        HideMe();
        if (confirmed) confirmed();
    };
    card->Find<platform::Button>("No")->onClick = [this] { HideMe(); };
}

bool EntryFeeConfirmation::Showing() const {
    return popup_ && popup_->ActiveInHierarchy();
}

void EntryFeeConfirmation::ShowMe(std::function<void()> onConfirm) {
    if (!popup_) return;
    const Lines lines = CurrentLines();
    SetPopupTexts(*popup_, lines.mode, lines.overs + "\n" + lines.fee, LocalisedText(textid::Continue),
                  LocalisedText(textid::Back));
    onConfirm_ = std::move(onConfirm);
    // Must be read before OpenPage is given the popup's own action, or HideMe would restore the
    // wrong one.
    backBefore_ = CurrentBackAction();
    popup_->SetActive(true);
    popup_->SetAsLastSibling();
    OpenPage(MenuState::pageName, "", [this] { HideMe(); });
}

void EntryFeeConfirmation::HideMe() {
    if (!popup_) return;
    const bool wasShowing = popup_->ActiveSelf();
    popup_->SetActive(false);
    onConfirm_ = nullptr;
    // Restored only if the popup was showing: a second HideMe would otherwise replace the current
    // page's back action with the emptied backBefore_.
    if (wasShowing) SetBackAction(std::exchange(backBefore_, nullptr));
}

} // namespace cricket::menu
