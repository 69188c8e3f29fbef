/*
 * Drives the real menu on the headless backend, from the title page through the mode, entry fee,
 * team selection and squad pages, and checks both what is shown and what is stored. Taps and the
 * back key go to widgets named by path, and page state is read back from CONTROLLER, MenuState and
 * the preference stores. Saved matches depend on the selected play mode, so a test has to select
 * the mode before it writes or reads one. Tests that loop walk back to the title page at the end
 * of each round, because the next round starts with a tap on Play.
 */
#include "app/app_scenes.h"
#include "app/game_app.h"
#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "core/save/auto_save.h"
#include "localisation/localization_data.h"
#include "localisation/text_ids.h"
#include "modes/menu/entry_fee_confirmation.h"
#include "modes/menu/incomplete_match.h"
#include "modes/menu/menu_navigation.h"
#include "modes/menu/mode_page.h"
#include "modes/menu/team_selection.h"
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
#include "ui/loading_panel.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using cricket::CONTROLLER;
using cricket::PlayMode;
using cricket::menu::MenuState;
using cricket::menu::TeamSelectionTWO;

constexpr const char* kQuickPlay = "MainMenu/Modes/Card/Tiles/QuickPlay";
// A prefix only: the option's position is appended, so "0" gives the first choice on the page.
constexpr const char* kOverOption = "MainMenu/EntryFees/Card/Options/Option";

// The game from its start-up scene to the menu, driven by taps on widget paths.
class MenuFlowTest : public testing_common::GameTest {
protected:
    platform::PrefStore& prot() { return cricket::ProtectedPrefs(); }
    void GiveTickets(int n) { cricket::SavePlayerPrefs::SaveUserTickets(n, 0, n); }
    // Selects quick match first because AutoSave files the match under the current mode. The text
    // is about the least that passes as a readable save, and the mode stays selected afterwards.
    void SaveAQuickMatch() {
        CONTROLLER::PlayModeSelected = PlayMode::kQuickMatch;
        cricket::AutoSave::WriteFile(prot(), "<SavedDetail><controller></controller></SavedDetail>");
    }
    // Must start on the title page. It ends on the entry fee page, or on the unfinished match
    // prompt when a readable save exists.
    void OpenQuickPlay() {
        Tap("MainMenu/Play");
        Tap(kQuickPlay);
    }
};

TEST_F(MenuFlowTest, AQuickMatchIsSetUpFromPlayToTheSquadPageByTaps) {
    // The game starts on the title page, whatever frames pass before the first tap.
    engine->RunFrames(5);
    EXPECT_FALSE(Showing("MainMenu/Modes"));
    GiveTickets(10);
    Tap("MainMenu/Play");
    EXPECT_TRUE(Showing("MainMenu/Modes"));
    Tap(kQuickPlay);
    EXPECT_FALSE(Showing("MainMenu/Modes"));
    ASSERT_TRUE(Showing("MainMenu/EntryFees"));
    EXPECT_EQ(MenuState::pageName, "entryFees");
    // A fee of one is worded in the singular, larger ones in the plural.
    EXPECT_EQ(TextAt(std::string(kOverOption) + "0/Label"), "3 Overs");
    EXPECT_EQ(TextAt(std::string(kOverOption) + "0/Detail"), "Entry fee: 1 Ticket");
    EXPECT_EQ(TextAt(std::string(kOverOption) + "2/Detail"), "Entry fee: 5 Tickets");
    // Quick match offers three lengths, so the fourth option of the shared page stays hidden.
    EXPECT_FALSE(Showing(std::string(kOverOption) + "3"));

    Tap(std::string(kOverOption) + "1");
    ASSERT_TRUE(Showing("MainMenu/TeamSelection"));
    EXPECT_EQ(MenuState::pageName, "teamSelection");
    EXPECT_EQ(MenuState::menuTitle, "TEAM SELECTION");
    // The second option costs 2 tickets, taken as soon as it is chosen: 10 - 2 = 8. The same 2 is
    // kept as the refund, for a player who goes back and chooses again.
    EXPECT_EQ(CONTROLLER::tickets, 8);
    EXPECT_EQ(prot().GetInt("QPPaid"), 1);
    EXPECT_EQ(prot().GetInt("0Refund"), 2);
    EXPECT_EQ(prot().GetInt("QPOvers"), 1);
    EXPECT_EQ(CONTROLLER::oversSelectedIndex, 1);
    EXPECT_GE(CONTROLLER::TeamList.size(), 2u);

    const int before = CONTROLLER::myTeamIndex;
    Tap("MainMenu/TeamSelection/Card/MyTeam/Right");
    EXPECT_NE(CONTROLLER::myTeamIndex, before);
    // The arrow has to step over the opponent's team, or both sides could be the same.
    EXPECT_NE(CONTROLLER::myTeamIndex, CONTROLLER::opponentTeamIndex);
    Tap("MainMenu/TeamSelection/Card/Difficulty/Hard");
    EXPECT_EQ(CONTROLLER::difficultyMode, "hard");
    EXPECT_EQ(prot().GetString("exdiff"), "hard");

    Tap("MainMenu/TeamSelection/Card/Continue");
    EXPECT_FALSE(Showing("MainMenu/TeamSelection"));
    EXPECT_TRUE(Showing("MainMenu/Squads"));
    EXPECT_EQ(MenuState::pageName, "squads");
    // The pair is stored as the two team indices with a bar between them, the player's own first:
    // teams 3 and 0 would give "3|0".
    EXPECT_EQ(prot().GetString("ETM"),
              std::to_string(CONTROLLER::myTeamIndex) + "|" + std::to_string(CONTROLLER::opponentTeamIndex));
    // This mark lives in the plain preferences, not in the protected store that holds the fees and
    // choices.
    EXPECT_EQ(cricket::PlainPrefs().GetInt("userLastPlayed"), 1);
}

