/*
 * Builds the match HUD over a ground and checks where its widgets stand, when they are up and what
 * they say. The tests steer it in two ways: ShowPreview() puts a chosen set of panels up, or
 * fields of the shared ground are written and Refresh() carries them into the widgets, so a widget
 * is read after the Refresh() that follows the change. Widgets are found by path from the UI root,
 * which is why a test that builds a HUD per screen size or language destroys its root before
 * building the next. The layout tests compare screen rectangles in pixels, and the others compare
 * text and the ground's state.
 */
#include "app/match_hud.h"
#include "core/localised_match_texts.h"
#include "core/match_services.h"
#include "core/scorecards/scorecard_widgets.h"
#include "ground/bowling_controls.h"
#include "ground/ground_view.h"
#include "localisation/languages.h"
#include "localisation/localization_data.h"
#include "localisation/text_ids.h"
#include "platform/camera.h"
#include "platform/prefs.h"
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
        // The player bowls first. With automatic bowling also off, the meters stop and wait for
        // PlayerMeterPress(), which the button test relies on.
        BuildGround([](platform::Scene&) { CONTROLLER::meFirstBatting = 0; });
        ground->autoBowlForUser = false;
    }

    // The strip as the ground shows it, with a long over's balls.
    void BuildStrip() {
        // The strip is rebuilt for the screen size just set. The old one goes first so that a
        // lookup of "MatchStrip" finds the new one.
        if (auto* old = ui().Find("MatchStrip")) old->Destroy();
        auto* holder = ui().Root().AddChild<platform::Widget>("MatchStrip");
        holder->Stretch();
        ScoreboardStripData data;
        data.battingTeam = "HAR";
        data.bowlingTeam = "UPL";
        data.score = "154/7";
        data.overs = "18.4";
        data.batsmen = "Player One* 64(41)\t\tPlayer Two 12(9)";
        // Eight balls, two more than a plain over of six, because a wide and a no-ball are bowled
        // again. The longer row makes the strip harder to fit on a narrow screen.
        data.balls = {"1", "4", "W", "2wd", "0", "6", "1nb", "2"};
        data.message = "Need 20 off 14";
        data.freeHit = true;
        BuildScoreboardStrip(*holder, data);
    }

    platform::Ui& ui() { return engine->ui(); }

    // Strict comparisons let neighbours touch: spans 0 to 10 and 10 to 20 do not overlap, since 10
    // < 10 is false.
    static bool Overlap(const platform::Rect& a, const platform::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    // Allows half a pixel of rounding on each side: on a screen 390 wide, a right edge at 390.4 is
    // inside and one at 390.6 is not.
    static bool Inside(const platform::Rect& inner, const platform::Rect& outer) {
        const float e = 0.5f;
        return inner.x >= outer.x - e && inner.y >= outer.y - e &&
               inner.x + inner.width <= outer.x + outer.width + e &&
               inner.y + inner.height <= outer.y + outer.height + e;
    }

    MatchTexts texts;
};

// For each screen size one HUD is taken through both previews. Each named widget is checked
// against the screen, the strip and the widgets before it in its list, so a pair is compared once.
TEST_F(MatchHudTest, EveryControlFitsPhonesBothWaysAndTheDesktopWithoutOverlaps) {
    struct Screen {
        int width, height;
    };
    // The first two are the same phone held upright and turned on its side.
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
        for (const auto& [preview, names] : {std::pair{MatchHud::Preview::Bowling, bowling},
                                             std::pair{MatchHud::Preview::Batting, batting}}) {
            hud.ShowPreview(preview);
            // Starts empty for each preview, since bowling and batting panels are not up together
            // and may use the same place.
            std::vector<platform::Rect> rects;
            for (const std::string& name : names) {
                platform::Widget* widget = ui().Find("GroundHud/" + name);
                // ASSERT rather than EXPECT, because the pointer is used right below and a missing
                // widget must end the test.
                ASSERT_NE(widget, nullptr) << name;
                ASSERT_TRUE(widget->ActiveInHierarchy()) << name;
                const platform::Rect r = widget->ScreenRect();
                EXPECT_TRUE(Inside(r, screen)) << name;
                EXPECT_FALSE(Overlap(r, strip)) << name << " covers the scoreboard strip";
                // rects[i] belongs to names[i]: a name either adds one rectangle or ends the test,
                // so the two lists stay in step and the message names the right widget.
                for (size_t i = 0; i < rects.size(); ++i)
                    EXPECT_FALSE(Overlap(r, rects[i])) << name << " overlaps " << names[i];
                rects.push_back(r);
            }
            // Readable on a phone: no text of the HUD under 11 pixels.
            ui().ForEachVisible([&](const platform::Widget& w, const platform::Rect&) {
                const auto* text = w.As<platform::Text>();
                // rfind(..., 0) == 0 means the path starts with "GroundHud", which leaves out the
                // strip's own texts. Empty texts have nothing to read and are skipped.
                if (text && w.Path().rfind("GroundHud", 0) == 0 && !text->GetText().empty()) {
                    EXPECT_GE(text->ScreenFontSize(), 11.0f) << w.Path();
                }
            });
        }
        // Buttons a thumb can hit: at least 40 pixels each way.
        for (const char* name : {"GroundHud/Pause", "GroundHud/LoftRing", "GroundHud/Run"}) {
            const platform::Rect r = ui().Find(name)->ScreenRect();
            // The shorter side decides: a button of 90 by 38 fails although it is wide enough. The
            // batting preview is still up here from the loop above.
            EXPECT_GE(std::min(r.width, r.height), 40.0f) << name;
        }
        hud.Root()->Destroy();
        engine->Frame();
    }
}

