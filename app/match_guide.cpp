/*
 * Builds the tutorial cards for batting and bowling and steps through them one tap at a time.
 * Cards open in two ways: Refresh, polled each frame, opens one topic unasked and asks for a hold
 * on the game, while ShowAll joins both topics and takes a callback for the end. Both hand their
 * pages to Open; ShowPage then builds the widgets of one card, and a tap on its veil runs Next,
 * which shows another page or calls Close. A non-empty pages_ is what counts as showing, and
 * holding_ remembers whether Close has a hold to give back.
 */
#include "app/match_guide.h"

#include "core/controller/controller.h"
#include "core/match_services.h"
#include "ground/ground_controller.h"
#include "localisation/composite_texts.h"
#include "localisation/text_ids.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "progression/profile_keys.h"
#include "progression/profile_store.h"
#include "ui/panels.h"
#include "ui/style.h"

#include <cmath>

namespace cricket {

using platform::Color;
using platform::Vec2;
using namespace ui;

namespace {

constexpr Vec2 kCardSize(820, 430);
// Tall enough for the stacked layout: the picture ends at 124 + 240 = 364, the body runs from 388
// to 538, and the bottom line starts at 640 - 52 = 588.
constexpr Vec2 kNarrowCardSize(820, 640);
constexpr Vec2 kPictureSize(300, 240);
const Color kTurf = Color::Bytes(44, 138, 68);
const Color kDark = Color::Bytes(10, 30, 20);
const Color kGreenZone = Color::Bytes(90, 200, 90);

std::string_view SeenKey(GuideTopic topic) {
    return topic == GuideTopic::Batting ? prefkey::GuideBattingSeen : prefkey::GuideBowlingSeen;
}

// Callers give the middle of the dot, but Place is given a corner, hence the half size taken off:
// a dot of 140 at (150, 120) is placed at (80, 50).
platform::Image* Dot(platform::Widget& parent, std::string name, Vec2 centre, float size, Color color) {
    auto* dot = AddDecor(parent, std::move(name), "UI/Circle", color);
    dot->Place(Vec2(0, 0), centre - Vec2(size / 2, size / 2), Vec2(size, size));
    return dot;
}

// A dotted arrow from `from` to `to` with a larger dot as its head.
void Arrow(platform::Widget& parent, const std::string& name, Vec2 from, Vec2 to) {
    constexpr int kDots = 6;
    // Starts at 1 so that no dot lands on `from`, where the batsman may be drawn. An arrow 120
    // long gets small dots at 20, 40, 60, 80 and 100, and its head at 120.
    for (int i = 1; i < kDots; ++i) {
        const float t = static_cast<float>(i) / kDots;
        Dot(parent, name + std::to_string(i), from + (to - from) * t, 7, kCream);
    }
    Dot(parent, name + "Head", to, 16, kGold);
}

// Where a finger taps: a ring.
void TapMark(platform::Widget& parent, Vec2 centre) {
    // The ring is a 40 disc with a 28 disc over it, which leaves a rim 6 wide. The inner disc has
    // the card's own colour, so it passes for a hole only where the bare card lies behind it.
    Dot(parent, "Tap", centre, 40, kCream);
    Dot(parent, "TapInner", centre, 28, kCardGreen);
}

} // namespace

// Root, ground and texts are held by reference and not owned, so they must outlive the guide. An
// empty `hold` is allowed: it is tested before each call.
MatchGuide::MatchGuide(platform::Widget& root, GroundController& ground, const MatchTexts& texts,
                       std::function<void(bool hold)> hold)
    : root_(root), ground_(ground), texts_(texts), hold_(std::move(hold)) {}

MatchGuide::~MatchGuide() = default;

// A flag never written reads as 0, so a new profile counts as not having seen the topic.
bool MatchGuide::Seen(GuideTopic topic) {
    return PlainPrefs().GetInt(SeenKey(topic), 0) == 1;
}

// An empty text counts as missing and gives way to the English one, so `english` must not be null.
std::string MatchGuide::Text(int index, const char* english) const {
    const std::string_view text = texts_.GetText(index);
    return std::string(text.empty() ? std::string_view(english) : text);
}

// Titles and kickers stay as text numbers until ShowPage looks them up, while each body is fixed
// here as a finished string. Both topics give three pages, so the list is never empty, which Open
// relies on.
std::vector<MatchGuide::Page> MatchGuide::PagesOf(GuideTopic topic) const {
    using P = Page::Picture;
    if (topic == GuideTopic::Batting) {
        const TextLookup lookup = [this](int n) { return std::string(texts_.GetText(n)); };
        std::string timing = BuildCompositeText(textid::HelpTiming, lookup, {}).value_or("");
        // A composite that fails, or comes back with a single character or none, is replaced by
        // the English sentence.
        if (timing.size() <= 1) timing = "Stop the timing needle in the green zone for a perfect shot.";
        return {{textid::Batting, textid::GuideShotDirection, "Shot direction",
                 Text(textid::HelpSwipe, "Swipe across the pitch to play a shot."), P::Swipes},
                {textid::Batting, textid::GuideTiming, "Timing", timing, P::Meter},
                {textid::Batting, textid::LoftWord, "Loft",
                 Text(textid::HelpLoft, "Switch on the loft button to hit the ball in the air."), P::Ring}};
    }
    return {
        {textid::Bowling, textid::GuideSpeed, "Speed",
         Text(textid::GuideSpeedTap,
              "Tap once to stop the speed meter: the fuller the bar, the faster the ball."),
         P::Speed},
        {textid::Bowling, textid::GuideSwingOrSpin, "Swing or spin",
         Text(textid::GuideSwingTap, "Tap again to set the swing of a fast bowler or the turn of a spinner."),
         P::Swing},
        {textid::Bowling, textid::HelpPitchingSpot, "Pitching spot",
         Text(textid::GuideDragSpot, "During the run-up, drag the spot to where the ball should land."),
         P::Spot}};
}

// Opens at most one topic per call, batting tested first. Nothing happens while cards are up,
// while the tutorial switch is 0 or while the game is paused, so a moment missed for those reasons
// leaves its flag unset and can still open the cards later.
void MatchGuide::Refresh() {
    if (Showing() || CONTROLLER::tutorialToggle == 0 || ground_.gamePaused) return;
    const bool battingMoment = ground_.battingBy == "user" && !ground_.computerBatsForUser &&
                               (ground_.action == 1 || ground_.action == 2) && !ground_.ballReleased;
    const bool bowlingMoment = ground_.PlayerBowlsWithMeters() &&
                               ground_.bowlingControls.WaitingForPlayer() && ground_.action == -1 &&
                               ground_.bowlingControls.action == 0;
    for (const auto& [topic, moment] :
         {std::pair{GuideTopic::Batting, battingMoment}, std::pair{GuideTopic::Bowling, bowlingMoment}}) {
        // The moment is tested first, so the stored flag is read only in frames where a card could
        // open.
        if (!moment || Seen(topic)) continue;
        // Marked at once: a player who leaves the match halfway through the cards is not shown them again.
        PlainPrefs().SetInt(SeenKey(topic), 1);
        // A failed write is only logged; the cards still open.
        if (!CommitProfile()) platform::LogWarning("guide", "the guide's flag could not be written");
        // Set only on this path, so that Close releases a hold taken here and leaves alone a pause
        // that ShowAll found in place.
        holding_ = true;
        if (hold_) hold_(true);
        Open(PagesOf(topic));
        return;
    }
}

// Neither reads nor sets the seen flags, so looking at the cards this way does not use up their
// first unasked showing.
void MatchGuide::ShowAll(std::function<void()> done) {
    std::vector<Page> pages = PagesOf(GuideTopic::Batting);
    for (Page& page : PagesOf(GuideTopic::Bowling))
        pages.push_back(std::move(page));
    done_ = std::move(done);
    Open(std::move(pages));
}

// `pages` must hold at least one page, because ShowPage indexes the list without a check.
void MatchGuide::Open(std::vector<Page> pages) {
    pages_ = std::move(pages);
    shown_ = 0;
    ShowPage();
}

// The index moves before the test: with three pages, two taps show pages 1 and 2, and the third
// makes it 3 and closes the guide. With no cards showing, the call does nothing.
void MatchGuide::Next() {
    if (!Showing()) return;
    platform::Audio().PlayClip("UI/Click");
    if (++shown_ >= pages_.size()) return Close();
    ShowPage();
}

std::string MatchGuide::CurrentTitle() const {
    if (!Showing()) return {};
    // Reads the label on the screen, so the widget names "Card" and "Title" given in ShowPage must
    // match this path.
    const auto* title = veil_ ? veil_->Find<platform::Text>("Card/Title") : nullptr;
    return title ? title->GetText() : std::string{};
}

void MatchGuide::Close() {
    // Emptied before the callbacks run, so that Showing() is already false when hold_ and done are
    // called.
    pages_.clear();
    shown_ = 0;
    if (veil_) veil_->Destroy();
    veil_ = nullptr;
    if (holding_) {
        holding_ = false;
        if (hold_) hold_(false);
    }
    if (auto done = std::move(done_)) done();
    done_ = {};
}

// Each page is built from scratch: the old veil goes with its card, and a new one is made for
// pages_[shown_].
void MatchGuide::ShowPage() {
    if (veil_) veil_->Destroy();
    // The whole screen is the button: any tap, or the end of a swipe, turns the card over, and the ground
    // takes none of them.
    veil_ = root_.AddChild<platform::Button>("MatchGuide", [this] { Next(); });
    veil_->Stretch();
    veil_->SetColor(Color{0.0f, 0.0f, 0.0f, 0.55f});
    const Page& page = pages_[shown_];

    auto* card = AddDecor(*veil_, "Card", "UI/Panel", kCardGreen);
    // A screen narrower than the card (a phone held upright) gets a taller card, the words under the picture.
    const bool narrow = CanvasSize().x < kCardSize.x + 24.0f;
    // The limit is 820 + 24 = 844: a canvas 800 wide gets the tall card, one 900 wide the flat
    // card.
    const Vec2 wanted = narrow ? kNarrowCardSize : kCardSize;
    card->Place(Vec2(0.5f, 0.5f), Vec2(0, 0), wanted);
    FitCard(*card, wanted);
    // The size is read back after FitCard rather than taken from `wanted`, so the labels follow
    // whatever size the card ended up with.
    const float width = card->layout.sizeDelta.x;
    const float height = card->layout.sizeDelta.y;
    Label(*card, "Kicker", Text(page.kicker, page.kicker == textid::Batting ? "Batting" : "Bowling"),
          Vec2(32, 22), Vec2(width - 64, 34), 24, kGold, platform::TextAlign::Left, true);
    // The title's box has room under the line for the Telugu and Kannada consonants stacked there.
    Label(*card, "Title", Text(page.title, page.titleEnglish), Vec2(32, 56), Vec2(width - 64, 64), 40, kCream,
          platform::TextAlign::Left, true);

    // The picture at the left and the words beside it (under it on a narrow screen).
    auto* picture = card->AddChild<platform::Widget>("Picture");
    // Placed before DrawPicture, which takes its measures from this widget's size. On a narrow
    // card 820 wide, the picture is centred at x = (820 - 300) / 2 = 260.
    picture->Place(Vec2(0, 0), Vec2(narrow ? (width - kPictureSize.x) / 2 : 32, 124), kPictureSize);
    DrawPicture(*picture, page.picture);
    const Vec2 bodyAt = narrow ? Vec2(32, 124 + kPictureSize.y + 24) : Vec2(32 + kPictureSize.x + 32, 124);
    // The body takes the width left over, with a margin of 32. At a card width of 820 that is 820
    // - 364 - 32 = 424 beside the picture, or 756 under it.
    auto* body = Label(*card, "Body", page.body, bodyAt, Vec2(width - bodyAt.x - 32, narrow ? 150 : 220), 30,
                       kCream, platform::TextAlign::TopLeft);
    body->SetWrap(true);

    // shown_ counts from 0, hence the 1 added: the second of three cards reads "2 / 3".
    const std::string step = std::to_string(shown_ + 1) + " / " + std::to_string(pages_.size());
    Label(*card, "Step", step, Vec2(32, height - 52), Vec2(120, 34), 22, kCream, platform::TextAlign::Left);
    auto* next =
        Label(*card, "Continue", Text(textid::GuideTapToContinue, "Tap to continue"),
              Vec2(width - 432, height - 52), Vec2(400, 34), 24, kGold, platform::TextAlign::Right, true);
    next->raycastTarget = false;
    // Puts the veil in front of whatever else hangs under root_.
    veil_->SetAsLastSibling();
}

// Coordinates start at the box's top left corner with y growing downwards; in a box of 300 by 240
// the centre is (150, 120).
void MatchGuide::DrawPicture(platform::Widget& box, Page::Picture picture) {
    using P = Page::Picture;
    const Vec2 size = box.layout.sizeDelta;
    const Vec2 centre = size * 0.5f;
    const auto word = [&](std::string name, int index, const char* english, Vec2 at) {
        // `at` is the corner of a text box 140 wide, which is why callers take 70 off the x they
        // want the word centred on.
        AddText(box, std::move(name), Text(index, english), 20, Vec2(0, 0), at, Vec2(140, 28), kCream)
            ->SetBold(true);
    };
    switch (picture) {
    case P::Swipes: {
        // The ground as the camera shows it: the batsman at the top of the pitch, the bowler's end below.
        AddDecor(box, "Field", "UI/Circle", kTurf)
            ->Place(Vec2(0, 0), Vec2(centre.x - 110, 10), Vec2(220, 220));
        Band(box, "Pitch", Vec2(centre.x - 14, 40), Vec2(28, 130), kPitch);
        const Vec2 bat(centre.x, 62);
        Dot(box, "Batsman", bat, 20, kInk);
        // The batsman's off side is on the screen's left for a right-hander, on its right for a left-hander.
        const bool leftHanded = ground_.currentBatsmanHand == "left";
        // The sign mirrors the sideways arrows and words together. For a right-hander it is -1, so
        // the off arrow ends at 150 - 95 = 55 and the leg arrow at 245.
        const float off = leftHanded ? 1.0f : -1.0f;
        Arrow(box, "Straight", bat, bat + Vec2(0, 120));
        Arrow(box, "Off", bat, bat + Vec2(95 * off, 0));
        Arrow(box, "Leg", bat, bat + Vec2(-95 * off, 0));
        Arrow(box, "OffDrive", bat, bat + Vec2(70 * off, 90));
        Arrow(box, "LegDrive", bat, bat + Vec2(-70 * off, 90));
        // Up the screen is behind the wicket, to either side (a swipe straight up is the defensive stroke).
        Arrow(box, "BehindOff", bat, bat + Vec2(60 * off, -44));
        Arrow(box, "BehindLeg", bat, bat + Vec2(-60 * off, -44));
        word("StraightWord", textid::GuideStraight, "Straight", Vec2(centre.x - 70, 196));
        word("OffWord", textid::GuideOffSide, "Off side", Vec2(centre.x + 140 * off - 70, 80));
        word("LegWord", textid::GuideLegSide, "Leg side", Vec2(centre.x - 140 * off - 70, 80));
        word("BehindWord", textid::GuideBehind, "Behind", Vec2(centre.x - 70, -18));
        break;
    }
    case P::Meter: {
        // The timing meter: the needle in the green zone is the perfect stroke.
        Band(box, "Meter", Vec2(centre.x - 130, centre.y - 18), Vec2(260, 36), kDark, "UI/ButtonPill");
        // Shares the meter's centre, as the needle does: the meter spans x 20 to 280, the zone 124
        // to 176 and the needle 147 to 153, standing out 16 above and below the bar.
        Band(box, "Green", Vec2(centre.x - 26, centre.y - 18), Vec2(52, 36), kGreenZone);
        Band(box, "Needle", Vec2(centre.x - 3, centre.y - 34), Vec2(6, 68), kCream);
        break;
    }
    case P::Ring: {
        Dot(box, "Ring", centre, 140, kGold);
        // Covers the middle of the gold disc, leaving a ring (140 - 104) / 2 = 18 thick.
        Dot(box, "Inner", centre, 104, kDark);
        AddText(box, "On", Text(textid::SwitchOn, "ON"), 28, Vec2(0, 0), centre - Vec2(50, 18), Vec2(100, 36),
                kGold)
            ->SetBold(true);
        break;
    }
    case P::Speed: {
        Band(box, "Meter", Vec2(centre.x - 130, centre.y - 18), Vec2(260, 36), kDark, "UI/ButtonPill");
        Band(box, "Fill", Vec2(centre.x - 130, centre.y - 18), Vec2(190, 36), kGold, "UI/ButtonPill");
        // The tap mark sits under the end of the fill, at 20 + 190 = 210 = centre.x + 60, to tie
        // the tap to where the bar stops.
        TapMark(box, Vec2(centre.x + 60, centre.y + 50));
        break;
    }
    case P::Swing: {
        // The ball's path bending away through the air.
        constexpr int kDots = 9;
        for (int i = 0; i <= kDots; ++i) {
            const float t = static_cast<float>(i) / kDots;
            // Height changes evenly with t but the sideways drift with its square, so the path
            // bends late. From (110, 220) to (190, 40), a third of the way up has used only a
            // ninth of the drift, about 9 of 80. The last dot, larger and cream, is the ball.
            const Vec2 at(centre.x - 40 + 80 * t * t, size.y - 20 - (size.y - 60) * t);
            Dot(box, "Path" + std::to_string(i), at, i == kDots ? 22 : 9, i == kDots ? kCream : kGold);
        }
        TapMark(box, Vec2(centre.x - 90, centre.y));
        break;
    }
    case P::Spot: {
        Band(box, "Pitch", Vec2(centre.x - 45, 10), Vec2(90, size.y - 20), kPitch);
        const Vec2 from(centre.x - 10, size.y - 50), to(centre.x + 10, 80);
        Arrow(box, "Drag", from, to);
        // Added after the arrow so that it lies over the arrow's head, which shares its centre; at
        // 34 against 16 it covers the head fully.
        Dot(box, "Spot", to, 34, Color{1.0f, 1.0f, 1.0f, 0.85f});
        break;
    }
    }
}

} // namespace cricket
