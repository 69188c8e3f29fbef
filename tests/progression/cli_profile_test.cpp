/*
 * Drives the profile command in-process through RunCli on a temporary data folder, then judges it
 * by its exit code, its printed text and its JSON report. Several tests also open that folder
 * through ProfileStores, so that what the tool writes is compared with what game code reads, and
 * the other way round. Runs share nothing but the files in the folder, so an earlier run in a test
 * sets up the later ones. Code 0 means done, 1 that the folder was busy, and 2 that an argument
 * was refused.
 */
#include "app/cli.h"
#include "core/records/play_mode.h"
#include "modes/menu/team_selection.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/prefs.h"
#include "progression/profile_store.h"
#include "tests/common/temp_folder.h"

#include <sstream>

#include <gtest/gtest.h>

namespace {

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

class ProfileCliTest : public ::testing::Test {
protected:
    // The data folder is process-wide, so a test that pointed it at its own folder must undo that.
    // GoogleTest calls TearDown before the fixture's members are destroyed, so the reset comes
    // while the folder object still exists.
    void TearDown() override { platform::SetDataFolder({}); }

    // Takes the list by value because it puts the shared arguments in front: {"--json"} runs as
    // --data, the folder, profile, --json.
    CliRun Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", folder.path().string(), "profile"});
        std::ostringstream out, err;
        const int code = cricket::RunCli(args, out, err);
        return {code, out.str(), err.str()};
    }
    platform::JsonValue Json() {
        const CliRun run = Run({"--json"});
        // EXPECT and not ASSERT, because a fatal assertion needs a function returning void.
        EXPECT_EQ(run.code, 0) << run.err;
        return platform::JsonValue::Parse(run.out);
    }

    testing_common::TempFolder folder;
};

TEST_F(ProfileCliTest, AnEmptyFolderGetsTheFirstStart) {
    const CliRun first = Run({});
    EXPECT_EQ(first.code, 0) << first.err;
    EXPECT_NE(first.out.find("the first start was run"), std::string::npos) << first.out;
    for (const char* text : {"userCoins", "\"1|1|1|1|1|\"", "AppVersionCode", "powerBSG", "newUser"})
        EXPECT_NE(first.out.find(text), std::string::npos) << text;

    const platform::JsonValue doc = Json();
    // The first run already did the first start, so this second one reports false. The fallbacks
    // here differ from the expected values, so an absent field fails the check.
    EXPECT_FALSE(doc["firstStart"].AsBool(true));
    EXPECT_FALSE(doc["signOutPending"].AsBool(true));
    EXPECT_EQ(doc["protected"]["values"]["userCoins"].AsInt(-1), 0);
    EXPECT_EQ(doc["protected"]["values"]["Settings"].AsText(), "1|1|1|1|1|");
    EXPECT_EQ(doc["plain"]["values"]["AppVersionCode"].AsInt(), 18);
    EXPECT_EQ(doc["protected"]["file"].AsText(), "profile.protected");
}

TEST_F(ProfileCliTest, SetChangesValuesInTheirOwnStore) {
    // Both spellings are used in one run. In --set=LastUsedLanguage=3 the first equals sign ends
    // the option and the second splits key from value.
    const CliRun set = Run({"--set", "userCoins=250", "--set=LastUsedLanguage=3", "--set",
                            "QuickPlayTeams=6|2|9", "--set", "2Refund=3"});
    EXPECT_EQ(set.code, 0) << set.err;
    EXPECT_NE(set.out.find("set userCoins = 250 (protected)"), std::string::npos) << set.out;
    EXPECT_NE(set.out.find("set LastUsedLanguage = 3 (plain)"), std::string::npos) << set.out;

    const platform::JsonValue doc = Json();
    EXPECT_EQ(doc["protected"]["values"]["userCoins"].AsInt(), 250);
    EXPECT_EQ(doc["protected"]["values"]["QuickPlayTeams"].AsText(), "6|2|9");
    EXPECT_EQ(doc["protected"]["values"]["2Refund"].AsInt(), 3);
    EXPECT_EQ(doc["plain"]["values"]["LastUsedLanguage"].AsInt(), 3);
    EXPECT_FALSE(doc["plain"]["values"].Has("userCoins"));
}

