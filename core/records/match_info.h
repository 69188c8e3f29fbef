#pragma once

namespace cricket {

// One fixture opponent of a team: the opponent's index in the team table.
struct MatchInfo {
    int teamID = 0;
};

} // namespace cricket
