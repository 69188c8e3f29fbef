/*
 * Takes the game to another scene, fading first when a SceneLoader exists. The free function
 * passes the name to the loader, which starts a routine unless a load is already pending. The
 * routine darkens a panel, waits, then loads; an unknown name resets the loading state.
 */
#include "ui/loading_panel.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "ui/back_key.h"
#include "ui/style.h"

#include <utility>

namespace cricket::ui {
namespace {

constexpr const char* kTag = "scene";

} // namespace

void SceneLoader::PanelTransition1(std::string scene) {
    if (loading_) {
        platform::LogInfo(kTag, "a scene load is already under way; ", scene, " is not loaded");
        return;
    }
    ClearBackAction();
    // Set before the routine starts, since a failed load inside it clears both fields again.
    loading_ = true;
    pending_ = scene;
    StartRoutine(FadeAndLoad(std::move(scene)));
}

platform::Routine SceneLoader::FadeAndLoad(std::string scene) {
    auto* engine = platform::Engine::Current();
    if (engine) {
        auto* panel = engine->ui().Root().AddChild<platform::Image>("LoadingPanel");
        panel->Stretch();
        panel->SetColor(kInk);
        panel->SetAlpha(0.0f);
        AddText(*panel, "Loading", "Loading...", 34, platform::Vec2(0.5f, 0.5f), platform::Vec2(0, 0),
                platform::Vec2(600, 60), kCream);
        // Fade and wait both use real time, so they stay in step even when the game's time scale
        // is zero.
        platform::Tweens()
            .Fade(0.0f, 1.0f, kFadeSeconds, [panel](float a) { panel->SetAlpha(a); })
            .IgnoreTimeScale()
            .LinkTo(&gameObject());
        co_await platform::WaitRealSeconds(kFadeSeconds);
    }
    if (!platform::Scenes().LoadScene(scene)) {
        platform::LogError(kTag, "no scene named ", scene);
        loading_ = false;
        pending_.clear();
    }
}

void PanelTransition1(std::string scene) {
    if (auto* loader = SceneLoader::instance()) {
        loader->PanelTransition1(std::move(scene));
        return;
    }
    ClearBackAction();
    if (!platform::Scenes().LoadScene(scene)) platform::LogError(kTag, "no scene named ", scene);
}

} // namespace cricket::ui
