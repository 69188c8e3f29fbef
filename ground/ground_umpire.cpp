// The umpire: the first-hand leg-before decision and the answer to the appeal.
#include "ground/ground_controller.h"

#include <cmath>

namespace cricket {
namespace {

// A pause before the leg-before decision is reported (the appeal and the umpire's signal).
constexpr double kLbwReportPause = 2.0;

} // namespace

bool GroundController::FirstHandLbw(bool bounced, float ballX, float ballY, float stumpLineX,
                                    bool pitchedInline) {
    const bool inLine = bounced ? pitchedInline : std::fabs(ballX) <= 0.1f;
    return ballY < 0.6f && std::fabs(stumpLineX) < 0.12f && inLine;
}

void GroundController::ActivateBowler() {
    if (!lbwAppeal || reported_ || pending_ != Pending::None) return;
    // The appeal is answered after the pause; reviews of the decision come with the review panels.
    ScheduleReport(Pending::Lbw, stayStartTime + kLbwReportPause + timeBetweenBalls);
}

} // namespace cricket
