/*
 * Plays the game through its engine from the menu into a quick match, then tests the start-up
 * option parsing and the frame-time meter on their own. The match tests run frames until a scene,
 * widget or stage flag appears, then compare the static CONTROLLER state, the ground and the
 * labels on screen. Where a test needs its own time step it drops the engine first, starts the
 * game again and only then asks for a match or a staged moment.
 */
#include "app/app_scenes.h"
#include "app/frame_stats.h"
#include "app/options.h"
#include "app/quick_match.h"
#include "app/stage_moment.h"
#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "ground/ground_controller.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "tests/common/game_fixture.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using cricket::CONTROLLER;
using cricket::PlayMode;

// Adds nothing to GameTest; the derived name gives these tests a suite of their own.
class QuickMatchTest : public testing_common::GameTest {};

// The start-up shortcut goes from the menu straight to a quick match with the player's side batting first,
// and the first ball is asked for.
TEST_F(QuickMatchTest, TheMenuHandsOverToTheGroundWithThePlayerBatting) {
    cricket::StartQuickMatchAtMenu(*engine);
    // The active scene is looked up afresh on each poll because it changes when the menu hands
    // over; a null scene counts as not there yet.
    ASSERT_TRUE(RunUntil([&] {
        const platform::Scene* scene = engine->scenes().Active();
        return scene && scene->name() == cricket::kGroundScene;
    }));
    EXPECT_EQ(CONTROLLER::PlayModeSelected, PlayMode::kQuickMatch);
    EXPECT_GE(CONTROLLER::TeamList.size(), 2u);
    EXPECT_EQ(CONTROLLER::BattingTeamIndex, CONTROLLER::myTeamIndex);
    EXPECT_EQ(CONTROLLER::BowlingTeamIndex, CONTROLLER::opponentTeamIndex);
    EXPECT_NE(CONTROLLER::myTeamIndex, CONTROLLER::opponentTeamIndex);
    EXPECT_TRUE(RunUntil([&] { return Showing("MatchCards/BattingCard"); }))
        << "the match opens as one from the menu does";
}

// Each staged moment is reached on the real ground from the menu, then held with game time stopped and let
// go again.
TEST_F(QuickMatchTest, EachStagedMomentHappensOnTheGroundAndIsHeld) {
    for (const auto moment : {cricket::StageMoment::Catch, cricket::StageMoment::Review,
                              cricket::StageMoment::Bowling, cricket::StageMoment::Batting}) {
        SCOPED_TRACE(cricket::StageMomentName(moment));
        // The engine from the fixture or from the previous moment goes first, so no moment starts
        // from a ground that another one left behind.
        engine.reset();
        StartTheGame(1.0 / 30.0);
        // This pointer is read again after many frames, for the hold and then for the release, so
        // the progress behind it must stay alive for as long as the engine runs.
        const cricket::StageProgress* stage = cricket::StartStagedMoment(*engine, moment, 1.0);
        ASSERT_TRUE(RunUntil([&] { return stage->held; }, 3000));
        EXPECT_TRUE(stage->arranged);
        EXPECT_TRUE(stage->reached);
        const cricket::GroundController* ground = cricket::GroundController::instance();
        // An assert, since the branches below dereference the ground. A failure here ends the
        // whole test, so the moments after it are not tried.
        ASSERT_NE(ground, nullptr);
        if (moment == cricket::StageMoment::Catch) {
            ASSERT_GE(ground->fielderToCatchTheBall, 0);
            EXPECT_EQ(ground->ballResult, "wicket");
            EXPECT_TRUE(ground->pauseTheBall) << "the ball is in the catcher's hands";
        } else if (moment == cricket::StageMoment::Bowling) {
            EXPECT_TRUE(ground->PlayerBowlsWithMeters());
            EXPECT_EQ(ground->action, 2) << "held in the run-up";
            EXPECT_EQ(ground->bowlingControls.action, 2) << "both meters stopped";
            EXPECT_NEAR(ground->objects().BowlingSpot->Position().z, 4.5f, 1e-4f);
        } else if (moment == cricket::StageMoment::Batting) {
            EXPECT_EQ(ground->battingBy, "user");
            EXPECT_EQ(ground->swipeSector, 2);
            EXPECT_FALSE(ground->timingText.empty()) << "the swipe is graded";
        } else {
            // This branch takes the review because it is the only one of the four left. A moment
            // added to the list above without a branch of its own would be checked as a review.
            EXPECT_EQ(ground->drsCalledByBattingTeam, 1) << "the player's side asked for the review";
            EXPECT_EQ(ground->umpireStatus, "trackingShown");
            EXPECT_TRUE(ground->drsRowShown[0]);
            EXPECT_TRUE(ground->drsRowShown[1]);
            EXPECT_FALSE(std::string(ground->drsRows[1].text).empty());
        }
        // Exact equality is right for these doubles: a stopped clock returns the same value, with
        // no arithmetic in between to round it.
        const double heldAt = platform::Time().time();
        engine->RunFrames(5);
        EXPECT_EQ(platform::Time().time(), heldAt) << "game time stands still while the moment is held";
        // Game time cannot end the hold, as it stands still, so the wait is on the released flag.
        ASSERT_TRUE(RunUntil([&] { return stage->released; }, 120));
        engine->RunFrames(5);
        EXPECT_GT(platform::Time().time(), heldAt) << "and goes on after it";
    }
}

