#pragma once

#include "core/records/play_mode.h"

#include <string>
#include <string_view>

// The names of the player's profile values. Which store holds each, its type, default and accepted range
// are in profile_catalogue.h; this header only names them, so that every page can include it cheaply.
namespace cricket {

namespace prefkey {

// Wallet, experience and counters (protected).
inline constexpr std::string_view userCoins = "userCoins";
// The balance, earned and spend names are separate keys with nothing in them to tie one to
// another, so code that changes coins has to write each value it means to change. The same
// three-way pattern repeats for tickets.
inline constexpr std::string_view userEarnedCoins = "userEarnedCoins";
// The stored text says "Spend", not "Spent", here and for tickets. Correcting the spelling would
// name a different, empty value.
inline constexpr std::string_view userSpendCoins = "userSpendCoins";
inline constexpr std::string_view userTickets = "userTickets";
inline constexpr std::string_view userEarnedTickets = "userEarnedTickets";
inline constexpr std::string_view userSpendTickets = "userSpendTickets";
inline constexpr std::string_view userXP = "userXP";
inline constexpr std::string_view userEarnedXP = "userEarnedXP";
// Plural here but singular in userEarnedArcadeXP and weeklyArcadeXP, so the arcade names cannot be
// formed from one another by adding a prefix.
inline constexpr std::string_view arcadeXPs = "arcadeXPs";
inline constexpr std::string_view userEarnedArcadeXP = "userEarnedArcadeXP";
inline constexpr std::string_view weeklyXP = "weeklyXP";
inline constexpr std::string_view weeklyArcadeXP = "weeklyArcadeXP";
inline constexpr std::string_view XPMilestoneIndex = "XPMilestoneIndex";
// Contains the whole of XPMilestoneIndex as its ending. Keys must be matched from end to end,
// because a search by suffix would take this one for the other.
inline constexpr std::string_view ArcadeXPMilestoneIndex = "ArcadeXPMilestoneIndex";
inline constexpr std::string_view MilestoneClaimedIndex = "MilestoneClaimedIndex";
inline constexpr std::string_view userSpins = "userSpins";
inline constexpr std::string_view ArcadeSixes = "ArcadeSixes";
inline constexpr std::string_view prevSixCount = "prevSixCount";

// Upgrades (protected).
inline constexpr std::string_view powerGrade = "powerGrade";
// Nine upgrade names come from three stems, power, control and agility, each with the endings
// Grade, BSG and ESG. A new stem would need all three endings to fit the pattern.
inline constexpr std::string_view controlGrade = "controlGrade";
inline constexpr std::string_view agilityGrade = "agilityGrade";
inline constexpr std::string_view powerBSG = "powerBSG";
inline constexpr std::string_view powerESG = "powerESG";
inline constexpr std::string_view controlBSG = "controlBSG";
inline constexpr std::string_view controlESG = "controlESG";
inline constexpr std::string_view agilityBSG = "agilityBSG";
inline constexpr std::string_view agilityESG = "agilityESG";
inline constexpr std::string_view UpgradesSet = "UpgradesSet";

// Settings and first-run flags.
inline constexpr std::string_view Settings = "Settings";
inline constexpr std::string_view QuickPlayTeams = "QuickPlayTeams";
inline constexpr std::string_view InstallationPopup = "InstallationPopup";
inline constexpr std::string_view GDPRClicked = "GDPRClicked";
inline constexpr std::string_view Localization = "Localization";
inline constexpr std::string_view LastUsedLanguage = "LastUsedLanguage";
inline constexpr std::string_view AppVersionCode = "AppVersionCode";
inline constexpr std::string_view LoftMeterAdded = "LoftMeterAdded";
inline constexpr std::string_view ClaimedBetaReward = "ClaimedBetaReward";
inline constexpr std::string_view newUser = "newUser";
// Plain: set once this folder has had a profile. The welcome gift is paid only where it is missing, so a
// protected store that is lost or cannot be opened never counts as a first start (and pays the gift again).
inline constexpr std::string_view profileStarted = "profileStarted";
inline constexpr std::string_view FirstTimeSpin = "FirstTimeSpin";
inline constexpr std::string_view FirstDailyClaim = "FirstDailyClaim";
// 1 once the first-match guide showed its batting pages, and its bowling pages (plain store).
inline constexpr std::string_view GuideBattingSeen = "GuideBattingSeen";
inline constexpr std::string_view GuideBowlingSeen = "GuideBowlingSeen";
// Plain: 1 when the player chose fast drawing over sharp in the settings.
inline constexpr std::string_view DrawingDetail = "DrawingDetail";

// Account and server.
inline constexpr std::string_view GetUserId = "GetUserId";
// GetUserId, in spite of its verb, is a stored value like this one and not a call. The two are
// separate keys, so setting one leaves the other as it was.
inline constexpr std::string_view GuestUserId = "GuestUserId";
inline constexpr std::string_view userStatus = "userStatus";
inline constexpr std::string_view ud_removeads = "ud_removeads";
// Three keys with nearly the same wording exist side by side: ud_removeads, AdsRemoved and
// removeads. The last is also the tail of the first, so only a comparison of the full text tells
// them apart.
inline constexpr std::string_view AdsRemoved = "AdsRemoved";
inline constexpr std::string_view removeads = "removeads";
inline constexpr std::string_view weekNumber = "weekNumber";
inline constexpr std::string_view prefPushRegistered = "prefPushRegistered";
// The "pref" at the front is part of the stored text, not a marker to strip. Its neighbour
// firstTimeSignIn goes without it, so the prefix cannot be assumed for the account values either.
inline constexpr std::string_view prefGoogleName = "prefGoogleName";
inline constexpr std::string_view prefGoogleUserID = "prefGoogleUserID";
inline constexpr std::string_view prefGoogleAuthenticated = "prefGoogleAuthenticated";
inline constexpr std::string_view firstTimeSignIn = "firstTimeSignIn";
inline constexpr std::string_view prefFirstTimeGuestUser = "prefFirstTimeGuestUser";

// Rewards and timers (protected).
inline constexpr std::string_view dailyRewardDay = "dailyRewardDay";
inline constexpr std::string_view NewCheckin = "NewCheckin";
inline constexpr std::string_view remainingDays = "remainingDays";
inline constexpr std::string_view Bonus7daysynced = "Bonus7daysynced";
inline constexpr std::string_view freeSpinTimer = "freeSpinTimer";
// The "ub" names capitalise the word that follows, and their partners do not line up exactly:
// doubleRewards goes with ubDoubleRewards, but freeSpinTimer has an ending that ubFreeSpin lacks.
// Use the constants instead of building one name from the other.
inline constexpr std::string_view ubFreeSpin = "ubFreeSpin";
inline constexpr std::string_view doubleRewards = "doubleRewards";
inline constexpr std::string_view ubDoubleRewards = "ubDoubleRewards";
inline constexpr std::string_view freeEntry = "freeEntry";
inline constexpr std::string_view ubFreeEntry = "ubFreeEntry";
inline constexpr std::string_view DailyRewards = "DailyRewards";
inline constexpr std::string_view SevenDayRewards = "SevenDayRewards";

// Achievements and kits, not per mode (protected).
inline constexpr std::string_view CounterCentury = "CounterCentury";
// CounterPlayerDuckOut is a whole key, unlike modekey::duckout, which needs a mode digit before
// it.
inline constexpr std::string_view CounterPlayerDuckOut = "CounterPlayerDuckOut";
inline constexpr std::string_view partnershipXpGained = "partnershipXpGained";
inline constexpr std::string_view achDetails = "achDetails";
inline constexpr std::string_view kitDetails = "kitDetails";
// Putting "toUpdate" before achDetails also turns its first letter into a capital, so simple
// concatenation would give "toUpdateachDetails", a key that nothing here defines. The kit pair
// behaves the same way.
inline constexpr std::string_view toUpdateAchDetails = "toUpdateAchDetails";
inline constexpr std::string_view toUpdateKitDetails = "toUpdateKitDetails";

// Mode progress and payments.
inline constexpr std::string_view SuperOverLevelDetail = "SuperOverLevelDetail";
inline constexpr std::string_view SOPaid = "SOPaid";
inline constexpr std::string_view SOMyTeamIndex = "SOMyTeamIndex";
inline constexpr std::string_view SOOppTeamIndex = "SOOppTeamIndex";
inline constexpr std::string_view SuperOverDetail = "SuperOverDetail";
inline constexpr std::string_view superoverPlayerDetails = "superoverPlayerDetails";
inline constexpr std::string_view ChaseTargetLevelDetail = "ChaseTargetLevelDetail";
inline constexpr std::string_view CTMainArray = "CTMainArray";
inline constexpr std::string_view ctWonMatch = "ctWonMatch";
inline constexpr std::string_view CTPaid = "CTPaid";
inline constexpr std::string_view ChaseTargetDetail = "ChaseTargetDetail";
inline constexpr std::string_view chasetargetPlayerDetails = "chasetargetPlayerDetails";
inline constexpr std::string_view tour = "tour";
inline constexpr std::string_view tstatus = "tstatus";
inline constexpr std::string_view worldcup = "worldcup";
inline constexpr std::string_view wcplayoff = "wcplayoff";
inline constexpr std::string_view WCPointsTable = "WCPointsTable";
inline constexpr std::string_view WCLeagueMatchIndex = "WCLeagueMatchIndex";
inline constexpr std::string_view WCOvers = "WCOvers";
inline constexpr std::string_view WCPaid = "WCPaid";
inline constexpr std::string_view WCTeamsSelected = "WCTeamsSelected";
inline constexpr std::string_view T20Paid = "T20Paid";
inline constexpr std::string_view T20TeamsSelected = "T20TeamsSelected";
inline constexpr std::string_view NPLIndiaLeague = "NPLIndiaLeague";
inline constexpr std::string_view NPLIndiaLeagueMatchIndex = "NPLIndiaLeagueMatchIndex";
inline constexpr std::string_view NPLIndiaPlayOff = "NPLIndiaPlayOff";
inline constexpr std::string_view NPLIndiaPointsTable = "NPLIndiaPointsTable";
inline constexpr std::string_view NPLPakistanLeague = "NPLPakistanLeague";
inline constexpr std::string_view NPLPakistanLeagueMatchIndex = "NPLPakistanLeagueMatchIndex";
inline constexpr std::string_view NPLPakistanPlayOff = "NPLPakistanPlayOff";
inline constexpr std::string_view NPLPakistanPointsTable = "NPLPakistanPointsTable";
inline constexpr std::string_view NplAUS = "NplAUS";
inline constexpr std::string_view NPLAustraliaLeagueMatchIndex = "NPLAustraliaLeagueMatchIndex";
inline constexpr std::string_view NplAustraliaPlayoff = "NplAustraliaPlayoff";
inline constexpr std::string_view NPLAustraliaPointsTable = "NPLAustraliaPointsTable";
inline constexpr std::string_view NPLOvers = "NPLOvers";
inline constexpr std::string_view PAKOvers = "PAKOvers";
inline constexpr std::string_view AUSOvers = "AUSOvers";
inline constexpr std::string_view NPLPaid = "NPLPaid";
inline constexpr std::string_view PAKPaid = "PAKPaid";
inline constexpr std::string_view AUSPaid = "AUSPaid";
inline constexpr std::string_view NPLTeamsSelected = "NPLTeamsSelected";
inline constexpr std::string_view PAKTeamsSelected = "PAKTeamsSelected";
inline constexpr std::string_view AUSTeamsSelected = "AUSTeamsSelected";
inline constexpr std::string_view TeamsSelected = "TeamsSelected";
// The last mode entered from team selection: 1 quick match, 2 T20 tournament, 3 world cup (plain store).
inline constexpr std::string_view userLastPlayed = "userLastPlayed";
// The overs choice of the modes that have no key of their own above.
inline constexpr std::string_view QPOvers = "QPOvers";
inline constexpr std::string_view T20Overs = "T20Overs";
inline constexpr std::string_view SuperOverOvers = "SC";
inline constexpr std::string_view SuperChaseOvers = "SO";
inline constexpr std::string_view TwoPlayerOvers = "MP";
// The in-progress match of each mode, as AutoSave writes it.
inline constexpr std::string_view Exhibition = "Exhibition";
inline constexpr std::string_view Tournament = "Tournament";
inline constexpr std::string_view TourNplIndia = "Tour-NPLINDIA";
inline constexpr std::string_view TourNplPak = "Tour-NPLPAK";
inline constexpr std::string_view TourNplAus = "Tour-NPLAUS";
inline constexpr std::string_view TourWC = "Tour-WC";
inline constexpr std::string_view SuperOverBat = "SuperOverbat";
inline constexpr std::string_view SuperOverBowl = "SuperOverbowl";
inline constexpr std::string_view SuperChase = "SuperChase";
inline constexpr std::string_view TestMatch = "TestMatch";
// The token of the last match paid out, so that a result page shown again pays nothing more.
inline constexpr std::string_view LastPaidMatch = "LastPaidMatch";
inline constexpr std::string_view QPPaid = "QPPaid";
inline constexpr std::string_view teamlistWC = "teamlistWC";
inline constexpr std::string_view teamlistNPL = "teamlistNPL";
inline constexpr std::string_view teamlistPak = "teamlistPak";
inline constexpr std::string_view teamlistAus = "teamlistAus";
inline constexpr std::string_view teamlistTM = "teamlistTM";
inline constexpr std::string_view teamlistArcade = "teamlistArcade";
inline constexpr std::string_view teamlist = "teamlist";
inline constexpr std::string_view exdiff = "exdiff";
inline constexpr std::string_view npldiff = "npldiff";
inline constexpr std::string_view pakdiff = "pakdiff";
inline constexpr std::string_view ausdiff = "ausdiff";
inline constexpr std::string_view tourdiff = "tourdiff";
inline constexpr std::string_view wcdiff = "wcdiff";
inline constexpr std::string_view ETM = "ETM";
inline constexpr std::string_view TTM = "TTM";
inline constexpr std::string_view TMTI = "TMTI";
inline constexpr std::string_view nplindiamti = "nplindiamti";
inline constexpr std::string_view pakmti = "pakmti";
inline constexpr std::string_view ausmti = "ausmti";
inline constexpr std::string_view somti = "somti";
inline constexpr std::string_view scmti = "scmti";
inline constexpr std::string_view wmti = "wmti";
inline constexpr std::string_view TMOvers = "TMOvers";
inline constexpr std::string_view ShowTMGO = "ShowTMGO";
inline constexpr std::string_view AshesInfo = "AshesInfo";
inline constexpr std::string_view testinfo = "testinfo";
inline constexpr std::string_view TestMatchReset = "TestMatchReset";
inline constexpr std::string_view multiplayerteamlist = "multiplayerteamlist";

// Simulation memory.
inline constexpr std::string_view newUserEdgeCount = "newUserEdgeCount";
// The simulation values named here are single ones. Counts kept per index, such as
// perMatchEdgeCount, are in indexkey and need IndexedKey.
inline constexpr std::string_view drs = "drs";
inline constexpr std::string_view CTBowler = "CTBowler";
inline constexpr std::string_view WC = "WC";

// A sign-out that was committed to the protected store but whose plain-store half may not be written yet
// (1 while pending), and whether consent was kept (1) or not (0).
inline constexpr std::string_view SignOutPending = "SignOutPending";
// Goes together with SignOutPending: it keeps the consent choice so that a sign-out finished later
// can treat the plain store the way the player's choice requires. On its own a 0 says little,
// since 0 is also an answer.
inline constexpr std::string_view SignOutKeptConsent = "SignOutKeptConsent";

} // namespace prefkey

// Names that follow a play mode digit ("2Refund", "0CounterFour").
namespace modekey {
inline constexpr std::string_view Refund = "Refund";
inline constexpr std::string_view CounterFour = "CounterFour";
inline constexpr std::string_view CounterSix = "CounterSix";
inline constexpr std::string_view CounterOppSix = "CounterOppSix";
inline constexpr std::string_view CounterDot = "CounterDot";
inline constexpr std::string_view CounterMaiden = "CounterMaiden";
inline constexpr std::string_view CounterWicketBowled = "CounterWicketBowled";
inline constexpr std::string_view CounterWicketCatch = "CounterWicketCatch";
inline constexpr std::string_view CounterWicketOthers = "CounterWicketOthers";
inline constexpr std::string_view CounterFifty = "CounterFifty";
inline constexpr std::string_view CounterCentury = "CounterCentury";
inline constexpr std::string_view CounterPlayerDuckOut = "CounterPlayerDuckOut";
inline constexpr std::string_view CounterPerOversPlayed = "CounterPerOversPlayed";
inline constexpr std::string_view contfour = "contfour";
inline constexpr std::string_view contsix = "contsix";
inline constexpr std::string_view contwik = "contwik";
// The constant is spelled out because a C++ identifier cannot begin with a digit. In mode 2 the
// full key is "23wides", which is mode 2 followed by "3wides" and not mode 23, so a parser must
// take one digit and no more.
inline constexpr std::string_view threeWides = "3wides";
inline constexpr std::string_view duckout = "duckout";
inline constexpr std::string_view firstwicket = "firstwicket";
inline constexpr std::string_view lastball = "lastball";
inline constexpr std::string_view lastwicket = "lastwicket";
inline constexpr std::string_view aifirstsix = "aifirstsix";
} // namespace modekey

// Names that a decimal index follows ("perMatchEdgeCount3").
namespace indexkey {
// These three names end in a letter, so the number at the tail can be read back without doubt:
// "stumpBallCount12" is index 12. ForEachProfileKey numbers every composed entry from 0 to
// kPlayModeCount - 1, whichever side the number is on, so a change to the mode count also changes
// which indexed keys it lists.
inline constexpr std::string_view perMatchEdgeCount = "perMatchEdgeCount";
inline constexpr std::string_view stumpBallCount = "stumpBallCount";
inline constexpr std::string_view bowlerBowlStraight = "bowlerBowlStraight";
} // namespace indexkey

// Names that any text follows: the localisation's cache of where a design-time text sits in the reference
// list ("TextIndex:PLAY"), kept in the plain store.
namespace prefixkey {
inline constexpr std::string_view TextIndex = "TextIndex:";
} // namespace prefixkey

// Texts that follow an achievement's name ("Centurion Coins"); the trigger is followed by a play mode digit.
namespace achievementkey {
// The leading space belongs to the key. Without it "Centurion" would give "CenturionCoins", which
// does not match the stored "Centurion Coins", and AchievementKey adds no space of its own.
inline constexpr std::string_view Coins = " Coins";
inline constexpr std::string_view Level = " Level";
inline constexpr std::string_view Limit = " Limit";
inline constexpr std::string_view ClaimedAt = " ClaimedAt";
inline constexpr std::string_view ReachedMax = " ReachedMax";
inline constexpr std::string_view Popup = " Popup";
// AchievementTriggerKey adds this text and then the mode, so "Centurion" in mode 2 gives
// "Centurion Trigger2". Passing it to AchievementKey instead leaves out the digit and names a
// different key.
inline constexpr std::string_view Trigger = " Trigger";
} // namespace achievementkey

// "<mode><name>", for example ModeKey(2, modekey::Refund) is "2Refund".
std::string ModeKey(int playMode, std::string_view name);
// "<name><index>", for example IndexedKey(indexkey::stumpBallCount, 3) is "stumpBallCount3".
std::string IndexedKey(std::string_view name, int index);
// "<achievement><suffix>", for example "Centurion Coins".
std::string AchievementKey(std::string_view achievement, std::string_view suffix);
// "<achievement> Trigger<mode>".
std::string AchievementTriggerKey(std::string_view achievement, int playMode);

} // namespace cricket
