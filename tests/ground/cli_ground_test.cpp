#include "app/cli.h"
#include "core/controller/controller.h"
#include "platform/json.h"

#include <sstream>

#include <gtest/gtest.h>

namespace cricket {
namespace {

int RunGroundCli(const std::vector<std::string>& args, std::string& out, std::string& err) {
    std::ostringstream o, e;
    const int code = RunCli(args, o, e);
    out = o.str();
    err = e.str();
    CONTROLLER::ResetToDefaults();
    return code;
}

// One over as JSON and as text with the same seed: a report per delivery, the same deliveries in both.
TEST(CliGroundTest, OneOverAsJsonAndAsTextWithTheSameSeed) {
    std::string json, jsonErr, text, textErr;
    ASSERT_EQ(RunGroundCli({"ground", "--overs", "1", "--seed", "4", "--json"}, json, jsonErr), 0) << jsonErr;
    ASSERT_EQ(RunGroundCli({"ground", "--overs", "1", "--seed", "4"}, text, textErr), 0) << textErr;
    const platform::JsonValue doc = platform::JsonValue::Parse(json);
    ASSERT_TRUE(doc.IsObject());
    const platform::JsonValue summary = doc["summary"];
    EXPECT_EQ(summary["reportsSent"].AsInt(), summary["deliveriesAsked"].AsInt());
    EXPECT_EQ(summary["legalBalls"].AsInt(), 6);
    const platform::JsonValue balls = doc["deliveries"];
    ASSERT_EQ(static_cast<int>(balls.Size()), summary["reportsSent"].AsInt());
    EXPECT_EQ(balls.At(0)["report"].Size(), 11u);
    // The text lists the same deliveries, one line each, then the summary.
    for (size_t i = 0; i < balls.Size(); ++i) {
        const std::string line = std::to_string(i + 1) + ". " + balls.At(i)["outcome"].AsText();
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    EXPECT_NE(text.find("reports for"), std::string::npos);
    EXPECT_NE(text.find("off 1.0 overs"), std::string::npos);
    // The computer bats: it plays strokes and meets the ball.
    EXPECT_GT(summary["strokes"].AsInt(), 0);
    EXPECT_GT(summary["batContacts"].AsInt(), 0);
    EXPECT_NE(text.find("met the bat"), std::string::npos);
}

// The user's side swipes the given sectors in turn: every swiped hit that is not an edge goes into its
// sector.
TEST(CliGroundTest, ScriptedSwipesLandInTheirSectors) {
    std::string json, err;
    ASSERT_EQ(
        RunGroundCli({"ground", "--overs", "1", "--seed", "4", "--swipes", "1,3,2,8,7", "--json"}, json, err),
        0)
        << err;
    const platform::JsonValue summary = platform::JsonValue::Parse(json)["summary"];
    EXPECT_GT(summary["swipesMet"].AsInt(), 0);
    EXPECT_EQ(summary["swipesLandedInSector"].AsInt(), summary["swipesMet"].AsInt());
}

TEST(CliGroundTest, BadArgumentsAreRefused) {
    std::string out, err;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"ground", "--overs", "0"},
                                                 {"ground", "--overs", "x"},
                                                 {"ground", "--seed", "-3"},
                                                 {"ground", "--fast"},
                                                 {"ground", "--swipes", "1,9"},
                                                 {"ground", "--swipes", "3,,1"}}) {
        EXPECT_EQ(RunGroundCli(args, out, err), 2);
        EXPECT_NE(err.find("ground:"), std::string::npos);
    }
}

} // namespace
} // namespace cricket
