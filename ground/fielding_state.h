#pragma once

// The fielding side's state inside the ground controller: the field sets and the planner
// (ground_fielders.cpp) and each fielder's part in the ball in play (ground_fielding.cpp). Private to those
// two files.

#include "ground/field_planner.h"
#include "ground/field_sets.h"
#include "ground/fielding_rules.h"
#include "ground/ground_controller.h"

#include <array>
#include <string>

namespace platform {
class Animator;
class GameObject;
} // namespace platform

namespace cricket {

// One fielder's part in the ball in play.
struct FielderRun {
    std::string action = "idle";
    platform::Vec3 target{0.0f};
    float speed = 0.0f;          // how fast he moves towards the target now
    std::string clip;            // bare clip name playing ("run", "idle", ...)
    double since = 0;            // when the action began
    bool sent = false;           // on the active list of this ball
    ChasePoint chase;            // where he was sent to meet the ball
    bool chasePointDone = false; // reached it, or the ball passed it: he now goes for the ball itself
    platform::Vec3 diveDirection{0.0f};
};

struct GroundController::Fielding {
    explicit Fielding(float radius) : sets(radius) {}
    FieldSetTable sets;
    AIFieldingSetupManager planner;
    std::array<platform::GameObject*, kNoOfFielders> fielders{};
    std::array<platform::Animator*, kNoOfFielders> animators{};
    bool read = false;

    // The ball in play.
    std::array<FielderRun, kNoOfFielders> runs{};
    platform::Vec3 previousBall{0.0f}; // the ball's position a frame ago
    platform::Vec3 hitOrigin{0.0f};    // where the hit's track starts
    int holder = -1;                   // fielder with the ball in his hand
    bool caught = false;               // a clean catch was held and the batsman is out
    bool celebrating = false;          // the catcher has moved on from his catch to his celebration
    double catchReportAt = 0;
    bool sentAny = false; // someone was sent at the hit
    bool boundaryHandled = false;
    int boundaryCollector = -1;
    double throwAt = 0;    // when the holder lets the ball go
    bool throwing = false; // the holder is in his throw
};

} // namespace cricket
