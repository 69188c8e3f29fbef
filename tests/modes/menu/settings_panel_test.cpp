#include "app/app_scenes.h"
#include "core/controller/controller.h"
#include "localisation/localization_data.h"
#include "localisation/text_ids.h"
#include "modes/menu/menu_music.h"
#include "modes/menu/settings_panel.h"
#include "platform/audio.h"
#include "platform/drawing_detail.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "progression/load_player_prefs.h"
#include "progression/profile_keys.h"
#include "progression/profile_store.h"
#include "tests/common/game_fixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using cricket::CONTROLLER;

constexpr const char* kCard = "MainMenu/Settings/Card/";

struct SettingsCase {
    const char* name;
    std::vector<std::string> taps; // widgets of the panel's card, in order
    std::string stored;            // the "Settings" record afterwards
    int music, ambient;
    float musicVolume, ambientVolume;
    int tutorial;
};

std::vector<std::string> Times(int n, const std::string& tap) {
    return std::vector<std::string>(static_cast<size_t>(n), tap);
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class SettingsPanelTest : public testing_common::GameTest,
                          public ::testing::WithParamInterface<SettingsCase> {};

// The panel opens from the title page; its switches and volume steps are stored at once in the "Settings"
// record (five fields each followed by "|", volumes in their shortest decimal form) and read back the same.
TEST_P(SettingsPanelTest, ChangesAreStoredInTheSettingsRecordAndReadBack) {
    const SettingsCase& c = GetParam();
    Tap("MainMenu/SettingsButton");
    ASSERT_TRUE(Showing("MainMenu/Settings"));
    for (const std::string& tap : c.taps)
        Tap(kCard + tap);
    EXPECT_EQ(cricket::ProtectedPrefs().GetString(cricket::prefkey::Settings), c.stored);

    CONTROLLER::bgMusicVal = CONTROLLER::ambientVal = CONTROLLER::tutorialToggle = 7;
    CONTROLLER::menuBgVolume = CONTROLLER::sfxVolume = 0.25f;
    cricket::LoadPlayerPrefs::getSettingsList();
    EXPECT_EQ(CONTROLLER::bgMusicVal, c.music);
    EXPECT_EQ(CONTROLLER::ambientVal, c.ambient);
    EXPECT_EQ(CONTROLLER::menuBgVolume, c.musicVolume);
    EXPECT_EQ(CONTROLLER::sfxVolume, c.ambientVolume);
    EXPECT_EQ(CONTROLLER::tutorialToggle, c.tutorial);
    EXPECT_EQ(TextAt(std::string(kCard) + "MusicVolume/Value"),
              std::to_string(static_cast<int>(c.musicVolume * 100)) + "%");
}

INSTANTIATE_TEST_SUITE_P(
    Records, SettingsPanelTest,
    ::testing::Values(
        SettingsCase{"Unchanged", {}, "1|1|1|1|1|", 1, 1, 1.0f, 1.0f, 1},
        SettingsCase{"HalfNoneTutorialOff",
                     Join(Join(Times(5, "MusicVolume/Down"), Times(12, "AmbientVolume/Down")), {"Tutorial"}),
                     "1|1|0.5|0|0|", 1, 1, 0.5f, 0.0f, 0},
        SettingsCase{"BothOff",
                     {"Music", "Ambient", "AmbientVolume/Down", "MusicVolume/Up"},
                     "0|0|1|0.9|1|",
                     0,
                     0,
                     1.0f,
                     0.9f,
                     1},
        SettingsCase{"ThreeTenths", Times(7, "MusicVolume/Down"), "1|1|0.3|1|1|", 1, 1, 0.3f, 1.0f, 1},
        SettingsCase{
            "OffAndOnAgain", {"Music", "Music", "Tutorial", "Tutorial"}, "1|1|1|1|1|", 1, 1, 1.0f, 1.0f, 1}),
    [](const ::testing::TestParamInfo<SettingsCase>& c) { return std::string(c.param.name); });

class SettingsPanelPageTest : public testing_common::GameTest {
protected:
    // A new profile's welcome card opens over the title page at its first frame; the player closes it.
    void SetUp() override {
        GameTest::SetUp();
        engine->RunFrames(2);
        if (Showing("MainMenu/Welcome")) Back();
        ASSERT_FALSE(Showing("MainMenu/Welcome"));
    }
};

// A language chosen on the panel is loaded and stored at once, the panel speaks it, and the title page
// under it does when the panel closes.
TEST_F(SettingsPanelPageTest, ALanguageChosenRelabelsThePanelAndThePage) {
    Tap("MainMenu/SettingsButton");
    Tap(std::string(kCard) + "Languages/TA");
    EXPECT_EQ(cricket::LocalizationData::instance()->languageIndex(), 7);
    EXPECT_EQ(cricket::PlainPrefs().GetInt(cricket::prefkey::LastUsedLanguage, 1), 7);
    EXPECT_EQ(TextAt(std::string(kCard) + "Heading"), cricket::LocalisedText(cricket::textid::Settings));
    EXPECT_EQ(TextAt(std::string(kCard) + "Music/Label"), cricket::LocalisedText(cricket::textid::SwitchOn));
    EXPECT_NE(TextAt(std::string(kCard) + "Music/Label"), "ON");
    Tap(std::string(kCard) + "Close");
    ASSERT_TRUE(RunUntil([&] { return Showing("MainMenu/Play") && !Showing("MainMenu/Settings"); }));
    engine->RunFrames(2);
    EXPECT_EQ(TextAt("MainMenu/Play/Label"), cricket::LocalisedText(cricket::textid::Play));
    EXPECT_NE(TextAt("MainMenu/Play/Label"), "PLAY");
}

// The back key closes the panel and then does what it did before; switching the tutorial on again brings
// the guide back for the next match.
TEST_F(SettingsPanelPageTest, BackClosesThePanelAndTheTutorialSwitchForgetsTheGuideSeen) {
    cricket::PlainPrefs().SetInt(cricket::prefkey::GuideBattingSeen, 1);
    cricket::PlainPrefs().SetInt(cricket::prefkey::GuideBowlingSeen, 1);
    Tap("MainMenu/SettingsButton");
    Tap(std::string(kCard) + "Tutorial");
    EXPECT_TRUE(cricket::PlainPrefs().HasKey(cricket::prefkey::GuideBattingSeen)) << "off keeps them";
    Tap(std::string(kCard) + "Tutorial");
    EXPECT_FALSE(cricket::PlainPrefs().HasKey(cricket::prefkey::GuideBattingSeen));
    EXPECT_FALSE(cricket::PlainPrefs().HasKey(cricket::prefkey::GuideBowlingSeen));
    Back();
    EXPECT_FALSE(Showing("MainMenu/Settings"));
    EXPECT_TRUE(Showing("MainMenu/Play"));
}

// The graphics switch trades sharpness for speed at once, is kept in the profile, and a stored value the
// game does not know draws sharp.
TEST_F(SettingsPanelPageTest, TheGraphicsSwitchIsAppliedAtOnceAndKept) {
    using platform::DrawingDetail;
    ASSERT_EQ(platform::CurrentDrawingDetail(), DrawingDetail::Sharp);
    Tap("MainMenu/SettingsButton");
    EXPECT_EQ(TextAt(std::string(kCard) + "Graphics/Label"), "SHARP");
    const uint64_t before = platform::DrawingDetailVersion();
    Tap(std::string(kCard) + "Graphics");
    EXPECT_EQ(platform::CurrentDrawingDetail(), DrawingDetail::Fast);
    EXPECT_GT(platform::DrawingDetailVersion(), before);
    EXPECT_EQ(TextAt(std::string(kCard) + "Graphics/Label"), "FAST");
    EXPECT_EQ(cricket::PlainPrefs().GetInt(cricket::prefkey::DrawingDetail, -1), 1);

    struct Stored {
        int value;
        DrawingDetail drawn;
    };
    for (const Stored& stored : {Stored{1, DrawingDetail::Fast}, Stored{0, DrawingDetail::Sharp},
                                 Stored{7, DrawingDetail::Sharp}, Stored{-1, DrawingDetail::Sharp}}) {
        cricket::PlainPrefs().SetInt(cricket::prefkey::DrawingDetail, stored.value);
        cricket::menu::ApplyStoredDrawingDetail();
        EXPECT_EQ(platform::CurrentDrawingDetail(), stored.drawn) << stored.value;
    }
}

// The menu's music follows the music switch and volume as they change: off stops it, on and a new volume
// start the loop at its new loudness.
TEST_F(SettingsPanelPageTest, TheMusicSettingIsHeardAtOnce) {
    auto* silent = dynamic_cast<platform::SilentAudio*>(&platform::Audio());
    ASSERT_NE(silent, nullptr);
    const auto musicPlays = [&](const std::vector<std::string>& taps) {
        int plays = 0;
        float volume = -1.0f;
        for (const std::string& tap : taps) {
            Tap(kCard + tap);
            engine->Frame();
            // The button's click sounds first; the music, when it starts again, after it.
            if (silent->lastClip() == cricket::menu::kMenuMusicClip) {
                ++plays;
                volume = silent->lastVolume();
            }
        }
        return std::pair{plays, volume};
    };
    Tap("MainMenu/SettingsButton");
    EXPECT_EQ(musicPlays({"Music"}), (std::pair{0, -1.0f})) << "off: nothing starts";
    EXPECT_EQ(cricket::menu::MusicLevel(), 0.0f);
    EXPECT_EQ(musicPlays({"Music"}), (std::pair{1, cricket::menu::kMenuMusicVolume}));
    const auto [plays, volume] = musicPlays({"MusicVolume/Down", "MusicVolume/Down"});
    EXPECT_EQ(plays, 2);
    EXPECT_FLOAT_EQ(volume, cricket::menu::kMenuMusicVolume * 0.8f);
    EXPECT_EQ(musicPlays({"Ambient"}).first, 0) << "the ambient switch leaves the music alone";
}

TEST(SteppedVolumeTest, StepsAreWholeTenthsWithinZeroAndOne) {
    struct Case {
        float from;
        int steps;
        float to;
    };
    for (const Case c : {Case{1.0f, 1, 1.0f}, Case{1.0f, -1, 0.9f}, Case{0.0f, -1, 0.0f},
                         Case{0.5f, -2, 0.3f}, Case{0.33f, 1, 0.4f}, Case{0.0f, 25, 1.0f}}) {
        EXPECT_FLOAT_EQ(cricket::menu::SteppedVolume(c.from, c.steps), c.to) << c.from << " " << c.steps;
    }
}

} // namespace
