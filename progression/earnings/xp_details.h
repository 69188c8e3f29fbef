#pragma once

// The experience milestone row of the achievements screen: the next milestone to reach, and the one-time coin
// reward of the latest milestone passed, claimed once.
namespace cricket {

struct MilestoneRow {
    int milestoneIndex = 0; // position of the next threshold to reach, 0 to 33
    int claimedIndex = -1;  // the milestone whose reward was claimed last; -1 none
    int milestone = 0;      // the next threshold
    int tokenAmount = 0;    // the threshold / 500
    int coinAmount = 0;     // the reward of the latest milestone passed (its threshold / 10); 0 when none
    bool claimable = false; // the claim button is enabled and the claim panel shown
};

// The achievements screen's milestone index: like SavePlayerPrefs::SetXPMilestoneIndex but 0 below the first
// threshold. Stores and returns it.
int AchievementSetXPMilestoneIndex();

// Recomputes the milestone index and reads the row from the profile. Stored indexes outside the ladder are
// clamped into it (with a log line).
MilestoneRow ValidateXPMilestones();

// The milestone row with its claim.
class XPDetails {
public:
    // Refreshes `row` from the profile.
    void Refresh();
    // Pays the reward of the latest milestone passed and marks it claimed, in one commit. The conditions are
    // checked again inside the claim, so a second tap, a stale row or a damaged index pays nothing. True when
    // coins were paid.
    bool Claim();

    MilestoneRow row;
    int coinsClaimed = 0; // the amount of the last successful claim (for the coin animation)
};

} // namespace cricket
