/*
 * Exercises the operations that change coins, tickets, spins, experience and upgrade grades. Each
 * value lives twice, in a CONTROLLER static and under a key in the protected store, and the tests
 * compare both sides after an operation. The tested operations take the stored balance as their
 * starting point, limit the result, and write it back with its counters in a single file write. A
 * ProfileTransaction joins several operations into one write. Restart is used to check that the
 * values come back from disk.
 */
#include "progression/load_player_prefs.h"
#include "progression/profile_keys.h"
#include "progression/save_player_prefs.h"
#include "tests/common/log_capture.h"
#include "tests/progression/profile_fixture.h"

#include <climits>
#include <functional>

namespace {

using cricket::CONTROLLER;
using cricket::SavePlayerPrefs;
namespace prefkey = cricket::prefkey;

// Each test starts from a profile that has already been through its first start, so a test that
// needs a particular balance sets it itself.
class WalletTest : public profile_testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        cricket::LoadPlayerPrefs::RunFirstStart();
    }

    // Counts the writes of the protected file from now on.
    int* CountProtectedWrites() {
        // The hook is called with the path of the file being written. Returning true lets the
        // write go ahead, so counting does not disturb the values read back after a restart.
        platform::SetWriteInterruptHookForTests([this](const std::filesystem::path& target) {
            if (target.filename() == "profile.protected") ++protectedWrites;
            return true;
        });
        protectedWrites = 0;
        return &protectedWrites;
    }

    // Held by the fixture so that the hook and the test body share one count.
    int protectedWrites = 0;
};

TEST(UpgradeGradeTest, GradesFollowTheTotals) {
    struct Case {
        int total;
        int grade;
    };
    // Up to 300 a grade costs 50 points, so 299 gives 299 / 50 = 5 and 300 gives 6. Beyond that a
    // grade costs 250: 549 is still 6, 550 gives (550 - 300) / 250 + 6 = 7. Negative totals give
    // 0.
    for (const Case& c :
         {Case{-5, 0}, Case{0, 0}, Case{49, 0}, Case{50, 1}, Case{299, 5}, Case{300, 6}, Case{301, 6},
          Case{549, 6}, Case{550, 7}, Case{551, 7}, Case{800, 8}, Case{INT_MAX, (INT_MAX - 300) / 250 + 6}})
        EXPECT_EQ(SavePlayerPrefs::UpgradeGrade(c.total), c.grade) << c.total;
}

TEST(MilestoneIndexTest, TheIndexIsTheNextThresholdToReach) {
    struct Case {
        int xp;
        std::optional<int> index;
    };
    // A threshold has to be exceeded, not just met: 1000 gives no index and 1001 gives 1, 2500
    // stays at 1 and 2501 gives 2. The index stops at 33 however large the experience is.
    for (const Case& c : {Case{0, std::nullopt}, Case{1000, std::nullopt}, Case{1001, 1}, Case{2500, 1},
                          Case{2501, 2}, Case{5000000, 33}, Case{2500001, 33}, Case{INT_MAX, 33}})
        EXPECT_EQ(SavePlayerPrefs::MilestoneIndexFor(c.xp), c.index) << c.xp;
}

// One wallet, reached the same way for coins, tickets and spins.
struct WalletAccess {
    const char* name;
    std::string_view balanceKey;
    // A reference to the CONTROLLER static, so each read sees the value left by the latest
    // operation.
    int& balance;
    std::function<bool(int)> trySpend;
    std::function<void(int)> grant;
};

