/*
 * Passes each animation event name straight on to the ground controller.
 */
#include "ground/bowler_controller.h"

#include "ground/ground_controller.h"

namespace cricket {

void BowlerController::OnAnimationEvent(std::string_view eventName) {
    ground_.OnBowlerAnimationEvent(eventName);
}

} // namespace cricket
