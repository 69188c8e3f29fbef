/*
 * Checks the calls a player sees after a ball, first as plain rules and then on the real ground.
 * The table tests turn hand-made facts into a banner's kind, title and detail with no engine
 * involved. The fixture tests add the banner component to a running ground, wait for a certain
 * stage of a delivery, overwrite the ball's state to force a four or a no-ball, and follow the
 * widgets until the ball's report arrives in the records. The order matters: a state written at
 * the wrong stage would not belong to the delivery under test.
 */
#include "app/match_banners.h"
#include "core/match_services.h"
#include "core/rules/scoring_rules.h"
#include "core/scorecards/scorecard_widgets.h"
#include "ground/field_sets.h"
#include "ground/fielding_rules.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "tests/ground/ground_test_support.h"

#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

namespace cricket {
namespace {

// Builds the facts of one ball. The first seven arguments fill the report in order, and the two
// flags say what was called. As the cases use them, a wide has valid and count both 0, while a
// no-ball has valid 0 and count 1. Fielder details keep their defaults and are set by the caller.
BannerFacts Facts(int valid, int count, int runs, int extras, int wicket, int type, bool boundary,
                  bool wide = false, bool noBall = false) {
    BannerFacts f;
    f.report.validBall = valid;
    f.report.canCountBall = count;
    f.report.runsScored = runs;
    f.report.extraRun = extras;
    f.report.isWicket = wicket;
    f.report.wicketType = type;
    f.report.isBoundary = boundary;
    f.wide = wide;
    f.noBall = noBall;
    return f;
}

TEST(BannerForBallTest, EachBallThatMattersHasItsBannerAndTheRestNone) {
    struct Case {
        const char* what;
        BannerFacts facts;
        BannerKind kind;
        std::string title, detail;
    };
    BannerFacts caught = Facts(1, 1, 0, 0, 1, kCaught, false);
    caught.fielderName = "Arlo Pendry";
    // The copy keeps the fielder's name, so this case also shows that a catch by the bowler is
    // worded as such and not by name.
    BannerFacts caughtAndBowled = caught;
    caughtAndBowled.caughtByBowler = true;
    // With no name there must be no detail at all, not a "Caught by" that breaks off.
    BannerFacts caughtUnknown = Facts(1, 1, 0, 0, 1, kCaught, false);
    // The mixed cases fix which fact wins. A wicket beats a wide or a no-ball, and a boundary off
    // the bat beats a no-ball, which then moves to the detail. Runs alone do not make a four: four
    // all run has no boundary, and four byes have a boundary but no runs off the bat. Neither gets
    // a banner.
    const Case cases[] = {
        {"four", Facts(1, 1, 4, 0, 0, 0, true), BannerKind::Four, "FOUR", ""},
        {"six", Facts(1, 1, 6, 0, 0, 0, true), BannerKind::Six, "SIX", ""},
        {"bowled", Facts(1, 1, 0, 0, 1, kBowled, false), BannerKind::Out, "OUT", "Bowled"},
        {"lbw", Facts(1, 1, 0, 0, 1, kLegBeforeWicket, false), BannerKind::Out, "OUT", "LBW"},
        {"caught", caught, BannerKind::Out, "OUT", "Caught by Arlo Pendry"},
        {"caught and bowled", caughtAndBowled, BannerKind::Out, "OUT", "Caught and bowled"},
        {"caught, catcher unknown", caughtUnknown, BannerKind::Out, "OUT", ""},
        {"run out", Facts(1, 1, 1, 0, 1, kRunOut, false), BannerKind::Out, "OUT", "Run out"},
        {"caught behind", Facts(1, 1, 0, 0, 1, kCaughtBehind, false), BannerKind::Out, "OUT",
         "Caught behind"},
        {"stumped", Facts(1, 1, 0, 0, 1, kStumped, false), BannerKind::Out, "OUT", "Stumped"},
        {"wide", Facts(0, 0, 0, 1, 0, 0, false, true), BannerKind::Wide, "WIDE", ""},
        {"wide to the rope", Facts(0, 0, 0, 5, 0, 0, true, true), BannerKind::Wide, "WIDE", "+5"},
        {"stumped off a wide", Facts(0, 0, 0, 1, 1, kStumped, false, true), BannerKind::Out, "OUT",
         "Stumped"},
        {"no-ball", Facts(0, 1, 0, 1, 0, 0, false, false, true), BannerKind::NoBall, "NO BALL", ""},
        {"no-ball run for two", Facts(0, 1, 2, 1, 0, 0, false, false, true), BannerKind::NoBall, "NO BALL",
         ""},
        {"four off a no-ball", Facts(0, 1, 4, 1, 0, 0, true, false, true), BannerKind::Four, "FOUR",
         "NO BALL"},
        {"run out off a no-ball", Facts(0, 1, 0, 1, 1, kRunOut, false, false, true), BannerKind::Out, "OUT",
         "NO BALL - Run out"},
        {"dot", Facts(1, 1, 0, 0, 0, 0, false), BannerKind::None, "", ""},
        {"single", Facts(1, 1, 1, 0, 0, 0, false), BannerKind::None, "", ""},
        {"four all run", Facts(1, 1, 4, 0, 0, 0, false), BannerKind::None, "", ""},
        {"four byes", Facts(1, 1, 0, 4, 0, 0, true), BannerKind::None, "", ""},
    };
    // The plain base class supplies the English words that the table expects.
    const MatchTexts english;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BallBanner banner = BannerForBall(c.facts, english);
        EXPECT_EQ(banner.kind, c.kind);
        EXPECT_EQ(banner.title, c.title);
        EXPECT_EQ(banner.detail, c.detail);
    }
    const BallBanner freeHit = FreeHitBanner(english);
    EXPECT_EQ(freeHit.kind, BannerKind::FreeHit);
    EXPECT_EQ(freeHit.title, "FREE HIT");
}

TEST(StripBallTextTest, AnExtraWithNothingAddedReadsAsTheCallAlone) {
    // The zero is dropped only in front of letters, so "0wd" becomes "wd" while a dot ball stays
    // "0". Any other number is kept, as in "1wd".
    const std::pair<const char*, const char*> cases[] = {{"0wd", "wd"},  {"0nb", "nb"}, {"1wd", "1wd"},
                                                         {"4nb", "4nb"}, {"0", "0"},    {"W", "W"},
                                                         {"4b", "4b"},   {"6", "6"},    {"Wwd", "Wwd"}};
    for (const auto& [ball, shown] : cases)
        EXPECT_EQ(StripBallText(ball), shown) << ball;
}

// The words come from the player's language; a script without capitals is shown as written.
TEST(BannerForBallTest, TheWordsAreThePlayersLanguage) {
    // Answers for three texts only. The six further down has none here, so it must fall back to
    // English. The views point at literals, which outlive the call.
    struct Hindi : MatchTexts {
        std::string_view GetText(int index) const override {
            switch (index) {
            case 70:
                return "चौका";
            case 687:
                return "आउट";
            case 690:
                // The # marks where the name goes. Here it comes first, while in English it comes
                // last, so the name cannot simply be added to the end.
                return "# ने कैच पकड़ा";
            default:
                return {};
            }
        }
    } hindi;
    EXPECT_EQ(BannerForBall(Facts(1, 1, 4, 0, 0, 0, true), hindi).title, "चौका");
    BannerFacts caught = Facts(1, 1, 0, 0, 1, kCaught, false);
    caught.fielderName = "Arlo Pendry";
    const BallBanner out = BannerForBall(caught, hindi);
    EXPECT_EQ(out.title, "आउट");
    EXPECT_EQ(out.detail, "Arlo Pendry ने कैच पकड़ा");
    EXPECT_EQ(BannerForBall(Facts(1, 1, 6, 0, 0, 0, true), hindi).title, "SIX")
        << "a missing text is English";
}

TEST(BannerForBallTest, BoundariesWicketsAndExtrasEachHaveTheirColour) {
    // A tuple can be ordered and a set needs that. Transparency is left out, so two colours that
    // differ only in alpha count as the same.
    const auto key = [](BannerKind kind) {
        const platform::Color c = BannerColor(kind);
        return std::make_tuple(c.r, c.g, c.b);
    };
    const std::set<std::tuple<float, float, float>> colours = {key(BannerKind::Four), key(BannerKind::Six),
                                                               key(BannerKind::Out), key(BannerKind::Wide)};
    // A set drops duplicates, so a size of 4 means that all four colours differ.
    EXPECT_EQ(colours.size(), 4u);
    EXPECT_EQ(key(BannerKind::Wide), key(BannerKind::NoBall)) << "extras share their amber";
    const platform::Color out = BannerColor(BannerKind::Out);
    // Compares the channels with each other and not with fixed values, so the shade may change: a
    // red of 0.8 passes with any green below 0.4.
    EXPECT_GT(out.r, 2 * out.g) << "a wicket is red";
    const platform::Color four = BannerColor(BannerKind::Four);
    EXPECT_GT(four.g, four.r) << "a four is green";
}

// The real ground plays a four; the banner the player sees says so, then goes, and the next ball is
// announced on the strip.
class MatchBannersTest : public testing::GroundTest {
protected:
    void SetUp() override {
        BuildGround();
        banners =
            scene().CreateObject("MatchBanners")->AddComponent<MatchBanners>(engine->ui().Root(), texts);
    }

