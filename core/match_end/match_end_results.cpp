/*
 * Connects the match core to the target screen and the result screens. The constructor builds the
 * four screens, either as components of an owner or as objects held here, and from then on works
 * through plain pointers that are the same in both cases. ShowTargetScreen remembers the model so
 * that the target screen's button can resume it, and ShowGameOver passes the model's counters to
 * the game over screen for the limited-overs modes.
 */
#include "core/match_end/match_end_results.h"

#include "core/controller/controller.h"
#include "core/game_model.h"
#include "core/match_end/game_over_display.h"
#include "core/match_end/match_summary.h"
#include "core/match_end/target_screen.h"
#include "core/records/play_mode.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/time.h"
#include "ui/loading_panel.h"

namespace cricket {

MatchCounters CountersOf(const GameModel& m) {
    MatchCounters c;
    c.CounterFour = m.CounterFour;
    c.CounterSix = m.CounterSix;
    c.CounterDot = m.CounterDot;
    c.CounterMaiden = m.CounterMaiden;
    c.CounterWicketBowled = m.CounterWicketBowled;
    c.CounterWicketCatch = m.CounterWicketCatch;
    c.CounterWicketOthers = m.CounterWicketOthers;
    c.CounterFifty = m.CounterFifty;
    c.CounterCentury = m.CounterCentury;
    c.CounterPerOversPlayed = m.CounterPerOversPlayed;
    return c;
}

// resetMatch and openCard stay unset here, so a caller that wants them adds them to the returned
// hooks. The engine is looked up at each call rather than captured, and without one the time,
// sound and event hooks do nothing.
MatchEndHooks GameMatchEndHooks() {
    MatchEndHooks hooks;
    hooks.quitToMenu = [] { ui::PanelTransition1("MainMenu"); };
    hooks.setTimeScale = [](float scale) {
        if (auto* engine = platform::Engine::Current()) engine->time().timeScale = scale;
    };
    hooks.playSound = [](std::string_view clip) {
        auto* engine = platform::Engine::Current();
        // Only "Won" has a clip; "Lost" passes silently.
        if (engine && clip == "Won") engine->audio().PlayClip("Crowd/Cheer");
    };
    hooks.logEvent = [](std::string_view event) {
        auto* engine = platform::Engine::Current();
        if (engine && engine->services().analytics) engine->services().analytics->LogEvent(event);
    };
    return hooks;
}

MatchEndResults::MatchEndResults(platform::Widget& parent, const MatchTexts& texts,
                                 TournamentRecords& records, MatchEndHooks hooks,
                                 platform::GameObject* owner) {
    // This callback and `resume` capture this object, not the screens, which do not exist yet. The
    // pointers are read at the tap, so this object must live as long as the screens can call back.
    const auto quit = [this] {
        if (gameOver_) gameOver_->GameQuit(0);
    };
    const auto resume = [this] {
        if (model_) model_->Resume(MatchStep::TargetScreenDone);
    };
    // Copied before `hooks` is moved into the game over screen, since the summary page needs it
    // afterwards.
    auto openCard = hooks.openCard;
    if (owner) {
        display_ = owner->AddComponent<GameOverDisplay>(parent, texts, records);
        summary_ = owner->AddComponent<MatchSummary>(parent, texts, quit);
        target_ = owner->AddComponent<TargetScreen>(parent, texts, resume);
        // Built last because it takes references to the display and the summary. The owned members
        // are declared in the same order, so the game over screen is also destroyed before the two
        // it refers to.
        gameOver_ = owner->AddComponent<GameOverScreen>(*display_, *summary_, records, std::move(hooks));
    } else {
        ownDisplay_ = std::make_unique<GameOverDisplay>(parent, texts, records);
        ownSummary_ = std::make_unique<MatchSummary>(parent, texts, quit);
        ownTarget_ = std::make_unique<TargetScreen>(parent, texts, resume);
        ownGameOver_ =
            std::make_unique<GameOverScreen>(*ownDisplay_, *ownSummary_, records, std::move(hooks));
        display_ = ownDisplay_.get();
        summary_ = ownSummary_.get();
        target_ = ownTarget_.get();
        gameOver_ = ownGameOver_.get();
    }
    summary_->openCard = std::move(openCard);
}

// Defined here, where the screen types are complete, because the header only forward-declares most
// of them and unique_ptr needs the full type to delete.
MatchEndResults::~MatchEndResults() = default;

void MatchEndResults::ShowTargetScreen(int, GameModel& model) {
    ++targetScreens;
    // Set before the screen opens so its button finds a model to resume; the model must stay alive
    // until then.
    model_ = &model;
    target_->Hide(false);
}

void MatchEndResults::ShowGameOver(const GameModel& model) {
    const int mode = CONTROLLER::PlayModeSelected;
    // A range test, so it depends on how the PlayMode values are numbered. A rejected mode leaves
    // gameOvers unchanged.
    if (mode < PlayMode::kQuickMatch || mode > PlayMode::kWorldCup) {
        // The challenge, two-player and test-match results have screens (and payments) of their own.
        platform::LogWarning("gameover", "mode ", mode, " is not a limited-overs match; no result page");
        return;
    }
    ++gameOvers;
    gameOver_->Hide(false, CountersOf(model));
}

} // namespace cricket
