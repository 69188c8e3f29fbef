#pragma once

namespace platform {
class SceneManager;
}

namespace cricket {

// The scene names the game loads.
inline constexpr const char* kPreloaderScene = "Preloader";
inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr const char* kGroundScene = "Ground";

// Registers the builders of every scene of the game.
void RegisterGameScenes(platform::SceneManager& scenes);

} // namespace cricket
