/*
 * Starts the whole game on a headless backend with its profile in a temporary folder, then works
 * the main menu by widget path, by pointer and by the back key. Every test begins at the menu as a
 * new player, with the welcome card up. Results are read back from the widgets, from CONTROLLER or
 * from the profile on disk. Input and screen sizes only take effect as frames run, so the tests
 * step the engine before they look.
 */
#include "app/app_scenes.h"
#include "app/game_app.h"
#include "core/controller/controller.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "progression/save_player_prefs.h"
#include "tests/common/temp_folder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder has to be set before the game starts, because start-up already writes the
        // profile.
        platform::SetDataFolder(data.path());
        auto headless = std::make_unique<platform::HeadlessBackend>();
        // The engine takes over the backend on the next line, so this plain pointer is taken
        // first. It is good only as long as that engine lives.
        backend = headless.get();
        engine = cricket::StartGame(std::move(headless));
        ASSERT_TRUE(cricket::RunUntilMainMenu(*engine));
    }
    platform::Widget* Modes() { return engine->ui().Find("MainMenu/Modes"); }

    void TearDown() override {
        // The engine goes first, so anything it may write while closing still lands in the
        // temporary folder.
        engine.reset();
        platform::SetDataFolder({});
    }

    // Declared before the engine and so destroyed after it, even if TearDown did not run.
    testing_common::TempFolder data;
    platform::HeadlessBackend* backend = nullptr;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(MainMenuTest, StartUpGoesFromPreloaderToTheMenuWithTheTitle) {
    EXPECT_EQ(engine->scenes().Active()->name(), cricket::kMainMenuScene);
    EXPECT_EQ(engine->ui().Find("Preloader"), nullptr);
    auto* title = engine->ui().Find<platform::Text>("MainMenu/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "Willow Cricket");
}

TEST_F(MainMenuTest, PlayButtonOpensTheModePageAndBackClosesIt) {
    ASSERT_NE(Modes(), nullptr);
    // Find returns hidden widgets as well, so a closed page is one that is there but not active.
    EXPECT_FALSE(Modes()->ActiveInHierarchy());
    EXPECT_TRUE(engine->ui().Tap("MainMenu/Play"));
    engine->Frame();
    EXPECT_TRUE(Modes()->ActiveInHierarchy());

    // The page's own button, then the device back key.
    EXPECT_TRUE(engine->ui().Tap("MainMenu/Modes/Back"));
    // No frame runs between the tap and this check: a tap by path does its work at once.
    EXPECT_FALSE(Modes()->ActiveInHierarchy());
    EXPECT_TRUE(engine->ui().Tap("MainMenu/Play"));
    // The back key goes in as input, so unlike a tap by path it needs frames before the page
    // reacts.
    engine->input().InjectBack();
    engine->RunFrames(2);
    EXPECT_FALSE(Modes()->ActiveInHierarchy());
}

TEST_F(MainMenuTest, ButtonsOfAHiddenPageCannotBeTapped) {
    // A button that exists on a closed page and one that does not exist get the same answer,
    // false.
    EXPECT_FALSE(engine->ui().Tap("MainMenu/Modes/Back"));
    EXPECT_FALSE(engine->ui().Tap("MainMenu/NoSuchButton"));
}

TEST_F(MainMenuTest, APointerTapOnThePlayButtonWorksLikeATapByPath) {
    // A new player's welcome card covers the menu until its gift is collected.
    engine->Frame();
    auto* welcome = engine->ui().Find("MainMenu/Welcome");
    ASSERT_NE(welcome, nullptr);
    ASSERT_TRUE(welcome->ActiveInHierarchy());
    auto* play = engine->ui().Find("MainMenu/Play");
    ASSERT_NE(play, nullptr);
    // A tap by path reaches Play even under the card, as the page test above shows. A pointer tap
    // goes to whatever lies on top at that point.
    engine->input().Tap(play->ScreenRect().Center());
    engine->RunFrames(3);
    EXPECT_FALSE(Modes()->ActiveInHierarchy()) << "the card takes the tap";
    engine->input().Tap(engine->ui().Find("MainMenu/Welcome/Card/Collect")->ScreenRect().Center());
    engine->RunFrames(3);
    EXPECT_FALSE(welcome->ActiveInHierarchy());
    // Five, not ten: the gift is given once for the one tap that reached its button.
    EXPECT_EQ(cricket::CONTROLLER::tickets, 5);
    engine->input().Tap(play->ScreenRect().Center());
    engine->RunFrames(3);
    EXPECT_TRUE(Modes()->ActiveInHierarchy());
}

TEST_F(MainMenuTest, StartUpMakesTheProfileOnceAndReadsItBackNextTime) {
    EXPECT_TRUE(cricket::CONTROLLER::newUser);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "profile.protected"));
    engine.reset();
    // The statics survive the engine. Without this reset the second start could pass on values
    // left in memory, not on what it read from the profile.
    cricket::CONTROLLER::ResetToDefaults();

    engine = cricket::StartGame(std::make_unique<platform::HeadlessBackend>());
    ASSERT_TRUE(cricket::RunUntilMainMenu(*engine));
    EXPECT_FALSE(cricket::CONTROLLER::newUser);
}

