/*
 * Checks that a match is paid at most once, with the match's token as the marker that it was paid.
 * PayMatchOnce puts coins, tickets, experience and marker into the protected store together, and
 * Restart rereads them from disk to show that they are kept or lost as one. Requests with an empty
 * token or a negative amount are refused whole.
 */
#include "progression/earnings/match_payout.h"
#include "progression/load_player_prefs.h"
#include "progression/profile_keys.h"
#include "tests/common/log_capture.h"
#include "tests/progression/profile_fixture.h"

namespace {

using cricket::CONTROLLER;
using cricket::PayoutStatus;
namespace prefkey = cricket::prefkey;

class PayoutTest : public profile_testing::ProfileTest {
protected:
    // The base fixture is set up first because the first start writes into its stores. That start
    // is why an unpaid balance reads 0 below, and not the -1 that Stored gives for an absent key.
    void SetUp() override {
        ProfileTest::SetUp();
        cricket::LoadPlayerPrefs::RunFirstStart();
    }
    int Stored(std::string_view key) { return prot().GetInt(key, -1); }
};

TEST_F(PayoutTest, AMatchPaysOnceWhateverHappensAfter) {
    const cricket::MatchPayment pay{354, 10, 1184};
    const std::string token = cricket::MatchToken("quick|4-1|120/5|119/9");
    EXPECT_EQ(cricket::PayMatchOnce(token, pay), PayoutStatus::Paid);
    // The pages shown again, a double tap.
    EXPECT_EQ(cricket::PayMatchOnce(token, pay), PayoutStatus::AlreadyPaid);
    EXPECT_EQ(cricket::PayMatchOnce(token, pay), PayoutStatus::AlreadyPaid);
    // The game killed and started again: the marker came from the same commit as the coins.
    Restart();
    EXPECT_EQ(Stored(prefkey::userCoins), 354);
    EXPECT_EQ(Stored(prefkey::userTickets), 10);
    EXPECT_EQ(Stored(prefkey::userXP), 1184);
    EXPECT_EQ(Stored(prefkey::userEarnedCoins), 354);
    EXPECT_EQ(Stored(prefkey::weeklyXP), 1184);
    // 1184 experience is past the first threshold, 1000, but short of the second, 2500, so the
    // index is 1.
    EXPECT_EQ(Stored(prefkey::XPMilestoneIndex), 1);
    EXPECT_EQ(cricket::PayMatchOnce(token, pay), PayoutStatus::AlreadyPaid);
    EXPECT_EQ(Stored(prefkey::userCoins), 354);
    // The next match pays again.
    EXPECT_EQ(cricket::PayMatchOnce(cricket::MatchToken("quick|4-1|80/10|81/3"), {50, 10, 100}),
              PayoutStatus::Paid);
    // Totals add up over both matches: 354 + 50 coins, 10 + 10 tickets and 1184 + 100 experience.
    EXPECT_EQ(Stored(prefkey::userCoins), 404);
    EXPECT_EQ(Stored(prefkey::userTickets), 20);
    EXPECT_EQ(CONTROLLER::XPs, 1284);
}

TEST_F(PayoutTest, AKillBeforeTheCommitLeavesNeitherTheCoinsNorTheMarker) {
    // Every write of the protected file fails: the payment stays in memory only.
    platform::SetWriteInterruptHookForTests([](const std::filesystem::path&) { return false; });
    testing_common::LogCapture log;
    const std::string token = cricket::MatchToken("a match");
    const auto status = cricket::PayMatchOnce(token, {100, 10, 50});
    // The hook outlives the call, so it is cleared before the restart; otherwise the second
    // payment could not reach the disk either.
    platform::SetWriteInterruptHookForTests(nullptr);
    EXPECT_EQ(status, PayoutStatus::NotWritten);
    // Started again from disk: nothing paid, and the match can be paid now.
    Restart();
    EXPECT_EQ(Stored(prefkey::userCoins), 0);
    EXPECT_FALSE(cricket::MatchAlreadyPaid(token));
    EXPECT_EQ(cricket::PayMatchOnce(token, {100, 10, 50}), PayoutStatus::Paid);
    EXPECT_EQ(Stored(prefkey::userCoins), 100);
}

TEST_F(PayoutTest, BadRequestsAreRefused) {
    testing_common::LogCapture log;
    EXPECT_EQ(cricket::PayMatchOnce("", {10, 10, 10}), PayoutStatus::Refused);
    // One negative amount refuses the whole payment: the 10 tickets, valid by themselves, are not
    // paid either.
    EXPECT_EQ(cricket::PayMatchOnce("abc", {-10, 10, 10}), PayoutStatus::Refused);
    EXPECT_EQ(Stored(prefkey::userCoins), 0);
    EXPECT_EQ(Stored(prefkey::userTickets), 0);
    EXPECT_TRUE(log.HasWarningOrError());
    EXPECT_NE(cricket::MatchToken("a"), cricket::MatchToken("b"));
    EXPECT_EQ(cricket::MatchToken("a").size(), 16u);
}

} // namespace