TEST_F(WalletTest, CheckedSpendsRefuseWhenTheBalanceIsShort) {
    const WalletAccess wallets[] = {
        {"coins", prefkey::userCoins, CONTROLLER::Coins, SavePlayerPrefs::TrySpendCoins,
         [](int n) { SavePlayerPrefs::SaveUserCoins(n, 0, n); }},
        {"tickets", prefkey::userTickets, CONTROLLER::tickets, SavePlayerPrefs::TrySpendTickets,
         [](int n) { SavePlayerPrefs::SaveUserTickets(n, 0, n); }},
        {"spins", prefkey::userSpins, CONTROLLER::FreeSpin, SavePlayerPrefs::TrySpendSpins,
         [](int n) { SavePlayerPrefs::SaveSpins(n); }},
    };
    struct Case {
        int balance;
        int cost;
        bool spent;
        int after;
    };
    // A cost equal to the balance is allowed and empties it. A negative cost is refused, since
    // subtracting -3 would turn a spend into a gain.
    const Case cases[] = {{10, 0, true, 10},   {10, 4, true, 6}, {10, 10, true, 0},
                          {10, 11, false, 10}, {0, 1, false, 0}, {10, -3, false, 10}};
    for (const WalletAccess& w : wallets) {
        for (const Case& c : cases) {
            // The grant adds to the stored balance, so zeroing the store first makes the result
            // exactly c.balance, whatever the previous case left.
            prot().SetInt(w.balanceKey, 0);
            w.grant(c.balance);
            // An ASSERT, because the spend checks mean nothing from a wrong starting balance.
            ASSERT_EQ(w.balance, c.balance);
            EXPECT_EQ(w.trySpend(c.cost), c.spent) << w.name << " " << c.balance << " - " << c.cost;
            EXPECT_EQ(w.balance, c.after) << w.name;
            // After a refusal as well, the store and memory must still agree.
            EXPECT_EQ(prot().GetInt(w.balanceKey), c.after) << w.name;
        }
    }
}

TEST_F(WalletTest, BalancesStopAtZeroAndCountersKeepTheFullAmount) {
    struct Case {
        int start;
        int amount, spent, earned;
        int balance, spentCounter, earnedCounter;
    };
    const Case cases[] = {
        {100, 50, 0, 50, 150, 0, 50},                // a reward
        {100, -30, 30, 0, 70, 30, 0},                // a payment
        {20, -50, 50, 0, 0, 50, 0},                  // more than owned: 0, yet the full 50 counts as spent
        {INT_MAX - 5, 100, 0, 100, INT_MAX, 0, 100}, // never wraps round
        {10, 5, -7, -7, 15, 0, 0},                   // counters never go below 0 either
    };
    using Save = bool (*)(int, int, int);
    struct Keys {
        // SaveUserCoins and SaveUserTickets also have an overload without arguments; this pointer
        // type picks the one taking three ints.
        Save save;
        std::string_view balance, spent, earned;
    };
    for (const Keys& k : {Keys{SavePlayerPrefs::SaveUserCoins, prefkey::userCoins, prefkey::userSpendCoins,
                               prefkey::userEarnedCoins},
                          Keys{SavePlayerPrefs::SaveUserTickets, prefkey::userTickets,
                               prefkey::userSpendTickets, prefkey::userEarnedTickets}}) {
        for (const Case& c : cases) {
            // Balance and counters are reset in the store alone, which is enough because the
            // operation reloads them before adding.
            prot().SetInt(k.balance, c.start);
            prot().SetInt(k.spent, 0);
            prot().SetInt(k.earned, 0);
            EXPECT_TRUE(k.save(c.amount, c.spent, c.earned));
            EXPECT_EQ(prot().GetInt(k.balance), c.balance) << k.balance << " from " << c.start;
            EXPECT_EQ(prot().GetInt(k.spent), c.spentCounter) << k.balance << " from " << c.start;
            EXPECT_EQ(prot().GetInt(k.earned), c.earnedCounter) << k.balance << " from " << c.start;
        }
    }
    // The last ticket case was 10 + 5, so memory has followed the store.
    EXPECT_EQ(CONTROLLER::tickets, 15);
}

TEST_F(WalletTest, SpinsNeverGoBelowZero) {
    SavePlayerPrefs::SaveSpins(2);
    SavePlayerPrefs::SaveSpins(-5);
    EXPECT_EQ(CONTROLLER::FreeSpin, 0);
    // The fallback of -1 tells a stored 0 from an absent key.
    EXPECT_EQ(prot().GetInt(prefkey::userSpins, -1), 0);
}

