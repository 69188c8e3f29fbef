#pragma once

#include "core/localised_match_texts.h"
#include "core/match_end/tournament_records.h"
#include "platform/component.h"

#include <memory>

namespace platform {
class Scene;
class Widget;
} // namespace platform

// The "Ground" scene: the ground itself, the match model and the services it is played with, the
// scoreboard strip and the cards between overs, and the pause the back key opens.
namespace cricket {

class GameModel;
class HeadlessMatch;
class MatchEndResults;
class MatchScorecards;
class ProfileMatchSave;
class ShownScorecards;
class CountedGround;
class GroundController;
class MatchGuide;
class MatchHud;
class MatchBanners;
struct GroundSceneValues;
namespace menu {
class SettingsPanel;
}

// Builds the ground scene from the set-up the menu left in CONTROLLER: a new match, or the saved one when
// CONTROLLER::GameStartsFromSave is set.
void BuildGround(platform::Scene& scene);

// Runs the match's waiting steps each frame and owns the services the match was given.
class GroundMatch : public platform::Component {
public:
    GroundMatch();
    ~GroundMatch() override;

    // Creates the services and the model under `scene` (called once by BuildGround).
    void Setup(platform::Scene& scene, const GroundSceneValues& values);
    void Update() override;

    // The back key: pauses the match, or resumes it when paused.
    void Pause(bool paused);
    bool Paused() const { return paused_; }
    // Leaves for the menu; the saved match stays to be resumed.
    void QuitToMenu();

    GameModel* model() const { return model_; }
    MatchHud* hud() const { return hud_.get(); }
    MatchBanners* banners() const { return banners_; }
    MatchGuide* guide() const { return guide_.get(); }
    ShownScorecards& scorecards() { return *scorecards_; }
    // The cards and result screens as the match calls them (tests and tools open them at will).
    MatchScorecards& cards();
    MatchEndResults* results() const { return results_.get(); }
    // Deliveries the ground has been asked to bowl.
    int DeliveriesAsked() const;

private:
    enum class PauseChoice { HowToPlay, Settings };
    void BuildPausePanel(platform::Widget& root);
    // The pause panel's words in the player's language (again after a language is chosen).
    void LabelPausePanel();
    // A pause panel button that opens something over the paused game.
    void OpenFromPause(PauseChoice choice);

    std::unique_ptr<HeadlessMatch> standIns_;
    std::unique_ptr<ShownScorecards> scorecards_;
    std::unique_ptr<ProfileMatchSave> save_;
    std::unique_ptr<CountedGround> ground_;
    GroundController* controller_ = nullptr;
    LocalisedMatchTexts texts_;
    NoTournamentRecords records_;
    std::unique_ptr<MatchEndResults> results_;
    GameModel* model_ = nullptr;
    std::unique_ptr<MatchHud> hud_;
    MatchBanners* banners_ = nullptr;
    std::unique_ptr<MatchGuide> guide_;
    menu::SettingsPanel* settings_ = nullptr;
    platform::Widget* pause_ = nullptr;
    bool paused_ = false;
};

} // namespace cricket
