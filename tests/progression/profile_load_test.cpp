/*
 * Exercises the start-up load of a player's profile: what a first start writes, what later starts
 * read back into CONTROLLER, and what becomes of stored values that are stray, out of range, of
 * the wrong type or altered on disk. Most tests prepare the stores through SavePlayerPrefs or by
 * direct writes, run the load, and compare the stores, CONTROLLER and the log. Restart drops the
 * open stores and resets CONTROLLER, so values seen after it come from the files; values set
 * directly in a store are committed before a Restart that must keep them. The last test drives the
 * same load through a scene in an engine.
 */
#include "core/records/play_mode.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "progression/load_player_prefs.h"
#include "progression/profile_catalogue.h"
#include "progression/profile_keys.h"
#include "progression/profile_records.h"
#include "progression/save_player_prefs.h"
#include "tests/common/log_capture.h"
#include "tests/progression/profile_fixture.h"

#include <fstream>
#include <vector>

namespace {

using cricket::CONTROLLER;
using cricket::LoadPlayerPrefs;
using cricket::PlayMode;
namespace prefkey = cricket::prefkey;

// Adds a recorder to the common fixture. A test that calls RecordHooks can check which popups,
// tables and sound settings the load asked for, how often, and what came last.
class ProfileLoadTest : public profile_testing::ProfileTest {
protected:
    // Hooks that write down what the profile asked for.
    void RecordHooks() {
        // The lambdas capture this, which is sound because the fixture's TearDown installs empty
        // hooks before the test object is destroyed. Call this after Restart when the calls of an
        // earlier start must not be counted.
        cricket::ProfileHooks hooks;
        hooks.showInstallationPopup = [this] { calls.push_back("installation"); };
        hooks.showConsentPopup = [this] { calls.push_back("consent"); };
        hooks.showLanguagePopup = [this](int preselected) {
            calls.push_back("language " + std::to_string(preselected));
        };
        hooks.buildAchievementTable = [this] { calls.push_back("achievements"); };
        hooks.buildKitTable = [this] { calls.push_back("kits"); };
        hooks.setPlayModeSelected = [this](int mode) { calls.push_back("mode " + std::to_string(mode)); };
        hooks.deleteSavedMatch = [this] { calls.push_back("delete save"); };
        // The overs are copied whole instead of being logged as text, so a test can compare all
        // ten values at once; they stay zero if the hook is not called.
        hooks.setOvers = [this](const std::array<int, 10>& o) { overs = o; };
        // The two values are joined without a separator: music 0 and ambient 1 give "sound 01".
        hooks.applySoundSettings = [this](const cricket::SettingsRecord& s) {
            calls.push_back("sound " + std::to_string(s.bgMusicVal) + std::to_string(s.ambientVal));
        };
        cricket::SetProfileHooks(std::move(hooks));
    }