TEST_F(WalletTest, OperationsReloadTheStoreFirst) {
    // Another page wrote the balance directly: the operation starts from the stored value, not from memory.
    CONTROLLER::Coins = 5;
    // 400 + 100 gives 500; starting from the 5 in memory would have given 105.
    prot().SetInt(prefkey::userCoins, 400);
    SavePlayerPrefs::SaveUserCoins(100, 0, 100);
    EXPECT_EQ(CONTROLLER::Coins, 500);
    // A stored value that cannot be a balance is not taken.
    testing_common::LogCapture log;
    // The stored -20 is rejected and the 500 still in memory is used instead, so adding 1 gives
    // 501.
    prot().SetInt(prefkey::userCoins, -20);
    SavePlayerPrefs::SaveUserCoins(1, 0, 1);
    EXPECT_EQ(CONTROLLER::Coins, 501);
    EXPECT_TRUE(log.Contains("userCoins"));
}

TEST_F(WalletTest, EveryOperationIsOneWriteThatSurvivesARestart) {
    CountProtectedWrites();
    SavePlayerPrefs::SaveUserCoins(250, 0, 250);
    EXPECT_EQ(protectedWrites, 1);
    SavePlayerPrefs::SaveUserXPs(1200, 1200);
    EXPECT_EQ(protectedWrites, 2);
    SavePlayerPrefs::SaveUserArcadeXPs(300, 300);
    EXPECT_EQ(protectedWrites, 3);
    EXPECT_TRUE(SavePlayerPrefs::TrySpendCoins(50));
    EXPECT_EQ(protectedWrites, 4);
    // A refused spend changes nothing and so causes no write.
    EXPECT_FALSE(SavePlayerPrefs::TrySpendCoins(5000));
    EXPECT_EQ(protectedWrites, 4);
    {
        // While the transaction is open the count stays at 4. Closing the scope writes both
        // operations at once, which makes it 5.
        cricket::ProfileTransaction purchase;
        SavePlayerPrefs::SaveUserTickets(-2, 2, 0);
        SavePlayerPrefs::SaveSpins(3);
        EXPECT_EQ(protectedWrites, 4);
    }
    EXPECT_EQ(protectedWrites, 5);

    Restart();
    // 250 granted less 50 spent. TrySpendCoins also added the 50 to the spend counter checked
    // next.
    EXPECT_EQ(prot().GetInt(prefkey::userCoins), 200);
    EXPECT_EQ(prot().GetInt(prefkey::userSpendCoins), 50);
    EXPECT_EQ(prot().GetInt(prefkey::userXP), 1200);
    EXPECT_EQ(prot().GetInt(prefkey::userEarnedXP), 1200);
    EXPECT_EQ(prot().GetInt(prefkey::weeklyXP), 1200);
    EXPECT_EQ(prot().GetInt(prefkey::XPMilestoneIndex), 1);
    EXPECT_EQ(prot().GetInt(prefkey::arcadeXPs), 300);
    EXPECT_EQ(prot().GetInt(prefkey::weeklyArcadeXP), 300);
    // 300 has not passed the first threshold, so no index is stored, while the 1200 of ordinary
    // experience stored index 1.
    EXPECT_FALSE(prot().HasKey(prefkey::ArcadeXPMilestoneIndex));
    EXPECT_EQ(prot().GetInt(prefkey::userSpendTickets), 2);
    EXPECT_EQ(prot().GetInt(prefkey::userSpins), 3);
}