    platform::Ui& ui() { return engine->ui(); }
    bool Showing(const std::string& path) {
        platform::Widget* widget = ui().Find(path);
        // A widget that is missing counts as not showing, so the tests can ask before it has ever
        // been made.
        return widget && widget->ActiveInHierarchy();
    }

    // The next delivery met by the bat and sent hard along the ground, wide of the deepest fielder.
    void HitTheNextBallForFour() {
        // Waits until the ball has been bowled and is on its way. Changes made earlier would be to
        // a ball that is not yet in play.
        ASSERT_TRUE(RunUntil([&] { return ground->action == 3 && ground->path.position.z > 3.0f; }));
        platform::Collider* bat = ground->objects().BatCollider->GetComponent<platform::Collider>();
        ASSERT_NE(bat, nullptr);
        // Contact is made by calling the ground's own trigger handler with the bat's collider, so
        // no swing has to be timed. The move to action 4 shows that the hit was accepted.
        ground->OnCustomTriggerEnter(*bat);
        ASSERT_EQ(ground->action, 4);
        // Clears the edge and catching outcomes that the contact may have picked, since one of
        // them could turn the four into something else.
        ground->edgeCatch = ground->slipShot = ground->topEdge = false;
        int deepest = 0;
        // Distance along the ground from the batting origin; height plays no part.
        const auto reach = [&](int i) {
            const platform::Vec3 p = ground->FielderPosition(i);
            return std::hypot(p.x - kFieldBattingOrigin.x, p.z - kFieldBattingOrigin.z);
        };
        for (int i = 1; i < kNoOfFielders; ++i)
            if (reach(i) > reach(deepest)) deepest = i;
        BallPath& path = ground->path;
        // Aims 12 degrees to one side of the deepest fielder. At a distance of 60 that is about
        // 12.5 off his line (60 times the sine of 12).
        path.ballAngle = HeadingTo(path.position, ground->FielderPosition(deepest)) + 12.0f;
        path.horizontalSpeed = 40.0f;
        path.ballProjectileAngle = 180.0f;
        path.ballProjectileAnglePerSecond = 0.0f;
        // No height and no change of angle keep the ball down, so that it reaches the rope as a
        // four and not as a six.
        path.ballProjectileHeight = 0.0f;
        path.ballNoOfBounce = 4;
        path.speedReduceFactor = 10.0f;
        ground->canBe4or6 = 4;
        ground->powerShot = false;
        // Comes after the path has been rewritten, so the fielders are chosen for the new heading
        // and not for the one the contact gave.
        ground->SetActiveFielders();
    }

