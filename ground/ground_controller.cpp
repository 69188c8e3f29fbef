// The ground controller's frame: creation, the innings and over starts, the per-ball reset, pause and
// resume, the phase machine, and the one report of each dead ball.
#include "ground/ground_controller.h"

#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "ground/bowler_controller.h"
#include "ground/field_planner.h"
#include "ground/ground_random.h"
#include "ground/ground_scene.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/time.h"

#include <algorithm>
#include <cmath>

namespace cricket {
namespace {

constexpr const char* kTag = "ground";

// Without a run-up clip the ball is released this long after the run-up starts.
constexpr double kRunUpWithoutClip = 2.0;

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

} // namespace

void GroundController::Awake() {
    BindScene(gameObject().scene());
    if (objects_.Ball) ballInitPosition = objects_.Ball->Position();
    if (objects_.WicketKeeper) keeperAnimator_ = objects_.WicketKeeper->GetComponent<platform::Animator>();
    if (objects_.Bowler) {
        bowlerAnimator_ = objects_.Bowler->GetComponent<platform::Animator>();
        if (!bowlerAnimator_) bowlerAnimator_ = objects_.Bowler->AddComponent<platform::Animator>();
        if (!objects_.Bowler->GetComponent<BowlerController>())
            objects_.Bowler->AddComponent<BowlerController>(*this);
    }
    if (objects_.Batsman) batsmanAnimator_ = objects_.Batsman->GetComponent<platform::Animator>();
    LoadStrokeClips();
    LoadRunningClips();
    shotVariables.InitShotVariables();
}

void GroundController::SetSceneValues(const GroundSceneValues& values) {
    groundRadius = values.groundRadius;
    timeBetweenBalls = values.timeBetweenBalls;
    ballInitPosition = values.ballInitPosition;
}

void GroundController::Start() {
    // The ball's own sphere never touches the players' contact volumes: the probe alone finds contacts.
    platform::Physics().IgnoreLayerCollision(kBallLayer, kPlayersLayer);
    // Nothing on the ground listens for contact callbacks (the probes and queries find every contact), so
    // the fixed step's pair check is left out for the ground's moving volumes too: it would cost more than
    // the rest of a headless frame.
    for (const int moving : {kBallLayer, kPlayersLayer})
        for (const int other : {kDefaultLayer, kIgnoreBallProbeLayer, kBallLayer, kPlayersLayer})
            platform::Physics().IgnoreLayerCollision(moving, other);
    // The bowler-end fielder appears after the bowler's follow-through.
    if (platform::GameObject* fielder10 = FindGroundObject(gameObject().scene(), "Fielder10"))
        fielder10->SetActive(false);
    // Resuming a saved match whose next ball is a free hit.
    if (CONTROLLER::isFreeHitBall && CONTROLLER::GameStartsFromSave) {
        lineFreeHit = true;
        lastBowledBall = "overstep";
        CONTROLLER::isFreeHitBall = false;
    }
    ResetAll();
    action = -10;
}

GameModel* GroundController::Model() {
    if (!model_) model_ = GameModel::instance();
    return model_;
}

// ---- Innings, over, ball

void GroundController::NewInnings() {
    newInning = true;
    SetContactVolumes(false);
    const int battingIndex = CONTROLLER::BattingTeamIndex;
    const int bowlingIndex = CONTROLLER::BowlingTeamIndex;
    batsmanConfidenceLevel = battingIndex != CONTROLLER::myTeamIndex;
    bowlerSide = DrawInt(random_, 0, 2, "bowler side") == 0 ? "left" : "right";
    mainUmpireIndex = DrawInt(random_, 0, 2, "umpire end");
    sideUmpireIndex = 1 - mainUmpireIndex;
    const auto& teams = CONTROLLER::TeamList;
    if (battingIndex >= 0 && battingIndex < static_cast<int>(teams.size()))
        battingTeam = Trimmed(teams[static_cast<size_t>(battingIndex)].teamName);
    if (bowlingIndex >= 0 && bowlingIndex < static_cast<int>(teams.size()))
        bowlingTeam = Trimmed(teams[static_cast<size_t>(bowlingIndex)].teamName);
    CONTROLLER::BattingTeamName = battingTeam;
    CONTROLLER::BowlingTeamName = bowlingTeam;
    FieldPlanner().Reset();
    setFieldersPosition();
}

void GroundController::NewOver() {
    // The computer's per-over memory: the challenge bowler's kind and the straightened-ball counters.
    if (GameModel* model = Model()) {
        MatchProfile& profile = *model->services().profile;
        const std::string mode = std::to_string(CONTROLLER::PlayModeSelected);
        profile.DeleteKey("CTBowler");
        profile.DeleteKey("bowlerBowlStraight" + mode);
        profile.DeleteKey("stumpBallCount" + mode);
    }
    randomBowler = DrawInt(random_, 1, 3, "challenge bowler");
    if (CONTROLLER::BattingTeamIndex == CONTROLLER::myTeamIndex)
        bowlerSide = DrawReal(random_, 0.0f, 10.0f, "bowler side") > 5.0f ? "right" : "left";
    CONTROLLER::canShowPartnerShip = true;
    std::swap(mainUmpireIndex, sideUmpireIndex);
}

void GroundController::ResetFielders() {
    PlaceKeeperForStance();
    setFieldersPosition();
}

void GroundController::IntroCompleted() {
    if (action == -10) action = -1;
}

void GroundController::PrepareEndOfPlay() {
    fieldRestriction = true;
    resetNoBallVairables();
}

void GroundController::resetNoBallVairables() {
    CONTROLLER::isFreeHitBall = false;
    lineFreeHit = false;
    lastBowledBall.clear();
}

void GroundController::RebowlDelivery(std::string_view deliveryText) {
    // The delivery is bowled again in the free-hit state it was first bowled in: a taken-back free hit is a
    // free hit again, and a taken-back no-ball leaves no free hit behind.
    lineFreeHit = deliveryText == "overstep";
    lastBowledBall = lineFreeHit ? "overstep" : "";
}

void GroundController::RestartGround(std::string_view savedSide) {
    if (savedSide == "left" || savedSide == "right") bowlerSide = std::string(savedSide);
    ResetAll();
}

void GroundController::BowlNextBall(std::string_view batting, std::string_view bowling) {
    if (reporting_) {
        // The match asks for the next ball from inside the report of this one: the facts of this ball are
        // read until the report returns, so the next one is set up after it.
        deferredBowl_ = true;
        deferredBatting_.assign(batting);
        deferredBowling_.assign(bowling);
        return;
    }
    if (!reported_) {
        platform::LogWarning(kTag, "a new delivery was asked for while one was still in play; that one is "
                                   "abandoned without a report");
    }
    ++deliveriesAsked;
    wideBall = false;
    newInning = false;
    platform::Time().timeScale = gamePaused ? 0.0f : 1.0f;
    battingBy.assign(batting);
    bowlingBy.assign(bowling);
    currentBatsmanHand = CONTROLLER::StrikerHand == "left" ? "left" : "right";
    currentBowlerHand = CONTROLLER::BowlerHand == "left" ? "left" : "right";
    fieldRestriction = CONTROLLER::PowerPlay;
    hattrickBall = CONTROLLER::HattrickBall;
    spinValue = 0;
    bowlerIsWaiting = false;
    if (ComputerBowls() && CONTROLLER::PlayModeSelected != PlayMode::kTwoPlayer)
        LookToChangeBowlerSideInBetweenTheOver();
    SetBatSize();

    // Bowler kind.
    const int mode = CONTROLLER::PlayModeSelected;
    int bowlerType = CONTROLLER::BowlerType;
    if (mode == PlayMode::kSuperOver && CONTROLLER::SuperOverMode == "bat") {
        currentBowlerType = CONTROLLER::LevelId % 2 == 1 ? "spin" : "fast";
    } else if (mode == PlayMode::kSuperChase) {
        // The challenge bowler keeps his kind for the whole over, also across a resumed match.
        int kind = randomBowler;
        if (GameModel* model = Model()) {
            MatchProfile& profile = *model->services().profile;
            if (profile.HasKey("CTBowler"))
                kind = profile.GetInt("CTBowler", randomBowler);
            else
                profile.SetInt("CTBowler", randomBowler);
        }
        currentBowlerType = kind == 0 ? "fast" : kind == 2 ? "medium" : "spin";
    } else {
        if (bowlerType < 0 || bowlerType > 3) {
            platform::LogWarning(kTag, "bowler kind ", bowlerType, " is unknown; bowling fast");
            bowlerType = 0;
        }
        currentBowlerType = bowlerType == 0 ? "fast" : bowlerType == 3 ? "medium" : "spin";
    }
    currentBowlerSpinType = bowlerType;
    if (currentBowlerHand == "left" && (bowlerType == 1 || bowlerType == 2))
        currentBowlerSpinType = 3 - bowlerType;

    // A no-ball called at release would first be announced as a free hit; that announcement ends in this
    // same reset, so it is not waited for here.
    ResetAll();
    reported_ = false;
    pending_ = Pending::None;
    SetBowlerSide();
    if (ComputerBowls()) ChooseComputerFieldForBall();
    setFieldersPosition();

    const bool computerSets = ComputerBowls() || autoBowlForUser;
    // The meters know the kinds by code: 0 fast, 3 medium, 1 and 2 the spinners.
    const int metersType = currentBowlerType == "fast"            ? 0
                           : currentBowlerType == "medium"        ? 3
                           : (bowlerType == 1 || bowlerType == 2) ? bowlerType
                                                                  : 1;
    const bool delivered = bowlingControls.ActivateBowlingControls(
        computerSets, metersType, currentBowlerHand == "left", mode == PlayMode::kTwoPlayer, random_);
    if (bowlingControls.overStepChosen) computerCanNowBowlNoBall();
    if (delivered) StartBowling();
}

platform::Vec3 GroundController::BatContactScale(bool userBats, float power, std::string_view difficulty) {
    const float f = (userBats ? 1.0f : 0.0f) * power * 5.0f + 1.0f;
    if (userBats && difficulty == "hard") return platform::Vec3(f, 1.2f * f, f);
    return platform::Vec3(2.0f * f, 1.5f * f, 2.0f * f);
}

void GroundController::SetBatSize() {
    // The player's own bat: when the computer plays for the player's side (the tools' matches between two
    // computer sides) it bats with the computer's bat, or hard would be a game of a side that cannot hit.
    const bool userBats = CONTROLLER::BattingTeamIndex == CONTROLLER::myTeamIndex && !computerBatsForUser;
    if (objects_.BatCollider)
        objects_.BatCollider->localScale = BatContactScale(userBats, powerFactor, CONTROLLER::difficultyMode);
    if (objects_.BatCollider2) objects_.BatCollider2->localScale = platform::Vec3(1.0f);
}

void GroundController::ResetAll() {
    umpireChance = 50;
    edgeChance = 50;
    fielderSpeed = bowlingBy == "user" ? 7.0f * (1.0f + agilityFactor) : 7.0f;
    computerRunJudgement = running::ComputerRunJudgement(computerRunPickupDistance, random_);
    ballStatus.clear();
    ballResult.clear();
    ResetBatting();
    boundaryAction.clear();
    noBallRunUpdateStatus.clear();
    wicketKeeperStatus.clear();
    currentBallNoOfRuns = 0;
    canBe4or6 = 6;
    IsFullTossBall = false;
    overStepBall = false;
    ballPitched = false;
    noBall = false;
    freeHit = false;
    isFreeHit = false;
    bowlerHeelPosForNoBall = 0;
    isNoBallSet = false;
    isSlowMotionSetForNoBall = false;
    wideBallChecked = false;
    ballReleased = false;
    path = BallPath{};
    path.horizontalSpeed = 18.0f;
    path.speedReduceFactor = 10.0f;
    swingValue = 0;
    swingingBall = false;
    pauseTheBall = false;
    setfrictionRation = false;
    ballOnboundaryLine = false;
    ballInline = false;
    ballHitTheBall = false;
    canTakeRun = false;
    canKeeperCollectBall = false;
    lbwAppeal = false;
    LBW = false;
    umpireOriginalDecision = false;
    userBowlingSpotSelected = false;
    userBowlerCanMoveBowlingSpot = false;
    keeperMoving_ = false;
    runsScoredInLineNoBall = 0;
    ResetUmpiring();
    ResetFielding();
    // The coming ball is the free hit after an over-step while lineFreeHit is set.
    lineFreeHitBall_ = lineFreeHit;
    CONTROLLER::isLineFreeHitBallCompleted = !lineFreeHit;
    SetBallPosition(ballInitPosition);
    if (objects_.Ball)
        objects_.Ball->localRotation = platform::QuatFromEulerDegrees(platform::Vec3(0, 2, 180));
    SetContactVolumes(false);
    PlaceKeeperForStance();
    PlaceBowlerAtStart();
    ResetRunning();
    action = -1;
}

void GroundController::enhancedMode(int powerGradeValue, int controlGradeValue, int agilityGradeValue) {
    powerFactor = static_cast<float>(powerGradeValue) * 0.02f;
    controlFactor = static_cast<float>(controlGradeValue) * 0.02f;
    agilityFactor = static_cast<float>(agilityGradeValue) * 0.02f;
}

void GroundController::MaxPowerUp() {
    powerFactor = controlFactor = agilityFactor = 0.2f;
}

// ---- Pause

void GroundController::GameIsPaused(bool paused) {
    platform::GameTime& time = platform::Time();
    if (paused) {
        // A second pause, or a pause while a review has already stopped time, must not save the stopped
        // scale, or resuming would leave the game frozen.
        if (!timeScaleSaved_ && time.timeScale > 0.0f) {
            savedTimeScale_ = time.timeScale;
            timeScaleSaved_ = true;
        }
        time.timeScale = 0.0f;
        gamePaused = true;
        SetContactVolumes(false);
        return;
    }
    if (!gamePaused) return;
    SetContactVolumes(ballReleased && ballStatus == "bowling");
    // During a delivery the player gets a countdown (on real time) to find the controls again.
    if (CanShowCountDown)
        StartResumeCountdown();
    else
        pauseCountdown();
}

void GroundController::pauseCountdown() {
    platform::Time().timeScale = timeScaleSaved_ ? savedTimeScale_ : 1.0f;
    timeScaleSaved_ = false;
    gamePaused = false;
}

// ---- Scene helpers

void GroundController::SetBallPosition(const platform::Vec3& position) {
    path.position = position;
    if (objects_.Ball) objects_.Ball->SetPosition(position);
}

platform::Vec3 GroundController::Marker(platform::GameObject* object, const platform::Vec3& fallback) const {
    return object ? object->Position() : fallback;
}

void GroundController::SetContactVolumes(bool active) {
    // The bat stays out of the ball's way while the batsman only leaves the ball; the stroke logic turns it
    // on when it plays a shot.
    for (platform::GameObject* pad :
         {objects_.LeftLowerLeg, objects_.RightLowerLeg, objects_.LeftUpperLeg, objects_.RightUpperLeg}) {
        if (!pad) continue;
        if (auto* collider = pad->GetComponent<platform::Collider>()) collider->SetEnabled(active);
    }
    for (platform::GameObject* bat : {objects_.BatCollider, objects_.BatCollider2}) {
        if (!bat) continue;
        if (auto* collider = bat->GetComponent<platform::Collider>())
            collider->SetEnabled(active && !shotPlayed.empty());
    }
}

void GroundController::PlaceKeeperForStance() {
    if (!objects_.WicketKeeper) return;
    const bool spin = currentBowlerType == "spin";
    const bool left = currentBatsmanHand == "left";
    platform::GameObject* stance =
        left ? (spin ? objects_.WicketKeeperInitPos4LHBSpin : objects_.WicketKeeperInitPos4LHBFast)
             : (spin ? objects_.WicketKeeperInitPos4RHBSpin : objects_.WicketKeeperInitPos4RHBFast);
    if (stance) objects_.WicketKeeper->SetPosition(stance->Position());
}

// ---- The phase machine

void GroundController::Update() {
    const float dt = platform::Time().deltaTime();
    const double now = platform::Time().time();
    GetBattingInput();
    PlayerControlsInput();
    UmpireStep();
    switch (action) {
    case 0:
        if (now >= currentBallStartTime + batsmanWaitSeconds) {
            PlaceKeeperForStance();
            if (keeperAnimator_)
                keeperAnimator_->CrossFade(
                    currentBowlerType == "spin" ? kKeeperReadyForSpinClip : kKeeperReadyClip, 0.2f);
            action = 1;
        }
        break;
    case 1:
        if (now >= currentBallStartTime + batsmanWaitSeconds + bowlerWaitSeconds) StartRunUp();
        break;
    case 2:
        checkForLineNoBall();
        if (now >= runUpFallbackAt_) {
            // A clip that ends without its events must not hold the delivery up.
            if (runUpByClip_)
                platform::LogWarning(kTag, "the run-up clip ", RunUpClipName(),
                                     " ended without releasing the ball");
            if (!userBowlingSpotSelected) FreezeTheBowlingSpot();
            ReleaseTheBall();
        }
        break;
    case 3:
        FindBatsmanCanMakeShot();
        ExecuteTheShot();
        UpdateBattingTimingMeter();
        WicketKeeperPreBattingActions(dt);
        if (!pauseTheBall) BowlingBallMovement(dt);
        TakeStrokeMoments();
        ScanForBoundaryOrSix();
        ActivateBowler();
        break;
    case 4:
        WicketKeeperPostBattingActions();
        RunnerActions(dt);
        if (!pauseTheBall) BattingBallMovement(dt);
        if (!pauseTheBall) ThrowingBallMovement(dt);
        ScanForBoundaryOrSix();
        ActivateFielders(dt);
        break;
    default:
        break;
    }
    if (!reported_ && ballReleased && pending_ == Pending::None && now > ballReleasedTime + longestLiveBall) {
        platform::LogWarning(kTag, "a delivery was still live ", longestLiveBall,
                             " s after its release; it is ended as a dot ball");
        ScheduleReport(Pending::Stopped, now);
    }
    StepPendingReport();
}

void GroundController::StartRunUp() {
    bowlerRunupStartTime = platform::Time().time();
    bowlerIsWaiting = false;
    FindNewBowlingSpot();
    action = 2;
    runUpByClip_ = bowlerAnimator_ && bowlerAnimator_->Play(RunUpClipName());
    if (runUpByClip_) {
        bowlerAnimator_->SetSpeed(1.0f);
        const platform::AnimationClip* clip = bowlerAnimator_->clip();
        runUpFallbackAt_ = bowlerRunupStartTime + (clip ? clip->Length() : 0.0f) + 1.0;
    } else {
        // No clip to carry the events: the spot is locked now and the ball leaves after a fixed run-up.
        FreezeTheBowlingSpot();
        runUpFallbackAt_ = bowlerRunupStartTime + kRunUpWithoutClip;
    }
}

std::string GroundController::RunUpClipName() const {
    return BowlerRunUpClipName(currentBowlerType, BowlerAnimNumber);
}

void GroundController::OnBowlerAnimationEvent(std::string_view eventName) {
    if (action != 2) return;
    if (eventName == kFreezeSpotEvent)
        FreezeTheBowlingSpot();
    else if (eventName == kReleaseEvent)
        ReleaseTheBall();
}

// ---- Reports

void GroundController::ScheduleReport(Pending kind, double at) {
    if (pending_ != Pending::None || reported_) return;
    pending_ = kind;
    pendingAt_ = at;
    BeginDeadBall();
}

void GroundController::BeginDeadBall() {
    SetContactVolumes(false);
}

DeliveryReport GroundController::PlainReport(int runs, int byes, bool boundary) const {
    DeliveryReport r;
    r.batsmanID = CONTROLLER::StrikerIndex;
    r.bowlerID = CONTROLLER::CurrentBowlerIndex;
    r.runsScored = runs;
    r.isBoundary = boundary;
    if (wideBall) {
        // A wide: no ball faced, the penalty run plus what ran after it.
        r.validBall = 0;
        r.canCountBall = 0;
        r.runsScored = 0;
        r.extraRun = 1 + byes + runs;
    } else if (overStepBall) {
        // A no-ball is a ball faced: the striker keeps his runs and the penalty run is an extra.
        r.validBall = 0;
        r.canCountBall = 1;
        r.extraRun = 1 + byes;
    } else {
        r.extraRun = byes;
    }
    return r;
}

void GroundController::StepPendingReport() {
    if (pending_ == Pending::None || reported_) return;
    const double now = platform::Time().time();
    if (now < pendingAt_) return;
    const Pending kind = pending_;
    pending_ = Pending::None;
    switch (kind) {
    case Pending::Keeper: {
        const bool missed = wicketKeeperStatus == "catchMissed";
        SendReport(PlainReport(0, 0, false), wideBall       ? "wide"
                                             : overStepBall ? "no-ball"
                                             : missed       ? "byes"
                                                            : "dot");
        break;
    }
    case Pending::Bowled: {
        if (NotOutBall() || wideBall) {
            // Hitting the stumps off a no-ball or a free hit is not out: a dead ball as it stands.
            SendReport(PlainReport(0, 0, false), wideBall ? "wide" : "not out");
        } else {
            DeliveryReport r = PlainReport(0, 0, false);
            r.isWicket = 1;
            r.wicketType = 1;
            r.batsmanOut = CONTROLLER::StrikerIndex;
            SendReport(r, "bowled");
        }
        break;
    }
    case Pending::Lbw: {
        if (LBW && !NotOutBall() && !wideBall) {
            DeliveryReport r = PlainReport(0, 0, false);
            r.isWicket = 1;
            r.wicketType = 2;
            r.batsmanOut = CONTROLLER::StrikerIndex;
            SendReport(r, "lbw");
        } else {
            SendReport(PlainReport(0, 0, false), wideBall ? "wide" : "not out");
        }
        break;
    }
    case Pending::Boundary: {
        const bool byes = ballStatus != "shotSuccess";
        const int runs = byes ? 0 : currentBallNoOfRuns;
        const int extras = byes ? currentBallNoOfRuns : 0;
        SendReport(PlainReport(runs, extras, true), byes ? (wideBall ? "wide" : "byes") : "boundary");
        break;
    }
    case Pending::Stopped:
        SendReport(PlainReport(currentBallNoOfRuns, 0, false), wideBall ? "wide" : "stopped");
        break;
    case Pending::Caught: {
        DeliveryReport r = PlainReport(0, 0, false);
        r.isWicket = 1;
        r.wicketType = 3;
        r.catcherID = catchingFielderIndex;
        r.batsmanOut = CONTROLLER::StrikerIndex;
        SendReport(r, "caught");
        break;
    }
    case Pending::Runs:
        ReportRuns();
        break;
    case Pending::RunOut:
        UpdateThirdUmpireRunoutResult();
        break;
    case Pending::Stumped:
        ReportStumping();
        break;
    case Pending::CaughtBehind:
        ReportKeeperEdge();
        break;
    case Pending::None:
        break;
    }
}

void GroundController::SendReport(const DeliveryReport& report, std::string_view outcome) {
    if (reported_) return;
    reported_ = true;
    action = -1;
    ++reportsSent;
    // Dots each side has bowled in this match, for the beaten-outside-off rule between two computer sides.
    if (report.validBall && report.runsScored == 0 && report.extraRun == 0 && !report.isWicket) {
        const int bowling = CONTROLLER::BowlingTeamIndex;
        if (bowling >= 0 && bowling < static_cast<int>(dotsBowledBy_.size()))
            ++dotsBowledBy_[static_cast<size_t>(bowling)];
    }

    if (onDeliveryReported) {
        DeliveryRecord record;
        record.report = report;
        record.outcome.assign(outcome);
        record.bowlerType = currentBowlerType;
        record.bowlerSide = bowlerSide;
        record.bowlingSpeed = bowlingSpeed;
        record.spinValue = spinValue;
        record.swingValue = swingValue;
        record.spot = Marker(objects_.BowlingSpot, platform::Vec3(0.0f));
        record.wide = wideBall;
        record.overStep = overStepBall;
        record.freeHit = lineFreeHitBall_ || freeHit;
        record.fullToss = IsFullTossBall;
        record.lbwAppeal = lbwAppeal;
        record.keeperStatus = wicketKeeperStatus;
        record.flightSeconds = platform::Time().time() - ballReleasedTime;
        record.stroke = shotPlayed;
        record.batContact = ballHitTheBall;
        record.leftHanded = currentBatsmanHand == "left";
        record.edgeCatch = edgeCatch;
        record.slipShot = slipShot;
        record.topEdge = topEdge;
        record.ballAngle = ballHitTheBall ? finalBallAngle : 0.0f;
        record.firstBounce = ballTimingFirstBounceDistance;
        record.contactFrame = strokeContactFrame;
        record.swipeSector = swipeSector;
        record.timingText = timingText;
        record.timingMeter = battingTimingMeter;
        record.swung = UserBats() && strokeMomentTaken_ && batsmanMadeShot && shotPlayed != kLeaveStroke;
        onDeliveryReported(record);
    }

    // The computer's field answers a boundary to fine leg on the next ball.
    previousBallFineLegBoundary_ =
        ballHitTheBall && ballToFineLeg && report.isBoundary && report.runsScored >= 4;

    // The free-hit state for the next ball: an over-step arms it, the free hit itself uses it up.
    const bool wasOverStep = overStepBall;
    if (lineFreeHitBall_ && !wasOverStep) {
        lineFreeHit = false;
        lastBowledBall = "lineball";
    }
    if (wasOverStep) {
        lastBowledBall = "overstep";
        lineFreeHit = true;
    }
    if (freeHit) {
        freeHit = false;
        CONTROLLER::isFreeHit = false;
    }

    GameModel* model = Model();
    if (!model) {
        platform::LogError(kTag, "a delivery was reported with no match connected to the ground");
        return;
    }
    reporting_ = true;
    const bool taken = model->UpdateCurrentBall(report);
    reporting_ = false;
    if (!taken) platform::LogError(kTag, "the match refused the report of a ", outcome, " delivery");
    if (deferredBowl_) {
        deferredBowl_ = false;
        const std::string batting = std::move(deferredBatting_);
        const std::string bowling = std::move(deferredBowling_);
        BowlNextBall(batting, bowling);
    }
}

} // namespace cricket
