#pragma once

#include "platform/math.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
class Widget;
} // namespace platform

namespace cricket::menu {

// Creates every page component of the menu scene on `menuObject` and builds each page's widgets under
// `menuRoot` (the "MainMenu" widget), hidden. Also adds the back-key handler and the scene loader. Pages
// reach each other through their singletons, so the order here is only draw order: later pages (popups)
// are drawn over earlier ones. Returns the names of the pages it added under `menuRoot`.
//
// A page is a component with `void Build(platform::Widget& menuRoot)`; adding a page is one line below.
std::vector<std::string> BuildMenuPages(platform::GameObject& menuObject, platform::Widget& menuRoot);

// An English design-time text (a team or country name) in the player's language when the texts know it;
// the text itself otherwise.
std::string LocalisedName(const std::string& english);
// Fills CONTROLLER::Overs with the match lengths the pages offer (the profile's InitializeGame; the same
// choices when nothing is wired to receive them).
void InitializeOvers();

} // namespace cricket::menu
