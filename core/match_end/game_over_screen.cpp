/*
 * Turns a finished limited-overs match into a recorded result and opens its pages. Hide(false)
 * drives the run: it resets the state, lets DisPlayResult read the stage and final figures, set
 * the winner and pass a tournament result to the records, then shows the display with the match
 * counters. The stage and the win flag live in CONTROLLER, so they can be read without this
 * object. GameQuit ends the visit by hiding the display and the summary before it runs the quit
 * hook.
 */
#include "core/match_end/game_over_screen.h"

#include "core/controller/controller.h"
#include "core/match_end/game_over_display.h"
#include "core/match_end/match_summary.h"
#include "core/match_end/tournament_records.h"
#include "core/records/play_mode.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "progression/profile_keys.h"
#include "progression/profile_store.h"

namespace cricket {
namespace {

constexpr std::string_view kTag = "gameover";

} // namespace

GameOverScreen::GameOverScreen(GameOverDisplay& display, MatchSummary& summary, TournamentRecords& records,
                               MatchEndHooks hooks)
    : display_(display), summary_(summary), records_(records), hooks_(std::move(hooks)) {
    // The display is constructed before this screen and takes no screen in its constructor, so the
    // link back is made here.
    display_.SetScreen(this);
    rewardMultiplier = CONTROLLER::PlayModeSelected == PlayMode::kQuickMatch &&
                               ProtectedPrefs().HasKey(prefkey::doubleRewards)
                           ? 2
                           : 1;
}

void GameOverScreen::Hide(bool boolean, const MatchCounters& counters) {
    if (boolean) return;
    // Re-arms GameQuit, which would otherwise ignore its call for this result once an earlier one
    // had been left.
    leaving_ = false;
    action = 8;
    gameCompleted = true;
    CONTROLLER::gameCompleted = true;
    // Cleared first because SetStage does not touch it in a quick match, which would otherwise
    // keep the stage of an earlier tournament match.
    stage = 0;
    // The multiplier is the one of the match that just ended.
    rewardMultiplier = CONTROLLER::PlayModeSelected == PlayMode::kQuickMatch &&
                               ProtectedPrefs().HasKey(prefkey::doubleRewards)
                           ? 2
                           : 1;
    // Must come before ShowMe, so that the facts, the stage and the winner are in place when page
    // one opens.
    DisPlayResult();
    display_.ShowMe(counters);
}

void GameOverScreen::SetStage() {
    switch (CONTROLLER::PlayModeSelected) {
    case PlayMode::kT20Tournament:
        stage = records_.TournamentStage();
        break;
    case PlayMode::kNationalLeague:
        stage = records_.NPLIndiaTournamentStage();
        nplPlayoffs = records_.NPLIndiaLeagueMatchIndex();
        LeagueStage = records_.NPLIndiaMyCurrentMatchIndex();
        break;
    case PlayMode::kWorldCup:
        stage = records_.WCTournamentStage();
        LeagueStage = records_.WCMyCurrentMatchIndex();
        break;
    default:
        break;
    }
}

// Updates the tournament records on every call with a valid tournament match, so it has to run
// once per match.
void GameOverScreen::DisPlayResult() {
    SetStage();
    facts_ = FactsFromController();
    const MatchEndFacts& f = facts_;
    const auto sound = [this](std::string_view clip) {
        if (hooks_.playSound) hooks_.playSound(clip);
    };
    switch (f.mode) {
    case PlayMode::kQuickMatch:
        dictKey.clear();
        // A quick match is won only when strictly ahead: 150 against 150 leaves MatchWon false and
        // teamWon at the opponent, while the tournament modes give level scores to the user.
        UIDataHolder::wonMatch = f.myScore > f.oppScore;
        MatchWon = UIDataHolder::wonMatch;
        teamWon = MatchWon ? f.myTeamIndex : f.opponentTeamIndex;
        sound(MatchWon ? "Won" : "Lost");
        break;
    case PlayMode::kT20Tournament:
        dictKey = "T20";
        // Leaves before the records are touched; wonMatch, MatchWon and teamWon then keep the
        // values they had.
        if (stage < 0 || stage > 3) {
            platform::LogWarning(kTag, "knock-out stage ", stage, " is not a stage; nothing recorded");
            break;
        }
        if (f.myScore >= f.oppScore) {
            UIDataHolder::wonMatch = true;
            MatchWon = true;
            teamWon = f.myTeamIndex;
            records_.UpdateT20TournamentData(f.myTeamIndex, false);
        } else {
            ProtectedPrefs().SetInt(prefkey::T20Paid, 0);
            CommitProfile();
            UIDataHolder::wonMatch = false;
            MatchWon = false;
            teamWon = f.opponentTeamIndex;
            records_.UpdateT20TournamentData(f.opponentTeamIndex, false);
        }
        break;
    case PlayMode::kNationalLeague:
    case PlayMode::kWorldCup: {
        dictKey = f.mode == PlayMode::kNationalLeague ? "NPL" : "WC";
        const TournamentResult r = DecideTournamentResult(f);
        result = r.result;
        teamWon = r.teamWon;
        MatchWon = r.MatchWon;
        UIDataHolder::wonMatch = r.MatchWon;
        if (f.mode == PlayMode::kNationalLeague)
            records_.UpdateNPLIndiaTournamentData(result, teamWon);
        else
            records_.UpdateWorldCupTournamentData(result, teamWon);
        break;
    }
    default:
        platform::LogWarning(kTag, "mode ", f.mode, " has result screens of its own");
        break;
    }
}

void GameOverScreen::GameQuit(int) {
    if (leaving_) return;
    leaving_ = true;
    CONTROLLER::isAutoPlayed = false;
    action = -1;
    display_.HideMe();
    summary_.hideMe();
    if (hooks_.setTimeScale) hooks_.setTimeScale(1.0f);
    // Loading the menu can take this screen's scene down at once: nothing of it is used after the call.
    const auto quit = hooks_.quitToMenu;
    // Runs the local copy, because hooks_ would be destroyed with the screen while its own
    // function was still executing.
    if (quit) quit();
}

void GameOverScreen::openMatchSummary() {
    summary_.showMe();
}

} // namespace cricket