// The back key walks the chain back; choosing the overs again costs only the new choice's fee, and the
// difficulty shows Medium again while the stored choice stays.
TEST_F(MenuFlowTest, BackKeyWalksBackAndChoosingAgainNeverChargesTwice) {
    GiveTickets(10);
    OpenQuickPlay();
    Tap(std::string(kOverOption) + "2");
    Tap("MainMenu/TeamSelection/Card/Difficulty/Hard");
    // The third option costs 5, which leaves 5 of the 10 tickets.
    EXPECT_EQ(CONTROLLER::tickets, 5);
    Back();
    EXPECT_TRUE(Showing("MainMenu/EntryFees"));
    EXPECT_FALSE(Showing("MainMenu/TeamSelection"));
    Tap(std::string(kOverOption) + "0");
    // The earlier fee comes back before the new one is taken: 5 + 5 - 1 = 9. Without the refund
    // the balance would be 4.
    EXPECT_EQ(CONTROLLER::tickets, 9);
    // The stored refund now matches the new choice, so a further change would give back 1 and not
    // the earlier 5.
    EXPECT_EQ(prot().GetInt("0Refund"), 1);
    EXPECT_EQ(CONTROLLER::difficultyMode, "medium");
    EXPECT_EQ(prot().GetString("exdiff"), "hard");
    // The first step returns from team selection to the fees and the second to the modes; the
    // third, below, reaches the title page.
    Back();
    Back();
    EXPECT_TRUE(Showing("MainMenu/Modes"));
    Back();
    EXPECT_FALSE(Showing("MainMenu/Modes"));
    EXPECT_TRUE(Showing("MainMenu/Play"));
}

// No tickets are given, so even the cheapest option is out of reach.
TEST_F(MenuFlowTest, APlayerShortOfTheFeeIsToldAndDoesNotEnter) {
    OpenQuickPlay();
    Tap(std::string(kOverOption) + "0");
    EXPECT_TRUE(Showing("MainMenu/EntryFees/ShortOfTickets"));
    EXPECT_EQ(TextAt("MainMenu/EntryFees/ShortOfTickets/Card/Heading"), "Not enough tickets!");
    EXPECT_EQ(TextAt("MainMenu/EntryFees/ShortOfTickets/Card/Message"),
              "You do not have enough tickets for this match");
    EXPECT_FALSE(Showing("MainMenu/TeamSelection"));
    // The keys must be absent, not merely zero: a refused entry writes neither the choice nor the
    // payment.
    EXPECT_FALSE(prot().HasKey("QPOvers"));
    EXPECT_FALSE(prot().HasKey("QPPaid"));
    EXPECT_EQ(CONTROLLER::tickets, 0);
    // The back key closes only the popup and leaves the page beneath it open.
    Back();
    EXPECT_FALSE(Showing("MainMenu/EntryFees/ShortOfTickets"));
    EXPECT_TRUE(Showing("MainMenu/EntryFees"));
}

