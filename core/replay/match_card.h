#pragma once

#include "core/replay/replay_types.h"

#include <iosfwd>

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

} // namespace cricket
