// The profile against a kill at any moment: a child process runs wallet operations, refunds or a sign-out
// and is killed (SIGKILL) either at a random time or at a chosen file write, just before the new file is
// renamed into place (when only the backup holds the profile). Every reload must show the profile wholly
// before or wholly after each operation.
#include "platform/log.h"
#include "platform/random.h"
#include "progression/load_player_prefs.h"
#include "progression/profile_keys.h"
#include "progression/profile_store.h"
#include "progression/save_player_prefs.h"
#include "tests/progression/profile_fixture.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using cricket::CONTROLLER;
using cricket::LoadPlayerPrefs;
using cricket::SavePlayerPrefs;
namespace prefkey = cricket::prefkey;
namespace fs = std::filesystem;

// Rounds of each kill test: a few hundred kills in all by default (scripts/test runs them in the optimised
// build); CRICKET_KILL_ROUNDS_SCALE multiplies them for a longer run (5 makes about a thousand and a half).
int Rounds(int base) {
    const char* scale = std::getenv("CRICKET_KILL_ROUNDS_SCALE");
    const int factor = scale ? std::max(1, std::atoi(scale)) : 1;
    return base * factor;
}

struct Kill {
    int atWrite = 0;          // the child kills itself at this file write (1 = its first); 0 = not
    int64_t afterMicros = -1; // the parent kills the child this long after starting it; -1 = not
};

int& ChildWrites() {
    static int writes = 0;
    return writes;
}

struct ChildRun {
    bool killed = false;    // the child died by the planned kill
    int64_t workMicros = 0; // from the end of its setup to its end, as the parent saw it
};

// Runs `setup` then `work` in a child process with the kill planned; a timed kill is counted from the end
// of `setup`, so that it lands in the work.
ChildRun RunKilled(const std::function<void()>& setup, const std::function<void()>& work, Kill kill) {
    int ready[2];
    if (::pipe(ready) != 0) return {};
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return {};
    if (pid == 0) {
        ::close(ready[0]);
        platform::SetLogSink([](platform::LogLevel, std::string_view, std::string_view) {});
        if (kill.atWrite > 0) {
            ChildWrites() = 0;
            const int limit = kill.atWrite;
            platform::SetWriteInterruptHookForTests([limit](const fs::path&) {
                if (++ChildWrites() == limit) ::raise(SIGKILL);
                return true;
            });
        }
        setup();
        const char byte = 1;
        [[maybe_unused]] const auto sent = ::write(ready[1], &byte, 1);
        work();
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    const auto begin = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin)
            .count();
    };
    int status = 0;
    if (started && kill.afterMicros >= 0) {
        // The kill time or the child's own end, whichever comes first.
        while (elapsed() < kill.afterMicros) {
            if (::waitpid(pid, &status, WNOHANG) == pid) return {false, elapsed()};
            ::usleep(20);
        }
        ::kill(pid, SIGKILL);
    }
    ::waitpid(pid, &status, 0);
    return {WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, elapsed()};
}

// How long the work takes when nothing stops it, so that timed kills land inside it.
int64_t Calibrate(const std::function<void()>& setup, const std::function<void()>& work) {
    return std::max<int64_t>(100, RunKilled(setup, work, {}).workMicros);
}

class ProfileCrashTest : public profile_testing::ProfileTest {
protected:
    // Reopens the stores as the next start would, and checks that no file was ever found damaged.
    void Reopen() {
        Open();
        auto* protFile = dynamic_cast<platform::FilePrefStore*>(&prot());
        ASSERT_NE(protFile, nullptr);
        EXPECT_NE(protFile->loadOutcome(), platform::PrefLoadOutcome::Defaults);
        for (const auto& entry : fs::directory_iterator(folder.path()))
            EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos)
                << entry.path().filename();
    }

    // The data folder's files, kept aside and put back, so that each round starts from the same profile.
    void Snapshot() {
        stores.reset();
        fs::create_directories(snapshot);
        for (const auto& entry : fs::directory_iterator(folder.path()))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), snapshot / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
    }
    void RestoreSnapshot() {
        stores.reset();
        for (const auto& entry : fs::directory_iterator(folder.path()))
            if (entry.is_regular_file()) fs::remove(entry.path());
        for (const auto& entry : fs::directory_iterator(snapshot))
            fs::copy_file(entry.path(), folder.path() / entry.path().filename());
    }

    // Kills planned round by round: first at each write in turn, then at random times.
    Kill PlanFor(int round, int writeRounds, int64_t span) {
        if (round < writeRounds) return {round + 1, -1};
        return {0, static_cast<int64_t>(random.RangeDouble(0.0, static_cast<double>(span)))};
    }

    fs::path snapshot = folder.path() / "snapshot";
    platform::Random random{20261223};
};

