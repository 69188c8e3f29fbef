#pragma once

#include <string>

namespace cricket {

// A player's batting record for the match. The TM...1 / TM...2 twins hold the same figure for the first and
// second innings of a test match.
struct BatsmenInfo {
    std::string BattingHand; // "R" or "L" from the team file
    std::string Style;
    int currPatnerShipRuns = 0;  // runs in the current partnership
    int currPatnerShipBalls = 0; // legal balls and no-balls faced in the current partnership
    // Empty = has not batted yet, "not out" while batting or at the end, else the dismissal line.
    std::string Status;
    std::string TMStatus1;
    std::string TMStatus2;
    int RunsScored = 0;
    int BallsPlayed = 0; // no-balls count as faced, wides do not
    int TMBallsPlayed1 = 0;
    int TMBallsPlayed2 = 0;
    int TMRunsScored1 = 0;
    int TMRunsScored2 = 0;
    int Fours = 0;
    int TMFours1 = 0;
    int TMFours2 = 0;
    int Sixes = 0;
    int TMSixes1 = 0;
    int TMSixes2 = 0;
    int FOW = 0; // the team's score when this batsman was out
    int TMFOW1 = 0;
    int TMFOW2 = 0;
};

} // namespace cricket
