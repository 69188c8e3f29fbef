/*
 * Runs the command line's "texts" command inside the test process and checks its three results:
 * exit code, output and error text. Each test passes the arguments through one helper, which calls
 * RunCli with string streams in place of the console. Most tests read the shipped texts; the last
 * one points the resource root at a folder with only part of them.
 */
#include "app/cli.h"
#include "platform/files.h"
#include "platform/resources.h"
#include "tests/common/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

CliRun Texts(std::vector<std::string> args) {
    args.insert(args.begin(), "texts");
    std::ostringstream out, err;
    const int code = cricket::RunCli(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(CliTextsTest, PrintsATextInTheChosenLanguage) {
    EXPECT_EQ(Texts({"--lang", "TA", "235"}).out, "உதிரிகள்\n");
    EXPECT_EQ(Texts({"--lang", "ta", "235"}).out, "உதிரிகள்\n");
    // Number 7, "TA" and "ta" all name the same language, so codes are matched without regard to
    // case.
    EXPECT_EQ(Texts({"--lang", "7", "235"}).out, "உதிரிகள்\n");
    EXPECT_EQ(Texts({"235"}).out, "Extras\n") << "English by default";
    // With several numbers each line starts with its number and a tab; a single number prints the
    // bare text.
    EXPECT_EQ(Texts({"--lang", "HI", "231", "232"}).out, "231\tबल्लेबाज़ी\n232\tगेंदबाज़ी\n");
    EXPECT_EQ(Texts({"--label", "124"}).out, "You do not have enough tickets for this match!\n");
}

TEST(CliTextsTest, ListsTheLanguagesAndChecksTheShippedTexts) {
    const CliRun languages = Texts({"--languages"});
    EXPECT_EQ(languages.code, 0);
    EXPECT_NE(languages.out.find("7  TA   Tamil  தமிழ்  font: Tamil"), std::string::npos) << languages.out;
    const CliRun check = Texts({"--check"});
    EXPECT_EQ(check.code, 0) << check.err;
    EXPECT_NE(check.out.find("all languages complete"), std::string::npos);
}

TEST(CliTextsTest, MistakesAreReported) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    // Code 2 is for arguments that cannot be understood, code 1 for a well-formed number with no
    // text. "-1" counts as a number, not an unknown option.
    for (const Case& c : {Case{{"--lang", "XX", "1"}, 2, "--lang needs"}, Case{{"--lang"}, 2, "--lang needs"},
                          Case{{"many"}, 2, "unknown argument"}, Case{{"-1"}, 1, "no text -1"},
                          Case{{"900"}, 1, "no text 900"}, Case{{"12", "100000"}, 1, "no text 100000"}}) {
        const CliRun run = Texts(c.args);
        EXPECT_EQ(run.code, c.code) << c.args[0];
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST(CliTextsTest, AMissingLanguageIsAnErrorAndCheckNamesIt) {
    testing_common::TempFolder folder;
    const auto shipped = platform::ResourceRoot();
    for (const char* name : {"Localization_EN.txt", "Reference.txt"})
        std::filesystem::copy_file(shipped / name, folder.path() / name);
    platform::SetResourceRoot(folder.path());
    const CliRun tamil = Texts({"--lang", "TA", "235"});
    const CliRun check = Texts({"--check"});
    // The root is shared by the whole process, so it is put back as soon as both runs are done.
    platform::SetResourceRoot(shipped);
    EXPECT_EQ(tamil.code, 1);
    EXPECT_NE(tamil.err.find("texts of Tamil are missing"), std::string::npos) << tamil.err;
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.err.find("TA: missing"), std::string::npos) << check.err;
}

} // namespace
