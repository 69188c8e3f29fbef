// The replay subcommand end to end: files in, scorecards out.
#include "app/cli.h"
#include "core/controller/controller.h"
#include "core/replay/replay_input.h"
#include "core/replay/synthetic_reports.h"
#include "platform/json.h"
#include "tests/common/log_capture.h"
#include "tests/common/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace cricket {
namespace {

// What one run of the command leaves behind: its exit code and everything it wrote to the two
// streams.
struct CliRun {
    int code;
    std::string out, err;
};

// Runs the subcommand in-process. The arguments are taken by value so that "replay" can be put in
// front of them. Log output is captured for the length of the call, and the controller is reset
// afterwards because its static state would otherwise reach the next run.
CliRun Replay(std::vector<std::string> args) {
    args.insert(args.begin(), "replay");
    std::ostringstream out, err;
    testing_common::LogCapture quiet;
    const int code = RunCli(args, out, err);
    CONTROLLER::ResetToDefaults();
    return {code, out.str(), err.str()};
}

std::string Write(const testing_common::TempFolder& folder, const std::string& name,
                  const std::string& text) {
    const auto path = folder.path() / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the caller passes the path to a replay.
    std::ofstream(path) << text;
    return path.string();
}

TEST(CliReplayTest, GameReportsGiveAScorecardAsTextOrJson) {
    testing_common::TempFolder folder;
    const std::string file = Write(folder, "match.jsonl", WriteGameReports(SyntheticMatch(3, 21)));
    const CliRun text = Replay({file});
    EXPECT_EQ(text.code, 0) << text.err;
    EXPECT_NE(text.out.find("Northvale"), std::string::npos);
    EXPECT_NE(text.out.find("Result: "), std::string::npos);
    const CliRun json = Replay({file, "--json"});
    // An assertion that stops the test, because the output of a failed run would not be worth
    // parsing.
    ASSERT_EQ(json.code, 0) << json.err;
    const platform::JsonValue card = platform::JsonValue::Parse(json.out);
    EXPECT_EQ(card["innings"].Size(), 2u);
    EXPECT_TRUE(card["result"].IsString());
}

TEST(CliReplayTest, RealMatchRowsNeedTheirMatchAndOvers) {
    testing_common::TempFolder folder;
    // All 17 columns are given. Rooks score 2 from their one ball and Larks lose a wicket for 0
    // from theirs, which gives the 2-run win expected below.
    const std::string csv = "match_id,innings,ball,batting_team,bowling_team,striker,non_striker,bowler,runs_"
                            "off_bat,extras,wides,"
                            "noballs,byes,legbyes,penalty,wicket_type,player_dismissed\n"
                            "3,1,0.1,Rooks,Larks,R A,R B,L C,2,0,,,,,,,\n"
                            "3,2,0.1,Larks,Rooks,L C,L D,R A,0,0,,,,,,bowled,L C\n";
    const std::string file = Write(folder, "rows.csv", csv);
    // One ball an innings of fifty overs: the rows end long before the game's rules would.
    const CliRun json =
        Replay({"--csv", file, "--match", "3", "--overs", "50", "--allow-unfinished", "--json"});
    ASSERT_EQ(json.code, 0) << json.err;
    const platform::JsonValue card = platform::JsonValue::Parse(json.out);
    EXPECT_EQ(card["innings"].At(0)["runs"].AsInt(), 2);
    EXPECT_EQ(card["innings"].At(1)["wickets"].AsInt(), 1);
    EXPECT_EQ(card["result"].AsText(), "Rooks won by 2 runs");
    // Asking for an id the file lacks is a usage error, code 2, and the message names the id that
    // is there.
    const CliRun wrongMatch = Replay({"--csv", file, "--match", "4", "--overs", "50"});
    EXPECT_EQ(wrongMatch.code, 2);
    EXPECT_NE(wrongMatch.err.find("the file holds match 3\n"), std::string::npos) << wrongMatch.err;
}

TEST(CliReplayTest, MistakesExitNonZeroWithAReason) {
    testing_common::TempFolder folder;
    // Well-formed JSON whose content is not a usable report. It gives exit code 1, while mistakes
    // in the arguments or an unreadable file give 2, and the message must name the line.
    const std::string bad = Write(folder, "bad.jsonl", "{\"ball\": []}\n");
    // The files x.csv and a.jsonl are never created: the expected messages are about the
    // arguments, so those have to be checked before a file is opened.
    const struct {
        std::vector<std::string> args;
        int code;
        const char* message;
    } cases[] = {
        {{}, 2, "give a file"},
        {{"--csv", "x.csv"}, 2, "needs --match ID and --overs N"},
        {{"--csv", "x.csv", "--match", "1", "--overs", "fifty"}, 2, "--overs needs a whole number"},
        {{"a.jsonl", "--overs", "20"}, 2, "go with --csv"},
        {{"a.jsonl", "--frobnicate"}, 2, "unknown or incomplete argument"},
        {{(folder.path() / "missing.jsonl").string()}, 2, "cannot be read: "},
        {{bad}, 1, "line 1"},
    };
    for (const auto& c : cases) {
        const CliRun run = Replay(c.args);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// The common layout's columns this file's rows give, and any more after them.
std::string Header(const char* extraHeader = "") {
    // Fourteen columns, without byes, leg byes or penalty. An extra header has to bring its own
    // leading comma, as in ",target_runs,target_overs".
    return std::string(
               "match_id,innings,ball,batting_team,bowling_team,striker,non_striker,bowler,runs_off_bat,"
               "extras,wides,noballs,wicket_type,player_dismissed") +
           extraHeader + "\n";
}

// Rows one a line after the header: "match,innings,ball,batting,bowling,striker,non_striker,bowler,runs,
// extras,wides,noballs,wicket_type,player_dismissed".
std::string Rows(std::initializer_list<const char*> rows) {
    // An empty list gives the header alone, which the tests below use as a start for rows built in
    // a loop.
    std::string csv = Header();
    for (const char* row : rows)
        csv += std::string(row) + "\n";
    return csv;
}

// Two one-over innings: Rooks make 7, and Larks' chase is `chase` (rows of innings 2).
std::string OneOverMatch(std::initializer_list<const char*> chase, const char* extraHeader = "",
                         const char* extraField = "") {
    // The first ball makes 2 and the other five 1 each, so 7 in all and a target of 8. The extra
    // field is added to the first innings only and must fill as many columns as the extra header
    // adds; chase rows carry their own.
    std::string csv = Header(extraHeader);
    for (int ball = 1; ball <= 6; ++ball)
        csv += "5,1,0." + std::to_string(ball) + ",Rooks,Larks,R A,R B,L C," + (ball == 1 ? "2" : "1") +
               ",0,,,," + extraField + "\n";
    for (const char* row : chase)
        csv += std::string(row) + "\n";
    return csv;
}

// What the game cannot judge is refused with the reason: files it should not read whole, a match the file
// does not hold, --overs shorter than the rows, and rows that end without a result by the game's rules.
TEST(CliReplayTest, RowsTheGameCannotJudgeAreRefusedWithTheReason) {
    testing_common::TempFolder folder;
    const std::string huge = (folder.path() / "huge.jsonl").string();
    std::ofstream(huge).put('\n');
    // 9 MiB, just over the 8 MiB limit for delivery reports.
    std::filesystem::resize_file(huge, 9u << 20); // sparse: nothing is written
    // The ids stand as 12, 3, 7 while the message lists 3, 7 and 12, so they must be sorted as
    // numbers; sorted as text, 12 would come first.
    const std::string few =
        Write(folder, "few.csv",
              Rows({"12,1,0.1,A,B,a,b,c,1,0,,,,", "3,1,0.1,A,B,a,b,c,1,0,,,,", "7,1,0.1,A,B,a,b,c,1,0,,,,"}));
    std::string manyRows = Rows({});
    // Even ids from 40 down to 20 make 11 matches, too many for the message to list, so it gives
    // the count and the two ends. Descending order puts the lowest id last in the file.
    for (int id = 40; id >= 20; id -= 2)
        manyRows += std::to_string(id) + ",1,0.1,A,B,a,b,c,1,0,,,,\n";
    const std::string many = Write(folder, "many.csv", manyRows);
    // A's innings runs into a second over; B's is one over of dots.
    std::string twoOverRows = Rows({});
    // Seven balls, the last in the second over. With one over allowed the run is refused, unless
    // --truncate drops that one ball, which the message then counts.
    for (const char* ball : {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "1.1"})
        twoOverRows += std::string("8,1,") + ball + ",A,B,a,b,c,1,0,,,,\n";
    // Six dots complete B's single over, so the truncated match still reaches a result and exits
    // with 0.
    for (const char* ball : {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6"})
        twoOverRows += std::string("8,2,") + ball + ",B,A,c,d,a,0,0,,,,\n";
    const std::string twoOvers = Write(folder, "two.csv", twoOverRows);
    // Larks need 8 and make 3 in two balls when the rows stop; with the rain's target of 5 in the rows, 6.
    const std::string unfinished = Write(
        folder, "unfinished.csv",
        OneOverMatch({"5,2,0.1,Larks,Rooks,L C,L D,R A,1,0,,,,", "5,2,0.2,Larks,Rooks,L C,L D,R A,2,0,,,,"}));
    // The chase makes 4 + 2 = 6, which passes the rows' own target of 5 but not the game's 8, so
    // the game's rules give no winner.
    const std::string revised = Write(folder, "revised.csv",
                                      OneOverMatch({"5,2,0.1,Larks,Rooks,L C,L D,R A,4,0,,,,,5,1",
                                                    "5,2,0.2,Larks,Rooks,L C,L D,R A,2,0,,,,,5,1"},
                                                   ",target_runs,target_overs", ",,"));
    // Larks' 4 beats Rooks' 1, yet the refusal is about the first innings: it stops after one ball
    // of a six-ball over, so the game never got a target from it.
    const std::string early =
        Write(folder, "early.csv",
              Rows({"6,1,0.1,Rooks,Larks,R A,R B,L C,1,0,,,,", "6,2,0.1,Larks,Rooks,L C,L D,R A,4,0,,,,"}));
    const std::string csv = "--csv";
    // Code 2 is for a request that cannot be carried out as given, code 1 for rows that give no
    // result by the game's rules. The message is looked for in the error stream even where the
    // code is 0, because --truncate and --allow-unfinished still have to say what they let
    // through.
    const struct {
        std::vector<std::string> args;
        int code;
        const char* message;
    } cases[] = {
        {{csv, folder.path().string(), "--match", "1", "--overs", "50"}, 2, "is a folder, not a file"},
        {{csv, "/dev/zero", "--match", "1", "--overs", "50"},
         2,
         "'/dev/zero' is larger than the 64 MiB a ball-by-ball CSV file may be"},
        {{huge}, 2, "is larger than the 8 MiB a file of delivery reports may be"},
        {{csv, (folder.path() / "none.csv").string(), "--match", "1", "--overs", "5"}, 2, "cannot be read: "},
        {{csv, few, "--match", "99", "--overs", "5"}, 2, "the file holds matches 3, 7 and 12\n"},
        {{csv, many, "--match", "99", "--overs", "5"},
         2,
         "the file holds 11 matches, the lowest id 20 and the "
         "highest 40\n"},
        {{csv, twoOvers, "--match", "8", "--overs", "1"},
         2,
         "hold innings of up to 2 overs; --overs 1 would cut"},
        {{csv, twoOvers, "--match", "8", "--overs", "1", "--truncate"},
         0,
         "1 ball(s) came after their innings"},
        {{csv, unfinished, "--match", "5", "--overs", "1"},
         1,
         "the rows of match 5 end with the chase unfinished (Larks 3/0 in 0.2 of 1 over, needing 8): no "
         "result by "
         "the game's rules"},
        {{csv, unfinished, "--match", "5", "--overs", "1", "--allow-unfinished"}, 0, "the chase unfinished"},
        {{csv, revised, "--match", "5", "--overs", "1"},
         1,
         "the rows of match 5 carry a revised target, where the game's would be 8 runs in 1 over: no result "
         "by "
         "the game's rules; the rows set a revised target of 5 runs in 1 over"},
        {{csv, early, "--match", "6", "--overs", "1"},
         1,
         "the first innings of match 6 ends before the game's "
         "rules end it (Rooks 1/0 in 0.1 of 1 over)"},
        {{"a.jsonl", "--truncate"}, 2, "go with --csv"},
    };
    for (const auto& c : cases) {
        // The device is an endless source with no file length to go by, so it tests the size limit
        // in another way than the 9 MiB file does. Systems without it skip the case. The size
        // check comes first because the huge-file case has a single argument.
        if (c.args.size() > 1 && c.args[1] == "/dev/zero" && !std::filesystem::exists("/dev/zero")) continue;
        const CliRun run = Replay(c.args);
        EXPECT_EQ(run.code, c.code) << c.args[1] << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // The same request exits with 1 in the table above, but the scorecard is still printed, with
    // the missing result in words and winner and earnings as null.
    const CliRun noResult = Replay({csv, unfinished, "--match", "5", "--overs", "1", "--json"});
    const platform::JsonValue card = platform::JsonValue::Parse(noResult.out);
    EXPECT_EQ(card["result"].AsText(), "no result by the game's rules");
    EXPECT_TRUE(card["winner"].IsNull());
    EXPECT_TRUE(card["earnings"].IsNull());
    const CliRun text = Replay({csv, revised, "--match", "5", "--overs", "1"});
    EXPECT_NE(
        text.out.find(
            "Result: no result by the game's rules; the rows set a revised target of 5 runs in 1 over\n"),
        std::string::npos)
        << text.out;
    // Larks did pass the rows' target, so this makes sure the text card names no winner on the
    // strength of it.
    EXPECT_EQ(text.out.find("Winner"), std::string::npos) << text.out;
}

// A replay has no overs choice of a menu: its earnings say so once, and the log stays quiet about it.
TEST(CliReplayTest, AReplaySaysItHasNoOversChoiceInsteadOfWarning) {
    testing_common::TempFolder folder;
    const std::string file = Write(folder, "match.jsonl", WriteGameReports(SyntheticMatch(4, 21)));
    std::ostringstream out, err;
    // RunCli is called directly here because Replay keeps its log capture to itself, and this test
    // has to search the log at the end.
    testing_common::LogCapture log;
    ASSERT_EQ(RunCli({"replay", file, "--json"}, out, err), 0) << err.str();
    CONTROLLER::ResetToDefaults();
    // Kept as a value of its own, since the parsed document is a temporary that ends with this
    // statement.
    const platform::JsonValue earnings = platform::JsonValue::Parse(out.str())["earnings"];
    ASSERT_TRUE(earnings.IsObject()) << out.str();
    // Has shows that the key is really written, with null as its value, and not just left out.
    EXPECT_TRUE(earnings.Has("oversChoice"));
    EXPECT_TRUE(earnings["oversChoice"].IsNull());
    EXPECT_TRUE(earnings["note"].IsString());
    EXPECT_FALSE(log.Contains("overs multiplier"));
}

} // namespace
} // namespace cricket
