#pragma once

#include "core/controller/controller.h"
#include "platform/singleton.h"

#include <functional>
#include <string>
#include <string_view>

namespace platform {
class Widget;
}

// How the pages of the menu scene hand the screen to each other: the device back key, the page name and
// title a page sets when it opens, and the loading panel that leaves the menu for another scene.
//
// Every page that opens calls OpenPage with its name, its header title and what the back key does on it.
// The menu scene has one MenuBackKey component that runs that operation when the back key is pressed.
namespace cricket::menu {

// The menu fields that cross pages (and, for screenToDisplay, scenes). The texts are CONTROLLER's own fields,
// named here as well so the menu's code reads as the menu's.
struct MenuState {
    MenuState() = delete;

    // The open page ("landingPage", "teamSelection", "squads", "toss", "reselectOvers", "entryFees", ...).
    static inline std::string& pageName = CONTROLLER::pageName;
    // The title shown in the menu header ("TEAM SELECTION", "PLAYER LIST", "TOSS", "DIFFICULTY").
    static inline std::string& menuTitle = CONTROLLER::menuTitle;
    // The page to open when the menu scene opens; the result screens set it before they load the menu. Empty
    // (the start of the game) leaves the title page showing. The menu forgets it once it has opened the page.
    static inline std::string& screenToDisplay = CONTROLLER::screenToDisplay;
    // Which content the shared popup shows, and the menu a popup was opened over.
    static inline std::string& PopupName = CONTROLLER::PopupName;
    static inline std::string& CurrentMenu = CONTROLLER::CurrentMenu;
    // The team table's kind for the mode ("County", "National", "TestMatch"); set at mode entry.
    static inline std::string& teamType = CONTROLLER::teamType;
    // T20 tournament stage and its stored progress text.
    static inline int TournamentStage = 0;
    static inline std::string tournamentStr;

    // Everything back to the values of a fresh start (tests, tools).
    static void Reset();
};

// ---- The device back key.
// Makes `action` what the back key does from now on (the page that opens registers its own).
void SetBackAction(std::function<void()> action);
// The back key does nothing until a page registers again (while a scene loads, say).
void ClearBackAction();
bool HasBackAction();
// The operation registered now (a popup keeps it to give it back when it closes).
std::function<void()> CurrentBackAction();
// Runs the registered operation; false when there is none.
bool RunBackAction();

// A page opens: sets MenuState::pageName, the header title when `title` is not empty, and the back action.
void OpenPage(std::string_view pageName, std::string_view title, std::function<void()> back);

// Runs the registered back action when the device back key is pressed. One per menu scene.
class MenuBackKey : public platform::Component {
public:
    void Update() override;
};

// The scene loader: a short fade to a dark panel, then the named scene is loaded. The panel is a top-level
// widget named "LoadingPanel", so it goes with the scene.
class SceneLoader : public platform::Singleton<SceneLoader> {
public:
    static constexpr float kFadeSeconds = 0.25f;

    void PanelTransition1(std::string scene);
    // A load has been asked for and not yet happened.
    bool Loading() const { return loading_; }
    const std::string& pendingScene() const { return pending_; }

private:
    platform::Routine FadeAndLoad(std::string scene);

    bool loading_ = false;
    std::string pending_;
};

// Loads `scene` through the scene's SceneLoader, or at once when the scene has none. The back key is
// cleared: nothing on the old page may run while the panel fades.
void PanelTransition1(std::string scene);

} // namespace cricket::menu
