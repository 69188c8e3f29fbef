/*
 * Grants the new player's gift of coins and tickets and checks that it is paid at most once per
 * profile. The stored newUser flag decides: the load sequence of a new profile leaves it at 0, and
 * the grant turns it to 1. A missing or unreadable flag must not count as 0.
 */
#include "core/controller/controller.h"
#include "progression/load_player_prefs.h"
#include "progression/new_player_bonus.h"
#include "tests/common/log_capture.h"
#include "tests/progression/profile_fixture.h"

#include <gtest/gtest.h>

namespace {

using cricket::GrantNewPlayerBonus;
using cricket::NewPlayerBonusDue;

class NewPlayerBonusTest : public profile_testing::ProfileTest {};

TEST_F(NewPlayerBonusTest, AFreshProfileIsPaidOnceAcrossPressesAndRestarts) {
    cricket::LoadPlayerPrefs().RunLoadSequence();
    ASSERT_TRUE(NewPlayerBonusDue()) << "a profile made on this start has its gift to collect";
    EXPECT_TRUE(GrantNewPlayerBonus());
    EXPECT_FALSE(GrantNewPlayerBonus()) << "a second press pays nothing";
    Restart();
    EXPECT_EQ(prot().GetInt("userCoins"), cricket::kNewPlayerCoins);
    EXPECT_EQ(prot().GetInt("userTickets"), cricket::kNewPlayerTickets);
    EXPECT_EQ(prot().GetInt("userEarnedTickets"), cricket::kNewPlayerTickets) << "the server hears of it";
    EXPECT_EQ(prot().GetInt("newUser"), 1);
    // Loading again must not set the flag back to 0. It also refills CONTROLLER from the store,
    // which the last check relies on.
    cricket::LoadPlayerPrefs().RunLoadSequence();
    EXPECT_FALSE(NewPlayerBonusDue());
    EXPECT_FALSE(GrantNewPlayerBonus());
    EXPECT_EQ(cricket::CONTROLLER::tickets, cricket::kNewPlayerTickets);
}

TEST_F(NewPlayerBonusTest, OnlyAStoredZeroMakesTheGiftDue) {
    testing_common::LogCapture log;
    EXPECT_FALSE(NewPlayerBonusDue()) << "no flag: not a profile made by this game's start-up";
    // Text where a number belongs must not read as the 0 that makes the gift due.
    prot().SetString("newUser", "zero");
    EXPECT_FALSE(NewPlayerBonusDue()) << "a damaged flag pays nothing";
    prot().SetInt("newUser", 1);
    EXPECT_FALSE(GrantNewPlayerBonus());
    EXPECT_EQ(prot().GetInt("userTickets"), 0);
}

} // namespace
