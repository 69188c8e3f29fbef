/*
 * Plays the coin toss as a sequence of states held in state_: a swipe up, the call of heads or
 * tails, the spin, then either a won toss with a choice to bat or bowl, or a lost one where the
 * computer chooses. The timed steps after the swipe run as routines that look at state_ again
 * after waiting, so a step whose state has passed does nothing. The outcome goes into
 * CONTROLLER::meFirstBatting, and GotoGroundScene starts the move to the match. Build must run
 * before showMe can display anything.
 */
#include "modes/menu/toss_page.h"

#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "core/records/team_info.h"
#include "core/save/auto_save.h"
#include "localisation/text_ids.h"
#include "modes/menu/menu_navigation.h"
#include "modes/menu/squad_page.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "progression/payment_process.h"
#include "progression/profile_store.h"
#include "ui/back_key.h"
#include "ui/loading_panel.h"
#include "ui/style.h"

#include <algorithm>
#include <cmath>

namespace cricket::menu {

using namespace ui;
namespace {

using platform::Color;
using platform::Vec2;

constexpr const char* kTag = "toss";

// The innings lengths the overs choices index: three limited-overs groups, then the test match's overs per
// day.
constexpr std::array<int, 10> kOversTable = {3, 5, 10, 20, 30, 50, 15, 30, 60, 90};

const TeamInfo* TeamAt(int index) {
    if (index < 0 || index >= static_cast<int>(CONTROLLER::TeamList.size())) return nullptr;
    return &CONTROLLER::TeamList[static_cast<size_t>(index)];
}

std::string Abbreviation(int teamIndex) {
    const TeamInfo* team = TeamAt(teamIndex);
    if (!team) return "?";
    return team->abbrevation.empty() ? team->teamName : team->abbrevation;
}

// Returns the label, not the flag: the page keeps only the label, and Layout reaches the coloured
// flag through the label's Parent().
platform::Text* AddFlag(platform::Widget& parent, std::string name, Vec2 position, Color color) {
    auto* flag = AddDecor(parent, std::move(name), "UI/ButtonRounded", color);
    flag->Place(Vec2(0.5f, 0.5f), position, Vec2(220, 130));
    auto* label = AddText(*flag, "Label", "", 40, Vec2(0.5f, 0.5f), Vec2(0, -2), Vec2(210, 120), kCream);
    label->SetBold(true);
    return label;
}

} // namespace

bool AcceptTossSwipe(Vec2 from, Vec2 to) {
    // Screen y grows down; the coin is flipped by a swipe up the screen.
    const float dx = to.x - from.x;
    const float dy = from.y - to.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Dividing by the length leaves only the direction, and a tap with no movement is refused
    // before that division. The sideways part must stay under 0.5, within 30 degrees of straight
    // up: 40 across and 100 up gives 0.37 and counts, 100 across and 100 up gives 0.71 and does
    // not.
    if (length < 0.00001f) return false;
    const float nx = dx / length, ny = dy / length;
    return ny > 0.0f && nx > -0.5f && nx < 0.5f;
}

// A draw of 50 is still heads and 51 is tail. The words must equal the ones HeadsButton and
// TailButton pass, since ShowVerdict compares them as text.
std::string_view CoinFor(int draw) {
    return draw > 50 ? "tail" : "heads";
}

std::string_view DrawCoin(platform::Random& random) {
    return CoinFor(random.Range(0, 100));
}

// The result is already in the terms of meFirstBatting: 0, for draws 0 and 1, lets the computer
// bat first, and 1 the user.
int ComputerTossChoice(int draw) {
    return draw < 2 ? 0 : 1;
}

int DrawComputerChoice(platform::Random& random) {
    return ComputerTossChoice(random.Range(0, 4));
}

std::string LostTossLine(std::string_view pattern, std::string_view choice) {
    std::string line(pattern);
    for (size_t at = line.find("# "); at != std::string::npos; at = line.find("# "))
        line.erase(at, 2);
    // The search goes on after the inserted choice, so a choice that itself holds a '$' is not
    // replaced without end. "# The opponents won the toss and chose to $" with "Bat" becomes "The
    // opponents won the toss and chose to Bat".
    for (size_t at = line.find('$'); at != std::string::npos; at = line.find('$', at + choice.size()))
        line.replace(at, 1, choice);
    return line;
}

void TossPageTWO::Build(platform::Widget& menuRoot) {
    auto* page = menuRoot.AddChild<platform::Image>("Toss");
    page->Stretch();
    page->SetColor(Color{0.0f, 0.0f, 0.0f, 0.8f});
    page_ = page;
    card_ = AddDecor(*page, "Card", "UI/Panel", kCardGreen);
    card_->Place(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(700, 660));
    title_ = AddText(*page, "Title", "TOSS", 44, Vec2(0.5f, 0.5f), Vec2(0, -285), Vec2(680, 60), kCream);
    title_->SetBold(true);
    myFlag_ = AddFlag(*page, "MyFlag", Vec2(-170, -180), Color::Bytes(32, 96, 170));
    theirFlag_ = AddFlag(*page, "OpponentFlag", Vec2(170, -180), Color::Bytes(170, 52, 44));
    AddText(*page, "Versus", "VS", 32, Vec2(0.5f, 0.5f), Vec2(0, -180), Vec2(80, 50), kGold)->SetBold(true);

    coin_ = AddDecor(*page, "Coin", "UI/Circle", kGold);
    coin_->Place(Vec2(0.5f, 0.5f), Vec2(0, -10), Vec2(150, 150));
    coinFace_ = AddText(*coin_, "Face", "", 30, Vec2(0.5f, 0.5f), Vec2(0, -2), Vec2(150, 60), kInk);
    coinFace_->SetBold(true);
    hint_ = AddText(*page, "Hint", "Swipe up to flip the coin", 28, Vec2(0.5f, 0.5f), Vec2(0, 100),
                    Vec2(660, 44), kCream);
    line1_ = AddText(*page, "Line1", "", 30, Vec2(0.5f, 0.5f), Vec2(0, 96), Vec2(660, 50), kCream);
    line1_->SetWrap(true);
    line2_ = AddText(*page, "Line2", "", 34, Vec2(0.5f, 0.5f), Vec2(0, 146), Vec2(660, 44), kGold);
    line2_->SetBold(true);

    // Bat and Bowl take the same places as Heads and Tails, and Continue lies between them, so the
    // states must not leave two of these groups active together.
    heads_ = AddButton(*page, "Heads", "HEADS", Vec2(0.5f, 0.5f), Vec2(-170, 240), [this] { HeadsButton(); });
    tails_ = AddButton(*page, "Tails", "TAILS", Vec2(0.5f, 0.5f), Vec2(170, 240), [this] { TailButton(); });
    bat_ = AddButton(*page, "Bat", "BAT", Vec2(0.5f, 0.5f), Vec2(-170, 240), [this] { BatButton(); });
    bowl_ = AddButton(*page, "Bowl", "BOWL", Vec2(0.5f, 0.5f), Vec2(170, 240), [this] { BowlButton(); });
    continue_ =
        AddButton(*page, "Continue", "CONTINUE", Vec2(0.5f, 0.5f), Vec2(0, 240), [this] { Continue(); });
    for (auto* button : {heads_, tails_, bat_, bowl_})
        button->SetSize(Vec2(300, 92));
    page->SetActive(false);
}

void TossPageTWO::showMe() {
    // Until the routine opens the page in the next frame, opening_ lets Update record a press, so
    // a swipe begun that early is not lost.
    opening_ = true;
    tracking_ = false;
    StartRoutine(OpenNextFrame());
}

platform::Routine TossPageTWO::OpenNextFrame() {
    co_await platform::NextFrame();
    showMeDelay();
}

void TossPageTWO::showMeDelay() {
    if (!page_) return;
    CONTROLLER::GameStartsFromSave = false;
    CONTROLLER::isFreeHitBall = false;
    // A match started from the toss is a new match: the mode's older save can no longer be resumed.
    AutoSave::DeleteFile(ProtectedPrefs());
    if (!CommitProfile()) platform::LogWarning(kTag, "the deleted match save could not be written yet");
    myFlag_->SetText(Abbreviation(CONTROLLER::myTeamIndex));
    theirFlag_->SetText(Abbreviation(CONTROLLER::opponentTeamIndex));
    title_->SetText(MenuText(textid::Toss, "TOSS"));
    if (auto* versus = page_->Find<platform::Text>("Versus")) versus->SetText(MenuText(textid::Versus, "VS"));
    hint_->SetText(MenuText(textid::SwipeToFlip, "Swipe up to flip the coin"));
    SetCaption(heads_, MenuText(227, "Heads"));
    SetCaption(tails_, MenuText(228, "Tails"));
    SetCaption(continue_, MenuText(textid::Continue, "CONTINUE"));
    page_->SetActive(true);
    page_->SetAsLastSibling();
    Layout();
    // A press made while the page was opening is the start of the swipe, not something to forget.
    const bool pressed = opening_ && tracking_;
    // EnterSwipe clears tracking_, so the press is copied before that call and put back after it.
    const Vec2 pressedAt = dragStart_;
    opening_ = false;
    EnterSwipe();
    tracking_ = pressed;
    dragStart_ = pressedAt;
    OpenPage("toss", "TOSS", [this] { Back(); });
}

void TossPageTWO::EnterSwipe() {
    state_ = State::Swipe;
    call_.clear();
    result_.clear();
    tracking_ = false;
    spinning_ = false;
    coin_->SetSize(Vec2(150, 150));
    coinFace_->SetText("");
    hint_->SetActive(true);
    line1_->SetText("");
    line2_->SetText("");
    for (auto* button : {heads_, tails_, bat_, bowl_, continue_})
        button->SetActive(false);
}

void TossPageTWO::HideMe() {
    opening_ = false;
    if (page_) page_->SetActive(false);
    // The Hidden state makes a waiting ShowCallButtons or FlipCoin end without showing its result.
    state_ = State::Hidden;
}

// The card narrows with an upright phone's screen, and the flags and buttons with it.
void TossPageTWO::Layout() {
    const float cardWidth = std::min(700.0f, CanvasWidthOf(*page_) - 16.0f);
    card_->SetSize(Vec2(cardWidth, 660));
    const float inner = cardWidth - 40.0f;
    // A canvas 400 wide gives a card of 384 and 344 inside it. The widths and gaps match Build,
    // where the pairs stand at -170 and 170: 340 - 220 = 120 between the flags, 340 - 300 = 40
    // between the buttons.
    FitRowToWidth({myFlag_->Parent(), theirFlag_->Parent()}, 220.0f, inner, 120.0f);
    // Each label takes the size of its flag, so this has to follow the fitting of the row.
    for (platform::Text* flag : {myFlag_, theirFlag_})
        flag->SetSize(flag->Parent()->layout.sizeDelta);
    FitRowToWidth({heads_, tails_}, 300.0f, inner, 40.0f);
    FitRowToWidth({bat_, bowl_}, 300.0f, inner, 40.0f);
    for (platform::Text* line : {hint_, line1_, line2_})
        line->SetSize(Vec2(inner, line->layout.sizeDelta.y));
}

void TossPageTWO::Update() {
    if (opening_) {
        FollowSwipe();
        return;
    }
    if (!page_ || !page_->ActiveInHierarchy()) return;
    Layout();
    if (spinning_) {
        // The coin turns over and over: its width follows the cosine of the angle.
        spin_ += platform::Engine::Current()->time().deltaTime() * 18.0f;
        // The width swings between 154 and 4, so the coin seen edge-on is a thin line instead of
        // vanishing; FlipCoin sets it to 150 again afterwards.
        coin_->SetSize(Vec2(150.0f * std::fabs(std::cos(spin_)) + 4.0f, 150));
    }
    if (state_ == State::Swipe) FollowSwipe();
}

void TossPageTWO::FollowSwipe() {
    auto* engine = platform::Engine::Current();
    if (!engine) return;
    for (const platform::Pointer& pointer : engine->input().Pointers()) {
        // Once the page is open, a press on another widget does not start a swipe; one on the bare
        // page or outside the widgets does.
        if (pointer.phase == platform::PointerPhase::Began) {
            // The page is not drawn yet while it opens: whatever the press lands on is going away.
            tracking_ = opening_ || !engine->ui().IsPointerOverWidget(pointer.position) ||
                        engine->ui().WidgetAt(pointer.position) == page_;
            dragStart_ = pointer.position;
        } else if (pointer.phase == platform::PointerPhase::Ended && tracking_ && !opening_) {
            tracking_ = false;
            // A refused swipe leaves the state at Swipe, so the player can try again. An accepted
            // one moves to Call at once, before the buttons appear after their delay.
            if (AcceptTossSwipe(dragStart_, pointer.position)) {
                state_ = State::Call;
                hint_->SetActive(false);
                platform::Audio().PlayClip("UI/Click");
                StartRoutine(ShowCallButtons());
            }
        }
    }
}

platform::Routine TossPageTWO::ShowCallButtons() {
    co_await platform::WaitSeconds(kCallButtonsDelay);
    if (state_ != State::Call) co_return;
    heads_->SetActive(true);
    tails_->SetActive(true);
    line1_->SetText(MenuText(textid::CallTheToss, "Call the toss"));
}

void TossPageTWO::HeadsButton() {
    Call("heads");
}

void TossPageTWO::TailButton() {
    Call("tail");
}

void TossPageTWO::Call(std::string call) {
    if (state_ != State::Call) return;
    platform::Audio().PlayClip("UI/Click");
    call_ = std::move(call);
    // The coin is decided here, before the spin, and FlipCoin only reveals it. Leaving the Call
    // state at once makes a second press do nothing.
    result_ = std::string(DrawCoin(random_));
    state_ = State::Flipping;
    heads_->SetActive(false);
    tails_->SetActive(false);
    line1_->SetText("");
    StartRoutine(FlipCoin());
}

platform::Routine TossPageTWO::FlipCoin() {
    co_await platform::WaitSeconds(kCoinStartDelay);
    if (state_ != State::Flipping) co_return;
    spinning_ = true;
    co_await platform::WaitSeconds(kSpinSeconds);
    // Cleared before the state check, so the coin does not go on turning when the page was left
    // during the spin.
    spinning_ = false;
    if (state_ != State::Flipping) co_return;
    coin_->SetSize(Vec2(150, 150));
    // Only the shown text is localised; result_ keeps the fixed word that ShowVerdict compares.
    const bool heads = result_ == "heads";
    coinFace_->SetText(MenuText(heads ? 227 : 228, heads ? "Heads" : "Tails"));
    line1_->SetText(coinFace_->GetText());
    co_await platform::WaitSeconds(kVerdictDelay);
    if (state_ == State::Flipping) ShowVerdict();
}

void TossPageTWO::ShowVerdict() {
    if (call_ == result_) {
        state_ = State::Won;
        line1_->SetText(MenuText(230, "Well called") + "!");
        line2_->SetText(MenuText(229, "You won the toss") + "!");
        bat_->Find<platform::Text>("Label")->SetText(MenuText(231, "Bat"));
        bowl_->Find<platform::Text>("Label")->SetText(MenuText(232, "Bowl"));
        bat_->SetActive(true);
        bowl_->SetActive(true);
        return;
    }
    state_ = State::Lost;
    CONTROLLER::meFirstBatting = DrawComputerChoice(random_);
    const bool computerBats = CONTROLLER::meFirstBatting == 0;
    const std::string choice = computerBats ? MenuText(231, "Bat") : MenuText(232, "Bowl");
    title_->SetText(MenuText(407, "Toss lost"));
    line1_->SetText(LostTossLine(MenuText(408, "# The opponents won the toss and chose to $"), choice));
    line2_->SetText(" " + Abbreviation(CONTROLLER::opponentTeamIndex) + " ");
    continue_->SetActive(true);
}

void TossPageTWO::BatButton() {
    if (state_ != State::Won) return;
    CONTROLLER::meFirstBatting = 1;
    Continue();
}

void TossPageTWO::BowlButton() {
    if (state_ != State::Won) return;
    CONTROLLER::meFirstBatting = 0;
    Continue();
}

void TossPageTWO::Continue() {
    if (state_ != State::Won && state_ != State::Lost) return;
    const int mode = CONTROLLER::PlayModeSelected;
    // Modes outside this range keep the overs index they already have; the test relies on the
    // numeric order of the play modes.
    if (mode >= PlayMode::kQuickMatch && mode <= PlayMode::kWorldCup)
        CONTROLLER::oversSelectedIndex = PaymentProcess::StoredOversChoice(mode, AutoSave::tournamentType);
    GotoGroundScene();
}

void TossPageTWO::GotoGroundScene() {
    platform::Audio().PlayClip("UI/Click");
    CONTROLLER::SceneIsLoading = true;
    CONTROLLER::Overs = kOversTable;
    // The page is not deactivated here, so the Hidden state is what makes a second press on its
    // buttons do nothing during the transition.
    state_ = State::Hidden;
    ClearBackAction();
    PanelTransition1("Ground");
}

void TossPageTWO::Back() {
    platform::Audio().PlayClip("UI/Click");
    HideMe();
    // OpenNextFrame does not check the state, so without this a page left before its first frame
    // would still open.
    StopAllRoutines();
    LeaveSetUp();
}

void TossPageTWO::RVSelected(int output) {
    // Only a lost toss can be played again, and only for output 1: the swipe starts over with the
    // call and the result cleared.
    if (output == 1 && state_ == State::Lost) EnterSwipe();
}

} // namespace cricket::menu
