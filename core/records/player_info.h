#pragma once

#include "core/records/batsmen_info.h"
#include "core/records/bowler_info.h"

#include <string>

namespace cricket {

// One player of a squad, with his batting and bowling records. His player id is his position in the team's
// PlayerList, which is also the batting order.
struct PlayerInfo {
    std::string PlayerName;
    BatsmenInfo BatsmanList;
    BowlerInfo BowlerList;
    bool isCaptain = false;
    bool isKeeper = false;
    float ConfidenceLevel = 0; // base confidence from the team data
    float ConfidenceVal = 0;   // current confidence, 0 to 10
    float LoftMeterFillVal = 0;
    float ConfidenceInc = 0;
    float ConfidenceDec = 0;
    bool reachedHalfCentury = false;
    bool TMreachedHalfCentury1 = false;
    bool TMreachedHalfCentury2 = false;
    bool reachedCentury = false;
    bool TMreachedCentury2 = false;
    bool TMreachedCentury1 = false;
    // A 150, 200, 250 ... milestone is pending or shown; cleared again once the batsman moves well past it.
    bool scoredHundredPlus = false;
    bool TMscoredHundredPlus1 = false;
    bool TMscoredHundredPlus2 = false;
    std::string ScoreboardName; // short form built from PlayerName at match start
    std::string facebookName;
};

} // namespace cricket
