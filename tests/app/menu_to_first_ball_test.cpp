#include "app/app_scenes.h"
#include "app/game_app.h"
#include "app/ground_setup.h"
#include "core/controller/controller.h"
#include "core/game_model.h"
#include "core/save/auto_save.h"
#include "ground/ground_controller.h"
#include "localisation/localization_data.h"
#include "localisation/text_ids.h"
#include "modes/menu/menu_navigation.h"
#include "modes/menu/squad_page.h"
#include "modes/menu/toss_page.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "progression/profile_store.h"
#include "progression/save_player_prefs.h"
#include "tests/common/game_fixture.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using cricket::CONTROLLER;
using cricket::menu::MenuState;
using platform::Vec2;

// The whole game, headless, driven by taps on widget paths: from the main menu's Play button through the
// mode page, overs, team selection, squads and toss to the first ball of a quick match.
class MenuToFirstBallTest : public testing_common::GameTest {
protected:
    void SetUp() override {
        cricket::menu::SquadSetup::Reset();
        // Frames of 0.04 s, the ground's own step, so a delivery takes as few frames as it can.
        StartTheGame(0.04);
    }

    // Text `number` in the loaded language, which must have its own words for it (not empty, not English).
    static std::string Translated(int number, std::string_view english) {
        const std::string text(cricket::LocalizationData::instance()->getText(number));
        EXPECT_FALSE(text.empty()) << number;
        EXPECT_NE(text, english) << number;
        return text;
    }

    cricket::GroundMatch* Match() {
        auto* scene = engine->scenes().Active();
        return scene && scene->name() == cricket::kGroundScene
                   ? scene->FindObjectOfType<cricket::GroundMatch>()
                   : nullptr;
    }

    // Play, quick match, 3 overs, the teams as offered, and on to the squads.
    void SetUpAQuickMatch() {
        cricket::SavePlayerPrefs::SaveUserTickets(10, 0, 10);
        Tap("MainMenu/Play");
        Tap("MainMenu/Modes/Card/Tiles/QuickPlay");
        Tap("MainMenu/EntryFees/Card/Options/Option0");
        ASSERT_TRUE(Showing("MainMenu/TeamSelection"));
        Tap("MainMenu/TeamSelection/Card/Continue");
        ASSERT_TRUE(Showing("MainMenu/Squads"));
    }

    // Flips, calls and decides the toss; true when the user won it.
    bool PlayTheToss() {
        EXPECT_TRUE(RunUntil([&] { return Showing("MainMenu/Toss"); }));
        EXPECT_EQ(MenuState::pageName, "toss");
        engine->input().Swipe(Vec2(640, 660), Vec2(660, 420), 4);
        EXPECT_TRUE(RunUntil([&] { return Showing("MainMenu/Toss/Heads"); }, 120));
        Tap("MainMenu/Toss/Heads");
        auto* toss = cricket::menu::TossPageTWO::instance();
        EXPECT_TRUE(RunUntil([&] {
            return toss->state() == cricket::menu::TossPageTWO::State::Won ||
                   toss->state() == cricket::menu::TossPageTWO::State::Lost;
        }));
        return toss->state() == cricket::menu::TossPageTWO::State::Won;
    }

    // Closes every card the match opens (summary, batting card, bowling card) until `done` holds.
    void CloseCardsUntil(const std::function<bool()>& done, int maxFrames = 900) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            // The first-match guide's cards are passed with a tap, as a player passes them.
            for (const char* card : {"MatchGuide", "MatchCards/AfterOverSummary/Continue",
                                     "MatchCards/BattingCard/Continue", "MatchCards/BowlingCard/Continue"}) {
                if (Showing(card)) {
                    ASSERT_TRUE(ui().Tap(card)) << card;
                    break;
                }
            }
            engine->Frame();
        }
    }

    // When the player bowls, the delivery waits for his two presses on the meters: made here as he would.
    bool BowlWhenAsked() {
        if (Showing("MatchGuide")) ui().Tap("MatchGuide");
        auto* ground = cricket::GroundController::instance();
        if (ground && ground->PlayerBowlsWithMeters() && ground->bowlingControls.WaitingForPlayer())
            ground->PlayerMeterPress();
        return false;
    }

    // Waits for the ground scene and closes the cards before the first ball until the ground is asked to
    // bowl it.
    void PlayToTheFirstBall() {
        ASSERT_TRUE(RunUntil([&] { return Match() != nullptr; }));
        ASSERT_NE(Match()->model(), nullptr);
        CloseCardsUntil([&] { return Match()->DeliveriesAsked() > 0; });
        ASSERT_EQ(Match()->DeliveriesAsked(), 1);
    }
};

