#pragma once

#include "core/records/play_mode.h"

#include <string>
#include <string_view>

// The result of a finished limited-overs match as the result screens word it: who won, by how much, the
// texts of the tournament record, of the margin label and of the summary page.
namespace cricket {

class MatchTexts;
class LocalizationData;

// The two sides' final figures seen from the user's team (a, wa) and the opponent (b, wb).
struct MatchEndFacts {
    int mode = PlayMode::kQuickMatch;
    int myTeamIndex = 0, opponentTeamIndex = 1;
    int myScore = 0, oppScore = 0;     // a, b
    int myWickets = 0, oppWickets = 0; // wa, wb
    int myBalls = 0, oppBalls = 0;
    bool meFirstBatting = true;
    int totalWickets = 10;
    std::string myName, oppName;     // team names
    std::string myAbbrev, oppAbbrev; // abbreviations
};

// The facts of the match in CONTROLLER (the team table and the user's side).
MatchEndFacts FactsFromController();

// "Win" when a > b, "Loss" when a < b, else "Tie".
std::string_view MatchStatus(const MatchEndFacts& facts);

// The record handed to a league or World Cup table: the result text, the winner's team index and whether the
// user's team won (level scores count as the user's win, recorded "by Net Run Rate" when the margin is 0).
struct TournamentResult {
    std::string result;
    int teamWon = 0;
    bool MatchWon = false;
};
TournamentResult DecideTournamentResult(const MatchEndFacts& facts);

// The text number of the margin label of the first result page: 0 (empty) on level scores, 471 ("won by
// runs") when the side batting first won, else 474 ("won by wickets").
int MatchWonByText(const MatchEndFacts& facts);

// The summary page's result line: "You won the match by 12 runs", "<team> won the match by 1 wicket", or
// text 524 on level scores; gameWonBy is 0 when the user's team won, else 1.
struct SummaryResult {
    int gameWonBy = 1;
    bool MatchTie = false;
    std::string line;
};
SummaryResult SummaryResultLine(const MatchEndFacts& facts, const MatchTexts& texts);

// A text of the result screens by number: the player's language where it has the text, else the game's
// English.
std::string ResultText(const MatchTexts& texts, int index);

// A team's name as the cards show it: the player's language when the game's team list knows the name,
// else (English, a custom team) the name as stored, in its own capitals. The names are looked up in `table`,
// the running game's text table when none is given.
std::string TeamNameInLanguage(const std::string& stored, const MatchTexts& texts,
                               const LocalizationData* table = nullptr);

// "#" replaced by `value`; empty when `text` holds no "#". The second form then replaces "$" by `second`.
std::string ReplaceText(std::string_view text, std::string_view value);
std::string ReplaceText(std::string_view text, std::string_view value, std::string_view second);

} // namespace cricket
