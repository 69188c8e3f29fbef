// The umpire: the first-hand leg-before decision, the answer to the appeal, the leg-before review (the offer,
// the replay of the delivery with its tracking rows, the final signal and what the review costs), and the
// umpire's clips.
#include "core/controller/controller.h"
#include "ground/ground_controller.h"
#include "ground/ground_random.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"

#include <algorithm>
#include <cmath>

namespace cricket {
namespace {

constexpr const char* kTag = "umpire";

// The appeal is answered this long after the pad (plus the pause between balls) ...
constexpr double kLbwAppealPause = 1.5;
// ... and the decision reported this long after it when nobody reviews.
constexpr double kLbwReportPause = 2.0;
// The leg-before review panel's countdown, seconds of real time.
constexpr double kDrsPanelSeconds = 6.0;
// The computer takes its review with this much of the countdown left.
constexpr double kComputerReviewsAt = 2.0;
// The rows stay on the screen this long before the umpire's final signal.
constexpr double kTrackingShownSeconds = 1.0;
// A replay that never reaches the stumps (a fault in the recording) ends after this much flight.
constexpr float kLongestReplay = 4.0f;
// Without its clip a signal lasts this long.
constexpr float kSignalWithoutClip = 2.0f;
// The third umpire's replay and the two faces of his decision board, seconds of game time.
constexpr double kThirdUmpireReplaySeconds = 1.0;
constexpr double kDecisionPendingSeconds = 0.6;
constexpr double kDecisionShownSeconds = 0.6;
// Holds a report until the third umpire has decided.
constexpr double kHeldReport = 1.0e9;
// The edge review's offer, seconds of real time, and the edge replay's length (game time).
constexpr double kEdgePanelSeconds = 5.0;
constexpr double kEdgeCutSceneSeconds = 3.0;

const std::vector<std::string> kUmpireClips = {
    "Out",
    "NotOut",
    "Out2_New",
    "Crouch_toNotOut_New",
    "DRS_Out",
    "DRS_NotOut",
    "DRS_SorryNotOut",
    "DRS_SorryOut",
    "3rd Umpire_New",
    "NoBallFreeHit_New",
    "UmpireRun_New",
    "Wide",
    "Four",
    "Six",
};

// A clip name may hold a space where its file name has none: "3rd Umpire_New" is read from
// "Umpire_3rdUmpire_New".
std::string WithoutSpaces(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out.push_back(c);
    return out;
}

// Points into TeamList itself, so a change made through it changes the match's own count. Null for
// an index outside the list, which callers have to test.
TeamInfo* Team(int index) {
    if (index < 0 || index >= static_cast<int>(CONTROLLER::TeamList.size())) return nullptr;
    return &CONTROLLER::TeamList[static_cast<size_t>(index)];
}

// A team index outside the list reads as no reviews left.
int ReviewsLeft(int teamIndex) {
    const TeamInfo* team = Team(teamIndex);
    return team ? team->noofDRSLeft : 0;
}

} // namespace

// ---- The first-hand decision and the appeal

bool GroundController::FirstHandLbw(bool bounced, float ballX, float ballY, float stumpLineX,
                                    bool pitchedInline) {
    // A ball that bounced is judged by where it pitched, a full toss by how far from middle it is
    // at the pad.
    const bool inLine = bounced ? pitchedInline : std::fabs(ballX) <= 0.1f;
    // All limits but the full toss's are strict. Pitched in line, 0.45 high at the pad and 0.08
    // from middle at the stumps is out; the same ball at 0.12 from middle is not.
    return ballY < 0.6f && std::fabs(stumpLineX) < 0.12f && inLine;
}

void GroundController::RecordPadContact(const platform::Vec3& atPad, bool bounced) {
    // A contact during a replay goes into the replay's own record, so the live one stays what the
    // review is judged against.
    DeliveryRecording& rec = replayMode ? replayRecording : liveRecording;
    rec.padHit = true;
    rec.padPoint = atPad;
    rec.bounced = bounced;
    rec.ballInline = ballInline;
    rec.stroke = shotPlayed;
    // The clip is kept as well as the stroke: ReviewReplay plays the clip again, while the impact
    // is judged by the stroke.
    rec.strokeClip = batsmanAnimation.empty() ? shotPlayed : batsmanAnimation;
    rec.lbw = LBW;
}

void GroundController::ActivateBowler() {
    // umpireStatus is set just below and closes this guard, so the appeal is answered once per
    // delivery however often this is called. ResetUmpiring opens it again.
    if (!lbwAppeal || reported_ || pending_ != Pending::None || !umpireStatus.empty()) return;
    const double now = platform::Time().time();
    if (now < stayStartTime + kLbwAppealPause + timeBetweenBalls) return;
    umpireStatus = "waitForLbwResult";
    // With timeBetweenBalls at 1, the umpire answers 2.5 seconds after stayStartTime and the
    // report is due at 3.0.
    const double reportAt = stayStartTime + kLbwReportPause + timeBetweenBalls;
    if (overStepBall) {
        // Off an over-step the umpire calls the no-ball instead, and the leg-before is not out.
        LBW = false;
        // With umpireStatus no longer empty, the dead-ball block in UmpireStep does not signal the
        // same no-ball again.
        PlayUmpireSignal("NoBallFreeHit_New");
        ScheduleReport(Pending::Lbw, reportAt);
        return;
    }
    const bool notOutBall = noBall || freeHit || NotOutBall() || wideBall;
    PlayUmpireSignal(LBW && !notOutBall ? "Out" : "NotOut");
    canShowDRS = !notOutBall && tracking::CanOfferReview(CONTROLLER::PlayModeSelected, noBall,
                                                         freeHit || NotOutBall(), drsEnabled, replayMode);
    if (canShowDRS) {
        waitForReview();
        // An open offer schedules no report here: DRSNoBtnClicked does it, or drsOut and drsNotOut
        // at the end of the review. If nobody may review, the panel stays closed and the ordinary
        // report below is scheduled.
        if (DRS.shown) return;
    }
    canShowDRS = false;
    ScheduleReport(Pending::Lbw, reportAt);
}

// ---- The review offer

double GroundController::ReviewPanel::SecondsLeft(double unscaledNow) const {
    // Callers pass unscaled time, since game time is stopped while a panel is open. A 6 second
    // panel opened at 100 has 1.5 left at 104.5; past its end the answer stays 0.
    return std::max(0.0, startedAt + seconds - unscaledNow);
}

void GroundController::waitForReview() {
    const bool userBats = battingBy == "user";
    const int userTeam = CONTROLLER::myTeamIndex;
    const int computerTeam = userTeam == CONTROLLER::BattingTeamIndex ? CONTROLLER::BowlingTeamIndex
                                                                      : CONTROLLER::BattingTeamIndex;
    tracking::ReviewOfferInput in;
    in.userBats = userBats;
    in.decisionOut = LBW;
    in.userReviewsLeft = ReviewsLeft(userTeam);
    in.computerReviewsLeft = ReviewsLeft(computerTeam);
    if (computerBatsForUser) {
        // The computer plays both sides: the side the decision went against considers it by its rules.
        in.userBats = !LBW;
        // With no reviews to his name the user cannot be picked. An out looks at the batting
        // side's reviews, a not-out at the fielding side's.
        in.userReviewsLeft = 0;
        in.computerReviewsLeft =
            ReviewsLeft(LBW ? CONTROLLER::BattingTeamIndex : CONTROLLER::BowlingTeamIndex);
    }
    in.ballInline = ballInline;
    in.ballX = liveRecording.padPoint.x;
    in.ballHeightAtStump = ballHeightAtStump;
    tracking::ReviewOffer offer = tracking::WhoMayReview(in);
    // The first answer is used only if it names the user. Otherwise, None included, the question
    // is put again with both draws filled in, and that second answer counts. Skipping the draws
    // for the user leaves random_ where it was.
    if (offer.reviewer != tracking::Reviewer::User) {
        // Only the computer's consideration draws.
        in.r50 = DrawInt(random_, 0, 50, "computer review");
        in.r10 = DrawInt(random_, 0, 10, "computer review line");
        offer = tracking::WhoMayReview(in);
    }
    drsCalledByBattingTeam = offer.drsCalledByBattingTeam;
    drsCalledByUser = offer.drsCalledByUser;
    canAiGoForDRS = offer.canAiGoForDRS;
    if (offer.reviewer == tracking::Reviewer::None) {
        // ActivateBowler sees the panel still closed and schedules the ordinary report.
        canShowDRS = false;
        return;
    }
    // The ball is held only for the computer's panel; DRSNoBtnClicked and ReviewReplay both let it
    // go again.
    if (offer.reviewer == tracking::Reviewer::Computer) pauseTheBall = true;
    ShowDRSReplayPanel(offer.reviewer == tracking::Reviewer::User);
}

void GroundController::ShowDRSReplayPanel(bool userPanel) {
    ++reviewsOffered;
    action = -1;
    umpireStatus = "waitForReview";
    DRS.shown = true;
    DRS.userPanel = userPanel;
    DRS.seconds = kDrsPanelSeconds;
    // Unscaled, because timeScale goes to 0 below and a start in game time would never count down.
    DRS.startedAt = platform::Time().unscaledTime();
    DRS.status.clear();
    if (!userPanel) {
        const std::string& side = drsCalledByBattingTeam == 1 ? battingTeam : bowlingTeam;
        const GameModel* model = Model();
        const std::string_view considering =
            model && model->services().texts ? model->services().texts->GetText(513) : std::string_view();
        // Without a text service the status is the side's name followed by a space.
        DRS.status = side + " " + std::string(considering);
    }
    // Game time stands still while the offer is open.
    platform::Time().timeScale = 0.0f;
}

void GroundController::DRSYesBtnClicked() {
    if (!DRS.shown) return;
    // Cleared before game time is started again: while it is set, UmpireStep puts timeScale back
    // to 0 every frame.
    DRS.shown = false;
    canShowDRS = false;
    ++reviewsTaken;
    platform::Time().timeScale = 1.0f;
    ReviewReplay();
}

void GroundController::DRSNoBtnClicked() {
    if (!DRS.shown) return;
    DRS.shown = false;
    canShowDRS = false;
    pauseTheBall = false;
    platform::Time().timeScale = 1.0f;
    // The decision stands and is reported as if no review had been offered.
    umpireStatus = "waitForLbwResult";
    // The game clock stood still during the offer, so the original due time normally still lies
    // ahead: offered at 2.5 seconds and due at 3.0, the report goes half a second after the
    // refusal. The max keeps it from being scheduled in the past.
    ScheduleReport(Pending::Lbw,
                   std::max(platform::Time().time(), stayStartTime + kLbwReportPause + timeBetweenBalls));
}

// ---- The review replay

void GroundController::ReviewReplay() {
    if (!liveRecording.released) {
        // Nothing to fly again: the decision stands.
        platform::LogWarning(kTag, "a review was asked for a delivery without its recording; the decision "
                                   "stands");
        // drsOut and drsNotOut schedule the report themselves, so this way out neither plays a
        // signal nor charges a review.
        drsResultOut = umpireOriginalDecision;
        drsResultOut ? drsOut() : drsNotOut();
        return;
    }
    // While this is set UmpireStep neither records a release nor starts a third umpire referral,
    // so the replayed ball cannot overwrite the live recording.
    replayMode = true;
    savedLBW = umpireOriginalDecision;
    drsCount = 0;
    drsTracking = {};
    drsVerdict = {};
    pitching = impacting = hitting = isUmpiresCall = umpireDecision = isOutByDrs = false;
    bDRSPitchingOutsideLeg = impactOffSideWithAttemptedShot = showImpact = isImpactedDuringReplay = false;
    drsRows = {};
    drsRowShown = {};
    // Row 0 is the on-field decision, 1 the pitching, 2 the impact and 3 the wickets. Only row 0
    // is known now; the others are filled as the ball flies.
    drsRows[0] = savedLBW ? tracking::TrackingRow{"OUT", tracking::RowColour::Red}
                          : tracking::TrackingRow{"NOT OUT", tracking::RowColour::Green};
    drsRowShown[0] = true;
    replayRecording = liveRecording;
    // The copy brings the live contact with it. It is cleared because CheckDRSImpactOnPad records
    // the replay's own.
    replayRecording.padHit = false;
    replayRecording.padPoint = platform::Vec3(0.0f);
    platform::Time().timeScale = 1.0f;
    // The replay starts from the stored release state and is stepped with the stored spin, so it
    // does not depend on where the live ball ended up.
    path = liveRecording.releasePath;
    SetBallPosition(path.position);
    pauseTheBall = false;
    replaySeconds = 0;
    action = -1;
    // From here UmpireStep flies the ball in its "reviewReplay" branch, one step a frame.
    umpireStatus = "reviewReplay";
    if (objects_.ImpactBall) objects_.ImpactBall->SetActive(false);
    // The batsman plays his stroke again for the picture.
    if (batsmanAnimator_ && !liveRecording.strokeClip.empty()) batsmanAnimator_->Play(liveRecording.strokeClip);
}

void GroundController::SetDRSReplayUI() {
    // drsCount is the stage of the replay: 0 before the pitching is judged, 1 after it, 3 when the
    // impact or the stumps line ends it, 4 when the ball pitched outside leg. UmpireStep stops the
    // flight at 3 or 4.
    const bool left = liveRecording.leftHanded;
    if (drsCount == 0 && !drsTracking.pitching.row.text.empty()) drsCount = 1;
    // An empty row text means not judged yet. This runs every replay frame, and the test keeps the
    // first judgement.
    if (drsTracking.pitching.row.text.empty()) {
        const bool fullToss = path.ballNoOfBounce == 0;
        // Until it bounces every ball has a bounce count of 0 and looks like a full toss. It is
        // taken for one only once it has passed kFullTossPitchingZ or struck the pad unbounced.
        if (!fullToss || path.position.z >= tracking::kFullTossPitchingZ || isImpactedDuringReplay) {
            drsTracking.pitching =
                tracking::JudgePitching(fullToss ? path.position.x : replayPitchX, fullToss, left);
            drsRows[1] = drsTracking.pitching.row;
            drsRowShown[1] = true;
            pitching = drsTracking.pitching.pitching;
            drsCount = 1;
            if (drsTracking.pitching.outsideLeg) {
                bDRSPitchingOutsideLeg = true;
                isOutByDrs = false;
                // Ends the replay at once: CheckDRSImpactOnPad and UmpireStep both stop on 4, so
                // no impact or wickets row follows.
                drsCount = 4;
            }
        }
    }
}

void GroundController::CheckDRSImpactOnPad() {
    // Only the first contact counts; later frames, with the ball beyond the pad, must not move the
    // mark.
    if (isImpactedDuringReplay) return;
    isImpactedDuringReplay = true;
    showImpact = true;
    const platform::Vec3 at = path.position;
    if (objects_.ImpactBall) {
        objects_.ImpactBall->SetActive(true);
        objects_.ImpactBall->SetPosition(at);
    }
    // The replay's own first-hand decision, to compare with the live one.
    const bool bounced = path.ballNoOfBounce > 0;
    // The line is worked out afresh from the replay's own bounce, or from the x at the pad for a
    // full toss, with the same 0.1 limit FirstHandLbw uses.
    const bool inLine = bounced ? std::fabs(replayPitchX) <= 0.1f : std::fabs(at.x) <= 0.1f;
    replayRecording.padHit = true;
    replayRecording.padPoint = at;
    replayRecording.bounced = bounced;
    replayRecording.ballInline = inLine;
    // The line at the stumps comes from the live recording, as the replay works out no new value
    // for it.
    replayRecording.lbw = FirstHandLbw(bounced, at.x, at.y, liveRecording.stumpLineX, inLine);
    // The pitching row has to come before the impact row. With isImpactedDuringReplay already set,
    // a full toss that meets the pad early is judged here too.
    SetDRSReplayUI();
    if (drsCount == 4) return;
    drsTracking.impacted = true;
    drsTracking.impact = tracking::JudgeImpact(at.x, liveRecording.leftHanded, liveRecording.stroke);
    drsRows[2] = drsTracking.impact.row;
    drsRowShown[2] = true;
    impacting = drsTracking.impact.impacting;
    umpireDecision = drsTracking.impact.umpiresCall;
    impactOffSideWithAttemptedShot = drsTracking.impact.impactOffSideWithAttemptedShot;
    if (impactOffSideWithAttemptedShot) {
        // Outside off playing a shot: not out, and the wickets row is not shown.
        drsRowShown[3] = false;
        // Ends the flight before the ball reaches the stumps line, so wicketsJudged stays false in
        // the verdict.
        drsCount = 3;
    }
}

void GroundController::showUmpireAfterDrs() {
    action = -1;
    platform::Time().timeScale = 1.0f;
    replayMode = false;
    drsCount = 0;
    if (objects_.ImpactBall) objects_.ImpactBall->SetActive(false);
    const bool battingSideReviewed = drsCalledByBattingTeam == 1;
    TeamInfo* team = Team(battingSideReviewed ? CONTROLLER::BattingTeamIndex : CONTROLLER::BowlingTeamIndex);
    // What the review costs depends on the verdict, so drsVerdict must be set before this runs;
    // UmpireStep sets it when the flight ends.
    if (team) team->noofDRSLeft = tracking::ReviewsLeftAfter(team->noofDRSLeft, drsVerdict);
    // The same verdict reads differently by side. A decision that stands is out when the batting
    // side reviewed and not out when the fielding side did; an overturned one is the reverse.
    if (battingSideReviewed) {
        if (!drsVerdict.overturned)
            playDrsAnimation("DRS_Out", false);
        else
            playDrsAnimation("DRS_SorryNotOut", true);
        return;
    }
    if (!drsVerdict.overturned) {
        if (GameModel* model = Model()) {
            MatchProfile* profile = model->services().profile;
            // Written only if the key is absent, so a value already in the profile is kept.
            if (profile && !profile->HasKey("drs")) profile->SetInt("drs", 1);
        }
        playDrsAnimation("DRS_NotOut", true);
    } else {
        // At a fifth of its speed the signal lasts five times as long: a 2 second clip holds the
        // report back for 10 seconds.
        playDrsAnimation("DRS_SorryOut", false, 0.2f);
    }
}

void GroundController::playDrsAnimation(std::string_view clip, bool notOut, float speed) {
    umpireStatus = "drsSignal";
    // Kept until the signal is over; UmpireStep then picks drsOut or drsNotOut by it.
    drsResultOut = !notOut;
    umpireWaitUntil = platform::Time().time() + PlayUmpireSignal(clip, speed);
}

void GroundController::drsOut() {
    noBallRunUpdateStatus = "drsOut";
    umpireStatus = "reported";
    // The reviewed decision replaces the first one before the report is scheduled. The report is
    // due at once, with none of the pauses of an unreviewed appeal.
    LBW = true;
    ScheduleReport(Pending::Lbw, platform::Time().time());
}

void GroundController::drsNotOut() {
    noBallRunUpdateStatus = "drsNotOut";
    umpireStatus = "reported";
    LBW = false;
    ScheduleReport(Pending::Lbw, platform::Time().time());
}

// ---- The edge review

bool GroundController::SetUltraEdgeDecision() {
    // The review of this catch is already under way: the report waits for it.
    if (umpireStatus == "edgeReview" || umpireStatus == "edgeCutScene") return true;
    // A call during an open review has already returned above, before the rolls, so the decision
    // is drawn once per catch and the offer is not restarted.
    UserCanAskReview = AiCanAskReview = false;
    // The umpire's call and the real edge are stored apart, so the two can disagree. The call
    // settles who may review; the edge settles the result in EndCutScene.
    const int umpireRoll = DrawInt(random_, 1, 101, "umpire's edge decision");
    const int edgeRoll = DrawInt(random_, 1, 101, "edge");
    const tracking::EdgeDraw draw = tracking::DrawEdge(umpireChance, edgeChance, umpireRoll, edgeRoll);
    UmpireInitialDecision = draw.umpireSaysOut ? "out" : "notout";
    isEdged = draw.isEdged;
    const int userTeam = CONTROLLER::myTeamIndex;
    const int computerTeam = userTeam == CONTROLLER::BattingTeamIndex ? CONTROLLER::BowlingTeamIndex
                                                                      : CONTROLLER::BattingTeamIndex;
    // When the computer plays both sides the flags are turned as in waitForReview: the user gets
    // no reviews, and the side the call went against is considered with its own count.
    const bool userBats = computerBatsForUser ? !draw.umpireSaysOut : battingBy == "user";
    const int userLeft = computerBatsForUser ? 0 : ReviewsLeft(userTeam);
    const int computerLeft =
        computerBatsForUser
            ? ReviewsLeft(draw.umpireSaysOut ? CONTROLLER::BattingTeamIndex : CONTROLLER::BowlingTeamIndex)
            : ReviewsLeft(computerTeam);
    const bool offerAllowed = tracking::CanOfferReview(CONTROLLER::PlayModeSelected, noBall,
                                                       freeHit || NotOutBall(), drsEnabled, replayMode);
    tracking::EdgeReviewOffer offer;
    if (offerAllowed)
        offer = tracking::WhoMayReviewEdge(draw.umpireSaysOut, userBats, userLeft, computerLeft);
    UserCanAskReview = offer.userCanAskReview;
    AiCanAskReview = offer.aiCanAskReview;
    edgeReviewByBattingSide = offer.battingSideReviews;

    // The report of the ball as the umpire gave it.
    edgeSavedReport = PlainReport(0, 0, false);
    if (draw.umpireSaysOut) {
        // Saved now and sent unchanged if the review is declined; EndCutScene sends a copy with
        // the wicket fields rewritten.
        edgeSavedReport.isWicket = 1;
        edgeSavedReport.wicketType = 5;
        edgeSavedReport.batsmanOut = CONTROLLER::StrikerIndex;
    }
    if (!UserCanAskReview && !AiCanAskReview) {
        // Nobody may review: the on-field decision is the report, sent once. An out is left to the caller.
        if (draw.umpireSaysOut) return false;
        // Signal and report both happen here, and true tells the caller that nothing is left to
        // send.
        PlayUmpireSignal("NotOut");
        SendReport(edgeSavedReport, "not out");
        return true;
    }
    if (draw.umpireSaysOut) PlayUmpireSignal("Out2_New");
    action = -1;
    pauseTheBall = true;
    umpireStatus = "edgeReview";
    ++reviewsOffered;
    ReviewSystem.shown = true;
    // If the user may review, the panel is his and waits for a key; otherwise it is the computer's
    // and only counts down.
    ReviewSystem.userPanel = UserCanAskReview;
    ReviewSystem.seconds = kEdgePanelSeconds;
    ReviewSystem.startedAt = platform::Time().unscaledTime();
    ReviewSystem.status.clear();
    if (AiCanAskReview) {
        const std::string& side = edgeReviewByBattingSide ? battingTeam : bowlingTeam;
        const GameModel* model = Model();
        const std::string_view reviews =
            model && model->services().texts ? model->services().texts->GetText(615) : std::string_view();
        ReviewSystem.status = side + " " + std::string(reviews);
    }
    platform::Time().timeScale = 0.0f;
    return true;
}

void GroundController::ReviewSystemYesBtnClicked() {
    if (!ReviewSystem.shown) return;
    ReviewSystem.shown = false;
    ++reviewsTaken;
    platform::Time().timeScale = 1.0f;
    // An edge review costs the reviewing side one review whatever it decides.
    TeamInfo* team =
        Team(edgeReviewByBattingSide ? CONTROLLER::BattingTeamIndex : CONTROLLER::BowlingTeamIndex);
    if (team) team->noofDRSLeft = tracking::ReviewsLeftAfterEdgeReview(team->noofDRSLeft);
    UltraEdgeCutscenePlaying = true;
    umpireStatus = "edgeCutScene";
    // Measured in game time, which runs again from here, so anything that stops the game clock
    // also holds up the end of the edge replay.
    edgeCutSceneEndsAt = platform::Time().time() + kEdgeCutSceneSeconds;
}

void GroundController::ReviewSystemNoBtnClicked() {
    if (!ReviewSystem.shown) return;
    ReviewSystem.shown = false;
    platform::Time().timeScale = 1.0f;
    umpireStatus = "reported";
    // The words must match edgeSavedReport, which was built from the same initial decision and is
    // sent as it stands.
    const bool out = UmpireInitialDecision == "out";
    SendReport(edgeSavedReport, out ? "caught behind" : "not out");
}

void GroundController::ReviewSystemAiTimerComplete() {
    // The computer always reviews at the end of its countdown.
    ReviewSystemYesBtnClicked();
}

void GroundController::EndCutScene() {
    // The flag is dropped at once, so a second call cannot send a second report.
    if (!UltraEdgeCutscenePlaying) return;
    UltraEdgeCutscenePlaying = false;
    umpireStatus = "reported";
    // Remembers the answer for after the report, since isEdged is cleared below.
    edgeReviewedEdged = isEdged;
    DeliveryReport r = edgeSavedReport;
    // The umpire's first call plays no part: the wicket fields are set again from the edge alone,
    // for an out as well as a not-out.
    const bool out = tracking::EdgeReviewOut(isEdged);
    r.isWicket = out ? 1 : 0;
    r.wicketType = out ? 5 : 0;
    r.batsmanOut = out ? CONTROLLER::StrikerIndex : 0;
    ShowNotOutAnim = !out;
    isEdged = false;
    PlayUmpireSignal(out ? "DRS_Out" : "DRS_SorryNotOut");
    SendReport(r, out ? "caught behind" : "not out");
}

// ---- No-ball, free hit and the dead ball's signals

void GroundController::showMainUmpireForNoBallAction() {
    // The call only: the report keeps the time it was scheduled for.
    deadBallSignalGiven = true;
    PlayUmpireSignal("NoBallFreeHit_New");
}

void GroundController::freehitscenario() {
    // The free hit is announced while the delivery is set up; the ground is not held up for it.
    PlayUmpireSignal("NoBallFreeHit_New");
}

// ---- The third umpire

void GroundController::ShowThirdUmpireDecisionBoard() {
    const double now = platform::Time().time();
    thirdUmpireStatus = "decisionPending";
    // The board has two faces of 0.6 seconds each, first pending, then the decision; UmpireStep
    // turns it over.
    thirdUmpireNextAt = now + kDecisionPendingSeconds;
}

void GroundController::SkipThirdUmpireRunoutReplay() {
    if (thirdUmpireStatus.empty() || thirdUmpireStatus == "decisionShown") return;
    // Straight to the result.
    thirdUmpireStatus = "decisionShown";
    // Being due now, the next UmpireStep releases the held report, though still no earlier than
    // the time it first had.
    thirdUmpireNextAt = platform::Time().time();
}

// ---- The frame

void GroundController::UmpireStep() {
    platform::GameTime& time = platform::Time();
    const double now = time.time();
    // The release as it was, for a replay of this delivery.
    if (ballReleased && !liveRecording.released && !replayMode) {
        // Set on the first step after the release, so the start state is copied once per delivery.
        // Later steps must not replace it with a point further along the flight.
        liveRecording.released = true;
        liveRecording.releasePath = path;
        liveRecording.spinValue = spinValue;
        liveRecording.fullToss = IsFullTossBall;
        liveRecording.leftHanded = currentBatsmanHand == "left";
        liveRecording.stumpLineX = Marker(objects_.BallSpotAtStump, ballSpotAtStumpPosition).x;
    }
    // After the report no offer, referral or signal may start. The recording above is made first
    // and does not depend on this.
    if (reported_) return;

    if (DRS.shown || ReviewSystem.shown) {
        if (gamePaused) {
            // The pause screen stops the offer's countdown too.
            DRS.startedAt += time.unscaledDeltaTime();
            ReviewSystem.startedAt += time.unscaledDeltaTime();
            return;
        }
        // Game time stays stopped under an open offer, also after a pause ends.
        time.timeScale = 0.0f;
    }

    // The third umpire takes a referred run-out and every stumping appeal; the report waits for him.
    if (thirdUmpireStatus.empty() && !replayMode) {
        // A referral starts only from an empty status, which stays filled until ResetUmpiring, so
        // one delivery is referred at most once.
        const bool referredRunOut = pending_ == Pending::RunOut && runoutThirdUmpireAppeal;
        // On a free hit or after an over-step a stumping is not referred, and its report keeps its
        // own time.
        const bool stumpingAppeal =
            pending_ == Pending::Stumped && stumpingDecided && !(lineFreeHitBall_ || freeHit || overStepBall);
        if (referredRunOut || stumpingAppeal) {
            ++thirdUmpireReferrals;
            // The first due time is kept before the report is pushed a billion seconds ahead,
            // which in practice means until it is released below.
            thirdUmpireHeldAt = pendingAt_;
            pendingAt_ = now + kHeldReport;
            // The result is already known here. The third umpire's stages only delay it and do not
            // decide anything afresh.
            thirdUmpireOut = referredRunOut ? isRunOut : stumped;
            if (stumpingAppeal) {
                stumpingAttempted = true;
                // Off a wide the wide is signalled before the stumping's result; the keeper's appeal goes
                // to the replay at once.
                thirdUmpireStatus = wideBall ? "showWideSignalBeforeStumpingResult" : "waitForStumpingResult";
                // The signal's own length is the wait, so the wide is seen in full before the
                // replay begins.
                thirdUmpireNextAt = wideBall ? now + PlayUmpireSignal("Wide") : now;
                // Without this the dead-ball block below would signal the wide a second time.
                deadBallSignalGiven = true;
            } else {
                // The umpire's sign was given where the run-out was decided.
                thirdUmpireStatus = "waitForThirdUmpireSignal";
                // Only measures the clip, to wait as long as the sign takes; it does not play it.
                thirdUmpireNextAt = now + ClipSecondsOrDefault("3rd Umpire_New");
            }
        }
    }
    // One stage at most passes per frame. A stumping off a fair ball enters the replay in the same
    // step, then takes 1.0 + 0.6 + 0.6 seconds, so its report is released about 2.2 seconds after
    // the appeal.
    if (!thirdUmpireStatus.empty() && now >= thirdUmpireNextAt) {
        if (thirdUmpireStatus == "showWideSignalBeforeStumpingResult") {
            thirdUmpireStatus = "waitForStumpingResult";
            thirdUmpireNextAt = now;
        } else if (thirdUmpireStatus == "waitForThirdUmpireSignal" ||
                   thirdUmpireStatus == "waitForStumpingResult") {
            thirdUmpireStatus = "thirdUmpireReplay";
            thirdUmpireNextAt = now + kThirdUmpireReplaySeconds;
        } else if (thirdUmpireStatus == "thirdUmpireReplay") {
            ShowThirdUmpireDecisionBoard();
        } else if (thirdUmpireStatus == "decisionPending") {
            thirdUmpireStatus = "decisionShown";
            thirdUmpireNextAt = now + kDecisionShownSeconds;
        } else if (thirdUmpireStatus == "decisionShown" && pendingAt_ > now) {
            // The held report goes now (its step comes after this one in the frame), never before it was
            // first due.
            pendingAt_ = std::max(now, thirdUmpireHeldAt);
        }
    }

    // The dead ball's signal, once: the no-ball call after an over-step, wides and boundaries.
    if (!deadBallSignalGiven && umpireStatus.empty()) {
        // The order sets which signal wins, as only one is given: the over-step before the wide,
        // the wide before the boundary. A wide that runs to the rope is signalled as a wide.
        if (overStepBall && pending_ != Pending::None) {
            showMainUmpireForNoBallAction();
        } else if (wideBall && (pending_ != Pending::None || ballOnboundaryLine)) {
            deadBallSignalGiven = true;
            PlayUmpireSignal("Wide");
        } else if (ballOnboundaryLine) {
            deadBallSignalGiven = true;
            // A six needs both a struck ball and six runs; whatever else reaches the rope is
            // signalled as four.
            PlayUmpireSignal(ballStatus == "shotSuccess" && currentBallNoOfRuns == 6 ? "Six" : "Four");
        }
    }

    if (DRS.shown) {
        const double left = DRS.SecondsLeft(time.unscaledTime());
        if (DRS.userPanel) {
            if (platform::Engine* engine = platform::Engine::Current()) {
                const platform::Input& in = engine->input();
                if (in.GetKeyDown(platform::Key::Y)) {
                    DRSYesBtnClicked();
                    // The click has changed the status and perhaps scheduled a report, so the rest
                    // of this step must not act on the values read before it.
                    return;
                }
                if (in.GetKeyDown(platform::Key::N)) {
                    DRSNoBtnClicked();
                    return;
                }
            }
        } else if (canAiGoForDRS && left <= kComputerReviewsAt) {
            // Reached with 2 of the 6 seconds left, so the computer asks about 4 seconds after the
            // panel opens.
            const std::string& side = drsCalledByBattingTeam == 1 ? battingTeam : bowlingTeam;
            const GameModel* model = Model();
            const std::string_view asks =
                model && model->services().texts ? model->services().texts->GetText(514) : std::string_view();
            DRS.status = side + " " + std::string(asks);
            DRSYesBtnClicked();
            return;
        }
        // An offer that runs out counts as a refusal. This also closes the computer's panel when
        // canAiGoForDRS is false.
        if (left <= 0.0) DRSNoBtnClicked();
        return;
    }

    if (ReviewSystem.shown) {
        const double left = ReviewSystem.SecondsLeft(time.unscaledTime());
        if (ReviewSystem.userPanel) {
            if (platform::Engine* engine = platform::Engine::Current()) {
                const platform::Input& in = engine->input();
                if (in.GetKeyDown(platform::Key::Y)) {
                    ReviewSystemYesBtnClicked();
                    return;
                }
                if (in.GetKeyDown(platform::Key::N)) {
                    ReviewSystemNoBtnClicked();
                    return;
                }
            }
            // Time running out means no review for the user, while on the computer's panel below
            // it means a review.
            if (left <= 0.0) ReviewSystemNoBtnClicked();
        } else if (left <= 0.0) {
            ReviewSystemAiTimerComplete();
        }
        return;
    }
    if (umpireStatus == "edgeCutScene" && now >= edgeCutSceneEndsAt) {
        EndCutScene();
        return;
    }
    if (umpireStatus == "reviewReplay") {
        const float dt = time.deltaTime();
        // Kept from before the step, to find where the ball crossed the stumps line between two
        // frames.
        const platform::Vec3 before = path.position;
        const DeliveryStep step = BowlingBallStep(path, liveRecording.spinValue, dt);
        // Has to be stored before SetDRSReplayUI and CheckDRSImpactOnPad run below, as both judge
        // the pitching by it.
        if (step.firstBounce) replayPitchX = path.position.x;
        SetBallPosition(path.position);
        replaySeconds += dt;
        SetDRSReplayUI();
        // The live contact says only how far down the pitch the pad was. The replayed ball is not
        // stopped there but flies on, and so shows where it would have passed the stumps.
        if (drsCount != 4 && !isImpactedDuringReplay && liveRecording.padHit &&
            path.position.z >= liveRecording.padPoint.z)
            CheckDRSImpactOnPad();
        bool done = drsCount == 4 || drsCount == 3;
        if (!done && path.position.z >= tracking::kWicketsZ) {
            // Where the ball's path, the pads taken away, crosses the stumps line.
            const float span = path.position.z - before.z;
            // The share of the step flown when the ball met the line. At a quarter of the way, an
            // x going from 0.08 to 0.12 is judged at 0.09. A step with hardly any movement in z
            // uses its end point.
            const float t = span > 1e-6f ? (tracking::kWicketsZ - before.z) / span : 1.0f;
            const float x = before.x + (path.position.x - before.x) * t;
            const float y = before.y + (path.position.y - before.y) * t;
            // A replay in which the pad was not struck gets no wickets row, but still ends at this
            // line.
            if (isImpactedDuringReplay) {
                drsTracking.wicketsJudged = true;
                drsTracking.wickets = tracking::JudgeWickets(x, y);
                drsRows[3] = drsTracking.wickets.row;
                drsRowShown[3] = true;
                hitting = drsTracking.wickets.hitting;
                isUmpiresCall = drsTracking.wickets.umpiresCall;
            }
            drsCount = 3;
            done = true;
        }
        if (!done && replaySeconds > kLongestReplay) done = true;
        if (done) {
            // Judged from whatever the flight filled in: an early end leaves the later parts of
            // drsTracking as they were reset.
            drsVerdict = tracking::ReviewVerdict(drsTracking, savedLBW);
            isOutByDrs = drsVerdict.out;
            if (drsVerdict.umpiresCall) isUmpiresCall = true;
            // On an umpire's call at the wickets, hitting follows the on-field decision instead of
            // the tracking.
            if (drsTracking.wicketsJudged && drsTracking.wickets.umpiresCall) hitting = savedLBW;
            pauseTheBall = true;
            // The stages left are "trackingShown" for a second, "drsSignal" for as long as the
            // signal lasts, then the report.
            umpireStatus = "trackingShown";
            umpireWaitUntil = now + kTrackingShownSeconds;
        }
        return;
    }
    if (umpireStatus == "trackingShown" && now >= umpireWaitUntil) {
        // Charges the review and starts the final signal; the result is reported only when that
        // signal is over.
        showUmpireAfterDrs();
        return;
    }
    if (umpireStatus == "drsSignal" && now >= umpireWaitUntil) {
        drsResultOut ? drsOut() : drsNotOut();
        return;
    }
}

void GroundController::ResetUmpiring() {
    // An open offer holds game time at 0, and closing it here without this would leave the game
    // frozen. With no offer open the time scale is left alone.
    if (DRS.shown || ReviewSystem.shown) platform::Time().timeScale = 1.0f;
    DRS = ReviewPanel{};
    ReviewSystem = ReviewPanel{};
    UmpireInitialDecision.clear();
    isEdged = edgeReviewedEdged = false;
    UserCanAskReview = AiCanAskReview = UltraEdgeCutscenePlaying = ShowNotOutAnim = false;
    edgeReviewByBattingSide = false;
    edgeSavedReport = DeliveryReport{};
    edgeCutSceneEndsAt = 0;
    deadBallSignalGiven = false;
    // Empty again, so the next run-out or stumping can be referred.
    thirdUmpireStatus.clear();
    stumpingAttempted = thirdUmpireOut = false;
    thirdUmpireNextAt = 0;
    thirdUmpireHeldAt = 0;
    canShowDRS = canAiGoForDRS = false;
    drsCalledByBattingTeam = drsCalledByUser = 0;
    drsCount = 0;
    pitching = impacting = hitting = isUmpiresCall = umpireDecision = isOutByDrs = false;
    bDRSPitchingOutsideLeg = impactOffSideWithAttemptedShot = showImpact = isImpactedDuringReplay = false;
    savedLBW = false;
    drsTracking = {};
    drsVerdict = {};
    drsRows = {};
    drsRowShown = {};
    // Lets ActivateBowler answer a new appeal and UmpireStep give the dead ball's signal again.
    umpireStatus.clear();
    // Also clears `released`, without which the next delivery would not be recorded and a review
    // would replay the old one.
    liveRecording = {};
    replayRecording = {};
    umpireWaitUntil = 0;
    drsResultOut = false;
    replaySeconds = 0;
    replayPitchX = 0;
    if (objects_.ImpactBall) objects_.ImpactBall->SetActive(false);
}

// ---- Clips

std::string GroundController::UmpireClipName(std::string_view clip) {
    // The prefix keeps the umpire's clips apart from others in the shared library. Both
    // registering and playing go through this name.
    return "Umpire_" + std::string(clip);
}

const std::vector<std::string>& GroundController::UmpireClipNames() {
    return kUmpireClips;
}

int GroundController::LoadUmpireClips() {
    platform::ClipLibrary& library = platform::Animations().clips();
    int loaded = 0;
    for (const std::string& clip : kUmpireClips) {
        // A clip already in the library is kept, so this can be called before every signal without
        // replacing one that is playing.
        loaded += RegisterGroundClip(library, "Umpire_" + WithoutSpaces(clip), UmpireClipName(clip)) ? 1 : 0;
    }
    return loaded;
}

void GroundController::AimReleasedBallAtPad(const platform::GameObject& pad, float speed) {
    const platform::Vec3 target = pad.Position();
    const platform::Vec3 release = path.position;
    // The ball is made to pitch 2 metres in front of the pad, slightly to the leg side of middle
    // for a right-hander.
    const platform::Vec3 spot(0.1f, 0.06f, target.z - 2.0f);
    BowlingParametersInput in;
    in.releasePoint = release;
    in.spot = spot;
    in.bowlingSpeed = speed;
    const BowlingParameters p = cricket::FindBowlingParameters(in);
    path = ReleasePath(p, release, 0.0f);
    // The heading from the bounce to the pad, in degrees. For a pad at x 0.1 the way on is
    // straight, 90 degrees; a ball arriving at 88 then gets a spinValue of 2.
    const float onToPad = std::atan2(target.z - spot.z, target.x - spot.x) / platform::kDegToRad;
    spinValue = onToPad - p.ballAngle;
    swingValue = 0.0f;
    IsFullTossBall = false;
    // The height and line at the stumps must belong to the new path, because the leg-before offer
    // and the recording read them.
    ballHeightAtStump = p.ballHeightAtStump;
    ballSpotAtStumpPosition = p.ballSpotAtStump;
    if (objects_.BallSpotAtStump) objects_.BallSpotAtStump->SetPosition(p.ballSpotAtStump);
    shotPlayed.clear();
    // If the release is already recorded, the record has to follow the new path, or a review would
    // fly the old ball. If not, UmpireStep will copy the new path itself.
    if (liveRecording.released) {
        liveRecording.releasePath = path;
        liveRecording.spinValue = spinValue;
        liveRecording.fullToss = false;
        liveRecording.stumpLineX = p.ballSpotAtStump.x;
    }
}

float GroundController::ClipSecondsOrDefault(std::string_view clip) {
    LoadUmpireClips();
    const std::shared_ptr<const platform::AnimationClip> found =
        platform::Animations().clips().Get(UmpireClipName(clip));
    // A missing clip still gives a wait of 2 seconds, so the stages that depend on it keep moving.
    return found ? found->Length() : kSignalWithoutClip;
}

float GroundController::PlayUmpireSignal(std::string_view clip, float speed) {
    // Set before anything can fail, so the signal is known even when no umpire, animator or clip
    // is there to show it.
    umpireSignal.assign(clip);
    platform::GameObject* umpire = mainUmpireIndex == 0 ? objects_.MainUmpire : objects_.SideUmpire;
    // Without a side umpire the main umpire gives the signal.
    if (!umpire) umpire = objects_.MainUmpire;
    platform::Animator* animator = umpire ? umpire->GetComponent<platform::Animator>() : nullptr;
    // A zero or negative speed becomes 1, which keeps the divisions below valid and the returned
    // wait positive.
    const float rate = speed > 0.0f ? speed : 1.0f;
    if (!animator) return kSignalWithoutClip / rate;
    LoadUmpireClips();
    if (!animator->Play(UmpireClipName(clip))) return kSignalWithoutClip / rate;
    // Set for every signal, so the slowed "DRS_SorryOut" does not leave the next one slow too.
    animator->SetSpeed(rate);
    const platform::AnimationClip* played = animator->clip();
    return (played ? played->Length() : kSignalWithoutClip) / rate;
}

} // namespace cricket
