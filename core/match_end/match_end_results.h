#pragma once

#include "core/match_end/game_over_screen.h"
#include "core/match_services.h"

#include <memory>

namespace platform {
class GameObject;
class Widget;
} // namespace platform

// The real between-innings and end-of-match screens behind the match core's MatchResults interface: the
// target screen at the innings break, and at the end of a limited-overs match the result decision, the
// result pages (which pay the match once) and the summary page. The Ground scene makes one with the UI root
// and its hooks; tests make one on a widget of their own.
namespace cricket {

class GameOverDisplay;
class MatchSummary;
class TargetScreen;
class TournamentRecords;

// The event counters of a finished match, from the match model.
MatchCounters CountersOf(const GameModel& model);

// The hooks of the running game: leaving loads "MainMenu" through the menu's loading panel (which opens
// CONTROLLER::screenToDisplay), time runs through the engine's clock, the win is cheered by the crowd
// and the quick-match events go to the analytics service.
MatchEndHooks GameMatchEndHooks();

class MatchEndResults : public MatchResults {
public:
    // With `owner`, the four screens are components of that object (so each one's instance() finds it);
    // without, this object keeps them. `texts` and `records` must outlive it.
    MatchEndResults(platform::Widget& parent, const MatchTexts& texts, TournamentRecords& records,
                    MatchEndHooks hooks, platform::GameObject* owner = nullptr);
    ~MatchEndResults() override;
    MatchEndResults(const MatchEndResults&) = delete;
    MatchEndResults& operator=(const MatchEndResults&) = delete;

    // Opens the target screen; its button resumes the match with MatchStep::TargetScreenDone.
    void ShowTargetScreen(int target, GameModel& model) override;
    // Opens the result of the finished match.
    void ShowGameOver(const GameModel& model) override;

    GameOverScreen& gameOver() { return *gameOver_; }
    GameOverDisplay& display() { return *display_; }
    MatchSummary& summary() { return *summary_; }
    TargetScreen& target() { return *target_; }
    int targetScreens = 0, gameOvers = 0;

private:
    std::unique_ptr<GameOverDisplay> ownDisplay_;
    std::unique_ptr<MatchSummary> ownSummary_;
    std::unique_ptr<TargetScreen> ownTarget_;
    std::unique_ptr<GameOverScreen> ownGameOver_;
    GameOverDisplay* display_ = nullptr;
    MatchSummary* summary_ = nullptr;
    TargetScreen* target_ = nullptr;
    GameOverScreen* gameOver_ = nullptr;
    GameModel* model_ = nullptr;
};

} // namespace cricket