// Every tile answers; the ones whose pages are still to come say so and leave the mode page open.
TEST_F(MenuFlowTest, TilesOfModesStillToComeShowTheirStateAndNothingBreaks) {
    Tap("MainMenu/Play");
    for (const auto& tile : cricket::menu::GameModeTWO::Tiles()) {
        // Playable tiles would leave the page, and the national league tile opens a panel of its
        // own, which is tested further down.
        if (tile.playable || tile.playMode == PlayMode::kNationalLeague) continue;
        Tap(std::string("MainMenu/Modes/Card/Tiles/") + tile.name);
        EXPECT_TRUE(Showing("MainMenu/Modes")) << tile.name;
        EXPECT_TRUE(Showing("MainMenu/Modes/Toast")) << tile.name;
        EXPECT_EQ(TextAt(std::string("MainMenu/Modes/Card/Tiles/") + tile.name + "/Detail"), "COMING SOON");
    }
    // Long enough for the toast to run out by itself, so that the next toast seen must come from
    // the league panel.
    engine->RunFrames(150);
    EXPECT_FALSE(Showing("MainMenu/Modes/Toast"));

    Tap("MainMenu/Modes/Card/Tiles/Leagues");
    EXPECT_TRUE(Showing("MainMenu/Modes/plmodes"));
    Tap("MainMenu/Modes/plmodes/Card/NPLPak");
    EXPECT_TRUE(Showing("MainMenu/Modes/Toast"));
    // With the league panel open, the back key closes that panel first and not the mode page.
    Back();
    EXPECT_FALSE(Showing("MainMenu/Modes/plmodes"));
    EXPECT_TRUE(Showing("MainMenu/Modes"));
}

TEST_F(MenuFlowTest, ASavedQuickMatchAsksFirstAndYesResumesIt) {
    // The save has to exist before the tile is tapped, since that tap decides between the prompt
    // and the entry fee page.
    SaveAQuickMatch();
    OpenQuickPlay();
    ASSERT_TRUE(Showing("MainMenu/IncompleteMatch"));
    EXPECT_FALSE(Showing("MainMenu/EntryFees"));
    EXPECT_EQ(MenuState::PopupName, "incompletePopup1");
    EXPECT_EQ(TextAt("MainMenu/IncompleteMatch/Card/Heading"), "Unfinished match");
    EXPECT_EQ(TextAt("MainMenu/IncompleteMatch/Card/Message"),
              "You have an unfinished match. Do you want to continue it?");
    EXPECT_EQ(TextAt("MainMenu/IncompleteMatch/Card/Yes/Label"), "YES");
    EXPECT_EQ(TextAt("MainMenu/IncompleteMatch/Card/No/Label"), "NO");

    // Changed while the prompt is already open, to show that Yes takes the overs from the stored
    // choice at the moment of the tap.
    prot().SetInt("QPOvers", 2);
    Tap("MainMenu/IncompleteMatch/Card/Yes");
    EXPECT_TRUE(CONTROLLER::GameStartsFromSave);
    EXPECT_EQ(CONTROLLER::oversSelectedIndex, 2);
    auto* loader = cricket::ui::SceneLoader::instance();
    ASSERT_NE(loader, nullptr);
    // The ground scene is only checked as the loader's pending target; the test ends before any
    // match is played.
    EXPECT_EQ(loader->pendingScene(), cricket::kGroundScene);
    // Resuming does not empty the slot, so the match can still be recovered from it.
    EXPECT_FALSE(cricket::AutoSave::ReadFile(prot()).empty());
}

TEST_F(MenuFlowTest, NoDiscardsTheSavedMatchAndSetsUpANewOne) {
    SaveAQuickMatch();
    // Stands for a fee already paid for the old match. Discarding that match must clear the mark
    // as well, or it would pass to the new one.
    prot().SetInt("QPPaid", 1);
    OpenQuickPlay();
    Tap("MainMenu/IncompleteMatch/Card/No");
    EXPECT_FALSE(Showing("MainMenu/IncompleteMatch"));
    // The page opens even though the player has no tickets, because the balance is tested only
    // when a length is chosen.
    EXPECT_TRUE(Showing("MainMenu/EntryFees"));
    EXPECT_TRUE(cricket::AutoSave::ReadFile(prot()).empty());
    EXPECT_EQ(prot().GetInt("QPPaid"), 0);
    EXPECT_FALSE(CONTROLLER::GameStartsFromSave);
}