TEST_F(MenuToFirstBallTest, TapsFromPlayThroughSquadsAndTossToTheFirstDelivery) {
    SetUpAQuickMatch();
    EXPECT_EQ(MenuState::menuTitle, "PLAYER LIST");
    const int mine = CONTROLLER::myTeamIndex, theirs = CONTROLLER::opponentTeamIndex;
    EXPECT_FALSE(TextAt("MainMenu/Squads/MyTeam/Row0/Name").empty());
    EXPECT_EQ(TextAt("MainMenu/Squads/Opponent/Team"), CONTROLLER::TeamList[theirs].teamName);

    // Rename the fourth batsman in Devanagari through the editor, byte by byte as a keyboard types.
    Tap("MainMenu/Squads/MyTeam/Row3");
    ASSERT_TRUE(Showing("MainMenu/EditPlayer"));
    EXPECT_FALSE(Showing("MainMenu/Squads"));
    for (int i = 0; i < 60; ++i)
        engine->input().InjectKey(platform::Key::Backspace, i % 2 == 0);
    engine->RunFrames(62);
    engine->input().InjectText("अर्जुन");
    engine->RunFrames(2);
    Tap("MainMenu/EditPlayer/Save");
    ASSERT_TRUE(Showing("MainMenu/Squads"));
    EXPECT_EQ(CONTROLLER::TeamList[mine].PlayerList[3].PlayerName, "अर्जुन");
    EXPECT_EQ(TextAt("MainMenu/Squads/MyTeam/Row3/Name"), "अर्जुन");
    EXPECT_TRUE(cricket::menu::SquadSetup::TeamEdited);

    Tap("MainMenu/Squads/Continue");
    ASSERT_FALSE(Showing("MainMenu/Squads/Error")) << TextAt("MainMenu/Squads/Error/Message");
    EXPECT_EQ(CONTROLLER::TeamList[mine].PlayerList[CONTROLLER::TeamList[mine].CaptainIndex].isCaptain, true);
    EXPECT_TRUE(Showing("MainMenu/SquadLoading"));

    const bool won = PlayTheToss();
    if (won) {
        Tap("MainMenu/Toss/Bat");
        EXPECT_EQ(CONTROLLER::meFirstBatting, 1);
    } else {
        Tap("MainMenu/Toss/Continue");
    }
    EXPECT_TRUE(CONTROLLER::SceneIsLoading);
    EXPECT_FALSE(CONTROLLER::GameStartsFromSave);

    PlayToTheFirstBall();
    EXPECT_EQ(CONTROLLER::totalOvers, 3);
    const int batting = CONTROLLER::meFirstBatting == 1 ? mine : theirs;
    EXPECT_EQ(CONTROLLER::BattingTeamIndex, batting);

    // The stand-in ground reports the delivery; the strip shows it and the match is saved.
    ASSERT_TRUE(RunUntil(
        [&] { return BowlWhenAsked() || CONTROLLER::TeamList[batting].currentMatchBalls == 1; }, 1500));
    engine->RunFrames(2);
    EXPECT_TRUE(Showing("MatchStrip/Scoreboard"));
    EXPECT_EQ(TextAt("MatchStrip/Scoreboard/Overs"), "0.1");
    EXPECT_FALSE(cricket::AutoSave::ReadFile(cricket::ProtectedPrefs()).empty());
}

