#include "app/cli.h"
#include "core/controller/controller.h"
#include "ground/ground_match_runner.h"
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

// --swipe-timing: every ball the player's side swings at carries the band's grade as the meter shows it;
// a band that is not one of the seven is refused.
TEST(CliGroundTest, TimedSwipesReportTheirGradeInEnglish) {
    struct Case {
        const char* band;
        const char* grade;
    };
    for (const Case c :
         {Case{"good", "Early - Good"}, Case{"perfect", "Perfect!"}, Case{"too-late", "Too late"}}) {
        std::string json, err;
        ASSERT_EQ(RunGroundCli({"ground", "--overs", "1", "--seed", "6", "--swipe-timing", c.band, "--json"},
                               json, err),
                  0)
            << err;
        const platform::JsonValue doc = platform::JsonValue::Parse(json);
        const platform::JsonValue balls = doc["deliveries"];
        int swung = 0;
        for (size_t i = 0; i < balls.Size(); ++i) {
            if (!balls.At(i)["swung"].AsBool()) continue;
            ++swung;
            EXPECT_EQ(balls.At(i)["grade"].AsText(), c.grade) << c.band << " ball " << i;
        }
        EXPECT_GE(swung, 6) << c.band;
        EXPECT_EQ(doc["summary"]["swung"].AsInt(), swung);
        EXPECT_EQ(doc["summary"]["grades"][c.grade].AsInt(), swung);
    }
    std::string out, err;
    EXPECT_EQ(RunGroundCli({"ground", "--overs", "1", "--swipe-timing", "on-time"}, out, err), 2);
    EXPECT_NE(err.find("--swipe-timing"), std::string::npos);
}

// The same seed plays the same match: everything but the wall time is the same.
TEST(CliGroundTest, AMatchOnTheGroundIsTheSameForTheSameSeed) {
    std::string first, second, err;
    ASSERT_EQ(RunGroundCli({"match", "--overs", "1", "--seed", "9", "--json"}, first, err), 0) << err;
    ASSERT_EQ(RunGroundCli({"match", "--overs", "1", "--seed", "9", "--json"}, second, err), 0) << err;
    platform::JsonValue a = platform::JsonValue::Parse(first), b = platform::JsonValue::Parse(second);
    a.Set("wallSeconds", 0);
    b.Set("wallSeconds", 0);
    EXPECT_EQ(a.Dump(0), b.Dump(0));
    // Six balls of the first innings at least, and the chase's first ball.
    EXPECT_GE(a["deliveries"].AsInt(), 7);
}

// Who bowls the overs: the last five of the order who have a bowling kind, never the keeper; a side with
// fewer bowlers turns them over; a side with none gives its last five players the ball.
TEST(CliGroundTest, TheBowlingRotationTakesTheSidesBowlersFromTheTail) {
    struct Case {
        std::vector<std::string> kinds; // bowlingRank by position; "" bats only
        int keeper;
        std::vector<int> rotation;
    };
    const Case cases[] = {
        {{"", "", "", "", "", "0", "1", "3", "2", "0", "1"}, 4, {6, 7, 8, 9, 10}},
        {{"", "", "0", "", "1", "", "", "", "2", "", ""}, 8, {2, 4}},
        {{"", "0", "", "", "", "", "", "1", "3", "2", "0"}, 10, {1, 7, 8, 9}},
        {{"", "", "", "", "", "", "", "", "", "", ""}, 0, {6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        TeamInfo team;
        for (const std::string& kind : c.kinds) {
            PlayerInfo player;
            player.BowlerList.bowlingRank = kind;
            team.PlayerList.push_back(player);
        }
        team.KeeperIndex = c.keeper;
        EXPECT_EQ(GroundMatchRunner::BowlingRotation(team), c.rotation);
    }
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