TEST_F(MenuFlowTest, CancelKeepsTheSavedMatchAndReturnsToTheModes) {
    SaveAQuickMatch();
    OpenQuickPlay();
    // The back key and the Cancel button must behave alike, so both are tried in turn; neither may
    // drop the save.
    Back();
    EXPECT_FALSE(Showing("MainMenu/IncompleteMatch"));
    EXPECT_TRUE(Showing("MainMenu/Modes"));
    EXPECT_EQ(MenuState::pageName, "landingPage");
    EXPECT_FALSE(cricket::AutoSave::ReadFile(prot()).empty());
    // The menu is already on the mode page here, so the tile is tapped directly instead of going
    // through OpenQuickPlay.
    Tap(kQuickPlay);
    Tap("MainMenu/IncompleteMatch/Card/Cancel");
    EXPECT_TRUE(Showing("MainMenu/Modes"));
    EXPECT_FALSE(cricket::AutoSave::ReadFile(prot()).empty());
}

// A slot that holds no readable match (cut short, or not a match at all) is not offered: it is dropped and
// a new match is set up.
TEST_F(MenuFlowTest, ADamagedSaveIsNotOfferedAndIsDropped) {
    GiveTickets(2);
    // Three kinds of damage: markup that breaks off, text that is not markup, and well-formed
    // markup with a different root element.
    for (const char* damaged : {"<SavedDetail><controller>", "not a match", "<Other/>"}) {
        CONTROLLER::PlayModeSelected = PlayMode::kQuickMatch;
        cricket::AutoSave::WriteFile(prot(), damaged);
        OpenQuickPlay();
        EXPECT_FALSE(Showing("MainMenu/IncompleteMatch")) << damaged;
        EXPECT_TRUE(Showing("MainMenu/EntryFees")) << damaged;
        // The slot is emptied as soon as the damaged save is found, with no answer needed from the
        // player.
        EXPECT_TRUE(cricket::AutoSave::ReadFile(prot()).empty()) << damaged;
        // Two steps, from the fees to the modes and on to the title page, put the menu back where
        // OpenQuickPlay starts.
        Back();
        Back();
    }
}

// Coming back from a match, the menu opens the page it was told, or the mode page for pages still to come.
TEST_F(MenuFlowTest, TheMenuSceneOpensThePageNamedForIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"landingPage", "MainMenu/Modes"},
        {"quickPlay", "MainMenu/EntryFees"},
        {"WCLeague", "MainMenu/Modes"},
        {"TossPage", "MainMenu/Toss"},
    };
    for (const auto& [screen, page] : cases) {
        // The target has to be set before the scene loads, because the menu reads it while
        // starting up.
        MenuState::screenToDisplay = screen;
        engine->scenes().LoadScene(cricket::kMainMenuScene);
        engine->RunFrames(2);
        EXPECT_TRUE(Showing(page)) << screen;
        // The name is used up by one load. If it stayed, the plain load after the loop would open
        // a page instead of the title.
        EXPECT_TRUE(MenuState::screenToDisplay.empty());
    }
    engine->scenes().LoadScene(cricket::kMainMenuScene);
    engine->RunFrames(2);
    EXPECT_FALSE(Showing("MainMenu/Modes"));
}

