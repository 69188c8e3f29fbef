#include "app/match_hud.h"

#include "core/controller/controller.h"
#include "core/match_services.h"
#include "core/records/play_mode.h"
#include "ground/bowling_controls.h"
#include "ground/ground_controller.h"
#include "ground/player_controls.h"
#include "localisation/text_ids.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "ui/style.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace cricket {

using ui::Band;
using ui::Label;
using platform::Color;
using platform::TextAlign;
using platform::Vec2;

namespace {

// The broadcast look: deep navy glass, white figures, gold for what the player is asked to act on.
const Color kGlass = Color::Bytes(10, 18, 36, 214);
const Color kGlassEdge = Color::Bytes(255, 255, 255, 34);
const Color kTrack = Color::Bytes(255, 255, 255, 38);
const Color kWhite = Color::Bytes(255, 255, 255);
const Color kSoft = Color::Bytes(186, 198, 220);
const Color kGold = ui::kGold;
const Color kPerfect = Color::Bytes(70, 214, 120);
const Color kEarly = Color::Bytes(240, 186, 60, 170);
const Color kLate = Color::Bytes(236, 120, 60, 170);
const Color kDanger = Color::Bytes(226, 64, 64);
const Color kFreeHit = Color::Bytes(255, 124, 28);
const Color kRunGreen = Color::Bytes(36, 168, 92);

// The direction a swipe chose stays on the screen this long (real seconds), and its trail fades in this.
constexpr double kSectorShownSeconds = 1.6;
constexpr double kTrailFadeSeconds = 0.45;
// Dots drawn along the swipe's trail.
constexpr int kTrailDots = 40;
// Screens at least this wide (reference units) have the controls side by side in one row.
constexpr float kRowLayoutWidth = 900.0f;
// On a wide screen the bowler runs in up the middle: the panels keep to the two sides of a column this
// wide (reference units) about the centre, so his run-up and the pitch stay in view.
constexpr float kRunUpColumn = 300.0f;
// The widest a side panel gets on a wide screen.
constexpr float kSidePanelWidth = 520.0f;
// On an upright phone the run-up comes up from the bottom of the screen: the meters go to the top, under
// the chase's line and the free-hit sign, over the stands.
constexpr float kUprightPanelsTop = 148.0f;

// English letters in capitals (the HUD's style); other scripts have no case and are left as they are.
std::string Capitals(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Each "#" of `text` becomes `first` and each "$" becomes `second`.
std::string Fill(std::string_view text, const std::string& first, const std::string& second = {}) {
    std::string out;
    for (char c : text) {
        if (c == '#')
            out += first;
        else if (c == '$')
            out += second;
        else
            out += c;
    }
    return out;
}

// The direction words of the swipe's sectors, as SectorLabel names them.
struct SectorWord {
    std::string_view english;
    int text;
};
constexpr SectorWord kSectorWords[] = {
    {"STRAIGHT", textid::HudStraight},    {"COVERS", textid::HudCovers},
    {"POINT", textid::HudPoint},          {"THIRD MAN", textid::HudThirdMan},
    {"FINE LEG", textid::HudFineLeg},     {"SQUARE LEG", textid::HudSquareLeg},
    {"MID-WICKET", textid::HudMidWicket}, {"DEFEND", textid::HudDefend},
};

// The bright edge is a child of the panel, so it moves and hides with it. Positions run right and
// down from the parent's top left corner.
platform::Image* Glass(platform::Widget& parent, const std::string& name, Vec2 at, Vec2 size) {
    auto* panel = Band(parent, name, at, size, kGlass, "UI/Panel");
    Band(*panel, "Edge", {0, 0}, {size.x, 3}, kGlassEdge);
    return panel;
}

platform::Image* Bar(platform::Widget& parent, const std::string& name, Vec2 at, Vec2 size, Color color) {
    return Band(parent, name, at, size, color, "UI/ButtonPill");
}

// Equal sides give a circle, so the 120 by 120 ring is round and the 190 by 84 Run button is a
// pill. The caption's widget must keep the name "Label": the refresh code finds it by that name to
// change its text or colour.
platform::Button* RoundButton(platform::Widget& parent, const std::string& name, const std::string& caption,
                              Vec2 at, Vec2 size, Color color, int font, std::function<void()> onTap) {
    auto* button = parent.AddChild<platform::Button>(name, std::move(onTap));
    button->Place({0, 0}, at, size);
    button->SetSprite(size.x == size.y ? "UI/Circle" : "UI/ButtonPill");
    button->SetColor(color);
    Label(*button, "Label", caption, {0, 0}, size, font, kWhite, TextAlign::Center, true);
    return button;
}

} // namespace

struct MatchHud::Widgets {
    platform::Button* pause = nullptr;
    platform::Image* target = nullptr;
    platform::Text* targetText = nullptr;
    platform::Image* freeHit = nullptr;
    platform::Image* countdown = nullptr;
    platform::Text* countdownText = nullptr;

