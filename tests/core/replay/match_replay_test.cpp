/*
 * Tests that replaying a recorded or synthetic match through MatchReplay gives a scorecard that
 * adds up and agrees with its source. A ReplayInput comes from SyntheticMatch, from report lines
 * or from ball-by-ball rows; its set-up starts the replay, its events are applied in order, and
 * the resulting MatchCard is compared figure by figure or as JSON text. The two readers are also
 * fed faulty text, and their error messages are checked. The match underneath keeps its state in
 * the static CONTROLLER, which outlives each MatchReplay, so the fixture resets it after every
 * test.
 */
#include "core/controller/controller.h"
#include "core/replay/match_card.h"
#include "core/replay/match_replay.h"
#include "core/replay/replay_input.h"
#include "core/replay/synthetic_reports.h"
#include "platform/json.h"
#include "tests/common/log_capture.h"

#include <sstream>

#include <gtest/gtest.h>

namespace cricket {
namespace {

// Every test here runs on this fixture, even those that only read text, so a test that does start
// a match cannot leave its teams or indexes to the next one.
class ReplayTest : public ::testing::Test {
protected:
    void TearDown() override { CONTROLLER::ResetToDefaults(); }

    // Replays the whole input in a local MatchReplay and returns the card by value. The EXPECT on
    // Start does not stop the function, so a refused set-up shows up first here and then again in
    // the caller's own checks.
    static MatchCard Play(const ReplayInput& input) {
        MatchReplay replay;
        EXPECT_TRUE(replay.Start(input.setup));
        for (const ReplayEvent& event : input.events)
            replay.Apply(event);
        // Input with this flag may run out of events while an innings is still open, for example
        // after 8 balls of a 20-over innings. EndInnings then closes it, at most twice because the
        // match has two innings, and not at all once the match is over.
        if (input.endsWithRecord)
            for (int i = 0; i < 2 && !replay.MatchOver(); ++i)
                replay.EndInnings();
        // A refused report is skipped, not fatal, so without this check a replay could lose a
        // delivery and still return a plausible card. Tests that expect a refusal must drive
        // MatchReplay themselves.
        EXPECT_EQ(replay.reportsRefused, 0);
        return replay.Card();
    }
};

// ---- The game's own reports

TEST_F(ReplayTest, SyntheticMatchesAreWholeAndAddUp) {
    // The seed is streamed into nearly every check below, so a failure tells which generated match
    // to replay.
    for (const uint64_t seed : {1u, 2u, 3u, 4u}) {
        const ReplayInput input = SyntheticMatch(5, seed);
        const MatchCard card = Play(input);
        ASSERT_EQ(card.innings.size(), 2u) << seed;
        ASSERT_TRUE(card.result.has_value()) << seed;
        for (const InningsCard& innings : card.innings) {
            // The totals are summed again from the batting and bowling lines, so that the innings
            // figures are checked against an independent count.
            int batRuns = 0, bowlerRuns = 0, bowlerBalls = 0, bowlerWickets = 0;
            for (const BatsmanLine& b : innings.batsmen)
                batRuns += b.runs;
            for (const BowlerLine& b : innings.bowlers) {
                bowlerRuns += b.runs;
                bowlerBalls += b.balls;
                bowlerWickets += b.wickets;
            }
            // Extras belong to no batsman, so they are the exact gap between the batsmen's runs
            // and the total.
            EXPECT_EQ(batRuns + innings.extras, innings.runs) << seed;
            EXPECT_EQ(bowlerRuns, innings.runs) << seed << ": bowlers concede every run, extras too";
            EXPECT_EQ(bowlerBalls, innings.balls) << seed;
            // Less than or equal, because a wicket such as a run-out falls without being credited
            // to a bowler.
            EXPECT_LE(bowlerWickets, innings.wickets) << seed;
            EXPECT_EQ(static_cast<int>(innings.fallOfWickets.size()), innings.wickets) << seed;
            // Five overs of six legal balls make 30; wides and no-balls do not count towards it.
            EXPECT_LE(innings.balls, 30);
        }
    }
}

TEST_F(ReplayTest, WrittenReportsReadBackAndReplayToTheSameCard) {
    const ReplayInput input = SyntheticMatch(5, 11);
    // The round trip is checked in two ways: both inputs must replay to the same card, and writing
    // the second input must give the first text again. The latter also catches a field that is
    // lost in reading but never shows on a card.
    const std::string text = WriteGameReports(input);
    ReplayInput again;
    std::string error;
    ASSERT_TRUE(ReadGameReports(text, again, error)) << error;
    // A name is compared directly because the ASSERT above proves only that the text was accepted,
    // not that the squads came through.
    EXPECT_EQ(again.setup.teams[1].players[3].name, input.setup.teams[1].players[3].name);
    const std::string first = MatchCardToJson(Play(input)).Dump();
    const std::string second = MatchCardToJson(Play(again)).Dump();
    EXPECT_EQ(first, second);
    EXPECT_EQ(WriteGameReports(again), text);
}

TEST_F(ReplayTest, ReportLinesPlayAShortMatch) {
    // Team and player numbers count from 0: "battingFirst" 1 puts the Herons in, and "bowler" 2 is
    // K Three. A player may be a plain string or an object with further fields, and the last value
    // of "ball" may be true or false as well as 1 or 0; this text uses each form so that the
    // reader keeps accepting them.
    const std::string text =
        R"({"setup": {"overs": 1, "battingFirst": 1, "userTeam": 0, "seed": 5, )"
        R"("teams": [{"name": "Kestrels", "players": ["K One", "K Two", "K Three"]}, )"
        R"({"name": "Herons", "players": ["H One", {"name": "H Two", "battingHand": "L"}, )"
        R"("H Three"]}]}}
{"bowler": 2}
{"ball": [1, 1, 4, 0, 0, 0, 0, 2, 0, 0, true]}
{"ball": [0, 0, 0, 1, 0, 0, 0, 2, 0, 0, false], "wide": 1}
{"ball": [1, 1, 1, 0, 0, 0, 0, 2, 0, 0, 0]}
{"ball": [1, 1, 0, 0, 1, 1, 1, 2, 0, 1, 0]}
{"ball": [0, 1, 2, 1, 2, 0, 0, 2, 0, 0, 0], "noBall": 1}
{"ball": [1, 1, 0, 0, 2, 0, 0, 2, 0, 0, 0]}
{"ball": [1, 1, 0, 4, 2, 0, 0, 2, 0, 0, 0], "keeper": "catchMissed"}
{"ball": [1, 1, 6, 0, 2, 0, 0, 2, 0, 0, 1]}
)";
    ReplayInput input;
    std::string error;
    ASSERT_TRUE(ReadGameReports(text, input, error)) << error;
    const MatchCard card = Play(input);
    // The over is complete after six legal balls, so the card already has a second innings
    // although no report belongs to it.
    ASSERT_EQ(card.innings.size(), 2u);
    const InningsCard& first = card.innings[0];
    EXPECT_EQ(first.batting, "Herons");
    // In order: the four, the wide, the single, the no-ball with its two runs, four byes and the
    // six, 19 in all. The wicket ball and the dot ball add nothing.
    EXPECT_EQ(first.runs, 4 + 1 + 1 + 3 + 4 + 6);
    EXPECT_EQ(first.wickets, 1);
    // Eight reports, but the wide and the no-ball are not legal balls, which leaves 6 and so "1.0"
    // overs.
    EXPECT_EQ(first.balls, 6);
    // One wide, one no-ball and four byes. The two runs hit off the no-ball are the batsman's.
    EXPECT_EQ(first.extras, 6);
    EXPECT_EQ(first.overs, "1.0");
    ASSERT_EQ(first.batsmen.size(), 3u);
    EXPECT_EQ(first.batsmen[1].name, "H Two");
    EXPECT_EQ(first.batsmen[1].status, "b K Three");
    // H Three comes in after the wicket and scores 2 off the no-ball and 6 off the last ball. The
    // balls faced are those two, the dot ball and the byes, so 4.
    EXPECT_EQ(first.batsmen[2].runs, 8);
    EXPECT_EQ(first.batsmen[2].balls, 4);
    ASSERT_EQ(first.bowlers.size(), 1u);
    EXPECT_EQ(first.bowlers[0].name, "K Three");
    EXPECT_EQ(first.bowlers[0].runs, 19);
    EXPECT_EQ(first.bowlers[0].wickets, 1);
    ASSERT_EQ(first.fallOfWickets.size(), 1u);
    // The score when H Two falls is 4 + 1 + 1: the four, the wide and the single.
    EXPECT_EQ(first.fallOfWickets[0].runs, 6);
    EXPECT_EQ(first.fallOfWickets[0].batsman, "H Two");
    EXPECT_FALSE(card.result.has_value()) << "the chase has not been played";
}

TEST_F(ReplayTest, MalformedReportLinesNameTheLineAndTheReason) {
    const std::string setup =
        R"({"setup": {"overs": 2, "teams": [{"name": "A", "players": ["a", "b"]}, {"name": "B", "players": ["c", "d"]}]}})";
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"", "no {\"setup\""},
        {R"({"bowler": 1})", "line 1: the first line must be"},
        {setup + "\nnot json", "line 2: not a JSON object"},
        {setup + "\n" + R"({"ball": [1, 1, 0]})", "line 2: \"ball\" must hold the eleven"},
        {setup + "\n" + R"({"ball": [1, 1, "x", 0, 0, 0, 0, 0, 0, 0, 0]})", "value 3 of \"ball\""},
        {setup + "\n\n" + R"({"ball": [1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0], "rebowl": "maybe"})",
         "line 3: \"rebowl\""},
        {setup + "\n" + setup, "line 2: a second set-up"},
        {R"({"setup": {"overs": 0, "teams": []}})", "\"teams\" must hold"},
        {R"({"setup": {"overs": 0, "teams": [{"name": "A", "players": ["a", "b"]}, {"name": "B", "players": ["c", "d"]}]}})",
         "\"overs\" must be a whole number"},
        {R"({"setup": {"difficulty": "brutal", "teams": [{"name": "A", "players": ["a"]}, {"name": "B", "players": [7]}]}})",
         "player 0 of team 1"},
        {setup + "\n" + R"({"over": 3})", "neither"},
    };
    testing_common::LogCapture quiet;
    // Input and error are fresh in each round, so a message left by an earlier case cannot satisfy
    // a later one.
    for (const auto& c : cases) {
        ReplayInput input;
        std::string error;
        EXPECT_FALSE(ReadGameReports(c.text, input, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(ReplayTest, ReportsThatDoNotFitAreCountedNotApplied) {
    ReplayInput input = SyntheticMatch(3, 5);
    // Play is not used here because it expects no refusals. The batsman number 30 lies outside the
    // squad, so the report fits no player.
    ReplayEvent bad;
    bad.kind = ReplayEvent::Kind::Ball;
    bad.report.batsmanID = 30;
    // The bad report goes between good ones, before the fourth event. The match can only reach its
    // end if the refusal leaves the state untouched and the later reports still fit.
    input.events.insert(input.events.begin() + 3, bad);
    testing_common::LogCapture log;
    MatchReplay replay;
    ASSERT_TRUE(replay.Start(input.setup));
    for (const ReplayEvent& event : input.events)
        replay.Apply(event);
    EXPECT_EQ(replay.reportsRefused, 1);
    EXPECT_TRUE(replay.MatchOver());
    EXPECT_TRUE(log.Contains("delivery report ignored"));
}

// ---- Real matches from ball-by-ball rows

// Two short innings of made-up rows with every kind of extra and dismissal the reader maps.
const char* const kCsv =
    "match_id,season,start_date,venue,innings,ball,batting_team,bowling_team,striker,non_striker,bowler,"
    "runs_off_bat,extras,wides,noballs,byes,legbyes,penalty,wicket_type,player_dismissed,other_wicket_type,"
    "other_player_dismissed\n"
    "9,2030,01-01-2030,\"Long Field, Upper Hamble\",1,0.1,Rooks,Larks,R Ames,R Bell,L Cole,1,0,,,,,,,,,\n"
    "9,2030,01-01-2030,\"Long Field, Upper Hamble\",1,0.2,Rooks,Larks,R Bell,R Ames,L Cole,0,1,1,,,,,,,,\n"
    "9,2030,01-01-2030,\"Long Field, Upper Hamble\",1,0.2,Rooks,Larks,R Bell,R Ames,L Cole,4,1,,1,,,,,,,\n"
    "9,2030,01-01-2030,\"Long Field, Upper Hamble\",1,0.3,Rooks,Larks,R Bell,R Ames,L Cole,0,2,,,,2,,,,,\n"
    "9,2030,01-01-2030,\"Long Field, Upper Hamble\",1,0.4,Rooks,Larks,R Bell,R Ames,L Cole,0,0,,,,,,caught "
    "and "
    "bowled,R Bell,,\n"
    "9,2030,01-01-2030,\"Long Field, Upper Hamble\",1,0.5,Rooks,Larks,R Dent,R Ames,L Cole,0,5,,,,,5,,,,\n"
    "9,2030,01-01-2030,\"Long Field, Upper Hamble\",1,0.6,Rooks,Larks,R Dent,R Ames,L Cole,1,0,,,,,,run "
    "out,R Ames,,\n"
    "9,2030,01-01-2030,\"Long Field, Upper Hamble\",1,1.1,Rooks,Larks,R Dent,R Eve,L Dove,0,0,,,,,,retired "
    "hurt,R Dent,,\n"
    "9,2030,01-01-2030,\"Long Field, Upper Hamble\",1,1.2,Rooks,Larks,R Fox,R Eve,L Dove,0,0,,,,,,caught,R "
    "Fox,timed out,R Gale\n"
    "9,2030,01-01-2030,\"Long Field, Upper Hamble\",1,1.3,Rooks,Larks,R Hale,R Eve,L Dove,6,0,,,,,,,,,\n"
    "9,2030,01-01-2030,\"Long Field, Upper Hamble\",2,0.1,Larks,Rooks,L Cole,L Dove,R Ames,4,0,,,,,,,,,\n"
    "9,2030,01-01-2030,\"Long Field, Upper Hamble\",2,0.2,Larks,Rooks,L Cole,L Dove,R Ames,0,0,,,,,,hit "
    "wicket,L Cole,,\n"
    "7,2030,02-01-2030,Elsewhere,1,0.1,Owls,Wrens,O A,O B,W C,1,0,,,,,,,,,\n";

TEST_F(ReplayTest, BallByBallRowsGiveTheRecordsFigures) {
    ReplayInput input;
    std::string error;
    // The text holds matches 9 and 7; only the rows of the match asked for may reach the input.
    // The 20 is the overs limit, far above the 8 legal balls recorded for the first innings.
    ASSERT_TRUE(ReadBallByBallCsv(kCsv, "9", 20, input, error)) << error;
    // Squads in order of appearance, filled to eleven.
    const ReplayTeam& rooks = input.setup.teams[0];
    // Seven Rooks appear in the rows, so "Reserve 1" to "Reserve 4" make up the eleven and the
    // first of them has index 7.
    ASSERT_EQ(rooks.players.size(), 11u);
    EXPECT_EQ(rooks.players[0].name, "R Ames");
    EXPECT_EQ(rooks.players[2].name, "R Dent");
    // R Gale never faces a ball and appears only as the second player dismissed in R Fox's row. He
    // still takes a place in the squad, ahead of R Hale, who appears one row later.
    EXPECT_EQ(rooks.players[5].name, "R Gale");
    EXPECT_EQ(rooks.players[7].name, "Reserve 1");
    EXPECT_EQ(input.setup.teams[1].players[0].name, "L Cole");

    const MatchCard card = Play(input);
    ASSERT_EQ(card.innings.size(), 2u);
    const InningsCard& first = card.innings[0];
    EXPECT_EQ(first.batting, "Rooks");
    // In row order: a single, a wide, a four off a no-ball, two leg byes, five penalty runs, the
    // single on the run-out and a six, 21 in all.
    EXPECT_EQ(first.runs, 1 + 1 + 5 + 2 + 5 + 1 + 6);
    EXPECT_EQ(first.extras, 1 + 1 + 2 + 5);
    EXPECT_EQ(first.wickets, 4)
        << "caught and bowled, run out, caught, timed out; the retirement is no wicket";
    // Ten rows, less the wide and the no-ball. The ball on which R Dent retires counts as bowled.
    EXPECT_EQ(first.balls, 8);
    // Looking lines up by name keeps these checks free of the batting order. A name missing from
    // the card gives a default line, so its expectations fail without stopping the test.
    std::map<std::string, BatsmanLine> lines;
    for (const BatsmanLine& b : first.batsmen)
        lines[b.name] = b;
    EXPECT_EQ(lines["R Ames"].runs, 1);
    EXPECT_EQ(lines["R Ames"].balls, 1);
    EXPECT_EQ(lines["R Ames"].status, "run out");
    EXPECT_EQ(lines["R Bell"].runs, 4);
    EXPECT_EQ(lines["R Bell"].balls, 3) << "the no-ball is faced, the wide is not";
    EXPECT_EQ(lines["R Bell"].fours, 1);
    EXPECT_EQ(lines["R Bell"].status, "c & b L Cole");
    EXPECT_EQ(lines["R Dent"].status, "retired hurt");
    EXPECT_EQ(lines["R Dent"].runs, 1);
    EXPECT_EQ(lines["R Fox"].status, "ct off b L Dove");
    EXPECT_EQ(lines["R Gale"].status, "timed out");
    EXPECT_EQ(lines["R Gale"].balls, 0);
    EXPECT_EQ(lines["R Hale"].status, "not out");
    EXPECT_EQ(lines["R Hale"].sixes, 1);
    EXPECT_EQ(lines["R Eve"].status, "not out");
    EXPECT_EQ(first.fallOfWickets.size(), 4u);
    ASSERT_EQ(first.bowlers.size(), 2u);
    EXPECT_EQ(first.bowlers[0].wickets, 1) << "the run-out is not the bowler's";
    EXPECT_EQ(first.bowlers[1].wickets, 1) << "nor is the timed out";
    // L Cole's whole first over: 1 + 1 + 5 + 2 + 5 + 1. Leg byes and penalty runs are charged to
    // him as well, which is what lets the bowlers' runs add up to the total.
    EXPECT_EQ(first.bowlers[0].runs, 15);

    const InningsCard& second = card.innings[1];
    EXPECT_EQ(second.runs, 4);
    EXPECT_EQ(second.wickets, 1);
    EXPECT_EQ(second.batsmen[0].status, "hit wicket b R Ames");
    ASSERT_TRUE(card.result.has_value());
    // The chase stops at 4 after two balls because the rows stop there, and is then counted as
    // finished: 21 - 4 = 17.
    EXPECT_EQ(*card.result, "Rooks won by 17 runs");
}

// The match cuts its players' names to fit the scoreboard; the card names batsmen and bowlers as the record
// gives them.
TEST_F(ReplayTest, CardNamesPlayersInFullWhereTheMatchCutsThem) {
    // This header has fewer columns than kCsv and puts them in other places, so the reader has to
    // find columns by name and do without the season, the venue and the second dismissal.
    const std::string csv =
        "match_id,innings,ball,batting_team,bowling_team,striker,non_striker,bowler,runs_off_bat,extras,"
        "wides,noballs,byes,legbyes,penalty,wicket_type,player_dismissed\n"
        "4,1,0.1,Rooks,Larks,Bartholomew Fitzwilliam,R B,Cassiopeia Wetherington,2,0,,,,,,,\n"
        "4,2,0.1,Larks,Rooks,L C,L D,Rufus Ashcombe-Delaney,0,0,,,,,,bowled,L C\n";
    ReplayInput input;
    std::string error;
    ASSERT_TRUE(ReadBallByBallCsv(csv, "4", 2, input, error)) << error;
    testing_common::LogCapture quiet;
    const MatchCard card = Play(input);
    // Proves that the test still tests something: the name in the match's own state must have been
    // shortened. That state is still there after Play returns, because CONTROLLER is reset only in
    // TearDown.
    ASSERT_NE(CONTROLLER::TeamList[0].PlayerList[0].PlayerName, "Bartholomew Fitzwilliam") << "not cut";
    ASSERT_EQ(card.innings.size(), 2u);
    ASSERT_FALSE(card.innings[0].batsmen.empty());
    EXPECT_EQ(card.innings[0].batsmen[0].name, "Bartholomew Fitzwilliam");
    ASSERT_EQ(card.innings[0].bowlers.size(), 1u);
    EXPECT_EQ(card.innings[0].bowlers[0].name, "Cassiopeia Wetherington");
    ASSERT_EQ(card.innings[1].bowlers.size(), 1u);
    EXPECT_EQ(card.innings[1].bowlers[0].name, "Rufus Ashcombe-Delaney");
}

TEST_F(ReplayTest, BallByBallMistakesAreReported) {
    ReplayInput input;
    std::string error;
    EXPECT_FALSE(ReadBallByBallCsv(kCsv, "404", 50, input, error));
    EXPECT_NE(error.find("no rows of match 404"), std::string::npos);
    EXPECT_FALSE(ReadBallByBallCsv("match_id,innings\n1,1\n", "1", 50, input, error));
    EXPECT_NE(error.find("no column"), std::string::npos);
    EXPECT_FALSE(ReadBallByBallCsv("", "1", 50, input, error));
    // Each id is listed once, in the order of first appearance and not sorted, so "9" comes before
    // "7".
    EXPECT_EQ(BallByBallMatchIds(kCsv), (std::vector<std::string>{"9", "7"}));
}

// Fields in quotes hold commas, quotes (doubled) and line breaks; quotes beside plain text are taken out;
// lines may end in CR LF or CR, blank lines are no rows and the last line needs no line break.
TEST_F(ReplayTest, BallByBallFieldsAreReadAsCsvQuotesThem) {
    // Builds a two-row match around the striker's field. The line end appears twice after the
    // first row, which makes the blank line, and `last` is whatever follows the final field,
    // possibly nothing.
    const auto rows = [](const char* striker, const char* lineEnd, const char* last) {
        const std::string end = lineEnd;
        return "match_id,innings,ball,batting_team,bowling_team,striker,non_striker,bowler,runs_off_bat,"
               "extras,"
               "wides,noballs,wicket_type,player_dismissed" +
               end + "2,1,0.1,Rooks,Larks," + striker + ",R B,L C,4,0,,,," + end + end +
               "2,2,0.1,Larks,Rooks,L C,L D,R E,0,0,,,bowled,L C" + last;
    };
    // The line break inside the quoted name stays a bare "\n" even where the rows end in "\r\n",
    // so the reader must not split or rewrite text within quotes.
    const struct {
        const char* striker;
        const char* lineEnd;
        const char* last;
        const char* name;
    } cases[] = {
        {"R A", "\n", "\n", "R A"},
        {"\"Ames, R\"", "\n", "", "Ames, R"},
        {"\"R \"\"Ace\"\" Ames\"", "\r\n", "\r\n", "R \"Ace\" Ames"},
        {"\"R\nAmes\"", "\r\n", "", "R\nAmes"},
        {"R\"A\"mes", "\r", "\r", "RAmes"},
        {"\"R A\"mes", "\n", "\n", "R Ames"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.striker);
        ReplayInput input;
        std::string error;
        ASSERT_TRUE(ReadBallByBallCsv(rows(c.striker, c.lineEnd, c.last), "2", 1, input, error)) << error;
        EXPECT_EQ(input.setup.teams[0].players[0].name, c.name);
        // R E bowls in the second row only. Third place after the striker and R B shows that the
        // blank line neither ended the reading nor added a player.
        EXPECT_EQ(input.setup.teams[0].players[2].name, "R E") << "the row after the blank line";
        EXPECT_EQ(input.setup.teams[1].players[0].name, "L C");
        EXPECT_EQ(BallByBallMatchIds(rows(c.striker, c.lineEnd, c.last)), std::vector<std::string>{"2"});
    }
}

// The game's save after every delivery is only for resuming: a replay that writes it books the same cards,
// to the byte, as one that does not.
TEST_F(ReplayTest, SavingEveryDeliveryLeavesTheCardsAsTheyAre) {
    const auto synthetic = [](int overs, uint64_t seed, int mode) {
        ReplayInput input = SyntheticMatch(overs, seed);
        input.setup.mode = mode;
        return input;
    };
    ReplayInput record;
    std::string error;
    ASSERT_TRUE(ReadBallByBallCsv(kCsv, "9", 20, record, error)) << error;
    const struct {
        const char* name;
        ReplayInput input;
    } cases[] = {
        {"20 overs, the first side batting first", synthetic(20, 4, PlayMode::kQuickMatch)},
        {"20 overs, the second side batting first", synthetic(20, 9, PlayMode::kQuickMatch)},
        {"2 overs of the tournament", synthetic(2, 17, PlayMode::kT20Tournament)},
        {"5 overs of the world cup", synthetic(5, 30, PlayMode::kWorldCup)},
        {"a real match's rows", record},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string cards[2];
        // CONTROLLER is not reset between the two runs, so each new MatchReplay has to set up the
        // shared state itself for the cards to agree.
        for (const ReplaySaves saves : {ReplaySaves::Off, ReplaySaves::EveryDelivery}) {
            MatchReplay replay(saves);
            replay.warnUnusedAnswers = false;
            ASSERT_TRUE(replay.Start(c.input.setup));
            // Halfway through, both runs ask for a checkpoint before the next event is applied.
            // Only the saving run may hand one out; this proves that saves really were written,
            // without which equal cards would mean little.
            const size_t half = c.input.events.size() / 2;
            for (size_t i = 0; i < c.input.events.size(); ++i) {
                if (i == half) {
                    MatchReplay::Checkpoint checkpoint;
                    EXPECT_EQ(replay.TakeCheckpoint(checkpoint), saves == ReplaySaves::EveryDelivery)
                        << "a save is written only when asked for";
                }
                replay.Apply(c.input.events[i]);
            }
            // The same closing step as in Play, which cannot be used here because it builds its
            // replay without the choice of saves.
            if (c.input.endsWithRecord)
                for (int i = 0; i < 2 && !replay.MatchOver(); ++i)
                    replay.EndInnings();
            EXPECT_TRUE(replay.MatchOver());
            EXPECT_EQ(replay.reportsRefused, 0);
            // Slot 0 holds the run without saves and slot 1 the run with them.
            cards[saves == ReplaySaves::Off ? 0 : 1] = MatchCardToJson(replay.Card()).Dump(0);
        }
        EXPECT_EQ(cards[0], cards[1]);
    }
}

TEST_F(ReplayTest, CardJsonHasTheAgreedShape) {
    const platform::JsonValue json = MatchCardToJson(Play(SyntheticMatch(3, 8)));
    ASSERT_EQ(json["innings"].Size(), 2u);
    const platform::JsonValue first = json["innings"].At(0);
    // Only the presence of the keys is checked: a new key passes, a renamed or dropped one fails.
    for (const char* key :
         {"batting", "runs", "wickets", "balls", "extras", "overs", "batsmen", "bowlers", "fallOfWickets"})
        EXPECT_TRUE(first.Has(key)) << key;
    for (const char* key : {"name", "short", "runs", "balls", "fours", "sixes", "status"})
        EXPECT_TRUE(first["batsmen"].At(0).Has(key)) << key;
    for (const char* key : {"name", "balls", "maidens", "runs", "wickets"})
        EXPECT_TRUE(first["bowlers"].At(0).Has(key)) << key;
    EXPECT_TRUE(json["result"].IsString());
    std::ostringstream text;
    // The same seed gives the same match again, so the text is checked for the match whose JSON
    // was checked above.
    WriteMatchCardText(Play(SyntheticMatch(3, 8)), text);
    EXPECT_NE(text.str().find("Result: "), std::string::npos);
    EXPECT_NE(text.str().find("Northvale"), std::string::npos);
}

} // namespace
} // namespace cricket
