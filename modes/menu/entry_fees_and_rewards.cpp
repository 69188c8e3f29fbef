/*
 * Offers the match lengths of the selected mode as tiles and turns a tap into a stored overs
 * choice. ShowMe fills the tiles from OversChoicesFor; a tap goes through SelectOvers or
 * TMSelectOvers to Choose, which maps the button back to an index into CONTROLLER::Overs, checks
 * the fee, stores the index and moves on to team selection. If the fee cannot be met, a popup
 * built as a child of the page opens instead. Build has to run first, since it creates the widgets
 * the other methods fill.
 */
#include "modes/menu/entry_fees_and_rewards.h"

#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "core/save/auto_save.h"
#include "localisation/localization_data.h"
#include "localisation/text_ids.h"
#include "modes/menu/menu_navigation.h"
#include "modes/menu/menu_pages.h"
#include "modes/menu/mode_page.h"
#include "modes/menu/team_selection.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "platform/ui.h"
#include "progression/load_player_prefs.h"
#include "progression/payment_process.h"
#include "progression/profile_store.h"
#include "ui/panels.h"
#include "ui/style.h"

#include <algorithm>

namespace cricket::menu {

using namespace ui;
namespace {

using platform::Vec2;

constexpr const char* kTag = "menu";
// The test match has the longest list, four lengths, so Build makes four tiles and ShowMe hides
// those a mode leaves over. A longer list in OversChoicesFor needs this raised as well, because
// FitToScreen looks up a tile for each choice.
constexpr int kMaxOptions = 4;
const Vec2 kOptionSize(250, 150);
constexpr float kOptionGap = 24.0f;

// "<fee> Ticket" or "<fee> Tickets" after the fee's caption.
std::string FeeText(int fee) {
    // Just a fee of exactly 1 takes the singular word, so 0 is written with the plural.
    return LocalisedText(406) + ": " + std::to_string(fee) + " " + LocalisedText(fee == 1 ? 172 : 533);
}

void LogQuickOvers(int option) {
    static const char* const events[] = {"Quick_3_Over_Selected", "Quick_5_Over_Selected",
                                         "Quick_10_Over_Selected"};
    // The quick match has three buttons, and the guard keeps the lookup inside the three names.
    if (option < 0 || option > 2) return;
    auto* engine = platform::Engine::Current();
    if (engine && engine->services().analytics) engine->services().analytics->LogEvent(events[option]);
}

} // namespace

std::vector<int> EntryFeesAndRewards::OversChoicesFor(int playMode) {
    switch (playMode) {
    case PlayMode::kQuickMatch:
        return {0, 1, 2};
    case PlayMode::kT20Tournament:
    case PlayMode::kNationalLeague:
        return {2, 3};
    case PlayMode::kWorldCup:
        return {3, 4, 5};
    case PlayMode::kTestMatch:
        return {6, 7, 8, 9};
    default:
        return {};
    }
}

// Button numbers start at 0 in each mode, while the stored index runs across all lengths. World
// Cup button 1 gives choices[1], which is 4; button 3 is past its three entries and gives -1.
int EntryFeesAndRewards::StoredIndexFor(int playMode, int option) {
    const std::vector<int> choices = OversChoicesFor(playMode);
    if (option < 0 || option >= static_cast<int>(choices.size())) return -1;
    return choices[static_cast<size_t>(option)];
}

void EntryFeesAndRewards::Build(platform::Widget& menuRoot) {
    page_ = AddPage(menuRoot, "EntryFees");
    card_ = AddCard(*page_, Vec2(1160, 480));
    AddHeading(*card_, LocalisedText(textid::SelectOvers));
    tickets_ = AddText(*card_, "Tickets", "", 26, Vec2(0.5f, 0.0f), Vec2(0, 84), Vec2(400, 36), kGold);
    options_ = card_->AddChild<platform::Widget>("Options");
    options_->Stretch();
    for (int i = 0; i < kMaxOptions; ++i)
        AddTileButton(*options_, "Option" + std::to_string(i), kOptionSize, "", " ", [this, i] {
            // The tiles are built once and shared by the modes, so the mode is read when the tile
            // is tapped, not when it is made.
            if (CONTROLLER::PlayModeSelected == PlayMode::kTestMatch)
                TMSelectOvers(i);
            else
                SelectOvers(i);
        });
    AddButton(*card_, "Back", LocalisedText(textid::Back), Vec2(0.5f, 1.0f), Vec2(0, -24), [this] {
        Back();
    })->SetSize(Vec2(260, 80));

    // Not enough tickets for the chosen length.
    short_ = AddPage(*page_, "ShortOfTickets");
    auto* card = AddCard(*short_, Vec2(720, 360));
    AddHeading(*card, "");
    auto* message = AddText(*card, "Message", "", 30, Vec2(0.5f, 0.5f), Vec2(0, -20), Vec2(640, 120), kCream);
    message->SetWrap(true);
    AddButton(*card, "Ok", "", Vec2(0.5f, 1.0f), Vec2(0, -24), [this] {
        short_->SetActive(false);
        // ShowShortOfTickets made the back key close the popup. With the popup gone, the key has
        // to leave the page again.
        OpenPage("entryFees", "", [this] { Back(); });
    });
}

void EntryFeesAndRewards::Update() {
    // Checked on each update so that a turned or resized screen is laid out again; while the
    // canvas keeps its size, FitToScreen returns at once.
    if (page_ && page_->ActiveSelf()) FitToScreen();
}

void EntryFeesAndRewards::FitToScreen() {
    const Vec2 canvas = CanvasSize();
    if (canvas == fittedCanvas_) return;
    fittedCanvas_ = canvas;
    // At least one, so that a mode without choices does not lead to zero columns and a division by
    // zero below.
    const int count = std::max(shownOptions_, 1);
    const float rowWidth = static_cast<float>(count) * (kOptionSize.x + kOptionGap) + 60.0f;
    // Four tiles need 4 * 274 + 60 = 1156 units, so a canvas of 1180 or wider keeps them in one
    // row. A narrower one gets two columns and two rows, with a grid 2 * 150 + 24 = 324 high.
    const bool oneRow = rowWidth <= canvas.x - 24.0f;
    const int columns = oneRow ? count : std::min(count, 2);
    // Rounds up, so three tiles in two columns take two rows.
    const int rows = (count + columns - 1) / columns;
    const float gridHeight =
        static_cast<float>(rows) * kOptionSize.y + static_cast<float>(rows - 1) * kOptionGap;
    FitCard(*card_,
            Vec2(static_cast<float>(columns) * (kOptionSize.x + kOptionGap) + 60.0f, gridHeight + 270.0f));
    for (int i = 0; i < count; ++i) {
        auto* button = options_->Find("Option" + std::to_string(i));
        const int row = i / columns;
        // A last row that is not full is centred by its own count. With three tiles in two
        // columns, the first row sits at -0.5 and 0.5 of a step, and the third tile, alone in its
        // row, at 0.
        const int inRow = std::min(columns, count - row * columns);
        const float column = static_cast<float>(i % columns) - static_cast<float>(inRow - 1) * 0.5f;
        const float top = -gridHeight * 0.5f;
        button->SetPosition(
            Vec2(column * (kOptionSize.x + kOptionGap),
                 top + static_cast<float>(row) * (kOptionSize.y + kOptionGap) + kOptionSize.y * 0.5f + 4.0f));
    }
}

void EntryFeesAndRewards::ShowMe() {
    if (!page_) return;
    // Has to come before the labels are written, as they read CONTROLLER::Overs.
    InitializeOvers();
    const int mode = CONTROLLER::PlayModeSelected;
    const std::vector<int> choices = OversChoicesFor(mode);
    shownOptions_ = static_cast<int>(choices.size());
    if (choices.empty()) platform::LogWarning(kTag, "mode ", mode, " has no overs choices");
    for (int i = 0; i < kMaxOptions; ++i) {
        auto* button = options_->Find("Option" + std::to_string(i));
        const bool shown = i < shownOptions_;
        button->SetActive(shown);
        if (!shown) continue;
        // Overs and fee are looked up by the stored index, not by the button number.
        const int index = choices[static_cast<size_t>(i)];
        const int overs = CONTROLLER::Overs[static_cast<size_t>(index)];
        button->Find<platform::Text>("Label")->SetText(std::to_string(overs) + " " + LocalisedText(532));
        // The quick match's fee is paid here; the others are shown here and paid when their squad is set.
        button->Find<platform::Text>("Detail")->SetText(FeeText(PaymentProcess::AmountFor(mode, index)));
    }
    // Build wrote these texts once; writing them at each opening follows a change of language.
    if (auto* heading = card_->Find<platform::Text>("Heading"))
        heading->SetText(LocalisedText(textid::SelectOvers));
    if (auto* label = card_->Find<platform::Text>("Back/Label")) label->SetText(LocalisedText(textid::Back));
    tickets_->SetText(std::to_string(CONTROLLER::tickets) + " " + LocalisedText(533));
    short_->SetActive(false);
    // No real canvas has size zero, so FitToScreen cannot return early here. The number of tiles
    // may have changed even though the screen has not.
    fittedCanvas_ = Vec2(0, 0);
    FitToScreen();
    page_->SetActive(true);
    OpenPage("entryFees", "", [this] { Back(); });
}

void EntryFeesAndRewards::HideMe() {
    if (page_) page_->SetActive(false);
}

bool EntryFeesAndRewards::ShortOfTicketsShowing() const {
    return short_ && short_->ActiveInHierarchy();
}

void EntryFeesAndRewards::SelectOvers(int option) {
    Choose(CONTROLLER::PlayModeSelected, option);
}

void EntryFeesAndRewards::TMSelectOvers(int option) {
    Choose(PlayMode::kTestMatch, option);
}

void EntryFeesAndRewards::Choose(int playMode, int option) {
    platform::Audio().PlayClip("UI/Click");
    const int index = StoredIndexFor(playMode, option);
    if (index < 0) {
        platform::LogWarning(kTag, "mode ", playMode, " has no overs button ", option);
        return;
    }
    // A negative fee is refused in the same way as one the player cannot afford.
    const int fee = PaymentProcess::AmountFor(playMode, index);
    // Never into a match the player cannot pay for: checked before anything is stored.
    if (fee < 0 || !PaymentProcess::CanAfford(playMode, fee)) {
        ShowShortOfTickets();
        return;
    }
    platform::PrefStore& store = ProtectedPrefs();
    {
        ProfileTransaction transaction;
        // The choice is stored before the payment, whose call carries the mode but neither length
        // nor fee. Other modes stop at the first half of the condition and pay nothing here.
        store.SetInt(PaymentProcess::OversKey(playMode, AutoSave::tournamentType), index);
        if (playMode == PlayMode::kQuickMatch && !PaymentProcess::MakePayment(PlayMode::kQuickMatch)) {
            ShowShortOfTickets();
            return;
        }
    }
    // Set after the checks and the payment, so a refused choice leaves the current index as it
    // was.
    CONTROLLER::oversSelectedIndex = index;
    if (playMode == PlayMode::kQuickMatch) LogQuickOvers(option);
    HideMe();
    if (auto* teams = TeamSelectionTWO::instance()) teams->showMe();
}

void EntryFeesAndRewards::ShowShortOfTickets() {
    auto* card = short_->Find("Card");
    card->Find<platform::Text>("Heading")->SetText(LocalisedText(textid::NotEnoughTicketsTitle) + "!");
    card->Find<platform::Text>("Message")->SetText(LocalisedText(textid::NotEnoughTicketsBody));
    card->Find<platform::Text>("Ok/Label")->SetText(LocalisedText(textid::Ok));
    short_->SetActive(true);
    // Back works in two steps: the first press closes the popup and puts the page's own action
    // back, the second leaves for the mode page.
    OpenPage("entryFees", "", [this] {
        short_->SetActive(false);
        OpenPage("entryFees", "", [this] { Back(); });
    });
}

void EntryFeesAndRewards::Back() {
    platform::Audio().PlayClip("UI/Click");
    HideMe();
    if (auto* modes = GameModeTWO::instance()) modes->showMe();
}

} // namespace cricket::menu
