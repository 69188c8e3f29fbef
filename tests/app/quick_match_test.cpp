#include "app/app_scenes.h"
#include "app/frame_stats.h"
#include "app/quick_match.h"
#include "core/controller/controller.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "tests/common/game_fixture.h"

#include <gtest/gtest.h>

namespace {

using cricket::CONTROLLER;

class QuickMatchTest : public testing_common::GameTest {};

// The start-up shortcut goes from the menu straight to a quick match with the player's side batting first,
// and the first ball is asked for.
TEST_F(QuickMatchTest, TheMenuHandsOverToTheGroundWithThePlayerBatting) {
    cricket::StartQuickMatchAtMenu(*engine);
    ASSERT_TRUE(RunUntil([&] {
        const platform::Scene* scene = engine->scenes().Active();
        return scene && scene->name() == cricket::kGroundScene;
    }));
    EXPECT_EQ(CONTROLLER::PlayModeSelected, 0);
    EXPECT_GE(CONTROLLER::TeamList.size(), 2u);
    EXPECT_EQ(CONTROLLER::BattingTeamIndex, CONTROLLER::myTeamIndex);
    EXPECT_EQ(CONTROLLER::BowlingTeamIndex, CONTROLLER::opponentTeamIndex);
    EXPECT_NE(CONTROLLER::myTeamIndex, CONTROLLER::opponentTeamIndex);
    EXPECT_TRUE(RunUntil([&] { return Showing("MatchCards/BattingCard"); }))
        << "the match opens as one from the menu does";
}

TEST(FrameSplitTest, LogicIsTheFrameLessItsDrawingAveragedOverTheReport) {
    cricket::FrameSplitMeter meter(4);
    meter.Add(10.0, 8.0);
    meter.Add(20.0, 19.0);
    meter.Add(12.0, 11.5);
    EXPECT_FALSE(meter.Ready());
    meter.Add(6.0, 9.0, 16.0); // a draw measured longer than its frame counts as the whole frame
    ASSERT_TRUE(meter.Ready());
    const cricket::FrameSplit split = meter.Take();
    EXPECT_EQ(split.frames, 4);
    EXPECT_DOUBLE_EQ(split.frameMs, 12.0);
    EXPECT_DOUBLE_EQ(split.drawMs, (8.0 + 19.0 + 11.5 + 6.0) / 4.0);
    EXPECT_DOUBLE_EQ(split.logicMs, (2.0 + 1.0 + 0.5 + 0.0) / 4.0);
    EXPECT_DOUBLE_EQ(split.worstLogicMs, 2.0);
    EXPECT_FALSE(meter.Ready()) << "a fresh start";
    const std::string line = cricket::FormatFrameSplit(split);
    EXPECT_NE(line.find("logic 0.88 ms"), std::string::npos) << line;
    EXPECT_DOUBLE_EQ(split.intervalMs, (10.0 + 20.0 + 12.0 + 16.0) / 4.0)
        << "the frame's own time by default";
    EXPECT_NE(line.find("69 fps"), std::string::npos) << line;
}

} // namespace
