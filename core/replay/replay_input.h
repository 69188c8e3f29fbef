#pragma once

#include "core/replay/replay_types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cricket {

// A match to replay: its set-up and its events in order.
struct ReplayInput {
    ReplaySetup setup;
    std::vector<ReplayEvent> events;
    // Real matches end when their rows end, even where the game's rules would go on.
    bool endsWithRecord = false;
    // Real matches: the overs of the longest innings of the rows, and the second innings' target when the
    // rows carry one that is not the first innings' runs plus one in the whole overs (a rain rule's).
    int recordOvers = 0;
    struct Target {
        int runs = 0;
        int overs = 0; // 0 when the rows give the runs only
    };
    std::optional<Target> revisedTarget;
};

// The game's own delivery reports, one JSON object a line: first {"setup": {...}}, then {"bowler": id} at
// each change of bowler and {"ball": [the eleven values], "wide": 0|1, "noBall": 0|1, "keeper": text,
// "strikerZ": number, "rebowl": "accept"|"decline"} per delivery. Blank lines are skipped. False, with the
// line and the reason in `error`, for anything else.
bool ReadGameReports(std::string_view text, ReplayInput& input, std::string& error);
// The same form back (the set-up and the Bowler and Ball events).
std::string WriteGameReports(const ReplayInput& input);

// One match of a ball-by-ball CSV file in the common layout (match_id, innings, ball, batting_team,
// bowling_team, striker, non_striker, bowler, runs_off_bat, extras, wides, noballs, byes, legbyes, penalty,
// wicket_type, player_dismissed, other_wicket_type, other_player_dismissed), played as an innings of
// `overs`. Squads are the players in order of appearance, filled with reserves up to eleven. Optional
// columns target_runs and target_overs on the second innings' rows give a revised target.
bool ReadBallByBallCsv(std::string_view text, std::string_view matchId, int overs, ReplayInput& input,
                       std::string& error);

// The match ids of such a file, in order of appearance.
std::vector<std::string> BallByBallMatchIds(std::string_view text);

} // namespace cricket
