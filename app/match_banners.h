#pragma once

#include "core/game_model.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/tween.h"
#include "platform/ui.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// What each ball did, said on the screen the moment the match hears of it: a short banner that springs in,
// holds and fades for every ball that matters (a four, a six, a wicket and how it fell, a wide, a no-ball,
// and the free hit that follows a no-ball), and a "ready" pulse on the scoreboard strip as the computer's
// bowler is about to run in, so the player batting knows the ball is coming.
//
// The choice of banner is a plain function of the delivery report (BannerForBall), so it is tested without a
// screen; the component only listens to the ground's reports and animates the widgets.
namespace cricket {

struct DeliveryRecord;
class GroundController;
class MatchTexts;

enum class BannerKind { None, Four, Six, Out, Wide, NoBall, FreeHit };

struct BallBanner {
    BannerKind kind = BannerKind::None;
    std::string title;  // "FOUR", "OUT", "WIDE" ...
    std::string detail; // how the wicket fell ("Caught by A Pendry"), or "NO BALL" under a four off one
};

// The facts of one dead ball that its banner tells.
struct BannerFacts {
    DeliveryReport report;
    bool wide = false;
    bool noBall = false;     // an over-step: the next ball is a free hit
    std::string fielderName; // who held a catch (empty when not known)
    bool caughtByBowler = false;
};

// The banner of one delivery, its words from `texts` (the player's language); kind None for a ball that
// needs none (dots, runs, byes).
BallBanner BannerForBall(const BannerFacts& facts, const MatchTexts& texts);
// The banner of the free hit that follows a no-ball, shown as that ball begins.
BallBanner FreeHitBanner(const MatchTexts& texts);
// Boundaries green and gold, wickets red, extras amber.
platform::Color BannerColor(BannerKind kind);
// The facts of a reported delivery, the catcher's name looked up in the bowling side.
BannerFacts FactsOfDelivery(const DeliveryRecord& record);

// A ball of the over as the strip shows it: the list's "0wd" and "0nb" (an extra with nothing added) read
// "wd" and "nb"; every other entry ("4", "W", "1wd", "4nb") as it is.
std::string StripBallText(std::string_view ball);

class MatchBanners : public platform::Component {
public:
    // The banners are drawn under `root`, over the ground and the HUD.
    MatchBanners(platform::Widget& root, const MatchTexts& texts);
    ~MatchBanners() override;

    void Update() override;
    void OnDestroy() override;

    // Springs `banner` in (replacing one still shown); a banner of kind None is ignored.
    void Show(const BallBanner& banner);
    // The pulse on the scoreboard strip before a delivery.
    void ShowReady();

    // For tests and the log: the last banner shown, and how many banners and ready cues were shown.
    const BallBanner& LastBanner() const { return last_; }
    int BannersShown() const { return bannersShown_; }
    int ReadyCuesShown() const { return readyShown_; }
    platform::Widget* Root() const { return layer_; }

    // How long a banner stays at full strength, and the whole ready pulse (real seconds).
    static constexpr float kHoldSeconds = 1.5f;
    static constexpr float kReadySeconds = 0.8f;

private:
    void Build();
    void Attach(GroundController& ground);
    // The four or six as the ball reaches the rope; kind None for anything the report tells better.
    BallBanner BannerAtTheRope(const GroundController& ground) const;
    void LayoutBanner(float scale);
    void PlaceReady();
    void CancelTweens();

    platform::Widget& parent_;
    const MatchTexts& texts_;
    platform::Widget* layer_ = nullptr;
    platform::Image* banner_ = nullptr;
    platform::Text* title_ = nullptr;
    platform::Text* detail_ = nullptr;
    platform::Widget* ready_ = nullptr;
    platform::Image* readyEdges_[4] = {};
    platform::Image* readyPill_ = nullptr;
    platform::TweenId bannerTweens_[3] = {};
    platform::TweenId readyTween_ = platform::kNoTween;
    platform::Vec2 bannerSize_{0.0f, 0.0f};

    // The reports heard, shared with the ground's report callback (which may outlive this component).
    struct Heard {
        int64_t reports = 0;
        BannerFacts facts;
    };
    std::shared_ptr<Heard> heard_ = std::make_shared<Heard>();
    bool attached_ = false;
    int64_t reportsShown_ = 0;
    // The ball at the rope has had its banner; it is up until the ball's report comes.
    bool boundaryShown_ = false, boundaryBannerUp_ = false;
    int64_t deliveriesSeen_ = 0;
    bool freeHitNext_ = false;
    bool hasDetail_ = false;
    double shownAt_ = -100; // when the last banner sprang in (real seconds)
    double freeHitAt_ = -1; // when the coming free hit is called; -1 none
    static constexpr double kFreeHitAfterSeconds = 1.0;
    BallBanner last_;
    int bannersShown_ = 0, readyShown_ = 0;
};

} // namespace cricket