// The innings break on the real ground: the first innings is left to run its overs (the player swipes at
// nothing), and the target screen names the side chasing and the total it must pass, as the cards kept it.
TEST_F(QuickMatchTest, TheInningsBreakNamesTheFirstInningsTotal) {
    engine.reset();
    StartTheGame(1.0 / 10.0);
    cricket::StartQuickMatchAtMenu(*engine);
    // The first-match guide's cards are turned by taps, as the player would.
    const char* const cards[] = {"MatchGuide", "MatchCards/BattingCard/Continue",
                                 "MatchCards/BowlingCard/Continue"};
    // The card after each over names the quick match (no tournament stage) and tells the over just played.
    int overCards = 0;
    // Turns a card that stays up over many polls into one count: set when the card is first seen,
    // cleared once it is gone. A card showing for five polls adds 1 to overCards, and the next
    // over's card adds 1 again.
    bool cardSeen = false;
    const auto checkOverCard = [&] {
        if (!Showing("MatchCards/AfterOverSummary")) {
            cardSeen = false;
            return;
        }
        if (cardSeen) return;
        cardSeen = true;
        ++overCards;
        // A label that is not found reads as "(missing)" instead of dereferencing null, so a
        // failed comparison prints what went wrong.
        const auto text = [&](const char* path) {
            const auto* t = ui().Find<platform::Text>(std::string("MatchCards/AfterOverSummary/") + path);
            return t ? t->GetText() : std::string("(missing)");
        };
        const cricket::TeamInfo& batting =
            CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BattingTeamIndex)];
        EXPECT_EQ(text("Mode"), "QUICK MATCH");
        EXPECT_FALSE(Showing("MatchCards/AfterOverSummary/Stage"));
        // The count has already gone up for this card, so the first one must read "END OF OVER 1".
        EXPECT_EQ(text("OverTitle"), "END OF OVER " + std::to_string(overCards));
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // "starts with" test: 0 on a match, npos otherwise.
        EXPECT_EQ(text("Score").rfind(batting.teamName + " ", 0), 0u) << text("Score");
        EXPECT_TRUE(Showing("MatchCards/AfterOverSummary/Balls/Ball5")) << "six balls at least";
        EXPECT_NE(text("Bowler"), "");
        EXPECT_NE(text("Striker"), "");
    };
    // The condition also plays the user's part: each poll reads the card, taps away whatever
    // covers the match, and only then looks for the target screen. The finger tap is queued only
    // when no input is pending, so taps do not pile up on a card that is already closing.
    ASSERT_TRUE(RunUntil(
        [&] {
            // Must come before the taps below, which may close the card before its labels have
            // been read.
            checkOverCard();
            for (const char* card : cards)
                if (Showing(card)) ui().Tap(card);
            // A finger on the middle of the after-over card closes it, as its hint says.
            if (Showing("MatchCards/AfterOverSummary") && !engine->input().HasPendingEvents())
                engine->input().Tap(ui().Find("MatchCards/AfterOverSummary/Score")->ScreenRect().Center());
            return Showing("TargetScreen");
        },
        20000));
    EXPECT_EQ(overCards, CONTROLLER::totalOvers - 1) << "a card after every over but the innings' last";
    const cricket::TeamInfo& first = CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::myTeamIndex)];
    const cricket::TeamInfo& chasing =
        CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::opponentTeamIndex)];
    EXPECT_EQ(CONTROLLER::BattingTeamIndex, CONTROLLER::myTeamIndex) << "the break comes before the swap";
    // Holds only if the innings ran out of overs and not of wickets: 3 overs must give 18 balls.
    EXPECT_EQ(first.currentMatchBalls, CONTROLLER::totalOvers * 6);
    // A total of 120 sets a target of 121, which the screen words as "must score more than 120".
    EXPECT_EQ(CONTROLLER::TargetToChase, first.currentMatchScores + 1);
    const auto* line = ui().Find<platform::Text>("TargetScreen/Card/Target");
    ASSERT_NE(line, nullptr);
    // The chasing side is named in the player's language ("England" for the record's "ENGLAND").
    const std::string expected =
        " must score more than " + std::to_string(first.currentMatchScores) + " runs to win";
    const std::string& shown = line->GetText();
    // Strictly longer, so that some name stands before the expected ending; it also keeps the
    // unsigned subtraction below from wrapping round.
    ASSERT_GT(shown.size(), expected.size());
    EXPECT_EQ(shown.substr(shown.size() - expected.size()), expected);
    EXPECT_FALSE(chasing.teamName.empty());
}

