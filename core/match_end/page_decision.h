#pragma once

#include "core/records/play_mode.h"

#include <string>
#include <string_view>

// Which menu page the game returns to after a limited-overs match, and what the tournament keeps or forgets
// on the way: the table of the way back to the menu, as a plain function so every row can be tested.
namespace cricket {

struct PageDecision {
    std::string screenToDisplay = "landingPage";
    bool clearPaidFlag = true;    // the mode's entry-paid flag goes back to 0
    bool hideReplay = false;      // the replay button is hidden
    bool deleteTour = false;      // the knock-out's stored progress ("tour") is deleted
    std::string teamsSelectedKey; // set to 0 when not empty ("T20TeamsSelected", "NPLTeamsSelected" ...)
    bool resetStage = false;      // modes 2 and 3 go back to their first stage
    bool armFailurePopup = false; // the tournament-failed popup is shown on the way out
};

struct PageDecisionInput {
    int mode = PlayMode::kQuickMatch;
    int stage = 0;
    int nplPlayoffs = 0;          // the national league's play-off match number
    std::string_view matchStatus; // "Win", "Loss" or "Tie"
    bool userLost = false;        // a < b
    bool failurePopupPending = false;
    std::string_view tournamentType = "NPL"; // the national league variant ("NPL", "PAK", "AUS")
};

// A tournament match on level scores is routed as the user's win, as the tournament records count it.
PageDecision DecidePageToShow(const PageDecisionInput& input);

} // namespace cricket
