#pragma once

#include <array>
#include <optional>
#include <string_view>

// All writes of the wallet, experience, upgrades and settings. Every operation reloads the values it
// changes from the protected store, changes them, mirrors them into CONTROLLER and commits them in one write,
// so that after a kill at any moment the profile holds the whole operation or none of it. Balances never go
// below 0 (spins and experience included) and never wrap past the largest int.
namespace cricket {

struct SettingsRecord;

struct QuickPlayChoice;

struct SavePlayerPrefs {
    SavePlayerPrefs() = delete;

    // Experience milestone thresholds: the ladder of 34 steps.
    static constexpr std::array<int, 34> xpAmount = {
        1000,   2500,   5000,   7500,   10000,  12500,   25000,   50000,   75000,   100000, 125000, 150000,
        175000, 200000, 250000, 300000, 350000, 400000,  450000,  500000,  550000,  600000, 650000, 700000,
        750000, 800000, 850000, 900000, 950000, 1000000, 1500000, 2000000, 2500000, 5000000};

    // ---- Balances. `amount` is added (negative to take away) and the balance stops at 0; `spent` and
    // `earned` add to the counters sent with the next wallet sync. A purchase passes (-cost, cost, 0), a
    // reward (n, 0, n). False when the change could not be written (it stays in memory and is written with
    // the next change).
    static bool SaveUserCoins(int coinAmount, int spentCoins, int earnedCoins);
    static bool SaveUserTickets(int TicketAmount, int spentTickets, int earnedTickets);
    // Adds `amount` spins (negative to use them), stopping at 0.
    static bool SaveSpins(int amount);

    // Checked payments, for everything that is bought: when the balance is short of `cost` nothing changes
    // and the answer is false; otherwise the cost is paid and counted as spent.
    static bool TrySpendCoins(int cost);
    static bool TrySpendTickets(int cost);
    static bool TrySpendSpins(int count);

    // ---- Experience. Adds to the total and the earned counter, moves the milestone index and adds the
    // amount to the week's counter.
    static bool SaveUserXPs(int XPAmount, int earnedXP);
    static bool SaveUserArcadeXPs(int XPAmount, int earnedXP);
    // The week's counters have no earned counterpart; `earnedXP` is accepted for symmetry and not used.
    static bool SaveUserWeeklyXPs(int XPAmount, int earnedXP = 0);
    static bool SaveUserWeeklyArcadeXPs(int XPAmount, int earnedXP = 0);
    // Stores the position of the next threshold to reach (at most 33); below the first threshold the stored
    // index is left as it is.
    static void SetXPMilestoneIndex();
    static void SetArcadeXPMilestoneIndex();
    // The index SetXPMilestoneIndex stores for `xp`; nullopt where it leaves the index unchanged.
    static std::optional<int> MilestoneIndexFor(int xp);

    // ---- Storing what is in memory, without arithmetic (after a server sync); and reloading.
    static bool SaveUserCoins();
    static bool SaveUserTickets();
    static bool SaveUserXP();
    static bool SaveUserArcadeXP();
    static void SaveWeeklyXps();
    static void SaveWeeklyArcadeXps();
    static void SaveSixCount();
    static bool SetSixesCount();

    // ---- Upgrades. Totals are bought + earned points; a total up to 300 gives grade total / 50, above it
    // (total - 300) / 250 + 6.
    static int UpgradeGrade(int totalPoints);
    static bool SetPowerUpDetails();
    // Copies each total back into its bought points.
    static bool InitialPowerUpDetails();

    // ---- Settings and choices.
    // The sound and tutorial settings as CONTROLLER holds them now.
    static SettingsRecord CurrentSettings();
    static bool SetSettingsList();
    static bool SetQuickPlayList(const QuickPlayChoice& choice);
    // One of the edited team lists ("teamlist", "teamlistWC", ...).
    static bool SetTeamList(std::string_view key, std::string_view teamList);
    static bool SetTournamentStage(std::string_view stage);
    static bool SetTournamentStatus(std::string_view status);

    // ---- Resets.
    // Zeroes and stores the six sync counters (coins earned and spent, tickets earned and spent, experience
    // and arcade experience earned).
    static bool ResetAllDetails();
    static void ClearAllTournamentProgress();
    // The wallet part of a sign-out: balances, spins, six meter and upgrade totals to 0, settings kept.
    static bool OnSignOut();

    // Signs the player out: both stores are emptied except the values a sign-out keeps (spin timer, first
    // daily claim, milestone indexes, consent, the no-ads purchase), the daily reward timer is armed afresh,
    // and the account is marked signed out. The protected store is committed first with a marker; the plain
    // store follows; a kill in between is completed by FinishInterruptedSignOut at the next start, so the
    // sign-out happens wholly or not at all. False if it could not be committed (the profile is then
    // unchanged on disk).
    static bool SignOut();
    // Completes a sign-out whose protected half was committed but whose plain half may not have been.
    // True when one was completed.
    static bool FinishInterruptedSignOut();
};

} // namespace cricket
