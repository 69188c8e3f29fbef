// The rebowl offer: after certain deliveries the user may watch an advert to have the ball bowled again.
// Each kind is offered while the profile has no key for it and taken at most once a match.
#include "core/controller/controller.h"
#include "core/game_model.h"
#include "core/game_model_internal.h"
#include "core/records/play_mode.h"
#include "platform/log.h"

#include <algorithm>

namespace cricket {
namespace {

constexpr const char* kTag = "match";

// Compares the text itself, not the pointers, because a string_view is matched against each
// literal in kOfferKinds.
bool KnownOfferKind(std::string_view kind) {
    return std::find(kOfferKinds.begin(), kOfferKinds.end(), kind) != kOfferKinds.end();
}

} // namespace

// Raises at most one offer for a delivery that took runs. The wide and six branches exclude each
// other, and the last-ball branch runs only while RVStatus is empty. runsBefore and ballsBefore
// must be the totals without this delivery, since its own runs are added below.
void GameModel::EvaluateRunsOffers(const DeliveryReport& r, int runsBefore, int ballsBefore) {
    MatchProfile& profile = *services_.profile;
    const int mode = CONTROLLER::PlayModeSelected;
    const bool legal = r.validBall == 1;
    // A ball that isn't legal also counts as a wide when WideBall() is false, provided the bowler
    // didn't overstep and canCountBall is 0.
    const bool wide = !legal && (services_.ground->WideBall() ||
                                 (!services_.ground->OverStepBall() && r.canCountBall == 0));
    // The third, fifth ... wide of an over bowled by the user.
    if (!UserBats() && wide && r.isWicket == 0 && CONTROLLER::WideInAOver > 0 &&
        CONTROLLER::WideInAOver % 2 == 0 && !profile.HasKey(ModeKey("3wides"))) {
        RvRunsScored = r.extraRun;
        SetRVStatus("3wides");
    } else if (legal && r.runsScored == 6 && !UserBats() && CounterOppSix == 0 &&
               !profile.HasKey(ModeKey("aifirstsix"))) {
        RvRunsScored = 6;
        SetRVStatus("aifirstsix");
    }
    // The last ball of a chase that left the user 1 to 6 runs short; a ball that won the match is kept.
    if (RVStatus.empty() && (CONTROLLER::currentInnings == 1 || mode == PlayMode::kSuperChase) &&
        mode != PlayMode::kSuperOver && legal && UserBats() &&
        CONTROLLER::totalOvers * 6 == ballsBefore + 1) {
        // Reached only on the final ball: with 5 overs, ballsBefore must be 29. Chasing 151 from
        // 144 with 2 runs off this ball leaves 5, so the offer is made; a boundary six from 145
        // leaves 0 and none is made.
        const int stillNeeded = CONTROLLER::TargetToChase - (runsBefore + r.runsScored + r.extraRun);
        if (stillNeeded >= 1 && stillNeeded <= 6 && !profile.HasKey(ModeKey("lastball"))) {
            RvRunsScored = r.runsScored;
            SetRVStatus("lastball");
        }
    }
}

// Picks one kind by fixed priority: first wicket, last wicket, then duck. Only an accepted offer
// writes a key, so until "firstwicket" has been taken in this mode, every call chooses it and the
// later kinds aren't reached. With totalWickets 10, "lastwicket" needs 9 already down, as the
// wicket in question isn't counted yet. A null player simply leaves kind unset.
bool GameModel::EvaluateWicketOffers(int /*validBall*/, int batsmanOut) {
    MatchProfile& profile = *services_.profile;
    const TeamInfo& team = BattingTeamInfo();
    const char* kind = nullptr;
    if (!profile.HasKey(ModeKey("firstwicket"))) {
        kind = "firstwicket";
    } else if (team.currentMatchWickets == CONTROLLER::totalWickets - 1 &&
               !profile.HasKey(ModeKey("lastwicket"))) {
        kind = "lastwicket";
    } else if (const PlayerInfo* out = BattingPlayer(batsmanOut);
               out && out->BatsmanList.RunsScored == 0 && !profile.HasKey(ModeKey("duckout"))) {
        kind = "duckout";
    }
    if (!kind) return false;
    SetRVStatus(kind);
    return true;
}

// Opens an offer, except in a test match, where nothing changes. rebowlStatus runs from -1 (open)
// to 0 while a lapsed offer is being settled, 1 when the ball is bowled again, and 2 when closed.
// Resetting rebowled matters, because DisableRVPopUp ignores the offer while it is true.
void GameModel::SetRVStatus(std::string_view status) {
    if (CONTROLLER::PlayModeSelected == PlayMode::kTestMatch) return;
    RVStatus.assign(status);
    rebowlStatus = -1;
    rebowled = false;
    if (status == "aifirstsix") canShowAnimation = false;
    // Play runs at 30% speed while the offer stands; both DisableRVPopUp and an accepted rebowl
    // set it back to 1.
    services_.presentation->SetTimeScale(0.3f);
    services_.presentation->ShowRebowlOffer(
        services_.texts->GetText(UserBats() ? kRebowlBattingText : kRebowlBowlingText), *this);
}

// Parks the wicket's arguments and freezes play with a time scale of 0. DisableRVPopUp later hands
// the same six values to WicketBall, but only if shownRv is set, which isn't done here.
void GameModel::WicketChance(int validBall, int batsmanID, int wicketType, int bowlerID, int catcherID,
                             int batsmanOut) {
    vBall = validBall;
    bID = batsmanID;
    wType = wicketType;
    baID = bowlerID;
    cID = catcherID;
    bOut = batsmanOut;
    services_.presentation->SetTimeScale(0.0f);
}

// Settles an offer that wasn't taken and lets play go on. The guard makes repeated calls harmless,
// also after an accepted rebowl, which sets rebowled. A parked wicket ends in StartWicketSequence;
// without one, control goes straight to CheckForOverComplete.
void GameModel::DisableRVPopUp() {
    if (rebowled || rebowlStatus == 2) return;
    rebowlStatus = 0;
    services_.presentation->HideRebowlOffer();
    services_.presentation->SetTimeScale(1.0f);
    services_.scorecards->UpdateScoreboard();
    // Set before WicketBall runs, so that a nested call to this method stops at the guard and
    // can't count the wicket twice.
    rebowled = true;
    if (shownRv) {
        // The parked wicket now counts; rebowlStatus 0 keeps it from offering again.
        shownRv = false;
        WicketBall(vBall, bID, wType, baID, cID, bOut);
        CurrentBallUpdate(RvCanCount, RvExtras);
        rebowlStatus = 2;
        StartWicketSequence();
        return;
    }
    rebowlStatus = 2;
    CheckForOverComplete();
}

// Only asks for the advert; the delivery is taken back in RebowlLastBall. Without a connection the
// status stays -1, so the offer is still open for DisableRVPopUp to settle.
void GameModel::RebowlSelected() {
    if (rebowlStatus != -1) return;
    if (!services_.adverts->NetworkAvailable()) {
        platform::LogInfo(kTag, "no connection for the rebowl advert; the offer will lapse");
        return;
    }
    services_.adverts->ShowRewarded(8, *this);
}

void GameModel::RebowlLastBall() {
    // Only an open offer can be taken.
    if (rebowlStatus != -1) return;
    // RVStatus becomes part of a profile key below, so only the listed kinds may pass.
    if (!KnownOfferKind(RVStatus)) {
        platform::LogWarning(kTag, "unknown rebowl offer '", RVStatus, "' closed");
        RVStatus.clear();
        rebowlStatus = 2;
        services_.scorecards->UpdateBattingCard();
        services_.scorecards->UpdateBowlingCard();
        return;
    }
    // Must come before RVStatus is cleared at the end, as the kind forms the key. The snapshot
    // doesn't cover this key, so it outlasts the restore and stops the same kind being offered
    // again.
    services_.profile->SetInt(ModeKey(RVStatus), 1);
    services_.presentation->SetTimeScale(1.0f);
    services_.presentation->HideRebowlOffer();
    // Any value but -1 turns away a second call here, and rebowled does the same in
    // DisableRVPopUp. Clearing shownRv drops the parked wicket, which then never counts.
    rebowlStatus = 1;
    rebowled = true;
    shownRv = false;
    services_.ground->RebowlDelivery(templastBowledBall);
    // Every figure goes back to how it stood before the delivery.
    RestoreSnapshot();
    // Texts and cards are refreshed only after the restore, so that they show the figures from
    // before the delivery.
    RebuildTexts();
    CurrentBallUpdate(0, 0);
    MatchScorecards& cards = *services_.scorecards;
    // The ball goes out of the list before the list is saved; the other way round, the saved list
    // would still hold the withdrawn delivery.
    cards.RemoveLastBall();
    cards.SaveBallList();
    cards.UpdateScoreboard();
    cards.UpdateBattingCard();
    cards.UpdateBowlingCard();
    RVStatus.clear();
    awaitingNextStep_ = true;
    CheckForOverComplete();
}

// Copies what a delivery can change for one batsman, partly from BatsmanList and partly from the
// player itself. A figure added here must be added to Restore too, or it won't be taken back.
void BatsmanFigures::Take(const PlayerInfo& player) {
    const BatsmenInfo& b = player.BatsmanList;
    Status = b.Status;
    currPatnerShipRuns = b.currPatnerShipRuns;
    currPatnerShipBalls = b.currPatnerShipBalls;
    RunsScored = b.RunsScored;
    BallsPlayed = b.BallsPlayed;
    Fours = b.Fours;
    Sixes = b.Sixes;
    FOW = b.FOW;
    ConfidenceVal = player.ConfidenceVal;
    LoftMeterFillVal = player.LoftMeterFillVal;
    reachedHalfCentury = player.reachedHalfCentury;
    reachedCentury = player.reachedCentury;
    scoredHundredPlus = player.scoredHundredPlus;
}

// Mirror of Take. Status and FOW are included, so a batsman given out on the withdrawn ball gets
// his earlier state back.
void BatsmanFigures::Restore(PlayerInfo& player) const {
    BatsmenInfo& b = player.BatsmanList;
    b.Status = Status;
    b.currPatnerShipRuns = currPatnerShipRuns;
    b.currPatnerShipBalls = currPatnerShipBalls;
    b.RunsScored = RunsScored;
    b.BallsPlayed = BallsPlayed;
    b.Fours = Fours;
    b.Sixes = Sixes;
    b.FOW = FOW;
    player.ConfidenceVal = ConfidenceVal;
    player.LoftMeterFillVal = LoftMeterFillVal;
    player.reachedHalfCentury = reachedHalfCentury;
    player.reachedCentury = reachedCentury;
    player.scoredHundredPlus = scoredHundredPlus;
}

// Takes only the bowler's running figures; Restore below must cover the same five fields.
void BowlerFigures::Take(const BowlerInfo& bowler) {
    RunsGiven = bowler.RunsGiven;
    BallsBowled = bowler.BallsBowled;
    Maiden = bowler.Maiden;
    Wicket = bowler.Wicket;
    WicketsInBallCount = bowler.WicketsInBallCount;
}

void BowlerFigures::Restore(BowlerInfo& bowler) const {
    bowler.RunsGiven = RunsGiven;
    bowler.BallsBowled = BallsBowled;
    bowler.Maiden = Maiden;
    bowler.Wicket = Wicket;
    bowler.WicketsInBallCount = WicketsInBallCount;
}

// Keeps the match as it stands in the single snapshot_, overwriting the previous one. It has to
// run before the delivery changes any figure, because RestoreSnapshot can return only to the
// values seen here.
void GameModel::TakeSnapshot() {
    DeliverySnapshot& s = snapshot_;
    const TeamInfo& team = BattingTeamInfo();
    s.teamScores = team.currentMatchScores;
    s.teamBalls = team.currentMatchBalls;
    s.teamWickets = team.currentMatchWickets;
    s.teamExtras = team.currentMatchExtras;
    s.teamByes = team.currentMatchbyes;
    s.teamNoBalls = team.currentMatchNoball;
    s.teamWides = team.currentMatchWideBall;
    s.ballUpdate = team.ballUpdate;
    s.strikerId = CONTROLLER::StrikerIndex;
    s.nonStrikerId = CONTROLLER::NonStrikerIndex;
    // The next batsman is kept as well, since a wicket can bring him in. With 11 players,
    // NewBatsmanIndex 3 gives 4, while 10 gives -1 because nobody is left.
    s.incomingId = NewBatsmanIndex + 1 < static_cast<int>(team.PlayerList.size()) ? NewBatsmanIndex + 1 : -1;
    s.bowlerId = CONTROLLER::CurrentBowlerIndex;
    // Figures are stored with the player's id, so the restore finds the same player even after the
    // strike has changed. A null player is skipped here and there alike.
    if (const PlayerInfo* p = BattingPlayer(s.strikerId)) s.striker.Take(*p);
    if (const PlayerInfo* p = BattingPlayer(s.nonStrikerId)) s.nonStriker.Take(*p);
    if (const PlayerInfo* p = BattingPlayer(s.incomingId)) s.incoming.Take(*p);
    if (const PlayerInfo* p = BowlingPlayer(s.bowlerId)) s.bowler.Take(p->BowlerList);
    s.currentBall = currentBall;
    s.runsScoredInOver = runsScoredInOver;
    s.WicketsInOver = WicketsInOver;
    s.currentPartnership = currentPartnership;
    s.NewBatsmanIndex = NewBatsmanIndex;
    s.RunsInAOver = CONTROLLER::RunsInAOver;
    s.WideInAOver = CONTROLLER::WideInAOver;
    s.DotInAOver = CONTROLLER::DotInAOver;
    s.totalFours = CONTROLLER::totalFours;
    s.totalSixes = CONTROLLER::totalSixes;
    s.continousBoundaries = CONTROLLER::continousBoundaries;
    s.continousSixes = CONTROLLER::continousSixes;
    s.continousWickets = CONTROLLER::continousWickets;
    s.isFreeHitBall = CONTROLLER::isFreeHitBall;
    s.HattrickBall = CONTROLLER::HattrickBall;
    s.noBallFacedBatsmanId = CONTROLLER::noBallFacedBatsmanId;
    s.RunRate = CONTROLLER::RunRate;
    s.ReqRunRate = CONTROLLER::ReqRunRate;
    // Slot i belongs to entry i of kCounterFields; RestoreSnapshot relies on the same order.
    for (size_t i = 0; i < kCounterFields.size(); ++i)
        s.counters[i] = this->*kCounterFields[i].member;
    s.fourInOver = fourInOver;
    s.sixInOver = sixInOver;
    s.valid = true;
}

// Writes the kept figures back, or leaves everything untouched if no snapshot was taken. The
// batting team is looked up anew, so this must run before the sides change over; otherwise the
// figures would land on the wrong team.
void GameModel::RestoreSnapshot() {
    DeliverySnapshot& s = snapshot_;
    if (!s.valid) {
        platform::LogWarning(kTag, "no figures were kept before the delivery; nothing to take back");
        return;
    }
    TeamInfo& team = BattingTeamInfo();
    team.currentMatchScores = s.teamScores;
    team.currentMatchBalls = s.teamBalls;
    team.currentMatchWickets = s.teamWickets;
    team.currentMatchExtras = s.teamExtras;
    team.currentMatchbyes = s.teamByes;
    team.currentMatchNoball = s.teamNoBalls;
    team.currentMatchWideBall = s.teamWides;
    team.ballUpdate = s.ballUpdate;
    if (PlayerInfo* p = BattingPlayer(s.strikerId)) s.striker.Restore(*p);
    if (PlayerInfo* p = BattingPlayer(s.nonStrikerId)) s.nonStriker.Restore(*p);
    if (PlayerInfo* p = BattingPlayer(s.incomingId)) s.incoming.Restore(*p);
    if (PlayerInfo* p = BowlingPlayer(s.bowlerId)) s.bowler.Restore(p->BowlerList);
    // The indices go back along with the figures, undoing a change of strike or a new batsman at
    // the crease.
    CONTROLLER::StrikerIndex = s.strikerId;
    CONTROLLER::NonStrikerIndex = s.nonStrikerId;
    currentBall = s.currentBall;
    runsScoredInOver = s.runsScoredInOver;
    WicketsInOver = s.WicketsInOver;
    currentPartnership = s.currentPartnership;
    NewBatsmanIndex = s.NewBatsmanIndex;
    CONTROLLER::RunsInAOver = s.RunsInAOver;
    CONTROLLER::WideInAOver = s.WideInAOver;
    CONTROLLER::DotInAOver = s.DotInAOver;
    CONTROLLER::totalFours = s.totalFours;
    CONTROLLER::totalSixes = s.totalSixes;
    CONTROLLER::continousBoundaries = s.continousBoundaries;
    CONTROLLER::continousSixes = s.continousSixes;
    CONTROLLER::continousWickets = s.continousWickets;
    CONTROLLER::isFreeHitBall = s.isFreeHitBall;
    CONTROLLER::HattrickBall = s.HattrickBall;
    CONTROLLER::noBallFacedBatsmanId = s.noBallFacedBatsmanId;
    CONTROLLER::RunRate = s.RunRate;
    CONTROLLER::ReqRunRate = s.ReqRunRate;
    for (size_t i = 0; i < kCounterFields.size(); ++i) {
        // Counters are also saved outside this object, so only changed ones are written. If a six
        // raised CounterSix from 3 to 4, it returns to 3 and is saved, while an unchanged
        // CounterFour is skipped.
        if (this->*kCounterFields[i].member == s.counters[i]) continue;
        this->*kCounterFields[i].member = s.counters[i];
        SaveCounter(kCounterFields[i].member, kCounterFields[i].name);
    }
    fourInOver = s.fourInOver;
    sixInOver = s.sixInOver;
    // These three aren't in the snapshot; they are set to the state of an innings still running
    // with no wicket on this ball.
    IsWicketBall = false;
    batsmanOutIndex = -1;
    inningsCompleted = false;
    // Comes last, once the continous counts above are back at their earlier values.
    SaveStreaks();
}

} // namespace cricket