TEST_F(MenuToFirstBallTest, TheBackKeyPausesTheMatchAndTheMatchLeftForTheMenuResumes) {
    SetUpAQuickMatch();
    Tap("MainMenu/Squads/Continue");
    if (PlayTheToss()) {
        Tap("MainMenu/Toss/Bowl");
        EXPECT_EQ(CONTROLLER::meFirstBatting, 0);
    } else {
        Tap("MainMenu/Toss/Continue");
    }
    PlayToTheFirstBall();
    const int batting = CONTROLLER::BattingTeamIndex;
    ASSERT_TRUE(RunUntil(
        [&] { return BowlWhenAsked() || CONTROLLER::TeamList[batting].currentMatchBalls == 1; }, 1500));

    engine->input().InjectBack();
    engine->RunFrames(2);
    ASSERT_TRUE(Showing("GroundPause"));
    EXPECT_TRUE(Match()->Paused());
    // Nothing is bowled while paused.
    engine->RunFrames(200);
    EXPECT_EQ(CONTROLLER::TeamList[batting].currentMatchBalls, 1);
    Tap("GroundPause/Menu");
    ASSERT_TRUE(RunUntil([&] { return engine->scenes().Active()->name() == cricket::kMainMenuScene; }));
    EXPECT_FALSE(cricket::AutoSave::ReadFile(cricket::ProtectedPrefs()).empty());

    // Choosing the quick match again offers the saved one; resuming it carries on from its first ball, with
    // the figures read back from the save rather than left over in memory.
    CONTROLLER::TeamList[batting].currentMatchBalls = 0;
    CONTROLLER::TeamList[batting].currentMatchScores = 0;
    engine->RunFrames(2);
    Tap("MainMenu/Play");
    Tap("MainMenu/Modes/Card/Tiles/QuickPlay");
    ASSERT_TRUE(Showing("MainMenu/IncompleteMatch"));
    Tap("MainMenu/IncompleteMatch/Card/Yes");
    ASSERT_TRUE(RunUntil([&] { return Match() != nullptr; }));
    engine->RunFrames(2);
    EXPECT_EQ(CONTROLLER::TeamList[batting].currentMatchBalls, 1);
    CloseCardsUntil([&] { return BowlWhenAsked() || CONTROLLER::TeamList[batting].currentMatchBalls >= 2; });
    EXPECT_EQ(CONTROLLER::TeamList[batting].currentMatchBalls, 2);
}

// The pages of the chain speak the player's language: Hindi here (language 3).
TEST_F(MenuToFirstBallTest, SquadAndTossPagesShowThePlayersLanguage) {
    auto* texts = cricket::LocalizationData::instance();
    ASSERT_NE(texts, nullptr);
    texts->loadLocalizationData(3);
    const std::string playerList = texts->getText(cricket::textid::PlayerList);
    ASSERT_FALSE(playerList.empty());
    ASSERT_NE(playerList, "PLAYER LIST");
    SetUpAQuickMatch();
    EXPECT_EQ(TextAt("MainMenu/Squads/Title"), playerList);
    EXPECT_EQ(TextAt("MainMenu/Squads/Continue/Label"), texts->getText(cricket::textid::Continue));
    // The team's name and every row's role tag are Hindi words too.
    const std::string team = TextAt("MainMenu/Squads/MyTeam/Team");
    EXPECT_EQ(team,
              texts->getText(texts->FindReference(CONTROLLER::TeamList[CONTROLLER::myTeamIndex].teamName)));
    EXPECT_FALSE(team.empty());
    const std::vector<std::string> roles = {
        texts->getText(cricket::textid::RoleBatter), texts->getText(cricket::textid::RoleBowler),
        texts->getText(cricket::textid::RoleAllRounder), texts->getText(cricket::textid::RoleKeeper)};
    for (int row = 0; row < 11; ++row) {
        const std::string role = TextAt("MainMenu/Squads/MyTeam/Row" + std::to_string(row) + "/Role");
        EXPECT_NE(std::find(roles.begin(), roles.end(), role), roles.end()) << row << " " << role;
    }
    Tap("MainMenu/Squads/Continue");
    ASSERT_TRUE(RunUntil([&] { return Showing("MainMenu/Toss"); }));
    EXPECT_EQ(TextAt("MainMenu/Toss/Title"), texts->getText(cricket::textid::Toss));
    EXPECT_EQ(TextAt("MainMenu/Toss/Heads/Label"), texts->getText(227));
    EXPECT_EQ(TextAt("MainMenu/Toss/Versus"), texts->getText(cricket::textid::Versus));
    texts->loadLocalizationData(1);
}

