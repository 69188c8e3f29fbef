// Running between the wickets: the two batsmen's bodies back up, run, ground their bats and halt; runs are
// counted once each; the player's Run and Cancel buttons; the computer batsman's calls; the receiver of a
// throw at either end, the collection, and the run-out decided there. The rules themselves are
// running_rules.h's.
#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "ground/ground_controller.h"
#include "ground/ground_random.h"
#include "ground/ground_scene.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"

#include <algorithm>
#include <cmath>

namespace cricket {

using running::kComputerRunWait;
using running::RunOutEnd;
using running::TimeForAnotherRun;

namespace {

// Clips of running, by the name they are played with; their files carry the "Running_" prefix.
constexpr std::string_view kRunningClips[] = {"batsmanRun",         "BackToCreaseNew", "ReturnToCrease2",
                                              "collectStumpAppeal", "collectTheThrow", "stumpingAppeal",
                                              "runOutAppeal",       "fielder10Stump"};
constexpr std::string_view kBatsmanRunClip = "batsmanRun";
constexpr std::string_view kBackToCreaseClip = "BackToCreaseNew";
constexpr std::string_view kCollectClip = "collectTheThrow";
constexpr std::string_view kKeeperBreakClip = "collectStumpAppeal";
constexpr std::string_view kFielder10BreakClip = "fielder10Stump";
constexpr std::string_view kRunOutAppealClip = "runOutAppeal";

// A run request of the player lapses after this long.
constexpr double kRunRequestLapse = 1.0;
// The throw is collected once it is this many animation frames of travel from the receiver.
constexpr float kCollectFrames = 7.0f;
// A run-out is reported this long (plus the pause between balls) after the decision.
constexpr double kRunOutReportPause = 3.0;
// The computer stops running once a fielder holds the ball this near the stumps it will be thrown to.
constexpr float kComputerStopDistance = 45.0f;
constexpr float kComputerStopDistanceTest = 50.0f;
// The bowler reaches his stumps at this speed after his follow-through, which lasts this long after the
// contact.
constexpr float kFielder10Speed = 5.0f;
constexpr double kFollowThroughSeconds = 0.6;
// The keeper goes back to his stumps after a hit at this speed.
constexpr float kKeeperToStumpsSpeed = 4.0f;

float Flat(const platform::Vec3& a, const platform::Vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

platform::Vec3 StepTowards(const platform::Vec3& from, const platform::Vec3& to, float step) {
    const float d = Flat(from, to);
    if (d <= step || d <= 1e-5f) return platform::Vec3(to.x, from.y, to.z);
    return platform::Vec3(from.x + (to.x - from.x) / d * step, from.y, from.z + (to.z - from.z) / d * step);
}

float ZOf(const platform::GameObject* object, float fallback) {
    return object ? object->Position().z : fallback;
}

platform::Animator* AnimatorOf(platform::GameObject* object) {
    return object ? object->GetComponent<platform::Animator>() : nullptr;
}

// Plays a clip when the ground has it (a player without the clip keeps his pose).
void PlayClip(platform::GameObject* object, std::string_view clip, float speed = 1.0f) {
    platform::Animator* animator = AnimatorOf(object);
    if (!animator || !platform::Animations().clips().Contains(clip)) return;
    if (animator->Play(clip)) animator->SetSpeed(speed);
}

} // namespace

int GroundController::LoadRunningClips() {
    platform::ClipLibrary& library = platform::Animations().clips();
    int loaded = 0;
    for (std::string_view name : kRunningClips)
        loaded += RegisterGroundClip(library, "Running_" + std::string(name), name) ? 1 : 0;
    return loaded;
}

// ---- Lifecycle

void GroundController::ResetRunning() {
    takeRun = false;
    CancelRun = false;
    cancelRunDirectionFactor = 1;
    callCancelRunFunc = false;
    strikerStatus = nonStrikerStatus = "getReady";
    strikerSpeed = nonStrikerSpeed = 0;
    strikerRunningAngle = nonStrikerRunningAngle = 0;
    for (RunningBody& body : runningBodies)
        body = RunningBody{};
    runOut = isRunOut = false;
    batsmanOutIndex = -1;
    tightRunoutCall = veryTightRunoutCall = runoutThirdUmpireAppeal = false;
    runNumber = 0;
    completedRuns = 0;
    runCounted = false;
    runRequestedAt = -1;
    creaseReachedCount = 0;
    saveCount = cancelCount = 0;
    computerBatsmanNewRunAttempt = false;
    aiCancelRun = false;
    distanceBtwBallAndCollectingPlayerWhileThrowing = 10000;
    ballPickedByFielder = false;
    shortestBallPickupDistance = 1000;
    fielder10Action.clear();
    keeperThrowAction.clear();
    throwReceiver = nullptr;
    throwTakenAt = -1;
    runOutDecidedAt = -1;
    runOutAtBowlerEnd = false;
    keeperToStumps = true;
    runButtonShown = cancelButtonShown = false;
    stumpingReturnAnimationType = 0;
    isStumped = stumped = false;
    stumpingStartedAt = -1;
    stumpingDecided = false;
    const bool left = currentBatsmanHand == "left";
    // The batsman who faced the last ball is back in his crease facing the bowler, the runner backing up.
    if (objects_.Batsman) {
        platform::Vec3 p = objects_.Batsman->Position();
        p.z = ZOf(objects_.LHBatsmanInitSpot, 9.2f);
        objects_.Batsman->SetPosition(p);
        objects_.Batsman->localRotation = platform::kIdentityQuat;
    }
    if (objects_.Runner) {
        objects_.Runner->SetPosition(platform::Vec3(left ? -1.0f : 1.0f, 0.0f, -9.3f));
        objects_.Runner->localRotation = platform::kIdentityQuat;
    }
    if (objects_.Bowler) objects_.Bowler->SetActive(true);
    if (platform::GameObject* fielder10 = Fielder10()) fielder10->SetActive(false);
    // The Run and Cancel buttons (and the D and C keys) call the running unless something else listens.
    if (!onRunPressed) onRunPressed = [this] { PlayerCallsRun(); };
    if (!onCancelRunPressed) onCancelRunPressed = [this] { touchCancelRun(); };
    if (GameModel* model = Model()) {
        if (!model->onInitRun)
            model->onInitRun = [this](bool run) {
                if (run)
                    PlayerCallsRun();
                else
                    InitRun(false);
            };
        if (!model->onCancelRun) model->onCancelRun = [this] { touchCancelRun(); };
        model->EnableRun(false);
        model->EnableCancelRun(false);
    }
    targetToWin = CONTROLLER::TargetToChase - BattingTeamRuns();
}

platform::GameObject* GroundController::Fielder10() {
    if (!fielder10Object && bound_) fielder10Object = FindGroundObject(gameObject().scene(), "Fielder10");
    return fielder10Object;
}

int GroundController::BattingTeamRuns() const {
    const int batting = CONTROLLER::BattingTeamIndex;
    const auto& teams = CONTROLLER::TeamList;
    if (batting < 0 || batting >= static_cast<int>(teams.size())) return 0;
    return teams[static_cast<size_t>(batting)].currentMatchScores;
}

bool GroundController::ComputerBatsNow() const {
    return battingBy != "user" || computerBatsForUser;
}

void GroundController::OnBatContactForRunning() {
    const double now = platform::Time().time();
    if (!replayMode) {
        // A fresh hit forgets the last ball's calls; a replay of this one walks them again (the reset
        // before a replay keeps them).
        savedTakeRunTimingArray.clear();
        saveRunAgainArray.Clear();
        cancelRunArray.Clear();
        savedIsRunOut = false;
        savedCurrentBallNoOfRuns = 0;
        savedThrowTo.clear();
        savedThrowAction.clear();
    }
    ballConnectedTiming = now;
    shotExecutionTime = now;
    computerBatsmanNewRunAttempt = true;
    targetToWin = CONTROLLER::TargetToChase - BattingTeamRuns();
    if (canTakeRun) showRunInterface(true);
}

void GroundController::DisableRunning() {
    canTakeRun = false;
    takeRun = false;
    disableRunCancelBtn();
}

float GroundController::StrikerZ() const {
    return objects_.Batsman ? objects_.Batsman->Position().z : 0.0f;
}

// ---- Buttons

void GroundController::showRunInterface(bool run) {
    if (ComputerBatsNow()) return;
    SetRunButtons(run, !run);
}

void GroundController::disableRunCancelBtn() {
    SetRunButtons(false, false);
}

void GroundController::SetRunButtons(bool run, bool cancel) {
    runButtonShown = run;
    cancelButtonShown = cancel;
    if (GameModel* model = Model()) {
        model->EnableRun(run);
        model->EnableCancelRun(cancel);
    }
}

// ---- Calls

void GroundController::PlayerCallsRun() {
    if (CancelRun || edgeCatch || !ballHitTheBall) return;
    // A throw all but in the receiver's hands: too late to run.
    if (ballStatus == "throw" && throwReceiver && Flat(path.position, throwReceiver->Position()) < 1.5f) {
        disableRunCancelBtn();
        return;
    }
    InitRun(true);
}

void GroundController::InitRun(bool run) {
    takeRun = run;
    runRequestedAt = run ? platform::Time().time() : -1;
}

void GroundController::touchCancelRun() {
    const int nonStriker = NonStrikerBody();
    if (runningBodies[static_cast<size_t>(nonStriker)].status != "run" || CancelRun || ballOnboundaryLine)
        return;
    if (!running::InsideCancelWindow(runNumber, StrikerZ())) return;
    CancelRun = true;
    cancelRunningBetweenWicket();
}

void GroundController::cancelRunningBetweenWicket() {
    disableRunCancelBtn();
    if (!replayMode)
        cancelRunArray.Record(runNumber, static_cast<float>(platform::Time().time() - ballConnectedTiming));
    cancelRunDirectionFactor = -1;
    for (int i = 0; i < 2; ++i) {
        RunningBody& body = runningBodies[static_cast<size_t>(i)];
        if (body.status != "run" && body.status != "reachTheCrease") continue;
        // Back to the end he came from.
        body.towardsStriker = !body.towardsStriker;
        body.status = "run";
        AimBody(i);
    }
}

// ---- Bodies

platform::GameObject* GroundController::BodyObject(int body) const {
    return body == 0 ? objects_.Batsman : objects_.Runner;
}

int GroundController::StrikerBody() const {
    return runNumber % 2 == 0 ? 0 : 1;
}

int GroundController::NonStrikerBody() const {
    return 1 - StrikerBody();
}

platform::Vec3 GroundController::RunningTarget(int body, bool towardsStriker) const {
    // The batsman who faced the ball runs his lane, his partner the other, each grounding just over the
    // crease; both lanes are mirrored for a left-hander.
    platform::GameObject* marker =
        body == 0
            ? (towardsStriker ? objects_.RHBStickerRunningSpot : objects_.RHBNonStickerRunningSpot)
            : (towardsStriker ? objects_.RunnerStickerRunningSpot : objects_.RunnerNonStickerRunningSpot);
    const float fallbackX = body == 0 ? 0.9f : -0.9f;
    platform::Vec3 target = Marker(marker, platform::Vec3(fallbackX, 0.0f, towardsStriker ? 9.3f : -9.3f));
    if (currentBatsmanHand == "left") target.x = -target.x;
    return target;
}

void GroundController::AimBody(int body) {
    platform::GameObject* object = BodyObject(body);
    if (!object) return;
    RunningBody& b = runningBodies[static_cast<size_t>(body)];
    const platform::Vec3 at = object->Position();
    const platform::Vec3 target = RunningTarget(body, b.towardsStriker);
    b.angle = running::RunningAngle(at.x, at.z, target.x, target.z);
    FaceHeading(body);
}

void GroundController::FaceHeading(int body) {
    platform::GameObject* object = BodyObject(body);
    if (!object) return;
    // The figure faces local +z; the batsman's pelvis stands side-on in his stance (a quarter turn), so his
    // root turns a quarter more for him to face where he runs.
    const float heading = runningBodies[static_cast<size_t>(body)].angle;
    const float yaw = 90.0f - heading + (body == 0 ? 90.0f : 0.0f);
    object->localRotation = platform::QuatFromEulerDegrees(platform::Vec3(0.0f, yaw, 0.0f));
}

void GroundController::StartRun() {
    const double now = platform::Time().time();
    takeRun = false;
    runRequestedAt = -1;
    runOut = true;
    CancelRun = false;
    cancelRunDirectionFactor = 1;
    runNumber = runsCompleted();
    runCounted = false;
    const bool userSide = CONTROLLER::BattingTeamIndex != CONTROLLER::opponentTeamIndex;
    float base = running::kRunSpeed;
    if (replayMode && saveRunAgainArray.At(runNumber + 1, 0) < 0.0f)
        base = savedIsRunOut ? running::kReplayRunOutSpeed : running::kReplayRunSpeed;
    const float speed = running::RunSpeed(userSide, agilityFactor, base);
    if (!replayMode) {
        const float at = static_cast<float>(now - ballConnectedTiming);
        if (savedTakeRunTimingArray.size() < 100) savedTakeRunTimingArray.push_back(at);
        saveRunAgainArray.Record(runNumber, at);
    }
    for (int i = 0; i < 2; ++i) {
        RunningBody& body = runningBodies[static_cast<size_t>(i)];
        body.status = "run";
        body.speed = speed;
        // The striker of this run leaves the striker's end.
        body.towardsStriker = i != StrikerBody();
        AimBody(i);
        PlayClip(BodyObject(i), kBatsmanRunClip);
    }
}

int GroundController::runsCompleted() const {
    return completedRuns;
}

void GroundController::CompleteRun() {
    runOut = false;
    if (runCounted) return;
    runCounted = true;
    // One run for the pair, counted at the first grounding; none once the ball is judged or over the rope.
    if (isRunOut || ballOnboundaryLine) return;
    ++completedRuns;
    ++currentBallNoOfRuns;
    if (running::IsChase(CONTROLLER::currentInnings, CONTROLLER::PlayModeSelected)) {
        --targetToWin;
        if (targetToWin < 1 && !replayMode) {
            takeRun = false;
            canTakeRun = false;
            disableRunCancelBtn();
        }
    }
    saveRunAgainArray.ResetCount();
    cancelRunArray.ResetCount();
    saveCount = cancelCount = 0;
    if (ComputerBatsNow() && canTakeRun && !ballPickedByFielder && !edgeCatch &&
        !computerBatsmanNewRunAttempt &&
        TimeForAnotherRun(ballConnectedTiming, shortestBallPickupDistance, computerRunJudgement,
                          fielderSpeed, platform::Time().time(), runsCompleted() > 0))
        takeRun = true;
}

void GroundController::MoveBody(int index, float dt) {
    platform::GameObject* object = BodyObject(index);
    RunningBody& body = runningBodies[static_cast<size_t>(index)];
    if (!object || body.speed <= 0.0f) return;
    if (body.status != "run" && body.status != "reachTheCrease" && body.status != "comeToHalt") return;
    platform::Vec3 p = object->Position();
    const float a = body.angle * platform::kDegToRad;
    p.x += body.speed * dt * std::cos(a);
    p.z += body.speed * dt * std::sin(a);
    if (body.status == "comeToHalt") {
        // A halting batsman slows to a stop a stride or two past his crease, never behind the stumps.
        const float limit = std::fabs(RunningTarget(index, body.towardsStriker).z) + 1.0f;
        p.z = std::clamp(p.z, -limit, limit);
    }
    object->SetPosition(p);

    const bool plus = body.towardsStriker;
    const float z = p.z;
    const bool nonStrikerRole = index == NonStrikerBody();
    if (body.status == "run") {
        const float near =
            plus ? ZOf(objects_.StickerNearCreaseSpot, 7.9f) : ZOf(objects_.NonStickerNearCreaseSpot, -7.9f);
        if (plus ? z >= near : z <= near) {
            body.status = "reachTheCrease";
            if (nonStrikerRole && !CancelRun) {
                ++creaseReachedCount;
                if (GameModel* model = Model()) model->ReachedCrease();
                // Grounding the fourth run ends the running on this ball.
                if (currentBallNoOfRuns >= running::kMostRunsOnOneBall - 1) {
                    canTakeRun = false;
                    takeRun = false;
                    disableRunCancelBtn();
                }
            }
        }
    }
    if (body.status == "reachTheCrease") {
        float reach = plus ? ZOf(objects_.StickerReachSpot, 9.0f) : ZOf(objects_.NonStickerReachSpot, -9.0f);
        // The batsman who faced the ball grounds his bat early on the way back to his own end.
        if (plus && index == 0) reach = running::kFacedBatsmanReachLine;
        if (plus ? z >= reach : z <= reach) {
            body.status = "comeToHalt";
            if (CancelRun)
                runOut = false;
            else
                CompleteRun();
        }
    }
    if (body.status == "comeToHalt") {
        body.speed = running::HaltingSpeed(body.speed, dt);
        if (body.speed < running::kHaltSpeed) {
            body.speed = 0.0f;
            if (platform::Animator* animator = AnimatorOf(object)) animator->SetSpeed(0.0f);
            if (nonStrikerRole) {
                CancelRun = false;
                cancelRunDirectionFactor = 1;
            } else if (canTakeRun && !ballOnboundaryLine &&
                       Flat(path.position, ThrowReceiverPoint()) > 3.0f) {
                showRunInterface(true);
            }
        }
    }
}

void GroundController::MirrorRoleFields() {
    const RunningBody& s = runningBodies[static_cast<size_t>(StrikerBody())];
    const RunningBody& n = runningBodies[static_cast<size_t>(NonStrikerBody())];
    strikerStatus = s.status;
    nonStrikerStatus = n.status;
    strikerSpeed = s.speed;
    nonStrikerSpeed = n.speed;
    strikerRunningAngle = s.angle;
    nonStrikerRunningAngle = n.angle;
}

// ---- Per frame

void GroundController::RunnerActions(float dt) {
    if (!objects_.Batsman || !objects_.Runner) return;
    const double now = platform::Time().time();
    CollectTheThrow();
    MoveWicketKeeperToStumps(dt);
    MoveFielder10ToStumps(dt);

    if (takeRun && runRequestedAt >= 0 && now > runRequestedAt + kRunRequestLapse) {
        takeRun = false;
        runRequestedAt = -1;
    }
    if (ballOnboundaryLine && canTakeRun) DisableRunning();
    if (replayMode) ReplayRunCalls(now);
    if (ComputerBatsNow()) LookForRunByComputerBatsman();

    // Backing up: the ball has passed the batsman or been hit; both wait for a call.
    RunningBody& batsman = runningBodies[0];
    RunningBody& runner = runningBodies[1];
    if (runner.status == "getReady") {
        if (path.position.z > ZOf(objects_.Stump1Crease, creaseEdge) || ballStatus == "shotSuccess") {
            batsman.status = runner.status = "backToCrease";
            PlayClip(objects_.Runner, kBackToCreaseClip);
        }
    }

    // A new run: both batsmen in their ground and settled.
    const auto ready = [](const RunningBody& b) {
        return b.status == "backToCrease" || b.status == "comeToHalt";
    };
    // A call the computer made while still running the last one is judged again now that it would set off.
    if (canTakeRun && takeRun && ready(batsman) && ready(runner) && ComputerBatsNow() && !replayMode &&
        !TimeForAnotherRun(ballConnectedTiming, shortestBallPickupDistance, computerRunJudgement,
                           fielderSpeed, now, runsCompleted() > 0))
        takeRun = false;
    if (canTakeRun && takeRun && ready(batsman) && ready(runner)) StartRun();

    for (int i = 0; i < 2; ++i)
        MoveBody(i, dt);

    // The player's buttons while a run is on.
    const RunningBody& nonStriker = runningBodies[static_cast<size_t>(NonStrikerBody())];
    if (nonStriker.status == "run" && canTakeRun) {
        if (running::InsideCancelWindow(runNumber, StrikerZ()) && !CancelRun && !gamePaused)
            showRunInterface(false);
        else if (cancelButtonShown)
            SetRunButtons(runButtonShown, false);
    } else if (nonStriker.status == "reachTheCrease" && !CancelRun && canTakeRun) {
        showRunInterface(true);
    }
    if (savedIsRunOut && replayMode) disableRunCancelBtn();
    MirrorRoleFields();
}

void GroundController::ReplayRunCalls(double now) {
    const float t = static_cast<float>(now - ballConnectedTiming);
    const float start = saveRunAgainArray.At(runsCompleted(), saveCount);
    if (start >= 0.0f && t >= start) {
        takeRun = true;
        ++saveCount;
        CancelRun = false;
        callCancelRunFunc = false;
    }
    const float cancel = cancelRunArray.At(runsCompleted(), cancelCount);
    if (cancel >= 0.0f && t >= cancel && !callCancelRunFunc) {
        ++cancelCount;
        callCancelRunFunc = true;
        CancelRun = true;
        cancelRunningBetweenWicket();
    }
}

void GroundController::LookForRunByComputerBatsman() {
    if (!canTakeRun) return;
    const float stop = CONTROLLER::PlayModeSelected == PlayMode::kTestMatch ? kComputerStopDistanceTest
                                                                            : kComputerStopDistance;
    if (ballPickedByFielder && Flat(path.position, ThrowReceiverPoint()) < stop) {
        takeRun = false;
        aiCancelRun = true;
        return;
    }
    const double now = platform::Time().time();
    if (!edgeCatch && !aiCancelRun && now - shotExecutionTime > kComputerRunWait && !ballPickedByFielder &&
        TimeForAnotherRun(ballConnectedTiming, shortestBallPickupDistance, computerRunJudgement,
                          fielderSpeed, now, runsCompleted() > 0)) {
        takeRun = true;
        computerBatsmanNewRunAttempt = false;
    }
}

// ---- The throw's receiver

platform::Vec3 GroundController::ThrowReceiverPoint() {
    if (throwReceiver) return throwReceiver->Position();
    return Marker(objects_.WicketKeeper, Marker(objects_.Stump1Spot, platform::Vec3(0.0f, 0.0f, 9.76f)));
}

platform::Vec3 GroundController::ChooseThrowReceiver() {
    const platform::Vec3 thrower = path.position;
    platform::GameObject* fielder10 = Fielder10();
    const bool fielder10There = fielder10 && fielder10->activeSelf();
    const float keeperDistance =
        objects_.WicketKeeper ? Flat(thrower, objects_.WicketKeeper->Position()) : 1e9f;
    const float fielder10Distance = fielder10There ? Flat(thrower, fielder10->Position()) : 1e9f;
    const bool waiting = fielder10There && fielder10Action == "waitForBall";
    running::ThrowReceiver receiver =
        objects_.WicketKeeper ? running::ChooseReceiver(keeperDistance, fielder10Distance, waiting)
                              : running::ThrowReceiver::Fielder10;
    // A replay throws where the ball was thrown.
    if (replayMode && !savedThrowTo.empty())
        receiver = savedThrowTo == running::ReceiverName(running::ThrowReceiver::Fielder10)
                       ? running::ThrowReceiver::Fielder10
                       : running::ThrowReceiver::WicketKeeper;
    if (receiver == running::ThrowReceiver::Fielder10 && fielder10) {
        throwReceiver = fielder10;
        fielder10Action = "waitToCollect";
    } else {
        throwReceiver = objects_.WicketKeeper;
        keeperThrowAction = "waitToCollect";
    }
    if (!replayMode) savedThrowTo = std::string(running::ReceiverName(receiver));
    distanceBtwBallAndCollectingPlayerWhileThrowing = 10000;
    // The throw is aimed where the receiver takes it: his place at the stumps.
    return throwReceiver == objects_.WicketKeeper ? KeeperPost() : Fielder10Post();
}

platform::Vec3 GroundController::KeeperPost() const {
    return Marker(objects_.WicketKeeperStraightBallStumpingPos, platform::Vec3(0.0f, 0.0f, 10.6f));
}

platform::Vec3 GroundController::Fielder10Post() const {
    return Marker(objects_.Fielder10FocusGObjToCollectTheBall, platform::Vec3(0.3f, 0.0f, -10.66f));
}

void GroundController::MoveWicketKeeperToStumps(float dt) {
    if (!objects_.WicketKeeper || !keeperToStumps || edgeCatch || ballStatus.empty()) return;
    if (keeperThrowAction == "collectTheThrow" || keeperThrowAction == "collectTheThrowAndStump") return;
    const platform::Vec3 post = KeeperPost();
    const platform::Vec3 at = objects_.WicketKeeper->Position();
    objects_.WicketKeeper->SetPosition(StepTowards(at, post, kKeeperToStumpsSpeed * dt));
}

void GroundController::MoveFielder10ToStumps(float dt) {
    platform::GameObject* fielder10 = Fielder10();
    if (!fielder10 || ballStatus.empty()) return;
    const double now = platform::Time().time();
    if (fielder10Action.empty()) {
        if (now < ballConnectedTiming + kFollowThroughSeconds) return;
        // The bowler's follow-through is over: he turns back to guard his stumps.
        platform::Vec3 from =
            Marker(currentBowlerType == "spin" ? objects_.Fielder10SpinInit : objects_.Fielder10FastInit,
                   platform::Vec3(1.2f, 0.0f, -4.0f));
        if (objects_.Bowler) {
            if (platform::GameObject* pelvis = objects_.Bowler->FindChild("Pelvis")) {
                const platform::Vec3 body = pelvis->Position();
                from = platform::Vec3(body.x, 0.0f, body.z);
            }
            objects_.Bowler->SetActive(false);
        }
        fielder10->SetPosition(from);
        fielder10->SetActive(true);
        fielder10Action = "goToStumps";
        PlayClip(fielder10, "Fielder_run");
    }
    if (fielder10Action == "goToStumps") {
        const platform::Vec3 post = Fielder10Post();
        const platform::Vec3 at = fielder10->Position();
        const platform::Vec3 next = StepTowards(at, post, kFielder10Speed * dt);
        fielder10->SetPosition(next);
        if (Flat(next, post) < 1e-3f) {
            fielder10Action = "waitForBall";
            PlayClip(fielder10, "Fielder_idle");
        }
    }
}

// ---- Collection and run-outs

bool GroundController::isBatsmanRunOut() const {
    const float body = StrikerZ();
    const float batTip = objects_.BatEdge ? objects_.BatEdge->Position().z : body;
    const float left = objects_.LeftLegEdgePoint ? objects_.LeftLegEdgePoint->Position().z : body;
    const float right = objects_.RightLowerLeg ? objects_.RightLowerLeg->Position().z : body;
    return running::isBatsmanRunOut(batTip, left, right);
}

bool GroundController::IsTightRunoutCall() const {
    const float batTip = objects_.BatEdge ? objects_.BatEdge->Position().z : StrikerZ();
    return running::IsTightRunoutCall(batTip);
}

int GroundController::runOutScenario(char end) const {
    return running::runOutScenario(end == 'b' ? RunOutEnd::Bowler : RunOutEnd::Keeper, StrikerZ(),
                                   CONTROLLER::StrikerIndex, CONTROLLER::NonStrikerIndex);
}

void GroundController::CollectTheThrow() {
    if (!throwReceiver || reported_) return;
    const bool atBowlerEnd = throwReceiver != objects_.WicketKeeper;
    std::string& step = atBowlerEnd ? fielder10Action : keeperThrowAction;
    const double now = platform::Time().time();
    const platform::Vec3 receiver = throwReceiver->Position();
    const float distance = Flat(path.position, receiver);

    if (step == "waitToCollect" && ballStatus == "throw") {
        // A throw wide of him is gathered once it stops coming closer, so it cannot run on for ever.
        const float tracked = distanceBtwBallAndCollectingPlayerWhileThrowing;
        distanceBtwBallAndCollectingPlayerWhileThrowing = running::TrackThrowDistance(distance, tracked);
        const bool passing = distanceBtwBallAndCollectingPlayerWhileThrowing < 0.0f;
        if (!passing && distance > kCollectFrames * animationFPSDivide * path.horizontalSpeed) return;
        canTakeRun = false;
        takeRun = false;
        disableRunCancelBtn();
        distanceBtwBallAndCollectingPlayerWhileThrowing = 10000;
        step = runOut ? "collectTheThrowAndStump" : "collectTheThrow";
        if (replayMode && !savedThrowAction.empty()) step = savedThrowAction;
        if (!replayMode) savedThrowAction = step;
        PlayClip(throwReceiver, kCollectClip);
    }
    if (step != "collectTheThrow" && step != "collectTheThrowAndStump") return;

    if (throwTakenAt < 0) {
        if (!replayMode) runOut = isBatsmanRunOut();
        distanceBtwBallAndCollectingPlayerWhileThrowing =
            running::TrackThrowDistance(distance, distanceBtwBallAndCollectingPlayerWhileThrowing);
        // Within his reach, or within this frame's travel of it (the ball must not fly through his hands
        // between two frames), or once it stops coming closer.
        const float reach = distance - path.horizontalSpeed * platform::Time().deltaTime();
        if (!running::ThrowTaken(std::max(0.0f, reach), distanceBtwBallAndCollectingPlayerWhileThrowing))
            return;
        // In his hands.
        throwTakenAt = now;
        pauseTheBall = true;
        SetBallPosition(platform::Vec3(receiver.x, 1.0f, receiver.z));
        if (step == "collectTheThrow") {
            stayStartTime = now;
            ScheduleReport(Pending::Runs, now + timeBetweenBalls);
            return;
        }
        // He turns to the stumps and breaks the wicket.
        runOutAtBowlerEnd = atBowlerEnd;
        platform::GameObject* stumps = atBowlerEnd ? objects_.Stump2Spot : objects_.Stump1Spot;
        if (stumps) {
            const platform::Vec3 s = stumps->Position();
            const float heading = running::RunningAngle(receiver.x, receiver.z, s.x, s.z);
            throwReceiver->localRotation =
                platform::QuatFromEulerDegrees(platform::Vec3(0.0f, 90.0f - heading, 0.0f));
        }
        PlayClip(throwReceiver, atBowlerEnd ? kFielder10BreakClip : kKeeperBreakClip);
        return;
    }
    if (step != "collectTheThrowAndStump" || runOutDecidedAt >= 0) return;
    if (!replayMode) runOut = isBatsmanRunOut();
    const RunOutEnd end = runOutAtBowlerEnd ? RunOutEnd::Bowler : RunOutEnd::Keeper;
    const int frames = running::RunOutDecisionFrame(end);
    if (now < throwTakenAt + frames * animationFPSDivide) return;
    // The wicket is broken: the decision.
    runOutDecidedAt = now;
    if (replayMode) {
        isRunOut = savedIsRunOut;
        currentBallNoOfRuns = savedCurrentBallNoOfRuns;
    } else {
        isRunOut = runOut;
        savedIsRunOut = isRunOut;
        savedCurrentBallNoOfRuns = currentBallNoOfRuns;
    }
    batsmanOutIndex = runOutScenario(runOutAtBowlerEnd ? 'b' : 'w');
    if (runOutAtBowlerEnd && !overStepBall && !lineFreeHitBall_) {
        tightRunoutCall = IsTightRunoutCall();
        const float batTip = objects_.BatEdge ? objects_.BatEdge->Position().z : StrikerZ();
        veryTightRunoutCall = running::IsVeryTightRunoutCall(batTip);
    }
    // A close call at the bowler's end is the third umpire's; until his replay is shown it is decided
    // here as the wicket was broken, and reported after the same pause.
    runoutThirdUmpireAppeal = running::GoesToThirdUmpire(end, tightRunoutCall, overStepBall, lineFreeHitBall_,
                                                         CONTROLLER::PlayModeSelected);
    PlayClip(throwReceiver, kRunOutAppealClip);
    // The umpire asks for the replay, or gives it at once.
    PlayUmpireSignal(runoutThirdUmpireAppeal ? "3rd Umpire_New"
                     : isRunOut              ? "Out2_New"
                                             : "Crouch_toNotOut_New");
    stayStartTime = now;
    const double pause = runOutAtBowlerEnd && overStepBall ? 0.0 : kRunOutReportPause;
    ScheduleReport(Pending::RunOut, now + timeBetweenBalls + pause);
}

void GroundController::ReportRuns() {
    SendReport(PlainReport(currentBallNoOfRuns, 0, false), wideBall ? "wide" : "runs");
}

void GroundController::UpdateThirdUmpireRunoutResult() {
    running::RunReportFacts facts;
    const bool freeHitDelivery = lineFreeHitBall_ || freeHit;
    facts.runs =
        !isRunOut && !overStepBall && !freeHitDelivery ? savedCurrentBallNoOfRuns : currentBallNoOfRuns;
    facts.wide = wideBall;
    facts.noBall = overStepBall;
    facts.runOut = isRunOut;
    facts.end = runOutAtBowlerEnd ? RunOutEnd::Bowler : RunOutEnd::Keeper;
    facts.striker = CONTROLLER::StrikerIndex;
    facts.bowler = CONTROLLER::CurrentBowlerIndex;
    facts.batsmanOut = batsmanOutIndex;
    SendReport(running::RunReport(facts), isRunOut ? "run out" : wideBall ? "wide" : "runs");
}

void GroundController::UpdateRunAfterReplay() {
    running::RunReportFacts facts;
    facts.runs = savedCurrentBallNoOfRuns;
    facts.wide = wideBall;
    facts.noBall = overStepBall;
    facts.striker = CONTROLLER::StrikerIndex;
    facts.bowler = CONTROLLER::CurrentBowlerIndex;
    SendReport(running::RunReport(facts), "runs");
}

} // namespace cricket