// What the tool sets is what the game reads: the league's difficulty as team selection reads it, and the
// match's memory in the store the match keeps it in.
TEST_F(ProfileCliTest, SetLandsWhereTheGameReadsIt) {
    const CliRun set = Run({"--set", "npldiff=hard", "--set", "CTBowler=2", "--set", "drs=1"});
    EXPECT_EQ(set.code, 0) << set.err;
    EXPECT_NE(set.out.find("set npldiff = hard (protected)"), std::string::npos) << set.out;
    EXPECT_NE(set.out.find("set CTBowler = 2 (protected)"), std::string::npos) << set.out;
    EXPECT_NE(set.out.find("set drs = 1 (protected)"), std::string::npos) << set.out;

    // StoredDifficulty is handed no store, so the folder is chosen and the stores are opened
    // before it is called.
    platform::SetDataFolder(folder.path());
    auto stores = cricket::ProfileStores::OpenFiles();
    EXPECT_EQ(cricket::menu::TeamSelectionTWO::StoredDifficulty(cricket::PlayMode::kNationalLeague, "NPL"),
              "hard");
    EXPECT_EQ(stores->prot().GetInt("CTBowler", -1), 2);
    EXPECT_EQ(stores->prot().GetInt("drs", -1), 1);
    for (const char* key : {"npldiff", "CTBowler", "drs"})
        EXPECT_FALSE(stores->plain().HasKey(key)) << key;
}

TEST_F(ProfileCliTest, AValueTheGameWouldNotTakeIsRefusedAndNothingChanges) {
    // The 40 is the witness: no refused run below may alter it.
    ASSERT_EQ(Run({"--set", "userCoins=40"}).code, 0);
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    for (const Case& c :
         {Case{{"--set", "LastUsedLanguage=12"}, "takes 0 to 8"},
          Case{{"--set", "QuickPlayTeams=99|-3|42"}, "not a valid QuickPlayTeams"},
          Case{{"--set", "Settings=1|1|2|1|1|"}, "not a valid Settings"},
          Case{{"--set", "userCoins=12abc"}, "not one"}, Case{{"--set", "userCoins=-5"}, "takes 0 to"},
          Case{{"--set", "userCoins=99", "--set", "coins=1"}, "not a profile key"},
          Case{{"--set", "=4"}, "not KEY=VALUE"}, Case{{"--frobnicate"}, "unknown argument"}}) {
        const CliRun run = Run(c.args);
        EXPECT_EQ(run.code, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // The pair userCoins=99 and coins=1 matters most here. The first is valid alone, so reading 40
    // and not 99 shows that one bad assignment drops the whole run.
    EXPECT_EQ(Json()["protected"]["values"]["userCoins"].AsInt(), 40);
}

TEST_F(ProfileCliTest, ValuesOutsideTheCatalogueAreShownAndKeepTheirType) {
    ASSERT_EQ(Run({}).code, 0);
    platform::SetDataFolder(folder.path());
    {
        // The inner block ends the stores' life before the tool opens the same files; the Sync
        // calls have put the values on disk by then.
        auto stores = cricket::ProfileStores::OpenFiles();
        stores->prot().SetInt("Centurion", 4);
        stores->plain().SetFloat("menuZoom", 1.5f);
        // The catalogue places AdsRemoved in the protected store, so this plain copy is the
        // misplaced value that the text report must flag.
        stores->plain().SetInt("AdsRemoved", 1);
        ASSERT_TRUE(stores->prot().Sync());
        ASSERT_TRUE(stores->plain().Sync());
    }
    const CliRun text = Run({});
    EXPECT_NE(text.out.find("other values"), std::string::npos);
    EXPECT_NE(text.out.find("Centurion"), std::string::npos);
    // A value kept in the store the game does not read it from is flagged.
    EXPECT_NE(text.out.find("not read here"), std::string::npos) << text.out;

    // These keys can be set because a store already holds them, while coins, held by none, is
    // refused in the test above. The stored type decides what is taken: 0.75 suits the float, but
    // "many" does not suit the integer.
    EXPECT_EQ(Run({"--set", "Centurion=9", "--set", "menuZoom=0.75"}).code, 0);
    EXPECT_EQ(Run({"--set", "Centurion=many"}).code, 2);
    const platform::JsonValue doc = Json();
    EXPECT_EQ(doc["protected"]["values"]["Centurion"].AsInt(), 9);
    EXPECT_DOUBLE_EQ(doc["plain"]["values"]["menuZoom"].AsDouble(), 0.75);
}

// While the game (or another run of the tool) holds the data folder, the tool neither reads a half-written
// file nor writes beside it: it waits up to --wait seconds for the folder, then refuses.
TEST_F(ProfileCliTest, AFolderInUseIsRefusedAfterTheWait) {
    ASSERT_EQ(Run({}).code, 0);
    {
        const auto held = platform::DataFolderLock::Acquire(folder.path());
        ASSERT_NE(held, nullptr);
        // A wait of 0 gives the refusal at once, keeping the test quick. The lock goes with the
        // block, and the same command then succeeds.
        const CliRun refused = Run({"--wait", "0", "--set", "userCoins=5"});
        EXPECT_EQ(refused.code, 1);
        EXPECT_NE(refused.err.find("is in use"), std::string::npos) << refused.err;
    }
    const CliRun later = Run({"--wait", "0", "--set", "userCoins=5"});
    EXPECT_EQ(later.code, 0) << later.err;
    // A wait that is not a number is an argument error, 2, and not the 1 of a busy folder.
    EXPECT_EQ(Run({"--wait", "x"}).code, 2);
}

} // namespace
