#pragma once

#include "core/controller/controller.h"
#include "core/match_end/match_result.h"
#include "core/match_end/page_decision.h"
#include "core/match_end/result_look.h"
#include "platform/singleton.h"
#include "progression/earnings/match_earnings.h"

#include <string>

namespace platform {
class Widget;
class Text;
class Button;
} // namespace platform

// The four result pages of a limited-overs match: 1 the result and margin, 2 the earnings (coins by event,
// result coins with their multipliers, tickets and XP with the milestone bar), 3 the experience milestone,
// 4 the scorecards. Opening the pages pays the match once and chooses the menu page to go back to.
namespace cricket {

class GameOverScreen;
class MatchTexts;
class TournamentRecords;

// The token the payment of a finished match is recorded under: the mode, the difficulty, the overs, both
// sides' figures player by player and the counters, so the same match always gives the same token and
// another match a different one.
std::string FinishedMatchToken(const MatchEndFacts& facts, const MatchCounters& counters);

class GameOverDisplay : public platform::Singleton<GameOverDisplay> {
public:
    static constexpr int kPages = 4;

    GameOverDisplay(platform::Widget& parent, const MatchTexts& texts, TournamentRecords& records);

    void SetScreen(GameOverScreen* screen) { screen_ = screen; }

    // Opens page one of the match in CONTROLLER; `counters` are the match model's event counts.
    void ShowMe(const MatchCounters& counters);
    void HideMe();
    void ScreenOneDetails();
    // The margin label: text 471, 474, or empty (0).
    void MatchWonBy(int index);
    void DecidePageToShow();
    // The earnings page; pays the match unless it was paid already.
    void ScreenTwoDetails();
    void MoveToNextPage();
    void MoveToPreviousPage();
    // The scorecard page for team `teamIndex`.
    void ScreenFourDetails(int teamIndex);
    // Quick match: the same teams again from the toss; otherwise the way back to the menu.
    void ReplayMatch();
    // Page three's claim of the latest experience milestone passed.
    void ClaimMilestone();

    static inline int& pageNumber = CONTROLLER::resultPageNumber;

    int myTeamScore = 0, oppTeamScore = 0, myTeamWicket = 0, oppTeamWicket = 0;
    std::string matchStatus; // "Win", "Loss" or "Tie"
    std::string index;       // the play mode digit followed by the stage
    MatchEarnings earnings;
    PayoutStatus payout = PayoutStatus::Refused;
    bool alreadySavedXP = false;
    int startingXP = 0, endingXP = 0, milestoneIndex = 0;
    PageDecision pageDecision;
    bool replayVisible = true;
    int scorecardTeam = 0;
    std::string matchToken;
    int milestoneCoinsClaimed = 0;

    platform::Widget* root() const { return root_; }

private:
    void Build();
    void ShowPage(int page);
    void FillEarningsPage();
    void FillMilestonePage();
    void ApplyPageDecision();

    platform::Widget& parent_;
    const MatchTexts& texts_;
    TournamentRecords& records_;
    GameOverScreen* screen_ = nullptr;
    MatchEndFacts facts_;
    MatchCounters counters_;
    platform::Widget* root_ = nullptr;
    platform::Widget* card_ = nullptr;
    result_look::Lifetime lifetime_;
};

} // namespace cricket
