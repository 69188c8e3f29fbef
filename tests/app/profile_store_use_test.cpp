// Every key the game reads or writes, in the store it uses, against the profile's catalogue: the game is run
// headless through its main paths with both stores observed, and each key seen must be the catalogue's, in
// the catalogue's store. A key kept in a store other than the catalogue's is one the maintainers' tool
// shows and sets where the game never looks.
#include "app/app_scenes.h"
#include "app/ground_setup.h"
#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "core/save/auto_save.h"
#include "ground/ground_controller.h"
#include "modes/menu/difficulty_page.h"
#include "modes/menu/squad_page.h"
#include "modes/menu/team_selection.h"
#include "modes/menu/toss_page.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "progression/load_player_prefs.h"
#include "progression/payment_process.h"
#include "progression/profile_catalogue.h"
#include "progression/profile_store.h"
#include "progression/save_player_prefs.h"
#include "tests/common/game_fixture.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

using cricket::CONTROLLER;
using cricket::PlayMode;
using cricket::ProfileKeyUse;
using cricket::ProfileStoreKind;
using platform::Vec2;

// What was done with each key in each store.
class KeyRecorder final : public cricket::ProfileStoreObserver {
public:
    void KeyUsed(ProfileStoreKind store, std::string_view key, ProfileKeyUse use) override {
        uses[{store, std::string(key)}].insert(use);
    }

    std::map<std::pair<ProfileStoreKind, std::string>, std::set<ProfileKeyUse>> uses;
};

std::string Describe(const std::set<ProfileKeyUse>& uses) {
    std::string out;
    for (const ProfileKeyUse use : uses) {
        if (!out.empty()) out += ", ";
        out += use == ProfileKeyUse::Looked ? "looked for"
               : use == ProfileKeyUse::Read ? "read"
               : use == ProfileKeyUse::Set  ? "set"
                                            : "deleted";
    }
    return out;
}

// The start-up looks for the keys that changed store in the store they left, and deletes what it finds
// there; nothing else may touch them there.
bool IsTheMoveAtStartUp(const std::string& key, const std::set<ProfileKeyUse>& uses) {
    const auto& moved = cricket::LoadPlayerPrefs::kKeysThatChangedStore;
    if (std::find(moved.begin(), moved.end(), key) == moved.end()) return false;
    return std::all_of(uses.begin(), uses.end(), [](ProfileKeyUse use) {
        return use == ProfileKeyUse::Looked || use == ProfileKeyUse::Deleted;
    });
}

class ProfileStoreUseTest : public testing_common::GameTest {
protected:
    void SetUp() override {
        cricket::SetProfileStoreObserver(&recorder);
        cricket::menu::SquadSetup::Reset();
        StartTheGame(0.04);
    }
    void TearDown() override {
        GameTest::TearDown();
        cricket::SetProfileStoreObserver(nullptr);
    }

    cricket::GroundMatch* Match() {
        auto* scene = engine->scenes().Active();
        return scene && scene->name() == cricket::kGroundScene
                   ? scene->FindObjectOfType<cricket::GroundMatch>()
                   : nullptr;
    }
    bool OnMenu() {
        const auto* scene = engine->scenes().Active();
        return scene && scene->name() == cricket::kMainMenuScene && Showing("MainMenu/Play");
    }
    void TapIfShowing(const std::string& path) {
        if (Showing(path)) Tap(path);
    }

    // The title page: the welcome gift, the settings panel with each of its controls, the language picker.
    void WalkTheTitlePage() {
        engine->RunFrames(2);
        TapIfShowing("MainMenu/Welcome/Card/Collect");
        Tap("MainMenu/SettingsButton");
        for (const char* control : {"Music", "Ambient", "MusicVolume/Down", "AmbientVolume/Up", "Tutorial",
                                    "Languages/TA", "Languages/EN", "Music", "Ambient", "Tutorial", "Close"})
            TapIfShowing(std::string("MainMenu/Settings/Card/") + control);
        ASSERT_TRUE(RunUntil([&] { return OnMenu() && !Showing("MainMenu/Settings"); }));
        TapIfShowing("MainMenu/LanguageButton");
        Back();
        ASSERT_TRUE(RunUntil([&] { return OnMenu(); }));
    }