// Phones upright and sideways, and desktop windows: the title card and the Play button stay apart and both
// stay on the screen.
TEST_F(MainMenuTest, TitleCardAndPlayButtonStayApartOnEveryScreenShape) {
    for (const platform::Vec2 size :
         {platform::Vec2(390, 844), platform::Vec2(844, 390), platform::Vec2(1280, 720),
          platform::Vec2(1920, 1080), platform::Vec2(1024, 768)}) {
        backend->SetScreenSize(size);
        engine->RunFrames(2);
        const platform::Rect card = engine->ui().Find("MainMenu/Card")->ScreenRect();
        const platform::Rect play = engine->ui().Find("MainMenu/Play")->ScreenRect();
        // A clear gap, not just no overlap: the card's shadow reaches below its edge.
        EXPECT_GE(play.y - (card.y + card.height), 16.0f * engine->ui().Scale()) << size.x << "x" << size.y;
        EXPECT_GE(play.y, 0.0f);
        EXPECT_LE(play.y + play.height, size.y) << size.x << "x" << size.y;
    }
}

// The title page shows the wallet, and every change of a balance reaches it by the next frame: the new
// player's gift, a grant, a payment.
TEST_F(MainMenuTest, TheWalletStripFollowsEveryChangeOfTheBalances) {
    engine->Frame();
    const auto text = [&](const char* path) {
        const auto* t = engine->ui().Find<platform::Text>(std::string("MainMenu/Wallet/") + path + "/Value");
        // A missing widget gives a text that fails the comparison and can be read in the report,
        // where a null pointer would crash the test.
        return t ? t->GetText() : std::string("(missing)");
    };
    ASSERT_TRUE(engine->ui().Find("MainMenu/Wallet")->ActiveInHierarchy());
    EXPECT_EQ(text("Coins"), "0");
    EXPECT_EQ(text("Tickets"), "0");
    ASSERT_TRUE(engine->ui().Tap("MainMenu/Welcome/Card/Collect"));
    engine->Frame();
    EXPECT_EQ(text("Coins"), "5,000");
    EXPECT_EQ(text("Tickets"), "5");

    struct Change {
        int coins, tickets;
        const char* shownCoins;
        const char* shownTickets;
    };
    // The rows build on each other from 5,000 coins and 5 tickets. 5,000 + 250 is 5,250, and
    // taking 5,300 from that would be 50 below nothing, so 0 is shown. The tickets go 5, 15, 12.
    const Change changes[] = {{250, 0, "5,250", "5"}, {0, 10, "5,250", "15"}, {-5300, -3, "0", "12"}};
    for (const Change& c : changes) {
        // Each call gets the signed change, then its size as a loss and as a gain, one of them 0:
        // a change of -5300 is passed as -5300, 5300, 0.
        if (c.coins)
            cricket::SavePlayerPrefs::SaveUserCoins(c.coins, c.coins < 0 ? -c.coins : 0,
                                                    c.coins > 0 ? c.coins : 0);
        if (c.tickets)
            cricket::SavePlayerPrefs::SaveUserTickets(c.tickets, c.tickets < 0 ? -c.tickets : 0,
                                                      c.tickets > 0 ? c.tickets : 0);
        engine->Frame();
        EXPECT_EQ(text("Coins"), c.shownCoins) << c.coins;
        EXPECT_EQ(text("Tickets"), c.shownTickets) << c.tickets;
    }
}

