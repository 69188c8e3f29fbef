// `cricket-cli match`, and the result block `cricket-cli replay` prints after the scorecard.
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

// Runs the command line in process and checks its exit code, its output and its error text. Tests
// that need no log go through one helper, which hands back those three values and puts the
// controller back to its defaults after the run. JSON output is parsed to check amounts and
// fields, while plain text output is only searched for its labels. The tests cover made-up
// matches, agreement between replay and match, refused arguments, and the note on an unusual
// number of overs.
struct CliRun {
    int code;
    std::string out, err;
};

// The log capture lives until the helper returns, so it spans the whole RunCli call. The reset
// comes after the run, so the next run in this process starts from the controller's defaults.
CliRun Cli(std::vector<std::string> args) {
    std::ostringstream out, err;
    testing_common::LogCapture quiet;
    const int code = RunCli(args, out, err);
    CONTROLLER::ResetToDefaults();
    return {code, out.str(), err.str()};
}

TEST(MatchEndCliTest, AMadeUpMatchPrintsItsResultAndEarnings) {
    // Counts decided matches, since the exact win and loss amounts below are checked only when a
    // seed produces that status.
    int wins = 0, losses = 0;
    for (const char* seed : {"1", "2", "3", "4", "5", "6"}) {
        SCOPED_TRACE(seed);
        const CliRun run = Cli({"match", "--synthetic", "--overs", "3", "--seed", seed, "--json"});
        // ASSERT stops the test here, because the output of a failed run is not worth parsing; the
        // error text is shown instead.
        ASSERT_EQ(run.code, 0) << run.err;
        const auto root = platform::JsonValue::Parse(run.out);
        ASSERT_TRUE(root["result"].IsString());
        const std::string status = root["status"].AsText();
        const auto earnings = root["earnings"];
        EXPECT_EQ(earnings["tickets"].AsInt(), 10);
        // The total must equal its two parts, so a win pays the event coins plus 60 and a loss
        // pays the event coins alone.
        EXPECT_EQ(earnings["coins"].AsInt(),
                  earnings["eventCoins"].AsInt() + earnings["resultCoins"].AsInt());
        EXPECT_EQ(earnings["xp"].AsInt(), earnings["eventXp"].AsInt() + earnings["winBonusXp"].AsInt());
        // A quick match of 3 overs on medium: 50 x 1.2 coins and 1.2 x 300 XP for a win, nothing for a loss.
        if (status == "Win") {
            ++wins;
            EXPECT_EQ(earnings["resultCoins"].AsInt(), 60);
            EXPECT_EQ(earnings["winBonusXp"].AsInt(), 360);
        } else if (status == "Loss") {
            ++losses;
            EXPECT_EQ(earnings["resultCoins"].AsInt(), 0);
            EXPECT_EQ(earnings["winBonusXp"].AsInt(), 0);
        }
        // A tie has no margin, so it must be null. With any other status the result sentence must
        // be exactly the winner, " won by " and the margin.
        if (status == "Tie") {
            EXPECT_TRUE(root["margin"].IsNull());
        } else {
            EXPECT_TRUE(root["margin"].IsString());
            EXPECT_EQ(root["result"].AsText(),
                      root["winner"].AsText() + " won by " + root["margin"].AsText());
        }
    }
    // Fails if all six seeds tie, as the win and loss amounts would then have gone unchecked.
    EXPECT_GT(wins + losses, 0);

    // Without --json the same command prints readable text, here also with a difficulty given by
    // name.
    const CliRun text = Cli({"match", "--synthetic", "--overs", "3", "--seed", "2", "--difficulty", "hard"});
    ASSERT_EQ(text.code, 0) << text.err;
    EXPECT_NE(text.out.find("Match result: "), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Player of the match: "), std::string::npos);
    EXPECT_NE(text.out.find("tickets"), std::string::npos);
}

TEST(MatchEndCliTest, ReplayAndMatchAgreeOnWhatTheMatchPays) {
    testing_common::TempFolder folder;
    const auto path = folder.path() / "match.jsonl";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before replay opens it. The 3 and 4 match the --overs 3 and --seed 4 given to the match
    // command below, so both commands should describe one match.
    std::ofstream(path) << WriteGameReports(SyntheticMatch(3, 4));
    const CliRun replay = Cli({"replay", path.string(), "--json"});
    ASSERT_EQ(replay.code, 0) << replay.err;
    const CliRun match = Cli({"match", "--synthetic", "--overs", "3", "--seed", "4", "--json"});
    ASSERT_EQ(match.code, 0) << match.err;
    const auto a = platform::JsonValue::Parse(replay.out);
    const auto b = platform::JsonValue::Parse(match.out);
    EXPECT_EQ(a["result"].AsText(), b["result"].AsText());
    EXPECT_EQ(a["margin"].AsText(), b["margin"].AsText());
    EXPECT_EQ(a["playerOfTheMatch"]["name"].AsText(), b["playerOfTheMatch"]["name"].AsText());
    // Compares the totals only, not the event and result parts they are made of.
    for (const char* key : {"coins", "tickets", "xp"})
        EXPECT_EQ(a["earnings"][key].AsInt(), b["earnings"][key].AsInt()) << key;
    const CliRun text = Cli({"replay", path.string()});
    EXPECT_NE(text.out.find("Match result: "), std::string::npos);
}

// Covers a zero count, a non-number, a mode number that is not accepted, an unknown difficulty and
// an unknown option. Each must exit with 2 and put a "match: " message in the error stream.
TEST(MatchEndCliTest, BadArgumentsAreRefused) {
    for (const auto& args : std::vector<std::vector<std::string>>{{"match", "--overs", "0"},
                                                                  {"match", "--overs", "x"},
                                                                  {"match", "--mode", "7"},
                                                                  {"match", "--difficulty", "legend"},
                                                                  {"match", "--what"}}) {
        const CliRun run = Cli(args);
        EXPECT_EQ(run.code, 2) << args.back();
        EXPECT_NE(run.err.find("match: "), std::string::npos);
    }
}

// A quick match of 4 overs is no menu's choice: the earnings say so once in the JSON, not in the log; one
// of 3 overs is, and its earnings carry no such note.
TEST(MatchEndCliTest, AMatchOfNoMenusOversSaysSoInsteadOfWarning) {
    for (const char* overs : {"4", "3"}) {
        SCOPED_TRACE(overs);
        std::ostringstream out, err;
        // Calls RunCli directly because the helper keeps its log capture to itself, and this test
        // has to inspect the log. The controller reset therefore has to be done by hand below.
        testing_common::LogCapture log;
        ASSERT_EQ(RunCli({"match", "--synthetic", "--overs", overs, "--seed", "2", "--json"}, out, err), 0)
            << err.str();
        CONTROLLER::ResetToDefaults();
        const auto earnings = platform::JsonValue::Parse(out.str())["earnings"];
        ASSERT_TRUE(earnings.IsObject()) << out.str();
        const bool menuChoice = std::string(overs) == "3";
        // With 4 overs the key is present and a note string goes with it; with 3 overs the key is
        // absent and the note is not a string.
        EXPECT_EQ(earnings.Has("oversChoice"), !menuChoice);
        EXPECT_EQ(earnings["note"].IsString(), !menuChoice);
        // Holds for both counts: with 4 overs the key exists but holds null, and with 3 the
        // missing key also reads as null. Only Has tells the two apart.
        EXPECT_TRUE(earnings["oversChoice"].IsNull());
        EXPECT_FALSE(log.Contains("overs multiplier"));
        EXPECT_FALSE(log.HasWarningOrError());
    }
}

} // namespace
} // namespace cricket
