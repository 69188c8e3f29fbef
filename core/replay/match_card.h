#pragma once

#include "core/replay/replay_types.h"

#include <iosfwd>
#include <string>

namespace platform {
class JsonValue;
}

namespace cricket {

// {"innings": [{"batting", "runs", "wickets", "balls", "extras", "overs", "batsmen": [{"name", "short",
// "runs", "balls", "fours", "sixes", "status"}], "bowlers": [{"name", "short", "balls", "maidens", "runs",
// "wickets"}], "fallOfWickets": [{"wicket", "runs", "batsman", "overs"}]}], "result": text or null}
platform::JsonValue MatchCardToJson(const MatchCard& card);

// The same for people to read.
void WriteMatchCardText(const MatchCard& card, std::ostream& out);

// The result line of a finished two-innings match: "<side> won by N runs", "... by N wickets" (a side of
// `totalWickets`), or "Match tied".
std::string TwoInningsResult(const InningsCard& first, const InningsCard& second, int totalWickets);

} // namespace cricket
