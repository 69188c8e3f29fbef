/*
 * Runs the command line inside the test process: an argument list goes to the program's own entry
 * function with string streams in place of the console, and the tests judge the exit code, the
 * printed text or the parsed JSON. Matches are played for real through that call, so they change
 * the static CONTROLLER and may set the process-wide data folder. Both outlive a run, which is why
 * tests that play matches end with a reset. Fixed seeds keep the JSON matches repeatable, but the
 * checks are on sums and limits, not on exact scores.
 */
#include "app/cli.h"
#include "core/controller/controller.h"
#include "platform/files.h"
#include "platform/json.h"
#include "tests/common/log_capture.h"
#include "tests/common/temp_folder.h"

#include <sstream>

#include <gtest/gtest.h>

namespace {

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

// The call inside must keep its cricket:: prefix. A plain RunCli would find this one-argument
// helper first and would not compile.
CliRun RunCli(std::vector<std::string> args) {
    // Two streams keep anything written as an error out of the text that the JSON tests parse.
    std::ostringstream out, err;
    const int code = cricket::RunCli(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(CliTest, HelpListsEveryCommand) {
    const CliRun run = RunCli({"--help"});
    EXPECT_EQ(run.code, 0);
    // Walks the program's own command table, so a command added there is checked here too. It
    // passes only if the help prints the usage string word for word.
    for (const auto& command : cricket::CliCommands())
        EXPECT_NE(run.out.find(command.usage), std::string::npos);
    EXPECT_NE(run.out.find("--data DIR"), std::string::npos);
}

TEST(CliTest, MistakesAreReportedWithANonZeroExit) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The first case has no arguments at all, and the third ends where the value of --data should
    // stand.
    for (const Case& c :
         {Case{{}, "usage"}, Case{{"bowl-faster"}, "unknown command"}, Case{{"--data"}, "needs a folder"},
          Case{{"screen", "--frobnicate"}, "unknown argument"}}) {
        const CliRun run = RunCli(c.args);
        EXPECT_NE(run.code, 0);
        // Output and errors are searched as one text, so these cases do not fix which stream
        // carries the message. The refusals of match and realism further down do: they must be in
        // err.
        EXPECT_NE((run.out + run.err).find(c.message), std::string::npos) << run.out << run.err;
    }
}

TEST(CliTest, ScreenShowsTheMenuAndFollowsTaps) {
    testing_common::TempFolder data;
    const std::string folder = data.path().string();
    const CliRun menu = RunCli({"--data", folder, "screen"});
    EXPECT_EQ(menu.code, 0);
    EXPECT_NE(menu.out.find("Willow Cricket"), std::string::npos);
    // The listing prints the same widget path that --tap takes, so what one run shows can be given
    // to the next.
    EXPECT_NE(menu.out.find("tap MainMenu/Play"), std::string::npos);

    const CliRun modes = RunCli({"--data", folder, "screen", "--tap", "MainMenu/Play"});
    EXPECT_EQ(modes.code, 0);
    EXPECT_NE(modes.out.find("Choose a mode"), std::string::npos);
    // The profile went to the given folder, not the player's own.
    EXPECT_TRUE(std::filesystem::exists(data.path() / "profile.protected"));
    // The folder chosen by --data stays set after the run. Clearing it keeps later tests in this
    // process from using this test's folder.
    platform::SetDataFolder({});
}

// A short match on the ground between two shipped sides: the card adds up, both innings are there, and
// the match is timed in game and wall seconds.
TEST(CliTest, MatchPlaysTwoShippedTeamsOnTheGround) {
    testing_common::LogCapture log;
    // One side is given by its short code and one by its name, neither in capitals, and both must
    // be found.
    const CliRun json = RunCli({"match", "--overs", "2", "--seed", "3", "--teams", "ind,England", "--json"});
    ASSERT_EQ(json.code, 0) << json.err;
    const platform::JsonValue root = platform::JsonValue::Parse(json.out);
    const platform::JsonValue innings = root["innings"];
    ASSERT_EQ(innings.Size(), 2u);
    // A quick match takes its sides from the player file, whose team names are in capitals.
    EXPECT_EQ(innings.At(0)["batting"].AsText(), "INDIA");
    EXPECT_EQ(innings.At(1)["batting"].AsText(), "ENGLAND");
    for (size_t i = 0; i < innings.Size(); ++i) {
        const platform::JsonValue card = innings.At(i);
        // The total is the extras plus what each batsman made: 2 extras with batsmen on 9 and 4
        // must give a card of 15.
        int runs = card["extras"].AsInt();
        for (size_t b = 0; b < card["batsmen"].Size(); ++b)
            runs += card["batsmen"].At(b)["runs"].AsInt();
        EXPECT_EQ(runs, card["runs"].AsInt()) << "innings " << i + 1;
        EXPECT_EQ(card["fallOfWickets"].Size(), static_cast<size_t>(card["wickets"].AsInt()));
        // Two overs of six balls make 12. Fewer is allowed, since an innings can end early.
        EXPECT_LE(card["balls"].AsInt(), 12);
        EXPECT_GT(card["bowlers"].Size(), 0u);
    }
    EXPECT_TRUE(root["result"].IsString());
    EXPECT_TRUE(root["earnings"].IsObject());
    EXPECT_GT(root["gameSeconds"].AsDouble(), 0.0);
    // Game time has to move forward, while wall time may read as zero on a quick run.
    EXPECT_GE(root["wallSeconds"].AsDouble(), 0.0);
    EXPECT_FALSE(log.Contains("still live"));
    EXPECT_FALSE(log.Contains("overs multiplier"));

    const CliRun text = RunCli({"match", "--overs", "2", "--seed", "3", "--teams", "IND,ENG"});
    ASSERT_EQ(text.code, 0) << text.err;
    EXPECT_NE(text.out.find("Match result: "), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("s of game time"), std::string::npos);
    // The members of CONTROLLER are static, so what the match left in them would carry over into
    // the next test.
    cricket::CONTROLLER::ResetToDefaults();
}

TEST(CliTest, MatchAndRealismRefuseUnknownTeamsAndBadCounts) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // "IND,india" is one side spelt two ways, so the refusal must compare the teams that were
    // found, not the words typed.
    for (const Case& c : {Case{{"match", "--teams", "Atlantis,ENG"}, "no team named 'Atlantis'"},
                          Case{{"match", "--teams", "IND,india"}, "cannot play itself"},
                          Case{{"match", "--teams", "IND"}, "two teams"},
                          Case{{"match", "--synthetic", "--teams", "IND,ENG"}, "made-up match"},
                          Case{{"realism", "--matches", "0"}, "--matches"},
                          Case{{"realism", "--teams", "IND,Nowhere"}, "no team named 'Nowhere'"},
                          Case{{"realism", "--difficulty", "brutal"}, "--difficulty"},
                          Case{{"realism", "--user-side", "2"}, "--user-side"}}) {
        const CliRun run = RunCli(c.args);
        // A refused argument must give exactly 2, a stricter check than the non-zero code asked
        // for above.
        EXPECT_EQ(run.code, 2) << c.args.back();
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    cricket::CONTROLLER::ResetToDefaults();
}

// Two one-over matches: each figure of both innings beside its real reference (a figure that an innings
// cannot give, such as balls per boundary without a boundary, counts fewer innings).
TEST(CliTest, RealismPrintsEachFigureBesideItsReference) {
    testing_common::LogCapture log;
    const CliRun run = RunCli({"realism", "--matches", "2", "--overs", "1", "--seed", "5", "--json"});
    ASSERT_EQ(run.code, 0) << run.err;
    const platform::JsonValue root = platform::JsonValue::Parse(run.out);
    // A match that was cut off would distort the figures, so these counts must be zero before the
    // figures mean anything.
    EXPECT_EQ(root["unfinished"].AsInt(), 0);
    EXPECT_EQ(root["unmatchedReports"].AsInt(), 0);
    EXPECT_EQ(root["watchdogEnds"].AsInt(), 0);
    const platform::JsonValue figures = root["figures"];
    ASSERT_GT(figures.Size(), 10u);
    for (size_t i = 0; i < figures.Size(); ++i) {
        for (size_t innings = 0; innings < 2; ++innings) {
            const platform::JsonValue cell = figures.At(i)["innings"].At(innings);
            // Two matches hold two first innings and two second innings, so no cell can count more
            // than 2.
            EXPECT_LE(cell["innings"].AsInt(), 2) << figures.At(i)["figure"].AsText();
            EXPECT_GT(cell["reference"].AsDouble(), 0.0);
        }
    }
    EXPECT_EQ(figures.At(0)["figure"].AsText(), "runs");
    // Every innings has a number of runs, so this figure must count both matches.
    EXPECT_EQ(figures.At(0)["innings"].At(1)["innings"].AsInt(), 2);
    const CliRun text = RunCli({"realism", "--matches", "1", "--overs", "1"});
    ASSERT_EQ(text.code, 0) << text.err;
    EXPECT_NE(text.out.find("dot balls %"), std::string::npos) << text.out;
    cricket::CONTROLLER::ResetToDefaults();
}

// The kinds of dismissal share out every dismissal of an innings, so their shares add up to 100 wherever
// somebody was out; a share without dismissals is given as none.
void ExpectDismissalSharesAddUp(const platform::JsonValue& root) {
    const platform::JsonValue shares = root["dismissalShares"];
    const platform::JsonValue kinds = shares["kinds"];
    // A failed ASSERT leaves only this helper; the calling test goes on after it.
    ASSERT_EQ(kinds.Size(), 6u);
    EXPECT_EQ(kinds.At(0)["kind"].AsText(), "bowled");
    double reference = 0;
    for (size_t k = 0; k < kinds.Size(); ++k)
        reference += kinds.At(k)["reference"].AsDouble();
    EXPECT_NEAR(reference, 100.0, 1e-9);
    // Indexes 0 and 1 are the two innings, and 2 is both together, read from "overall".
    for (size_t i = 0; i < 3; ++i) {
        const int dismissals = shares["dismissals"].At(i).AsInt();
        double sum = 0;
        for (size_t k = 0; k < kinds.Size(); ++k) {
            const platform::JsonValue share = i < 2 ? kinds.At(k)["innings"].At(i) : kinds.At(k)["overall"];
            // Null stands for an innings without dismissals. Once somebody is out, a kind that
            // took nobody must be a number: 3 bowled and 1 caught give 75, 25 and zeros.
            EXPECT_EQ(share.IsNull(), dismissals == 0) << kinds.At(k)["kind"].AsText();
            sum += share.AsDouble();
        }
        if (dismissals > 0) {
            EXPECT_NEAR(sum, 100.0, 1e-9) << "innings " << i;
        }
    }
    EXPECT_EQ(shares["dismissals"].At(2).AsInt(),
              shares["dismissals"].At(0).AsInt() + shares["dismissals"].At(1).AsInt());
}

TEST(CliTest, RealismSharesOutTheDismissalsByKind) {
    testing_common::LogCapture log;
    const CliRun run = RunCli({"realism", "--matches", "2", "--overs", "2", "--seed", "5", "--json"});
    ASSERT_EQ(run.code, 0) << run.err;
    const platform::JsonValue root = platform::JsonValue::Parse(run.out);
    // Without a dismissal each share would be null and the sums would never be checked, so this
    // seed has to produce at least one.
    EXPECT_GT(root["dismissalShares"]["dismissals"].At(2).AsInt(), 0);
    ExpectDismissalSharesAddUp(root);
    EXPECT_FALSE(root.Has("userSide"));
    cricket::CONTROLLER::ResetToDefaults();
}

// A side played by the user's controls (its swipes, Run key, meter taps and spot drags) finishes its
// matches, and the report says which innings it batted in.
TEST(CliTest, RealismPlaysOneSideByTheUsersControls) {
    testing_common::LogCapture log;
    // Side 0 bats first and side 1 second, so the user's controls are tried in both innings.
    for (const int side : {0, 1}) {
        const CliRun run = RunCli({"realism", "--matches", "1", "--overs", "2", "--seed", "7", "--user-side",
                                   std::to_string(side), "--json"});
        ASSERT_EQ(run.code, 0) << run.err;
        const platform::JsonValue root = platform::JsonValue::Parse(run.out);
        EXPECT_EQ(root["unfinished"].AsInt(), 0);
        EXPECT_EQ(root["unmatchedReports"].AsInt(), 0);
        EXPECT_EQ(root["userSide"].AsInt(), side);
        // With one match the counts are 1 and 0: side 1 gives 0 for the first innings and 1 for
        // the second.
        EXPECT_EQ(root["userBattedInInnings"].At(static_cast<size_t>(side)).AsInt(), 1);
        EXPECT_EQ(root["userBattedInInnings"].At(static_cast<size_t>(1 - side)).AsInt(), 0);
        // Both innings were bowled to the end or to the target.
        EXPECT_EQ(root["figures"].At(0)["innings"].At(1)["innings"].AsInt(), 1);
        ExpectDismissalSharesAddUp(root);
    }
    const CliRun text = RunCli({"realism", "--matches", "1", "--overs", "2", "--user-side", "1"});
    ASSERT_EQ(text.code, 0) << text.err;
    EXPECT_NE(text.out.find("side 1 played by the user's controls"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("dismissals %"), std::string::npos) << text.out;
    cricket::CONTROLLER::ResetToDefaults();
}

} // namespace