// The test match's entry: four lengths a day with their fees, no charge on the overs page (the squad page
// pays), a player short of the fee stopped, and arrows that never offer the teams the format leaves out.
TEST_F(MenuFlowTest, TheTestMatchOffersItsLengthsAndNeverTheTeamsItLeavesOut) {
    Tap("MainMenu/Play");
    auto* modes = cricket::menu::GameModeTWO::instance();
    ASSERT_NE(modes, nullptr);
    // Enters the mode through its handler rather than a tile; the frame that follows lets the new
    // page appear before it is checked.
    modes->GetTestMatchState();
    engine->Frame();
    ASSERT_TRUE(Showing("MainMenu/EntryFees"));
    EXPECT_EQ(CONTROLLER::PlayModeSelected, PlayMode::kTestMatch);
    EXPECT_EQ(CONTROLLER::matchType, "test");
    EXPECT_EQ(MenuState::teamType, "TestMatch");
    EXPECT_EQ(TextAt(std::string(kOverOption) + "0/Label"), "15 Overs");
    EXPECT_EQ(TextAt(std::string(kOverOption) + "3/Label"), "90 Overs");
    EXPECT_EQ(TextAt(std::string(kOverOption) + "3/Detail"), "Entry fee: 150 Tickets");

    // The balance is still zero here, so the choice is refused even though this page would not
    // take the fee.
    Tap(std::string(kOverOption) + "0");
    EXPECT_TRUE(Showing("MainMenu/EntryFees/ShortOfTickets"));
    Back();
    GiveTickets(30);
    Tap(std::string(kOverOption) + "0");
    ASSERT_TRUE(Showing("MainMenu/TeamSelection"));
    // Choosing a length only requires that the fee could be paid: the 30 tickets are untouched,
    // unlike in quick match.
    EXPECT_EQ(CONTROLLER::tickets, 30);
    // The first test match length is stored as 6, not 0. The position on the page and the overs
    // index are different numbers in this mode, so code that reads the stored value must not treat
    // it as a position.
    EXPECT_EQ(prot().GetInt("TMOvers"), 6);

    const size_t teams = CONTROLLER::TeamList.size();
    ASSERT_GE(teams, 3u);
    // Each tap moves at least one team on, so twice the size of the list takes both arrows all the
    // way round, past the skipped teams and the ends of the list. Moving them in opposite
    // directions also makes the two choices meet, which tests that they never become equal.
    for (size_t i = 0; i < 2 * teams; ++i) {
        Tap("MainMenu/TeamSelection/Card/MyTeam/Right");
        Tap("MainMenu/TeamSelection/Card/OppTeam/Left");
        const auto& mine = CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::myTeamIndex)];
        const auto& theirs = CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::opponentTeamIndex)];
        EXPECT_FALSE(TeamSelectionTWO::IsSkippedInTestMatch(mine.abbrevation)) << mine.abbrevation;
        EXPECT_FALSE(TeamSelectionTWO::IsSkippedInTestMatch(theirs.abbrevation)) << theirs.abbrevation;
        EXPECT_NE(CONTROLLER::myTeamIndex, CONTROLLER::opponentTeamIndex);
    }
    // Back from a test match's team selection goes to the mode page.
    Back();
    EXPECT_TRUE(Showing("MainMenu/Modes"));
}

TEST_F(MenuFlowTest, TheFeeConfirmationNamesTheLengthTheModeAndTheFee) {
    CONTROLLER::PlayModeSelected = PlayMode::kWorldCup;
    CONTROLLER::oversSelectedIndex = 4;
    // The selected index and the stored one are kept in step, so the lines come out the same
    // whichever of the two is read.
    prot().SetInt("WCOvers", 4);
    auto lines = cricket::menu::EntryFeeConfirmation::CurrentLines();
    EXPECT_EQ(lines.overs, "30 Overs");
    EXPECT_EQ(lines.mode, "WORLD CUP Level");
    EXPECT_EQ(lines.fee, "Entry fee: 60 Tickets");
    CONTROLLER::PlayModeSelected = PlayMode::kQuickMatch;
    CONTROLLER::oversSelectedIndex = 0;
    prot().SetInt("QPOvers", 0);
    // The current mode and length are read at each call, so the wording follows the switch to
    // quick match without reopening anything.
    EXPECT_EQ(cricket::menu::EntryFeeConfirmation::CurrentLines().fee, "Entry fee: 1 Ticket");

    bool confirmed = false;
    auto* popup = cricket::menu::EntryFeeConfirmation::instance();
    ASSERT_NE(popup, nullptr);
    // The action is handed over with each showing and runs only on Yes. It captures a local
    // variable by reference, so it must not be called after the test has ended.
    popup->ShowMe([&] { confirmed = true; });
    engine->Frame();
    EXPECT_TRUE(Showing("MainMenu/EntryFeeConfirmation"));
    Tap("MainMenu/EntryFeeConfirmation/Card/No");
    EXPECT_FALSE(Showing("MainMenu/EntryFeeConfirmation"));
    EXPECT_FALSE(confirmed);
    // No has dismissed the first request, so the popup gets its action anew before Yes is tried.
    popup->ShowMe([&] { confirmed = true; });
    Tap("MainMenu/EntryFeeConfirmation/Card/Yes");
    EXPECT_TRUE(confirmed);
    EXPECT_FALSE(Showing("MainMenu/EntryFeeConfirmation"));
}

