#include "app/game_app.h"

#include "app/app_scenes.h"
#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace cricket {

std::unique_ptr<platform::Engine> StartGame(std::unique_ptr<platform::Backend> backend) {
    auto engine = std::make_unique<platform::Engine>(std::move(backend));
    RegisterGameScenes(engine->scenes());
    engine->scenes().LoadScene(kPreloaderScene);
    return engine;
}

bool RunUntilMainMenu(platform::Engine& engine, int maxFrames) {
    return engine.RunUntil(
        [&engine] {
            const auto* scene = engine.scenes().Active();
            return scene && scene->name() == kMainMenuScene;
        },
        maxFrames);
}

} // namespace cricket
