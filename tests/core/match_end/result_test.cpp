/*
 * Checks the plain decisions taken when a match ends: who won and in which words, where the way
 * back to the menu leads, and which players the summary page honours. The first two groups build
 * their facts or input by hand and compare the result with a table, one row per situation. The
 * player rankings work on small squads made from bare figures, so points and economies can be
 * recomputed on paper. The last test goes through the static CONTROLLER state instead, so it sets
 * up the teams and their indexes before reading facts and resets that state on both sides.
 */
#include "core/controller/controller.h"
#include "core/match_end/match_result.h"
#include "core/match_end/match_summary.h"
#include "core/match_end/page_decision.h"
#include "core/match_services.h"
#include "core/records/play_mode.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using cricket::MatchEndFacts;
using cricket::PlayMode;

// Arguments run score, wickets, score, wickets, with the user's side first whoever batted first;
// meFirst alone tells the order of the innings. The team indexes keep the defaults of
// MatchEndFacts.
MatchEndFacts Facts(int a, int wa, int b, int wb, bool meFirst, int mode = PlayMode::kNationalLeague) {
    MatchEndFacts f;
    f.mode = mode;
    f.myScore = a;
    f.myWickets = wa;
    f.oppScore = b;
    f.oppWickets = wb;
    f.meFirstBatting = meFirst;
    f.myName = "Lions";
    f.oppName = "Tigers";
    f.myAbbrev = "LIO";
    f.oppAbbrev = "TIG";
    return f;
}

// The same ending is worded three times and the wordings differ: the record keeps "1 runs" and the
// abbreviation TIG, while the summary says "1 run" and Tigers. marginText is a text number, 471
// for runs and 474 for wickets, or 0 when the scores are level. gameWonBy is 0 only for an
// outright win, so a tie has 1 although userWins is true.
struct ResultCase {
    const char* what;
    MatchEndFacts facts;
    const char* status;
    const char* record;
    bool userWins;
    int marginText;
    const char* summary;
    int gameWonBy;
};

// Every way a match can end, worded on the tournament record, the margin label and the summary line.
TEST(MatchEndResult, MarginsByRunsByWicketsAndOnLevelScores) {
    // A side that defended its total wins by the difference in runs, 180 - 168 = 12; a side that
    // chased wins by the wickets it had left, 10 - 4 = 6. In a defeat the winner's wickets count,
    // so 141 for 3 gives 10 - 3 = 7. Level scores still need a winner on the record: net run rate
    // if the user batted first, otherwise the user's wickets in hand, 10 - 5 = 5.
    const ResultCase cases[] = {
        {"won batting first", Facts(180, 6, 168, 9, true), "Win", "You WON by 12 runs.", true, 471,
         "You won the match by 12 runs", 0},
        {"won batting first by one run", Facts(150, 6, 149, 10, true), "Win", "You WON by 1 runs.", true, 471,
         "You won the match by 1 run", 0},
        {"won the chase with 4 wickets down", Facts(170, 4, 169, 8, false), "Win", "You WON by 6 wickets.",
         true, 474, "You won the match by 6 wickets", 0},
        {"won the chase with 1 wicket left", Facts(170, 9, 169, 8, false), "Win", "You WON by 1 wickets.",
         true, 474, "You won the match by 1 wicket", 0},
        {"lost defending", Facts(140, 10, 141, 3, true), "Loss", "TIG WON by 7 wickets.", false, 474,
         "Tigers won the match by 7 wickets", 1},
        {"lost chasing", Facts(120, 10, 150, 7, false), "Loss", "TIG WON by 30 runs.", false, 471,
         "Tigers won the match by 30 runs", 1},
        {"lost chasing by one run", Facts(149, 8, 150, 7, false), "Loss", "TIG WON by 1 runs.", false, 471,
         "Tigers won the match by 1 run", 1},
        {"level scores batting first", Facts(160, 5, 160, 9, true), "Tie", "You WON by Net Run Rate", true, 0,
         "Match tied", 1},
        {"level scores chasing", Facts(160, 5, 160, 9, false), "Tie", "You WON by 5 wickets.", true, 0,
         "Match tied", 1},
    };
    const cricket::MatchTexts texts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cricket::MatchStatus(c.facts), c.status);
        const auto record = cricket::DecideTournamentResult(c.facts);
        EXPECT_EQ(record.result, c.record);
        EXPECT_EQ(record.MatchWon, c.userWins);
        // The expected index comes from the same facts, so a row only has to say which side goes
        // through, also on level scores.
        EXPECT_EQ(record.teamWon, c.userWins ? c.facts.myTeamIndex : c.facts.opponentTeamIndex);
        EXPECT_EQ(cricket::MatchWonByText(c.facts), c.marginText);
        const auto summary = cricket::SummaryResultLine(c.facts, texts);
        EXPECT_EQ(summary.line, c.summary);
        EXPECT_EQ(summary.gameWonBy, c.gameWonBy);
        // The tie flag follows the status and not the record, which names the user as winner of a
        // tie.
        EXPECT_EQ(summary.MatchTie, std::string(c.status) == "Tie");
    }
}