    platform::Image* bowling = nullptr;
    platform::Button* side = nullptr;
    platform::Image* speedFill = nullptr;
    platform::Image* speedMarker = nullptr;
    platform::Text* speedValue = nullptr;
    platform::Text* speedUnit = nullptr;
    platform::Widget* swing = nullptr;
    platform::Image* swingSteps[5] = {};
    platform::Widget* spin = nullptr;
    platform::Image* spinMarker = nullptr;
    platform::Text* secondTitle = nullptr;
    platform::Text* secondValue = nullptr;
    platform::Text* hint = nullptr;
    // Bar lengths kept from Build, so that a refresh can turn a fraction into a position without
    // repeating the layout sums.
    float speedBarWidth = 0, spinBarWidth = 0;

    platform::Image* timing = nullptr;
    platform::Image* perfectZone = nullptr;
    platform::Image* needle = nullptr;
    platform::Text* grade = nullptr;
    float gradeWidth = 0;
    float timingBarX = 0, timingBarWidth = 0;

    platform::Button* loftRing = nullptr;
    platform::Button* run = nullptr;
    platform::Button* cancel = nullptr;
    platform::Image* direction = nullptr;
    platform::Text* directionText = nullptr;
    platform::Image* loftMeter = nullptr;
    platform::Image* loftFill = nullptr;
    platform::Text* loftProgress = nullptr;