// Starting a World Cup again: its saved match and its progress go, other modes keep theirs.
TEST_F(MenuFlowTest, RestartingATournamentDiscardsItsMatchAndProgress) {
    CONTROLLER::PlayModeSelected = PlayMode::kWorldCup;
    // Written while World Cup is selected, so it goes into that mode's slot. The quick match saved
    // next goes into another one.
    cricket::AutoSave::WriteFile(prot(), "<SavedDetail/>");
    SaveAQuickMatch();
    // SaveAQuickMatch has switched the mode, and the prompt acts on the selected one. Without this
    // line the wrong match would be at stake.
    CONTROLLER::PlayModeSelected = PlayMode::kWorldCup;
    prot().SetString("worldcup", "0|3|1");
    prot().SetInt("WCPaid", 1);
    auto* prompt = cricket::menu::IncompleteMatchTWO::instance();
    ASSERT_NE(prompt, nullptr);
    prompt->showMe();
    engine->Frame();
    // For a tournament the same object opens the restart page, with a warning about lost progress.
    ASSERT_TRUE(Showing("MainMenu/RestartTournament"));
    EXPECT_EQ(TextAt("MainMenu/RestartTournament/Card/Heading"), "Restart tournament");
    EXPECT_EQ(TextAt("MainMenu/RestartTournament/Card/Message"),
              "Starting again clears your progress in this tournament. Do you want to start again?");
    EXPECT_EQ(TextAt("MainMenu/RestartTournament/Card/No/Label"), "CANCEL");
    Tap("MainMenu/RestartTournament/Card/Yes");
    EXPECT_FALSE(Showing("MainMenu/RestartTournament"));
    // World Cup is still selected, so this reads its slot; the last check selects quick match
    // first to reach the other.
    EXPECT_TRUE(cricket::AutoSave::ReadFile(prot()).empty());
    // The progress and payment keys are removed altogether, so the tournament starts as if it had
    // not been entered.
    EXPECT_FALSE(prot().HasKey("worldcup"));
    EXPECT_FALSE(prot().HasKey("WCPaid"));
    EXPECT_TRUE(Showing("MainMenu/EntryFees"));
    CONTROLLER::PlayModeSelected = PlayMode::kQuickMatch;
    EXPECT_FALSE(cricket::AutoSave::ReadFile(prot()).empty());
}

// The pages take their texts from the chosen language each time they open.
TEST_F(MenuFlowTest, ThePagesShowTheChosenLanguage) {
    auto* texts = cricket::LocalizationData::instance();
    ASSERT_NE(texts, nullptr);
    texts->loadLocalizationData(3);
    const std::string quickMatch = texts->getText(1);
    ASSERT_FALSE(quickMatch.empty());
    // Guards against a load that silently kept English, in which case the comparisons below would
    // prove nothing about the language.
    ASSERT_NE(quickMatch, "QUICK MATCH");
    GiveTickets(3);
    OpenQuickPlay();
    EXPECT_EQ(TextAt("MainMenu/EntryFees/Card/Heading"), texts->getText(128));
    // Returns to the mode page, whose labels can be read only while it is showing.
    Back();
    EXPECT_EQ(TextAt(std::string(kQuickPlay) + "/Label"), quickMatch);
    EXPECT_EQ(TextAt("MainMenu/Modes/Back/Label"), texts->getText(14));
    Tap(kQuickPlay);
    Tap(std::string(kOverOption) + "0");
    EXPECT_EQ(TextAt("MainMenu/TeamSelection/Card/Difficulty/Medium/Label"), texts->getText(121));
    // Goes back to English, which the literal texts in the other tests expect.
    texts->loadLocalizationData(1);
}

