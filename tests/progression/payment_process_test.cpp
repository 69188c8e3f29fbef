#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "progression/payment_process.h"
#include "progression/profile_keys.h"
#include "progression/save_player_prefs.h"
#include "tests/progression/profile_fixture.h"

#include <gtest/gtest.h>

namespace {

using cricket::CONTROLLER;
using cricket::PaymentProcess;
using cricket::PlayMode;

class PaymentTest : public profile_testing::ProfileTest {
protected:
    void GiveTickets(int n) { prot().SetInt("userTickets", n); }
    int Tickets() { return prot().GetInt("userTickets"); }
};

struct FeeCase {
    int mode;
    const char* league;
    int oversIndex;
    int tickets;
};

// Every row of the fee table, reached through the stored overs choice as the pages store it.
TEST_F(PaymentTest, TheFeeFollowsTheModeAndItsStoredOversChoice) {
    const FeeCase cases[] = {
        {PlayMode::kQuickMatch, "", 0, 1},         {PlayMode::kQuickMatch, "", 1, 2},
        {PlayMode::kQuickMatch, "", 2, 5},         {PlayMode::kT20Tournament, "", 2, 20},
        {PlayMode::kT20Tournament, "", 3, 40},     {PlayMode::kNationalLeague, "NPL", 2, 20},
        {PlayMode::kNationalLeague, "PAK", 3, 40}, {PlayMode::kNationalLeague, "AUS", 2, 20},
        {PlayMode::kWorldCup, "", 3, 40},          {PlayMode::kWorldCup, "", 4, 60},
        {PlayMode::kWorldCup, "", 5, 100},         {PlayMode::kTestMatch, "", 0, 0},
        {PlayMode::kTestMatch, "", 6, 30},         {PlayMode::kTestMatch, "", 7, 60},
        {PlayMode::kTestMatch, "", 8, 120},        {PlayMode::kTestMatch, "", 9, 150},
    };
    for (const FeeCase& c : cases) {
        CONTROLLER::PlayModeSelected = c.mode;
        cricket::CONTROLLER::tournamentType = c.league;
        prot().SetInt(PaymentProcess::OversKey(c.mode, c.league), c.oversIndex);
        EXPECT_EQ(PaymentProcess::GenerateAmount(), c.tickets) << c.mode << c.league << " " << c.oversIndex;
    }
    EXPECT_EQ(PaymentProcess::OversKey(PlayMode::kNationalLeague, "PAK"), "PAKOvers");
    EXPECT_EQ(PaymentProcess::OversKey(PlayMode::kSuperOver, ""), "SC");
}

// A stored choice the mode does not offer (or that is not a number) is the mode's first choice, never a
// missing fee row and never a cheaper row of another mode.
TEST_F(PaymentTest, AStoredOversChoiceOutOfRangeReadsAsTheModesFirstChoice) {
    CONTROLLER::PlayModeSelected = PlayMode::kWorldCup;
    for (int bad : {-1, 0, 2, 6, 99}) {
        prot().SetInt("WCOvers", bad);
        EXPECT_EQ(PaymentProcess::StoredOversChoice(PlayMode::kWorldCup, ""), 3) << bad;
        EXPECT_EQ(PaymentProcess::GenerateAmount(), 40) << bad;
    }
    prot().SetString("WCOvers", "5");
    EXPECT_EQ(PaymentProcess::StoredOversChoice(PlayMode::kWorldCup, ""), 3);
    prot().DeleteKey("TMOvers");
    EXPECT_EQ(PaymentProcess::StoredOversChoice(PlayMode::kTestMatch, ""), 6);
    // Modes without a fee row say so rather than charge nothing.
    EXPECT_EQ(PaymentProcess::AmountFor(PlayMode::kSuperOver, 0), -1);
}

TEST_F(PaymentTest, PaymentSpendsTheFeeSetsThePaidFlagAndTheRefundKey) {
    CONTROLLER::PlayModeSelected = PlayMode::kWorldCup;
    prot().SetInt("WCOvers", 4);
    GiveTickets(75);
    ASSERT_TRUE(PaymentProcess::MakePayment(PlayMode::kWorldCup));
    EXPECT_EQ(Tickets(), 15);
    EXPECT_EQ(prot().GetInt("userSpendTickets"), 60);
    EXPECT_EQ(prot().GetInt("WCPaid"), 1);
    EXPECT_EQ(prot().GetInt("3Refund"), 60);
    EXPECT_EQ(CONTROLLER::tickets, 15);
}

// Short of the fee by one ticket: nothing is paid, nothing is flagged.
TEST_F(PaymentTest, AShortBalanceRefusesTheEntryAndChangesNothing) {
    CONTROLLER::PlayModeSelected = PlayMode::kNationalLeague;
    cricket::CONTROLLER::tournamentType = "PAK";
    prot().SetInt("PAKOvers", 3);
    GiveTickets(39);
    EXPECT_FALSE(PaymentProcess::MakePayment(PlayMode::kNationalLeague));
    EXPECT_EQ(Tickets(), 39);
    EXPECT_FALSE(prot().HasKey("PAKPaid"));
    EXPECT_FALSE(prot().HasKey("2Refund"));
    EXPECT_EQ(prot().GetInt("userSpendTickets"), 0);
}

// Choosing again before the paid match started gives the first fee back: one match, one fee.
TEST_F(PaymentTest, PayingAgainForAMatchThatNeverStartedChargesOnlyTheNewFee) {
    CONTROLLER::PlayModeSelected = PlayMode::kQuickMatch;
    GiveTickets(5);
    prot().SetInt("QPOvers", 1);
    ASSERT_TRUE(PaymentProcess::MakePayment(PlayMode::kQuickMatch));
    EXPECT_EQ(Tickets(), 3);
    // 3 left plus the 2 refundable cover the 5 of ten overs.
    prot().SetInt("QPOvers", 2);
    ASSERT_TRUE(PaymentProcess::MakePayment(PlayMode::kQuickMatch));
    EXPECT_EQ(Tickets(), 0);
    EXPECT_EQ(prot().GetInt("0Refund"), 5);
    // Once the match has saved (the refund key is gone), a new match pays in full.
    prot().DeleteKey("0Refund");
    prot().SetInt("QPOvers", 0);
    EXPECT_FALSE(PaymentProcess::MakePayment(PlayMode::kQuickMatch));
}

// The refund made at the next start returns exactly what was paid.
TEST_F(PaymentTest, ARefundKeyLeftByAnUnstartedMatchComesBackAtTheNextStart) {
    CONTROLLER::PlayModeSelected = PlayMode::kTestMatch;
    prot().SetInt("TMOvers", 8);
    GiveTickets(200);
    ASSERT_TRUE(PaymentProcess::MakePayment(PlayMode::kTestMatch));
    EXPECT_EQ(Tickets(), 80);
    Restart();
    EXPECT_EQ(prot().GetInt("7Refund"), 120);
    // A free entry (the test match's unset choice) leaves no refund behind.
    prot().SetInt("TMOvers", 0);
    ASSERT_TRUE(PaymentProcess::MakePayment(PlayMode::kTestMatch));
    EXPECT_FALSE(prot().HasKey("7Refund"));
    EXPECT_EQ(Tickets(), 200);
}

} // namespace
