/*
 * Checks what a sign-out erases, keeps and sets anew in the two profile stores, and what is left
 * when its writes fail. A signed-in profile is built and committed, SignOut runs, and after
 * Restart ExpectSignedOut reads the result from the files. The protected store is committed before
 * the plain one, with a SignOutPending mark that lets the next start finish the job. Two tests
 * block writes through the platform's interrupt hook to stop the sign-out at a chosen point.
 */
#include "progression/load_player_prefs.h"
#include "progression/profile_keys.h"
#include "progression/save_player_prefs.h"
#include "tests/progression/profile_fixture.h"

namespace {

using cricket::CONTROLLER;
using cricket::LoadPlayerPrefs;
using cricket::SavePlayerPrefs;
namespace prefkey = cricket::prefkey;

class SignOutTest : public profile_testing::ProfileTest {
protected:
    void SetUp() override {
        // The base SetUp clears the hooks and opens the stores, so it has to run before this class
        // installs its own hooks.
        ProfileTest::SetUp();
        cricket::ProfileHooks hooks;
        // Writes a recognisable value into the store it is given. Finding it after Restart shows
        // that the rearmed rewards were saved too.
        hooks.rearmDailyRewards = [](platform::PrefStore& prot) {
            prot.SetString(prefkey::DailyRewards, "1234");
        };
        hooks.requestGuestAccount = [this] { ++guestRequests; };
        hooks.clearTournamentProgress = [this] { ++tournamentClears; };
        cricket::SetProfileHooks(std::move(hooks));
    }

    // A signed-in player with a wallet, progress and the values a sign-out keeps.
    void MakeSignedInProfile(bool consent, bool claimed) {
        LoadPlayerPrefs::RunFirstStart();
        SavePlayerPrefs::SaveUserCoins(900, 0, 900);
        SavePlayerPrefs::SaveUserTickets(30, 0, 30);
        SavePlayerPrefs::SaveUserXPs(5000, 5000);
        SavePlayerPrefs::SaveUserArcadeXPs(700, 700);
        SavePlayerPrefs::SaveSpins(2);
        CONTROLLER::boughtPowerSubGrade = 120;
        SavePlayerPrefs::SetPowerUpDetails();
        CONTROLLER::bgMusicVal = 0;
        SavePlayerPrefs::SetSettingsList();
        prot().SetInt(prefkey::freeSpinTimer, 1);
        prot().SetString(prefkey::ubFreeSpin, "638400000000000000");
        prot().SetInt(prefkey::FirstDailyClaim, 1);
        // Without a claim no key is written at all, yet the sign-out is expected to leave one
        // holding -1.
        if (claimed) prot().SetInt(prefkey::MilestoneClaimedIndex, 2);
        prot().SetInt(prefkey::AdsRemoved, 1);
        prot().SetInt(prefkey::ud_removeads, 1);
        prot().SetInt(prefkey::GetUserId, 77);
        prot().SetInt(prefkey::GuestUserId, 12);
        prot().SetString(prefkey::tour, "2");
        prot().SetInt("Centurion", 4);
        if (consent) plain().SetInt(prefkey::GDPRClicked, 1);
        plain().SetInt(prefkey::Localization, 1);
        plain().SetInt(prefkey::LastUsedLanguage, 3);
        plain().SetInt(prefkey::prefGoogleAuthenticated, 1);
        plain().SetString(prefkey::prefGoogleName, "Asha");
        // The keys set directly above are only in memory until this commit, and the interrupted
        // tests need them in the files.
        cricket::CommitProfile();
    }

    void ExpectSignedOut(bool consent, int claimed) {
        // These keys are reset to a stored 0, while the next group is removed altogether. The -1
        // fallback keeps the two outcomes apart.
        for (std::string_view key :
             {prefkey::userCoins, prefkey::userTickets, prefkey::userXP, prefkey::userSpins,
              prefkey::ArcadeSixes, prefkey::powerBSG, prefkey::powerGrade, prefkey::userEarnedCoins,
              prefkey::userSpendTickets, prefkey::userEarnedXP})
            EXPECT_EQ(prot().GetInt(key, -1), 0) << key;
        for (std::string_view key :
             {prefkey::GetUserId, prefkey::GuestUserId, prefkey::tour, prefkey::arcadeXPs, prefkey::weeklyXP,
              prefkey::SignOutPending, prefkey::SignOutKeptConsent})
            EXPECT_FALSE(prot().HasKey(key)) << key;
        EXPECT_FALSE(prot().HasKey("Centurion"));
        EXPECT_EQ(prot().GetInt(prefkey::freeSpinTimer), 1);
        EXPECT_EQ(prot().GetString(prefkey::ubFreeSpin), "638400000000000000");
        EXPECT_EQ(prot().GetInt(prefkey::FirstDailyClaim), 1);
        // The index reflects the XP held before the sign-out, although userXP itself is 0 by now.
        EXPECT_EQ(prot().GetInt(prefkey::XPMilestoneIndex), 2); // 5000 XP: past 2500, not past 5000
        EXPECT_TRUE(prot().HasKey(prefkey::MilestoneClaimedIndex));
        EXPECT_EQ(prot().GetInt(prefkey::MilestoneClaimedIndex), claimed);
        EXPECT_EQ(prot().GetInt(prefkey::AdsRemoved), 1);
        EXPECT_EQ(prot().GetInt(prefkey::ud_removeads), 1);
        EXPECT_EQ(prot().GetString(prefkey::DailyRewards), "1234");
        EXPECT_EQ(prot().GetInt(prefkey::newUser), 1);
        // The settings are the player's, not the account's.
        EXPECT_EQ(prot().GetString(prefkey::Settings), "0|1|1|1|1|");

        EXPECT_EQ(plain().HasKey(prefkey::GDPRClicked), consent);
        // InstallationPopup shares the fate of the consent: both stay or both go.
        EXPECT_EQ(plain().HasKey(prefkey::InstallationPopup), consent);
        EXPECT_FALSE(plain().HasKey(prefkey::Localization));
        EXPECT_FALSE(plain().HasKey(prefkey::LastUsedLanguage));
        EXPECT_EQ(plain().GetInt(prefkey::prefGoogleAuthenticated, -1), 0);
        EXPECT_EQ(plain().GetInt(prefkey::firstTimeSignIn), 1);
        EXPECT_TRUE(plain().HasKey(prefkey::prefGoogleName));
        EXPECT_EQ(plain().GetString(prefkey::prefGoogleName, "?"), "");
    }

