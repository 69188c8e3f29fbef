#include "app/match_guide.h"
#include "core/match_services.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "progression/profile_keys.h"
#include "progression/profile_store.h"
#include "tests/ground/ground_test_support.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace cricket {
namespace {

struct GuideCase {
    const char* name;
    int meFirstBatting; // 1: the player bats first, 0: he bowls first
    GuideTopic topic;
    bool tutorialOn;
    std::vector<std::string> titles; // the cards, in order (none when the tutorial is off)
};

class MatchGuideTest : public testing::GroundTest, public ::testing::WithParamInterface<GuideCase> {
protected:
    void SetUp() override {
        PlainPrefs().DeleteKey(prefkey::GuideBattingSeen);
        PlainPrefs().DeleteKey(prefkey::GuideBowlingSeen);
        BuildGround([](platform::Scene&) { CONTROLLER::meFirstBatting = GetParam().meFirstBatting; });
        ground->autoBowlForUser = false;
        CONTROLLER::tutorialToggle = GetParam().tutorialOn ? 1 : 0;
        guide = std::make_unique<MatchGuide>(engine->ui().Root(), *ground, texts, [this](bool hold) {
            holds.push_back(hold);
            ground->GameIsPaused(hold);
        });
    }
    void TearDown() override {
        guide.reset();
        PlainPrefs().DeleteKey(prefkey::GuideBattingSeen);
        PlainPrefs().DeleteKey(prefkey::GuideBowlingSeen);
        GroundTest::TearDown();
    }

    // Frames with the guide looked at each one (as the ground scene does), the player's bowling taps made
    // when the meters wait for them, until `done`.
    bool Play(const std::function<bool()>& done, int maxFrames = 6000) {
        return RunUntil(
            [&] {
                guide->Refresh();
                if (guide->Showing()) ++framesShown;
                if (!guide->Showing() && !ground->gamePaused && ground->PlayerBowlsWithMeters() &&
                    ground->bowlingControls.WaitingForPlayer())
                    ground->PlayerMeterPress();
                return done();
            },
            maxFrames);
    }

    MatchTexts texts;
    std::unique_ptr<MatchGuide> guide;
    std::vector<bool> holds;
    int framesShown = 0;
};

// The first ball the player faces (or bowls) brings the guide's cards with the game stopped; taps turn them
// over; afterwards the match goes on and the cards never come back. With the tutorial off they never come.
TEST_P(MatchGuideTest, ShownOnceOnTheFirstMomentWithTheTutorialOnAndClosedByTaps) {
    const GuideCase& c = GetParam();
    if (!c.tutorialOn) {
        ASSERT_TRUE(Play([&] { return records.size() >= 2; }));
        EXPECT_EQ(framesShown, 0);
        EXPECT_FALSE(MatchGuide::Seen(c.topic));
        EXPECT_TRUE(holds.empty());
        return;
    }
    ASSERT_TRUE(Play([&] { return guide->Showing(); }));
    EXPECT_TRUE(records.empty()) << "before the first ball is played";
    EXPECT_TRUE(MatchGuide::Seen(c.topic));
    EXPECT_EQ(holds, std::vector<bool>{true});
    for (size_t i = 0; i < c.titles.size(); ++i) {
        SCOPED_TRACE(c.titles[i]);
        ASSERT_TRUE(guide->Showing());
        EXPECT_EQ(guide->CurrentTitle(), c.titles[i]);
        // The card waits for the tap with the game stopped.
        const double gameTime = platform::Time().time();
        engine->RunFrames(30);
        EXPECT_EQ(platform::Time().timeScale, 0.0f);
        EXPECT_EQ(platform::Time().time(), gameTime);
        ASSERT_TRUE(engine->ui().Tap("MatchGuide"));
        engine->Frame();
    }
    EXPECT_FALSE(guide->Showing());
    EXPECT_EQ(engine->ui().Find("MatchGuide"), nullptr);
    EXPECT_EQ(holds, (std::vector<bool>{true, false}));
    framesShown = 0;
    ASSERT_TRUE(Play([&] { return records.size() >= 3; }, 20000)) << "the match goes on after the guide";
    EXPECT_EQ(framesShown, 0) << "each part shows once";
}

INSTANTIATE_TEST_SUITE_P(
    Moments, MatchGuideTest,
    ::testing::Values(
        GuideCase{"Batting", 1, GuideTopic::Batting, true, {"Shot direction", "Timing", "Loft"}},
        GuideCase{"Bowling", 0, GuideTopic::Bowling, true, {"Speed", "Swing or spin", "Pitching spot"}},
        GuideCase{"BattingTutorialOff", 1, GuideTopic::Batting, false, {}},
        GuideCase{"BowlingTutorialOff", 0, GuideTopic::Bowling, false, {}}),
    [](const ::testing::TestParamInfo<GuideCase>& c) { return std::string(c.param.name); });

} // namespace
} // namespace cricket
