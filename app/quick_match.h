#pragma once

#include <string_view>

namespace platform {
class Engine;
} // namespace platform

namespace cricket {

// A start-up shortcut for trying the ground (the window's --quickmatch, the page's ?quickmatch=1): once the
// main menu has opened (so the profile is read), a quick match of three overs between the first two teams
// of the quick-play list is set up, the player's side bats first (or bowls first, when asked), and the
// ground loads. `difficulty` is "easy", "medium" or "hard".
void StartQuickMatchAtMenu(platform::Engine& engine, bool playerBatsFirst = true,
                           std::string_view difficulty = "medium");

// Sets CONTROLLER for that match as the menu chain would, without its pages; false when fewer than two teams
// could be loaded.
bool PrepareQuickMatch(bool playerBatsFirst = true, std::string_view difficulty = "medium");

} // namespace cricket
