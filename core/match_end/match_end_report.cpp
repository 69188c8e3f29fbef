/*
 * Sums up the match held in CONTROLLER and the game model without paying anything. The facts give
 * the status, winner and margin, the summary data gives the player of the match, and the model's
 * counters go into the earnings calculation. GameOversChoice supplies the multiplier index for
 * that calculation, and an innings length the mode does not offer takes a separate path that
 * silences one expected warning.
 */
#include "core/match_end/match_end_report.h"

#include "core/controller/controller.h"
#include "core/game_model.h"
#include "core/match_end/match_end_results.h"
#include "core/match_end/match_summary.h"
#include "core/records/play_mode.h"
#include "platform/log.h"

#include <array>

namespace cricket {
namespace {

// The position is the choice number, so the order matters. 30 stands at both 4 and 7, which is why
// GameOversChoice searches only the range of one mode.
constexpr std::array<int, 10> kOversChoices = {3, 5, 10, 20, 30, 50, 15, 30, 60, 90};

std::string Count(int n, std::string_view word) {
    return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

} // namespace

int GameOversChoice(int mode, int overs) {
    // This starting range is empty, so a mode without a case skips the loop and gets -1. For a
    // World Cup match of 50 overs the range is 3 to 5 and the answer is 5.
    int first = 0, last = -1;
    switch (mode) {
    case PlayMode::kQuickMatch:
        first = 0, last = 2;
        break;
    case PlayMode::kT20Tournament:
    case PlayMode::kNationalLeague:
        first = 2, last = 3;
        break;
    case PlayMode::kWorldCup:
        first = 3, last = 5;
        break;
    default:
        break;
    }
    for (int i = first; i <= last; ++i)
        if (kOversChoices[static_cast<size_t>(i)] == overs) return i;
    return -1;
}

MatchEndReport BuildMatchEndReport(const GameModel& model, const MatchTexts& texts, int stage) {
    MatchEndReport r;
    r.finished = model.MatchOver();
    const MatchEndFacts f = FactsFromController();
    r.status = std::string(MatchStatus(f));
    if (r.status != "Tie") {
        const bool userWon = r.status == "Win";
        r.winner = userWon ? f.myName : f.oppName;
        // True also when both sides of the comparison are false: a user who lost after batting
        // second was beaten by the side that batted first, so the margin is in runs.
        const bool winnerBattedFirst = userWon == f.meFirstBatting;
        // Only the winner's wickets count: a chase won with 4 of 10 down is a margin of "6
        // wickets".
        const int wicketsDown = userWon ? f.myWickets : f.oppWickets;
        r.margin = winnerBattedFirst ? Count(userWon ? f.myScore - f.oppScore : f.oppScore - f.myScore, "run")
                                     : Count(CONTROLLER::totalWickets - wicketsDown, "wicket");
    }
    r.resultLine = SummaryResultLine(f, texts).line;
    const MatchSummaryData summary = BuildMatchSummaryData(f, texts);
    // A negative index means there is no player of the match, and it must not reach the PlayerList
    // lookup.
    if (summary.manOfTheMatch >= 0) {
        const TeamInfo& team = CONTROLLER::TeamList[static_cast<size_t>(summary.manOfTheMatchTeam)];
        r.playerOfTheMatch = team.PlayerList[static_cast<size_t>(summary.manOfTheMatch)].PlayerName;
        r.playerOfTheMatchTeam = team.teamName;
        r.playerOfTheMatchPoints = GetPoints(team, summary.manOfTheMatch);
    }
    MatchEarningsInput in;
    in.mode = f.mode;
    in.stage = stage;
    in.result = r.status;
    in.difficulty = CONTROLLER::difficultyMode;
    in.overs = CONTROLLER::totalOvers;
    r.oversChoice = GameOversChoice(f.mode, CONTROLLER::totalOvers);
    in.oversSelectedIndex = r.oversChoice;
    in.counters = CountersOf(model);
    if (r.oversChoice >= 0) {
        r.earnings = CalculateMatchEarnings(in);
        return r;
    }
    // The earnings warn of a choice without a multiplier, as a result screen must never meet one; here it
    // is expected and `oversChoice` carries it, so that one warning is kept out of the log.
    platform::LogSink previous;
    // The sink to forward to is returned by the same call that installs the lambda, so `previous`
    // is captured by reference and filled afterwards.
    previous = platform::SetLogSink(
        [&previous](platform::LogLevel level, std::string_view tag, std::string_view message) {
            // Level, tag and wording must all match; every other message is passed on.
            if (level == platform::LogLevel::Warning && tag == "earnings" &&
                message.find("no overs multiplier") != std::string_view::npos)
                return;
            previous(level, tag, message);
        });
    r.earnings = CalculateMatchEarnings(in);
    // Has to happen before returning, as the installed lambda refers to the local `previous`.
    platform::SetLogSink(std::move(previous));
    return r;
}

} // namespace cricket