// One long run on one HUD and one ground, where later steps build on earlier ones: the speed
// locked here stays locked, and the loft switched on here is switched off further down. Moving a
// step means checking the state it leaves behind.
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
    // Copies taken before the tap, to compare with the bowler's side and the button's caption
    // after it.
    const std::string side = ground->bowlerSide;
    const std::string caption = ui().Find<platform::Text>("GroundHud/Side/Label")->GetText();
    EXPECT_TRUE(ui().Tap("GroundHud/Side"));
    hud.Refresh();
    EXPECT_NE(ground->bowlerSide, side);
    EXPECT_NE(ui().Find<platform::Text>("GroundHud/Side/Label")->GetText(), caption);
    // This press locks the speed, which ends the time for changing sides and gives the speed value
    // something to show.
    ground->PlayerMeterPress();
    hud.Refresh();
    EXPECT_FALSE(ui().Find("GroundHud/Side")->ActiveInHierarchy());
    // The locked level's pace, in km/h for the bowler's kind.
    EXPECT_EQ(
        ui().Find<platform::Text>("GroundHud/Bowling/SpeedValue")->GetText(),
        std::to_string(BowlingPaceKmh(ground->currentBowlerType, ground->bowlingControls.BowlingSpeed)));

    // The buttons go to the ground.
    EXPECT_TRUE(ui().Tap("GroundHud/Pause"));
    EXPECT_TRUE(paused);
    int runs = 0, cancels = 0;
    // The callbacks are replaced with counters, so a press can be counted exactly.
    ground->onRunPressed = [&] { ++runs; };
    ground->onCancelRunPressed = [&] { ++cancels; };
    // The player is bowling at this point, so the preview is what brings the batting buttons up to
    // be tapped.
    hud.ShowPreview(MatchHud::Preview::Batting);
    EXPECT_TRUE(ui().Tap("GroundHud/Run"));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(ui().Tap("GroundHud/LoftRing"));
    EXPECT_TRUE(ground->GetPowerIconStatus());
    // Run has the place the two buttons share in this preview, so the cancel goes straight to the
    // ground's method.
    ground->CancelRunPressed();
    EXPECT_EQ(cancels, 1);

    // Run and Cancel show as the running step offers them, one at a time.
    hud.ShowPreview(MatchHud::Preview::None);
    // With the preview off, the ground's own state decides what is up again, and the batting
    // controls need the user to be batting.
    ground->battingBy = "user";
    for (const auto& [run, cancel] :
         {std::pair{true, false}, std::pair{false, true}, std::pair{false, false}}) {
        ground->runButtonShown = run;
        ground->cancelButtonShown = cancel;
        hud.Refresh();
        EXPECT_EQ(ui().Find("GroundHud/Run")->ActiveInHierarchy(), run);
        EXPECT_EQ(ui().Find("GroundHud/Cancel")->ActiveInHierarchy(), cancel);
    }
    // The second tap on the ring, after the one in the preview, turns the loft off again: the ring
    // is a toggle.
    EXPECT_TRUE(ui().Tap("GroundHud/LoftRing"));
    EXPECT_FALSE(ground->GetPowerIconStatus());

    // An appeal, a review or the third umpire clears the batting controls off the screen until it is over.
    for (const auto& [umpire, third, replay] :
         {std::tuple{"waitForReview", "", false}, std::tuple{"", "thirdUmpireReplay", false},
          std::tuple{"", "", true}}) {
        SCOPED_TRACE(std::string(umpire) + third);
        // All three fields are written in each pass, so one reason at a time hides the controls
        // and nothing is left over from the pass before.
        ground->umpireStatus = umpire;
        ground->thirdUmpireStatus = third;
        ground->replayMode = replay;
        hud.Refresh();
        EXPECT_FALSE(ui().Find("GroundHud/Timing")->ActiveInHierarchy());
    }
    ground->umpireStatus.clear();
    ground->thirdUmpireStatus.clear();
    ground->replayMode = false;
    // With the three reasons gone the meter must return, which shows that they were what hid it.
    hud.Refresh();
    EXPECT_TRUE(ui().Find("GroundHud/Timing")->ActiveInHierarchy());
    ground->battingBy = "computer";

    // The finger's trail is drawn from where it started to where it is now.
    ground->battingBy = "user";
    // Two trail points are spread over the dots: Dot0 must lie on the first point and Dot39 on the
    // second, within a pixel.
    ground->swipeTrail[0] = {100.0f, 200.0f};
    ground->swipeTrail[1] = {220.0f, 320.0f};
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
    ground->battingBy = "computer";

    // The timing needle runs from the track's left end (the ball at the bowler's end) to its right, and the
    // perfect zone about its middle is as wide as the striker's ability makes it.
    hud.ShowPreview(MatchHud::Preview::Batting);
    const platform::Rect track = ui().Find("GroundHud/Timing/Track")->ScreenRect();
    for (const float meter : {-100.0f, 0.0f, 100.0f}) {
        ground->battingTimingMeter = meter;
        hud.Refresh();
        const float x = ui().Find("GroundHud/Timing/Track/Needle")->ScreenRect().Center().x;
        // The meter's range of -100 to 100 is mapped onto the track's width. On a track 300 pixels
        // wide, -100 is at the left edge, 0 is 150 pixels in and 100 is at the right edge.
        EXPECT_NEAR(x, track.x + track.width * (meter + 100.0f) / 200.0f, 1.0f) << meter;
    }
    ground->btmPerfectValue = 20;
    hud.Refresh();
    const platform::Rect perfect = ui().Find("GroundHud/Timing/Track/Perfect")->ScreenRect();
    // The value is the zone's reach to either side of the middle: 20 covers -20 to 20, which is 40
    // of the meter's 200 units, or a fifth of the track.
    EXPECT_NEAR(perfect.width, track.width * 40.0f / 200.0f, 1.0f);
    EXPECT_NEAR(perfect.Center().x, track.Center().x, 1.0f);
    hud.ShowPreview(MatchHud::Preview::None);

    // The resume countdown shows its seconds.
    hud.ShowPreview(MatchHud::Preview::None);
    ground->PlayerMeterPress();
    ASSERT_TRUE(RunUntil([&] { return ground->action == 2; }));
    // Letting go of the pause starts the countdown. No frame runs before the Refresh() below, so
    // it still stands at its first figure, 3.
    ground->GameIsPaused(true);
    ground->GameIsPaused(false);
    hud.Refresh();
    EXPECT_TRUE(ui().Find("GroundHud/Countdown")->ActiveInHierarchy());
    EXPECT_EQ(ui().Find<platform::Text>("GroundHud/Countdown/Text")->GetText(), "3");
}

