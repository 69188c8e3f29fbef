// Contact of the ball with bat, pads, stumps and boundary board, found by a short ray probe ahead of the
// ball, and the boundary scan.
#include "core/controller/controller.h"
#include "ground/ground_controller.h"
#include "ground/ground_markers.h"
#include "ground/ground_random.h"
#include "ground/ground_scene.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/time.h"

#include <cmath>

namespace cricket {
namespace {

constexpr float kBowlingProbeLength = 1.0f;
constexpr float kBattingProbeLength = 0.7f;

bool IsPad(std::string_view name) {
    return name == markers::LeftLowerLeg || name == markers::RightLowerLeg || name == markers::LeftUpperLeg ||
           name == markers::RightUpperLeg;
}

platform::Vec3 TravelDirection(float ballAngleDegrees) {
    const float a = ballAngleDegrees * platform::kDegToRad;
    return platform::Vec3(std::cos(a), 0.0f, std::sin(a));
}

} // namespace

void GroundController::CustomRayCastForBowlingBallMovement() {
    if (replayMode || ballStatus != "bowling") return;
    platform::RaycastHit hit;
    if (!platform::Physics().Raycast(path.position, TravelDirection(path.ballAngle), kBowlingProbeLength,
                                     platform::LayerMask::AllBut(kIgnoreBallProbeLayer), hit,
                                     platform::QueryTriggers::Collide))
        return;
    if (hit.collider) OnCustomTriggerEnter(*hit.collider);
}

void GroundController::CustomRayCastForBattingBallMovement() {
    if (replayMode || ballStatus != "shotSuccess") return;
    platform::RaycastHit hit;
    if (!platform::Physics().Raycast(path.position, TravelDirection(path.ballAngle), kBattingProbeLength,
                                     platform::LayerMask::AllBut(kIgnoreBallProbeLayer), hit,
                                     platform::QueryTriggers::Collide))
        return;
    if (hit.collider && hit.collider->gameObject().name() == "Board") OnCustomTriggerEnter(*hit.collider);
}

void GroundController::OnCustomTriggerEnter(platform::Collider& other) {
    const std::string& name = other.gameObject().name();
    if (name == markers::BatCollider || name == markers::BatCollider2) {
        if (ballStatus != "bowling") return;
        // Bat contact.
        ballBatMeetingHeight = path.position.y;
        path.ballNoOfBounce = 0;
        ballStatus = "shotSuccess";
        SetContactVolumes(false);
        canTakeRun = !IsDefensiveStroke(shotPlayed);
        BallTiming();
        if (objects_.WicketKeeper) {
            const platform::Vec3 keeper = objects_.WicketKeeper->Position();
            canKeeperCollectBall = GroundDistance(path.position, keeper) < 13.5f;
        }
        // An edge carries to the keeper, who takes it himself; any other hit sends the fielders.
        if (!edgeCatch) SetActiveFielders();
        ballHitTheBall = true;
        OnBatContactForRunning();
        action = 4;
        return;
    }
    if (IsPad(name)) {
        if (ballStatus != "bowling") return;
        // Pad contact: the ball falls back off the pad, almost dead.
        ballStatus = "onPads";
        const platform::Vec3 atPad = path.position;
        const bool bounced = path.ballNoOfBounce > 0;
        PadDeflection(path, DrawInt(random_, -20, 20, "pad deflection"));
        SetContactVolumes(false);
        lbwAppeal = true;
        stayStartTime = platform::Time().time();
        const float stumpLineX = Marker(objects_.BallSpotAtStump, ballSpotAtStumpPosition).x;
        LBW = FirstHandLbw(bounced, atPad.x, atPad.y, stumpLineX, ballInline);
        if (!bounced) ballInline = std::fabs(atPad.x) <= 0.1f;
        umpireOriginalDecision = LBW;
        RecordPadContact(atPad, bounced);
        return;
    }
    if (name == markers::Stump1Collider) {
        if (ballStatus != "bowling") return;
        // Bowled: the stumps are broken and the ball is dead; the keeper step reports it once.
        SetContactVolumes(false);
        ballStatus = "bowled";
        pauseTheBall = true;
        stayStartTime = platform::Time().time();
        ScheduleReport(Pending::Bowled, stayStartTime + kKeeperReportDelay);
        return;
    }
    if (name == "Board") {
        if (ballStatus == "shotSuccess") BallRebouncesFromBoundary();
    }
}

void GroundController::BallRebouncesFromBoundary() {
    // The ball comes back off the board; the next landing bounces to half the height it struck at.
    if (path.reboundedFromBoundary) return;
    path.reboundedFromBoundary = true;
    path.boundaryHeight = path.position.y;
    path.ballAngle += 180.0f;
    path.horizontalSpeed *= 0.3f;
}

void GroundController::ScanForBoundaryOrSix() {
    if (ballOnboundaryLine || reported_ || pending_ != Pending::None) return;
    if (ballStatus == "bowled" || ballStatus.empty()) return;
    const platform::Vec3 centre = Marker(objects_.GroundCenterPoint, platform::Vec3(0.0f));
    if (!IsBeyondBoundary(path.position, centre, groundRadius)) return;
    ballOnboundaryLine = true;
    stayStartTime = platform::Time().time();
    boundaryAction = "boundary";
    const bool hit = ballStatus == "shotSuccess";
    // A ball that was never hit is four byes whatever it did on the way: never a six to the striker.
    const BoundaryScore score = ScoreBoundary(hit ? canBe4or6 : 4, wideBall, hit);
    currentBallNoOfRuns = score.runs;
    if (score.wideAndBoundary) boundaryAction = "wideAndBoundary";
    if (overStepBall) {
        boundaryAction = "lineNoBallBoundary";
        runsScoredInLineNoBall = currentBallNoOfRuns;
    }
    const double pause = lineFreeHitBall_ ? 1.5 : 2.0;
    ScheduleReport(Pending::Boundary, stayStartTime + pause + timeBetweenBalls);
}

} // namespace cricket