TEST(MatchEndResult, ReplaceText) {
    // With one value only the # is filled; the form with two values puts the first at # and the
    // second at $.
    EXPECT_EQ(cricket::ReplaceText("You need # runs to win", "57"), "You need 57 runs to win");
    // A pattern without its mark gives an empty string, not the unchanged pattern, so a caller can
    // tell that the value found no place.
    EXPECT_EQ(cricket::ReplaceText("no mark", "57"), "");
    EXPECT_EQ(cricket::ReplaceText("# must score more than $ runs to win", "Tigers", "156"),
              "Tigers must score more than 156 runs to win");
    // One missing mark out of two is enough to give up the whole line, even though # could have
    // been filled.
    EXPECT_EQ(cricket::ReplaceText("# only", "a", "b"), "");
}

// In these rows hideReplay and failurePopup go together: both are set when the user's tournament
// has ended in failure. teamsKey names a stored key where a tournament leads back to the landing
// page, and deleteTour is set only for the knock-out.
struct PageCase {
    const char* what;
    int mode, stage, playoffs;
    const char* status;
    bool popupPending;
    const char* screen;
    bool hideReplay;
    const char* teamsKey;
    bool deleteTour;
    bool failurePopup;
};

// The table of the way back to the menu, row by row.
TEST(MatchEndResult, DecidePageToShow) {
    // Stage 1 of the league needs the playoffs value as well: a defeat with 0 leads on to the
    // fixtures, a defeat with 1 ends the tournament. In stage 0 a defeat alone ends nothing; the
    // pending popup does.
    const PageCase cases[] = {
        {"quick match", PlayMode::kQuickMatch, 0, 0, "Loss", false, "landingPage", false, "", false, false},
        {"knock-out won", PlayMode::kT20Tournament, 1, 0, "Win", false, "fixtures", false, "", false, false},
        {"knock-out lost", PlayMode::kT20Tournament, 1, 0, "Loss", false, "landingPage", true,
         "T20TeamsSelected", true, true},
        {"knock-out final won", PlayMode::kT20Tournament, 3, 0, "Win", false, "landingPage", false,
         "T20TeamsSelected", true, false},
        {"league match", PlayMode::kNationalLeague, 0, 0, "Loss", false, "NPLLeague", false, "", false,
         false},
        {"league match, popup pending", PlayMode::kNationalLeague, 0, 0, "Loss", true, "landingPage", true,
         "PAKTeamsSelected", false, true},
        {"play-off won", PlayMode::kNationalLeague, 2, 0, "Win", false, "NPLfixtures", false, "", false,
         false},
        {"first qualifier lost", PlayMode::kNationalLeague, 1, 0, "Loss", false, "NPLfixtures", false, "",
         false, false},
        {"eliminator lost", PlayMode::kNationalLeague, 1, 1, "Loss", false, "landingPage", true,
         "PAKTeamsSelected", false, true},
        {"league final won", PlayMode::kNationalLeague, 3, 0, "Win", false, "landingPage", false,
         "PAKTeamsSelected", false, false},
        {"World Cup final lost", PlayMode::kWorldCup, 3, 0, "Loss", false, "landingPage", true,
         "WCTeamsSelected", false, true},
        {"World Cup group match", PlayMode::kWorldCup, 0, 0, "Win", false, "WCLeague", false, "", false,
         false},
        {"World Cup group, popup pending", PlayMode::kWorldCup, 0, 0, "Loss", true, "landingPage", true,
         "WCTeamsSelected", false, true},
        {"World Cup semi-final won", PlayMode::kWorldCup, 2, 0, "Win", false, "WCfixtures", false, "", false,
         false},
        // Level scores put the user's team through, so the way back follows the win.
        {"World Cup quarter-final tied", PlayMode::kWorldCup, 1, 0, "Tie", false, "WCfixtures", false, "",
         false, false},
        {"knock-out tied", PlayMode::kT20Tournament, 2, 0, "Tie", false, "fixtures", false, "", false, false},
        {"eliminator tied", PlayMode::kNationalLeague, 1, 1, "Tie", false, "NPLfixtures", false, "", false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cricket::PageDecisionInput in;
        in.mode = c.mode;
        in.stage = c.stage;
        in.nplPlayoffs = c.playoffs;
        in.matchStatus = c.status;
        // Only "Loss" counts as lost, so a tied row reaches the decision as a match the user
        // survived.
        in.userLost = std::string(c.status) == "Loss";
        in.failurePopupPending = c.popupPending;
        // The league's key is built from this prefix, giving PAKTeamsSelected; the knock-out and
        // World Cup rows expect their own T20 and WC keys in spite of it.
        in.tournamentType = "PAK";
        const auto d = cricket::DecidePageToShow(in);
        EXPECT_EQ(d.screenToDisplay, c.screen);
        EXPECT_EQ(d.hideReplay, c.hideReplay);
        EXPECT_EQ(d.teamsSelectedKey, c.teamsKey);
        EXPECT_EQ(d.deleteTour, c.deleteTour);
        EXPECT_EQ(d.armFailurePopup, c.failurePopup);
        EXPECT_TRUE(d.clearPaidFlag);
        // Expected from the mode alone, so it holds in the middle of a league or World Cup as well
        // as at its end, and never for the knock-out.
        EXPECT_EQ(d.resetStage, c.mode == PlayMode::kNationalLeague || c.mode == PlayMode::kWorldCup);
    }
}

// A squad whose players' figures are given as runs, balls, wickets, runs conceded and balls bowled.
struct Figures {
    int runs, balls, wickets, conceded, bowled;
    // The default lets a row leave the status off; only a row that is about "not out" has to give
    // it.
    const char* status = "";
};

cricket::TeamInfo Team(std::initializer_list<Figures> players) {
    cricket::TeamInfo team;
    team.teamName = "Lions";
    int i = 0;
    for (const Figures& f : players) {
        cricket::PlayerInfo p;
        p.PlayerName = "Player " + std::to_string(i);
        // The increment belongs to the last use of i, so both names of a player carry the same
        // number, which is also his index in the list.
        p.ScoreboardName = "P" + std::to_string(i++);
        p.BatsmanList.RunsScored = f.runs;
        p.BatsmanList.BallsPlayed = f.balls;
        p.BatsmanList.Status = f.status;
        p.BowlerList.Wicket = f.wickets;
        p.BowlerList.RunsGiven = f.conceded;
        p.BowlerList.BallsBowled = f.bowled;
        team.PlayerList.push_back(p);
    }
    return team;
}

TEST(MatchSummaryTest, PointsAndTheBestPlayerOfATeam) {
    // 50 runs = 10 points; 3 wickets = 9; 14 runs and 2 wickets = 2 + 6 = 8.
    const auto team = Team({{50, 40, 0, 0, 0}, {0, 0, 3, 20, 24}, {14, 10, 2, 30, 24}, {4, 4, 0, 0, 0}});
    // Runs count in whole fives and each wicket counts three: 50 / 5 = 10, and 14 / 5 gives 2 with
    // the remainder dropped.
    EXPECT_EQ(cricket::GetPoints(team, 0), 10);
    EXPECT_EQ(cricket::GetPoints(team, 1), 9);
    EXPECT_EQ(cricket::GetPoints(team, 2), 8);
    // Indexes outside the squad score nothing instead of reading past the list; -1 is also what
    // the rankings return for nobody.
    EXPECT_EQ(cricket::GetPoints(team, -1), 0);
    EXPECT_EQ(cricket::GetPoints(team, 9), 0);
    EXPECT_EQ(cricket::GetManOfTheMatch(team), 0);
    EXPECT_EQ(cricket::PlayerRole(team, 2), "AllRounder");
    EXPECT_EQ(cricket::PlayerRole(team, 1), "Bowler");
    // Four runs are worth no point, yet the role is still Batsman: it does not depend on having
    // scored points.
    EXPECT_EQ(cricket::PlayerRole(team, 3), "Batsman");

    struct TieCase {
        const char* what;
        cricket::TeamInfo team;
        int best;
    };
    // Apart from the last row, both players have 6 points (30 / 5 or 2 x 3), so only the tie-break
    // decides. Mixed pairs stand in both orders to show that the role settles it and not the place
    // in the list. In the last row 4 runs round down to 0 points, and the answer is -1.
    const TieCase ties[] = {
        // 15 runs and 1 wicket (3 + 3) against 30 runs (6): the all-rounder wins from either place.
        {"all-rounder after a batsman", Team({{30, 20, 0, 0, 0}, {15, 9, 1, 10, 12}}), 1},
        {"all-rounder before a batsman", Team({{15, 9, 1, 10, 12}, {30, 20, 0, 0, 0}}), 0},
        {"two batsmen: fewer balls", Team({{30, 25, 0, 0, 0}, {30, 18, 0, 0, 0}}), 1},
        {"two batsmen, same balls: the earlier", Team({{30, 18, 0, 0, 0}, {30, 18, 0, 0, 0}}), 0},
        {"two bowlers: fewer runs", Team({{0, 0, 2, 30, 24}, {0, 0, 2, 22, 24}}), 1},
        {"a batsman beats a bowler", Team({{0, 0, 2, 20, 24}, {30, 20, 0, 0, 0}}), 1},
        {"a bowler does not beat a batsman", Team({{30, 20, 0, 0, 0}, {0, 0, 2, 20, 24}}), 0},
        {"nobody scored a point", Team({{4, 3, 0, 0, 0}, {0, 0, 0, 12, 6}}), -1},
    };
    for (const auto& c : ties) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cricket::GetManOfTheMatch(c.team), c.best);
    }
}