// Points of the run-up and the pitch are projected through the broadcast camera, and none that is
// on the screen above the strip may fall inside a panel that is up.
TEST_F(MatchHudTest, TheBowlersRunUpAndThePitchStayInViewOnPhonesBothWaysAndTheDesktop) {
    struct Screen {
        int width, height;
    };
    const Screen screens[] = {{390, 844}, {844, 390}, {1280, 720}};
    // What is up while the bowler runs in (Run and Cancel come once the ball is hit).
    const std::vector<std::string> panels = {"Bowling",   "Side",     "Timing",
                                             "Direction", "LoftRing", "LoftMeter"};
    for (const Screen s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        ui().SetScreenSize(s.width, s.height);
        BuildStrip();
        const platform::Rect strip = ui().Find("MatchStrip/Scoreboard")->ScreenRect();
        // The broadcast camera of this screen.
        platform::GameObject* object = scene().CreateObject("ProbeCamera");
        auto* camera = object->AddComponent<platform::Camera>();
        camera->SetViewport(static_cast<float>(s.width), static_cast<float>(s.height));
        // The shot depends on the screen's shape, about 0.46 for the upright phone and 2.16 for
        // the turned one, so viewport and shot are set from the same size.
        const CameraShot shot =
            BroadcastShot(static_cast<float>(s.width) / static_cast<float>(s.height), values);
        camera->SetFieldOfView(shot.fieldOfView);
        // The position comes before LookAt(), which turns the camera from where it stands.
        object->SetPosition(shot.position);
        object->LookAt(shot.target);
        // The bowler from his last strides to the crease, on either side of the wicket, his knees and his
        // head; the pitch's length down the middle.
        std::vector<platform::Vec3> points;
        // Starts 8 units behind z = -9.3 and moves in steps of 1. Each step adds six points: three
        // places across by two heights.
        for (float z = -9.3f - 8.0f; z <= -9.3f; z += 1.0f)
            for (const float x : {-1.1f, -0.5f, 1.1f})
                for (const float y : {0.5f, 1.8f})
                    points.emplace_back(x, y, z);
        // Nine points at ground level, from z = -8 to 8.
        for (float z = -8.0f; z <= 8.0f; z += 2.0f)
            points.emplace_back(0.0f, 0.0f, z);
        MatchHud hud(ui().Root(), *ground, texts, [] {});
        int seen = 0;
        for (const MatchHud::Preview preview : {MatchHud::Preview::Bowling, MatchHud::Preview::Batting}) {
            hud.ShowPreview(preview);
            for (const platform::Vec3& p : points) {
                const platform::Vec3 at = camera->WorldToScreenPoint(p);
                // A point behind the camera can still get screen coordinates, so the depth in z
                // must be positive too. Screen y grows downwards: a point level with the strip's
                // top edge or below it has y >= strip.y.
                const bool onScreen = at.z > 0.0f && at.x >= 0.0f && at.y >= 0.0f &&
                                      at.x < static_cast<float>(s.width) &&
                                      at.y < static_cast<float>(s.height);
                // The scoreboard strip has the screen's foot; what is under it is the strip's to cover.
                if (!onScreen || at.y >= strip.y) continue;
                ++seen;
                for (const std::string& name : panels) {
                    const platform::Widget* widget = ui().Find("GroundHud/" + name);
                    // The list holds the panels of both previews, so those that are not up in the
                    // current one are passed over.
                    if (!widget || !widget->ActiveInHierarchy()) continue;
                    const platform::Rect r = widget->ScreenRect();
                    EXPECT_FALSE(at.x >= r.x && at.x <= r.x + r.width && at.y >= r.y &&
                                 at.y <= r.y + r.height)
                        << name << " covers (" << p.x << ", " << p.y << ", " << p.z << ")";
                }
            }
        }
        // Without this count a camera looking elsewhere would pass, as no point would be compared.
        // Both previews add to it, so 12 stands for six points seen in each.
        EXPECT_GE(seen, 12) << "the run-up is on the screen";
        hud.Root()->Destroy();
        object->Destroy();
        engine->Frame();
    }
}

