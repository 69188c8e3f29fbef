#include "core/match_end/page_decision.h"
#include "core/records/play_mode.h"

namespace cricket {
namespace {

// The tournament is over for the user: back to the landing page, the team choice forgotten.
void EndTournament(PageDecision& d, std::string key) {
    d.screenToDisplay = "landingPage";
    d.teamsSelectedKey = std::move(key);
    d.hideReplay = true;
}

} // namespace

PageDecision DecidePageToShow(const PageDecisionInput& in) {
    PageDecision d;
    // Level scores put the user's team through in every tournament (the records take it as the winner), so
    // the way back follows the win: sending the player to the landing page would drop a tournament the
    // records have just moved on.
    const bool won =
        in.matchStatus == "Win" ||
        (in.matchStatus == "Tie" && in.mode >= PlayMode::kT20Tournament && in.mode <= PlayMode::kWorldCup);
    const std::string leagueKey = std::string(in.tournamentType) + "TeamsSelected";
    switch (in.mode) {
    case PlayMode::kQuickMatch:
        d.screenToDisplay = "landingPage";
        break;
    case PlayMode::kT20Tournament:
        if (won) {
            d.screenToDisplay = "fixtures";
        } else {
            EndTournament(d, "T20TeamsSelected");
            d.deleteTour = true;
        }
        break;
    case PlayMode::kNationalLeague:
        if (in.stage == 0) {
            if (in.failurePopupPending)
                EndTournament(d, leagueKey);
            else
                d.screenToDisplay = "NPLLeague";
        } else if (won || (in.stage == 1 && in.nplPlayoffs == 0)) {
            // The first qualifier's loser has a second chance.
            d.screenToDisplay = "NPLfixtures";
        } else {
            EndTournament(d, leagueKey);
        }
        d.resetStage = true;
        break;
    case PlayMode::kWorldCup:
        if (in.stage == 3) {
            EndTournament(d, "WCTeamsSelected");
        } else if (in.stage == 0) {
            if (in.failurePopupPending)
                EndTournament(d, "WCTeamsSelected");
            else
                d.screenToDisplay = "WCLeague";
        } else if (won) {
            d.screenToDisplay = "WCfixtures";
        } else {
            EndTournament(d, "WCTeamsSelected");
        }
        d.resetStage = true;
        break;
    default:
        d.clearPaidFlag = false;
        break;
    }
    if (in.stage == 3 && in.mode >= PlayMode::kT20Tournament && in.mode <= PlayMode::kWorldCup) {
        d.screenToDisplay = "landingPage";
        if (in.mode == PlayMode::kT20Tournament) {
            d.deleteTour = true;
            d.teamsSelectedKey = "T20TeamsSelected";
        } else if (in.mode == PlayMode::kNationalLeague) {
            d.teamsSelectedKey = leagueKey;
        } else {
            d.teamsSelectedKey = "WCTeamsSelected";
        }
    }
    if (d.screenToDisplay == "landingPage" && in.mode >= PlayMode::kT20Tournament &&
        in.mode <= PlayMode::kWorldCup && in.userLost)
        d.armFailurePopup = true;
    return d;
}

} // namespace cricket