TEST(MatchSummaryTest, TopThreeBatsmenAndBowlers) {
    const auto team = Team({{30, 25, 0, 0, 0},
                            {30, 18, 0, 0, 0},
                            {45, 30, 0, 0, 0, "not out"},
                            {30, 18, 0, 0, 0},
                            {0, 2, 0, 0, 0},
                            {12, 9, 0, 30, 24},
                            {0, 0, 3, 32, 24},
                            {0, 0, 1, 30, 24},
                            {0, 0, 0, 0, 0}});
    // 45, then the two 30s off 18 balls in batting order; the 30 off 25 drops out.
    EXPECT_EQ(cricket::SortPlayerForSummary(team), (std::array<int, 3>{2, 1, 3}));
    // 0-30 and 1-30 in four overs (7.50) go ahead of 3-32 (8.00); on equal economy more wickets first.
    EXPECT_FLOAT_EQ(cricket::BowlerEconomy(team, 5), 7.5f);
    EXPECT_FLOAT_EQ(cricket::BowlerEconomy(team, 6), 8.0f);
    // Player 8 has bowled no ball, so there is nothing to divide by; 100 stands in and ranks him
    // behind the real economies here.
    EXPECT_FLOAT_EQ(cricket::BowlerEconomy(team, 8), 100.0f);
    EXPECT_EQ(cricket::SortBowlersForSummary(team), (std::array<int, 3>{7, 5, 6}));
    const auto few = Team({{0, 0, 0, 7, 6}});
    // Slots that nobody fills hold -1, so a reader of the array must check before using an entry
    // as an index.
    EXPECT_EQ(cricket::SortBowlersForSummary(few), (std::array<int, 3>{0, -1, -1}));
    // The only player has neither runs nor balls faced, so he is not listed as a batsman at all.
    EXPECT_EQ(cricket::SortPlayerForSummary(few), (std::array<int, 3>{-1, -1, -1}));
    EXPECT_FLOAT_EQ(cricket::BowlerEconomy(Team({{0, 0, 0, 31, 24}}), 0), 7.75f);
    // Seven balls count as 7/6 of an over, not as 1.1: 10 x 6 / 7 = 8.571, kept to two decimals.
    EXPECT_FLOAT_EQ(cricket::BowlerEconomy(Team({{0, 0, 0, 10, 7}}), 0), 8.57f);
}

