#pragma once

#include "core/controller/controller.h"
#include "platform/singleton.h"

#include <functional>
#include <string>
#include <string_view>

namespace platform {
class Widget;
}

// How the pages of the menu scene hand the screen to each other: the page name and title a page sets when it
// opens, with what the back key does on it (ui/back_key.h; the menu scene has one MenuBackKey component
// that runs it). Leaving the menu for another scene goes through ui/loading_panel.h.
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
    static inline int& TournamentStage = CONTROLLER::TournamentStage;
    static inline std::string& tournamentStr = CONTROLLER::tournamentStr;

    // Everything back to the values of a fresh start (tests, tools).
    static void Reset();
};

// A page opens: sets MenuState::pageName, the header title when `title` is not empty, and the back action.
void OpenPage(std::string_view pageName, std::string_view title, std::function<void()> back);

} // namespace cricket::menu
