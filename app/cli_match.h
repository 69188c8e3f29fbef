#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class JsonValue;
}

namespace cricket {

class GameModel;
struct GroundRunResult;
struct MatchCard;

// `cricket-cli match`: a whole computer-against-computer match on the simulated ground (or, with
// --synthetic, a made-up match of invented delivery reports), printing its scorecard, the result, the
// margin, the player of the match and what the match would pay (plain text or --json).
int RunMatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The result block of a finished (or cut short) match in CONTROLLER and `model`, for people...
void WriteMatchEndText(const GameModel& model, std::ostream& out);
// ...and for programs: "margin", "winner", "playerOfTheMatch" and "earnings" ({"coins", "tickets", "xp",
// ...}) added to `root`; "result" is set when `root` has none.
void AddMatchEndJson(const GameModel& model, platform::JsonValue& root);

// ---- Matches on the simulated ground, shared by `match` and `realism`

// Loads the shipped teams of a limited-overs mode (0, 1 and 3: the World Cup file; 2: the Indian national
// league) into CONTROLLER::TeamList. False, with a line on `err`, when the file cannot be read.
bool LoadShippedTeams(int mode, std::ostream& err, std::string_view command);
// The index in CONTROLLER::TeamList of the team with this name or short code (any letter case); -1 when
// there is none.
int FindTeam(std::string_view nameOrCode);
// "A,B" as two different team indices of CONTROLLER::TeamList. False, with a line on `err` naming the
// command, when either is unknown or both are the same team.
bool ParseTeamPair(std::string_view text, int& first, int& second, std::ostream& err,
                   std::string_view command);

// The scorecard of a match the ground runner played, from CONTROLLER and the run's records, with the
// result line ("India won by 12 runs", "Match tied") once `model` says the match is over. Called from the
// runner's onMatchEnd, while the match still exists.
MatchCard GroundMatchCard(const GroundRunResult& run, const GameModel& model);

} // namespace cricket
