#pragma once

#include "core/replay/replay_types.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace platform {
class JsonValue;
}

namespace cricket {

// What one innings' card is built from, besides the two sides as CONTROLLER::TeamList holds them after it.
struct CardInnings {
    int battingTeam = 0, fieldingTeam = 1; // indices in CONTROLLER::TeamList
    std::string battingName;
    int runs = 0, wickets = 0, balls = 0, extras = 0;
    std::vector<int> bowlerOrder; // player ids of the fielding side, in the order they first bowled
    std::vector<FallOfWicket> fallOfWickets;
};

// A player's name on the card, by team and player index in CONTROLLER::TeamList.
using CardPlayerName = std::function<std::string(int team, int player)>;

// The card of the innings played: the figures, the batsmen who went in (a status set) in batting order, the
// bowlers in the order they came on (an id outside the fielding side is left out), and the result line when
// `matchOver` and both innings are there. A player is named by `fullName`, or by his PlayerName without one.
MatchCard BuildMatchCard(const std::vector<CardInnings>& innings, bool matchOver,
                         const CardPlayerName& fullName = {});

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
