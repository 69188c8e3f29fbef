/*
 * Records which menu page has the screen along with its title and back action, and can return that
 * shared state to its starting values.
 */
#include "modes/menu/menu_navigation.h"

#include "ui/back_key.h"

#include <utility>

namespace cricket::menu {

using namespace ui;

void MenuState::Reset() {
    pageName = "landingPage";
    menuTitle.clear();
    screenToDisplay.clear();
    PopupName.clear();
    CurrentMenu.clear();
    teamType = "National";
    TournamentStage = 0;
    tournamentStr.clear();
    ClearBackAction();
}

void OpenPage(std::string_view pageName, std::string_view title, std::function<void()> back) {
    // A popup may pass MenuState::pageName itself, so the view is copied before the assignment.
    MenuState::pageName = std::string(pageName);
    if (!title.empty()) MenuState::menuTitle = std::string(title);
    SetBackAction(std::move(back));
}

} // namespace cricket::menu
