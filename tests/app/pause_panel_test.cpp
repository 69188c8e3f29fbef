#include "app/app_scenes.h"
#include "app/ground_setup.h"
#include "app/quick_match.h"
#include "core/controller/controller.h"
#include "localisation/localization_data.h"
#include "localisation/text_ids.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "progression/profile_keys.h"
#include "progression/profile_store.h"
#include "tests/common/game_fixture.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using cricket::CONTROLLER;

// A quick match on the real ground from the menu, with the first-match guide and the pause panel as the
// player meets them.
class GroundPanelsTest : public testing_common::GameTest {
protected:
    cricket::GroundMatch* Match() {
        auto* scene = engine->scenes().Active();
        return scene && scene->name() == cricket::kGroundScene
                   ? scene->FindObjectOfType<cricket::GroundMatch>()
                   : nullptr;
    }
    // To the ground, the cards before the first ball closed, until `done`.
    bool PlayUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        return RunUntil(
            [&] {
                if (done()) return true;
                for (const char* card : {"MatchCards/BattingCard/Continue", "MatchCards/BowlingCard/Continue",
                                         "MatchCards/AfterOverSummary/Continue"})
                    if (Showing(card)) ui().Tap(card);
                return false;
            },
            maxFrames);
    }
};

TEST_F(GroundPanelsTest, TheGuideMeetsTheFirstBallFacedOnceAndTheGameWaitsForItsTaps) {
    ASSERT_EQ(CONTROLLER::tutorialToggle, 1) << "a new profile has the tutorial on";
    cricket::StartQuickMatchAtMenu(*engine);
    ASSERT_TRUE(PlayUntil([&] { return Showing("MatchGuide"); }));
    EXPECT_EQ(CONTROLLER::BattingTeamIndex, CONTROLLER::myTeamIndex);
    EXPECT_EQ(platform::Time().timeScale, 0.0f);
    EXPECT_EQ(cricket::PlainPrefs().GetInt(cricket::prefkey::GuideBattingSeen, 0), 1);
    EXPECT_EQ(TextAt("MatchGuide/Card/Title"), cricket::LocalisedText(cricket::textid::GuideShotDirection));
    // The back key turns a card over like a tap, and does not open the pause.
    Back();
    EXPECT_FALSE(Match()->Paused());
    EXPECT_EQ(TextAt("MatchGuide/Card/Title"), cricket::LocalisedText(cricket::textid::GuideTiming));
    Tap("MatchGuide");
    Tap("MatchGuide");
    EXPECT_FALSE(Showing("MatchGuide"));
    ASSERT_TRUE(RunUntil([] { return platform::Time().timeScale > 0.0f; }, 600)) << "the game goes on";
    const int batting = CONTROLLER::BattingTeamIndex;
    ASSERT_TRUE(PlayUntil([&] { return CONTROLLER::TeamList[batting].currentMatchBalls >= 2; }, 6000));
    EXPECT_FALSE(Showing("MatchGuide"));
}

TEST_F(GroundPanelsTest, ThePausePanelShowsTheGuideAgainAndOpensTheSettings) {
    CONTROLLER::tutorialToggle = 0;
    cricket::StartQuickMatchAtMenu(*engine);
    ASSERT_TRUE(PlayUntil([&] { return Match() && Showing("GroundHud"); }));
    Back();
    ASSERT_TRUE(Showing("GroundPause"));
    for (const auto& [button, text] :
         {std::pair{"Resume", cricket::textid::Resume}, std::pair{"HowToPlay", cricket::textid::HowToPlay},
          std::pair{"Settings", cricket::textid::Settings}, std::pair{"Menu", cricket::textid::MenuWord}}) {
        EXPECT_TRUE(Showing(std::string("GroundPause/") + button)) << button;
        EXPECT_EQ(TextAt(std::string("GroundPause/") + button + "/Label"), cricket::LocalisedText(text));
    }

    // How to play: the six cards over the paused game, then the pause panel again.
    Tap("GroundPause/HowToPlay");
    EXPECT_FALSE(Showing("GroundPause"));
    for (int card = 0; card < 6; ++card) {
        ASSERT_TRUE(Showing("MatchGuide")) << card;
        Tap("MatchGuide");
    }
    EXPECT_FALSE(Showing("MatchGuide"));
    EXPECT_TRUE(Showing("GroundPause"));
    EXPECT_TRUE(Match()->Paused());
    EXPECT_EQ(platform::Time().timeScale, 0.0f);

    // Settings: a change is stored at once; the back key closes the panel onto the pause panel.
    Tap("GroundPause/Settings");
    ASSERT_TRUE(Showing("Settings"));
    Tap("Settings/Card/Ambient");
    EXPECT_EQ(CONTROLLER::ambientVal, 0);
    EXPECT_EQ(cricket::ProtectedPrefs().GetString(cricket::prefkey::Settings), "1|0|1|1|0|");
    // A language chosen here relabels the pause panel under it.
    Tap("Settings/Card/Languages/HI");
    EXPECT_EQ(TextAt("Settings/Card/AmbientLabel"), cricket::LocalisedText(cricket::textid::AmbientSound));
    EXPECT_NE(TextAt("Settings/Card/AmbientLabel"), "Ambient sound");
    Back();
    EXPECT_FALSE(Showing("Settings"));
    EXPECT_TRUE(Showing("GroundPause"));
    EXPECT_EQ(TextAt("GroundPause/Resume/Label"), cricket::LocalisedText(cricket::textid::Resume));
    EXPECT_NE(TextAt("GroundPause/Resume/Label"), "RESUME");
    Tap("GroundPause/Resume");
    EXPECT_FALSE(Match()->Paused());
}

} // namespace
