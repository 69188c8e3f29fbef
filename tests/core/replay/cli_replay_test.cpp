// The replay subcommand end to end: files in, scorecards out.
#include "app/cli.h"
#include "core/controller/controller.h"
#include "core/replay/replay_input.h"
#include "core/replay/synthetic_reports.h"
#include "platform/json.h"
#include "tests/common/log_capture.h"
#include "tests/common/temp_folder.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace cricket {
namespace {

struct CliRun {
    int code;
    std::string out, err;
};

// Runs the command in process and returns its exit code with both streams as text. The arguments
// come by value, so putting the subcommand name in front leaves the caller's table untouched. A
// replay works on the CONTROLLER globals, so they go back to their defaults before the next run or
// test.
CliRun Replay(std::vector<std::string> args) {
    args.insert(args.begin(), "replay");
    std::ostringstream out, err;
    testing_common::LogCapture quiet;
    const int code = RunCli(args, out, err);
    CONTROLLER::ResetToDefaults();
    return {code, out.str(), err.str()};
}

// The stream is a temporary, closed at the end of its own statement, so the file is complete
// before the returned path reaches the command.
std::string Write(const testing_common::TempFolder& folder, const std::string& name,
                  const std::string& text) {
    const auto path = folder.path() / name;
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
    ASSERT_EQ(json.code, 0) << json.err;
    const platform::JsonValue card = platform::JsonValue::Parse(json.out);
    EXPECT_EQ(card["innings"].Size(), 2u);
    EXPECT_TRUE(card["result"].IsString());
}

TEST(CliReplayTest, RealMatchRowsNeedTheirMatchAndOvers) {
    testing_common::TempFolder folder;
    // One ball for each side: Rooks score 2, then L C is bowled for 0. The record stops long
    // before the fifty overs are up, yet a result is still due: 2 against 0 is a win by 2 runs.
    const std::string csv = "match_id,innings,ball,batting_team,bowling_team,striker,non_striker,bowler,runs_"
                            "off_bat,extras,wides,"
                            "noballs,byes,legbyes,penalty,wicket_type,player_dismissed\n"
                            "3,1,0.1,Rooks,Larks,R A,R B,L C,2,0,,,,,,,\n"
                            "3,2,0.1,Larks,Rooks,L C,L D,R A,0,0,,,,,,bowled,L C\n";
    const std::string file = Write(folder, "rows.csv", csv);
    const CliRun json = Replay({"--csv", file, "--match", "3", "--overs", "50", "--json"});
    ASSERT_EQ(json.code, 0) << json.err;
    const platform::JsonValue card = platform::JsonValue::Parse(json.out);
    EXPECT_EQ(card["innings"].At(0)["runs"].AsInt(), 2);
    EXPECT_EQ(card["innings"].At(1)["wickets"].AsInt(), 1);
    EXPECT_EQ(card["result"].AsText(), "Rooks won by 2 runs");
    // The file itself is readable but has no match 4, which counts as a failure of the input, code
    // 1. The message gives the range of ids the file does hold.
    const CliRun wrongMatch = Replay({"--csv", file, "--match", "4", "--overs", "50"});
    EXPECT_EQ(wrongMatch.code, 1);
    EXPECT_NE(wrongMatch.err.find("holds matches 3 to 3"), std::string::npos) << wrongMatch.err;
}

TEST(CliReplayTest, MistakesExitNonZeroWithAReason) {
    testing_common::TempFolder folder;
    const std::string bad = Write(folder, "bad.jsonl", "{\"ball\": []}\n");
    // Code 2 stands for a mistake in the arguments, code 1 for a file that cannot be read or
    // parsed. Neither x.csv nor a.jsonl is ever created, so getting 2 for them also shows that the
    // arguments are checked before the file is opened.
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
        {{(folder.path() / "missing.jsonl").string()}, 1, "cannot read"},
        {{bad}, 1, "line 1"},
    };
    for (const auto& c : cases) {
        const CliRun run = Replay(c.args);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace cricket
