#pragma once

#include "core/controller/controller.h"
#include "core/match_end/match_result.h"
#include "platform/singleton.h"
#include "progression/earnings/match_counters.h"

#include <functional>
#include <string>
#include <string_view>

// The end of a limited-overs match: the result is decided once, handed to the tournament records, and the
// result pages open; leaving goes back to the menu page the pages chose.
namespace cricket {

class GameOverDisplay;
class MatchSummary;
class TournamentRecords;

// What the result screens ask of the scene around them. A hook that is not set is skipped.
struct MatchEndHooks {
    std::function<void(std::string_view clip)> playSound; // "Won", "Lost"
    std::function<void(std::string_view event)> logEvent; // "Quick_Won", "Quick_Loss"
    // Leaves the ground for the menu scene (which opens CONTROLLER::screenToDisplay).
    std::function<void()> quitToMenu;
    // A replayed quick match: the ground and the match state back to a fresh start.
    std::function<void()> resetMatch;
    std::function<void(float scale)> setTimeScale;
    // The batting (2) or bowling (3) card of the finished match, from the summary page.
    std::function<void(int card)> openCard;
};

// The user's team won the last match; read by the menu scene.
struct UIDataHolder {
    UIDataHolder() = delete;
    static inline bool& wonMatch = CONTROLLER::wonMatch;
};

class GameOverScreen : public platform::Singleton<GameOverScreen> {
public:
    GameOverScreen(GameOverDisplay& display, MatchSummary& summary, TournamentRecords& records,
                   MatchEndHooks hooks);

    // false: the match is over and the result opens (decided, recorded, the pages shown). true: nothing.
    void Hide(bool boolean, const MatchCounters& counters = {});
    void SetStage();
    void DisPlayResult();
    // Leaves for the menu scene, once per result shown (a second tap while the menu loads does nothing).
    void GameQuit(int index = 0);
    void openMatchSummary();

    // The stage of the match just played and, in the leagues, the match numbers.
    static inline int& stage = CONTROLLER::resultStage;
    static inline int& nplPlayoffs = CONTROLLER::nplPlayoffs;
    static inline int& LeagueStage = CONTROLLER::LeagueStage;

    std::string dictKey; // "T20", "NPL", "WC"; empty in a quick match
    std::string result;  // the record handed to a league or World Cup table
    int teamWon = 0;
    bool MatchWon = false;
    // 2 in a quick match while double rewards run ("doubleRewards" in the protected store), else 1.
    int rewardMultiplier = 1;
    bool gameCompleted = false;
    int action = -1; // 8 once the result is open

    const MatchEndFacts& facts() const { return facts_; }
    MatchEndHooks& hooks() { return hooks_; }

private:
    GameOverDisplay& display_;
    MatchSummary& summary_;
    TournamentRecords& records_;
    MatchEndHooks hooks_;
    MatchEndFacts facts_;
    bool leaving_ = false;
};

} // namespace cricket
