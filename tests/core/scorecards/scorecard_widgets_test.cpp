#include "core/records/team_info.h"
#include "core/scorecards/scorecard_widgets.h"
#include "platform/random.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

namespace cricket {
namespace {

TeamInfo Side() {
    TeamInfo team;
    team.teamName = "Riverside";
    for (int i = 0; i < 11; ++i) {
        PlayerInfo p;
        p.PlayerName = "Player " + std::to_string(i);
        p.ScoreboardName = "P Longername" + std::to_string(i);
        if (i >= 6) p.BowlerList.Style = "medium";
        team.PlayerList.push_back(p);
    }
    return team;
}

std::string TextAt(const platform::Ui& ui, std::string_view path) {
    const auto* text = ui.Find<platform::Text>(path);
    return text ? text->GetText() : "<missing>";
}

TEST(ScorecardWidgets, BattingCardShowsTheRowsAndTotals) {
    TeamInfo team = Side();
    team.PlayerList[0].BatsmanList.Status = "b P Six";
    team.PlayerList[0].BatsmanList.RunsScored = 31;
    team.PlayerList[0].BatsmanList.BallsPlayed = 18;
    team.PlayerList[1].BatsmanList.Status = "not out";
    team.currentMatchScores = 40;
    team.currentMatchWickets = 1;
    team.currentMatchBalls = 27;
    platform::Ui ui;
    BuildBattingCard(ui.Root(), team.teamName, BuildBattingCard(team, "Extras"));
    EXPECT_EQ(TextAt(ui, "BattingCard/Title"), "Riverside");
    EXPECT_EQ(TextAt(ui, "BattingCard/Row0/Status"), "b P Six");
    EXPECT_EQ(TextAt(ui, "BattingCard/Row0/SR"), "172");
    EXPECT_EQ(TextAt(ui, "BattingCard/Row5/Runs"), "");
    EXPECT_EQ(TextAt(ui, "BattingCard/Score"), "40/1");
    EXPECT_EQ(TextAt(ui, "BattingCard/Overs"), "4.3 ov");
}

TEST(ScorecardWidgets, BowlingCardRowsFollowTheChoice) {
    TeamInfo team = Side();
    BowlingScoreCard card;
    card.GetBowlersInTeam(team, 20, false);
    platform::Random random(1);
    card.OverCompleted(team, 0, true, random);
    team.PlayerList[6].BowlerList.BallsBowled = 6;
    team.PlayerList[6].BowlerList.RunsGiven = 9;
    card.ContinueSelected();
    card.OverCompleted(team, 1, true, random);
    int picked = -1;
    bool closed = false;
    platform::Ui ui;
    BuildBowlingCard(
        ui.Root(), team.teamName, card.Rows(), [&](int p) { picked = p; }, [&] { closed = true; });
    EXPECT_EQ(TextAt(ui, "BowlingCard/Row0/Overs"), "1.0");
    EXPECT_EQ(TextAt(ui, "BowlingCard/Row0/Economy"), "9");
    ui.Tap("BowlingCard/Row0"); // he bowled the last over: his row takes no tap
    EXPECT_EQ(picked, -1);
    EXPECT_TRUE(ui.Tap("BowlingCard/Row3"));
    EXPECT_EQ(picked, 3);
    EXPECT_TRUE(ui.Tap("BowlingCard/Continue"));
    EXPECT_TRUE(closed);
}

TEST(ScorecardWidgets, TheCardsHeadingsAreTheOnesGiven) {
    const TeamInfo team = Side();
    CardHeaders h;
    h.batsman = "बल्लेबाज़";
    h.runs = "रन";
    h.balls = "गेंद";
    h.bowler = "गेंदबाज़";
    h.wickets = "विकेट";
    h.oversSuffix = "ओवर";
    platform::Ui ui;
    ui.SetScreenSize(1280, 720);
    BuildBattingCard(ui.Root(), team.teamName, BuildBattingCard(team, "Extras"), h);
    EXPECT_EQ(TextAt(ui, "BattingCard/Header/Name"), "बल्लेबाज़");
    EXPECT_EQ(TextAt(ui, "BattingCard/Header/Runs"), "रन");
    EXPECT_EQ(TextAt(ui, "BattingCard/Header/Balls"), "गेंद");
    EXPECT_EQ(TextAt(ui, "BattingCard/Header/Fours"), "4s") << "a heading not given keeps its default";
    EXPECT_EQ(TextAt(ui, "BattingCard/Overs"), "0.0 ओवर");
    BowlingScoreCard card;
    card.GetBowlersInTeam(team, 20, false);
    BuildBowlingCard(ui.Root(), team.teamName, card.Rows(), nullptr, nullptr, "Continue", h);
    EXPECT_EQ(TextAt(ui, "BowlingCard/Header/Name"), "गेंदबाज़");
    EXPECT_EQ(TextAt(ui, "BowlingCard/Header/Wickets"), "विकेट");
    EXPECT_EQ(TextAt(ui, "BowlingCard/Header/Overs"), "O");
}

TEST(ScorecardWidgets, StripAndSummary) {
    TeamInfo team = Side();
    team.PlayerList[0].BatsmanList.RunsScored = 12;
    team.PlayerList[0].BatsmanList.BallsPlayed = 9;
    EXPECT_EQ(BatsmenLine(team.PlayerList[0], team.PlayerList[1]), "P Longerna* 12(9)\t\tP Longerna 0(0)");
    ScoreboardStripData strip;
    strip.score = "12/0";
    strip.balls = {"1", "W", "2nb"};
    AfterOverSummaryData summary;
    summary.firstInnings = "Riverside 12/0 (1.3)";
    platform::Ui ui;
    BuildScoreboardStrip(ui.Root(), strip);
    BuildAfterOverSummary(ui.Root(), summary);
    EXPECT_EQ(TextAt(ui, "Scoreboard/Balls/Ball2"), "2nb");
    EXPECT_FALSE(ui.Find("Scoreboard/FreeHit")->ActiveSelf());
    EXPECT_FALSE(ui.Find("AfterOverSummary/RequiredRate")->ActiveSelf()); // first innings: no chase figures
}

} // namespace
} // namespace cricket
