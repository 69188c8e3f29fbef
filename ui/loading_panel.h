#pragma once

#include "platform/routine.h"
#include "platform/singleton.h"

#include <string>

// Leaving a scene for another: a short fade to a dark panel, then the named scene is loaded.
namespace cricket::ui {

// The scene loader. The panel is a top-level widget named "LoadingPanel", so it goes with the scene.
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

} // namespace cricket::ui
