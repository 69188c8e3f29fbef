#pragma once

#include "ground/ground_controller.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Engine;
class Random;
class Scene;
} // namespace platform

namespace cricket {

class GameModel;
class HeadlessMatch;

// Puts a ground controller and a match on a built ground scene: the controller binds the scene, the match
// reports to it and it reports back. The ground scene builder of the game and the headless runner below both
// use it; `services.ground` is set to the controller.
struct GroundWiring {
    GroundController* ground = nullptr;
    GameModel* model = nullptr;
};
GroundWiring AttachGroundAndMatch(platform::Scene& scene, const GroundSceneValues& values,
                                  MatchServices services, platform::Random& random);

struct GroundRunOptions {
    int overs = 2; // overs of the innings the computer bowls
    uint64_t seed = 1;
    double frameSeconds = 0.04; // the headless frame step (the ball's probe covers a 0.04 s step)
    bool bothInnings = false;   // play on into the second innings until the match ends
    int64_t maxFrames = 5'000'000;
    // The computer bats for the user's side too (it plays strokes instead of leaving every ball).
    bool computerBatsBoth = false;
    // The computer batsman's beaten-outside-off rule.
    bool computerMissRule = true;
    // The user's side bats by swiping these sectors (1 to 8) in turn, one swipe a ball, instead of leaving.
    std::vector<int> userSwipes;
};

// The middle of a swipe sector as a swipe angle (degrees); sectors 0 and 5 (no direction) give straight up.
float SwipeSectorCentre(int sector);

struct GroundRunResult {
    std::vector<DeliveryRecord> deliveries;
    int64_t deliveriesAsked = 0; // BowlNextBall calls the ground received
    int64_t reportsSent = 0;     // UpdateCurrentBall calls the ground made
    int64_t frames = 0;
    double gameSeconds = 0;
    int runs = 0, wickets = 0, legalBalls = 0, extras = 0; // the first innings' card
    int64_t keeperEdges = 0;
    bool finished = false; // the innings (or the match) ended before the frame limit
};

// A match on the simulated ground, headless: the user's team bats first and always leaves the ball (or, with
// `computerBatsBoth`, is batted by the computer), the computer bowls. Two made-up squads are used when
// CONTROLLER has fewer than two teams loaded. Leaves CONTROLLER as the match left it. Run makes its own
// headless engine, so no other engine may be running.
class GroundMatchRunner {
public:
    explicit GroundMatchRunner(GroundRunOptions options);
    ~GroundMatchRunner();
    GroundMatchRunner(const GroundMatchRunner&) = delete;
    GroundMatchRunner& operator=(const GroundMatchRunner&) = delete;

    // Called with each report as it is sent.
    std::function<void(const DeliveryRecord&)> onDelivery;

    GroundRunResult Run();

    // Made-up squads: bowlers of every kind in turn, alternating batting hands.
    static void LoadPracticeTeams();

private:
    GroundRunOptions options_;
};

} // namespace cricket