// Each of these keeps a rule that a torn write would break.
void ExpectConsistentWallet(platform::PrefStore& prot) {
    const int coins = prot.GetInt(prefkey::userCoins);
    EXPECT_EQ(coins, prot.GetInt(prefkey::userEarnedCoins) - prot.GetInt(prefkey::userSpendCoins));
    EXPECT_EQ(prot.GetInt(prefkey::userTickets),
              prot.GetInt(prefkey::userEarnedTickets) - prot.GetInt(prefkey::userSpendTickets));
    const int xp = prot.GetInt(prefkey::userXP);
    EXPECT_EQ(xp, prot.GetInt(prefkey::userEarnedXP));
    EXPECT_EQ(xp, prot.GetInt(prefkey::weeklyXP));
    const auto index = SavePlayerPrefs::MilestoneIndexFor(xp);
    EXPECT_EQ(prot.HasKey(prefkey::XPMilestoneIndex), index.has_value());
    if (index) {
        EXPECT_EQ(prot.GetInt(prefkey::XPMilestoneIndex), *index);
    }
    // A purchase: two coins for a spin, counted in one transaction.
    EXPECT_EQ(prot.GetInt(prefkey::userSpins), prot.GetInt("testPurchases"));
}

// The child's stores: opened by its setup, closed with the process.
std::unique_ptr<cricket::ProfileStores>& ChildStores() {
    static std::unique_ptr<cricket::ProfileStores> stores;
    return stores;
}

void StartChild() {
    ChildStores() = cricket::ProfileStores::OpenFiles();
    LoadPlayerPrefs::RunFirstStart();
}

void WalletWork() {
    for (int k = 0; k < 2; ++k) {
        SavePlayerPrefs::SaveUserCoins(7, 0, 7);
        SavePlayerPrefs::TrySpendCoins(3);
        SavePlayerPrefs::SaveUserTickets(2, 0, 2);
        SavePlayerPrefs::TrySpendTickets(1);
        SavePlayerPrefs::SaveUserXPs(97, 97);
        cricket::ProfileTransaction purchase;
        if (SavePlayerPrefs::TrySpendCoins(2)) {
            SavePlayerPrefs::SaveSpins(1);
            cricket::ProtectedPrefs().SetInt("testPurchases",
                                             cricket::ProtectedPrefs().GetInt("testPurchases") + 1);
        }
    }
}

TEST_F(ProfileCrashTest, WalletCommitsAreWhollyOldOrWhollyNewAfterAKill) {
    LoadPlayerPrefs::RunFirstStart();
    stores.reset();
    const int64_t span = Calibrate(StartChild, WalletWork);
    Reopen();
    const int afterOneRun = prot().GetInt(prefkey::userEarnedCoins);
    ASSERT_GT(afterOneRun, 0);
    stores.reset();

    int kills = 0;
    int lastEarned = afterOneRun;
    for (int round = 0; round < Rounds(200); ++round) {
        const Kill kill = PlanFor(round, 12, span);
        kills += RunKilled(StartChild, WalletWork, kill).killed ? 1 : 0;
        Reopen();
        SCOPED_TRACE(testing::Message() << "round " << round);
        ExpectConsistentWallet(prot());
        // Never older than before the round: a kill loses at most the operation it interrupted.
        const int earned = prot().GetInt(prefkey::userEarnedCoins);
        EXPECT_GE(earned, lastEarned);
        lastEarned = earned;
        stores.reset();
        if (HasFailure()) break;
    }
    EXPECT_GE(kills, 12);
    std::printf("wallet: %d of %d rounds killed mid-write, every reload whole\n", kills, Rounds(200));
}