    int guestRequests = 0;
    int tournamentClears = 0;
};

TEST_F(SignOutTest, KeepsOnlyWhatASignOutKeeps) {
    for (const bool consent : {true, false}) {
        for (const bool claimed : {true, false}) {
            SCOPED_TRACE(testing::Message() << "consent " << consent << ", claimed " << claimed);
            // SetUp runs once for the whole test, so each of the four combinations has to clear
            // both stores and CONTROLLER itself.
            prot().DeleteAll();
            plain().DeleteAll();
            CONTROLLER::ResetToDefaults();
            MakeSignedInProfile(consent, claimed);
            const int before = guestRequests;
            ASSERT_TRUE(SavePlayerPrefs::SignOut());
            EXPECT_EQ(guestRequests, before + 1);
            // Memory is checked before Restart, which resets CONTROLLER and would hide a value the
            // sign-out had missed.
            EXPECT_EQ(CONTROLLER::Coins, 0);
            EXPECT_EQ(CONTROLLER::XPs, 0);
            EXPECT_EQ(CONTROLLER::FreeSpin, 0);
            EXPECT_EQ(CONTROLLER::totalPowerSubGrade, 0);
            EXPECT_EQ(CONTROLLER::userID, 0);
            Restart();
            ExpectSignedOut(consent, claimed ? 2 : -1);
        }
    }
    // One call for each sign-out: two consent values times two claim values.
    EXPECT_EQ(tournamentClears, 4);
}

// There is no Restart after the sign-out, so an old total still held in memory could leak into the
// new numbers, for example a weekly arcade XP of 710 where 10 is expected.
TEST_F(SignOutTest, TheNextChangesStartFromZero) {
    MakeSignedInProfile(true, true);
    ASSERT_TRUE(SavePlayerPrefs::SignOut());
    SavePlayerPrefs::SaveUserArcadeXPs(10, 10);
    SavePlayerPrefs::SaveUserWeeklyXPs(5);
    SavePlayerPrefs::SaveUserCoins(1, 0, 1);
    EXPECT_EQ(prot().GetInt(prefkey::arcadeXPs), 10);
    EXPECT_EQ(prot().GetInt(prefkey::weeklyArcadeXP), 10);
    EXPECT_EQ(prot().GetInt(prefkey::weeklyXP), 5);
    EXPECT_EQ(prot().GetInt(prefkey::userCoins), 1);
}

TEST_F(SignOutTest, ASignOutCutShortIsCompletedAtTheNextStart) {
    MakeSignedInProfile(true, false);
    // The plain store's write never happens, as if the game were killed right after the protected commit.
    platform::SetWriteInterruptHookForTests(
        [](const std::filesystem::path& target) { return target.filename() != "profile.json"; });
    // The hook refuses only profile.json, so the protected store is already signed out when the
    // plain one fails, and the call reports failure.
    EXPECT_FALSE(SavePlayerPrefs::SignOut());
    // Writes must work again before the next start, or the sign-out could not be completed.
    platform::SetWriteInterruptHookForTests(nullptr);
    Restart();
    // Opening the stores repairs nothing: the mark is still set and the old name still stored.
    // RunFirstStart does the completing.
    EXPECT_EQ(prot().GetInt(prefkey::SignOutPending), 1);
    EXPECT_EQ(plain().GetString(prefkey::prefGoogleName), "Asha");

    LoadPlayerPrefs::RunFirstStart();
    Restart();
    // Besides the usual result, this checks that the pending mark is gone and that newUser is
    // still 1, where an ordinary first start stores 0.
    ExpectSignedOut(true, -1);
}

TEST_F(SignOutTest, ASignOutThatCannotBeWrittenLeavesTheFilesAsTheyWere) {
    MakeSignedInProfile(true, true);
    // Refuses every target, so not even the protected commit gets through.
    platform::SetWriteInterruptHookForTests([](const std::filesystem::path&) { return false; });
    EXPECT_FALSE(SavePlayerPrefs::SignOut());
    platform::SetWriteInterruptHookForTests(nullptr);
    // The guest account is not requested when the sign-out could not be saved.
    EXPECT_EQ(guestRequests, 0);
    Restart();
    EXPECT_EQ(prot().GetInt(prefkey::userCoins), 900);
    EXPECT_EQ(prot().GetInt(prefkey::GetUserId), 77);
    // Without a mark on disk, the next start has no sign-out to finish and the player stays signed
    // in.
    EXPECT_FALSE(prot().HasKey(prefkey::SignOutPending));
    EXPECT_EQ(plain().GetString(prefkey::prefGoogleName), "Asha");
}

} // namespace
