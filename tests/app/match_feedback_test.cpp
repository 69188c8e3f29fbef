#include "app/app_scenes.h"
#include "app/ground_setup.h"
#include "app/match_banners.h"
#include "app/quick_match.h"
#include "core/controller/controller.h"
#include "core/records/team_info.h"
#include "ground/ground_controller.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "tests/common/game_fixture.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using cricket::CONTROLLER;

// A quick match played from the menu with the player batting and leaving every ball: what the screen says
// about each ball as it happens.
class MatchFeedbackTest : public testing_common::GameTest {
protected:
    void SetUp() override { StartTheGame(0.04); }

    cricket::GroundMatch* Match() {
        auto* scene = engine->scenes().Active();
        return scene && scene->name() == cricket::kGroundScene
                   ? scene->FindObjectOfType<cricket::GroundMatch>()
                   : nullptr;
    }

    void CloseCardsUntil(const std::function<bool()>& done, int maxFrames = 900) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            for (const char* card : {"MatchCards/AfterOverSummary/Continue",
                                     "MatchCards/BattingCard/Continue", "MatchCards/BowlingCard/Continue"}) {
                if (Showing(card)) {
                    ASSERT_TRUE(ui().Tap(card)) << card;
                    break;
                }
            }
            engine->Frame();
        }
    }

    // The balls of the over in the scoreboard strip (-1 when the strip is not shown).
    int BallsInStrip() {
        if (!Showing("MatchStrip/Scoreboard")) return -1;
        int n = 0;
        while (ui().Find("MatchStrip/Scoreboard/Balls/Ball" + std::to_string(n)))
            ++n;
        return n;
    }
    std::string LastBallInStrip() {
        const int n = BallsInStrip();
        return n > 0 ? TextAt("MatchStrip/Scoreboard/Balls/Ball" + std::to_string(n - 1)) : "";
    }
    int LegalBalls() { return CONTROLLER::TeamList[CONTROLLER::BattingTeamIndex].currentMatchBalls; }
};

TEST_F(MatchFeedbackTest, EachBallsResultIsInTheStripTheMomentItIsDeadAndTheOversLastStaysToBeRead) {
    cricket::StartQuickMatchAtMenu(*engine);
    ASSERT_TRUE(RunUntil([&] { return Match() != nullptr; }));
    ASSERT_NE(Match()->banners(), nullptr);
    CloseCardsUntil([&] { return Match()->DeliveriesAsked() > 0; });
    auto* ground = cricket::GroundController::instance();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(Match()->banners()->ReadyCuesShown(), 1) << "the first ball is announced";
    EXPECT_EQ(BallsInStrip(), 0);

    int shown = 0;
    while (LegalBalls() < 6) {
        const int64_t reports = ground->reportsSent;
        // A new profile meets the first-match guide at its first ball faced: its cards are turned by taps.
        ASSERT_TRUE(RunUntil(
            [&] {
                if (Showing("MatchGuide")) ui().Tap("MatchGuide");
                return ground->reportsSent > reports;
            },
            3000))
            << "ball " << shown;
        engine->Frame();
        ++shown;
        SCOPED_TRACE("ball " + std::to_string(shown));
        ASSERT_EQ(BallsInStrip(), shown) << "the strip shows the ball as soon as it is reported";
        EXPECT_FALSE(LastBallInStrip().empty());
        if (LegalBalls() < 6) {
            ASSERT_TRUE(RunUntil([&] { return Match()->DeliveriesAsked() > shown; }, 300));
        }
    }
    // The over is done and the cards are up: its last ball is still there to read under them.
    ASSERT_TRUE(RunUntil([&] { return Showing("MatchCards"); }, 200));
    EXPECT_EQ(BallsInStrip(), shown);
    const int asked = Match()->DeliveriesAsked();
    CloseCardsUntil([&] { return Match()->DeliveriesAsked() > asked; });
    engine->Frame();
    EXPECT_EQ(BallsInStrip(), 0) << "the new over starts empty";
    EXPECT_GE(Match()->banners()->ReadyCuesShown(), shown + 1)
        << "every ball bowled to the player is announced";
}

} // namespace
