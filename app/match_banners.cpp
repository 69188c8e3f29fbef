#include "app/match_banners.h"

#include "core/controller/controller.h"
#include "core/match_services.h"
#include "core/records/team_info.h"
#include "core/rules/scoring_rules.h"
#include "ground/ground_controller.h"
#include "localisation/text_ids.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "ui/style.h"

#include <algorithm>
#include <string_view>

namespace cricket {

using platform::Color;
using platform::Vec2;

namespace {

const Color kFourGreen = Color::Bytes(30, 160, 84);
const Color kSixGold = ui::kGold;
const Color kOutRed = Color::Bytes(204, 40, 44);
const Color kExtraAmber = Color::Bytes(236, 150, 28);
const Color kFreeHitOrange = Color::Bytes(255, 118, 24);
const Color kWhite = Color::Bytes(255, 255, 255);

// The banner's size at full scale (reference units), and where its centre sits on the screen: over the
// far outfield, above the bowler's run-up and under the HUD's top line.
// The headline's box is well taller than its font: Tamil and Malayalam letters stand taller than Latin
// capitals, and their ink fills it.
constexpr Vec2 kBannerSize{520.0f, 122.0f};
constexpr float kTitleTop = 6.0f, kTitleHeight = 72.0f, kDetailTop = 80.0f, kDetailHeight = 34.0f;
constexpr float kBannerCentreY = 0.2f;
constexpr int kTitleFont = 56, kDetailFont = 24;
constexpr float kSpringSeconds = 0.28f, kFadeOutSeconds = 0.35f;
// The ready pill and the frame round the strip.
constexpr Vec2 kPillSize{150.0f, 30.0f};
constexpr float kEdge = 3.0f;

std::string Word(const MatchTexts& texts, int index, std::string_view english) {
    const std::string_view text = texts.GetText(index);
    return std::string(text.empty() ? english : text);
}

// A banner's headline in capitals; scripts without case are left as they are.
std::string Capitals(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string Filled(std::string pattern, std::string_view value) {
    const size_t at = pattern.find('#');
    if (at == std::string::npos) return pattern;
    return pattern.replace(at, 1, value);
}

std::string HowOut(const BannerFacts& f, const MatchTexts& texts) {
    switch (f.report.wicketType) {
    case kBowled:
        return Word(texts, textid::BannerBowled, "Bowled");
    case kLegBeforeWicket:
        return Word(texts, textid::BannerLbw, "LBW");
    case kCaught:
        if (f.caughtByBowler) return Word(texts, textid::BannerCaughtAndBowled, "Caught and bowled");
        if (f.fielderName.empty()) return {};
        return Filled(Word(texts, textid::BannerCaughtBy, "Caught by #"), f.fielderName);
    case kRunOut:
        return Word(texts, textid::BannerRunOut, "Run out");
    case kCaughtBehind:
        return Word(texts, textid::BannerCaughtBehind, "Caught behind");
    case kStumped:
        return Word(texts, textid::BannerStumped, "Stumped");
    default:
        return {};
    }
}

const TeamInfo* TeamAt(int index) {
    if (index < 0 || index >= static_cast<int>(CONTROLLER::TeamList.size())) return nullptr;
    return &CONTROLLER::TeamList[static_cast<size_t>(index)];
}

} // namespace

BallBanner BannerForBall(const BannerFacts& f, const MatchTexts& texts) {
    const DeliveryReport& r = f.report;
    BallBanner banner;
    const std::string noBall = Word(texts, textid::BannerNoBall, "NO BALL");
    if (r.isWicket == 1) {
        banner.kind = BannerKind::Out;
        banner.title = Word(texts, textid::BannerOut, "OUT");
        banner.detail = HowOut(f, texts);
    } else if (r.isBoundary && r.runsScored == 6) {
        banner.kind = BannerKind::Six;
        banner.title = Capitals(Word(texts, textid::WordSix, "Six"));
    } else if (r.isBoundary && r.runsScored == 4) {
        banner.kind = BannerKind::Four;
        banner.title = Capitals(Word(texts, textid::WordFour, "Four"));
    } else if (f.noBall) {
        banner.kind = BannerKind::NoBall;
        banner.title = noBall;
        return banner;
    } else if (f.wide) {
        banner.kind = BannerKind::Wide;
        banner.title = Word(texts, textid::BannerWide, "WIDE");
        // Wides that ran on: the runs they are worth beside the call.
        if (r.extraRun > 1) banner.detail = "+" + std::to_string(r.extraRun);
        return banner;
    } else {
        return banner;
    }
    // A four, a six or a run-out off a no-ball still says it was one (the next ball is a free hit).
    if (f.noBall) banner.detail = banner.detail.empty() ? noBall : noBall + " - " + banner.detail;
    return banner;
}

BallBanner FreeHitBanner(const MatchTexts& texts) {
    BallBanner banner;
    banner.kind = BannerKind::FreeHit;
    banner.title = Word(texts, textid::BannerFreeHit, "FREE HIT");
    return banner;
}

Color BannerColor(BannerKind kind) {
    switch (kind) {
    case BannerKind::Four:
        return kFourGreen;
    case BannerKind::Six:
        return kSixGold;
    case BannerKind::Out:
        return kOutRed;
    case BannerKind::FreeHit:
        return kFreeHitOrange;
    case BannerKind::Wide:
    case BannerKind::NoBall:
    case BannerKind::None:
        break;
    }
    return kExtraAmber;
}

BannerFacts FactsOfDelivery(const DeliveryRecord& record) {
    BannerFacts facts;
    facts.report = record.report;
    facts.wide = record.wide;
    facts.noBall = record.overStep;
    const DeliveryReport& r = record.report;
    if (r.isWicket == 1 && r.wicketType == kCaught) {
        // The report names the catcher's place in the field; the field says who stands there.
        const auto& places = CONTROLLER::FieldersArray;
        const int place = r.catcherID;
        const int player =
            place >= 0 && place < static_cast<int>(places.size()) ? places[static_cast<size_t>(place)] : -1;
        facts.caughtByBowler = player >= 0 && player == r.bowlerID;
        const TeamInfo* bowling = TeamAt(CONTROLLER::BowlingTeamIndex);
        if (bowling && player >= 0 && player < static_cast<int>(bowling->PlayerList.size()))
            facts.fielderName = bowling->PlayerList[static_cast<size_t>(player)].PlayerName;
    }
    return facts;
}

BallBanner MatchBanners::BannerAtTheRope(const GroundController& ground) const {
    // Only a hit over or to the rope: wides and byes that run away are told by the report, with their runs.
    if (ground.ballStatus != "shotSuccess" || ground.wideBall) return {};
    BannerFacts facts;
    facts.report.isBoundary = 1;
    facts.report.runsScored = ground.currentBallNoOfRuns;
    facts.noBall = ground.overStepBall;
    return BannerForBall(facts, texts_);
}

std::string StripBallText(std::string_view ball) {
    if (ball == "0wd" || ball == "0nb") return std::string(ball.substr(1));
    return std::string(ball);
}

// ---- The component

MatchBanners::MatchBanners(platform::Widget& root, const MatchTexts& texts) : parent_(root), texts_(texts) {
    Build();
}

MatchBanners::~MatchBanners() = default;

void MatchBanners::Build() {
    layer_ = parent_.AddChild<platform::Widget>("MatchBanners");
    layer_->Stretch();

    banner_ = ui::Band(*layer_, "Banner", {0, 0}, kBannerSize, kFourGreen, "UI/Panel");
    title_ = ui::Label(*banner_, "Title", "", {0, kTitleTop}, {kBannerSize.x, kTitleHeight}, kTitleFont,
                         kWhite, platform::TextAlign::Center, true);
    detail_ = ui::Label(*banner_, "Detail", "", {0, kDetailTop}, {kBannerSize.x, kDetailHeight},
                          kDetailFont, kWhite, platform::TextAlign::Center, true);
    banner_->SetActive(false);

    ready_ = layer_->AddChild<platform::Widget>("Ready");
    ready_->Stretch();
    static constexpr const char* kEdgeNames[4] = {"Top", "Bottom", "Left", "Right"};
    for (int i = 0; i < 4; ++i)
        readyEdges_[i] = ui::Band(*ready_, kEdgeNames[i], {0, 0}, {kEdge, kEdge}, ui::kGold);
    readyPill_ = ui::Band(*ready_, "Pill", {0, 0}, kPillSize, ui::kGold, "UI/ButtonPill");
    ui::Label(*readyPill_, "Text", Word(texts_, textid::ReadyCue, "READY"), {0, 0}, kPillSize, 20,
                ui::kInk, platform::TextAlign::Center, true);
    ready_->SetActive(false);
}

void MatchBanners::LayoutBanner(float scale) {
    // The plate grows from its centre; its words grow with it.
    const float width = std::min(kBannerSize.x, std::max(200.0f, bannerSize_.x - 32.0f));
    const Vec2 size(width * scale, kBannerSize.y * scale);
    banner_->Place({0.5f, kBannerCentreY}, {0, 0}, size);
    // A banner without a second line centres its headline.
    title_->SetPosition({0, (hasDetail_ ? kTitleTop : (kBannerSize.y - kTitleHeight) / 2) * scale});
    title_->SetSize({size.x, kTitleHeight * scale});
    title_->SetFontSize(std::max(1, static_cast<int>(static_cast<float>(kTitleFont) * scale + 0.5f)));
    detail_->SetPosition({0, kDetailTop * scale});
    detail_->SetSize({size.x, kDetailHeight * scale});
    detail_->SetFontSize(std::max(1, static_cast<int>(static_cast<float>(kDetailFont) * scale + 0.5f)));
}

void MatchBanners::CancelTweens() {
    for (platform::TweenId& id : bannerTweens_) {
        if (id != platform::kNoTween) platform::Tweens().Cancel(id);
        id = platform::kNoTween;
    }
}

void MatchBanners::Show(const BallBanner& banner) {
    if (banner.kind == BannerKind::None || !banner_) return;
    last_ = banner;
    ++bannersShown_;
    CancelTweens();
    // Over the HUD, and over a card that opened with the over's last ball; never over the pause panel.
    layer_->SetAsLastSibling();
    if (platform::Ui* ui = layer_->GetUi())
        if (platform::Widget* pause = ui->Find("GroundPause"); pause && pause->ActiveSelf())
            pause->SetAsLastSibling();
    const float scale = layer_->CanvasScale() > 0 ? layer_->CanvasScale() : 1.0f;
    bannerSize_ = layer_->ScreenRect().Size() / scale;
    const Color color = BannerColor(banner.kind);
    banner_->SetColor(color);
    // Dark words on the light plates, white on the others.
    const bool light = banner.kind == BannerKind::Six || banner.kind == BannerKind::Wide ||
                       banner.kind == BannerKind::NoBall;
    title_->SetColor(light ? ui::kInk : kWhite);
    detail_->SetColor(light ? ui::kInk : kWhite);
    title_->SetText(banner.title);
    detail_->SetText(banner.detail);
    hasDetail_ = !banner.detail.empty();
    shownAt_ = platform::Time().unscaledTime();
    banner_->SetActive(true);
    banner_->SetAlpha(0.0f);
    LayoutBanner(0.6f);

    platform::Image* plate = banner_;
    platform::GameObject* owner = &gameObject();
    bannerTweens_[0] = platform::Tweens()
                           .Value(0.6f, 1.0f, kSpringSeconds, [this](float s) { LayoutBanner(s); })
                           .SetEase(platform::Ease::OutBack)
                           .IgnoreTimeScale()
                           .LinkTo(owner);
    bannerTweens_[1] = platform::Tweens()
                           .Fade(0.0f, 1.0f, kSpringSeconds * 0.6f, [plate](float a) { plate->SetAlpha(a); })
                           .IgnoreTimeScale()
                           .LinkTo(owner);
    bannerTweens_[2] = platform::Tweens()
                           .Fade(1.0f, 0.0f, kFadeOutSeconds, [plate](float a) { plate->SetAlpha(a); })
                           .SetDelay(kSpringSeconds + kHoldSeconds)
                           .SetEase(platform::Ease::InQuad)
                           .IgnoreTimeScale()
                           .OnComplete([plate] { plate->SetActive(false); })
                           .LinkTo(owner);
}

void MatchBanners::PlaceReady() {
    // Round the scoreboard strip where it is shown, else just above the bottom edge.
    const float scale = layer_->CanvasScale() > 0 ? layer_->CanvasScale() : 1.0f;
    const platform::Rect own = layer_->ScreenRect();
    Vec2 at(own.width / scale / 2.0f - 200.0f, own.height / scale - 90.0f);
    Vec2 size(400.0f, 72.0f);
    platform::Ui* ui = layer_->GetUi();
    platform::Widget* strip = ui ? ui->Find("MatchStrip/Scoreboard") : nullptr;
    if (strip && strip->ActiveInHierarchy()) {
        const platform::Rect r = strip->ScreenRect();
        at = (r.Min() - own.Min()) / scale;
        size = r.Size() / scale;
    }
    const Vec2 frameAt = at - Vec2(kEdge, kEdge);
    const Vec2 frame = size + Vec2(2 * kEdge, 2 * kEdge);
    readyEdges_[0]->Place({0, 0}, frameAt, {frame.x, kEdge});
    readyEdges_[1]->Place({0, 0}, {frameAt.x, frameAt.y + frame.y - kEdge}, {frame.x, kEdge});
    readyEdges_[2]->Place({0, 0}, frameAt, {kEdge, frame.y});
    readyEdges_[3]->Place({0, 0}, {frameAt.x + frame.x - kEdge, frameAt.y}, {kEdge, frame.y});
    // The pill sits on the strip's top edge, mostly inside it, clear of the controls above.
    readyPill_->Place({0, 0}, {at.x + (size.x - kPillSize.x) / 2.0f, at.y - 10.0f}, kPillSize);
}

void MatchBanners::ShowReady() {
    if (!ready_) return;
    ++readyShown_;
    if (readyTween_ != platform::kNoTween) platform::Tweens().Cancel(readyTween_);
    PlaceReady();
    ready_->SetActive(true);
    ready_->SetAlpha(0.0f);
    platform::Widget* ready = ready_;
    // Two beats: up, down, up, down.
    readyTween_ = platform::Tweens()
                      .Value(0.0f, 1.0f, kReadySeconds / 4.0f, [ready](float a) { ready->SetAlpha(a); })
                      .SetEase(platform::Ease::InOutSine)
                      .SetLoops(4, platform::LoopMode::PingPong)
                      .IgnoreTimeScale()
                      .OnComplete([ready] { ready->SetActive(false); })
                      .LinkTo(&gameObject());
}

void MatchBanners::Attach(GroundController& ground) {
    if (attached_) return;
    attached_ = true;
    deliveriesSeen_ = ground.deliveriesAsked;
    // Whoever listened before (the sounds, the command line, a test) keeps hearing every report.
    auto before = ground.onDeliveryReported;
    auto heard = heard_;
    ground.onDeliveryReported = [heard, before](const DeliveryRecord& record) {
        if (before) before(record);
        ++heard->reports;
        heard->facts = FactsOfDelivery(record);
    };
}

void MatchBanners::Update() {
    GroundController* ground = GroundController::instance();
    if (!ground) return;
    Attach(*ground);
    const double now = platform::Time().unscaledTime();
    // The ground reports a boundary a few seconds after the ball reaches the rope (the crowd's moment, the
    // fielder walking back): the banner goes up as it crosses, with the cheer, and the report's own banner
    // is not shown a second time.
    if (ground->ballOnboundaryLine && !boundaryShown_ && !ground->replayMode) {
        boundaryShown_ = true;
        const BallBanner atRope = BannerAtTheRope(*ground);
        if (atRope.kind != BannerKind::None) {
            Show(atRope);
            boundaryBannerUp_ = true;
        }
    }
    if (heard_->reports != reportsShown_) {
        reportsShown_ = heard_->reports;
        const BannerFacts& facts = heard_->facts;
        const BallBanner banner = BannerForBall(facts, texts_);
        const bool already =
            boundaryBannerUp_ && (banner.kind == BannerKind::Four || banner.kind == BannerKind::Six);
        if (!already) Show(banner);
        freeHitNext_ = facts.noBall;
        boundaryBannerUp_ = false;
    }
    if (!ground->ballOnboundaryLine) boundaryShown_ = false;
    if (ground->deliveriesAsked != deliveriesSeen_) {
        deliveriesSeen_ = ground->deliveriesAsked;
        // The player batting is told the ball is coming; bowling, he starts it himself.
        if (ground->bowlingBy == "computer" && !ground->replayMode) ShowReady();
        // The free hit is called as its ball begins, once the no-ball's own banner has been read.
        if (freeHitNext_) freeHitAt_ = std::max(now, shownAt_ + kFreeHitAfterSeconds);
        freeHitNext_ = false;
    }
    // A pause or a review stops the match's time: the call waits for play to go on.
    if (freeHitAt_ >= 0 && now >= freeHitAt_ && platform::Time().timeScale > 0.0f) {
        freeHitAt_ = -1;
        Show(FreeHitBanner(texts_));
    }
    if (ready_ && ready_->ActiveSelf()) PlaceReady();
}

void MatchBanners::OnDestroy() {
    CancelTweens();
    if (readyTween_ != platform::kNoTween) platform::Tweens().Cancel(readyTween_);
    readyTween_ = platform::kNoTween;
}

} // namespace cricket
