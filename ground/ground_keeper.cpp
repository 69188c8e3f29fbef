// The wicket-keeper before the bat (the take, the miss, the stumping off a spinner and the report of a dead
// ball behind the stumps) and his catch of an edge.
#include "core/controller/controller.h"
#include "ground/ground_controller.h"
#include "ground/ground_random.h"
#include "ground/ground_scene.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/time.h"

#include <algorithm>
#include <cmath>

namespace cricket {
namespace {

// How fast the keeper, crouched, steps across to the line of the ball once it has pitched, units per
// second: a ball that ends far from where he stands can still beat his gloves.
constexpr float kKeeperShuffleSpeed = 1.0f;
// The keeper's gloves reach no higher than this.
constexpr float kKeeperHighestTake = 2.4f;
// The stumping: the keeper steps this far towards the stumps with the ball, and breaks the wicket on this
// frame of his clip.
constexpr float kStumpingStep = 0.5f;
constexpr int kStumpingDecisionFrame = 8;
constexpr std::string_view kStumpingClip = "collectStumpAppeal";
constexpr std::string_view kStumpingAppealClip = "stumpingAppeal";
constexpr std::string_view kReturnToCreaseClip = "ReturnToCrease2";
// How fast the batsman's stroke clip runs back as he turns for his crease.
constexpr float kStrokeReturnSpeed = 2.5f;

} // namespace

void GroundController::WicketKeeperPreBattingActions(float dt) {
    StumpingAttemptStep();
    if (!objects_.WicketKeeper || reported_ || pending_ != Pending::None) return;
    if (ballStatus != "bowling") return;
    platform::Vec3 keeper = objects_.WicketKeeper->Position();
    // Once the ball has pitched (or passed the batsman on the full) the keeper moves to its line.
    if (keeperMoving_) {
        const float step = kKeeperShuffleSpeed * dt;
        keeper.x += std::clamp(keeperTargetX_ - keeper.x, -step, step);
        objects_.WicketKeeper->SetPosition(keeper);
    }
    if (path.position.z < keeper.z) return;
    // The ball has reached the keeper.
    const float reach = std::fabs(path.position.x - keeper.x);
    const bool inReach = reach <= wicketKeeprMaxCatchingDistance && path.position.y <= kKeeperHighestTake;
    const double now = platform::Time().time();
    if (inReach) {
        wicketKeeperStatus = "keepercollectstheball";
        if (keeperAnimator_) keeperAnimator_->CrossFade(kKeeperTakeClip, 0.1f);
        pauseTheBall = true;
        SetBallPosition(platform::Vec3(keeper.x, std::max(path.position.y, ballRadius), keeper.z));
        running::StumpingChance chance;
        chance.bowlerType = currentBowlerType;
        chance.edgeCatch = edgeCatch;
        chance.freeHit = freeHit || lineFreeHitBall_ || CONTROLLER::isFreeHitBall;
        chance.keeperTakeClip = keeperAnimator_ ? std::string_view(keeperAnimator_->CurrentClip()) : "";
        chance.batsmanStroke = shotPlayed;
        if (running::CanAttemptStumping(chance)) {
            StartStumpingAttempt(now);
            ScheduleReport(Pending::Stumped, now + kKeeperReportDelay);
        } else {
            ScheduleReport(Pending::Keeper, now + kKeeperReportDelay);
        }
    } else if (wicketKeeperStatus.empty()) {
        // Beaten: the ball runs on for byes and the boundary scan reports it when it reaches the rope.
        wicketKeeperStatus = "catchMissed";
    }
}

void GroundController::WicketKeeperPostBattingActions() {
    // After a hit the keeper goes back to the stumps and takes the throws (ground_running.cpp).
    if (!objects_.WicketKeeper || reported_ || pending_ != Pending::None) return;
    // An edge to the keeper is his: he takes it when it reaches him and the ball is dead, caught behind.
    if (!edgeCatch || ballStatus != "shotSuccess") return;
    const platform::Vec3 keeper = objects_.WicketKeeper->Position();
    if (path.position.z < keeper.z - 0.5f) return;
    wicketKeeperStatus = "keepercollectstheball";
    if (keeperAnimator_) keeperAnimator_->CrossFade(kKeeperTakeClip, 0.1f);
    pauseTheBall = true;
    SetBallPosition(
        platform::Vec3(keeper.x, std::clamp(path.position.y, ballRadius, kKeeperHighestTake), keeper.z));
    ScheduleReport(Pending::CaughtBehind, platform::Time().time() + kKeeperReportDelay);
}

void GroundController::ReportKeeperEdge() {
    // Off a no-ball or on a free hit the catch is no dismissal.
    if (overStepBall || NotOutBall()) {
        SendReport(PlainReport(0, 0, false), wideBall ? "wide" : overStepBall ? "no-ball" : "not out");
        return;
    }
    if (SetUltraEdgeDecision()) return;
    DeliveryReport r = PlainReport(0, 0, false);
    r.isWicket = 1;
    r.wicketType = 5;
    r.batsmanOut = CONTROLLER::StrikerIndex;
    SendReport(r, "caught behind");
}

// ---- Stumping

void GroundController::StartStumpingAttempt(double now) {
    wicketKeeperStatus = "stumpingAttempt";
    stumpingStartedAt = now;
    stumpingDecided = false;
    if (objects_.WicketKeeper) {
        // He steps in to the stumps with the ball.
        platform::Vec3 keeper = objects_.WicketKeeper->Position();
        const float stumpsZ = objects_.Stump1 ? objects_.Stump1->Position().z : 10.06f;
        keeper.z += keeper.z > stumpsZ ? -kStumpingStep : kStumpingStep;
        objects_.WicketKeeper->SetPosition(keeper);
        SetBallPosition(platform::Vec3(keeper.x, std::max(path.position.y, ballRadius), keeper.z));
    }
    if (keeperAnimator_) keeperAnimator_->Play(kStumpingClip);
    // The batsman's way back to his crease.
    const bool left = currentBatsmanHand == "left";
    const platform::Vec3 at = objects_.Batsman ? objects_.Batsman->Position() : platform::Vec3(0.0f);
    if (!replayMode) stumpingReturnAnimationType = running::StumpingReturnType(shotPlayed, at.x, at.z, left);
    if (!batsmanAnimator_ && objects_.Batsman)
        batsmanAnimator_ = objects_.Batsman->GetComponent<platform::Animator>();
    if (stumpingReturnAnimationType == 2) {
        if (objects_.Batsman)
            objects_.Batsman->localRotation =
                platform::QuatFromEulerDegrees(platform::Vec3(0.0f, left ? 70.0f : 290.0f, 0.0f));
        if (!replayMode) savedBatsmanReturnToCreaseSpeed = DrawReal(random_, 1.0f, 1.2f, "return to crease");
        if (batsmanAnimator_ && batsmanAnimator_->Play(kReturnToCreaseClip))
            batsmanAnimator_->SetSpeed(savedBatsmanReturnToCreaseSpeed);
    } else if (batsmanAnimator_) {
        batsmanAnimator_->SetTime(running::GetBatsmanReturnFrameTimeToCrease(shotPlayed));
        batsmanAnimator_->SetSpeed(kStrokeReturnSpeed);
    }
}

void GroundController::StumpingAttemptStep() {
    if (stumpingStartedAt < 0 || stumpingDecided) return;
    const double now = platform::Time().time();
    const double elapsed = now - stumpingStartedAt;
    if (elapsed < kStumpingDecisionFrame * animationFPSDivide) return;
    stumpingDecided = true;
    if (replayMode) {
        isStumped = savedIsStumped;
    } else if (stumpingReturnAnimationType == 2) {
        int frames = static_cast<int>(elapsed * savedBatsmanReturnToCreaseSpeed / animationFPSDivide);
        if (batsmanAnimator_ && batsmanAnimator_->IsPlaying(kReturnToCreaseClip))
            frames = batsmanAnimator_->CurrentFrame();
        running::StumpingBody body;
        const float z = StrikerZ();
        body.batTipZ = objects_.BatEdge ? objects_.BatEdge->Position().z : z;
        body.leftLegZ = objects_.LeftLegEdgePoint ? objects_.LeftLegEdgePoint->Position().z : z;
        body.rightLegZ = objects_.RightLowerLeg ? objects_.RightLowerLeg->Position().z : z;
        body.leftShoeBackZ = objects_.LeftShoeBackEdge ? objects_.LeftShoeBackEdge->Position().z : z;
        body.rightShoeBackZ = objects_.RightShoeBackEdge ? objects_.RightShoeBackEdge->Position().z : z;
        isStumped = running::IsStumpOut2(frames, body);
    } else {
        const float t = batsmanAnimator_ ? batsmanAnimator_->Time()
                                         : running::GetBatsmanReturnFrameTimeToCrease(shotPlayed);
        isStumped = running::IsStumpOut(shotPlayed, t);
    }
    stumped = isStumped;
    if (!replayMode) savedIsStumped = isStumped;
    // No appeal on a free hit or off an over-step: the keeper just ends his take.
    if (!(lineFreeHitBall_ || freeHit || overStepBall) && keeperAnimator_)
        keeperAnimator_->Play(kStumpingAppealClip);
}

void GroundController::ReportStumping() {
    if (stumped && !overStepBall && !NotOutBall()) {
        DeliveryReport r = PlainReport(0, 0, false);
        r.isWicket = 1;
        r.wicketType = 6;
        r.batsmanOut = CONTROLLER::StrikerIndex;
        SendReport(r, "stumped");
        return;
    }
    SendReport(PlainReport(0, 0, false), wideBall ? "wide" : overStepBall ? "no-ball" : "dot");
}

} // namespace cricket
