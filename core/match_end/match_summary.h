#pragma once

#include "core/match_end/match_result.h"
#include "core/match_end/result_look.h"
#include "platform/singleton.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace platform {
class Widget;
}

// The match summary page: the result line, each side's score, the top three batsmen and bowlers of each
// side and the man of the match.
namespace cricket {

struct TeamInfo;
class MatchTexts;

// Points of a player for the man of the match: runs x 0.2 + wickets x 3, truncated; 0 for an id outside the
// squad.
int GetPoints(const TeamInfo& team, int playerId);
// "AllRounder" (runs and wickets), "Batsman", "Bowler", or empty.
std::string_view PlayerRole(const TeamInfo& team, int playerId);
// Whether `current` replaces `previous` as the team's best player on equal points.
bool CompareBestPlayer(const TeamInfo& team, int current, int previous);
// The team's best player by points (at least 1), ties broken by CompareBestPlayer; -1 when nobody scored
// a point.
int GetManOfTheMatch(const TeamInfo& team);
// The three highest run-scorers (at least one run): runs descending, then fewer balls, then batting order;
// -1 marks an empty place.
std::array<int, 3> SortPlayerForSummary(const TeamInfo& team);
// The three most economical bowlers (at least one ball): economy ascending; on equal economy more wickets
// or more balls go first. -1 marks an empty place.
std::array<int, 3> SortBowlersForSummary(const TeamInfo& team);
// 6 x runs conceded / balls, cut to two decimals; 100 for a bowler without balls.
float BowlerEconomy(const TeamInfo& team, int playerId);
// "154/7 in 19.4 Overs".
std::string GetScore(const TeamInfo& team);
// The same with the player's wording: # is the score, $ the overs.
std::string GetScore(const TeamInfo& team, std::string_view pattern);

// One line of a top-three list: the scoreboard name and the figures ("45*(30)", "3-32").
struct PerformerLine {
    int playerId = -1;
    std::string name, figures;
};

struct SummaryTeam {
    std::string name;  // upper case
    std::string flag;  // flag picture
    std::string score; // GetScore
    std::array<PerformerLine, 3> batsmen, bowlers;
};

struct MatchSummaryData {
    SummaryResult result;
    SummaryTeam my, opp;
    int manOfTheMatchTeam = -1;    // team index of the man of the match; -1 none
    int manOfTheMatch = -1;        // his player id
    std::string manOfTheMatchLine; // text 525 ": " name " (" team ")"; empty when none
};

// The summary of the match in CONTROLLER.
MatchSummaryData BuildMatchSummaryData(const MatchEndFacts& facts, const MatchTexts& texts);

// The flag picture of a team: the team's abbreviation in upper case, with dedicated pictures for the two
// teams whose names would clash.
std::string FlagSprite(std::string_view teamName, std::string_view abbreviation);

// The page as a widget tree ("MatchSummary/Result", "MatchSummary/My/Batsman0/Name" ...). The buttons call
// `onSelect` with 0 (quit), 2 (batting card) and 3 (bowling card).
platform::Widget* BuildMatchSummaryPage(platform::Widget& parent, const MatchSummaryData& data,
                                        const MatchTexts& texts, std::function<void(int)> onSelect);

// The summary page component.
class MatchSummary : public platform::Singleton<MatchSummary> {
public:
    // `parent` holds the page; `texts` and the quit step must outlive the component.
    MatchSummary(platform::Widget& parent, const MatchTexts& texts, std::function<void()> quitToMenu);

    void showMe();
    void hideMe();
    void DisPlayResult();
    // 0 quit to the menu, 2 the batting card, 3 the bowling card.
    void btnSelected(int index);
    void quitGame();

    const MatchSummaryData& data() const { return data_; }
    std::array<int, 3> MyTopThreeBatsman{-1, -1, -1}, MyTopThreeBowler{-1, -1, -1},
        OppTopThreeBatsman{-1, -1, -1}, OppTopThreeBowler{-1, -1, -1};
    bool MatchTie = false;
    std::function<void(int)> openCard; // 2 batting, 3 bowling

private:
    platform::Widget& parent_;
    const MatchTexts& texts_;
    std::function<void()> quitToMenu_;
    platform::Widget* page_ = nullptr;
    MatchSummaryData data_;
    result_look::Lifetime lifetime_;
};

} // namespace cricket
