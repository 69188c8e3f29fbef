#pragma once

#include <string>

namespace cricket {

// A player's bowling record for the match.
struct BowlerInfo {
    std::string BowlingHand;
    std::string Style;
    // The bowling kind code as text; read as a whole number into CONTROLLER::BowlerType at each delivery.
    std::string bowlingRank;
    int bowlingOrder = 0;
    int RunsGiven = 0; // runs off the bat plus every extra of the ball
    int TMRunsGiven1 = 0;
    int TMRunsGiven2 = 0;
    int BallsBowled = 0; // legal balls only
    int TMBallsBowled1 = 0;
    int TMBallsBowled2 = 0;
    int Maiden = 0;
    int TMMaiden1 = 0;
    int TMMaiden2 = 0;
    int Wicket = 0; // run-outs are not credited to the bowler
    int TMWicket1 = 0;
    int TMWicket2 = 0;
    int maxBallInMatch = 0;
    // Wickets on consecutive deliveries of this bowler; any ball without a wicket, or a run-out, ends the
    // run.
    int WicketsInBallCount = 0;
};

} // namespace cricket
