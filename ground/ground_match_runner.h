#pragma once

#include "core/records/play_mode.h"
#include "ground/ground_controller.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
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
    // The computer batsman reads the line as a batsman does (off: his bat always comes down on it).
    bool readsTheLine = true;
    // The user's side bats by swiping these sectors (1 to 8) in turn, one swipe a ball, instead of leaving.
    std::vector<int> userSwipes;
    // With `swipeTiming` set the user's side swipes every ball with its finger on the screen (the sectors
    // of `userSwipes` in turn, straight back when none), releasing the swipe at the moment the timing
    // needle stands in the middle of that band: the moment is worked out from the ball's path and given
    // to the swipe's events as their time, before the stroke window opens if the band is early.
    std::string swipeTiming; // a TimingBandName, empty for none
    // The same moments given by presses of the S key instead of swipes (no arrow keys: a defensive stroke).
    bool timedStrikeKey = false;
    // CONTROLLER::difficultyMode for the match: "easy", "medium" or "hard".
    std::string difficulty = "medium";
    // CONTROLLER::PlayModeSelected: a limited-overs mode, 0 to 3 (what the match pays depends on it).
    int playMode = PlayMode::kQuickMatch;
    // The computer batsman starts a run while the nearest fielder is farther than this from the ball's
    // pick-up point; negative keeps the ground's own distance.
    float computerRunPickupDistance = -1.0f;
    // The side of the match that is the user's (CONTROLLER::myTeamIndex) and is played through the
    // player's own controls, as a person's hands would play it: 0 when it bats first, 1 when it bats
    // second; -1 for none. Batting, it swipes every ball timed to a band, the bands and directions drawn
    // ball by ball in a decent player's mix, and holds the Run key while a run is on; bowling, it stops the
    // meters and drags the pitching spot where the computer bowler would have them. The computer plays the
    // other side, and `computerBatsBoth`, `userSwipes` and `swipeTiming` are not read.
    int userSide = -1;
};

// The middle of a swipe sector as a swipe angle (degrees); sectors 0 and 5 (no direction) give straight up.
float SwipeSectorCentre(int sector);

// A wicket as the card's fall of wickets shows it: the batting side's score when it fell.
struct GroundWicketFall {
    int wicket = 0;     // 1 for the first wicket of the innings
    int runs = 0;       // the team's score after the ball
    int legalBalls = 0; // the team's legal balls after the ball
    int batsmanOut = 0; // player id in the batting side
};

// One innings' team figures as the match left them.
struct GroundInningsResult {
    int battingTeam = -1;    // index in CONTROLLER::TeamList; -1 when the innings was not played
    std::string battingName; // the team's name as it was loaded (the match shows it in capitals)
    int runs = 0, wickets = 0, legalBalls = 0, extras = 0;
    std::vector<int> bowlerOrder; // player ids of the fielding side, in the order they first bowled
    std::vector<GroundWicketFall> fallOfWickets;
};

struct GroundRunResult {
    std::vector<DeliveryRecord> deliveries;
    std::vector<int> deliveryInnings; // the innings (0 or 1) of each delivery, parallel to `deliveries`
    std::array<GroundInningsResult, 2> innings;
    int64_t deliveriesAsked = 0; // BowlNextBall calls the ground received
    int64_t reportsSent = 0;     // UpdateCurrentBall calls the ground made
    int64_t frames = 0;
    double gameSeconds = 0;
    int runs = 0, wickets = 0, legalBalls = 0, extras = 0; // the first innings' card
    int64_t keeperEdges = 0;
    bool finished = false; // the innings (or the match) ended before the frame limit
};

// A match on the simulated ground, headless: the user's team (CONTROLLER::myTeamIndex) bats first against
// CONTROLLER::opponentTeamIndex and always leaves the ball (or, with `computerBatsBoth`, is batted by the
// computer), the computer bowls (with `userSide`, the user's team is played by the user's controls and
// bats first or second as it says). Two made-up squads are used when CONTROLLER has fewer than two teams
// loaded. Each over goes to the next of the bowling side's last five bowlers. Leaves CONTROLLER as the
// match left it. Run makes its own headless engine, so no other engine may be running.
class GroundMatchRunner {
public:
    explicit GroundMatchRunner(GroundRunOptions options);
    ~GroundMatchRunner();
    GroundMatchRunner(const GroundMatchRunner&) = delete;
    GroundMatchRunner& operator=(const GroundMatchRunner&) = delete;

    // Called with each report as it is sent.
    std::function<void(const DeliveryRecord&)> onDelivery;
    // Called once the play has stopped, with the result so far, while the match still exists (the result
    // screens read it).
    std::function<void(const GameModel&, const GroundRunResult&)> onMatchEnd;

    GroundRunResult Run();

    // Made-up squads: bowlers of every kind in turn, alternating batting hands.
    static void LoadPracticeTeams();
    // The players of `team` who bowl the overs, in turn: the last five of the batting order with a bowling
    // kind (fewer when the side has fewer), or the last five players when nobody has one.
    static std::vector<int> BowlingRotation(const TeamInfo& team);

private:
    GroundRunOptions options_;
};

} // namespace cricket
