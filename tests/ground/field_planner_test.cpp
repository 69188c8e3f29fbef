#include "ground/field_planner.h"
#include "platform/random.h"
#include "tests/common/log_capture.h"

#include <cmath>
#include <limits>
#include <set>
#include <string_view>

#include <gtest/gtest.h>

namespace {

using namespace cricket;

// ---- The fixed per-ball rules -----------------------------------------------------------------------------

ComputerFieldInput UserBatting(float confidence) {
    ComputerFieldInput input;
    input.currentSet = 9;
    input.confidenceFeature = true;
    input.userBats = true;
    input.computerBowls = true;
    input.strikerConfidence = confidence;
    return input;
}

// Every set a rule can give, over many draws: exactly the band it names.
std::set<int> SetsDrawn(const ComputerFieldInput& input, int draws = 400) {
    platform::Random random(7);
    std::set<int> seen;
    for (int i = 0; i < draws; ++i)
        seen.insert(ComputerFieldForBall(input, random));
    return seen;
}

TEST(ComputerFieldForBall, TheFieldFollowsTheStrikersConfidence) {
    struct Case {
        float confidence;
        std::set<int> sets;
    };
    const Case cases[] = {
        {10.0f, {8, 9, 10}},     {7.01f, {8, 9, 10}},     {7.0f, {6, 7}},           {5.01f, {6, 7}},
        {5.0f, {1, 2, 3, 4, 5}}, {0.0f, {1, 2, 3, 4, 5}}, {-2.0f, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetsDrawn(UserBatting(c.confidence)), c.sets) << c.confidence;

    testing_common::LogCapture log;
    EXPECT_EQ(SetsDrawn(UserBatting(std::numeric_limits<float>::quiet_NaN()), 100),
              (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(log.Contains("confidence"));
}

// Without the feature, in a power play or with the computer batting the set in force stays, and nothing is
// drawn, so a replayed ball keeps the same random stream.
TEST(ComputerFieldForBall, TheSetInForceStaysWhenNoRuleApplies) {
    ComputerFieldInput off = UserBatting(9.0f);
    off.confidenceFeature = false;
    ComputerFieldInput powerPlay = UserBatting(9.0f);
    powerPlay.powerPlay = true;
    powerPlay.currentSet = 3;
    ComputerFieldInput computerBats = UserBatting(9.0f);
    computerBats.userBats = false;
    computerBats.computerBowls = false;
    computerBats.currentSet = 14;
    for (const ComputerFieldInput& input : {off, powerPlay, computerBats}) {
        platform::Random random(3);
        const auto before = random.GetState().state;
        EXPECT_EQ(ComputerFieldForBall(input, random), input.currentSet);
        EXPECT_EQ(random.GetState().state, before);
    }
}

TEST(ComputerFieldForBall, ABoundaryToFineLegBringsAManBack) {
    ComputerFieldInput input = UserBatting(9.0f);
    input.previousBallFineLegBoundary = true;
    EXPECT_EQ(SetsDrawn(input, 50), std::set<int>{8}); // after the confidence draw
    input.powerPlay = true;
    EXPECT_EQ(SetsDrawn(input, 50), std::set<int>{1});
    input.confidenceFeature = false;
    input.powerPlay = false;
    EXPECT_EQ(SetsDrawn(input, 50), std::set<int>{8});
    // Only when the computer bowls.
    input.computerBowls = false;
    EXPECT_EQ(SetsDrawn(input, 50), std::set<int>{9});
}

TEST(ComputerFieldForBall, AnUnknownSetInForceIsLoggedAndReplaced) {
    for (const int bad : {0, 26, -1}) {
        ComputerFieldInput input;
        input.currentSet = bad;
        platform::Random random(1);
        testing_common::LogCapture log;
        EXPECT_EQ(ComputerFieldForBall(input, random), 6) << bad;
        input.powerPlay = true;
        EXPECT_EQ(ComputerFieldForBall(input, random), 1) << bad;
        EXPECT_TRUE(log.HasWarningOrError());
    }
}

TEST(ComputerFieldForBall, EachOverDrawsFromThePhasesSets) {
    platform::Random random(5);
    std::set<int> powerPlay, open;
    for (int i = 0; i < 300; ++i) {
        powerPlay.insert(NewOverComputerField(true, random));
        open.insert(NewOverComputerField(false, random));
    }
    EXPECT_EQ(powerPlay, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(open, (std::set<int>{6, 7, 8, 9, 10}));
}

// ---- The adaptive planner ---------------------------------------------------------------------------------

// Hits a right-hander in the middle of each sector, `count` times.
void Hit(AIFieldingSetupManager& planner, int sector, int count) {
    for (int i = 0; i < count; ++i)
        planner.LearnStrikerDirection(sector * 30.0f + 15.0f, false);
}

std::set<int> PlannedSets(const AIFieldingSetupManager& learned, const FieldPlanContext& context,
                          int tries = 300) {
    std::set<int> seen;
    for (int seed = 0; seed < tries; ++seed) {
        AIFieldingSetupManager planner = learned;
        platform::Random random(static_cast<uint64_t>(seed));
        seen.insert(planner.GetAIFieldingIndex(context, 7, random));
    }
    return seen;
}

const FieldPlanContext kHard{"hard", false, false};

TEST(AIFieldingSetupManager, LearnsPerSectorPerBatsmanAndPerHand) {
    AIFieldingSetupManager planner;
    planner.SelectStriker(0);
    Hit(planner, 2, 3);
    planner.LearnStrikerDirection(150.0f, true); // a left-hander's cover drive is a right-hander's sector 1
    planner.LearnStrikerDirection(-5.0f, false); // wraps to 355: sector 11
    EXPECT_EQ(planner.strikerHittingDirection[2], 3);
    EXPECT_EQ(planner.strikerHittingDirection[1], 1);
    EXPECT_EQ(planner.strikerHittingDirection[11], 1);
    EXPECT_FLOAT_EQ(planner.lastHittedAngle, 355.0f);
    EXPECT_EQ(planner.SortedSectors().front(), 2);

    // The other batsman starts clean; coming back on strike brings the first one's counts back.
    planner.SelectStriker(1);
    EXPECT_EQ(planner.strikerHittingDirection, (std::array<int, kFieldSectorCount>{}));
    Hit(planner, 7, 1);
    planner.SelectStriker(0);
    EXPECT_EQ(planner.strikerHittingDirection[2], 3);
    EXPECT_EQ(planner.strikerHittingDirection[7], 0);

    testing_common::LogCapture log;
    planner.LearnStrikerDirection(std::numeric_limits<float>::quiet_NaN(), false);
    planner.SelectStriker(11);
    EXPECT_TRUE(log.HasWarningOrError());
    EXPECT_EQ(planner.strikerHittingDirection, (std::array<int, kFieldSectorCount>{}));
    planner.SelectStriker(0);
    EXPECT_EQ(planner.strikerHittingDirection[2], 3);

    planner.Reset();
    planner.SelectStriker(0);
    EXPECT_EQ(planner.strikerHittingDirection, (std::array<int, kFieldSectorCount>{}));
}

TEST(AIFieldingSetupManager, WithNoHitsTheSetInForceStays) {
    AIFieldingSetupManager planner;
    planner.SelectStriker(0);
    platform::Random random(1);
    for (int ball = 0; ball < 4; ++ball) {
        EXPECT_EQ(planner.GetAIFieldingIndex(kHard, 13, random), 13);
        EXPECT_FALSE(planner.needFieldingChange);
    }
}

// The sets the planner may pick are worked out by hand from the code table.
TEST(AIFieldingSetupManager, PicksSetsCoveringTheFavouriteSectors) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> hits; // sector, count
        FieldPlanContext context;
        std::set<int> sets;
    };
    const Case cases[] = {
        // Sector 0 leaves 12 15 18 19 21 22 23 25; sector 11 then keeps 12 15 18 25.
        {"two sectors", {{0, 3}, {11, 2}}, kHard, {12, 15, 18, 25}},
        // ... and sector 4 keeps 15 18 25.
        {"three sectors", {{0, 3}, {11, 2}, {4, 1}}, kHard, {15, 18, 25}},
        // Sector 0 then sector 5 leave set 22 alone: the planner stops there.
        {"one candidate left", {{0, 3}, {5, 2}, {4, 1}}, kHard, {22}},
        // No power-play set covers sector 3, so that filter is skipped; sector 2 keeps 2 4 5 10; a power-play
        // field has two men out, so sector 9 is never used to narrow further.
        {"power play", {{3, 4}, {2, 2}, {9, 1}}, {"hard", true, false}, {2, 4, 5, 10}},
        {"test match", {{3, 4}, {2, 2}, {9, 1}}, {"hard", false, true}, {2, 4, 5, 10}},
        // Sectors 0 1 5 6 7 leave 12 and 21; only the five most-hit sectors count, so sector 2 (which
        // would keep 12 alone) is not used.
        {"five priorities", {{0, 9}, {1, 8}, {5, 7}, {6, 6}, {7, 5}, {2, 1}}, kHard, {12, 21}},
    };
    for (const Case& c : cases) {
        AIFieldingSetupManager planner;
        planner.SelectStriker(4);
        for (const auto& [sector, count] : c.hits)
            Hit(planner, sector, count);
        EXPECT_EQ(PlannedSets(planner, c.context), c.sets) << c.what;
    }
}

TEST(AIFieldingSetupManager, APowerPlayFieldIsAlwaysAPowerPlaySet) {
    platform::Random learn(99);
    for (int trial = 0; trial < 200; ++trial) {
        AIFieldingSetupManager planner;
        planner.SelectStriker(0);
        for (int h = 0; h < 6; ++h)
            planner.LearnStrikerDirection(learn.Range(0.0f, 360.0f), false);
        platform::Random random(static_cast<uint64_t>(trial));
        const int powerPlaySet = planner.GetAIFieldingIndex({"hard", true, false}, 7, random);
        EXPECT_TRUE(IsPowerPlaySet(powerPlaySet)) << powerPlaySet;
        const int openSet = planner.GetAIFieldingIndex({"hard", false, false}, 7, random);
        EXPECT_GE(openSet, kFirstOpenSet);
        EXPECT_LE(openSet, kLastOpenSet);
    }
}

TEST(AIFieldingSetupManager, RePlansOnTheRhythmOfTheDifficulty) {
    struct Case {
        std::string_view difficulty;
        int interval;
    };
    for (const Case c : {Case{"easy", 5}, Case{"medium", 3}, Case{"hard", 1}, Case{"unknown", 3}}) {
        testing_common::LogCapture log;
        AIFieldingSetupManager planner;
        planner.SelectStriker(0);
        Hit(planner, 0, 3);
        Hit(planner, 5, 2); // always plans set 22
        platform::Random random(2);
        for (int ball = 1; ball <= 10; ++ball) {
            const int set = planner.GetAIFieldingIndex({c.difficulty, false, false}, 7, random);
            // Until the first plan the set in force stays; after it the planner keeps its own.
            EXPECT_EQ(set, ball < c.interval ? 7 : 22) << c.difficulty << " ball " << ball;
            // The preview is offered only on the ball the set first changed.
            EXPECT_EQ(planner.needFieldingChange, ball == c.interval) << c.difficulty << " ball " << ball;
        }
        EXPECT_EQ(log.HasWarningOrError(), c.difficulty == "unknown");
    }
}

// A planned field never outlives its phase: an open field is not kept into a power play (five men out),
// however long the difficulty's rhythm would otherwise keep it.
TEST(AIFieldingSetupManager, APlanForTheOtherPhaseIsReplacedAtOnce) {
    AIFieldingSetupManager planner;
    planner.SelectStriker(0);
    Hit(planner, 0, 3);
    Hit(planner, 5, 2);
    platform::Random random(8);
    ASSERT_EQ(planner.GetAIFieldingIndex(kHard, 7, random), 22);

    const FieldPlanContext easyPowerPlay{"easy", true, false};
    const int set = planner.GetAIFieldingIndex(easyPowerPlay, 3, random);
    EXPECT_TRUE(IsPowerPlaySet(set)) << set;
    EXPECT_TRUE(planner.needFieldingChange);
    EXPECT_EQ(planner.previousFieldSet, 22);

    // A new striker with nothing learned: the fixed rules' set stands, and the old plan is dropped.
    ASSERT_EQ(planner.GetAIFieldingIndex(kHard, 7, random), 22);
    planner.SelectStriker(1);
    EXPECT_EQ(planner.GetAIFieldingIndex(easyPowerPlay, 4, random), 4);
    EXPECT_EQ(planner.currentFieldSet, 0);
    EXPECT_EQ(planner.GetAIFieldingIndex(easyPowerPlay, 5, random), 5);
}

TEST(ChooseComputerField, ThePlannerWinsWhenEnabledAndTheUserBats) {
    AIFieldingSetupManager planner;
    planner.SelectStriker(0);
    Hit(planner, 0, 3);
    Hit(planner, 5, 2);

    ComputerFieldInput input = UserBatting(9.0f); // confidence alone would give 8..10
    platform::Random random(4);
    ComputerFieldChoice choice = ChooseComputerField(input, &planner, kHard, random);
    EXPECT_GE(choice.set, 8); // disabled: the fixed rules
    EXPECT_FALSE(choice.showPreview);

    planner.enabled = true;
    choice = ChooseComputerField(input, &planner, kHard, random);
    EXPECT_EQ(choice.set, 22);
    EXPECT_TRUE(choice.showPreview);
    choice = ChooseComputerField(input, &planner, kHard, random);
    EXPECT_EQ(choice.set, 22);
    EXPECT_FALSE(choice.showPreview);

    input.userBats = false;
    input.currentSet = 14;
    choice = ChooseComputerField(input, &planner, kHard, random);
    EXPECT_EQ(choice.set, 14);
    EXPECT_FALSE(choice.showPreview);
    EXPECT_EQ(ChooseComputerField(input, nullptr, kHard, random).set, 14);

    // The ball's own power-play flag rules the plan.
    input.userBats = true;
    input.powerPlay = true;
    input.currentSet = 3;
    choice = ChooseComputerField(input, &planner, kHard, random);
    EXPECT_TRUE(IsPowerPlaySet(choice.set)) << choice.set;
    EXPECT_TRUE(choice.showPreview);
}

} // namespace