// Needles at both ends, near the middle and in between test the two rules for the grade: it
// follows the needle, but stays within the meter.
TEST_F(MatchHudTest, TheGradeStandsOverTheStoppedNeedle) {
    ui().SetScreenSize(844, 390);
    MatchHud hud(ui().Root(), *ground, texts, [] {});
    hud.ShowPreview(MatchHud::Preview::Batting);
    const platform::Rect meter = ui().Find("GroundHud/Timing")->ScreenRect();
    for (const float needle : {-100.0f, -40.0f, 0.0f, 25.0f, 100.0f}) {
        SCOPED_TRACE(needle);
        ground->battingTimingMeter = needle;
        ground->timingText = "541";
        hud.Refresh();
        const platform::Rect grade = ui().Find("GroundHud/Timing/Grade")->ScreenRect();
        const float x = ui().Find("GroundHud/Timing/Track/Needle")->ScreenRect().Center().x;
        // Centred on the needle unless that would put it past the meter's ends.
        EXPECT_GE(grade.x, meter.x);
        EXPECT_LE(grade.x + grade.width, meter.x + meter.width + 0.5f);
        // For a meter from 0 to 300 and a grade 80 wide, a needle at 150 leaves room on both sides
        // and the grade must be centred on it. At 290 the grade would reach 330, past 292, so it
        // must rest near one of the meter's ends instead.
        if (x - grade.width / 2 > meter.x + 8 && x + grade.width / 2 < meter.x + meter.width - 8)
            EXPECT_NEAR(grade.Center().x, x, 1.0f);
        else
            EXPECT_LE(std::min(std::fabs(grade.x - meter.x),
                               std::fabs(grade.x + grade.width - meter.x - meter.width)),
                      8.0f * ui().Scale() + 1.0f);
    }
}