// The note on the tiles of the modes still to come, and their toast, are in the chosen language.
TEST_F(MenuFlowTest, ComingSoonIsInTheChosenLanguage) {
    auto* texts = cricket::LocalizationData::instance();
    ASSERT_NE(texts, nullptr);
    // English comes last on purpose: the final check needs it, and the language is left as the
    // other tests expect it.
    for (const int language : {3, 1}) {
        texts->loadLocalizationData(language);
        const std::string comingSoon = texts->getText(cricket::textid::ComingSoon);
        ASSERT_FALSE(comingSoon.empty());
        Tap("MainMenu/Play");
        for (const auto& tile : cricket::menu::GameModeTWO::Tiles()) {
            if (tile.playable || tile.playMode == PlayMode::kNationalLeague) continue;
            EXPECT_EQ(TextAt(std::string("MainMenu/Modes/Card/Tiles/") + tile.name + "/Detail"), comingSoon);
            Tap(std::string("MainMenu/Modes/Card/Tiles/") + tile.name);
            // The text is read after every tap, so a toast still showing from the tile before must
            // carry the right wording too.
            EXPECT_EQ(TextAt("MainMenu/Modes/Toast/Text"), comingSoon) << tile.name;
        }
        Tap("MainMenu/Modes/Card/Tiles/Leagues");
        EXPECT_EQ(TextAt("MainMenu/Modes/plmodes/Card/NPLPak/Detail"), comingSoon);
        // The first step closes the league panel and the second leaves the mode page, ready for
        // the tap on Play in the next round.
        Back();
        Back();
    }
    EXPECT_EQ(texts->getText(cricket::textid::ComingSoon), "COMING SOON");
}

// On a phone held upright and on wide screens, every button of each page lies on the screen.
TEST_F(MenuFlowTest, EveryPagesButtonsStayOnScreenUprightAndSideways) {
    GiveTickets(10);
    for (const platform::Vec2 size : {platform::Vec2(390, 844), platform::Vec2(1280, 720),
                                      platform::Vec2(844, 390), platform::Vec2(1920, 1080)}) {
        // The frames after the change let the layout follow the new size before anything is
        // measured.
        backend->SetScreenSize(size);
        engine->RunFrames(2);
        const auto allOnScreen = [&](const std::string& pagePath) {
            auto* page = ui().Find(pagePath);
            // A fatal assertion leaves only this lambda, so a page that is missing fails the test
            // while the remaining pages are still checked.
            ASSERT_NE(page, nullptr);
            // Walks the widget tree with its own stack; the order of the visits doesn't matter,
            // since each button is judged alone.
            std::vector<const platform::Widget*> stack{page};
            while (!stack.empty()) {
                const platform::Widget* w = stack.back();
                stack.pop_back();
                // Skipping before the children are pushed drops the whole hidden branch, so closed
                // popups are not measured.
                if (!w->ActiveInHierarchy()) continue;
                if (w->Kind() == platform::WidgetKind::Button) {
                    const platform::Rect r = w->ScreenRect();
                    // Half a pixel of tolerance on each side allows for rounding in the scaled
                    // layout. On a screen 390 wide, a right edge at 390.4 passes and one at 391
                    // fails.
                    EXPECT_GE(r.x, -0.5f) << w->Path() << " at " << size.x << "x" << size.y;
                    EXPECT_GE(r.y, -0.5f) << w->Path() << " at " << size.x << "x" << size.y;
                    EXPECT_LE(r.x + r.width, size.x + 0.5f) << w->Path() << " at " << size.x << "x" << size.y;
                    EXPECT_LE(r.y + r.height, size.y + 0.5f)
                        << w->Path() << " at " << size.x << "x" << size.y;
                }
                for (size_t i = 0; i < w->ChildCount(); ++i)
                    stack.push_back(w->Child(i));
            }
        };
        Tap("MainMenu/Play");
        engine->RunFrames(1);
        allOnScreen("MainMenu/Modes");
        Tap(kQuickPlay);
        engine->RunFrames(1);
        allOnScreen("MainMenu/EntryFees");
        // The cheapest length costs 1 ticket, so the 10 given at the start cover all four screen
        // sizes.
        Tap(std::string(kOverOption) + "0");
        engine->RunFrames(1);
        allOnScreen("MainMenu/TeamSelection");
        // Three steps back, through the fees and the modes to the title page, so that the next
        // size can start with Play.
        Back();
        Back();
        Back();
    }
}

} // namespace
