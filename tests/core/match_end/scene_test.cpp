// The result screens as components of a ground scene on the headless engine: the match is played to its
// end, the pages are tapped through, and leaving loads the menu scene on the page the result chose.
#include "core/controller/controller.h"
#include "core/game_model.h"
#include "core/headless_match_services.h"
#include "core/match_end/game_over_display.h"
#include "core/match_end/game_over_screen.h"
#include "core/match_end/match_end_results.h"
#include "core/match_end/tournament_records.h"
#include "modes/menu/menu_navigation.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "progression/profile_keys.h"
#include "progression/profile_store.h"
#include "tests/common/engine_fixture.h"

#include <memory>

namespace {

using cricket::CONTROLLER;

cricket::TeamInfo Side(const std::string& name) {
    cricket::TeamInfo team;
    team.teamName = name;
    team.abbrevation = name.substr(0, 3);
    for (int i = 0; i < 11; ++i) {
        cricket::PlayerInfo p;
        p.PlayerName = name + " Player" + std::to_string(i);
        p.BatsmanList.BattingHand = "R";
        p.BowlerList.BowlingHand = "R";
        p.BowlerList.bowlingRank = "0";
        team.PlayerList.push_back(p);
    }
    return team;
}

// What a ground scene holds for this test: the stand-ins, the match and the real result screens.
struct TestGround {
    std::unique_ptr<cricket::HeadlessMatch> headless = std::make_unique<cricket::HeadlessMatch>();
    std::unique_ptr<cricket::MatchEndResults> results;
    cricket::MatchTexts texts;
    cricket::NoTournamentRecords records;
    cricket::GameModel* model = nullptr;
};

// Runs the match's waiting steps every frame, as the ground does.
class Pump : public platform::Component {
public:
    explicit Pump(TestGround& ground) : ground_(ground) {}
    void Update() override { ground_.headless->Pump(*ground_.model); }

private:
    TestGround& ground_;
};

class MatchEndSceneTest : public testing_common::EngineTest {
protected:
    void SetUp() override {
        CONTROLLER::ResetToDefaults();
        cricket::menu::MenuState::Reset();
        stores = cricket::ProfileStores::InMemory();
        engine->scenes().RegisterScene("Ground", [this](platform::Scene& scene) {
            ground = std::make_unique<TestGround>();
            ground->headless->offerAnswer = cricket::HeadlessMatch::OfferAnswer::Decline;
            platform::GameObject* screens = scene.CreateObject("MatchEnd");
            ground->results = std::make_unique<cricket::MatchEndResults>(
                engine->ui().Root(), ground->texts, ground->records, cricket::GameMatchEndHooks(), screens);
            cricket::MatchServices services = ground->headless->services();
            services.results = ground->results.get();
            ground->model =
                scene.CreateObject("GameModel")->AddComponent<cricket::GameModel>(services, random);
            scene.CreateObject("Pump")->AddComponent<Pump>(*ground);
        });
        engine->scenes().RegisterScene("MainMenu", [this](platform::Scene&) {
            menuOpenedOn = cricket::menu::MenuState::screenToDisplay;
            ground.reset();
        });
    }
    void TearDown() override {
        engine->scenes().LoadScene("Test");
        ground.reset();
        stores.reset();
        CONTROLLER::ResetToDefaults();
    }

    void Ball(int runs) {
        cricket::DeliveryReport r;
        r.runsScored = runs;
        r.batsmanID = CONTROLLER::StrikerIndex;
        r.bowlerID = CONTROLLER::CurrentBowlerIndex;
        r.isBoundary = runs == 4;
        ASSERT_TRUE(ground->model->UpdateCurrentBall(r));
        engine->Frame();
    }

    platform::Random random{3};
    std::unique_ptr<cricket::ProfileStores> stores;
    std::unique_ptr<TestGround> ground;
    std::string menuOpenedOn;
};

TEST_F(MatchEndSceneTest, FromTheFirstBallToTheMenuPage) {
    CONTROLLER::TeamList = {Side("Lions"), Side("Tigers")};
    CONTROLLER::myTeamIndex = 0;
    CONTROLLER::opponentTeamIndex = 1;
    CONTROLLER::meFirstBatting = 1;
    CONTROLLER::Overs = {3, 5, 10, 20, 30, 50, 15, 30, 60, 90};
    CONTROLLER::oversSelectedIndex = 0;
    CONTROLLER::difficultyMode = "easy";
    ASSERT_TRUE(engine->scenes().LoadScene("Ground"));
    engine->Frame();
    ASSERT_TRUE(ground && ground->model->AwaitingDelivery());
    // Each screen is a component of the scene, found through its accessor.
    EXPECT_EQ(cricket::GameOverScreen::instance(), &ground->results->gameOver());
    EXPECT_EQ(cricket::GameOverDisplay::instance(), &ground->results->display());

    for (int i = 0; i < 18; ++i)
        Ball(i % 6 == 0 ? 4 : 0);
    platform::Ui& ui = engine->ui();
    ASSERT_TRUE(ui.Tap("TargetScreen/Card/Continue"));
    engine->Frame();
    for (int i = 0; i < 18; ++i)
        Ball(0);
    ASSERT_TRUE(ground->model->MatchOver());

    // A win on easy over 3 overs: 3 fours (12 coins), the opponents' 18 dot balls (36) and 3 maidens (36),
    // 50 result coins; 3 x 40 + 18 x 20 + 3 x 120 + 4 overs x 10 XP, and 1.0 x 300 for the win.
    EXPECT_EQ(cricket::ProtectedPrefs().GetInt(cricket::prefkey::userCoins, -1), 12 + 36 + 36 + 50);
    EXPECT_EQ(cricket::ProtectedPrefs().GetInt(cricket::prefkey::userTickets, -1), 10);
    EXPECT_EQ(cricket::ProtectedPrefs().GetInt(cricket::prefkey::userXP, -1), 120 + 360 + 360 + 40 + 300);

    // Through the four pages and out: the menu scene opens on the landing page.
    for (int page = 0; page < 4; ++page) {
        ASSERT_TRUE(ui.Tap("GameOver/Card/Buttons/Next")) << page;
        engine->Frame();
    }
    EXPECT_EQ(menuOpenedOn, "landingPage");
    EXPECT_EQ(ui.Find("GameOver"), nullptr);
    EXPECT_EQ(cricket::GameOverScreen::instance(), nullptr);
}

} // namespace