// Team selection and the player editor opened from the squads read Hindi too, every caption and button.
TEST_F(MenuToFirstBallTest, TeamSelectionAndThePlayerEditorShowThePlayersLanguage) {
    namespace id = cricket::textid;
    auto* texts = cricket::LocalizationData::instance();
    ASSERT_NE(texts, nullptr);
    texts->loadLocalizationData(3);
    const auto expectTexts = [&](const std::string& page,
                                 std::initializer_list<std::pair<const char*, std::string>> rows) {
        for (const auto& [path, text] : rows)
            EXPECT_EQ(TextAt(page + path), text) << path;
    };
    cricket::SavePlayerPrefs::SaveUserTickets(10, 0, 10);
    Tap("MainMenu/Play");
    Tap("MainMenu/Modes/Card/Tiles/QuickPlay");
    Tap("MainMenu/EntryFees/Card/Options/Option0");
    ASSERT_TRUE(Showing("MainMenu/TeamSelection"));
    expectTexts("MainMenu/TeamSelection/Card/",
                {
                    {"MyTeam/Caption", Translated(id::YourTeamCaption, "YOUR TEAM")},
                    {"OppTeam/Caption", Translated(id::OpponentCaption, "OPPONENT")},
                    {"Versus", Translated(id::Versus, "VS")},
                });

    Tap("MainMenu/TeamSelection/Card/Continue");
    ASSERT_TRUE(Showing("MainMenu/Squads"));
    Tap("MainMenu/Squads/MyTeam/Row3");
    ASSERT_TRUE(Showing("MainMenu/EditPlayer"));
    expectTexts("MainMenu/EditPlayer/", {
                                            {"Title", Translated(id::EditPlayerTitle, "EDIT PLAYER")},
                                            {"Captain/Label", Translated(id::EditorCaptain, "CAPTAIN")},
                                            {"Keeper/Label", Translated(id::EditorKeeper, "KEEPER")},
                                            {"BattingLabel", Translated(id::Batting, "Batting")},
                                            {"BatLeft/Label", Translated(id::EditorLeft, "LEFT")},
                                            {"BatRight/Label", Translated(id::EditorRight, "RIGHT")},
                                            {"BowlingLabel", Translated(id::EditorBowlingArm, "BOWLING ARM")},
                                            {"BowlLeft/Label", Translated(id::EditorLeft, "LEFT")},
                                            {"BowlRight/Label", Translated(id::EditorRight, "RIGHT")},
                                            {"Type0/Label", Translated(id::BowlingTypeNone, "NONE")},
                                            {"Type1/Label", Translated(id::BowlingTypeFast, "FAST")},
                                            {"Type2/Label", Translated(id::HudSpin, "SPIN")},
                                            {"Type3/Label", Translated(id::BowlingTypeOff, "OFF")},
                                            {"Type4/Label", Translated(121, "MEDIUM")},
                                            {"Cancel/Label", Translated(166, "CANCEL")},
                                            {"Save/Label", Translated(id::SaveButton, "SAVE")},
                                        });
    texts->loadLocalizationData(1);
}

// A new player who picks Hindi before collecting his gift reads the welcome card in Hindi when the menu
// opens again, and then the toss page's hint and its call to choose.
TEST_F(MenuToFirstBallTest, TheWelcomeCardAndTheTossHintFollowThePlayersLanguage) {
    auto* texts = cricket::LocalizationData::instance();
    ASSERT_NE(texts, nullptr);
    texts->loadLocalizationData(3);
    // As after a language chosen on the settings panel: the menu is opened again.
    engine->scenes().LoadScene(cricket::kMainMenuScene);
    ASSERT_TRUE(RunUntil([&] { return Showing("MainMenu/Welcome/Card/Collect"); }));
    const struct {
        const char* path;
        std::string text;
    } card[] = {
        {"Heading", Translated(cricket::textid::WelcomeHeading, "WELCOME!")},
        {"Message", Translated(cricket::textid::WelcomeGift, "Here is a gift to start your career")},
        {"Coins", "5000 " + Translated(cricket::textid::CoinsWord, "Coins")},
        {"Tickets", "5 " + Translated(533, "Tickets")},
        {"Collect/Label", Translated(cricket::textid::CollectButton, "COLLECT")},
    };
    for (const auto& [path, text] : card)
        EXPECT_EQ(TextAt(std::string("MainMenu/Welcome/Card/") + path), text) << path;
    Tap("MainMenu/Welcome/Card/Collect");
    EXPECT_FALSE(Showing("MainMenu/Welcome"));

    SetUpAQuickMatch();
    Tap("MainMenu/Squads/Continue");
    ASSERT_TRUE(RunUntil([&] { return Showing("MainMenu/Toss/Hint"); }));
    EXPECT_EQ(TextAt("MainMenu/Toss/Hint"),
              Translated(cricket::textid::SwipeToFlip, "Swipe up to flip the coin"));
    engine->input().Swipe(Vec2(640, 660), Vec2(660, 420), 4);
    ASSERT_TRUE(RunUntil([&] { return Showing("MainMenu/Toss/Heads"); }, 120));
    EXPECT_EQ(TextAt("MainMenu/Toss/Line1"), Translated(cricket::textid::CallTheToss, "Call the toss"));
    texts->loadLocalizationData(1);
}

} // namespace
