#pragma once

#include "platform/component.h"

#include <string_view>

namespace cricket {

class GroundController;

// Sits on the bowler and hands the run-up clip's events (the camera zoom, freezing the spot, releasing the
// ball) to the ground controller, in the order the clip fires them.
class BowlerController : public platform::Component {
public:
    explicit BowlerController(GroundController& ground) : ground_(ground) {}
    void OnAnimationEvent(std::string_view eventName) override;

private:
    GroundController& ground_;
};

} // namespace cricket
