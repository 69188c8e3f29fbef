#include "app/game_app.h"

#include "app/app_scenes.h"
#include "app/stage_moment.h"
#include "modes/menu/settings_panel.h"
#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "progression/profile_store.h"

namespace cricket {
namespace {

// Owns the player's two profile stores for the life of the engine: it lives in the persistent scene, so the
// stores stay open across scene loads and close after the engine's last sync.
class ProfileOwner : public platform::Component {
public:
    void Open(platform::Engine& engine) {
        // One copy of the game writes the player's files at a time; a second one plays on them read-only.
        folderLock_ = platform::DataFolderLock::Acquire(platform::DataFolder());
        if (!folderLock_) {
            platform::LogWarning("profile", "another copy of the game is using ", platform::DataFolder().string(),
                                 "; this one opens the profile read-only and saves nothing");
        }
        stores_ = ProfileStores::OpenFiles(!folderLock_);
        stores_->WatchWith(engine);
        // Starting afresh (the profile notice) moves the old files away; the stores then open again on the
        // empty folder and the game starts over from its first scene.
        SetProfileReopener([this, &engine] {
            stores_.reset();
            stores_ = ProfileStores::OpenFiles(!folderLock_);
            stores_->WatchWith(engine);
            engine.scenes().LoadScene(kPreloaderScene);
        });
    }
    void OnDestroy() override { SetProfileReopener(nullptr); }

private:
    std::unique_ptr<platform::DataFolderLock> folderLock_;
    std::unique_ptr<ProfileStores> stores_;
};

} // namespace

std::unique_ptr<platform::Engine> StartGame(std::unique_ptr<platform::Backend> backend) {
    auto engine = std::make_unique<platform::Engine>(std::move(backend));
    engine->scenes().Persistent().CreateObject("PlayerProfile")->AddComponent<ProfileOwner>()->Open(*engine);
    menu::ApplyStoredDrawingDetail();
    RegisterGameScenes(engine->scenes());
    engine->scenes().LoadScene(kPreloaderScene);
    StartRequestedMoment(*engine);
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
