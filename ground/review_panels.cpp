/*
 * Shows the ground controller's review state on three panels: an offer card, the ball-tracking
 * rows and the third umpire's board. Awake builds the widget tree with the panels hidden, and
 * Update then copies the controller's flags, rows and status strings into it, so a panel opens,
 * changes or closes because the controller's values did. Control goes the other way through the
 * Yes and No buttons, which call the controller's handlers and leave the result to show on a later
 * refresh.
 */
#include "ground/review_panels.h"

#include "core/controller/controller.h"
#include "core/match_services.h"
#include "ground/ball_tracking.h"
#include "ground/ground_controller.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "ui/style.h"

#include <cmath>

namespace cricket {
namespace {

using platform::Color;
using platform::Vec2;

// Localised texts: the reviews-left label and the buttons.
constexpr int kReviewsLeftText = 512;
constexpr int kYesText = 164;
constexpr int kNoText = 165;

const Color kRed = Color::Bytes(200, 40, 40);
const Color kGreen = Color::Bytes(30, 150, 60);
const Color kAmber = Color::Bytes(240, 165, 30);

Color RowColour(tracking::RowColour colour) {
    switch (colour) {
    case tracking::RowColour::Red:
        return kRed;
    case tracking::RowColour::Amber:
        return kAmber;
    case tracking::RowColour::Green:
        break;
    }
    return kGreen;
}

// The order is fixed by index: label i belongs to the controller's drsRowShown[i] and drsRows[i].
const char* const kRowLabels[4] = {"DECISION", "PITCHING", "IMPACT", "WICKETS"};

} // namespace

// Keeps references only, so the root widget, the controller and the texts must outlive this
// component.
ReviewPanels::ReviewPanels(platform::Widget& root, GroundController& ground, const MatchTexts& texts)
    : parent_(root), ground_(ground), texts_(texts) {}

// The widgets belong to the screen's tree, which clears them with the scene.
ReviewPanels::~ReviewPanels() = default;

void ReviewPanels::Awake() {
    Build();
}

void ReviewPanels::Update() {
    Refresh();
}

void ReviewPanels::Build() {
    using namespace ui;
    panels_ = parent_.AddChild<platform::Widget>("ReviewPanels");
    panels_->Stretch();

    // The offer: a card in the upper middle, clear of the batsman and of the scoreboard strip.
    offer_ = AddDecor(*panels_, "Offer", "UI/Panel", kCardGreen);
    // Vertical anchors run from 0 at the top to 1 at the bottom and positive offsets go down, so
    // the buttons, anchored at 1 with -58, sit up from the card's lower edge.
    offer_->Place(Vec2(0.5f, 0.0f), Vec2(0, 190), Vec2(560, 330));
    title_ = AddText(*offer_, "Title", "REVIEW", 40, Vec2(0.5f, 0.0f), Vec2(0, 40), Vec2(520, 52), kGold);
    title_->SetBold(true);
    status_ = AddText(*offer_, "Status", "", 28, Vec2(0.5f, 0.0f), Vec2(0, 96), Vec2(520, 44), kCream);
    status_->SetWrap(true);
    reviewsLeft_ =
        AddText(*offer_, "ReviewsLeft", "", 24, Vec2(0.5f, 0.0f), Vec2(0, 136), Vec2(520, 36), kCream);
    ring_ = AddDecor(*offer_, "Ring", "UI/Circle", kGold);
    ring_->Place(Vec2(0.5f, 0.0f), Vec2(0, 196), Vec2(84, 84));
    ring_->SetFillMethod(platform::FillMethod::Radial360);
    seconds_ = AddText(*offer_, "Seconds", "", 34, Vec2(0.5f, 0.0f), Vec2(0, 196), Vec2(84, 84), kCream);
    seconds_->SetBold(true);
    yes_ = AddButton(*offer_, "Yes", std::string(texts_.GetText(kYesText)), Vec2(0.5f, 1.0f), Vec2(-130, -58),
                     [this] { Yes(); });
    yes_->SetSize(Vec2(230, 80));
    no_ = AddButton(*offer_, "No", std::string(texts_.GetText(kNoText)), Vec2(0.5f, 1.0f), Vec2(130, -58),
                    [this] { No(); });
    no_->SetSize(Vec2(230, 80));
    offer_->SetActive(false);

    // The tracking rows: on the left, label and value per row.
    tracking_ = AddDecor(*panels_, "Tracking", "UI/Panel", kCardGreen);
    tracking_->Place(Vec2(0.0f, 0.0f), Vec2(230, 250), Vec2(420, 300));
    for (size_t i = 0; i < rowBands_.size(); ++i) {
        // Gives 40, 110, 180 and 250; rows 60 high in steps of 70 leave 10 between them.
        const float y = 40.0f + 70.0f * static_cast<float>(i);
        auto* row = tracking_->AddChild<platform::Widget>("Row" + std::to_string(i));
        row->Place(Vec2(0.5f, 0.0f), Vec2(0, y), Vec2(400, 60));
        // Place() pins the pivot to the anchor: the label fills the row's left end and the band its right,
        // side by side.
        AddText(*row, "Label", kRowLabels[i], 22, Vec2(0.0f, 0.5f), Vec2(10, 0), Vec2(165, 56), kCream)
            ->SetAlignment(platform::TextAlign::Left);
        // In the 400 wide row the label covers 10 to 175 and the band 180 to 390. The value lies
        // over the band as its sibling, not its child.
        rowBands_[i] = AddDecor(*row, "Band", "UI/ButtonRounded", kGreen);
        rowBands_[i]->Place(Vec2(1.0f, 0.5f), Vec2(-10, 0), Vec2(210, 50));
        rowValues_[i] = AddText(*row, "Value", "", 24, Vec2(1.0f, 0.5f), Vec2(-10, 0), Vec2(210, 50), kCream);
        rowValues_[i]->SetBold(true);
    }
    tracking_->SetActive(false);

    // The third umpire's board: the replay, then "DECISION PENDING", then the decision.
    board_ = AddDecor(*panels_, "ThirdUmpire", "UI/Panel", kCardGreen);
    board_->Place(Vec2(0.5f, 0.0f), Vec2(0, 150), Vec2(520, 150));
    AddText(*board_, "Title", "THIRD UMPIRE", 30, Vec2(0.5f, 0.0f), Vec2(0, 34), Vec2(480, 44), kGold)
        ->SetBold(true);
    boardBand_ = AddDecor(*board_, "Band", "UI/ButtonRounded", kGreen);
    boardBand_->Place(Vec2(0.5f, 0.0f), Vec2(0, 100), Vec2(440, 60));
    boardText_ = AddText(*board_, "Decision", "", 32, Vec2(0.5f, 0.0f), Vec2(0, 100), Vec2(440, 60), kCream);
    boardText_->SetBold(true);
    board_->SetActive(false);
}

void ReviewPanels::Refresh() {
    // Build sets the widget pointers, so before Awake there is nothing to fill; panels_ stands for
    // them all.
    if (!panels_) return;
    RefreshOffer();
    RefreshTracking();
    RefreshBoard();
    // Brought over the HUD when a panel opens (a pause screen opened later still covers it).
    const bool shown = offer_->ActiveSelf() || tracking_->ActiveSelf() || board_->ActiveSelf();
    // wasShown_ covers the three panels together: only a change from none to some raises the tree,
    // so going from one panel straight to another does not reorder the screen.
    if (shown && !wasShown_) panels_->SetAsLastSibling();
    wasShown_ = shown;
}

// One card serves both reviews, and the leg-before one wins if both are shown. Yes and No test in
// the same order, so a press answers the review on the card.
void ReviewPanels::RefreshOffer() {
    const bool lbw = ground_.DRS.shown;
    const bool edge = ground_.ReviewSystem.shown;
    offer_->SetActive(lbw || edge);
    if (!lbw && !edge) return;
    const GroundController::ReviewPanel& panel = lbw ? ground_.DRS : ground_.ReviewSystem;
    title_->SetText(lbw ? "LBW REVIEW" : "EDGE REVIEW");
    status_->SetText(panel.status);
    // The side that may review and its reviews left.
    const bool battingSide = lbw ? ground_.drsCalledByBattingTeam == 1 : ground_.edgeReviewByBattingSide;
    const int team = battingSide ? CONTROLLER::BattingTeamIndex : CONTROLLER::BowlingTeamIndex;
    // Stays 0 when the team index falls outside TeamList, so the label still has a number.
    int left = 0;
    if (team >= 0 && team < static_cast<int>(CONTROLLER::TeamList.size()))
        left = CONTROLLER::TeamList[static_cast<size_t>(team)].noofDRSLeft;
    reviewsLeft_->SetText(std::to_string(left) + " " + std::string(texts_.GetText(kReviewsLeftText)));
    // Feeds both the ring and the number: with 4.2 of 10 seconds left the ring is filled to 0.42
    // and the number, rounded up, reads 5. A panel with no length gets an empty ring instead of a
    // division by zero.
    const double secondsLeft = panel.SecondsLeft(platform::Time().unscaledTime());
    ring_->SetFillAmount(panel.seconds > 0 ? static_cast<float>(secondsLeft / panel.seconds) : 0.0f);
    // One tick a second.
    seconds_->SetText(std::to_string(static_cast<int>(std::ceil(secondsLeft))));
    yes_->SetActive(panel.userPanel);
    no_->SetActive(panel.userPanel);
}

void ReviewPanels::RefreshTracking() {
    const std::string& status = ground_.umpireStatus;
    const bool shown = status == "reviewReplay" || status == "trackingShown" || status == "drsSignal";
    tracking_->SetActive(shown);
    if (!shown) return;
    for (size_t i = 0; i < rowBands_.size(); ++i) {
        const bool rowShown = ground_.drsRowShown[i];
        rowBands_[i]->SetActive(rowShown);
        // The text has to be emptied as well, because hiding the band leaves its sibling standing.
        // The label stays on view beside the gap.
        rowValues_[i]->SetText(rowShown ? std::string(ground_.drsRows[i].text) : std::string());
        if (rowShown) rowBands_[i]->SetColor(RowColour(ground_.drsRows[i].colour));
    }
}

void ReviewPanels::RefreshBoard() {
    const std::string& status = ground_.thirdUmpireStatus;
    const bool replay = status == "thirdUmpireReplay" || status == "waitForThirdUmpireSignal" ||
                        status == "waitForStumpingResult";
    const bool shown = replay || status == "decisionPending" || status == "decisionShown";
    board_->SetActive(shown);
    if (!shown) return;
    const bool decided = status == "decisionShown";
    // Once decided and replay are ruled out, decisionPending is the only status the early return
    // lets through.
    boardText_->SetText(decided  ? (ground_.thirdUmpireOut ? "OUT" : "NOT OUT")
                        : replay ? "REPLAY"
                                 : "DECISION PENDING");
    // thirdUmpireOut counts only once the decision is shown; until then the band is amber whatever
    // it holds.
    boardBand_->SetColor(decided ? (ground_.thirdUmpireOut ? kRed : kGreen) : kAmber);
}

// Does nothing when neither offer is shown, as when a press comes after the offer has closed.
void ReviewPanels::Yes() {
    if (ground_.DRS.shown)
        ground_.DRSYesBtnClicked();
    else if (ground_.ReviewSystem.shown)
        ground_.ReviewSystemYesBtnClicked();
}

void ReviewPanels::No() {
    if (ground_.DRS.shown)
        ground_.DRSNoBtnClicked();
    else if (ground_.ReviewSystem.shown)
        ground_.ReviewSystemNoBtnClicked();
}

} // namespace cricket
