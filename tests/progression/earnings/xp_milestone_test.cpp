#include "progression/earnings/xp_details.h"
#include "progression/load_player_prefs.h"
#include "progression/profile_keys.h"
#include "progression/save_player_prefs.h"
#include "tests/common/log_capture.h"
#include "tests/progression/profile_fixture.h"

namespace {

using cricket::CONTROLLER;
namespace prefkey = cricket::prefkey;

class MilestoneTest : public profile_testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        cricket::LoadPlayerPrefs::RunFirstStart();
    }
    void SetXP(int xp) {
        prot().SetInt(prefkey::userXP, xp);
        CONTROLLER::XPs = xp;
    }
};

// The milestone index after experience is paid, and the achievements screen's own reading of it.
TEST_F(MilestoneTest, TheIndexIsTheNextThresholdToReach) {
    struct Case {
        int xp;
        int stored;      // after SaveUserXPs; -1 when the index is left as it was (absent)
        int achievement; // the achievements screen's index
    };
    for (const Case& c : {Case{1000, -1, 0}, Case{1001, 1, 1}, Case{2500, 1, 1}, Case{2501, 2, 2},
                          Case{2500001, 33, 33}, Case{9000000, 33, 33}}) {
        SCOPED_TRACE(c.xp);
        prot().DeleteKey(prefkey::XPMilestoneIndex);
        SetXP(0);
        cricket::SavePlayerPrefs::SaveUserXPs(c.xp, c.xp);
        EXPECT_EQ(prot().GetInt(prefkey::XPMilestoneIndex, -1), c.stored);
        EXPECT_EQ(cricket::AchievementSetXPMilestoneIndex(), c.achievement);
        EXPECT_EQ(prot().GetInt(prefkey::XPMilestoneIndex, -1), c.achievement);
    }
}

TEST_F(MilestoneTest, TheRowOffersTheLatestMilestonePassedOnce) {
    SetXP(6000);
    prot().SetInt(prefkey::XPMilestoneIndex, 3);
    prot().SetInt(prefkey::MilestoneClaimedIndex, 1);
    cricket::XPDetails details;
    details.Refresh();
    EXPECT_EQ(details.row.milestoneIndex, 3);
    EXPECT_EQ(details.row.milestone, 7500);
    EXPECT_EQ(details.row.tokenAmount, 15);
    EXPECT_EQ(details.row.coinAmount, 500);
    EXPECT_TRUE(details.row.claimable);

    EXPECT_TRUE(details.Claim());
    EXPECT_EQ(prot().GetInt(prefkey::userCoins, -1), 500);
    EXPECT_EQ(prot().GetInt(prefkey::MilestoneClaimedIndex, -1), 3);
    EXPECT_FALSE(details.row.claimable);
    // A second tap, a second row on a stale page, a restart: nothing more.
    EXPECT_FALSE(details.Claim());
    cricket::XPDetails stale;
    stale.row.claimable = true;
    EXPECT_FALSE(stale.Claim());
    Restart();
    cricket::XPDetails again;
    EXPECT_FALSE(again.Claim());
    EXPECT_EQ(prot().GetInt(prefkey::userCoins, -1), 500);

    // The index rises: the next milestone can be claimed.
    SetXP(7600);
    again.Refresh();
    EXPECT_EQ(again.row.milestoneIndex, 4);
    EXPECT_TRUE(again.row.claimable);
    EXPECT_TRUE(again.Claim());
    EXPECT_EQ(prot().GetInt(prefkey::userCoins, -1), 1250);
}

TEST_F(MilestoneTest, PassingSeveralMilestonesPaysOneReward) {
    SetXP(12000); // past 1000, 2500, 5000, 7500 and 10000
    cricket::XPDetails details;
    EXPECT_TRUE(details.Claim());
    EXPECT_EQ(details.coinsClaimed, 1000);
    EXPECT_FALSE(details.Claim());
    EXPECT_EQ(prot().GetInt(prefkey::userCoins, -1), 1000);
}

TEST_F(MilestoneTest, BelowTheFirstThresholdNothingIsOffered) {
    SetXP(1000);
    cricket::XPDetails details;
    details.Refresh();
    EXPECT_EQ(details.row.milestoneIndex, 0);
    EXPECT_EQ(details.row.milestone, 1000);
    EXPECT_EQ(details.row.coinAmount, 0);
    EXPECT_FALSE(details.row.claimable);
    EXPECT_FALSE(details.Claim());
}

TEST_F(MilestoneTest, DamagedStoredIndexesAreClampedAndCheckedAgain) {
    testing_common::LogCapture log;
    SetXP(6000);
    // A claimed index far past the ladder must not crash and must not let the claim through...
    prot().SetInt(prefkey::MilestoneClaimedIndex, 400);
    cricket::XPDetails details;
    details.Refresh();
    EXPECT_EQ(details.row.claimedIndex, 33);
    EXPECT_FALSE(details.Claim());
    // ...and a negative one is taken as none claimed.
    prot().SetInt(prefkey::MilestoneClaimedIndex, -7);
    details.Refresh();
    EXPECT_EQ(details.row.claimedIndex, -1);
    // A stored milestone index past the ladder is recomputed from the XP before it is used.
    prot().SetInt(prefkey::XPMilestoneIndex, 99);
    details.Refresh();
    EXPECT_EQ(details.row.milestoneIndex, 3);
    EXPECT_TRUE(details.Claim());
    EXPECT_EQ(details.coinsClaimed, 500);
    EXPECT_TRUE(log.HasWarningOrError());
}

} // namespace
