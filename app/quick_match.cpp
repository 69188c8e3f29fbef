/*
 * Takes the game from the main menu to the ground without the pages between. StartQuickMatchAtMenu
 * puts one starter object in the persistent scene, which checks the active scene each frame until
 * the menu is there. It then fills CONTROLLER through PrepareQuickMatch and only afterwards loads
 * the ground, so the match settings are in place before the load is asked for.
 */
#include "app/quick_match.h"

#include "app/app_scenes.h"
#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "modes/menu/mode_page.h"
#include "modes/menu/toss_page.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"

#include <string>

namespace cricket {
namespace {

constexpr const char* kTag = "quickmatch";

// Lives in the persistent scene until the menu first opens, then sends the game to the ground once.
class QuickMatchStarter : public platform::Component {
public:
    // The difficulty is kept as a string of its own because it is used frames later, when the text
    // behind the caller's view may be gone.
    QuickMatchStarter(bool playerBatsFirst, std::string_view difficulty)
        : playerBatsFirst_(playerBatsFirst), difficulty_(difficulty) {}

    void Update() override {
        if (done_) return;
        const platform::Scene* scene = platform::Scenes().Active();
        if (!scene || scene->name() != kMainMenuScene) return;
        // Set before the preparation, so a failed set-up is not tried again on every frame of the
        // menu.
        done_ = true;
        if (!PrepareQuickMatch(playerBatsFirst_, difficulty_)) {
            platform::LogWarning(kTag, "the quick match could not be set up; staying on the menu");
            return;
        }
        const auto& teams = CONTROLLER::TeamList;
        platform::LogInfo(kTag, "straight to the ground: ",
                          teams[static_cast<size_t>(CONTROLLER::BattingTeamIndex)].teamName, " bat against ",
                          teams[static_cast<size_t>(CONTROLLER::BowlingTeamIndex)].teamName);
        // The toss page's own way onto the ground, so the overs table is the one the match reads.
        if (auto* toss = menu::TossPageTWO::instance()) {
            toss->GotoGroundScene();
        } else {
            CONTROLLER::SceneIsLoading = true;
            platform::Scenes().LoadScene(kGroundScene);
        }
    }

private:
    bool playerBatsFirst_ = true;
    std::string difficulty_;
    bool done_ = false;
};

} // namespace

bool PrepareQuickMatch(bool playerBatsFirst, std::string_view difficulty) {
    // The list is counted after the mode is set up; two entries make the fixed indexes 0 and 1
    // below valid.
    if (!menu::GameModeTWO::SetUpMode(PlayMode::kQuickMatch) || CONTROLLER::TeamList.size() < 2) return false;
    CONTROLLER::myTeamIndex = 0;
    CONTROLLER::opponentTeamIndex = 1;
    CONTROLLER::difficultyMode =
        difficulty == "easy" || difficulty == "hard" ? std::string(difficulty) : std::string("medium");
    CONTROLLER::oversSelectedIndex = 0;
    CONTROLLER::meFirstBatting = playerBatsFirst ? 1 : 0;
    CONTROLLER::currentInnings = 0;
    // With playerBatsFirst false, team 1 bats and team 0, the player's, bowls; meFirstBatting is
    // then 0, and the three must agree.
    CONTROLLER::BattingTeamIndex = playerBatsFirst ? CONTROLLER::myTeamIndex : CONTROLLER::opponentTeamIndex;
    CONTROLLER::BowlingTeamIndex = playerBatsFirst ? CONTROLLER::opponentTeamIndex : CONTROLLER::myTeamIndex;
    CONTROLLER::GameStartsFromSave = false;
    return true;
}

void StartQuickMatchAtMenu(platform::Engine& engine, bool playerBatsFirst, std::string_view difficulty) {
    // The object's name is the guard: the first call's side and difficulty stand, and those of a
    // later call are dropped.
    if (engine.scenes().Persistent().Find("QuickMatch")) return; // asked for twice (--quickmatch --stage)
    engine.scenes()
        .Persistent()
        .CreateObject("QuickMatch")
        ->AddComponent<QuickMatchStarter>(playerBatsFirst, difficulty);
}

} // namespace cricket
