/*
 * Drives menu navigation through a running engine: pages register a back operation, the back key
 * runs it, and a scene transition fades a loading panel before switching scenes. The page name,
 * header title and back operation are shared static state, while the loader component on the menu
 * object carries out the transition. Injected input is handled as frames run, so each back press
 * is followed by a few frames before the result is checked.
 */
#include "modes/menu/menu_navigation.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "tests/common/engine_fixture.h"
#include "ui/back_key.h"
#include "ui/loading_panel.h"

#include <gtest/gtest.h>

namespace {

using namespace cricket::menu;
using namespace cricket::ui;

class MenuNavigationTest : public testing_common::EngineTest {
protected:
    MenuNavigationTest() {
        // MenuState is static, so it is cleared here and again in the destructor to keep one
        // test's page and back operation out of the next.
        MenuState::Reset();
        engine->scenes().RegisterScene("Other", [](platform::Scene& s) { s.CreateObject("OtherRoot"); });
        auto* object = scene().CreateObject("Menu");
        object->AddComponent<MenuBackKey>();
        loader = object->AddComponent<SceneLoader>();
    }
    ~MenuNavigationTest() override { MenuState::Reset(); }

    SceneLoader* loader = nullptr;
};

TEST_F(MenuNavigationTest, TheBackKeyRunsTheOperationOfTheLastPageThatOpened) {
    std::vector<std::string> backs;
    OpenPage("teamSelection", "TEAM SELECTION", [&] { backs.push_back("team"); });
    OpenPage("squads", "PLAYER LIST", [&] {
        backs.push_back("squad");
        // Going back opens the previous page, which registers its own back operation.
        OpenPage("teamSelection", "TEAM SELECTION", [&] { backs.push_back("team"); });
    });
    EXPECT_EQ(MenuState::pageName, "squads");
    EXPECT_EQ(MenuState::menuTitle, "PLAYER LIST");

    engine->input().InjectBack();
    engine->RunFrames(2);
    engine->input().InjectBack();
    engine->RunFrames(2);
    EXPECT_EQ(backs, (std::vector<std::string>{"squad", "team"}));
    EXPECT_EQ(MenuState::pageName, "teamSelection");

    // A page without a title keeps the header's.
    OpenPage("reselectOvers", "", [] {});
    EXPECT_EQ(MenuState::menuTitle, "TEAM SELECTION");
    ClearBackAction();
    EXPECT_FALSE(RunBackAction());
}

TEST_F(MenuNavigationTest, PanelTransitionFadesThenLoadsTheSceneEvenWhileTheGameIsPaused) {
    // With scaled time stopped, the fade can finish only if it advances on unscaled time.
    platform::Time().timeScale = 0.0f;
    OpenPage("toss", "TOSS", [] { FAIL() << "the back key must not act while a scene loads"; });
    PanelTransition1("Other");
    EXPECT_TRUE(loader->Loading());
    EXPECT_FALSE(HasBackAction());
    auto* panel = engine->ui().Find("LoadingPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_LT(panel->Alpha(), 0.5f);
    engine->input().InjectBack();
    // Three frames are too few for the fade to end, so the old scene must still be active.
    engine->RunFrames(3);
    EXPECT_EQ(engine->scenes().Active()->name(), "Test");
    // A second request during the fade is ignored.
    PanelTransition1("Test");
    // Had the second request replaced the first, the active scene would be "Test" here.
    engine->RunFrames(30);
    EXPECT_EQ(engine->scenes().Active()->name(), "Other");
    EXPECT_EQ(engine->ui().Find("LoadingPanel"), nullptr);
    platform::Time().timeScale = 1.0f;
}

TEST_F(MenuNavigationTest, AnUnknownSceneLeavesTheMenuAsItWas) {
    PanelTransition1("NoSuchScene");
    engine->RunFrames(30);
    EXPECT_EQ(engine->scenes().Active()->name(), "Test");
    EXPECT_FALSE(loader->Loading());
}

} // namespace
