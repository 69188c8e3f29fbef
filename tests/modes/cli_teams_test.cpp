/*
 * Runs the command line tool in-process through RunCli, catching its two output streams as
 * strings, and checks the "teams" command. One test parses the JSON listing of four team files;
 * the other reads the text listing of a single file and tries two bad arguments, which must give
 * exit code 2.
 */
#include "app/cli.h"
#include "core/controller/controller.h"
#include "platform/json.h"

#include <sstream>

#include <gtest/gtest.h>

namespace cricket {
namespace {

int RunTool(const std::vector<std::string>& args, std::string& out, std::string& err) {
    std::ostringstream o, e;
    const int code = RunCli(args, o, e);
    out = o.str();
    err = e.str();
    return code;
}

TEST(CliTeamsTest, ListsEveryTeamFileWithItsSquads) {
    CONTROLLER::ResetToDefaults();
    // Three matches none of the four file sizes (16, 10, 5, 8), so finding 3 again at the end
    // shows that listing the files did not leave one of them in the shared table.
    CONTROLLER::TeamList.resize(3);
    std::string out, err;
    ASSERT_EQ(RunTool({"teams", "--json"}, out, err), 0) << err;
    const platform::JsonValue all = platform::JsonValue::Parse(out);
    ASSERT_EQ(all.Size(), 4u);
    const size_t counts[] = {16, 10, 5, 8};
    for (size_t r = 0; r < 4; ++r) {
        const platform::JsonValue teams = all.At(r)["teams"];
        ASSERT_EQ(teams.Size(), counts[r]) << all.At(r)["resource"].AsText();
        for (size_t t = 0; t < teams.Size(); ++t) {
            EXPECT_EQ(teams.At(t)["players"].Size(), 11u);
            EXPECT_EQ(teams.At(t)["shirt"].AsText().size(), 7u);
        }
    }
    EXPECT_EQ(all.At(0)["teams"].At(8)["group"].AsText(), "A");
    EXPECT_EQ(CONTROLLER::TeamList.size(), 3u) << "the table in use is put back";
    CONTROLLER::ResetToDefaults();
}

TEST(CliTeamsTest, OneFileAsTextAndUsageMistakes) {
    std::string out, err;
    ASSERT_EQ(RunTool({"teams", "NplAus"}, out, err), 0) << err;
    EXPECT_NE(out.find("National league Australia (XML/GameMode/NplAus): 8 teams"), std::string::npos);
    EXPECT_NE(out.find("(C)"), std::string::npos);
    EXPECT_NE(out.find("(WK)"), std::string::npos);
    EXPECT_EQ(out.find("World Cup"), std::string::npos);
    // Both mistakes return 2: an unknown file name here, an unknown option below.
    EXPECT_EQ(RunTool({"teams", "Nowhere"}, out, err), 2);
    EXPECT_NE(err.find("no team file named 'Nowhere'"), std::string::npos);
    EXPECT_EQ(RunTool({"teams", "--fast"}, out, err), 2);
}

} // namespace
} // namespace cricket