TEST_F(WalletTest, ExperienceMovesTheMilestoneAndTheWeek) {
    SavePlayerPrefs::SaveUserXPs(1000, 1000);
    EXPECT_FALSE(prot().HasKey(prefkey::XPMilestoneIndex));
    SavePlayerPrefs::SaveUserXPs(1, 1);
    EXPECT_EQ(prot().GetInt(prefkey::XPMilestoneIndex), 1);
    // The first argument raises both the total and the weekly figure, the second only the earned
    // counter. The total becomes 1000 + 1 + 3000000 = 3001001, while earned stays at 1001.
    SavePlayerPrefs::SaveUserXPs(3000000, 0);
    EXPECT_EQ(prot().GetInt(prefkey::XPMilestoneIndex), 33);
    EXPECT_EQ(CONTROLLER::XPs, 3001001);
    EXPECT_EQ(CONTROLLER::earnedXPs, 1001);
    EXPECT_EQ(CONTROLLER::weekly_Xps, 3001001);
    // Taking experience away stops at 0 too.
    SavePlayerPrefs::SaveUserWeeklyXPs(-5000000);
    EXPECT_EQ(prot().GetInt(prefkey::weeklyXP), 0);
    // Arcade experience has its own index key but gives the same result for the same amount: 2600
    // is past 2500, so 2.
    SavePlayerPrefs::SaveUserArcadeXPs(2600, 2600);
    EXPECT_EQ(prot().GetInt(prefkey::ArcadeXPMilestoneIndex), 2);
    EXPECT_EQ(prot().GetInt(prefkey::userEarnedArcadeXP), 2600);
}

TEST_F(WalletTest, UpgradePointsGiveGradesAndResetsZeroTheSyncCounters) {
    // Bought and earned points are added before grading: 200 + 101 = 301, which is grade 6.
    CONTROLLER::boughtPowerSubGrade = 200;
    CONTROLLER::earnedPowerSubGrade = 101;
    CONTROLLER::boughtAgilitySubGrade = 550;
    SavePlayerPrefs::SetPowerUpDetails();
    EXPECT_EQ(prot().GetInt(prefkey::powerGrade), 6);
    EXPECT_EQ(prot().GetInt(prefkey::agilityGrade), 7);
    EXPECT_EQ(prot().GetInt(prefkey::controlGrade), 0);
    EXPECT_EQ(CONTROLLER::totalPowerSubGrade, 301);
    SavePlayerPrefs::InitialPowerUpDetails();
    // The bought key now holds the whole 301, the earned points included.
    EXPECT_EQ(prot().GetInt(prefkey::powerBSG), 301);

    SavePlayerPrefs::SaveUserCoins(10, 3, 10);
    SavePlayerPrefs::SaveUserTickets(10, 4, 10);
    SavePlayerPrefs::SaveUserXPs(10, 10);
    SavePlayerPrefs::SaveUserArcadeXPs(10, 10);
    SavePlayerPrefs::ResetAllDetails();
    for (std::string_view key :
         {prefkey::userEarnedCoins, prefkey::userSpendCoins, prefkey::userEarnedTickets,
          prefkey::userSpendTickets, prefkey::userEarnedXP, prefkey::userEarnedArcadeXP})
        EXPECT_EQ(prot().GetInt(key, -1), 0) << key;
    // The reset clears the spent and earned counters but leaves the balance itself alone.
    EXPECT_EQ(prot().GetInt(prefkey::userCoins), 10);
}

TEST_F(WalletTest, StoringWhatIsInMemoryNeverStoresANegativeBalance) {
    testing_common::LogCapture log;
    // The overloads without arguments store what memory holds instead of reloading first. The -40
    // is therefore what gets checked, and it becomes 0 in memory as well as in the store.
    CONTROLLER::Coins = -40;
    CONTROLLER::tickets = 12;
    SavePlayerPrefs::SaveUserCoins();
    SavePlayerPrefs::SaveUserTickets();
    EXPECT_EQ(prot().GetInt(prefkey::userCoins, -1), 0);
    EXPECT_EQ(CONTROLLER::Coins, 0);
    EXPECT_EQ(prot().GetInt(prefkey::userTickets), 12);
    EXPECT_TRUE(log.Contains("userCoins"));
}

} // namespace
