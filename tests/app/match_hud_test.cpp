/*
 * Checks the match HUD against a real ground, first for layout and then for behaviour. The layout
 * test builds the HUD at four screen sizes and compares the rectangles of its controls. The
 * behaviour test sets fields on the ground, calls Refresh to carry them into the widgets, and taps
 * widgets to see the ground change. Its steps share one ground and one HUD, so their order
 * matters: the bowling speed set early on, for example, is still set when the last step presses
 * the meter.
 */
#include "app/match_hud.h"
#include "core/match_services.h"
#include "core/scorecards/scorecard_widgets.h"
#include "platform/ui.h"
#include "tests/ground/ground_test_support.h"

#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace cricket {
namespace {

class MatchHudTest : public testing::GroundTest {
protected:
    void SetUp() override {
        // The user's side bowls first, which the behaviour test needs, as it begins at the bowling
        // meters.
        BuildGround([](platform::Scene&) { CONTROLLER::meFirstBatting = 0; });
        // Leaves the meters to the player, so the ground waits for a press that the test can make.
        ground->autoBowlForUser = false;
    }

    // The strip as the ground shows it, with a long over's balls.
    void BuildStrip() {
        // The strip is built anew for each screen, and the old one goes first so that a lookup by
        // path does not meet two of the same name.
        if (auto* old = ui().Find("MatchStrip")) old->Destroy();
        auto* holder = ui().Root().AddChild<platform::Widget>("MatchStrip");
        holder->Stretch();
        ScoreboardStripData data;
        data.battingTeam = "HAR";
        data.bowlingTeam = "UPL";
        data.score = "154/7";
        data.overs = "18.4";
        data.batsmen = "Player One* 64(41)\t\tPlayer Two 12(9)";
        // Eight entries for one over: the wide and the no-ball do not count towards it, which
        // leaves six.
        data.balls = {"1", "4", "W", "2wd", "0", "6", "1nb", "2"};
        data.message = "Need 20 off 14";
        data.freeHit = true;
        BuildScoreboardStrip(*holder, data);
    }

    platform::Ui& ui() { return engine->ui(); }