    // Every tile of the mode page, each set up as far as the game goes with it today.
    void WalkTheModePage() {
        Tap("MainMenu/Play");
        for (const char* tile : {"T20", "WorldCup", "SuperOver", "SuperChase", "Leagues"}) {
            Tap(std::string("MainMenu/Modes/Card/Tiles/") + tile);
            engine->RunFrames(2);
        }
        for (const char* league : {"NPL", "PAK", "AUS"})
            TapIfShowing(std::string("MainMenu/Modes/plmodes/Card/") + league);
        TapIfShowing("MainMenu/Modes/plmodes/Card/Back");
        Tap("MainMenu/Modes/Card/Tiles/TestMatch");
        engine->RunFrames(2);
        Back();
        ASSERT_TRUE(RunUntil([&] { return OnMenu(); }));
        // The leagues' difficulty is chosen and read back by the pages the leagues open with.
        for (const char* league : {"NPL", "PAK", "AUS"}) {
            CONTROLLER::PlayModeSelected = PlayMode::kNationalLeague;
            cricket::AutoSave::tournamentType = league;
            if (auto* page = cricket::menu::DifficultyPageTWO::instance()) page->HardButtonOnClicked();
            EXPECT_EQ(cricket::menu::TeamSelectionTWO::StoredDifficulty(PlayMode::kNationalLeague, league),
                      "hard");
        }
        // Each mode's and league's remembered teams, difficulty, overs choice and saved match, as its pages
        // read them when it opens.
        for (int mode = 0; mode < cricket::kPlayModeCount; ++mode) {
            for (const char* league : {"NPL", "PAK", "AUS"}) {
                CONTROLLER::PlayModeSelected = mode;
                cricket::AutoSave::tournamentType = league;
                for (const char* superOver : {"bat", "bowl"}) {
                    CONTROLLER::SuperOverMode = superOver;
                    cricket::AutoSave::ReadFile(cricket::ProtectedPrefs());
                }
                cricket::menu::TeamSelectionTWO::RestoreRememberedTeams(mode, league);
                cricket::menu::TeamSelectionTWO::StoredDifficulty(mode, league);
                cricket::PaymentProcess::StoredOversChoice(mode, league);
            }
        }
        CONTROLLER::SuperOverMode = "bat";
        CONTROLLER::PlayModeSelected = PlayMode::kQuickMatch;
        cricket::AutoSave::tournamentType.clear();
    }

    // A quick match of three overs set up by taps, the difficulty chosen, through the toss to the ground.
    void SetUpAQuickMatch() {
        cricket::SavePlayerPrefs::SaveUserTickets(10, 0, 10);
        Tap("MainMenu/Play");
        Tap("MainMenu/Modes/Card/Tiles/QuickPlay");
        TapIfShowing("MainMenu/IncompleteMatch/Card/No");
        Tap("MainMenu/EntryFees/Card/Options/Option0");
        ASSERT_TRUE(Showing("MainMenu/TeamSelection"));
        Tap("MainMenu/TeamSelection/Card/Difficulty/Hard");
        Tap("MainMenu/TeamSelection/Card/Continue");
        ASSERT_TRUE(Showing("MainMenu/Squads"));
        Tap("MainMenu/Squads/Continue");
        ASSERT_TRUE(RunUntil([&] { return Showing("MainMenu/Toss"); }));
        engine->input().Swipe(Vec2(640, 660), Vec2(660, 420), 4);
        ASSERT_TRUE(RunUntil([&] { return Showing("MainMenu/Toss/Heads"); }, 120));
        Tap("MainMenu/Toss/Heads");
        auto* toss = cricket::menu::TossPageTWO::instance();
        ASSERT_TRUE(RunUntil([&] {
            return toss->state() == cricket::menu::TossPageTWO::State::Won ||
                   toss->state() == cricket::menu::TossPageTWO::State::Lost;
        }));
        Tap(toss->state() == cricket::menu::TossPageTWO::State::Won ? "MainMenu/Toss/Bat"
                                                                    : "MainMenu/Toss/Continue");
        ASSERT_TRUE(RunUntil([&] { return Match() && Match()->model(); }));
    }

