/*
 * Tests the toss rules as plain functions of a draw or a drag, then plays the toss page through
 * simulated swipes and taps. A toss runs from showMe to a swipe, a call of heads or tails, and a
 * won or lost verdict; the winner picks bat or bowl, and the ground is loaded. The page takes its
 * randomness from the engine, so the page tests compare the verdict with the coin the page reports
 * and expect no particular result. Every step needs frames to run before the next widget can be
 * tapped.
 */
#include "core/controller/controller.h"
#include "core/records/team_info.h"
#include "core/save/auto_save.h"
#include "modes/menu/menu_navigation.h"
#include "modes/menu/toss_page.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/ui.h"
#include "progression/profile_store.h"
#include "tests/common/engine_fixture.h"
#include "ui/back_key.h"
#include "ui/loading_panel.h"

#include <array>

#include <gtest/gtest.h>

namespace {

using namespace cricket;
using namespace cricket::menu;
using namespace cricket::ui;
using platform::Vec2;

// The bound is inclusive: draws 0 to 50 are heads, which makes 51 of 100 and leaves 49 for "tail".
TEST(TossRulesTest, CoinDrawsUpToFiftyAreHeads) {
    int heads = 0;
    for (int draw = 0; draw < 100; ++draw) {
        EXPECT_EQ(CoinFor(draw), draw <= 50 ? "heads" : "tail") << draw;
        heads += CoinFor(draw) == "heads";
    }
    EXPECT_EQ(heads, 51);
}

TEST(TossRulesTest, ComputerBatsOnDrawsBelowTwo) {
    // The choice is given as meFirstBatting, so 0 means the computer bats and the user doesn't.
    const std::array<int, 4> meFirstBatting = {0, 0, 1, 1};
    for (int draw = 0; draw < 4; ++draw)
        EXPECT_EQ(ComputerTossChoice(draw), meFirstBatting[draw]) << draw;
}

// The fixed seed makes the run repeatable. With 20000 draws the standard deviation of a share is
// about 0.0035, so a tolerance of 0.015 is over four of them.
TEST(TossRulesTest, DrawsCoverTheirRangesWithTheirOdds) {
    platform::Random random(7);
    int heads = 0, computerBats = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        heads += DrawCoin(random) == "heads";
        computerBats += DrawComputerChoice(random) == 0;
    }
    EXPECT_NEAR(heads / double(kDraws), 0.51, 0.015);
    EXPECT_NEAR(computerBats / double(kDraws), 0.5, 0.015);
}

TEST(TossRulesTest, OnlyAnUpwardSwipeWithinTheConeFlipsTheCoin) {
    struct Case {
        Vec2 from, to;
        bool accepted;
    };
    // Screen y grows downwards, so an upward swipe ends at a smaller y. What counts is the
    // sideways share of the drag's length: 140 across and 300 up gives about 0.42 and passes,
    // while 300 across and 200 up gives about 0.83 and fails.
    const Case cases[] = {
        {{640, 600}, {640, 300}, true},          // straight up the screen
        {{640, 600}, {780, 300}, true},          // leaning right, inside the cone
        {{640, 600}, {540, 300}, true},          // leaning left
        {{640, 600}, {940, 400}, false},         // more sideways than up
        {{640, 300}, {640, 600}, false},         // down the screen
        {{640, 600}, {1000, 600}, false},        // flat
        {{640, 600}, {640, 600}, false},         // no drag at all
        {{640, 600}, {640.000001f, 600}, false}, // shorter than the smallest drag
    };
    for (const Case& c : cases)
        EXPECT_EQ(AcceptTossSwipe(c.from, c.to), c.accepted)
            << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
    // Exactly half sideways is outside (the bounds are strict).
    const float half = 0.5f, up = 0.8660254f;
    EXPECT_FALSE(AcceptTossSwipe({0, 0}, {100 * half, -100 * up}));
}

TEST(TossRulesTest, LostTossLineDropsTheMarkerAndNamesTheChoice) {
    EXPECT_EQ(LostTossLine("# The opponents won the toss and chose to $", "Bat"),
              "The opponents won the toss and chose to Bat");
    // Each "$" of the line is replaced, but a "$" brought in by the choice is left alone; scanning
    // the inserted text again would never end.
    EXPECT_EQ(LostTossLine("$ $", "$x"), "$x $x");
}

// Holds a toss page with two named teams, a scene loader and a stub ground scene that only records
// that it was loaded.
class TossPageTest : public testing_common::EngineTest {
protected:
    TossPageTest() {
        CONTROLLER::ResetToDefaults();
        MenuState::Reset();
        stores = ProfileStores::InMemory();
        for (const char* name : {"Harbour", "Hillside"}) {
            TeamInfo team;
            team.teamName = name;
            // The first three letters, "Har" and "Hil"; the lost-toss line is later checked for
            // the opponent's.
            team.abbrevation = std::string(name).substr(0, 3);
            CONTROLLER::TeamList.push_back(team);
        }
        CONTROLLER::myTeamIndex = 0;
        CONTROLLER::opponentTeamIndex = 1;
        auto* object = scene().CreateObject("Menu");
        object->AddComponent<SceneLoader>();
        toss = object->AddComponent<TossPageTWO>(engine->random());
        toss->Build(engine->ui().Root());
        engine->scenes().RegisterScene("Ground", [this](platform::Scene&) { groundLoaded = true; });
    }
    ~TossPageTest() override {
        CONTROLLER::ResetToDefaults();
        MenuState::Reset();
    }

