/*
 * Works out which experience milestone comes next and pays the coin reward of the one last passed.
 * The index is recomputed from the current XP and stored, then read back with the claimed index to
 * build a MilestoneRow. Claim rebuilds that row itself, pays from it, and raises the claimed index
 * to block a second payment.
 */
#include "progression/earnings/xp_details.h"

#include "core/controller/controller.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "progression/profile_keys.h"
#include "progression/profile_store.h"
#include "progression/save_player_prefs.h"

#include <climits>

namespace cricket {
namespace {

constexpr std::string_view kTag = "milestones";
constexpr int kLast = static_cast<int>(SavePlayerPrefs::xpAmount.size()) - 1;

int Threshold(int index) {
    return SavePlayerPrefs::xpAmount[static_cast<size_t>(index)];
}

// A stored index read back within [min, kLast]; `absent` when there is none.
int StoredIndex(std::string_view key, int min, int absent) {
    const platform::PrefStore& prot = ProtectedPrefs();
    if (!prot.HasKey(key)) return absent;
    const auto value = StoredInt(prot, key);
    if (!value) {
        platform::LogWarning(kTag, "'", key, "' is not a number; taken as ", absent);
        return absent;
    }
    if (*value < min || *value > kLast) {
        const int clamped = *value < min ? min : kLast;
        platform::LogWarning(kTag, "'", key, "' was ", *value, "; taken as ", clamped);
        return clamped;
    }
    return *value;
}

// Also refreshes the shared CONTROLLER::XPs, so a call changes global state as well as returning
// the value.
int CurrentXP() {
    CONTROLLER::XPs =
        CheckedInt(ProtectedPrefs(), prefkey::userXP, CONTROLLER::XPs < 0 ? 0 : CONTROLLER::XPs, 0, INT_MAX);
    return CONTROLLER::XPs;
}

} // namespace

int AchievementSetXPMilestoneIndex() {
    const int index = SavePlayerPrefs::MilestoneIndexFor(CurrentXP()).value_or(0);
    platform::PrefStore& prot = ProtectedPrefs();
    // An index that is absent or unreadable compares unequal to a number, so it is rewritten too;
    // an unchanged one causes no commit.
    if (StoredInt(prot, prefkey::XPMilestoneIndex) != index) {
        prot.SetInt(prefkey::XPMilestoneIndex, index);
        CommitProfile();
    }
    return index;
}

MilestoneRow ValidateXPMilestones() {
    AchievementSetXPMilestoneIndex();
    MilestoneRow row;
    row.milestoneIndex = StoredIndex(prefkey::XPMilestoneIndex, 0, 0);
    row.claimedIndex = StoredIndex(prefkey::MilestoneClaimedIndex, -1, -1);
    row.milestone = Threshold(row.milestoneIndex);
    row.tokenAmount = row.milestone / 500;
    // Index 0 means no threshold has been passed, so the coin amount stays 0 and the row cannot be
    // claimed.
    if (row.milestoneIndex >= 1) {
        const int passed = Threshold(row.milestoneIndex - 1);
        row.coinAmount = passed / 10;
        // XP must exceed the passed threshold, not just equal it. With a passed threshold of 1000
        // the reward would be 100 coins.
        row.claimable = row.milestoneIndex > row.claimedIndex && CurrentXP() > passed;
    }
    return row;
}

void XPDetails::Refresh() {
    row = ValidateXPMilestones();
}

bool XPDetails::Claim() {
    ProfileTransaction transaction;
    // The decision rests on a fresh row, never on the member `row`, which may date from an earlier
    // Refresh.
    const MilestoneRow now = ValidateXPMilestones();
    if (!now.claimable || now.coinAmount <= 0) {
        platform::LogInfo(kTag, "no milestone reward to claim (index ", now.milestoneIndex, ", claimed ",
                          now.claimedIndex, ")");
        row = now;
        return false;
    }
    SavePlayerPrefs::SaveUserCoins(now.coinAmount, 0, now.coinAmount);
    // Storing the current index also closes the milestones skipped since the last claim: going
    // from 2 to 5 pays one reward, that of threshold 4.
    ProtectedPrefs().SetInt(prefkey::MilestoneClaimedIndex, now.milestoneIndex);
    transaction.Commit();
    coinsClaimed = now.coinAmount;
    row = ValidateXPMilestones();
    return true;
}

} // namespace cricket
