/*
 * Follows match records through to the text a player reads: teams and facts are filled in by hand,
 * turned into card data, built into widgets and read back from the Ui by path. Taps go the other
 * way, from a bowling row or the Continue button to the callbacks given at build time. The last
 * test also checks the after-over data before it becomes a card, so a wrong figure can be told
 * from a wrong layout.
 */
#include "core/records/play_mode.h"
#include "core/records/team_info.h"
#include "core/scorecards/scorecard_widgets.h"
#include "platform/random.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

namespace cricket {
namespace {

// Only players 6 to 10 have a bowling style, and the bowling test finds player 6's figures in
// Row0. The scoreboard names are long enough for BatsmenLine to cut.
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

// A wrong path, or a widget that is no Text, gives a marker instead of an empty string, which
// keeps it apart from a text that is there but blank, such as Row5/Runs below.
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
    // The inner call makes card data from the team, the outer one makes widgets of it. Expected
    // below: 31 runs from 18 balls is a strike rate of 172.2, shown as 172; 27 balls are 4 overs
    // and 3 balls, so 4.3; player 5 was given no status, and his runs stay blank instead of 0.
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
    // The steps run in match order: gather the bowlers, complete an over, record its 6 balls and 9
    // runs, continue, complete the next. The rows are read only after that, so Row0 shows 1.0
    // overs at 9 an over.
    BowlingScoreCard card;
    card.GetBowlersInTeam(team, 20, false);
    platform::Random random(1);
    card.OverCompleted(team, 0, true, random);
    team.PlayerList[6].BowlerList.BallsBowled = 6;
    team.PlayerList[6].BowlerList.RunsGiven = 9;
    card.ContinueSelected();
    card.OverCompleted(team, 1, true, random);
    // The callbacks hold references to these two, which are declared before the Ui and so outlive
    // its widgets. No row has the number -1, so it stands for no choice made.
    int picked = -1;
    bool closed = false;
    platform::Ui ui;
    BuildBowlingCard(
        ui.Root(), team.teamName, card.Rows(), [&](int p) { picked = p; }, [&] { closed = true; });
    EXPECT_EQ(TextAt(ui, "BowlingCard/Row0/Overs"), "1.0");
    EXPECT_EQ(TextAt(ui, "BowlingCard/Row0/Economy"), "9");
    ui.Tap("BowlingCard/Row0"); // he bowled the last over: his row takes no tap
    EXPECT_EQ(picked, -1);
    // What comes back is the row's position on the card, not a place in PlayerList: Row0 held
    // player 6.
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
    // The suffix given above follows the batting total only; this column heading keeps its own
    // default.
    EXPECT_EQ(TextAt(ui, "BowlingCard/Header/Overs"), "O");
}

TEST(ScorecardWidgets, StripAndSummary) {
    TeamInfo team = Side();
    team.PlayerList[0].BatsmanList.RunsScored = 12;
    team.PlayerList[0].BatsmanList.BallsPlayed = 9;
    // The first player gets the star. Names are cut to ten characters, so P Longername0 becomes P
    // Longerna.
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

// The after-over card names the mode (and a tournament's stage only), and tells the over: its balls and
// runs, the score and rate, the bowler's figures and the two batsmen; in the chase, what is still needed.
TEST(ScorecardWidgets, TheAfterOverCardTellsTheOver) {
    // The sums behind the expected texts: 30 balls are 5 overs, so 45 runs give 9.00; the target
    // of 151 leaves 106 runs from 120 - 30 = 90 balls, which are 15 overs, and 106 / 15 rounds to
    // 7.07.
    TeamInfo batting = Side();
    batting.teamName = "INDIA";
    batting.currentMatchScores = 45;
    batting.currentMatchWickets = 2;
    batting.currentMatchBalls = 30;
    batting.PlayerList[2].BatsmanList.RunsScored = 23;
    batting.PlayerList[2].BatsmanList.BallsPlayed = 15;
    batting.PlayerList[3].BatsmanList.RunsScored = 4;
    batting.PlayerList[3].BatsmanList.BallsPlayed = 6;
    TeamInfo bowling = Side();
    bowling.teamName = "ENGLAND";
    bowling.currentMatchScores = 150;
    bowling.currentMatchWickets = 6;
    bowling.currentMatchBalls = 120;
    BowlerInfo& b = bowling.PlayerList[7].BowlerList;
    b.BallsBowled = 12;
    b.Maiden = 0;
    b.RunsGiven = 15;
    b.Wicket = 1;

    // The mode and innings go in; the stage and need must come out, where an empty text means that
    // the card hides the line.
    struct Case {
        int playMode, innings;
        const char* stage;
        const char* need;
    };
    const Case cases[] = {{PlayMode::kQuickMatch, 0, "", ""},
                          {PlayMode::kNationalLeague, 0, "LEAGUE MATCH", ""},
                          {PlayMode::kQuickMatch, 1, "", "Need 106 from 90 balls"},
                          {PlayMode::kWorldCup, 1, "LEAGUE MATCH", "Need 106 from 90 balls"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playMode * 10 + c.innings);
        AfterOverFacts facts;
        facts.batting = &batting;
        facts.bowling = &bowling;
        facts.bowlerId = 7;
        facts.strikerId = 2;
        facts.nonStrikerId = 3;
        facts.overBalls = {"1", "4", "W", "0", "2nb", "1"};
        facts.overRuns = 9;
        facts.innings = c.innings;
        // Given in the first innings as well, where the summary must still leave the target, need
        // and required rate empty.
        facts.target = 151;
        facts.totalOvers = 20;
        facts.playMode = c.playMode;
        facts.modeName = c.playMode == PlayMode::kQuickMatch ? "QUICK MATCH" : "NATIONAL LEAGUE";
        facts.stageName = "LEAGUE MATCH"; // what the profile holds, whatever the mode
        const AfterOverSummaryData data = MakeAfterOverSummary(facts, nullptr);
        EXPECT_EQ(data.modeName, facts.modeName);
        EXPECT_EQ(data.stageName, c.stage);
        EXPECT_EQ(data.overTitle, "END OF OVER 5");
        EXPECT_EQ(data.overRuns, "Runs in the over: 9");
        EXPECT_EQ(data.balls, facts.overBalls);
        EXPECT_EQ(data.score, "INDIA 45/2 (5.0)");
        EXPECT_EQ(data.currentRate, "Run rate: 9.00");
        EXPECT_EQ(data.bowler, "P Longername7  2.0-0-15-1");
        EXPECT_EQ(data.striker, "P Longername2* 23 (15)");
        EXPECT_EQ(data.nonStriker, "P Longername3 4 (6)");
        EXPECT_EQ(data.need, c.need);
        EXPECT_EQ(data.firstInnings, c.innings ? "ENGLAND 150/6 (20.0)" : "");
        EXPECT_EQ(data.target, c.innings ? "Target: 151" : "");
        EXPECT_EQ(data.requiredRate, c.innings ? "Required rate: 7.07" : "");

        platform::Ui ui;
        BuildAfterOverSummary(ui.Root(), data);
        EXPECT_EQ(TextAt(ui, "AfterOverSummary/Mode"), facts.modeName);
        EXPECT_EQ(ui.Find("AfterOverSummary/Stage")->ActiveSelf(), c.playMode != PlayMode::kQuickMatch);
        EXPECT_EQ(TextAt(ui, "AfterOverSummary/Balls/Ball4"), "2nb");
        EXPECT_EQ(ui.Find("AfterOverSummary/Need")->ActiveSelf(), c.innings == 1);
    }
    // The player's language, where the table has the text.
    AfterOverFacts facts;
    facts.batting = &batting;
    facts.overRuns = 3;
    // The function gets a text's number along with its English form. For 769 it returns a text
    // holding a #, which comes out replaced by the runs, 3; for other numbers it hands the English
    // back.
    const AfterOverSummaryData data = MakeAfterOverSummary(facts, [](int number, std::string_view english) {
        return number == 769 ? std::string("ओवर में रन: #") : std::string(english);
    });
    EXPECT_EQ(data.overRuns, "ओवर में रन: 3");
}

} // namespace
} // namespace cricket