    // Matches the whole text, argument included: "mode 6" does not count "mode 0", and a bare
    // "sound" would count nothing.
    int Count(std::string_view call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    // Kept in call order, so calls.back() is the last thing the load asked for.
    std::vector<std::string> calls;
    std::array<int, 10> overs{};
};

// The Restart between the load and the checks proves that the defaults reached the files and were
// not just left in memory.
TEST_F(ProfileLoadTest, AFreshStartWritesTheDefaults) {
    LoadPlayerPrefs::RunFirstStart();
    Restart();
    for (std::string_view key :
         {prefkey::userCoins, prefkey::userTickets, prefkey::userXP, prefkey::userSpins, prefkey::ArcadeSixes,
          prefkey::powerGrade, prefkey::controlGrade, prefkey::agilityGrade, prefkey::powerBSG,
          prefkey::powerESG, prefkey::controlBSG, prefkey::controlESG, prefkey::agilityBSG,
          prefkey::agilityESG, prefkey::userEarnedCoins, prefkey::userEarnedXP}) {
        // Both checks are needed: a missing key would read as the given default of -1, and zero
        // must be a stored value here, not an absence.
        EXPECT_TRUE(prot().HasKey(key)) << key;
        EXPECT_EQ(prot().GetInt(key, -1), 0) << key;
    }
    // Each field is followed by a bar, the last one included. The first is the music switch and
    // the fourth the effects volume, as the "0|1|1|0.25|1|" of a later test shows.
    EXPECT_EQ(prot().GetString(prefkey::Settings), "1|1|1|1|1|");
    EXPECT_EQ(plain().GetInt(prefkey::AppVersionCode), 18);
    EXPECT_TRUE(prot().HasKey(prefkey::newUser));
    // The stored mark is already 0 after the first start, although CONTROLLER::newUser is true
    // during that run; this is what makes the next start an ordinary one.
    EXPECT_EQ(prot().GetInt(prefkey::newUser, -1), 0);
    EXPECT_EQ(plain().GetInt(prefkey::InstallationPopup), 1);
    EXPECT_EQ(plain().GetInt(prefkey::LoftMeterAdded), 1);
    // Nothing of the account or of the paid entitlement is made up.
    EXPECT_FALSE(prot().HasKey(prefkey::GetUserId));
    // An entitlement key written as a default could later be taken for a real record, so its
    // absence is checked and not a zero value.
    EXPECT_FALSE(prot().HasKey(prefkey::AdsRemoved));
}

// Restart resets CONTROLLER, so the second start has to work out newUser again from what was
// stored.
TEST_F(ProfileLoadTest, TheFirstStartMarksANewPlayerOnce) {
    LoadPlayerPrefs::RunFirstStart();
    EXPECT_TRUE(CONTROLLER::newUser);
    EXPECT_EQ(CONTROLLER::FreeSpin, 0);
    EXPECT_EQ(CONTROLLER::AppVersionCode, 18);
    EXPECT_TRUE(CONTROLLER::fromPreloader);
    EXPECT_TRUE(CONTROLLER::CanRetrieveAchievements);
    Restart();
    LoadPlayerPrefs::RunFirstStart();
    EXPECT_FALSE(CONTROLLER::newUser);
}

// The protected store lost (or closed for want of its key) while the plain one remembers a profile: not a
// first start, so no welcome gift is paid a second time. A profile from before the plain marker gets it.
TEST_F(ProfileLoadTest, ALostProtectedStoreIsNotAFirstStart) {
    LoadPlayerPrefs::RunFirstStart();
    ASSERT_TRUE(CONTROLLER::newUser);
    EXPECT_EQ(plain().GetInt(prefkey::profileStarted), 1);
    prot().DeleteAll();
    Restart();
    LoadPlayerPrefs::RunFirstStart();
    EXPECT_FALSE(CONTROLLER::newUser);

    // The reverse case: the plain marker is taken away while the protected store has its values,
    // and the start must write the marker back without calling the player new.
    plain().DeleteKey(prefkey::profileStarted);
    Restart();
    LoadPlayerPrefs::RunFirstStart();
    EXPECT_FALSE(CONTROLLER::newUser);
    EXPECT_EQ(plain().GetInt(prefkey::profileStarted), 1);
}

// What the title page's notice is told: a profile whose key is lost is closed, one opened while another
// copy holds the folder is read-only; starting afresh moves every file of the old profile (not the lock) into
// a dated folder and opens the stores again through the game's reopener, on an empty folder.
TEST_F(ProfileLoadTest, TheProfilesTroubleAndStartingAfresh) {
    // Takes one profile through the states None, ReadOnly and Closed, then back to None by
    // starting afresh. Each step relies on the files left by the one before, so the order matters.
    LoadPlayerPrefs::RunFirstStart();
    cricket::SavePlayerPrefs::SaveUserCoins(700, 0, 700);
    EXPECT_EQ(cricket::CurrentProfileTrouble(), cricket::ProfileTrouble::None);
    // The test's own stores are closed first, so that the lock taken below stands for another
    // running copy.
    stores.reset();
    {
        const auto held = platform::DataFolderLock::Acquire(folder.path());
        // Opened while the lock is held, and closed again inside this block, so the read-only
        // stores are gone before the lock is released.
        stores = cricket::ProfileStores::OpenFiles(true);
        EXPECT_EQ(cricket::CurrentProfileTrouble(), cricket::ProfileTrouble::ReadOnly);
        stores.reset();
    }
    // SetUp has unset the environment variable for the key, so with this file gone the protected
    // store has no key to open with. The expected answer is Closed, not a silent new profile over
    // the old one.
    std::filesystem::remove(File(platform::PrefStoreOptions::kKeyFile));
    Restart();
    EXPECT_EQ(cricket::CurrentProfileTrouble(), cricket::ProfileTrouble::Closed);

    int reopened = 0;
    // The reopener replaces the fixture's stores while StartProfileAfresh is still running, as the
    // game's own would. Do not hold a reference from plain() or prot() across that call.
    cricket::SetProfileReopener([&] {
        ++reopened;
        Restart();
    });
    const std::string kept = cricket::StartProfileAfresh();
    // The lambda refers to the local counter, so it must be removed before this test returns.
    cricket::SetProfileReopener(nullptr);
    // The result is a folder name relative to the data folder. With an empty name File(kept) would
    // mean the data folder itself, and the two checks below could pass on the new profile's files.
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(reopened, 1);
    EXPECT_TRUE(std::filesystem::exists(File(kept) / platform::PrefStoreOptions::kProtectedFile));
    EXPECT_TRUE(std::filesystem::exists(File(kept) / platform::PrefStoreOptions::kPlainFile));
    EXPECT_EQ(cricket::CurrentProfileTrouble(), cricket::ProfileTrouble::None);
    // The new profile is a new player's, with the gift due.
    LoadPlayerPrefs::RunFirstStart();
    EXPECT_TRUE(CONTROLLER::newUser);
    EXPECT_EQ(prot().GetInt(prefkey::userCoins), 0);
}

// A round trip: one session stores values through the save functions, and a second start must
// bring them all back into CONTROLLER.
TEST_F(ProfileLoadTest, TheLoadSequenceReadsTheStoredProfile) {
    LoadPlayerPrefs::RunFirstStart();
    using S = cricket::SavePlayerPrefs;
    // The expected figures follow from these calls: 1500 coins earned and none spent, and 40
    // tickets less the 15 spent leave 25.
    S::SaveUserCoins(1500, 0, 1500);
    S::SaveUserTickets(40, 0, 40);
    S::TrySpendTickets(15);
    S::SaveSpins(4);
    S::SaveUserXPs(2600, 2600);
    // SetPowerUpDetails and SetSettingsList take no arguments and store what CONTROLLER holds, so
    // the fields have to be set before each call.
    CONTROLLER::boughtControlSubGrade = 320;
    S::SetPowerUpDetails();
    CONTROLLER::bgMusicVal = 0;
    CONTROLLER::sfxVolume = 0.25f;
    S::SetSettingsList();
    prot().SetInt(prefkey::GetUserId, 4711);
    // The user id was set straight in the store, and Restart does not save what is only in memory,
    // so it is committed here.
    cricket::CommitProfile();

    Restart();
    // Installed only now, so that the counts below belong to the second start alone.
    RecordHooks();
    LoadPlayerPrefs::RunFirstStart();
    EXPECT_EQ(CONTROLLER::Coins, 1500);
    EXPECT_EQ(CONTROLLER::earnedCoins, 1500);
    EXPECT_EQ(CONTROLLER::tickets, 25);
    EXPECT_EQ(CONTROLLER::spendTickets, 15);
    EXPECT_EQ(CONTROLLER::FreeSpin, 4);
    EXPECT_EQ(CONTROLLER::XPs, 2600);
    EXPECT_EQ(CONTROLLER::weekly_Xps, 2600);
    EXPECT_EQ(CONTROLLER::boughtControlSubGrade, 320);
    EXPECT_EQ(CONTROLLER::totalControlSubGrade, 320);
    EXPECT_EQ(CONTROLLER::controlGrade, 6);
    EXPECT_EQ(CONTROLLER::bgMusicVal, 0);
    EXPECT_FLOAT_EQ(CONTROLLER::sfxVolume, 0.25f);
    EXPECT_EQ(prot().GetString(prefkey::Settings), "0|1|1|0.25|1|");
    EXPECT_EQ(CONTROLLER::userID, 4711);
    EXPECT_EQ(Count("sound 01"), 1);
    EXPECT_EQ(overs, (std::array<int, 10>{3, 5, 10, 20, 30, 50, 15, 30, 60, 90}));
    // The saved matches were cleared by the first start only.
    EXPECT_EQ(Count("delete save"), 0);
}

TEST_F(ProfileLoadTest, TheFirstRunPopupsComeInTurn) {
    RecordHooks();
    LoadPlayerPrefs loader;
    // The scene name decides what OnCreated does. Here it asks for the installation and consent
    // popups at once, while the language popup waits for the consent to be answered.
    loader.OnCreated(cricket::kProfilePreloaderScene);
    EXPECT_EQ(Count("installation"), 1);
    EXPECT_EQ(Count("consent"), 1);
    EXPECT_EQ(Count("language 1"), 0);
    EXPECT_EQ(Count("achievements"), 1);
    EXPECT_EQ(Count("kits"), 1);
    // Called by hand, because OnCreated alone has not been followed by any frames of an engine.
    loader.RunLoadSequence();
    // Every mode's saved match is deleted once (0 to 6), then mode 0 is selected again.
    EXPECT_EQ(Count("delete save"), 7);
    // rfind with position 0 tests for a prefix, so this says that applying the sound settings is
    // the last step, whatever the values are.
    EXPECT_EQ(calls.back().rfind("sound", 0), 0u);
    EXPECT_EQ(Count("mode 6"), 1);
    EXPECT_EQ(Count("mode 0"), 2);

    // Answering the consent is what brings up the language popup, with language 1 preselected.
    loader.GDPRCompliance();
    EXPECT_EQ(Count("language 1"), 1);
    loader.OnLanguagesClicked(3);
    {
        testing_common::LogCapture log;
        // An index outside the list is refused with a log entry and must leave the earlier choice
        // alone: the stored language below is still 3.
        loader.OnLanguagesClicked(12);
        EXPECT_TRUE(log.HasWarningOrError());
    }
    loader.LocalizationOKButton();
    // The test commits nothing itself, so the three values checked next were saved by the popup
    // handlers.
    Restart();
    EXPECT_EQ(plain().GetInt(prefkey::GDPRClicked), 1);
    EXPECT_EQ(plain().GetInt(prefkey::Localization), 1);
    EXPECT_EQ(plain().GetInt(prefkey::LastUsedLanguage), 3);

    // Without this the popups of the first loader would be counted again and the zero below could
    // not hold.
    calls.clear();
    LoadPlayerPrefs again;
    again.OnCreated(cricket::kProfilePreloaderScene);
    EXPECT_EQ(Count("installation") + Count("consent") + Count("language 1"), 0);
}

TEST_F(ProfileLoadTest, RefundsArePaidBackOnceInTheMenuAndAtStartUp) {
    LoadPlayerPrefs::RunFirstStart();
    // Ten tickets are given with nothing earned, so the earned total later shows the refunds
    // alone: 3 + 5 = 8, and 10 + 8 = 18 tickets.
    cricket::SavePlayerPrefs::SaveUserTickets(10, 0, 0);
    prot().SetInt(cricket::ModeKey(PlayMode::kNationalLeague, cricket::modekey::Refund), 3);
    prot().SetInt(cricket::ModeKey(PlayMode::kTestMatch, cricket::modekey::Refund), 5);
    cricket::CommitProfile();

    LoadPlayerPrefs loader;
    // A scene that is neither the preloader nor the main menu must not pay: the tickets stay at
    // 10.
    loader.OnCreated("Ground");
    EXPECT_EQ(CONTROLLER::tickets, 10);
    loader.OnCreated(cricket::kProfileMainMenuScene);
    EXPECT_EQ(CONTROLLER::tickets, 18);
    EXPECT_EQ(CONTROLLER::earnedTickets, 8);
    // The keys must go along with the payment, since a key left behind would be paid again at the
    // next start.
    EXPECT_FALSE(prot().HasKey("2Refund"));
    EXPECT_FALSE(prot().HasKey("7Refund"));
    // Nothing is committed here, so the payment and the removal of the keys must have been saved
    // by the loader. The second start then finds no refund and the total stays 18.
    Restart();
    LoadPlayerPrefs::RunFirstStart();
    EXPECT_EQ(CONTROLLER::tickets, 18);
    EXPECT_EQ(prot().GetInt(prefkey::userEarnedTickets), 8);
}

TEST_F(ProfileLoadTest, ARefundOfNoTicketsIsRemovedWithoutPaying) {
    LoadPlayerPrefs::RunFirstStart();
    // Three ways of owing nothing: a negative number, text where a number belongs, and zero.
    // Paying the first as it stands would take tickets away from the player.
    prot().SetInt("0Refund", -4);
    prot().SetString("3Refund", "lots");
    prot().SetInt("5Refund", 0);
    testing_common::LogCapture log;
    // The check reports success although nothing was paid; removing the keys is enough.
    EXPECT_TRUE(LoadPlayerPrefs::CheckForRefund());
    EXPECT_EQ(CONTROLLER::tickets, 0);
    for (const char* key : {"0Refund", "3Refund", "5Refund"})
        EXPECT_FALSE(prot().HasKey(key)) << key;
    EXPECT_TRUE(log.Contains("0Refund"));
}

// A value an older maintainers' tool set in the plain store is moved, once, to the protected store the game
// reads it from, keeping its type; a value already in the protected store wins over the stray copy, which
// goes either way. Each move is logged, and a restart finds nothing more to move.
TEST_F(ProfileLoadTest, StrayValuesMoveToTheStoreTheGameReadsAtStartUp) {
    // Two keys exist in the plain store alone and should move; drs is in both with different
    // values, 1 and 0, so the result shows which one won.
    plain().SetString(prefkey::npldiff, "hard");
    plain().SetInt(prefkey::CTBowler, 2);
    plain().SetInt(prefkey::drs, 1);
    prot().SetInt(prefkey::drs, 0);
    ASSERT_TRUE(plain().Sync());
    ASSERT_TRUE(prot().Sync());
    {
        testing_common::LogCapture log;
        LoadPlayerPrefs::RunFirstStart();
        EXPECT_TRUE(log.Contains("moved 'npldiff' from the plain store to the protected one"));
        EXPECT_TRUE(log.Contains("moved 'CTBowler'"));
        EXPECT_FALSE(log.Contains("moved 'drs'")) << "the protected value was kept";
    }
    // The moves are checked from the files, so a value that was moved only in memory would fail
    // here.
    Restart();
    EXPECT_EQ(prot().GetString(prefkey::npldiff), "hard");
    EXPECT_EQ(prot().GetInt(prefkey::CTBowler, -1), 2);
    EXPECT_EQ(prot().GetInt(prefkey::drs, -1), 0);
    for (std::string_view key : LoadPlayerPrefs::kKeysThatChangedStore)
        EXPECT_FALSE(plain().HasKey(key)) << key;

    testing_common::LogCapture log;
    LoadPlayerPrefs::RunFirstStart();
    EXPECT_FALSE(log.Contains("moved")) << "moved once only";
    EXPECT_EQ(prot().GetString(prefkey::npldiff), "hard");
}

// Each row writes one value, runs CheckStoredValues and expects the key to be either kept or
// removed. Several keys have rows on both sides of a limit: XPMilestoneIndex 33 stays and 34 goes,
// dailyRewardDay 30 stays while 0 and 31 go.
TEST_F(ProfileLoadTest, StoredValuesOutsideTheirRangesFallBackToTheirDefaults) {
    struct Case {
        cricket::ProfileStoreKind store;
        std::string key;
        std::function<void(platform::PrefStore&)> write;
        bool kept;
    };
    using K = cricket::ProfileStoreKind;
    // The returned writers capture the key and value by copy, because they run long after these
    // helper calls have returned.
    auto i = [](std::string key, int v) { return [key, v](platform::PrefStore& s) { s.SetInt(key, v); }; };
    auto t = [](std::string key, std::string v) {
        return [key, v](platform::PrefStore& s) { s.SetString(key, v); };
    };
    // The lower limits differ between keys: -1 is dropped for XPMilestoneIndex but is a legal
    // MilestoneClaimedIndex. When a range changes in the catalogue, change the rows on both sides
    // of it.
    const std::vector<Case> cases = {
        {K::Protected, "XPMilestoneIndex", i("XPMilestoneIndex", 34), false},
        {K::Protected, "XPMilestoneIndex", i("XPMilestoneIndex", -1), false},
        {K::Protected, "XPMilestoneIndex", i("XPMilestoneIndex", 33), true},
        {K::Protected, "ArcadeXPMilestoneIndex", i("ArcadeXPMilestoneIndex", 99), false},
        {K::Protected, "MilestoneClaimedIndex", i("MilestoneClaimedIndex", -2), false},
        {K::Protected, "MilestoneClaimedIndex", i("MilestoneClaimedIndex", -1), true},
        {K::Plain, "LastUsedLanguage", i("LastUsedLanguage", 9), false},
        {K::Plain, "LastUsedLanguage", i("LastUsedLanguage", 8), true},
        {K::Plain, "LastUsedLanguage", t("LastUsedLanguage", "EN"), false},
        {K::Protected, "dailyRewardDay", i("dailyRewardDay", 0), false},
        {K::Protected, "dailyRewardDay", i("dailyRewardDay", 31), false},
        {K::Protected, "dailyRewardDay", i("dailyRewardDay", 30), true},
        {K::Protected, "remainingDays", i("remainingDays", 8), false},
        {K::Protected, "userSpins", i("userSpins", -3), false},
        {K::Plain, "userStatus", i("userStatus", 3), false},
        {K::Plain, "userStatus", i("userStatus", 2), true},
        {K::Protected, "2Refund", i("2Refund", -5), false},
        {K::Protected, "perMatchEdgeCount4", i("perMatchEdgeCount4", -1), false},
        {K::Protected, "QuickPlayTeams", t("QuickPlayTeams", "99|-3|42"), false},
        {K::Protected, "QuickPlayTeams", t("QuickPlayTeams", "6|2|9"), true},
        {K::Protected, "SuperOverLevelDetail", t("SuperOverLevelDetail", "x|y|z|"), false},
        {K::Protected, "ChaseTargetLevelDetail", t("ChaseTargetLevelDetail", "2|3|"), true},
    };
    for (const Case& c : cases) {
        platform::PrefStore& store = c.store == K::Plain ? plain() : prot();
        c.write(store);
        // A new capture for each row, so that a message about the same key from an earlier row is
        // not counted.
        testing_common::LogCapture log;
        LoadPlayerPrefs::CheckStoredValues();
        EXPECT_EQ(store.HasKey(c.key), c.kept) << c.key;
        // The log must name the key exactly when the value was removed: a silent removal fails,
        // and so does a complaint about a good value.
        EXPECT_EQ(log.Contains(c.key), !c.kept) << c.key;
        // Clears the values that were kept, so that the next row starts without them.
        store.DeleteKey(c.key);
    }
}

// Values that are whole numbers in another form are converted: "250" becomes 250 and 7.0 becomes
// 7. Text that is no number and a fraction such as 2.5 fall back to 0; the fraction is not
// rounded.
TEST_F(ProfileLoadTest, AWholeNumberKeptAsAnotherTypeIsTurnedBack) {
    prot().SetString(prefkey::userCoins, "250");
    prot().SetFloat(prefkey::userTickets, 7.0f);
    prot().SetString(prefkey::userSpins, "many");
    prot().SetFloat(prefkey::ArcadeSixes, 2.5f);
    testing_common::LogCapture log;
    LoadPlayerPrefs::RunFirstStart();
    EXPECT_EQ(CONTROLLER::Coins, 250);
    EXPECT_EQ(CONTROLLER::tickets, 7);
    EXPECT_EQ(CONTROLLER::FreeSpin, 0);
    EXPECT_EQ(CONTROLLER::sixMeterCount, 0);
    // The default of -1 shows that a real integer 0 was stored in place of the text.
    EXPECT_EQ(prot().GetInt(prefkey::userSpins, -1), 0);
    EXPECT_TRUE(log.Contains("userSpins"));
}

TEST_F(ProfileLoadTest, GarbageRecordsLoadAsDefaults) {
    prot().SetString(prefkey::Settings, "on|off|loud|");
    prot().SetString(prefkey::QuickPlayTeams, "99|-3|42");
    prot().SetString(prefkey::SuperOverLevelDetail, "3|");
    prot().SetString(prefkey::ChaseTargetLevelDetail, "7|7|");
    // Committed and reopened, so the bad records go through the files as they would on a player's
    // device.
    cricket::CommitProfile();
    Restart();
    LoadPlayerPrefs::RunFirstStart();
    EXPECT_EQ(prot().GetString(prefkey::Settings), "1|1|1|1|1|");
    EXPECT_EQ(CONTROLLER::bgMusicVal, 1);
    const cricket::QuickPlayChoice quick = LoadPlayerPrefs::GetQuickPlayList();
    // Team numbers out of range discard the whole record, so all three fields come back as
    // defaults, including the overs index.
    EXPECT_EQ(quick.myTeamIndex, 4);
    EXPECT_EQ(quick.opponentTeamIndex, 1);
    EXPECT_EQ(quick.oversSelectedIndex, 0);
    // A short record keeps the fields it has.
    EXPECT_EQ(LoadPlayerPrefs::GetSuperOverLevelDetails().CurrentLevelCompleted, 3);
    // This record has both its fields but out-of-range values, so unlike the short one above it is
    // dropped and the level reads 0.
    EXPECT_EQ(LoadPlayerPrefs::GetChaseTargetLevelDetails().CTLevelCompleted, 0);

    cricket::SavePlayerPrefs::SetQuickPlayList({5, 9, 3});
    Restart();
    EXPECT_EQ(prot().GetString(prefkey::QuickPlayTeams), "5|9|3");
    EXPECT_EQ(LoadPlayerPrefs::GetQuickPlayList().opponentTeamIndex, 9);
}

// Changing any byte of the sealed file makes it fail its check: the profile reads its last good copy (or
// the defaults when there is none), never the changed file.
TEST_F(ProfileLoadTest, AChangedByteOfTheProtectedFileIsNotAccepted) {
    LoadPlayerPrefs::RunFirstStart();
    // Two saves are needed to tell the copies apart: the newest file holds 700 coins and the
    // backup holds the 500 from before the second save.
    cricket::SavePlayerPrefs::SaveUserCoins(500, 0, 500);
    cricket::SavePlayerPrefs::SaveUserCoins(200, 0, 200);
    stores.reset();
    const auto file = File("profile.protected");
    // Both files are kept in memory, because each round's start may rewrite them on disk.
    const std::string good = platform::ReadWholeFile(file).value();
    const std::string backup = platform::ReadWholeFile(File("profile.protected.bak")).value();
    for (size_t at : {size_t{0}, size_t{4}, size_t{10}, size_t{40}, good.size() / 2, good.size() - 1}) {
        std::string changed = good;
        // Flipping one bit guarantees that the byte differs from the original, whatever its value
        // was.
        changed[at] = static_cast<char>(changed[at] ^ 0x01);
        ASSERT_TRUE(platform::AtomicWriteFile(file, changed));
        // Put back in every round and after the main file, so that neither the previous start nor
        // the write just above can leave a different backup.
        ASSERT_TRUE(platform::AtomicWriteFile(File("profile.protected.bak"), backup));
        testing_common::LogCapture log;
        Restart();
        LoadPlayerPrefs::RunFirstStart();
        // 500 can only come from the backup: accepting the changed file would give 700, and
        // falling back to defaults would give 0.
        EXPECT_EQ(CONTROLLER::Coins, 500) << "byte " << at;
        EXPECT_TRUE(log.Contains("failed its check")) << "byte " << at;
        // Closed before the files are handled, so that the next round writes under no open store.
        // The copies set aside as damaged are removed to keep the rounds alike.
        stores.reset();
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos)
                std::filesystem::remove(entry.path());
    }
}

TEST_F(ProfileLoadTest, AProtectedFileReplacedByHandIsNotAccepted) {
    LoadPlayerPrefs::RunFirstStart();
    stores.reset();
    // With the backup gone there is no good copy to return to, so the expected result is the
    // defaults.
    std::filesystem::remove(File("profile.protected.bak"));
    {
        // The inner block closes the stream, so the text is fully written before the stores open
        // it.
        std::ofstream out(File("profile.protected"), std::ios::trunc);
        out << R"({"version":1,"int":{"userCoins":999999}})";
    }
    testing_common::LogCapture log;
    Restart();
    LoadPlayerPrefs::RunFirstStart();
    // Zero means that the readable text was refused outright and not taken over as 999999 coins.
    EXPECT_EQ(CONTROLLER::Coins, 0);
    EXPECT_TRUE(log.HasWarningOrError());
}

// The same load as above, but started by a component in a scene, which also covers the singleton,
// the loading flag and the offset taken from the screen size.
TEST_F(ProfileLoadTest, TheStartUpSceneLoadsTheProfileInTheEngine) {
    auto engine = std::make_unique<platform::Engine>(
        std::make_unique<platform::HeadlessBackend>(0.02, platform::Vec2(1000, 1000)));
    // Connects the stores to the engine's frames; the save at the end of the frame, checked below,
    // depends on it.
    stores->WatchWith(*engine);
    engine->scenes().RegisterScene("Preloader", [](platform::Scene& scene) {
        scene.CreateObject("Profile")->AddComponent<LoadPlayerPrefs>();
    });
    // Set by hand, so that finding it false afterwards shows that the load cleared it.
    CONTROLLER::SceneIsLoading = true;
    engine->scenes().LoadScene("Preloader");
    engine->RunFrames(2);
    // An assertion and not an expectation: without the component none of the checks below would
    // mean anything.
    ASSERT_NE(LoadPlayerPrefs::instance(), nullptr);
    EXPECT_FALSE(CONTROLLER::SceneIsLoading);
    EXPECT_TRUE(CONTROLLER::fromPreloader);
    EXPECT_EQ(plain().GetInt(prefkey::InstallationPopup), 1);
    EXPECT_TRUE(CONTROLLER::newUser);
    const platform::Vec2 screen = engine->ui().ScreenSize();
    // For a screen as wide as it is high this is (1.333 - 1) * 300, about 100; a 4:3 screen would
    // give 0.
    EXPECT_FLOAT_EQ(CONTROLLER::xOffSet, (4.0f / 3.0f - screen.x / screen.y) * 300.0f);
    EXPECT_TRUE(prot().HasKey(prefkey::userCoins));
    // A page that writes its key directly is saved by the engine at the end of the frame.
    prot().SetInt(prefkey::FirstTimeSpin, 1);
    engine->RunFrames(1);
    EXPECT_FALSE(prot().IsDirty());
    // The engine is destroyed while the stores it watches are still open, since TearDown closes
    // them later.
    engine.reset();
}

} // namespace
