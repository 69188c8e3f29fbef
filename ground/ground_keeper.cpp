// The wicket-keeper before the bat (the take, the miss and the report of a dead ball behind the stumps).
#include "core/controller/controller.h"
#include "ground/ground_controller.h"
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

} // namespace

void GroundController::WicketKeeperPreBattingActions(float dt) {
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
        ScheduleReport(Pending::Keeper, now + kKeeperReportDelay);
    } else if (wicketKeeperStatus.empty()) {
        // Beaten: the ball runs on for byes and the boundary scan reports it when it reaches the rope.
        wicketKeeperStatus = "catchMissed";
    }
}

void GroundController::WicketKeeperPostBattingActions() {
    // After a hit the keeper goes back to the stumps; taking throws comes with the fielders.
    if (!objects_.WicketKeeper || reported_ || pending_ != Pending::None) return;
    // An edge to the keeper is his: he takes it when it reaches him and the ball is dead. Until catches
    // and their reviews are judged it is reported as a dot ball.
    if (!edgeCatch || ballStatus != "shotSuccess") return;
    const platform::Vec3 keeper = objects_.WicketKeeper->Position();
    if (path.position.z < keeper.z - 0.5f) return;
    wicketKeeperStatus = "keepercollectstheball";
    if (keeperAnimator_) keeperAnimator_->CrossFade(kKeeperTakeClip, 0.1f);
    pauseTheBall = true;
    SetBallPosition(
        platform::Vec3(keeper.x, std::clamp(path.position.y, ballRadius, kKeeperHighestTake), keeper.z));
    ScheduleReport(Pending::Keeper, platform::Time().time() + kKeeperReportDelay);
}

} // namespace cricket