TEST_F(ProfileCrashTest, ARefundIsPaidExactlyOnceAcrossKilledStarts) {
    LoadPlayerPrefs::RunFirstStart();
    SavePlayerPrefs::SaveUserTickets(10, 0, 0);
    prot().SetInt("2Refund", 3);
    prot().SetInt("5Refund", 4);
    cricket::CommitProfile();
    stores.reset();

    // The start-up itself is the work here: its refund is what a kill may interrupt.
    auto open = [] { ChildStores() = cricket::ProfileStores::OpenFiles(); };
    auto start = [] { LoadPlayerPrefs::RunFirstStart(); };
    Snapshot();
    const int64_t span = Calibrate(open, start);
    RestoreSnapshot();

    bool paid = false;
    int sawUnpaid = 0;
    for (int round = 0; round < Rounds(60); ++round) {
        RunKilled(open, start, PlanFor(round % 20, 2, span));
        Reopen();
        SCOPED_TRACE(testing::Message() << "round " << round);
        const int tickets = prot().GetInt(prefkey::userTickets);
        const bool keys = prot().HasKey("2Refund") || prot().HasKey("5Refund");
        if (tickets == 10) {
            EXPECT_FALSE(paid) << "a refund paid before is gone again";
            EXPECT_TRUE(prot().HasKey("2Refund") && prot().HasKey("5Refund"));
            EXPECT_EQ(prot().GetInt(prefkey::userEarnedTickets), 0);
            ++sawUnpaid;
        } else {
            EXPECT_EQ(tickets, 17);
            EXPECT_FALSE(keys);
            EXPECT_EQ(prot().GetInt(prefkey::userEarnedTickets), 7);
            paid = true;
        }
        stores.reset();
        if (HasFailure()) break;
    }
    EXPECT_GT(sawUnpaid, 0);
    Open();
    LoadPlayerPrefs::RunFirstStart();
    EXPECT_EQ(CONTROLLER::tickets, 17);
    EXPECT_EQ(CONTROLLER::earnedTickets, 7);
}

TEST_F(ProfileCrashTest, ASignOutHappensWhollyOrNotAtAllAfterAKill) {
    LoadPlayerPrefs::RunFirstStart();
    SavePlayerPrefs::SaveUserCoins(900, 0, 900);
    SavePlayerPrefs::SaveUserXPs(3000, 3000);
    prot().SetInt(prefkey::GetUserId, 77);
    prot().SetInt(prefkey::freeSpinTimer, 1);
    prot().SetString(prefkey::ubFreeSpin, "5150");
    prot().SetInt(prefkey::MilestoneClaimedIndex, 1);
    plain().SetInt(prefkey::GDPRClicked, 1);
    plain().SetInt(prefkey::LastUsedLanguage, 4);
    plain().SetString(prefkey::prefGoogleName, "Ravi");
    plain().SetInt(prefkey::prefGoogleAuthenticated, 1);
    cricket::CommitProfile();
    Snapshot();

    auto signOut = [] { SavePlayerPrefs::SignOut(); };
    const int64_t span = Calibrate(StartChild, signOut);

    int signedOut = 0;
    int stillIn = 0;
    for (int round = 0; round < Rounds(60); ++round) {
        RestoreSnapshot();
        RunKilled(StartChild, signOut, PlanFor(round % 20, 4, span));
        Reopen();
        // The next start completes a sign-out whose protected half was written.
        LoadPlayerPrefs::RunFirstStart();
        SCOPED_TRACE(testing::Message() << "round " << round);
        if (prot().GetInt(prefkey::userCoins) == 900) {
            ++stillIn;
            EXPECT_EQ(prot().GetInt(prefkey::GetUserId), 77);
            EXPECT_EQ(prot().GetInt(prefkey::userXP), 3000);
            EXPECT_EQ(plain().GetString(prefkey::prefGoogleName), "Ravi");
            EXPECT_EQ(plain().GetInt(prefkey::prefGoogleAuthenticated), 1);
            EXPECT_EQ(plain().GetInt(prefkey::LastUsedLanguage), 4);
        } else {
            ++signedOut;
            EXPECT_EQ(prot().GetInt(prefkey::userCoins, -1), 0);
            EXPECT_EQ(prot().GetInt(prefkey::userXP, -1), 0);
            EXPECT_FALSE(prot().HasKey(prefkey::GetUserId));
            EXPECT_FALSE(prot().HasKey(prefkey::SignOutPending));
            EXPECT_EQ(prot().GetInt(prefkey::freeSpinTimer), 1);
            EXPECT_EQ(prot().GetString(prefkey::ubFreeSpin), "5150");
            EXPECT_EQ(prot().GetInt(prefkey::MilestoneClaimedIndex), 1);
            EXPECT_EQ(prot().GetInt(prefkey::XPMilestoneIndex), 2);
            EXPECT_EQ(plain().GetInt(prefkey::GDPRClicked), 1);
            EXPECT_EQ(plain().GetString(prefkey::prefGoogleName, "?"), "");
            EXPECT_EQ(plain().GetInt(prefkey::prefGoogleAuthenticated, -1), 0);
            EXPECT_FALSE(plain().HasKey(prefkey::LastUsedLanguage));
        }
        stores.reset();
        if (HasFailure()) break;
    }
    EXPECT_GT(signedOut, 0);
    EXPECT_GT(stillIn, 0);
}

} // namespace
