/*
 * Holds the single action of the back key and moves the menu from page to page and out to other
 * scenes. OpenPage replaces that action as a page opens, MenuBackKey runs it on a press, and
 * leaving for another scene clears it first. SceneLoader accepts one load at a time and fades
 * before loading.
 */
#include "modes/menu/menu_navigation.h"

#include "modes/menu/menu_style.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"

#include <utility>

namespace cricket::menu {
namespace {

constexpr const char* kTag = "menu";

// The one slot that the functions below share, created on first use.
std::function<void()>& BackAction() {
    static std::function<void()> action;
    return action;
}

} // namespace

// The strings are references to CONTROLLER's fields, so this resets those as well.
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

void SetBackAction(std::function<void()> action) {
    BackAction() = std::move(action);
}

void ClearBackAction() {
    BackAction() = nullptr;
}

bool HasBackAction() {
    return static_cast<bool>(BackAction());
}

std::function<void()> CurrentBackAction() {
    return BackAction();
}

bool RunBackAction() {
    if (!BackAction()) return false;
    // A copy: the action usually opens another page, which registers its own action over this one.
    auto action = BackAction();
    action();
    return true;
}

// An empty title keeps the header as it was, and an empty `back` leaves the back key with nothing
// to do.
void OpenPage(std::string_view pageName, std::string_view title, std::function<void()> back) {
    MenuState::pageName = std::string(pageName);
    if (!title.empty()) MenuState::menuTitle = std::string(title);
    SetBackAction(std::move(back));
}

void MenuBackKey::Update() {
    auto* engine = platform::Engine::Current();
    if (engine && engine->input().BackPressed()) RunBackAction();
}

void SceneLoader::PanelTransition1(std::string scene) {
    // The first request wins: a second tap during the fade is logged and dropped. The flag is
    // cleared again only when the load fails.
    if (loading_) {
        platform::LogInfo(kTag, "a scene load is already under way; ", scene, " is not loaded");
        return;
    }
    ClearBackAction();
    loading_ = true;
    // Copied before `scene` is moved into the routine.
    pending_ = scene;
    StartRoutine(FadeAndLoad(std::move(scene)));
}

// Takes the name by value because the routine still needs it after the wait. Fade and wait both
// use real time, so a paused time scale does not hold up the load. Without an engine the scene
// loads at once.
platform::Routine SceneLoader::FadeAndLoad(std::string scene) {
    auto* engine = platform::Engine::Current();
    if (engine) {
        auto* panel = engine->ui().Root().AddChild<platform::Image>("LoadingPanel");
        panel->Stretch();
        panel->SetColor(kInk);
        panel->SetAlpha(0.0f);
        AddText(*panel, "Loading", "Loading...", 34, platform::Vec2(0.5f, 0.5f), platform::Vec2(0, 0),
                platform::Vec2(600, 60), kCream);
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

} // namespace cricket::menu
