#include "modes/menu/menu_pages.h"

#include "modes/menu/menu_navigation.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace cricket::menu {

void BuildMenuPages(platform::GameObject& menuObject, platform::Widget& menuRoot) {
    (void)menuRoot;
    menuObject.AddComponent<MenuBackKey>();
    menuObject.AddComponent<SceneLoader>();
    // The pages of the mode chain, in the order they open; popups last, so they are drawn on top.
}

} // namespace cricket::menu