// Names match exactly, with no trimming or change of case, and anything else gives an empty
// optional, not a default moment.
TEST(StageMomentTest, OnlyTheKnownMomentsAreStaged) {
    EXPECT_EQ(cricket::ParseStageMoment("catch"), cricket::StageMoment::Catch);
    EXPECT_EQ(cricket::ParseStageMoment("review"), cricket::StageMoment::Review);
    EXPECT_EQ(cricket::ParseStageMoment("bowling"), cricket::StageMoment::Bowling);
    EXPECT_EQ(cricket::ParseStageMoment("batting"), cricket::StageMoment::Batting);
    for (const char* name : {"", "Catch", "lbw", "catch "})
        EXPECT_FALSE(cricket::ParseStageMoment(name).has_value()) << name;
}

TEST(StageMomentTest, TheStartUpOptionNamesOneMomentOrIsRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string stage; // empty: none
        bool error;
    };
    const Case cases[] = {
        {{"--stage", "review", "--headless"}, "review", false},
        {{"--stage=catch"}, "catch", false},
        {{"--stage"}, "", true},
        {{"--stage="}, "", true},
        {{"--stage", "lbw"}, "", true},
        {{"--headless"}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const cricket::CommonOptions options = cricket::ParseCommonOptions(c.args);
        // A stage that was not given becomes an empty string here, to match the table's mark for
        // none.
        EXPECT_EQ(options.stage.value_or(""), c.stage);
        EXPECT_EQ(!options.error.empty(), c.error) << options.error;
    }
    // Both the option and its separate value must be taken out, or "review" would be passed on as
    // a stray argument.
    const cricket::CommonOptions options = cricket::ParseCommonOptions({"--stage", "review", "--headless"});
    EXPECT_EQ(options.rest, std::vector<std::string>{"--headless"}) << "the rest is left to the executable";
}

TEST(FrameSplitTest, LogicIsTheFrameLessItsDrawingAveragedOverTheReport) {
    // The meter is ready after four frames, so the check after the third must still say no.
    cricket::FrameSplitMeter meter(4);
    meter.Add(10.0, 8.0);
    meter.Add(20.0, 19.0);
    meter.Add(12.0, 11.5);
    EXPECT_FALSE(meter.Ready());
    meter.Add(6.0, 9.0, 16.0); // a draw measured longer than its frame counts as the whole frame
    ASSERT_TRUE(meter.Ready());
    // Taking the report also empties the meter, which the later Ready() check relies on.
    const cricket::FrameSplit split = meter.Take();
    EXPECT_EQ(split.frames, 4);
    EXPECT_DOUBLE_EQ(split.frameMs, 12.0);
    EXPECT_DOUBLE_EQ(split.drawMs, (8.0 + 19.0 + 11.5 + 6.0) / 4.0);
    // The last frame's draw of 9 ms is cut to its 6 ms, leaving 0 and not -3 ms of logic. The sum
    // is 3.5, so the average is 0.875 ms, printed as 0.88.
    EXPECT_DOUBLE_EQ(split.logicMs, (2.0 + 1.0 + 0.5 + 0.0) / 4.0);
    EXPECT_DOUBLE_EQ(split.worstLogicMs, 2.0);
    EXPECT_FALSE(meter.Ready()) << "a fresh start";
    const std::string line = cricket::FormatFrameSplit(split);
    EXPECT_NE(line.find("logic 0.88 ms"), std::string::npos) << line;
    // Only the last frame gave an interval of its own, 16 ms; the others use their frame time.
    // That makes 58 / 4 = 14.5 ms, and 1000 / 14.5 is the 69 fps looked for below.
    EXPECT_DOUBLE_EQ(split.intervalMs, (10.0 + 20.0 + 12.0 + 16.0) / 4.0)
        << "the frame's own time by default";
    EXPECT_NE(line.find("69 fps"), std::string::npos) << line;
    EXPECT_EQ(line.find("draw calls"), std::string::npos) << "no renderer figures without a drawn frame";
}

