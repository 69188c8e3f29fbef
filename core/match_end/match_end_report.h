#pragma once

#include "core/match_end/match_result.h"
#include "progression/earnings/match_earnings.h"

#include <string>

// A finished match summed up for tools and logs: who won and by how much, the player of the match, and what
// the match would pay into the profile. Nothing is paid here.
namespace cricket {

class GameModel;
class MatchTexts;

struct MatchEndReport {
    bool finished = false;
    std::string status;     // "Win", "Loss" or "Tie", from the user's side
    std::string winner;     // the winning team's name; empty on level scores
    std::string margin;     // "12 runs", "1 wicket"; empty on level scores
    std::string resultLine; // the summary page's line ("You won the match by 12 runs")
    std::string playerOfTheMatch, playerOfTheMatchTeam; // empty when nobody scored a point
    int playerOfTheMatchPoints = 0;
    // GameOversChoice of the match; -1 for a match no menu offers (a replay, a computer match), whose
    // earnings then have no overs multiplier (it stays 1) and say so here rather than in the log.
    int oversChoice = -1;
    MatchEarnings earnings;
};

// The overs choice of the game (the index into the standard innings lengths 3, 5, 10, 20, 30, 50 ...) that
// `mode` offers for an innings of `overs`; -1 when the mode has no such choice.
int GameOversChoice(int mode, int overs);

// The report of the match in CONTROLLER and `model` (its counters), as a limited-overs result screen would
// see it at stage `stage`. `finished` is false while the match is still on.
MatchEndReport BuildMatchEndReport(const GameModel& model, const MatchTexts& texts, int stage = 0);

} // namespace cricket