    MatchTexts texts;
    MatchBanners* banners = nullptr;
};

TEST_F(MatchBannersTest, AFourShowsTheFourBannerAndTheNextBallIsAnnounced) {
    ASSERT_TRUE(RunUntil([&] { return banners->ReadyCuesShown() == 1; }));
    EXPECT_TRUE(Showing("MatchBanners/Ready/Pill")) << "the first ball is announced as it starts";
    EXPECT_EQ(ui().Find<platform::Text>("MatchBanners/Ready/Pill/Text")->GetText(), "READY");
    HitTheNextBallForFour();
    // The banner goes up as the ball crosses the rope, with the cheer, not when the ball is reported.
    ASSERT_TRUE(RunUntil([&] { return ground->ballOnboundaryLine; }, 400));
    // One more frame lets the banner component see that the ball has reached the rope.
    engine->Frame();
    EXPECT_TRUE(records.empty()) << "the ball is reported a while after it reaches the rope";
    EXPECT_EQ(banners->BannersShown(), 1);
    EXPECT_EQ(banners->LastBanner().kind, BannerKind::Four);
    ASSERT_TRUE(Showing("MatchBanners/Banner"));
    EXPECT_EQ(ui().Find<platform::Text>("MatchBanners/Banner/Title")->GetText(), "FOUR");
    // It springs in and holds, then fades away on its own.
    engine->RunFrames(static_cast<int>(0.6 / 0.04));
    EXPECT_TRUE(Showing("MatchBanners/Banner"));
    EXPECT_FLOAT_EQ(ui().Find("MatchBanners/Banner")->Alpha(), 1.0f);
    ASSERT_TRUE(RunUntil([&] { return !records.empty(); }, 4000));
    ASSERT_EQ(records.back().outcome, "boundary");
    ASSERT_EQ(records.back().report.runsScored, 4);
    // The report has just arrived. This frame gives the component its chance to react, so the
    // unchanged count below means something.
    engine->Frame();
    EXPECT_EQ(banners->BannersShown(), 1) << "the report does not call the four a second time";
    EXPECT_TRUE(RunUntil([&] { return !Showing("MatchBanners/Banner"); }, 100));
    EXPECT_EQ(banners->ReadyCuesShown(), 2) << "the next ball was announced";
}

// The banner and the ready cue fit an upright phone, the phone sideways and the desktop, clear of the strip.
TEST_F(MatchBannersTest, TheBannerAndTheCueFitEveryScreenClearOfTheStrip) {
    struct Screen {
        int width, height;
    };
    // Half a pixel of slack on each side absorbs rounding: on a screen 390 wide an edge at 390.5
    // still passes.
    const auto inside = [](const platform::Rect& inner, const platform::Rect& outer) {
        const float e = 0.5f;
        return inner.x >= outer.x - e && inner.y >= outer.y - e &&
               inner.x + inner.width <= outer.x + outer.width + e &&
               inner.y + inner.height <= outer.y + outer.height + e;
    };
    BannerFacts caught = Facts(1, 1, 0, 0, 1, kCaught, false);
    // A long name makes a wide detail line, the harder case for a narrow phone.
    caught.fielderName = "Maximilian Oduya";
    for (const Screen s : {Screen{390, 844}, Screen{844, 390}, Screen{1280, 720}, Screen{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        // The engine takes the screen's size from the backend every frame.
        backendPtr->SetScreenSize(platform::Vec2(s.width, s.height));
        // Set on the interface directly as well, so that the strip built below already has the new
        // size before a frame has run.
        ui().SetScreenSize(s.width, s.height);
        // Takes away the strip of the previous size; otherwise the search by path further down
        // could find that one.
        if (auto* old = ui().Find("MatchStrip")) old->Destroy();
        auto* holder = ui().Root().AddChild<platform::Widget>("MatchStrip");
        holder->Stretch();
        ScoreboardStripData data;
        data.battingTeam = "HAR";
        data.bowlingTeam = "UPL";
        data.balls = {"1", "W"};
        BuildScoreboardStrip(*holder, data);
        engine->Frame();
        banners->Show(BannerForBall(caught, texts));
        banners->ShowReady();
        // Ten frames of 0.04 are 0.4 seconds, within the time for which the four's banner was
        // still fully shown above.
        engine->RunFrames(10);
        const platform::Rect screen{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
        const platform::Rect strip = ui().Find("MatchStrip/Scoreboard")->ScreenRect();
        ASSERT_TRUE(Showing("MatchBanners/Banner"));
        const platform::Rect banner = ui().Find("MatchBanners/Banner")->ScreenRect();
        EXPECT_TRUE(inside(banner, screen));
        EXPECT_LT(banner.y + banner.height, strip.y) << "the banner stays above the strip";
        // Measured after scaling, so the detail has to stay readable on the smallest screen too.
        EXPECT_GE(ui().Find<platform::Text>("MatchBanners/Banner/Detail")->ScreenFontSize(), 11.0f);
        ASSERT_TRUE(Showing("MatchBanners/Ready/Pill"));
        EXPECT_TRUE(inside(ui().Find("MatchBanners/Ready/Pill")->ScreenRect(), screen));
        const platform::Rect top = ui().Find("MatchBanners/Ready/Top")->ScreenRect();
        const platform::Rect bottom = ui().Find("MatchBanners/Ready/Bottom")->ScreenRect();
        // The upper bar may start no lower than the strip, and the lower bar must end no higher
        // than it, so the strip lies between them.
        EXPECT_LE(top.y, strip.y) << "the pulse frames the strip";
        EXPECT_GE(bottom.y + bottom.height, strip.y + strip.height - 0.5f);
    }
}

} // namespace
} // namespace cricket
namespace cricket {
namespace {

// A front-foot no-ball is called when it is dead, and the free hit that follows as its ball begins, after the
// call has been read.
TEST_F(MatchBannersTest, ANoBallIsCalledAndTheNextBallAnnouncedAsAFreeHit) {
    // Action 2 comes before the ball is bowled at 3, so the overstep is in place by the time this
    // delivery is judged.
    ASSERT_TRUE(RunUntil([&] { return ground->action == 2; }));
    // Taken before the no-ball, so that the check below can count exactly one further delivery.
    const int64_t asked = ground->deliveriesAsked;
    ground->overStepBall = true;
    ground->bowlerHeelPosForNoBall = 0.27f;
    ASSERT_TRUE(RunUntil([&] { return !records.empty(); }, 4000));
    ASSERT_TRUE(records.back().overStep);
    engine->Frame();
    EXPECT_EQ(banners->LastBanner().kind, BannerKind::NoBall);
    EXPECT_EQ(ui().Find<platform::Text>("MatchBanners/Banner/Title")->GetText(), "NO BALL");
    EXPECT_EQ(ground->deliveriesAsked, asked + 1) << "the free hit is on its way at once";
    // Unscaled time does not follow changes of the game's speed, so it measures how long the
    // player really has to read the call.
    const double called = platform::Time().unscaledTime();
    ASSERT_TRUE(RunUntil([&] { return banners->LastBanner().kind == BannerKind::FreeHit; }, 100));
    // At 0.04 seconds a frame, 0.9 seconds is about 23 frames in which the no-ball's banner is not
    // replaced.
    EXPECT_GE(platform::Time().unscaledTime() - called, 0.9) << "the no-ball's call is read first";
    EXPECT_EQ(ui().Find<platform::Text>("MatchBanners/Banner/Title")->GetText(), "FREE HIT");
    // Action has not reached 3, so the bowler has not let go yet and the player learns of the free
    // hit in time.
    EXPECT_LT(ground->action, 3) << "called before the free hit is bowled";
}

} // namespace
} // namespace cricket
