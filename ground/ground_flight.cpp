// The ball's flight on the ground, frame by frame: the delivery to the pitch and beyond, the probes ahead of
// the ball, and the ball after bat or pads. The path maths itself is ball_path.h's.
#include "core/controller/controller.h"
#include "ground/ground_controller.h"
#include "platform/game_object.h"

#include <cmath>

namespace cricket {
namespace {

// The ball's probe starts once it is this far down the pitch (clear of the bowler).
constexpr float kProbeStartZ = 2.5f;
// A throw this close to its receiver has reached him.
constexpr float kThrowArrivalReach = 0.5f;

} // namespace

void GroundController::SendKeeperToLine() {
    // The keeper goes to where the ball, on its present heading, will pass him.
    keeperMoving_ = true;
    if (!objects_.WicketKeeper) return;
    const float keeperZ = objects_.WicketKeeper->Position().z;
    const float a = path.ballAngle * platform::kDegToRad;
    const float s = std::sin(a);
    keeperTargetX_ = std::fabs(s) > 1e-3f ? path.position.x + (keeperZ - path.position.z) / s * std::cos(a)
                                          : path.position.x;
}

void GroundController::BowlingBallMovement(float dt) {
    if (path.applyBallFiction) {
        // Off the pads the ball rolls away under strong friction and stops.
        BattingBallMovement(dt);
        return;
    }
    const platform::Vec3 before = path.position;
    const DeliveryStep step = BowlingBallStep(path, spinValue, dt);
    SetBallPosition(path.position);
    if (step.firstBounce) {
        if (swingingBall) swingValue = 0.0f;
        ballInline = step.ballInline;
        ballPitchX = path.position.x;
        ballPitched = true;
        ballPitchedAt = path.position;
        ballPitchedFrom = before;
        SendKeeperToLine();
    }
    // A full toss has not pitched when it passes the batsman: the keeper moves then.
    if (!keeperMoving_ && path.position.z > creaseEdge) SendKeeperToLine();
    if (path.position.z > kProbeStartZ) CustomRayCastForBowlingBallMovement();
    if (objects_.HideBowlingInterface && path.position.z > objects_.HideBowlingInterface->Position().z)
        userBowlerCanMoveBowlingSpot = false;
    if (!wideBallChecked) isWideBall();
}

void GroundController::BattingBallMovement(float dt) {
    if (ballStatus == "throw" || ballStatus.empty()) return;
    BattingStepInput input;
    input.groundCentre = Marker(objects_.GroundCenterPoint, platform::Vec3(0.0f));
    input.groundRadius = groundRadius;
    input.groundStroke = ballStatus == "shotSuccess" && !powerShot && !edgeCatch;
    input.keeperEdge = edgeCatch;
    BattingBallStep(path, canBe4or6, input, dt);
    SetBallPosition(path.position);
    if (ballStatus == "shotSuccess") CustomRayCastForBattingBallMovement();
}

void GroundController::ThrowingBallMovement(float dt) {
    if (ballStatus != "throw" || !isFielderthrown) return;
    const ThrowFlight flight =
        ThrowBallStep(path, throwingFirstBounceDistance, throwTargetPosition, kThrowArrivalReach, dt);
    SetBallPosition(path.position);
    if (flight.arrived) OnThrowArrived();
}

} // namespace cricket