    static bool Overlap(const platform::Rect& a, const platform::Rect& b) {
        // The comparisons are strict, so controls that only touch do not overlap: one from 0 to 10
        // and another starting at 10 pass.
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    static bool Inside(const platform::Rect& inner, const platform::Rect& outer) {
        // Half a pixel of slack for rounding in the layout: on a screen 390 wide, a right edge at
        // 390.5 is inside and one at 391 is not.
        const float e = 0.5f;
        return inner.x >= outer.x - e && inner.y >= outer.y - e &&
               inner.x + inner.width <= outer.x + outer.width + e &&
               inner.y + inner.height <= outer.y + outer.height + e;
    }

    MatchTexts texts;
};

TEST_F(MatchHudTest, EveryControlFitsPhonesBothWaysAndTheDesktopWithoutOverlaps) {
    struct Screen {
        int width, height;
    };
    const Screen screens[] = {{390, 844}, {844, 390}, {1280, 720}, {1920, 1080}};
    // Run and Cancel take turns in one place; the free-hit sign and the target line sit over the ground.
    const std::vector<std::string> bowling = {"Pause", "Target", "FreeHit", "Bowling", "Side"};
    const std::vector<std::string> batting = {"Pause",    "Target", "FreeHit",   "Timing",
                                              "LoftRing", "Run",    "LoftMeter", "Direction"};
    for (const Screen s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        ui().SetScreenSize(s.width, s.height);
        BuildStrip();
        MatchHud hud(ui().Root(), *ground, texts, [] {});
        const platform::Rect screen{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
        const platform::Rect strip = ui().Find("MatchStrip/Scoreboard")->ScreenRect();
        // Each preview forces its own set of controls onto the screen, so both layouts can be
        // measured without playing to that point of a match.
        for (const auto& [preview, names] : {std::pair{MatchHud::Preview::Bowling, bowling},
                                             std::pair{MatchHud::Preview::Batting, batting}}) {
            hud.ShowPreview(preview);
            std::vector<platform::Rect> rects;
            for (const std::string& name : names) {
                platform::Widget* widget = ui().Find("GroundHud/" + name);
                // These checks end the test on a failure. That protects the lines below from a
                // null widget and keeps rects in step with names, which the overlap message relies
                // on.
                ASSERT_NE(widget, nullptr) << name;
                ASSERT_TRUE(widget->ActiveInHierarchy()) << name;
                const platform::Rect r = widget->ScreenRect();
                EXPECT_TRUE(Inside(r, screen)) << name;
                EXPECT_FALSE(Overlap(r, strip)) << name << " covers the scoreboard strip";
                // Comparing with the earlier controls alone meets each pair once: five bowling
                // controls make 10 pairs and eight batting controls make 28.
                for (size_t i = 0; i < rects.size(); ++i)
                    EXPECT_FALSE(Overlap(r, rects[i])) << name << " overlaps " << names[i];
                rects.push_back(r);
            }
            // Readable on a phone: no text of the HUD under 11 pixels.
            ui().ForEachVisible([&](const platform::Widget& w, const platform::Rect&) {
                const auto* text = w.As<platform::Text>();
                // The rfind from position 0 is a test for how the path starts, which leaves out
                // the scoreboard strip's own texts. Empty texts have nothing to read and are
                // passed over.
                if (text && w.Path().rfind("GroundHud", 0) == 0 && !text->GetText().empty()) {
                    EXPECT_GE(text->ScreenFontSize(), 11.0f) << w.Path();
                }
            });
        }
        // Buttons a thumb can hit: at least 40 pixels each way.
        for (const char* name : {"GroundHud/Pause", "GroundHud/LoftRing", "GroundHud/Run"}) {
            // The batting preview was shown last, so the loft ring and the Run button are measured
            // as the batting layout places them.
            const platform::Rect r = ui().Find(name)->ScreenRect();
            EXPECT_GE(std::min(r.width, r.height), 40.0f) << name;
        }
        // The old HUD is taken down and a frame is run before the next pass builds another under
        // the same "GroundHud" path.
        hud.Root()->Destroy();
        engine->Frame();
    }
}

TEST_F(MatchHudTest, TheHudShowsWhatTheGroundSaysAndItsButtonsCallTheGround) {
    ui().SetScreenSize(390, 844);
    bool paused = false;
    MatchHud hud(ui().Root(), *ground, texts, [&] { paused = true; });
    ASSERT_TRUE(RunUntil(
        [&] { return ground->PlayerBowlsWithMeters() && ground->bowlingControls.WaitingForPlayer(); }));
    hud.Refresh();
    EXPECT_TRUE(ui().Find("GroundHud/Bowling")->ActiveInHierarchy());
    EXPECT_FALSE(ui().Find("GroundHud/Timing")->ActiveInHierarchy());
    EXPECT_EQ(ui().Find<platform::Text>("GroundHud/Bowling/Hint")->GetText(), "TAP TO SET THE SPEED");
    // The side button crosses the bowler over until the speed is set.
    ASSERT_TRUE(ui().Find("GroundHud/Side")->ActiveInHierarchy());
    // The side and the caption are kept as copies, because the tap changes the originals they are
    // compared with.
    const std::string side = ground->bowlerSide;
    const std::string caption = ui().Find<platform::Text>("GroundHud/Side/Label")->GetText();
    EXPECT_TRUE(ui().Tap("GroundHud/Side"));
    hud.Refresh();
    EXPECT_NE(ground->bowlerSide, side);
    EXPECT_NE(ui().Find<platform::Text>("GroundHud/Side/Label")->GetText(), caption);
    // This press fixes the speed, so the value shown must match the ground's and the side button
    // must go.
    ground->PlayerMeterPress();
    hud.Refresh();
    EXPECT_FALSE(ui().Find("GroundHud/Side")->ActiveInHierarchy());
    EXPECT_EQ(ui().Find<platform::Text>("GroundHud/Bowling/SpeedValue")->GetText(),
              std::to_string(ground->bowlingControls.BowlingSpeed));

    // The buttons go to the ground.
    EXPECT_TRUE(ui().Tap("GroundHud/Pause"));
    EXPECT_TRUE(paused);
    int runs = 0, cancels = 0;
    ground->onRunPressed = [&] { ++runs; };
    ground->onCancelRunPressed = [&] { ++cancels; };
    // The user is still bowling, so the preview is what brings up the batting controls for the
    // taps below.
    hud.ShowPreview(MatchHud::Preview::Batting);
    EXPECT_TRUE(ui().Tap("GroundHud/Run"));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(ui().Tap("GroundHud/LoftRing"));
    EXPECT_TRUE(ground->GetPowerIconStatus());
    // Called on the ground itself, so this checks that the ground passes the cancel on, not that
    // the Cancel button works.
    ground->CancelRunPressed();
    EXPECT_EQ(cancels, 1);

    // Run and Cancel show as the running step offers them, one at a time.
    hud.ShowPreview(MatchHud::Preview::None);
    // With the preview off, Refresh goes by the ground's own state, and the user has to be batting
    // for these buttons to show.
    ground->battingBy = "user";
    for (const auto& [run, cancel] :
         {std::pair{true, false}, std::pair{false, true}, std::pair{false, false}}) {
        ground->runButtonShown = run;
        ground->cancelButtonShown = cancel;
        hud.Refresh();
        EXPECT_EQ(ui().Find("GroundHud/Run")->ActiveInHierarchy(), run);
        EXPECT_EQ(ui().Find("GroundHud/Cancel")->ActiveInHierarchy(), cancel);
    }
    // The earlier tap switched the loft on, so this second one must switch it off.
    EXPECT_TRUE(ui().Tap("GroundHud/LoftRing"));
    EXPECT_FALSE(ground->GetPowerIconStatus());

    // An appeal, a review or the third umpire clears the batting controls off the screen until it is over.
    for (const auto& [umpire, third, replay] :
         {std::tuple{"waitForReview", "", false}, std::tuple{"", "thirdUmpireReplay", false},
          std::tuple{"", "", true}}) {
        SCOPED_TRACE(std::string(umpire) + third);
        // Each case sets one of the three conditions and leaves the other two blank, so each must
        // hide the controls by itself.
        ground->umpireStatus = umpire;
        ground->thirdUmpireStatus = third;
        ground->replayMode = replay;
        hud.Refresh();
        EXPECT_FALSE(ui().Find("GroundHud/Timing")->ActiveInHierarchy());
    }
    ground->umpireStatus.clear();
    ground->thirdUmpireStatus.clear();
    ground->replayMode = false;
    hud.Refresh();
    // With all three conditions cleared the meter returns, which shows that they were what hid it.
    EXPECT_TRUE(ui().Find("GroundHud/Timing")->ActiveInHierarchy());
    ground->battingBy = "computer";

    // The finger's trail is drawn from where it started to where it is now.
    ground->battingBy = "user";
    ground->swipeTrail[0] = {100.0f, 200.0f};
    ground->swipeTrail[1] = {220.0f, 320.0f};
    // Two points are in use. The HUD spreads its dots between them, so Dot0 must sit on the first
    // and Dot39 on the last, in the same screen pixels as the swipe.
    ground->swipeTrailCount = 2;
    ground->swipeTrailLive = true;
    hud.Refresh();
    const auto centre = [&](const std::string& path) { return ui().Find(path)->ScreenRect().Center(); };
    const platform::Vec2 first = centre("GroundHud/Trail/Dot0"), last = centre("GroundHud/Trail/Dot39");
    EXPECT_NEAR(first.x, 100.0f, 1.0f);
    EXPECT_NEAR(first.y, 200.0f, 1.0f);
    EXPECT_NEAR(last.x, 220.0f, 1.0f);
    EXPECT_NEAR(last.y, 320.0f, 1.0f);
    ground->swipeTrailLive = false;
    // Puts the user back on the bowling side for the meter press in the last step.
    ground->battingBy = "computer";

    // The timing needle runs from the track's left end (the ball at the bowler's end) to its right, and the
    // perfect zone about its middle is as wide as the striker's ability makes it.
    hud.ShowPreview(MatchHud::Preview::Batting);
    const platform::Rect track = ui().Find("GroundHud/Timing/Track")->ScreenRect();
    for (const float meter : {-100.0f, 0.0f, 100.0f}) {
        ground->battingTimingMeter = meter;
        hud.Refresh();
        const float x = ui().Find("GroundHud/Timing/Track/Needle")->ScreenRect().Center().x;
        // The meter's span of -100 to 100 is stretched over the track: 0 gives 100 / 200, the
        // middle, and 100 gives the right end.
        EXPECT_NEAR(x, track.x + track.width * (meter + 100.0f) / 200.0f, 1.0f) << meter;
    }
    ground->btmPerfectValue = 20;
    hud.Refresh();
    const platform::Rect perfect = ui().Find("GroundHud/Timing/Track/Perfect")->ScreenRect();
    // The value reaches to both sides of the middle, so 20 covers 40 of the meter's 200 units, a
    // fifth of the track.
    EXPECT_NEAR(perfect.width, track.width * 40.0f / 200.0f, 1.0f);
    EXPECT_NEAR(perfect.Center().x, track.Center().x, 1.0f);
    hud.ShowPreview(MatchHud::Preview::None);

    // The resume countdown shows its seconds.
    hud.ShowPreview(MatchHud::Preview::None);
    // The speed was set by the earlier press, so this one carries the delivery on, and the wait
    // below lasts until the ground reaches action 2.
    ground->PlayerMeterPress();
    ASSERT_TRUE(RunUntil([&] { return ground->action == 2; }));
    ground->GameIsPaused(true);
    // Resuming starts the countdown. No frame runs before the HUD is read, so the count is still
    // at its full 3.
    ground->GameIsPaused(false);
    hud.Refresh();
    EXPECT_TRUE(ui().Find("GroundHud/Countdown")->ActiveInHierarchy());
    EXPECT_EQ(ui().Find<platform::Text>("GroundHud/Countdown/Text")->GetText(), "3");
}

} // namespace
} // namespace cricket
