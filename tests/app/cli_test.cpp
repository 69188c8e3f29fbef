#include "app/cli.h"
#include "platform/files.h"
#include "tests/common/temp_folder.h"

#include <sstream>

#include <gtest/gtest.h>

namespace {

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

CliRun RunCli(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = cricket::RunCli(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(CliTest, HelpListsEveryCommand) {
    const CliRun run = RunCli({"--help"});
    EXPECT_EQ(run.code, 0);
    for (const auto& command : cricket::CliCommands())
        EXPECT_NE(run.out.find(command.usage), std::string::npos);
    EXPECT_NE(run.out.find("--data DIR"), std::string::npos);
}

TEST(CliTest, MistakesAreReportedWithANonZeroExit) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    for (const Case& c :
         {Case{{}, "usage"}, Case{{"bowl-faster"}, "unknown command"}, Case{{"--data"}, "needs a folder"},
          Case{{"screen", "--frobnicate"}, "unknown argument"}}) {
        const CliRun run = RunCli(c.args);
        EXPECT_NE(run.code, 0);
        EXPECT_NE((run.out + run.err).find(c.message), std::string::npos) << run.out << run.err;
    }
}

TEST(CliTest, ScreenShowsTheMenuAndFollowsTaps) {
    testing_common::TempFolder data;
    const std::string folder = data.path().string();
    const CliRun menu = RunCli({"--data", folder, "screen"});
    EXPECT_EQ(menu.code, 0);
    EXPECT_NE(menu.out.find("Willow Cricket"), std::string::npos);
    EXPECT_NE(menu.out.find("tap MainMenu/Play"), std::string::npos);

    const CliRun modes = RunCli({"--data", folder, "screen", "--tap", "MainMenu/Play"});
    EXPECT_EQ(modes.code, 0);
    EXPECT_NE(modes.out.find("Choose a mode"), std::string::npos);
    // The profile went to the given folder, not the player's own.
    EXPECT_TRUE(std::filesystem::exists(data.path() / "profile.protected"));
    platform::SetDataFolder({});
}

} // namespace
