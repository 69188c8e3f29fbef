#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace platform {
class JsonValue;
}

namespace cricket {

class GameModel;

// `cricket-cli match`: plays a whole made-up match through the match bookkeeping and prints its scorecard,
// the result, the margin, the player of the match and what the match would pay (plain text or --json).
int RunMatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The result block of a finished (or cut short) match in CONTROLLER and `model`, for people...
void WriteMatchEndText(const GameModel& model, std::ostream& out);
// ...and for programs: "margin", "winner", "playerOfTheMatch" and "earnings" ({"coins", "tickets", "xp",
// ...}) added to `root`; "result" is set when `root` has none.
void AddMatchEndJson(const GameModel& model, platform::JsonValue& root);

} // namespace cricket
