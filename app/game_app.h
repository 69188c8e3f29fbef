#pragma once

#include <memory>

namespace platform {
class Backend;
class Engine;
} // namespace platform

namespace cricket {

// Makes the engine on the given backend, registers the game's scenes and loads the start-up scene.
std::unique_ptr<platform::Engine> StartGame(std::unique_ptr<platform::Backend> backend);

// The headless game, run until its main menu is showing (false if it never does).
bool RunUntilMainMenu(platform::Engine& engine, int maxFrames = 600);

} // namespace cricket