TEST(MatchSummaryTest, ManOfTheMatchAcrossTheTwoSides) {
    using cricket::CONTROLLER;
    CONTROLLER::ResetToDefaults();
    // Player 0 of the user's side has 40 / 5 = 8 points, and his opposite number 3 x 3 = 9. Team
    // names every squad Lions, hence the new name for the second one.
    CONTROLLER::TeamList = {Team({{40, 30, 0, 0, 0}}), Team({{0, 0, 3, 20, 24}})};
    CONTROLLER::TeamList[1].teamName = "Tigers";
    CONTROLLER::myTeamIndex = 0;
    CONTROLLER::opponentTeamIndex = 1;
    const cricket::MatchTexts texts;
    struct Case {
        const char* what;
        int a, b;
        int team, player;
        const char* line;
    };
    // The points are the same in every row and only the totals change. In the first row 8 points
    // beat 9, because the award goes to the winning side before points are compared across the
    // teams.
    const Case cases[] = {
        {"the user's side won", 160, 150, 0, 0, "Man of the Match: Player 0 (Lions)"},
        {"the opponents won", 150, 160, 1, 0, "Man of the Match: Player 0 (Tigers)"},
        // Level scores: 8 points against 9, the opponents' player has strictly more.
        {"level scores", 150, 150, 1, 0, "Man of the Match: Player 0 (Tigers)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CONTROLLER::TeamList[0].currentMatchScores = c.a;
        CONTROLLER::TeamList[1].currentMatchScores = c.b;
        const auto data = cricket::BuildMatchSummaryData(cricket::FactsFromController(), texts);
        EXPECT_EQ(data.manOfTheMatchTeam, c.team);
        EXPECT_EQ(data.manOfTheMatch, c.player);
        EXPECT_EQ(data.manOfTheMatchLine, c.line);
    }
    // Level scores and equal points: the user's player.
    CONTROLLER::TeamList[0].PlayerList[0].BatsmanList.RunsScored = 45;
    // 45 / 5 = 9 now equals the bowler's 9, while the totals are still 150 each from the last row.
    EXPECT_EQ(cricket::BuildMatchSummaryData(cricket::FactsFromController(), texts).manOfTheMatchTeam, 0);
    // Nobody scored a point: no line.
    CONTROLLER::TeamList[0].PlayerList[0].BatsmanList.RunsScored = 3;
    CONTROLLER::TeamList[1].PlayerList[0].BowlerList.Wicket = 0;
    const auto none = cricket::BuildMatchSummaryData(cricket::FactsFromController(), texts);
    EXPECT_EQ(none.manOfTheMatch, -1);
    EXPECT_EQ(none.manOfTheMatchLine, "");
    EXPECT_EQ(cricket::GetScore(CONTROLLER::TeamList[0]), "150/0 in 0.0 Overs");
    // The player's wording puts the score (#) and the overs ($) where his language has them; a line that
    // lost a place still shows both figures.
    CONTROLLER::TeamList[0].currentMatchBalls = 116;
    // 116 balls are 19 full overs (114 balls) and 2 more, written 19.2. When the pattern lacks a
    // place, the fixed form with the overs in brackets is used.
    const struct {
        const char* pattern;
        const char* score;
    } wordings[] = {
        {"# in $ Overs", "150/0 in 19.2 Overs"},
        {"$ ओवर में #", "19.2 ओवर में 150/0"},
        {"# in Overs", "150/0 (19.2)"},
        {"", "150/0 (19.2)"},
    };
    for (const auto& w : wordings)
        EXPECT_EQ(cricket::GetScore(CONTROLLER::TeamList[0], w.pattern), w.score) << w.pattern;
    // CONTROLLER is static and outlives the test. The checks above are EXPECTs, which carry on
    // after a failure, so this reset is still reached; an ASSERT would return before it.
    CONTROLLER::ResetToDefaults();
}

} // namespace