// The renderer's figures are averaged over the frames it drew: a frame run without a draw (the page without
// its GPU context) counts in the frame rate and the logic but not in the draw calls.
TEST(FrameSplitTest, RendererFiguresAreAveragedOverTheDrawnFrames) {
    struct Case {
        const char* what;
        // One entry for each frame run, in order; nullopt is a frame that ran without drawing.
        std::vector<std::optional<cricket::FrameDrawFigures>> frames;
        double drawCalls, triangles, shadowMs;
        const char* shown; // in the line; empty: no renderer part at all
    };
    // clang-format off
    const Case cases[] = {
        {"every frame drawn", {{{100, 40000, 1.0}}, {{120, 42000, 1.5}}}, 110, 41000, 1.25,
         "drawing 5.00 ms (shadows 1.25 ms), 110 draw calls, 41k triangles"},
        {"a frame without a draw", {{{90, 30000, 2.0}}, std::nullopt, {{110, 50000, 4.0}}}, 100, 40000, 3.0,
         "(shadows 3.00 ms), 100 draw calls, 40k triangles"},
        {"a negative shadow time counts as none", {{{7, 850, -1.0}}}, 7, 850, 0.0,
         "(shadows 0.00 ms), 7 draw calls, 850 triangles"},
        {"no frame drawn", {std::nullopt, std::nullopt}, 0, 0, 0.0, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cricket::FrameSplitMeter meter(static_cast<int>(c.frames.size()));
        for (const auto& frame : c.frames) {
            // Every frame goes through Add, but only a drawn one through AddDrawn, so the two
            // averages have different divisors. With 90 and 110 draw calls and one undrawn frame,
            // the result is 200 / 2 = 100, not 200 / 3.
            meter.Add(10.0, frame ? 5.0 : 0.0);
            if (frame) meter.AddDrawn(*frame);
        }
        ASSERT_TRUE(meter.Ready());
        const cricket::FrameSplit split = meter.Take();
        EXPECT_EQ(split.frames, static_cast<int>(c.frames.size()));
        EXPECT_DOUBLE_EQ(split.sceneDrawCalls, c.drawCalls);
        EXPECT_DOUBLE_EQ(split.triangles, c.triangles);
        EXPECT_DOUBLE_EQ(split.shadowMs, c.shadowMs);
        const std::string line = cricket::FormatFrameSplit(split);
        if (*c.shown)
            EXPECT_NE(line.find(c.shown), std::string::npos) << line;
        else
            EXPECT_EQ(line.find("draw calls"), std::string::npos) << line;
        // A second Take with nothing added in between must still give a report, with zero drawn
        // frames.
        EXPECT_EQ(meter.Take().drawnFrames, 0) << "a fresh start";
    }
}

// The unit is chosen after rounding: 999.6 would round to 1000, so it becomes "1.0k", and 999501
// becomes "1.0M" rather than "1000k". The decimal goes once it would reach 10.0, so 9949 is "9.9k"
// but 9951 is "10k". Negative counts show as "0".
TEST(FrameSplitTest, LargeCountsAreShortenedWithoutRoundingIntoTheNextUnit) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},      {850, "850"},   {999.4, "999"},   {999.6, "1.0k"},  {4249, "4.2k"},    {9949, "9.9k"},
        {9951, "10k"}, {41234, "41k"}, {999499, "999k"}, {999501, "1.0M"}, {1260000, "1.3M"}, {-5, "0"},
    };
    for (const auto& [count, shown] : cases)
        EXPECT_EQ(cricket::FormatCount(count), shown) << count;
}

} // namespace