    platform::Widget* trail = nullptr;
    // A fixed pool: a refresh moves, recolours and hides these dots instead of creating new ones.
    platform::Image* dots[kTrailDots] = {};
};

MatchHud::MatchHud(platform::Widget& root, GroundController& ground, const MatchTexts& texts,
                   std::function<void()> onPause)
    : parent_(root), ground_(ground), texts_(texts), onPause_(std::move(onPause)) {
    hud_ = parent_.AddChild<platform::Widget>("GroundHud");
    hud_->Stretch();
    // Build measures hud_, so the widget must already exist and fill its parent. The ground and
    // the texts are held by reference and must outlive this object.
    Build();
}

// Defined here because the header only declares Widgets, and unique_ptr needs the complete type to
// delete it.
MatchHud::~MatchHud() = default;

float MatchHud::StripRoom(Vec2 canvas) {
    // The strip is one 72-unit line when the canvas is wide enough for it, three lines (150) otherwise, 10
    // above the bottom edge; the controls keep a further 12 clear of it.
    const bool wideStrip = canvas.x - 32.0f >= 1248.0f;
    // A canvas 1280 wide just qualifies, since 1280 - 32 = 1248, and keeps 72 + 10 + 12 = 94 free.
    // A phone 390 wide keeps 172.
    return (wideStrip ? 72.0f : 150.0f) + 10.0f + 12.0f;
}

std::string MatchHud::Say(int index, std::string_view english) const {
    const std::string_view text = texts_.GetText(index);
    return std::string(text.empty() ? english : text);
}

void MatchHud::Build() {
    const float scale = hud_->CanvasScale();
    const platform::Rect rect = hud_->ScreenRect();
    const Vec2 canvas = rect.Size() / (scale > 0 ? scale : 1.0f);
    builtFor_ = canvas;
    hud_->DestroyChildren();
    w_ = std::make_unique<Widgets>();
    Widgets& w = *w_;
    const float W = canvas.x, H = canvas.y;
    const bool row = W >= kRowLayoutWidth;
    const float bottom = H - StripRoom(canvas);
    // A wide screen keeps the meters to the left of the run-up and the batting buttons to its right; an
    // upright one has the meters across the top and the buttons in the bottom corners.
    const float side = std::clamp((W - kRunUpColumn) / 2.0f - 16.0f, 360.0f, kSidePanelWidth);
    const float panelWidth = row ? side : W - 32.0f;

    // The trail first, under every control.
    w.trail = hud_->AddChild<platform::Widget>("Trail");
    w.trail->Stretch();
    for (int i = 0; i < kTrailDots; ++i) {
        w.dots[i] = Band(*w.trail, "Dot" + std::to_string(i), {0, 0}, {10, 10}, kWhite, "UI/Circle");
        w.dots[i]->SetActive(false);
    }

    // Top: the chase's line, the free-hit sign and the pause button.
    w.pause = RoundButton(*hud_, "Pause", "II", {W - 16 - 76, 16}, {76, 76}, kGlass, 30, [this] {
        if (onPause_) onPause_();
    });
    const float bannerWidth = std::min(560.0f, W - 16 - 76 - 16 - 16);
    w.target = Glass(*hud_, "Target", {16, 16}, {bannerWidth, 56});
    w.targetText =
        Label(*w.target, "Text", "", {18, 0}, {bannerWidth - 36, 56}, 24, kWhite, TextAlign::Left, true);
    w.freeHit = Band(*hud_, "FreeHit", {16, 84}, {210, 52}, kFreeHit, "UI/ButtonPill");
    Label(*w.freeHit, "Text", Say(textid::HudFreeHit, "FREE HIT"), {0, 0}, {210, 52}, 28, kWhite,
          TextAlign::Center, true);

    // The bowling meters: speed on top, swing or spin under it, and what to do next.
    const float bowlWidth = panelWidth;
    const float bowlHeight = 150.0f;
    const Vec2 bowlAt(16.0f, row ? bottom - bowlHeight : kUprightPanelsTop);
    w.bowling = Glass(*hud_, "Bowling", bowlAt, {bowlWidth, bowlHeight});
    const float barX = 120.0f, valueWidth = 96.0f, barWidth = bowlWidth - barX - valueWidth - 20.0f;
    const float valueX = bowlWidth - valueWidth - 10.0f;
    Label(*w.bowling, "SpeedTitle", Say(textid::HudSpeed, "SPEED"), {16, 12}, {100, 34}, 20, kSoft,
          TextAlign::Left, true);
    auto* speedBar = Bar(*w.bowling, "Speed", {barX, 16}, {barWidth, 26}, kTrack);
    // Beyond 0.7 of the fill the front foot lands over the line.
    const float danger = 0.7f / ground_.bowlingControls.endValue;
    Bar(*speedBar, "NoBallZone", {barWidth * danger, 0}, {barWidth * (1 - danger), 26},
        Color::Bytes(226, 64, 64, 110));
    w.speedFill = Bar(*speedBar, "Fill", {0, 0}, {barWidth, 26}, kGold);
    w.speedFill->SetFillMethod(platform::FillMethod::Horizontal);
    w.speedMarker = Band(*speedBar, "Marker", {0, -6}, {6, 38}, kWhite);
    w.speedBarWidth = barWidth;
    // The pace in km/h, its unit under it.
    w.speedValue = Label(*w.bowling, "SpeedValue", "", {valueX, 2}, {valueWidth, 34}, 30, kWhite,
                         TextAlign::Center, true);
    w.speedUnit = Label(*w.bowling, "SpeedUnit", Say(textid::HudKmh, "km/h"), {valueX, 34}, {valueWidth, 22},
                        19, kSoft, TextAlign::Center, false);

    w.secondTitle = Label(*w.bowling, "SecondTitle", Say(textid::HudSwing, "SWING"), {16, 60}, {100, 34}, 20,
                          kSoft, TextAlign::Left, true);
    w.swing = w.bowling->AddChild<platform::Widget>("Swing");
    w.swing->Place({0, 0}, {barX, 58}, {barWidth, 34});
    static constexpr const char* kSwingMarks[5] = {"<<", "<", "|", ">", ">>"};
    const float step = barWidth / 5.0f;
    for (int i = 0; i < 5; ++i) {
        w.swingSteps[i] = Bar(*w.swing, "Step" + std::to_string(i), {step * static_cast<float>(i) + 3, 0},
                              {step - 6, 34}, kTrack);
        Label(*w.swingSteps[i], "Mark", kSwingMarks[i], {0, 0}, {step - 6, 34}, 20, kWhite, TextAlign::Center,
              true);
    }
    w.spin = w.bowling->AddChild<platform::Widget>("Spin");
    w.spin->Place({0, 0}, {barX, 58}, {barWidth, 34});
    Bar(*w.spin, "Track", {0, 6}, {barWidth, 22}, kTrack);
    Band(*w.spin, "Centre", {barWidth / 2 - 1, 0}, {2, 34}, kSoft);
    w.spinMarker = Band(*w.spin, "Marker", {barWidth / 2 - 12, 3}, {24, 28}, kGold, "UI/Circle");
    w.spinBarWidth = barWidth;
    w.secondValue = Label(*w.bowling, "SecondValue", "", {valueX, 56}, {valueWidth, 40}, 26, kWhite,
                          TextAlign::Center, true);
    w.hint =
        Label(*w.bowling, "Hint", "", {16, 104}, {bowlWidth - 32, 36}, 22, kGold, TextAlign::Center, true);
    // Over or round the wicket, chosen before the speed is set: beside the meters, away from the run-up.
    const Vec2 sideAt = row ? Vec2(bowlAt.x, bowlAt.y - 12 - 52) : Vec2(bowlAt.x, bowlAt.y + bowlHeight + 12);
    w.side = RoundButton(*hud_, "Side", "", sideAt, {320, 52}, kGlass, 22,
                         [this] { ground_.ActivateBowlerSideChangeViaUI(); });

    // The batting controls: the timing meter, the power ring, Run and Cancel, the chosen direction.
    // On an upright phone the bowler runs in just inside the bottom corners: the ring is tucked into its
    // corner there.
    const float ring = row ? 120.0f : 110.0f, edge = row ? 24.0f : 12.0f;
    const float runWidth = 190.0f, runHeight = 84.0f;
    const float timingWidth = panelWidth;
    const float timingHeight = 96.0f;
    const Vec2 timingAt(16.0f, row ? bottom - timingHeight : kUprightPanelsTop);
    w.timing = Glass(*hud_, "Timing", timingAt, {timingWidth, timingHeight});
    // The grade stands over the needle where the swipe stopped it (placed as it is shown). Its box is
    // taller than the font: the Telugu and Kannada conjuncts hang their stacked consonants well below
    // the line, and the box keeps them clear of the track.
    w.gradeWidth = std::min(280.0f, timingWidth - 16.0f);
    w.grade = Label(*w.timing, "Grade", "", {(timingWidth - w.gradeWidth) / 2, 2}, {w.gradeWidth, 40}, 24,
                    kWhite, TextAlign::Center, true);
    const float tx = 20.0f, tw = timingWidth - 40.0f;
    auto* track = Bar(*w.timing, "Track", {tx, 50}, {tw, 26}, kTrack);
    // Early on the left, late on the right, as the needle travels with the ball.
    Bar(*track, "TooEarly", {0, 0}, {tw * 0.175f, 26}, Color::Bytes(236, 120, 60, 120));
    Band(*track, "Early", {tw * 0.175f, 0}, {tw * 0.175f, 26}, kEarly);
    Band(*track, "Late", {tw * 0.65f, 0}, {tw * 0.175f, 26}, kLate);
    Bar(*track, "TooLate", {tw * 0.825f, 0}, {tw * 0.175f, 26}, Color::Bytes(226, 64, 64, 140));
    w.perfectZone = Band(*track, "Perfect", {tw / 2 - 8, 0}, {16, 26}, kPerfect);
    w.needle = Band(*track, "Needle", {0, -8}, {6, 42}, kWhite);
    w.timingBarX = tx;
    w.timingBarWidth = tw;

    const float ringY = bottom - ring;
    const float runY = row ? timingAt.y - 16 - runHeight : ringY + (ring - runHeight) / 2;
    w.loftRing =
        RoundButton(*hud_, "LoftRing", Capitals(Say(textid::HudLoft, "LOFT")), {W - edge - ring, ringY},
                    {ring, ring}, kGlass, 26, [this] { ground_.loftButtonClivked(); });
    w.run = RoundButton(*hud_, "Run", Say(textid::HudRun, "RUN"), {24, runY}, {runWidth, runHeight},
                        kRunGreen, 32, [this] { ground_.PassToRun(); });
    w.cancel = RoundButton(*hud_, "Cancel", Say(textid::Cancel, "CANCEL"), {24, runY}, {runWidth, runHeight},
                           kDanger, 28, [this] { ground_.CancelRunPressed(); });
    // The loft meter of a test match sits over the ring.
    const float loftWidth = row ? ring + 20 : ring;
    w.loftMeter = Glass(*hud_, "LoftMeter", {W - edge - loftWidth, ringY - 52}, {loftWidth, 42});
    const float loftTrackWidth = loftWidth - 80;
    auto* loftTrack = Bar(*w.loftMeter, "Track", {8, 10}, {loftTrackWidth, 22}, kTrack);
    w.loftFill = Bar(*loftTrack, "Fill", {0, 0}, {loftTrackWidth, 22}, kGold);
    w.loftFill->SetFillMethod(platform::FillMethod::Horizontal);
    w.loftProgress = Label(*w.loftMeter, "Progress", "", {loftTrackWidth + 8, 0},
                           {loftWidth - loftTrackWidth - 8, 42}, 20, kWhite, TextAlign::Center, true);

    // The swipe's direction: over the loft meter on a wide screen, under the timing meter on an upright one.
    const float directionWidth = 320.0f;
    const Vec2 directionAt = row ? Vec2(W - 16 - directionWidth, ringY - 52 - 16 - 56)
                                 : Vec2((W - directionWidth) / 2, timingAt.y + timingHeight + 16);
    w.direction = Glass(*hud_, "Direction", directionAt, {directionWidth, 56});
    w.directionText =
        Label(*w.direction, "Text", "", {0, 0}, {directionWidth, 56}, 28, kGold, TextAlign::Center, true);

    // The resume countdown, over everything.
    w.countdown = Band(*hud_, "Countdown", {(W - 200) / 2, (H - 200) / 2}, {200, 200}, kGlass, "UI/Circle");
    w.countdownText =
        Label(*w.countdown, "Text", "", {0, 0}, {200, 200}, 96, kWhite, TextAlign::Center, true);
    Refresh();
}

// The preview stays in force over later refreshes until this is called with Preview::None.
void MatchHud::ShowPreview(Preview preview) {
    preview_ = preview;
    Refresh();
}

void MatchHud::Refresh() {
    if (!hud_) return;
    const float scale = hud_->CanvasScale();
    const Vec2 canvas = hud_->ScreenRect().Size() / (scale > 0 ? scale : 1.0f);
    // The half unit of tolerance keeps rounding from forcing a rebuild. Build ends with its own
    // Refresh, so nothing is left to do after it.
    if (std::fabs(canvas.x - builtFor_.x) > 0.5f || std::fabs(canvas.y - builtFor_.y) > 0.5f) {
        Build();
        return;
    }
    const bool userBats = ground_.battingBy == "user" && !ground_.computerBatsForUser;
    // While an appeal, a review or the third umpire decides, the ball is dead and the screen belongs to the
    // decision: no meters over the tracking rows or the replay.
    const bool deciding =
        ground_.replayMode || !ground_.umpireStatus.empty() || !ground_.thirdUmpireStatus.empty();
    // A preview overrides the ground entirely: asking for one side also hides the other, because
    // the ground's state counts only under Preview::None.
    const bool bowlingShown = preview_ == Preview::Bowling ||
                              (preview_ == Preview::None && ground_.PlayerBowlsWithMeters() &&
                               !ground_.bowlingInterfaceHidden && ground_.action != -10 && !deciding);
    const bool battingShown = preview_ == Preview::Batting ||
                              (preview_ == Preview::None && userBats && ground_.action != -10 && !deciding);
    everything_ = preview_ != Preview::None;
    RefreshBowling(bowlingShown);
    RefreshBatting(battingShown);
    RefreshTrail();
    RefreshBanners();
}

void MatchHud::RefreshBowling(bool shown) {
    Widgets& w = *w_;
    w.bowling->SetActive(shown);
    w.side->SetActive(shown && (everything_ || ground_.BowlerSideChangeOpen()));
    if (!shown) return;
    if (auto* label = w.side->Find<platform::Text>("Label"))
        label->SetText((ground_.BowlingOverTheWicket() ? Say(textid::HudOverTheWicket, "OVER THE WICKET")
                                                       : Say(textid::HudRoundTheWicket, "ROUND THE WICKET")) +
                       "  <>");
    const BowlingControls& meters = ground_.bowlingControls;
    const float fraction = std::clamp(meters.speedFill / meters.endValue, 0.0f, 1.0f);
    w.speedFill->SetFillAmount(fraction);
    w.speedMarker->SetPosition({fraction * w.speedBarWidth - 3, -6});
    const int shownSpeed =
        meters.action == 0 ? BowlingControls::SpeedFromMeter(meters.speedFill) : meters.BowlingSpeed;
    // Live while the meter runs, the locked level's pace once it is tapped.
    w.speedValue->SetText(std::to_string(BowlingPaceKmh(ground_.currentBowlerType, shownSpeed)));
    w.speedValue->SetColor(meters.action == 0 ? kWhite : kGold);

    const bool spinner = ground_.currentBowlerType == "spin";
    w.swing->SetActive(!spinner);
    w.spin->SetActive(spinner);
    w.secondTitle->SetText(spinner ? Say(textid::HudSpin, "SPIN") : Say(textid::HudSwing, "SWING"));
    if (spinner) {
        const float reach = meters.action == 1 ? meters.NeedleZ() : meters.spinNeedleZ;
        const float t = std::clamp(0.5f + 0.5f * reach / 52.0f, 0.0f, 1.0f);
        w.spinMarker->SetPosition({t * w.spinBarWidth - 12, 3});
        char text[16];
        std::snprintf(text, sizeof text, "%.1f",
                      static_cast<double>(BowlingControls::AngleFromNeedle(reach)));
        w.secondValue->SetText(meters.action >= 1 ? text : "");
    } else {
        for (int i = 0; i < 5; ++i)
            w.swingSteps[i]->SetColor(meters.action >= 1 && meters.swingValue == i ? kGold : kTrack);
        w.secondValue->SetText(meters.action >= 1 ? std::to_string(meters.swingValue - 2) : "");
    }
    std::string hint;
    if (meters.action == 0 || (everything_ && meters.action == 2 && !ground_.userBowlerCanMoveBowlingSpot))
        hint = Say(textid::HudTapForSpeed, "TAP TO SET THE SPEED");
    else if (meters.action == 1)
        hint = spinner ? Say(textid::HudTapForSpin, "TAP TO SET THE SPIN")
                       : Say(textid::HudTapForSwing, "TAP TO SET THE SWING");
    else if (ground_.userBowlerCanMoveBowlingSpot)
        hint = Say(textid::HudDragTheSpot, "DRAG TO PLACE THE PITCHING SPOT");
    else if (!ground_.ballReleased)
        hint = Say(textid::HudBowlingNow, "BOWLING...");
    w.hint->SetText(hint);
}

// For "541 - 542" the first separator is found at 3, so 541 is looked up and the search goes on
// from 6; no separator follows, so 542 is the last part.
std::string MatchHud::GradeText(const std::string& ids) const {
    // "541 - 542": each number is a localised text.
    std::string out;
    size_t start = 0;
    while (start < ids.size()) {
        size_t end = ids.find(" - ", start);
        const std::string part =
            ids.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A part that does not start with a number becomes 0 and is not looked up. It is then
        // shown as it stands, like a number whose text is empty.
        const int id = std::atoi(part.c_str());
        const std::string_view text = id > 0 ? texts_.GetText(id) : std::string_view();
        if (!out.empty()) out += " - ";
        out += text.empty() ? part : std::string(text);
        if (end == std::string::npos) break;
        start = end + 3;
    }
    return out;
}

void MatchHud::RefreshBatting(bool shown) {
    Widgets& w = *w_;
    w.timing->SetActive(shown);
    w.loftRing->SetActive(shown);
    const bool testMatch = CONTROLLER::PlayModeSelected == PlayMode::kTestMatch;
    // The loft meter is a test match's, and a free hit needs none.
    const bool freeHit = ground_.lineFreeHit || CONTROLLER::isFreeHitBall;
    w.loftMeter->SetActive(shown && ((testMatch && !freeHit) || everything_));
    // The running step offers Run or Cancel, one at a time, in the same place.
    w.run->SetActive(shown && (everything_ || ground_.runButtonShown));
    w.cancel->SetActive(shown && !everything_ && ground_.cancelButtonShown && !ground_.runButtonShown);
    if (!shown) {
        w.direction->SetActive(false);
        return;
    }
    // The needle: -100 (ball at the bowler's end) to 100, the perfect zone about 0.
    const float p = static_cast<float>(ground_.btmPerfectValue);
    const float unit = w.timingBarWidth / 200.0f;
    w.perfectZone->SetPosition({(100.0f - p) * unit, 0});
    w.perfectZone->SetSize({2.0f * p * unit, 26});
    const float m = std::clamp(ground_.battingTimingMeter, -100.0f, 100.0f);
    const bool live = ground_.action >= 3 || everything_;
    w.needle->SetActive(live);
    w.needle->SetPosition({(m + 100.0f) * unit - 3, -8});
    const std::string grade = ground_.timingText.empty() ? "" : GradeText(ground_.timingText);
    w.grade->SetText(grade.empty() ? (everything_ ? Say(textid::TimingPerfect, "Perfect!") : "") : grade);
    // Over the needle where it stopped, kept inside the meter.
    const float needleX = w.timingBarX + (m + 100.0f) * unit;
    const float timingWidth = w.timingBarX * 2.0f + w.timingBarWidth;
    w.grade->SetPosition(
        {std::clamp(needleX - w.gradeWidth / 2, 8.0f, timingWidth - w.gradeWidth - 8.0f), 2});
    w.grade->SetColor(ground_.perfectShot || everything_ ? kPerfect : ground_.mistimedShot ? kLate : kWhite);

    const bool loft = ground_.GetPowerIconStatus();
    w.loftRing->SetColor(loft ? kGold : kGlass);
    if (auto* label = w.loftRing->Find<platform::Text>("Label")) label->SetColor(loft ? ui::kInk : kWhite);

    if (w.loftMeter->ActiveSelf()) {
        float value = 0;
        const int team = CONTROLLER::BattingTeamIndex;
        const auto& teams = CONTROLLER::TeamList;
        if (team >= 0 && team < static_cast<int>(teams.size())) {
            const auto& players = teams[static_cast<size_t>(team)].PlayerList;
            const int i = CONTROLLER::StrikerIndex;
            if (i >= 0 && i < static_cast<int>(players.size()))
                value = players[static_cast<size_t>(i)].LoftMeterFillVal;
        }
        w.loftFill->SetFillAmount(std::clamp(value / 100.0f, 0.0f, 1.0f));
        w.loftProgress->SetText(std::to_string(static_cast<int>(value)) + "%");
        // In a test match the ring lofts only with a full meter.
        w.loftRing->SetInteractable(!testMatch || value >= 100.0f);
    }

    // The direction of this ball's swipe (or keys) for a moment after it was chosen.
    int sector = ground_.swipeSector;
    bool leftHanded = ground_.currentBatsmanHand == "left";
    if (sector < 0 && ground_.batsmanTriggeredShot && ground_.shotPlayed != "bt6Leave") {
        sector = SectorFromFlags(ground_.upArrowKeyDown, ground_.downArrowKeyDown, ground_.leftArrowKeyDown,
                                 ground_.rightArrowKeyDown);
        leftHanded = false; // the flags are already the batsman's own
    }
    const double now = platform::Time().unscaledTime();
    if (sector >= 0 && (sector != lastSector_ || sectorBall_ != ground_.deliveriesAsked)) {
        lastSector_ = sector;
        sectorBall_ = ground_.deliveriesAsked;
        sectorShownAt_ = now;
        const std::string_view english = SectorLabel(sector, leftHanded);
        std::string word(english);
        for (const SectorWord& known : kSectorWords)
            if (known.english == english) word = Say(known.text, english);
        w.directionText->SetText(word + (ground_.powerShot ? "  " + Say(textid::HudLofted, "LOFTED") : ""));
    }
    if (sector < 0) lastSector_ = -1;
    const bool showDirection = everything_ || (sector >= 0 && now - sectorShownAt_ < kSectorShownSeconds);
    if (everything_ && w.directionText->GetText().empty())
        w.directionText->SetText(Say(textid::HudCovers, "COVERS"));
    w.direction->SetActive(showDirection);
}

void MatchHud::RefreshTrail() {
    Widgets& w = *w_;
    const float scale = hud_->CanvasScale() > 0 ? hud_->CanvasScale() : 1.0f;
    const platform::Rect rect = hud_->ScreenRect();
    const double since = platform::Time().unscaledTime() - ground_.swipeTrailEndedAt;
    // The cap keeps the loops below inside the fixed arrays, even if the ground counts more points
    // than it stores.
    const int count = std::min(ground_.swipeTrailCount, GroundController::kSwipeTrailPoints);
    const bool shown = count > 0 && (ground_.swipeTrailLive || since < kTrailFadeSeconds);
    // Halfway through the fade, 0.225 seconds after the swipe ends, this is 0.5 and the trail's
    // opacity 0.425. Later it turns negative, which the clamp makes 0.
    const float alpha = ground_.swipeTrailLive ? 1.0f : static_cast<float>(1.0 - since / kTrailFadeSeconds);
    w.trail->SetAlpha(std::clamp(alpha, 0.0f, 1.0f) * 0.85f);
    // The finger's points, in canvas units, and the length of the path through them.
    Vec2 points[GroundController::kSwipeTrailPoints];
    float length = 0;
    for (int i = 0; i < count; ++i) {
        points[i] = (ground_.swipeTrail[i] - rect.Min()) / scale;
        if (i > 0) length += glm::length(points[i] - points[i - 1]);
    }
    // The dots lie evenly along the path, growing towards the finger, so a quick swipe reads as one streak.
    int segment = 1;
    // The walk goes on from dot to dot, because the wanted distance only grows. With points at 0,
    // 30 and 117 along a line, dot 13 wants 13 / 39 * 117 = 39: it passes the first stretch and
    // lies 9 into the second.
    float walked = 0;
    for (int d = 0; d < kTrailDots; ++d) {
        platform::Image* dot = w.dots[d];
        dot->SetActive(shown);
        if (!shown) continue;
        const float t = kTrailDots > 1 ? static_cast<float>(d) / (kTrailDots - 1) : 1.0f;
        // A single point or a path of no length puts the dots here, on the last point. Hidden dots
        // have already been skipped, so count is at least 1.
        Vec2 at = points[count - 1];
        if (count > 1 && length > 0.0f) {
            const float wanted = t * length;
            // Stopping at the last segment keeps points[segment] valid when rounding leaves the
            // walked length short of the wanted one.
            while (segment < count - 1 &&
                   walked + glm::length(points[segment] - points[segment - 1]) < wanted) {
                walked += glm::length(points[segment] - points[segment - 1]);
                ++segment;
            }
            const Vec2 a = points[segment - 1], b = points[segment];
            const float part = glm::length(b - a);
            // Two equal points in a row give a part of zero, which must not be divided by.
            at = part > 0.0f ? a + (b - a) * std::clamp((wanted - walked) / part, 0.0f, 1.0f) : b;
        }
        const float size = 8.0f + 22.0f * t;
        dot->SetSize({size, size});
        // Half the size is taken off because a position is the dot's top left corner, while the
        // path runs through its centre.
        dot->SetPosition(at - Vec2(size, size) * 0.5f);
        dot->SetColor(d == kTrailDots - 1 ? kGold : Color{1.0f, 1.0f, 1.0f, 0.35f + 0.65f * t});
    }
}

void MatchHud::RefreshBanners() {
    Widgets& w = *w_;
    // The chase: what is needed from how many balls, over the top of the ground.
    std::string line;
    const int team = CONTROLLER::BattingTeamIndex;
    const auto& teams = CONTROLLER::TeamList;
    const bool limitedChase =
        CONTROLLER::currentInnings == 1 && CONTROLLER::PlayModeSelected != PlayMode::kTestMatch;
    if ((limitedChase || everything_) && team >= 0 && team < static_cast<int>(teams.size())) {
        const auto& batting = teams[static_cast<size_t>(team)];
        const int need = CONTROLLER::TargetToChase - batting.currentMatchScores;
        const int left = CONTROLLER::totalOvers * 6 - batting.currentMatchBalls;
        const auto chaseLine = [this](int target, int runs, int balls) {
            return Fill(Say(textid::HudTarget, "TARGET #"), std::to_string(target)) + "   " +
                   Fill(Say(textid::HudNeedFrom, "NEED # FROM $"), std::to_string(runs),
                        std::to_string(balls));
        };
        if (need > 0 && left > 0)
            line = chaseLine(CONTROLLER::TargetToChase, need, left);
        else if (everything_)
            line = chaseLine(54, 20, 14);
    }
    w.targetText->SetText(line);
    w.target->SetActive(!line.empty());
    w.freeHit->SetActive(everything_ || ground_.lineFreeHit || CONTROLLER::isFreeHitBall);
    const bool counting = ground_.ResumeCountdownRunning();
    w.countdown->SetActive(counting);
    if (counting) w.countdownText->SetText(std::to_string(ground_.ResumeCountdownLeft()));
    w.pause->SetActive(true);
}

} // namespace cricket