    // Closes the cards, passes the guide and presses the bowling meters as a player would, until `done`.
    bool PlayUntil(const std::function<bool()>& done, int maxFrames) {
        return RunUntil(
            [&] {
                for (const char* card :
                     {"MatchGuide", "MatchCards/AfterOverSummary/Continue", "MatchCards/BattingCard/Continue",
                      "MatchCards/BowlingCard/Continue", "TargetScreen/Card/Continue"})
                    if (Showing(card)) {
                        ui().Tap(card);
                        break;
                    }
                auto* ground = cricket::GroundController::instance();
                if (ground && ground->PlayerBowlsWithMeters() && ground->bowlingControls.WaitingForPlayer())
                    ground->PlayerMeterPress();
                return done();
            },
            maxFrames);
    }

    KeyRecorder recorder;
};

TEST_F(ProfileStoreUseTest, EveryKeyTheGameUsesIsTheCataloguesInTheCataloguesStore) {
    WalkTheTitlePage();
    WalkTheModePage();

    // A quick match left for the menu half way and resumed, then played to its result pages.
    SetUpAQuickMatch();
    const int batting = CONTROLLER::BattingTeamIndex;
    ASSERT_TRUE(PlayUntil([&] { return CONTROLLER::TeamList[batting].currentMatchBalls >= 2; }, 3000));
    engine->input().InjectBack();
    engine->RunFrames(2);
    Tap("GroundPause/Menu");
    ASSERT_TRUE(RunUntil([&] { return OnMenu(); }));
    Tap("MainMenu/Play");
    Tap("MainMenu/Modes/Card/Tiles/QuickPlay");
    ASSERT_TRUE(Showing("MainMenu/IncompleteMatch"));
    Tap("MainMenu/IncompleteMatch/Card/Yes");
    ASSERT_TRUE(RunUntil([&] { return Match() && Match()->model(); }));

    // The challenge bowler of a super chase keeps his kind over a new over on this ground.
    if (auto* ground = cricket::GroundController::instance()) {
        const int mode = CONTROLLER::PlayModeSelected;
        CONTROLLER::PlayModeSelected = PlayMode::kSuperChase;
        ground->NewOver();
        ground->NewOver();
        CONTROLLER::PlayModeSelected = mode;
    }

    ASSERT_TRUE(PlayUntil([&] { return Showing("GameOver"); }, 60000)) << "the match never ended";
    for (int page = 0; page < 3; ++page)
        Tap("GameOver/Card/Buttons/Next");
    TapIfShowing("GameOver/Card/Buttons/Summary");
    Back();
    ASSERT_TRUE(RunUntil(
        [&] {
            TapIfShowing("GameOver/Card/Buttons/Next");
            return OnMenu();
        },
        600));

    // The next start reads the profile the walk left.
    engine.reset();
    StartTheGame(0.04);

    std::ostringstream problems;
    int checked = 0;
    for (const auto& [where, uses] : recorder.uses) {
        const auto& [store, key] = where;
        const auto info = cricket::FindProfileKey(key);
        ++checked;
        if (!info)
            problems << "\n  '" << key << "' is " << Describe(uses) << " in the " << cricket::StoreName(store)
                     << " store but is not in the catalogue";
        else if (info->store != store && !IsTheMoveAtStartUp(key, uses))
            problems << "\n  '" << key << "' is " << Describe(uses) << " in the " << cricket::StoreName(store)
                     << " store but the catalogue keeps it in the " << cricket::StoreName(info->store)
                     << " one";
    }
    EXPECT_GT(checked, 100) << "the walk reached too little of the game";
    // A key of each part of the walk: the settings, the language, the leagues' pages, the saved match, the
    // super chase over and the result's payout.
    const std::pair<ProfileStoreKind, std::string> expected[] = {
        {ProfileStoreKind::Protected, "Settings"}, {ProfileStoreKind::Plain, "LastUsedLanguage"},
        {ProfileStoreKind::Protected, "npldiff"},  {ProfileStoreKind::Protected, "Exhibition"},
        {ProfileStoreKind::Protected, "CTBowler"}, {ProfileStoreKind::Protected, "LastPaidMatch"},
    };
    for (const auto& where : expected)
        EXPECT_TRUE(recorder.uses.count(where))
            << where.second << " was never used: the walk missed its page";
    EXPECT_TRUE(problems.str().empty()) << "of " << checked << " keys used:" << problems.str();
}

} // namespace