// Collects the same texts in English and then in Hindi. English has to come first, because the
// second pass compares its words with the saved ones.
TEST_F(MatchHudTest, EveryWordOfTheHudIsInThePlayersLanguage) {
    platform::MemoryPrefStore store;
    LocalizationData table(store);
    const int kHindi = LanguageIndexFromCode("HI").value_or(kEnglish);
    ui().SetScreenSize(390, 844);
    struct Label {
        const char* path;
        int text;
    };
    // The labels that are on the screen whatever the ground says.
    const Label labels[] = {
        {"GroundHud/Bowling/SpeedTitle", textid::HudSpeed}, {"GroundHud/Bowling/SpeedUnit", textid::HudKmh},
        {"GroundHud/FreeHit/Text", textid::HudFreeHit},     {"GroundHud/Run/Label", textid::HudRun},
        {"GroundHud/Cancel/Label", textid::Cancel},         {"GroundHud/LoftRing/Label", textid::HudLoft}};
    std::vector<std::string> english;
    for (const int language : {kEnglish, kHindi}) {
        SCOPED_TRACE(language);
        table.loadLocalizationData(language);
        // Stops here if the language did not load, since the later checks take their expected
        // words from this table.
        ASSERT_EQ(table.languageIndex(), language);
        const LocalisedMatchTexts words(&table);
        MatchHud hud(ui().Root(), *ground, words, [] {});
        hud.ShowPreview(MatchHud::Preview::Bowling);
        // The order matters to the indexes below: 0 to 5 are the labels, 6 is the bowling hint, 7
        // the target line and 8 the timing grade.
        std::vector<std::string> shown;
        for (const Label& label : labels) {
            const std::string text = ui().Find<platform::Text>(label.path)->GetText();
            EXPECT_FALSE(text.empty()) << label.path;
            shown.push_back(text);
        }
        shown.push_back(ui().Find<platform::Text>("GroundHud/Bowling/Hint")->GetText());
        shown.push_back(ui().Find<platform::Text>("GroundHud/Target/Text")->GetText());
        hud.ShowPreview(MatchHud::Preview::Batting);
        // The ground gives the grade as text numbers. The HUD puts the table's word in place of
        // each and keeps the " - " between them.
        ground->timingText = "541 - 542";
        hud.Refresh();
        const std::string grade = ui().Find<platform::Text>("GroundHud/Timing/Grade")->GetText();
        EXPECT_EQ(grade, table.getText(541) + " - " + table.getText(542));
        shown.push_back(grade);
        if (language == kEnglish) {
            english = shown;
            EXPECT_EQ(shown[0], "SPEED");
            EXPECT_EQ(shown[5], "LOFT") << "the table's word in the HUD's capitals";
            EXPECT_EQ(shown[6], "TAP TO SET THE SPEED");
            EXPECT_EQ(shown[7], "TARGET 54   NEED 20 FROM 14");
        } else {
            for (size_t i = 0; i < std::size(labels); ++i)
                EXPECT_EQ(shown[i], table.getText(labels[i].text)) << labels[i].path;
            // Every word differs from the English one; the figures of the chase's line stay.
            for (size_t i = 0; i < shown.size(); ++i)
                EXPECT_NE(shown[i], english[i]) << i;
            // The words of the target line change with the language, but its three figures, 54, 20
            // and 14, must still be there as plain digits.
            EXPECT_NE(shown[7].find("54"), std::string::npos);
            EXPECT_NE(shown[7].find("20"), std::string::npos);
            EXPECT_NE(shown[7].find("14"), std::string::npos);
        }
        // The ground outlives this HUD, so the grade is cleared before the next language's HUD is
        // built on it.
        ground->timingText.clear();
        hud.Root()->Destroy();
        engine->Frame();
    }
}

} // namespace
} // namespace cricket
