/*
 * Asks the two questions about a saved match and acts on the answers. AddPopup makes a card
 * without words or handlers, SetButtonsOf connects its buttons once in Build, and SetPopupTexts
 * fills in the words each time showMe opens it. In the first prompt, Yes marks the game as
 * starting from the save and loads the ground, while No deletes the save and sets up a new match.
 * In the second, Yes deletes the save and the tournament's stored progress. The answers act on
 * CONTROLLER::PlayModeSelected, so the mode has to be chosen before a prompt opens.
 */
#include "modes/menu/incomplete_match.h"

#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "core/save/auto_save.h"
#include "localisation/localization_data.h"
#include "localisation/text_ids.h"
#include "modes/menu/entry_fees_and_rewards.h"
#include "modes/menu/menu_navigation.h"
#include "modes/menu/menu_pages.h"
#include "modes/menu/mode_page.h"
#include "modes/menu/team_selection.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "progression/load_player_prefs.h"
#include "progression/payment_process.h"
#include "progression/profile_keys.h"
#include "progression/profile_store.h"
#include "ui/back_key.h"
#include "ui/loading_panel.h"
#include "ui/panels.h"
#include "ui/style.h"

#include <utility>
#include <vector>

namespace cricket::menu {

using namespace ui;
namespace {

using platform::Color;
using platform::Vec2;

constexpr const char* kTag = "menu";

void SetButtonsOf(platform::Widget& popup, std::function<void()> yes, std::function<void()> no,
                  std::function<void()> cancel) {
    auto* card = popup.Find("Card");
    card->Find<platform::Button>("Yes")->onClick = std::move(yes);
    card->Find<platform::Button>("No")->onClick = std::move(no);
    // A popup built without the close button has no such child, and the handler is then dropped.
    // Yes and No are expected to exist.
    if (auto* close = card->Find<platform::Button>("Cancel")) close->onClick = std::move(cancel);
}

} // namespace

platform::Image* AddPopup(platform::Widget& menuRoot, std::string_view name, bool withCancel) {
    auto* popup = AddPage(menuRoot, std::string(name));
    popup->SetColor(Color{0.0f, 0.0f, 0.0f, 0.7f});
    auto* card = AddCard(*popup, Vec2(760, 420));
    AddHeading(*card, "");
    auto* message = AddText(*card, "Message", "", 30, Vec2(0.5f, 0.5f), Vec2(0, -30), Vec2(640, 150), kCream);
    message->SetWrap(true);
    // Yes and No start without a handler; the owner of the popup sets onClick after this function
    // returns.
    AddButton(*card, "Yes", "", Vec2(0.5f, 1.0f), Vec2(-170, -28), nullptr)->SetSize(Vec2(280, 84));
    auto* no = AddButton(*card, "No", "", Vec2(0.5f, 1.0f), Vec2(170, -28), nullptr);
    no->SetSize(Vec2(280, 84));
    no->SetColor(kCream);
    if (withCancel) {
        auto* close = card->AddChild<platform::Button>("Cancel");
        close->Place(Vec2(1.0f, 0.0f), Vec2(-14, 14), Vec2(64, 64));
        close->SetPivot(Vec2(1.0f, 0.0f));
        close->SetSprite("UI/Circle");
        close->SetColor(kCream);
        AddText(*close, "Label", "X", 32, Vec2(0.5f, 0.5f), Vec2(0, -2), Vec2(64, 64), kInk)->SetBold(true);
    }
    // Two buttons side by side fit down to a phone held upright.
    const float width = std::min(760.0f, CanvasSize().x - 24.0f);
    // At full size each button reaches 170 + 140 = 310 from the centre, 620 in all, which a card
    // under 640 barely holds. On a canvas 480 wide the card is 456, so the buttons become 198 wide
    // with centres at -108 and 108, leaving a gap of 18.
    if (width < 640.0f) {
        card->Find("Yes")->SetSize(Vec2(width * 0.5f - 30.0f, 84));
        card->Find("No")->SetSize(Vec2(width * 0.5f - 30.0f, 84));
        card->Find("Yes")->SetPosition(Vec2(-width * 0.25f + 6.0f, -28));
        card->Find("No")->SetPosition(Vec2(width * 0.25f - 6.0f, -28));
        card->Find("Message")->SetSize(Vec2(width - 60.0f, 190));
    }
    return popup;
}

void SetPopupTexts(platform::Widget& popup, std::string_view heading, std::string_view message,
                   std::string_view yes, std::string_view no) {
    // The child names looked up here are those given when the popup is built, so a renamed child
    // has to be changed in both places.
    auto* card = popup.Find<platform::Image>("Card");
    // A question without a message needs no room for one.
    FitCard(*card, Vec2(760, message.empty() ? 280.0f : 420.0f));
    card->Find<platform::Text>("Heading")->SetText(std::string(heading));
    card->Find<platform::Text>("Message")->SetText(std::string(message));
    card->Find<platform::Text>("Yes/Label")->SetText(std::string(yes));
    card->Find<platform::Text>("No/Label")->SetText(std::string(no));
}

// ---- Resume or discard

void IncompleteMatch::Build(platform::Widget& menuRoot) {
    popup_ = AddPopup(menuRoot, "IncompleteMatch", true);
    SetButtonsOf(
        *popup_, [this] { YesButton(); }, [this] { NoButton(); }, [this] { CancelButton(); });
}

bool IncompleteMatch::Showing() const {
    return popup_ && popup_->ActiveInHierarchy();
}

platform::Widget* IncompleteMatch::popup() const {
    return popup_;
}

void IncompleteMatch::showMe() {
    if (!popup_) return;
    MenuState::PopupName = "incompletePopup1";
    MenuState::CurrentMenu = "unfinishedmatch";
    SetPopupTexts(*popup_, LocalisedText(textid::UnfinishedMatchTitle),
                  LocalisedText(textid::UnfinishedMatchMessage), LocalisedText(textid::Yes),
                  LocalisedText(textid::No));
    popup_->SetActive(true);
    // Moves the popup above its sibling pages, whatever order they were built in.
    popup_->SetAsLastSibling();
    // The current page name is passed back unchanged, because the popup lies over a page and is
    // not one itself. The back key does the same as the close button.
    OpenPage(MenuState::pageName, "", [this] { CancelButton(); });
}

// Closing this prompt also returns to the mode page. YesButton and NoButton lead elsewhere, so
// they switch the popup off directly and do not call this.
void IncompleteMatch::hideMe() {
    if (popup_) popup_->SetActive(false);
    MenuState::pageName = "landingPage";
    if (auto* modes = GameModeTWO::instance()) modes->showMe();
}

void IncompleteMatch::YesButton() {
    platform::Audio().PlayClip("UI/Click");
    popup_->SetActive(false);
    const int mode = CONTROLLER::PlayModeSelected;
    // The two super modes take their own way into the match and skip the overs lookup below.
    if (mode == PlayMode::kSuperOver || mode == PlayMode::kSuperChase) {
        ResumeSuperOverSavedGame();
        return;
    }
    // The toss page's continue step: the mode's overs, then the ground, which resumes from the save.
    CONTROLLER::GameStartsFromSave = true;
    CONTROLLER::SceneIsLoading = true;
    // Fills CONTROLLER::Overs before it is indexed. The index comes from the stored choice of the
    // mode, since the overs page is not visited on this path; a stored 2 makes totalOvers the
    // value of Overs[2].
    InitializeOvers();
    CONTROLLER::oversSelectedIndex = PaymentProcess::StoredOversChoice(mode, AutoSave::tournamentType);
    CONTROLLER::totalOvers = CONTROLLER::Overs[static_cast<size_t>(CONTROLLER::oversSelectedIndex)];
    if (auto* modes = GameModeTWO::instance(); modes && modes->page()) modes->page()->SetActive(false);
    MenuState::CurrentMenu.clear();
    // Comes last, once the flags and overs for the resumed match are set.
    PanelTransition1("Ground");
}

void IncompleteMatch::ResumeSuperOverSavedGame() {
    // The mode page has its own resume step, which is used when that page exists. The lines after
    // it are the fallback without one.
    if (auto* modes = GameModeTWO::instance()) {
        modes->ResumeSuperOverSavedGame();
        return;
    }
    CONTROLLER::GameStartsFromSave = true;
    CONTROLLER::SceneIsLoading = true;
    MenuState::CurrentMenu.clear();
    PanelTransition1("Ground");
}

void IncompleteMatch::NoButton() {
    platform::Audio().PlayClip("UI/Click");
    const int mode = CONTROLLER::PlayModeSelected;
    // Groups the cleared paid flag and the deleted save into one commit. The flag is cleared
    // whichever mode is selected.
    ProfileTransaction transaction;
    ProtectedPrefs().SetInt(prefkey::QPPaid, 0);
    popup_->SetActive(false);
    CONTROLLER::GameStartsFromSave = false;
    CONTROLLER::isFreeHitBall = false;
    AutoSave::DeleteFile(ProtectedPrefs());
    // Finishes the discard before the next page opens; the transaction object itself lives until
    // the method returns.
    transaction.Commit();
    platform::LogInfo(kTag, "the saved match of mode ", mode, " was discarded");
    if (auto* modes = GameModeTWO::instance(); modes && modes->page()) modes->page()->SetActive(false);
    // OversChoicesFor has no lengths for these modes, so the overs page would show no tiles. They
    // go straight to team selection.
    if (mode == PlayMode::kSuperOver || mode == PlayMode::kSuperChase) {
        if (auto* teams = TeamSelectionTWO::instance()) teams->showMe();
        return;
    }
    if (auto* overs = EntryFeesAndRewards::instance()) overs->ShowMe();
}

void IncompleteMatch::CancelButton() {
    // The save is not touched, so the match can still be resumed later.
    MenuState::CurrentMenu = "landingpage";
    hideMe();
}

// ---- Start a tournament again

void IncompleteMatchTWO::ResetTournamentProgress(int playMode, std::string_view league) {
    // Each case just collects its keys, and the deletion happens once below. The league code
    // matters for the national league alone and has to match exactly.
    std::vector<std::string_view> keys;
    switch (playMode) {
    case PlayMode::kT20Tournament:
        keys = {prefkey::T20Paid, prefkey::T20TeamsSelected, prefkey::tour, prefkey::tstatus};
        break;
    case PlayMode::kNationalLeague:
        if (league == "NPL")
            keys = {
                prefkey::NPLPaid,         prefkey::NPLTeamsSelected,    prefkey::NPLIndiaLeague,
                prefkey::NPLIndiaPlayOff, prefkey::NPLIndiaPointsTable, prefkey::NPLIndiaLeagueMatchIndex};
        else if (league == "PAK")
            keys = {prefkey::PAKPaid,
                    prefkey::PAKTeamsSelected,
                    prefkey::NPLPakistanLeague,
                    prefkey::NPLPakistanPlayOff,
                    prefkey::NPLPakistanPointsTable,
                    prefkey::NPLPakistanLeagueMatchIndex};
        else if (league == "AUS")
            keys = {prefkey::AUSPaid,
                    prefkey::AUSTeamsSelected,
                    prefkey::NplAUS,
                    prefkey::NplAustraliaPlayoff,
                    prefkey::NPLAustraliaPointsTable,
                    prefkey::NPLAustraliaLeagueMatchIndex};
        break;
    case PlayMode::kWorldCup:
        keys = {prefkey::WCPaid,    prefkey::WCTeamsSelected, prefkey::worldcup,
                prefkey::wcplayoff, prefkey::WCPointsTable,   prefkey::WCLeagueMatchIndex};
        break;
    default:
        break;
    }
    // Another mode or an unknown league code ends here, with nothing deleted or committed.
    if (keys.empty()) return;
    platform::PrefStore& store = ProtectedPrefs();
    for (std::string_view key : keys)
        store.DeleteKey(key);
    // The progress text is also held in memory, so it has to go along with the stored key.
    if (playMode == PlayMode::kT20Tournament) MenuState::tournamentStr.clear();
    CommitProfile();
}

void IncompleteMatchTWO::Build(platform::Widget& menuRoot) {
    popup_ = AddPopup(menuRoot, "RestartTournament", true);
    SetButtonsOf(
        *popup_, [this] { YesButton(); }, [this] { NoButton(); }, [this] { CancelButton(); });
}

bool IncompleteMatchTWO::Showing() const {
    return popup_ && popup_->ActiveInHierarchy();
}

void IncompleteMatchTWO::showMe() {
    if (!popup_) return;
    MenuState::PopupName = "incompletePopup2";
    MenuState::CurrentMenu = "unfinishedmatch";
    SetPopupTexts(*popup_, LocalisedText(textid::RestartTournamentTitle),
                  LocalisedText(textid::RestartTournamentMessage1) + " " +
                      LocalisedText(textid::RestartTournamentMessage2),
                  LocalisedText(textid::Yes), LocalisedText(textid::Cancel));
    popup_->SetActive(true);
    popup_->SetAsLastSibling();
    // Has to be read before OpenPage replaces it. NoButton hands it back, so the page below gets
    // its own back action again.
    backBefore_ = CurrentBackAction();
    OpenPage(MenuState::pageName, "", [this] { NoButton(); });
}

// Unlike the first prompt's hideMe, this one does not navigate; each button decides where to go
// next.
void IncompleteMatchTWO::hideMe() {
    if (popup_) popup_->SetActive(false);
}

void IncompleteMatchTWO::YesButton() {
    platform::Audio().PlayClip("UI/Click");
    hideMe();
    const int mode = CONTROLLER::PlayModeSelected;
    {
        // The block ends the transaction before the overs page opens, so that page starts after
        // the save and the progress have been discarded.
        ProfileTransaction transaction;
        CONTROLLER::GameStartsFromSave = false;
        CONTROLLER::isFreeHitBall = false;
        AutoSave::DeleteFile(ProtectedPrefs());
        ResetTournamentProgress(mode, AutoSave::tournamentType);
    }
    // The stage kept in memory goes back to the start together with the stored progress.
    if (mode == PlayMode::kT20Tournament) MenuState::TournamentStage = 0;
    // From the start: the overs and fee page, the tournament's first page.
    if (auto* modes = GameModeTWO::instance(); modes && modes->page()) modes->page()->SetActive(false);
    if (auto* overs = EntryFeesAndRewards::instance()) overs->ShowMe();
}

void IncompleteMatchTWO::NoButton() {
    hideMe();
    // The page below was never closed, so restoring its back action is enough. The exchange also
    // empties backBefore_, so nothing the action captured is held after the popup closes.
    SetBackAction(std::exchange(backBefore_, nullptr));
}

void IncompleteMatchTWO::CancelButton() {
    hideMe();
    // The close button leaves for the mode page, whereas No stays on the page below.
    if (auto* modes = GameModeTWO::instance()) modes->showMe();
}

} // namespace cricket::menu
