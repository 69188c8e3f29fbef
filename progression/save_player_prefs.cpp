/*
 * Changes the wallet, experience, upgrades and settings in the protected store, keeps CONTROLLER
 * in step, and signs the player out. An additive change starts from the stored value, or from
 * memory if that is unusable, clamps the sum to 0..INT_MAX, updates memory and store, and commits.
 * Operations built from smaller ones open a ProfileTransaction so that the inner commits merge
 * into one write. Sign-out spans both stores and depends on its order: protected half with a
 * marker, then plain half, then removal of the marker.
 */
#include "progression/save_player_prefs.h"

#include "core/controller/controller.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "progression/load_player_prefs.h"
#include "progression/profile_hooks.h"
#include "progression/profile_keys.h"
#include "progression/profile_records.h"
#include "progression/profile_store.h"

#include <climits>
#include <cstdint>
#include <string>

namespace cricket {
namespace {

constexpr std::string_view kTag = "profile";

using C = CONTROLLER;

// a + b, kept within 0 and the largest int.
int AddClamped(int a, int b) {
    // Added in 64 bits because the int sum could overflow. For example 50 + -80 gives 0, and
    // INT_MAX + 1 stays at INT_MAX.
    const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
    if (sum < 0) return 0;
    if (sum > INT_MAX) return INT_MAX;
    return static_cast<int>(sum);
}

// The stored value where there is a usable one, else what memory holds (never below 0).
int Reload(std::string_view key, int inMemory) {
    return CheckedInt(ProtectedPrefs(), key, inMemory < 0 ? 0 : inMemory, 0, INT_MAX);
}

void Store(std::string_view key, int value) {
    ProtectedPrefs().SetInt(key, value);
}

// One currency's store keys with references to its CONTROLLER fields, so that coins and tickets
// share the same code. Assigning through a const Wallet still changes CONTROLLER.
struct Wallet {
    std::string_view balanceKey, spentKey, earnedKey;
    int& balance;
    int& spent;
    int& earned;
};

Wallet Coins() {
    return {prefkey::userCoins, prefkey::userSpendCoins, prefkey::userEarnedCoins,
            C::Coins,           C::spendCoins,           C::earnedCoins};
}

Wallet Tickets() {
    return {prefkey::userTickets, prefkey::userSpendTickets, prefkey::userEarnedTickets,
            C::tickets,           C::spendTickets,           C::earnedTickets};
}

// Each figure is clamped by itself. With a balance of 500, (-120, 120, 0) leaves 380 and adds 120
// to spent; (-600, 600, 0) would leave 0 and still count 600 as spent, which is why TrySpend
// checks the balance first.
bool Change(const Wallet& w, int amount, int spent, int earned) {
    w.balance = AddClamped(Reload(w.balanceKey, w.balance), amount);
    w.spent = AddClamped(Reload(w.spentKey, w.spent), spent);
    w.earned = AddClamped(Reload(w.earnedKey, w.earned), earned);
    Store(w.balanceKey, w.balance);
    Store(w.spentKey, w.spent);
    Store(w.earnedKey, w.earned);
    return CommitProfile();
}

bool TrySpend(const Wallet& w, int cost, std::string_view what) {
    // A negative cost would pass the balance test and then add to the wallet.
    if (cost < 0) {
        platform::LogWarning(kTag, "refused a payment of ", cost, " ", what);
        return false;
    }
    const int balance = Reload(w.balanceKey, w.balance);
    if (balance < cost) {
        platform::LogInfo(kTag, "a payment of ", cost, " ", what, " refused: the balance is ", balance);
        // A refusal stores nothing, but memory is brought in line with the balance just read.
        w.balance = balance;
        return false;
    }
    Change(w, -cost, cost, 0);
    return true;
}

// An in-memory balance stored as it is (after a sync); a negative one is stored as 0.
bool StoreAsIs(std::string_view key, int& value) {
    if (value < 0) {
        platform::LogWarning(kTag, "'", key, "' was ", value, " in memory; stored as 0");
        value = 0;
    }
    Store(key, value);
    return CommitProfile();
}

// One upgrade track. The total has no key here because it is recomputed from the two stored parts,
// bought and earned, and the grade follows from it.
struct Upgrade {
    std::string_view gradeKey, boughtKey, earnedKey;
    int& bought;
    int& earned;
    int& total;
    int& grade;
};

std::array<Upgrade, 3> Upgrades() {
    return {Upgrade{prefkey::powerGrade, prefkey::powerBSG, prefkey::powerESG, C::boughtPowerSubGrade,
                    C::earnedPowerSubGrade, C::totalPowerSubGrade, C::powerGrade},
            Upgrade{prefkey::controlGrade, prefkey::controlBSG, prefkey::controlESG, C::boughtControlSubGrade,
                    C::earnedControlSubGrade, C::totalControlSubGrade, C::controlGrade},
            Upgrade{prefkey::agilityGrade, prefkey::agilityBSG, prefkey::agilityESG, C::boughtAgilitySubGrade,
                    C::earnedAgilitySubGrade, C::totalAgilitySubGrade, C::agilityGrade}};
}

// What a sign-out carries over into the emptied stores.
struct SignOutKeep {
    // The flags record that a key existed, not its value, and are written back as 1.
    bool freeSpinTimer = false;
    std::string ubFreeSpin = "0";
    bool firstDailyClaim = false;
    std::optional<int> xpMilestoneIndex;
    int milestoneClaimedIndex = -1;
    bool consent = false;
    bool adsRemoved = false;
    bool udRemoveAds = false;
};

// Has to run before either store is emptied, since it reads from both.
SignOutKeep GatherKept() {
    platform::PrefStore& prot = ProtectedPrefs();
    SignOutKeep keep;
    keep.freeSpinTimer = prot.HasKey(prefkey::freeSpinTimer);
    keep.ubFreeSpin = prot.GetString(prefkey::ubFreeSpin, "0");
    keep.firstDailyClaim = prot.HasKey(prefkey::FirstDailyClaim);
    if (prot.HasKey(prefkey::XPMilestoneIndex))
        keep.xpMilestoneIndex = StoredInt(prot, prefkey::XPMilestoneIndex);
    // Accepts -1 to 33, where 33 is the last position in xpAmount; a missing or unusable value is
    // carried over as -1.
    keep.milestoneClaimedIndex = CheckedInt(prot, prefkey::MilestoneClaimedIndex, -1, -1, 33);
    keep.consent = PlainPrefs().HasKey(prefkey::GDPRClicked);
    keep.adsRemoved = prot.HasKey(prefkey::AdsRemoved);
    keep.udRemoveAds = prot.HasKey(prefkey::ud_removeads);
    return keep;
}

void RestoreKept(const SignOutKeep& keep) {
    platform::PrefStore& prot = ProtectedPrefs();
    if (keep.freeSpinTimer) {
        prot.SetInt(prefkey::freeSpinTimer, 1);
        prot.SetString(prefkey::ubFreeSpin, keep.ubFreeSpin);
    }
    if (keep.firstDailyClaim) prot.SetInt(prefkey::FirstDailyClaim, 1);
    if (keep.xpMilestoneIndex) prot.SetInt(prefkey::XPMilestoneIndex, *keep.xpMilestoneIndex);
    prot.SetInt(prefkey::MilestoneClaimedIndex, keep.milestoneClaimedIndex);
    // The no-ads purchase was paid for on this device; an account change does not take it away.
    if (keep.adsRemoved) prot.SetInt(prefkey::AdsRemoved, 1);
    if (keep.udRemoveAds) prot.SetInt(prefkey::ud_removeads, 1);
}

// The plain half of a sign-out: the store emptied but for consent, and the account marked signed out.
bool WritePlainHalf(bool consent) {
    // The result depends on nothing but the consent argument, so this can be repeated after an
    // interruption. It syncs directly instead of through CommitProfile, because the marker may be
    // removed only once these changes are on disk.
    platform::PrefStore& plain = PlainPrefs();
    plain.DeleteAll();
    if (consent) {
        plain.SetInt(prefkey::GDPRClicked, 1);
        plain.SetInt(prefkey::InstallationPopup, 1);
    }
    plain.SetInt(prefkey::prefGoogleAuthenticated, 0);
    plain.SetInt(prefkey::firstTimeSignIn, 1);
    plain.SetString(prefkey::prefGoogleName, "");
    if (!plain.Sync()) {
        platform::LogError(kTag,
                           "the plain store could not be written; the sign-out completes at the next start");
        return false;
    }
    return true;
}

// Call only after WritePlainHalf has succeeded: the marker is what makes the next start repeat the
// plain half. The answer is true even if this write fails, because both halves are already on
// disk.
bool EndSignOut() {
    platform::PrefStore& prot = ProtectedPrefs();
    prot.DeleteKey(prefkey::SignOutPending);
    prot.DeleteKey(prefkey::SignOutKeptConsent);
    if (!prot.Sync()) {
        // The marker stays on disk and the plain half is written again at the next start: no harm.
        platform::LogWarning(kTag, "the end of the sign-out could not be written yet");
    }
    return true;
}

} // namespace

// ---- Balances

bool SavePlayerPrefs::SaveUserCoins(int coinAmount, int spentCoins, int earnedCoins) {
    return Change(Coins(), coinAmount, spentCoins, earnedCoins);
}

bool SavePlayerPrefs::SaveUserTickets(int TicketAmount, int spentTickets, int earnedTickets) {
    return Change(Tickets(), TicketAmount, spentTickets, earnedTickets);
}

bool SavePlayerPrefs::SaveSpins(int amount) {
    C::FreeSpin = AddClamped(Reload(prefkey::userSpins, C::FreeSpin), amount);
    Store(prefkey::userSpins, C::FreeSpin);
    return CommitProfile();
}

bool SavePlayerPrefs::TrySpendCoins(int cost) {
    return TrySpend(Coins(), cost, "coins");
}

bool SavePlayerPrefs::TrySpendTickets(int cost) {
    return TrySpend(Tickets(), cost, "tickets");
}

bool SavePlayerPrefs::TrySpendSpins(int count) {
    if (count < 0) {
        platform::LogWarning(kTag, "refused a use of ", count, " spins");
        return false;
    }
    // Refreshes memory before the test. SaveSpins reloads the same key, so the number checked here
    // is the number reduced there.
    C::FreeSpin = Reload(prefkey::userSpins, C::FreeSpin);
    if (C::FreeSpin < count) {
        platform::LogInfo(kTag, "a use of ", count, " spins refused: ", C::FreeSpin, " owned");
        return false;
    }
    SaveSpins(-count);
    return true;
}

// ---- Experience

std::optional<int> SavePlayerPrefs::MilestoneIndexFor(int xp) {
    // Searches from the highest threshold down for the first one that xp exceeds and returns the
    // position after it, capped at the last. 3000 exceeds 2500 at position 1 and gives 2; exactly
    // 2500 gives 1; 1000 or less gives nullopt; above 5000000 gives 33.
    const int n = static_cast<int>(xpAmount.size());
    for (int i = n - 1; i >= 0; --i) {
        if (xp > xpAmount[static_cast<size_t>(i)]) return i + 1 == n ? n - 1 : i + 1;
    }
    return std::nullopt;
}

void SavePlayerPrefs::SetXPMilestoneIndex() {
    // Reads CONTROLLER, so C::XPs has to be updated before the call. The commit runs even when no
    // index is stored.
    if (const auto index = MilestoneIndexFor(C::XPs)) Store(prefkey::XPMilestoneIndex, *index);
    CommitProfile();
}

void SavePlayerPrefs::SetArcadeXPMilestoneIndex() {
    if (const auto index = MilestoneIndexFor(C::ArcadeXPs)) Store(prefkey::ArcadeXPMilestoneIndex, *index);
    CommitProfile();
}

bool SavePlayerPrefs::SaveUserXPs(int XPAmount, int earnedXP) {
    // Holds back the commits of SetXPMilestoneIndex and SaveUserWeeklyXPs, so that total, earned
    // counter, milestone index and week are written together.
    ProfileTransaction transaction;
    C::XPs = AddClamped(Reload(prefkey::userXP, C::XPs), XPAmount);
    C::earnedXPs = AddClamped(Reload(prefkey::userEarnedXP, C::earnedXPs), earnedXP);
    Store(prefkey::userXP, C::XPs);
    Store(prefkey::userEarnedXP, C::earnedXPs);
    SetXPMilestoneIndex();
    SaveUserWeeklyXPs(XPAmount);
    return transaction.Commit();
}

bool SavePlayerPrefs::SaveUserArcadeXPs(int XPAmount, int earnedXP) {
    ProfileTransaction transaction;
    C::ArcadeXPs = AddClamped(Reload(prefkey::arcadeXPs, C::ArcadeXPs), XPAmount);
    C::earnedArcade = AddClamped(Reload(prefkey::userEarnedArcadeXP, C::earnedArcade), earnedXP);
    Store(prefkey::arcadeXPs, C::ArcadeXPs);
    Store(prefkey::userEarnedArcadeXP, C::earnedArcade);
    SetArcadeXPMilestoneIndex();
    SaveUserWeeklyArcadeXPs(XPAmount);
    return transaction.Commit();
}

bool SavePlayerPrefs::SaveUserWeeklyXPs(int XPAmount, int /*earnedXP*/) {
    ProfileTransaction transaction;
    C::weekly_Xps = AddClamped(Reload(prefkey::weeklyXP, C::weekly_Xps), XPAmount);
    Store(prefkey::weeklyXP, C::weekly_Xps);
    SetXPMilestoneIndex();
    return transaction.Commit();
}

bool SavePlayerPrefs::SaveUserWeeklyArcadeXPs(int XPAmount, int /*earnedXP*/) {
    ProfileTransaction transaction;
    C::weekly_ArcadeXps = AddClamped(Reload(prefkey::weeklyArcadeXP, C::weekly_ArcadeXps), XPAmount);
    Store(prefkey::weeklyArcadeXP, C::weekly_ArcadeXps);
    SetXPMilestoneIndex();
    return transaction.Commit();
}

// ---- Storing and reloading

bool SavePlayerPrefs::SaveUserCoins() {
    return StoreAsIs(prefkey::userCoins, C::Coins);
}

bool SavePlayerPrefs::SaveUserTickets() {
    return StoreAsIs(prefkey::userTickets, C::tickets);
}

bool SavePlayerPrefs::SaveUserXP() {
    return StoreAsIs(prefkey::userXP, C::XPs);
}

bool SavePlayerPrefs::SaveUserArcadeXP() {
    return StoreAsIs(prefkey::arcadeXPs, C::ArcadeXPs);
}

// Reads the store into memory and writes nothing, although it is called Save. Without a usable
// stored value memory keeps its own, raised to 0 if negative.
void SavePlayerPrefs::SaveWeeklyXps() {
    C::weekly_Xps = Reload(prefkey::weeklyXP, C::weekly_Xps);
}

void SavePlayerPrefs::SaveWeeklyArcadeXps() {
    C::weekly_ArcadeXps = Reload(prefkey::weeklyArcadeXP, C::weekly_ArcadeXps);
}

void SavePlayerPrefs::SaveSixCount() {
    C::sixMeterCount = Reload(prefkey::ArcadeSixes, C::sixMeterCount);
}

bool SavePlayerPrefs::SetSixesCount() {
    return StoreAsIs(prefkey::ArcadeSixes, C::sixMeterCount);
}

// ---- Upgrades

int SavePlayerPrefs::UpgradeGrade(int totalPoints) {
    if (totalPoints <= 0) return 0;
    // Steps are 50 points up to 300 and 250 points after it: 49 gives 0, 50 gives 1, 300 gives 6,
    // 549 still 6 and 550 gives 7. The + 6 continues the first range without a jump.
    if (totalPoints <= 300) return totalPoints / 50;
    return (totalPoints - 300) / 250 + 6;
}

bool SavePlayerPrefs::SetPowerUpDetails() {
    for (const Upgrade& u : Upgrades()) {
        // Negative parts are raised to 0 before summing; otherwise a bought value of -100 would
        // cancel 100 earned points.
        u.bought = u.bought < 0 ? 0 : u.bought;
        u.earned = u.earned < 0 ? 0 : u.earned;
        u.total = AddClamped(u.bought, u.earned);
        u.grade = UpgradeGrade(u.total);
        Store(u.gradeKey, u.grade);
        Store(u.boughtKey, u.bought);
        Store(u.earnedKey, u.earned);
    }
    return CommitProfile();
}

bool SavePlayerPrefs::InitialPowerUpDetails() {
    for (const Upgrade& u : Upgrades()) {
        u.bought = u.total < 0 ? 0 : u.total;
        Store(u.boughtKey, u.bought);
    }
    return CommitProfile();
}

// ---- Settings and choices

SettingsRecord SavePlayerPrefs::CurrentSettings() {
    SettingsRecord settings;
    settings.bgMusicVal = C::bgMusicVal;
    settings.ambientVal = C::ambientVal;
    settings.menuBgVolume = C::menuBgVolume;
    settings.sfxVolume = C::sfxVolume;
    settings.tutorialToggle = C::tutorialToggle;
    return settings;
}

bool SavePlayerPrefs::SetSettingsList() {
    // All the settings go into one string under one key, so they are replaced together.
    ProtectedPrefs().SetString(prefkey::Settings, WriteRecord(kSettingsFormat, CurrentSettings()));
    return CommitProfile();
}

bool SavePlayerPrefs::SetQuickPlayList(const QuickPlayChoice& choice) {
    ProtectedPrefs().SetString(prefkey::QuickPlayTeams, WriteRecord(kQuickPlayFormat, choice));
    return CommitProfile();
}

bool SavePlayerPrefs::SetTeamList(std::string_view key, std::string_view teamList) {
    // The key comes from the caller, and an unlisted one could overwrite an unrelated protected
    // value such as a balance.
    const bool known = key == prefkey::teamlist || key == prefkey::teamlistWC ||
                       key == prefkey::teamlistNPL || key == prefkey::teamlistPak ||
                       key == prefkey::teamlistAus || key == prefkey::teamlistTM ||
                       key == prefkey::teamlistArcade;
    if (!known) {
        platform::LogWarning(kTag, "'", key, "' is not a team list key; nothing stored");
        return false;
    }
    ProtectedPrefs().SetString(key, teamList);
    return CommitProfile();
}

bool SavePlayerPrefs::SetTournamentStage(std::string_view stage) {
    ProtectedPrefs().SetString(prefkey::tour, stage);
    return CommitProfile();
}

bool SavePlayerPrefs::SetTournamentStatus(std::string_view status) {
    ProtectedPrefs().SetString(prefkey::tstatus, status);
    return CommitProfile();
}

// ---- Resets

bool SavePlayerPrefs::ResetAllDetails() {
    // Both sides are zeroed: Change starts from the stored counter and falls back to memory when
    // the store has no usable value.
    C::earnedCoins = 0;
    C::spendCoins = 0;
    C::earnedTickets = 0;
    C::spendTickets = 0;
    C::earnedXPs = 0;
    C::earnedArcade = 0;
    for (std::string_view key :
         {prefkey::userEarnedCoins, prefkey::userSpendCoins, prefkey::userEarnedTickets,
          prefkey::userSpendTickets, prefkey::userEarnedXP, prefkey::userEarnedArcadeXP})
        Store(key, 0);
    return CommitProfile();
}

void SavePlayerPrefs::ClearAllTournamentProgress() {
    if (const auto& hook = CurrentProfileHooks().clearTournamentProgress) hook();
}

bool SavePlayerPrefs::OnSignOut() {
    ProfileTransaction transaction;
    // Memory is zeroed first because the no-argument SaveUser functions below store what it holds.
    C::Coins = 0;
    C::tickets = 0;
    C::XPs = 0;
    C::sixMeterCount = 0;
    C::FreeSpin = 0;
    for (const Upgrade& u : Upgrades())
        u.total = 0;
    InitialPowerUpDetails();
    SaveUserCoins();
    SaveUserTickets();
    SaveUserXP();
    Store(prefkey::userSpins, 0);
    ClearAllTournamentProgress();
    // SignOut has already emptied the protected store, so the settings are written again from
    // CONTROLLER to survive.
    SetSettingsList();
    SetSixesCount();
    if (const auto& hook = CurrentProfileHooks().refreshArcadeMeter) hook();
    ResetAllDetails();
    return transaction.Commit();
}

// ---- Sign-out

bool SavePlayerPrefs::SignOut() {
    // Must not run inside another ProfileTransaction: Commit would then return true with nothing
    // written, and the plain store would be emptied before the marker is on disk.
    const SignOutKeep keep = GatherKept();
    const ProfileHooks& hooks = CurrentProfileHooks();
    platform::PrefStore& prot = ProtectedPrefs();

    // The protected half, with the marker that makes the plain half certain: one write.
    ProfileTransaction transaction;
    prot.DeleteAll();
    // Comes after DeleteAll, which would wipe whatever the hook stores.
    if (hooks.rearmDailyRewards) hooks.rearmDailyRewards(prot);
    RestoreKept(keep);
    LoadPlayerPrefs::GetPowerUpDetails();
    OnSignOut();
    // The stored arcade and weekly counters are gone with the store; memory must not bring them back when
    // the next change reloads what the store no longer holds.
    C::ArcadeXPs = 0;
    C::weekly_Xps = 0;
    C::weekly_ArcadeXps = 0;
    prot.SetInt(prefkey::newUser, 1);
    C::newUser = false;
    prot.DeleteKey(prefkey::GetUserId);
    prot.DeleteKey(prefkey::GuestUserId);
    C::userID = 0;
    prot.SetInt(prefkey::SignOutPending, 1);
    // Kept beside the marker because after a restart the plain store, where the consent came from,
    // may already have been rewritten.
    prot.SetInt(prefkey::SignOutKeptConsent, keep.consent ? 1 : 0);
    // Sync rather than Flush: the marker has to be on disk before the plain store is emptied.
    if (!transaction.Commit(platform::Durability::Sync)) {
        platform::LogError(kTag,
                           "the sign-out could not be written; it completes once the store can be written");
        return false;
    }

    // On failure the marker is left in place, so FinishInterruptedSignOut can write the plain half
    // again.
    if (!WritePlainHalf(keep.consent)) return false;
    EndSignOut();
    platform::LogInfo(kTag, "signed out");
    if (hooks.requestGuestAccount) hooks.requestGuestAccount();
    return true;
}

// False covers three cases: no marker, a protected store that could not be synced, and a plain
// store that could not be written. In the last two the marker remains, so a later call can try
// again.
bool SavePlayerPrefs::FinishInterruptedSignOut() {
    platform::PrefStore& prot = ProtectedPrefs();
    if (!prot.HasKey(prefkey::SignOutPending)) return false;
    // The marker must be on disk before the plain store changes, or a kill could leave the plain half alone.
    if (!prot.Sync()) return false;
    platform::LogWarning(kTag, "completing a sign-out that was interrupted");
    const bool consent = prot.GetInt(prefkey::SignOutKeptConsent, 0) == 1;
    if (!WritePlainHalf(consent)) return false;
    return EndSignOut();
}

} // namespace cricket