// The strip keeps to its corner: clear of the title card and of the settings and language buttons, which
// stay on the screen, on every screen shape.
TEST_F(MainMenuTest, TheWalletStripStaysClearOfTheTitleAndTheCornerButtons) {
    const auto apart = [](const platform::Rect& a, const platform::Rect& b) {
        // Two rectangles are apart when one ends before the other begins on either axis. Touching
        // edges count as apart: one ending at x = 100 is clear of one starting at 100.
        return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    };
    for (const platform::Vec2 size :
         {platform::Vec2(390, 844), platform::Vec2(844, 390), platform::Vec2(1280, 720)}) {
        backend->SetScreenSize(size);
        engine->RunFrames(2);
        const platform::Rect wallet = engine->ui().Find("MainMenu/Wallet")->ScreenRect();
        EXPECT_GE(wallet.x, 0.0f);
        EXPECT_GE(wallet.y, 0.0f);
        for (const char* other : {"MainMenu/Card", "MainMenu/LanguageButton", "MainMenu/SettingsButton"}) {
            const platform::Widget* widget = engine->ui().Find(other);
            ASSERT_NE(widget, nullptr) << other;
            const platform::Rect r = widget->ScreenRect();
            EXPECT_TRUE(apart(wallet, r)) << other << " at " << size.x << "x" << size.y << ": " << r.x << ","
                                          << r.y << " " << r.width << "x" << r.height;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= size.x && r.y + r.height <= size.y)
                << other << " leaves the " << size.x << "x" << size.y << " screen";
        }
    }
}

// The welcome card's lines and its button stand apart, inside the card, on every screen shape.
TEST_F(MainMenuTest, TheWelcomeCardsLinesStayClearOfItsButton) {
    // Listed from top to bottom as they stand on the card; the loop over neighbours below depends
    // on this order.
    const char* const parts[] = {"Heading", "Message", "Coins", "Tickets", "Collect"};
    for (const platform::Vec2 size :
         {platform::Vec2(390, 844), platform::Vec2(844, 390), platform::Vec2(1280, 720)}) {
        backend->SetScreenSize(size);
        engine->RunFrames(2);
        const platform::Rect card = engine->ui().Find("MainMenu/Welcome/Card")->ScreenRect();
        std::vector<platform::Rect> rects;
        for (const char* part : parts) {
            const platform::Rect r =
                engine->ui().Find(std::string("MainMenu/Welcome/Card/") + part)->ScreenRect();
            EXPECT_TRUE(r.y >= card.y && r.y + r.height <= card.y + card.height + 0.5f)
                << part << " at " << size.x << "x" << size.y;
            rects.push_back(r);
        }
        // Checking each part against the next is enough, because the order is fixed: five parts
        // make four pairs. Half a pixel of overlap is allowed for rounding.
        for (size_t i = 0; i + 1 < rects.size(); ++i)
            EXPECT_LE(rects[i].y + rects[i].height, rects[i + 1].y + 0.5f)
                << parts[i] << " and " << parts[i + 1] << " at " << size.x << "x" << size.y;
    }
}

} // namespace