    // Moves 250 up and only 10 across, well inside the cone, then runs frames so that the page can
    // take in the swipe.
    void SwipeUp() {
        engine->input().Swipe(Vec2(640, 650), Vec2(650, 400), 4);
        engine->RunFrames(8);
    }

    std::unique_ptr<ProfileStores> stores;
    TossPageTWO* toss = nullptr;
    bool groundLoaded = false;
};

// Calls alternate between tails and heads over six rounds. Either verdict may come up, so each
// round works out which one is due from the call and the coin.
TEST_F(TossPageTest, ASwipeOffersTheCallAndTheVerdictFollowsTheCoin) {
    for (int round = 0; round < 6; ++round) {
        // Reaching the toss starts a new match: the mode's older save and its resume flags go.
        AutoSave::WriteFile(ProtectedPrefs(), "<SavedDetail><controller/></SavedDetail>");
        // Both flags are set to true first, so that finding them false shows the page cleared
        // them.
        CONTROLLER::GameStartsFromSave = true;
        CONTROLLER::isFreeHitBall = true;
        toss->showMe();
        engine->RunFrames(2);
        EXPECT_TRUE(AutoSave::ReadFile(ProtectedPrefs()).empty());
        EXPECT_FALSE(CONTROLLER::GameStartsFromSave);
        EXPECT_FALSE(CONTROLLER::isFreeHitBall);
        engine->RunFrames(2);
        ASSERT_EQ(toss->state(), TossPageTWO::State::Swipe);
        EXPECT_EQ(MenuState::pageName, "toss");
        // A sideways drag does nothing.
        engine->input().Swipe(Vec2(300, 400), Vec2(900, 380), 4);
        engine->RunFrames(40);
        // The call buttons appear only after an accepted swipe, so a hidden Heads button shows
        // that the drag was ignored.
        EXPECT_FALSE(engine->ui().Find("Toss/Heads")->ActiveInHierarchy());
        SwipeUp();
        engine->RunFrames(30);
        ASSERT_TRUE(engine->ui().Tap(round % 2 ? "Toss/Heads" : "Toss/Tails"));
        EXPECT_EQ(toss->userCall(), round % 2 ? "heads" : "tail");
        engine->RunFrames(200);
        // Call and coin use the same words, "heads" and "tail", so a plain comparison decides the
        // toss.
        const bool won = toss->userCall() == toss->coinResult();
        EXPECT_EQ(toss->state(), won ? TossPageTWO::State::Won : TossPageTWO::State::Lost);
        // A winner is offered the choice, while a loser is told the opponents' choice and can only
        // continue.
        EXPECT_EQ(engine->ui().Find("Toss/Bat")->ActiveInHierarchy(), won);
        EXPECT_EQ(engine->ui().Find("Toss/Continue")->ActiveInHierarchy(), !won);
        if (!won) {
            EXPECT_EQ(engine->ui().Find<platform::Text>("Toss/Line2")->GetText(), " Hil ");
        }
        toss->HideMe();
    }
}

// A player who swipes as soon as the page comes up flips the coin, however early the press lands.
TEST_F(TossPageTest, ASwipeStartedAsThePageOpensFlipsTheCoin) {
    // With 0 the swipe is injected before the page has had a single frame.
    for (const int framesBefore : {0, 1, 2, 5}) {
        SCOPED_TRACE(framesBefore);
        toss->showMe();
        engine->RunFrames(framesBefore);
        SwipeUp();
        engine->RunFrames(30);
        EXPECT_EQ(toss->state(), TossPageTWO::State::Call);
        EXPECT_TRUE(engine->ui().Find("Toss/Heads")->ActiveInHierarchy());
        toss->HideMe();
        engine->RunFrames(2);
    }
    // A downward drag made while it opens still does nothing.
    toss->showMe();
    // No frame runs between opening and swiping, so this drag meets the page in the same early
    // state as the 0 case above.
    engine->input().Swipe(Vec2(640, 300), Vec2(650, 600), 4);
    engine->RunFrames(40);
    EXPECT_EQ(toss->state(), TossPageTWO::State::Swipe);
}

TEST_F(TossPageTest, BowlAfterAWonTossLoadsTheGroundWithTheUserBowlingFirst) {
    // Keep tossing until the call is right, then bowl.
    for (int round = 0; round < 40 && toss->state() != TossPageTWO::State::Won; ++round) {
        // Heads is called every round and comes up about half the time, so 40 misses in a row are
        // practically impossible. If it did happen, the assertion after the loop would report it.
        toss->showMe();
        engine->RunFrames(2);
        SwipeUp();
        engine->RunFrames(30);
        ASSERT_TRUE(engine->ui().Tap("Toss/Heads"));
        engine->RunFrames(200);
    }
    ASSERT_EQ(toss->state(), TossPageTWO::State::Won);
    ASSERT_TRUE(engine->ui().Tap("Toss/Bowl"));
    // Choosing to bowl means the opponents bat first.
    EXPECT_EQ(CONTROLLER::meFirstBatting, 0);
    EXPECT_TRUE(CONTROLLER::SceneIsLoading);
    EXPECT_EQ(CONTROLLER::Overs[0], 3);
    // The toss must leave no back action behind, or the back key could still act on the page while
    // the ground loads.
    EXPECT_FALSE(HasBackAction());
    // The loading flag is set at the tap, but the scene itself arrives some frames later.
    engine->RunFrames(30);
    EXPECT_TRUE(groundLoaded);
}

} // namespace
