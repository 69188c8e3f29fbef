/*
 * Describes the keys a profile may hold: the store each belongs to, its kind, group, default and
 * allowed range. Fixed keys are listed by full name, composed keys add one digit for a mode or
 * index, and prefixed keys accept any ending. FindProfileKey tries the three lists in that order
 * and returns one common description. The start-up checks in LoadPlayerPrefs act on these rows,
 * deleting an int outside its range and moving certain values to the store named here, so changing
 * a row changes what happens to existing profiles.
 */
#include "progression/profile_catalogue.h"

#include "progression/profile_keys.h"

#include <vector>

namespace cricket {
namespace {

constexpr ProfileStoreKind kPlain = ProfileStoreKind::Plain;
constexpr ProfileStoreKind kProt = ProfileStoreKind::Protected;

// The braces fill ProfileKeyInfo by position, and createdAtStart sits between the default and the
// range there, although it is the last parameter here. Keep that order in mind when adding a
// field.
ProfileKeyInfo Int(std::string_view name, ProfileStoreKind store, std::string_view group, int def, int min,
                   int max, bool createdAtStart = false) {
    return {std::string(name), store, ProfileValueKind::Int, group, def, createdAtStart, min, max};
}

// A balance or counter: never below 0, written as 0 at the first start when `created`.
ProfileKeyInfo Count(std::string_view name, std::string_view group, bool created = false) {
    return Int(name, kProt, group, 0, 0, INT_MAX, created);
}

// Unlike Switch, a Flag has the full int range, and CheckStoredValues does not examine its kind.
// Use it where a value other than 0 or 1 must not lead to removal.
ProfileKeyInfo Flag(std::string_view name, ProfileStoreKind store, std::string_view group) {
    return {std::string(name), store, ProfileValueKind::Flag, group, 0, false, INT_MIN, INT_MAX};
}

// A switch stored as 0 or 1.
ProfileKeyInfo Switch(std::string_view name, ProfileStoreKind store, std::string_view group, int def = 0) {
    // This is an ordinary Int row, so the start-up check applies: a stored 2 is deleted and the
    // key then reads as `def`.
    return Int(name, store, group, def, 0, 1);
}

// The default and the range mean nothing for text; they only fill the numeric fields of the row.
ProfileKeyInfo Text(std::string_view name, ProfileStoreKind store, std::string_view group) {
    return {std::string(name), store, ProfileValueKind::String, group, 0, false, INT_MIN, INT_MAX};
}

// Takes no store because records are kept in the protected one. The row carries no format;
// LoadPlayerPrefs::CheckRecordKey picks that by key.
ProfileKeyInfo Record(std::string_view name, std::string_view group) {
    return {std::string(name), kProt, ProfileValueKind::Record, group, 0, false, INT_MIN, INT_MAX};
}

// Milestone positions run over the 34 thresholds of the experience ladder.
constexpr int kLastMilestone = 33;
constexpr int kLanguageCount = 9;
// Calendar days count from 1, so dailyRewardDay runs from 1 to 30 and a stored 0 is removed and
// reads as 1.
constexpr int kCalendarDays = 30;
// remainingDays counts down to nothing, so both 0 and 7 are valid, eight values in all.
constexpr int kWelcomeBonusDays = 7;

// Builds the table once for FixedProfileKeys. The Count rows marked as created are the same keys
// that the loaders in LoadPlayerPrefs write as 0 when missing; change the mark here and the
// argument of LoadCount there together.
std::vector<ProfileKeyInfo> BuildFixedKeys() {
    using namespace prefkey;
    // The rows keep views of the group names, not copies. These locals view string literals, which
    // live for the whole program, so the rows stay valid after the return; a locally built string
    // would not.
    const std::string_view wallet = "wallet";
    const std::string_view xp = "experience";
    const std::string_view upgrades = "upgrades";
    const std::string_view settings = "settings";
    const std::string_view account = "account";
    const std::string_view rewards = "rewards";
    const std::string_view achievements = "achievements";
    const std::string_view modes = "modes";
    const std::string_view simulation = "simulation";
    const std::string_view internal = "internal";
    // Each default has to lie within its own range, since it replaces a removed value. A stored
    // MilestoneClaimedIndex of 34 is above 33 and reads as -1 again, which stays distinct from
    // position 0. The overs rows are plain counts, so a WCOvers of 12 passes here and is turned
    // into 3 only by PaymentProcess::StoredOversChoice. The default of AppVersionCode repeats
    // LoadPlayerPrefs::kBuildNumber, so the two change together.
    return {
        Count(userCoins, wallet, true),
        Count(userEarnedCoins, wallet, true),
        Count(userSpendCoins, wallet),
        Count(userTickets, wallet, true),
        Count(userEarnedTickets, wallet),
        Count(userSpendTickets, wallet),
        Count(userSpins, wallet, true),
        Count(ArcadeSixes, wallet, true),
        Count(prevSixCount, wallet),

        Count(userXP, xp, true),
        Count(userEarnedXP, xp, true),
        Count(arcadeXPs, xp),
        Count(userEarnedArcadeXP, xp),
        Count(weeklyXP, xp),
        Count(weeklyArcadeXP, xp),
        Int(XPMilestoneIndex, kProt, xp, 0, 0, kLastMilestone),
        Int(ArcadeXPMilestoneIndex, kProt, xp, 0, 0, kLastMilestone),
        Int(MilestoneClaimedIndex, kProt, xp, -1, -1, kLastMilestone),

        Count(powerGrade, upgrades, true),
        Count(controlGrade, upgrades, true),
        Count(agilityGrade, upgrades, true),
        Count(powerBSG, upgrades, true),
        Count(powerESG, upgrades, true),
        Count(controlBSG, upgrades, true),
        Count(controlESG, upgrades, true),
        Count(agilityBSG, upgrades, true),
        Count(agilityESG, upgrades, true),
        Flag(UpgradesSet, kProt, upgrades),

        Record(Settings, settings),
        Record(QuickPlayTeams, settings),
        Switch(InstallationPopup, kPlain, settings),
        Switch(GDPRClicked, kPlain, settings),
        Switch(Localization, kPlain, settings),
        Switch(GuideBattingSeen, kPlain, settings),
        Switch(GuideBowlingSeen, kPlain, settings),
        Switch(DrawingDetail, kPlain, settings),
        Int(LastUsedLanguage, kPlain, settings, 1, 0, kLanguageCount - 1),
        Int(AppVersionCode, kPlain, settings, 18, 0, INT_MAX, true),
        Switch(LoftMeterAdded, kPlain, settings),
        Switch(newUser, kProt, settings),
        Switch(profileStarted, kPlain, settings),
        Switch(FirstTimeSpin, kProt, settings),
        Switch(FirstDailyClaim, kProt, settings),

        Int(GetUserId, kProt, account, 0, 0, INT_MAX),
        Int(GuestUserId, kProt, account, -1, -1, INT_MAX),
        Int(userStatus, kPlain, account, 0, 0, 2),
        // The paid entitlement and the one-time reward guard: protected, so they cannot be set by hand.
        Switch(ud_removeads, kProt, account),
        Switch(AdsRemoved, kProt, account),
        Switch(ClaimedBetaReward, kProt, account),
        Switch(removeads, kPlain, account),
        Int(weekNumber, kPlain, account, 1, 0, INT_MAX),
        Int(prefPushRegistered, kPlain, account, 0, 0, INT_MAX),
        Text(prefGoogleName, kPlain, account),
        Text(prefGoogleUserID, kPlain, account),
        Switch(prefGoogleAuthenticated, kPlain, account),
        Switch(firstTimeSignIn, kPlain, account),
        Switch(prefFirstTimeGuestUser, kPlain, account, 1),

        Int(dailyRewardDay, kProt, rewards, 1, 1, kCalendarDays),
        Switch(NewCheckin, kProt, rewards),
        Int(remainingDays, kProt, rewards, 0, 0, kWelcomeBonusDays),
        Switch(Bonus7daysynced, kProt, rewards),
        Flag(freeSpinTimer, kProt, rewards),
        Text(ubFreeSpin, kProt, rewards),
        Flag(doubleRewards, kProt, rewards),
        Text(ubDoubleRewards, kProt, rewards),
        Flag(freeEntry, kProt, rewards),
        Text(ubFreeEntry, kProt, rewards),
        Text(DailyRewards, kProt, rewards),
        Text(SevenDayRewards, kProt, rewards),

        Count(CounterCentury, achievements),
        Count(CounterPlayerDuckOut, achievements),
        Count(partnershipXpGained, achievements),
        Text(achDetails, kProt, achievements),
        Text(kitDetails, kProt, achievements),
        Text(toUpdateAchDetails, kProt, achievements),
        Text(toUpdateKitDetails, kProt, achievements),

        Record(SuperOverLevelDetail, modes),
        Switch(SOPaid, kProt, modes),
        Count(SOMyTeamIndex, modes),
        Count(SOOppTeamIndex, modes),
        Text(SuperOverDetail, kProt, modes),
        Text(superoverPlayerDetails, kProt, modes),
        Record(ChaseTargetLevelDetail, modes),
        Int(CTMainArray, kProt, modes, 0, INT_MIN, INT_MAX),
        Switch(ctWonMatch, kProt, modes, 1),
        Switch(CTPaid, kProt, modes),
        Text(ChaseTargetDetail, kProt, modes),
        Text(chasetargetPlayerDetails, kProt, modes),
        Text(tour, kProt, modes),
        Text(tstatus, kProt, modes),
        Text(worldcup, kProt, modes),
        Text(wcplayoff, kProt, modes),
        Text(WCPointsTable, kProt, modes),
        Count(WCLeagueMatchIndex, modes),
        Count(WCOvers, modes),
        Switch(WCPaid, kProt, modes),
        Switch(WCTeamsSelected, kProt, modes),
        Switch(T20Paid, kProt, modes),
        Switch(T20TeamsSelected, kProt, modes),
        Text(NPLIndiaLeague, kProt, modes),
        Count(NPLIndiaLeagueMatchIndex, modes),
        Text(NPLIndiaPlayOff, kProt, modes),
        Text(NPLIndiaPointsTable, kProt, modes),
        Text(NPLPakistanLeague, kProt, modes),
        Count(NPLPakistanLeagueMatchIndex, modes),
        Text(NPLPakistanPlayOff, kProt, modes),
        Text(NPLPakistanPointsTable, kProt, modes),
        Text(NplAUS, kProt, modes),
        Count(NPLAustraliaLeagueMatchIndex, modes),
        Text(NplAustraliaPlayoff, kProt, modes),
        Text(NPLAustraliaPointsTable, kProt, modes),
        Count(NPLOvers, modes),
        Count(PAKOvers, modes),
        Count(AUSOvers, modes),
        Switch(NPLPaid, kProt, modes),
        Switch(PAKPaid, kProt, modes),
        Switch(AUSPaid, kProt, modes),
        Switch(NPLTeamsSelected, kProt, modes),
        Switch(PAKTeamsSelected, kProt, modes),
        Switch(AUSTeamsSelected, kProt, modes),
        Switch(TeamsSelected, kProt, modes),
        Int(userLastPlayed, kPlain, modes, 0, 0, 3),
        Count(QPOvers, modes),
        Count(T20Overs, modes),
        Count(SuperOverOvers, modes),
        Count(SuperChaseOvers, modes),
        Count(TwoPlayerOvers, modes),
        Text(Exhibition, kProt, modes),
        Text(Tournament, kProt, modes),
        Text(TourNplIndia, kProt, modes),
        Text(TourNplPak, kProt, modes),
        Text(TourNplAus, kProt, modes),
        Text(TourWC, kProt, modes),
        Text(SuperOverBat, kProt, modes),
        Text(SuperOverBowl, kProt, modes),
        Text(SuperChase, kProt, modes),
        Text(TestMatch, kProt, modes),
        Text(LastPaidMatch, kProt, modes),
        Switch(QPPaid, kProt, modes),
        Text(teamlistWC, kProt, modes),
        Text(teamlistNPL, kProt, modes),
        Text(teamlistPak, kProt, modes),
        Text(teamlistAus, kProt, modes),
        Text(teamlistTM, kProt, modes),
        Text(teamlistArcade, kProt, modes),
        Text(teamlist, kProt, modes),
        Text(exdiff, kProt, modes),
        // Read by team selection from the protected store, as every mode's difficulty is.
        Text(npldiff, kProt, modes),
        Text(pakdiff, kProt, modes),
        Text(ausdiff, kProt, modes),
        Text(tourdiff, kProt, modes),
        Text(wcdiff, kProt, modes),
        Text(ETM, kProt, modes),
        Text(TTM, kProt, modes),
        Text(TMTI, kProt, modes),
        Text(nplindiamti, kProt, modes),
        Text(pakmti, kProt, modes),
        Text(ausmti, kProt, modes),
        Text(somti, kProt, modes),
        Text(scmti, kProt, modes),
        Text(wmti, kProt, modes),
        Count(TMOvers, modes),
        Flag(ShowTMGO, kProt, modes),
        Text(AshesInfo, kPlain, modes),
        Text(testinfo, kPlain, modes),
        Flag(TestMatchReset, kPlain, modes),
        Text(multiplayerteamlist, kPlain, modes),

        Count(newUserEdgeCount, simulation),
        // The match keeps its memory in the protected store.
        Switch(drs, kProt, simulation),
        Int(CTBowler, kProt, simulation, 0, 0, 2),
        Switch(WC, kPlain, simulation),

        Switch(SignOutPending, kProt, internal),
        Switch(SignOutKeptConsent, kProt, internal),
    };
}

const std::vector<ComposedKeyInfo>& Composed() {
    // The lambda runs once, on the first call, and the static vector keeps the rows alive for the
    // spans handed out later.
    static const std::vector<ComposedKeyInfo> keys = [] {
        std::vector<ComposedKeyInfo> out;
        // The `true` puts the mode digit in front of the name. One row therefore stands for one
        // key per play mode.
        auto count = [&](std::string_view name, std::string_view group) {
            out.push_back({name, true, kProt, ProfileValueKind::Int, group, 0, INT_MAX});
        };
        // The full int range means that no stored number counts as out of range for these keys.
        auto flag = [&](std::string_view name) {
            out.push_back({name, true, kProt, ProfileValueKind::Flag, "achievements", INT_MIN, INT_MAX});
        };
        // Listed as a count so that a negative amount is removed before CheckForRefund reads it;
        // with "3Refund" at -5, nothing is paid.
        count(modekey::Refund, "wallet");
        for (std::string_view name :
             {modekey::CounterFour, modekey::CounterSix, modekey::CounterOppSix, modekey::CounterDot,
              modekey::CounterMaiden, modekey::CounterWicketBowled, modekey::CounterWicketCatch,
              modekey::CounterWicketOthers, modekey::CounterFifty, modekey::CounterCentury,
              modekey::CounterPlayerDuckOut, modekey::CounterPerOversPlayed, modekey::contfour,
              modekey::contsix, modekey::contwik})
            count(name, "achievements");
        for (std::string_view name : {modekey::threeWides, modekey::duckout, modekey::firstwicket,
                                      modekey::lastball, modekey::lastwicket, modekey::aifirstsix})
            flag(name);
        // Here the digit follows the name, so these rows are pushed directly with `false` instead
        // of going through the helpers above.
        for (std::string_view name :
             {indexkey::perMatchEdgeCount, indexkey::stumpBallCount, indexkey::bowlerBowlStraight})
            out.push_back({name, false, kProt, ProfileValueKind::Int, "simulation", 0, INT_MAX});
        return out;
    }();
    return keys;
}

} // namespace

std::span<const ProfileKeyInfo> FixedProfileKeys() {
    // A local static is built on first use, so the table is ready even for a caller that runs
    // during static initialisation. The span does not own the rows, so the vector must stay
    // static.
    static const std::vector<ProfileKeyInfo> keys = BuildFixedKeys();
    return keys;
}

std::span<const ComposedKeyInfo> ComposedProfileKeys() {
    return Composed();
}

std::span<const PrefixedKeyInfo> PrefixedProfileKeys() {
    // A reference list index, found again whenever the stored one no longer fits.
    static const PrefixedKeyInfo keys[] = {
        {prefixkey::TextIndex, kPlain, ProfileValueKind::Int, "internal", 0, INT_MAX},
    };
    return keys;
}

namespace detail {

// Turns a composed row and one index into a full description: "Refund" with index 3 and the mode
// first becomes "3Refund". The index is not checked here; FindProfileKey passes only values from 0
// up to, but not including, kPlayModeCount.
ProfileKeyInfo SpellOut(const ComposedKeyInfo& composed, int index) {
    ProfileKeyInfo info;
    info.name = composed.modeFirst ? ModeKey(index, composed.name) : IndexedKey(composed.name, index);
    info.store = composed.store;
    info.kind = composed.kind;
    info.group = composed.group;
    // Composed rows carry no default, so 0 is used unless the range starts above it. A flag, whose
    // range starts at INT_MIN, also gets 0.
    info.defaultInt = composed.min > 0 ? composed.min : 0;
    info.min = composed.min;
    info.max = composed.max;
    return info;
}

} // namespace detail

// Looks the key up by exact match in the fixed list, then by its digit, then by prefix, and
// returns a copy the caller owns. The fixed list is scanned in order, so the cost grows with the
// table. A key that fits no list gives nullopt, and MoveStrayValues then leaves it alone.
std::optional<ProfileKeyInfo> FindProfileKey(std::string_view key) {
    for (const ProfileKeyInfo& info : FixedProfileKeys())
        if (info.name == key) return info;
    // The shortest composed key is one digit and one letter. This test also makes sure front() and
    // back() are not called on an empty key.
    if (key.size() < 2) return std::nullopt;
    for (const ComposedKeyInfo& composed : ComposedProfileKeys()) {
        if (composed.modeFirst) {
            const char digit = key.front();
            // "3Refund" splits into mode 3 and "Refund", while "Refund" alone fails the digit
            // test. The mode is a single character, so kPlayModeCount must not exceed 10 for this
            // and for the trailing digit below.
            if (digit >= '0' && digit < '0' + kPlayModeCount && key.substr(1) == composed.name)
                return detail::SpellOut(composed, digit - '0');
        } else if (key.size() == composed.name.size() + 1 &&
                   key.substr(0, composed.name.size()) == composed.name) {
            const char digit = key.back();
            if (digit >= '0' && digit < '0' + kPlayModeCount) return detail::SpellOut(composed, digit - '0');
        }
    }
    for (const PrefixedKeyInfo& prefixed : PrefixedProfileKeys()) {
        // The bare prefix is not a key; at least one character must follow it. The ending is not
        // examined, and the whole key becomes the name.
        if (key.size() <= prefixed.prefix.size() || !key.starts_with(prefixed.prefix)) continue;
        ProfileKeyInfo info;
        info.name = std::string(key);
        info.store = prefixed.store;
        info.kind = prefixed.kind;
        info.group = prefixed.group;
        info.defaultInt = prefixed.min > 0 ? prefixed.min : 0;
        info.min = prefixed.min;
        info.max = prefixed.max;
        return info;
    }
    return std::nullopt;
}

// Gives the wording used in log lines, such as those of MoveStrayValues. Any kind other than Plain
// reads as protected, so a third store would need a case of its own.
std::string_view StoreName(ProfileStoreKind store) {
    return store == ProfileStoreKind::Plain ? "plain" : "protected";
}

std::string_view KindName(ProfileValueKind kind) {
    // There is no default label, which lets a compiler warn when a new kind has no case.
    switch (kind) {
    case ProfileValueKind::Int:
        return "int";
    case ProfileValueKind::Flag:
        return "flag";
    case ProfileValueKind::String:
        return "text";
    case ProfileValueKind::Record:
        return "record";
    }
    // Reached only when the value matches none of the four kinds above.
    return "int";
}

} // namespace cricket
