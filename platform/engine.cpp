/*
 * Builds the game's subsystems, registers several as the process-wide current ones, steps them in
 * a fixed order once a frame and takes them down again. Run, RunFrames and RunUntil all come down
 * to Frame(double), which takes in events, advances game code and draws last. Quit only raises a
 * flag that those loops test between frames. Preference stores go through two stages: a changed
 * one is saved at the end of its frame, while SyncStores follows at a slower pace.
 */
#include "platform/engine.h"

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/http.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui.h"

#ifndef __EMSCRIPTEN__
#include "platform/backend/native/http_curl.h"
#else
#include "platform/backend/web/http_fetch.h"
#endif

#include <algorithm>

namespace platform {
namespace {
constexpr std::string_view kTag = "engine";
Engine* g_current = nullptr;
} // namespace

EngineOptions::EngineOptions() = default;
EngineOptions::EngineOptions(EngineOptions&&) noexcept = default;
EngineOptions& EngineOptions::operator=(EngineOptions&&) noexcept = default;
EngineOptions::~EngineOptions() = default;

struct Engine::Systems {
    SceneManager scenes;
    PhysicsWorld physics;
    TweenManager tweens;
    AnimationSystem animations;
    Input input;
    Ui ui;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<Services> services;
    std::unique_ptr<AudioDevice> audio;
};

Engine::Engine(std::unique_ptr<Backend> backend, EngineOptions options)
    : backend_(std::move(backend)), systems_(std::make_unique<Systems>()), random_(options.randomSeed) {
    if (g_current) LogWarning(kTag, "a second engine replaces the running one");
    g_current = this;
    Time().Reset();
    SetCurrentSceneManager(&systems_->scenes);
    SetCurrentPhysicsWorld(&systems_->physics);
    SetCurrentTweenManager(&systems_->tweens);
    SetCurrentAnimationSystem(&systems_->animations);
    // The hook captures this engine, so the destructor has to clear it. It lets the tweens drop an
    // object that is being destroyed.
    SetObjectDestroyedHook([this](GameObject& object) { systems_->tweens.Forget(&object); });
    systems_->scenes.AddUnloadListener([this](const std::string&) {
        systems_->ui.Clear();
        systems_->tweens.Clear();
    });

    systems_->http = std::move(options.http);
#ifndef __EMSCRIPTEN__
    if (!systems_->http) systems_->http = MakeNativeHttpClient();
#else
    if (!systems_->http) systems_->http = MakeFetchHttpClient();
#endif
    systems_->services = options.services ? std::move(options.services) : MakeLocalServices();

    // Init runs with HTTP and services ready but the audio device still null, so it must not call
    // audio(). A failed start is logged and construction goes on.
    if (!backend_->Init(*this)) LogError(kTag, "the ", backend_->Name(), " backend failed to start");
    systems_->audio = options.audio ? std::move(options.audio) : backend_->CreateAudio();
    if (!systems_->audio) systems_->audio = std::make_unique<SilentAudio>();
    SetCurrentAudio(systems_->audio.get());
    const Vec2 screen = backend_->ScreenSize();
    systems_->input.SetScreenSize(screen);
    systems_->ui.SetScreenSize(screen);
}

// Stores are synced and scenes unloaded while the current managers and the destroyed hook are
// still set, since objects going away may use them. The audio device is unregistered before it is
// freed, and freed before Shutdown because the backend may have made it.
Engine::~Engine() {
    SyncStores();
    systems_->scenes.UnloadAll();
    SetCurrentAudio(nullptr);
    systems_->audio.reset();
    backend_->Shutdown();
    SetObjectDestroyedHook(nullptr);
    SetCurrentAnimationSystem(nullptr);
    SetCurrentTweenManager(nullptr);
    SetCurrentPhysicsWorld(nullptr);
    SetCurrentSceneManager(nullptr);
    if (g_current == this) g_current = nullptr;
}

Engine* Engine::Current() {
    return g_current;
}

SceneManager& Engine::scenes() {
    return systems_->scenes;
}
GameTime& Engine::time() {
    return Time();
}
Input& Engine::input() {
    return systems_->input;
}
Ui& Engine::ui() {
    return systems_->ui;
}
PhysicsWorld& Engine::physics() {
    return systems_->physics;
}
TweenManager& Engine::tweens() {
    return systems_->tweens;
}
AnimationSystem& Engine::animations() {
    return systems_->animations;
}
HttpClient& Engine::http() {
    return *systems_->http;
}
Services& Engine::services() {
    return *systems_->services;
}
AudioDevice& Engine::audio() {
    return *systems_->audio;
}
int64_t Engine::frameCount() const {
    return Time().frameCount();
}

// Null and repeated stores are ignored. The engine keeps the bare pointer and its destructor still
// syncs it, so an owner must unwatch a store before freeing it.
void Engine::WatchStore(PrefStore* store) {
    if (store && std::find(stores_.begin(), stores_.end(), store) == stores_.end()) stores_.push_back(store);
}

void Engine::UnwatchStore(PrefStore* store) {
    stores_.erase(std::remove(stores_.begin(), stores_.end(), store), stores_.end());
}

void Engine::Frame() {
    Frame(backend_->FrameSeconds());
}

void Engine::Frame(double realSeconds) {
    Systems& s = *systems_;
    GameTime& time = Time();

    const Vec2 screen = backend_->ScreenSize();
    s.input.SetScreenSize(screen);
    s.ui.SetScreenSize(screen);
    backend_->PollEvents(s.input);
    time.BeginFrame(realSeconds);
    // Events without a time of their own are dated by this frame's real-time clock.
    s.input.BeginFrame(time.unscaledTime());
    s.scenes.SetInFrame(true);

    s.ui.ProcessInput(s.input);
    if (s.http) s.http->Poll();
    s.services->Poll();

    const int steps = time.TakeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        time.BeginFixedStep();
        s.scenes.ForEachScene([](Scene& scene) { scene.RunFixedUpdate(); });
        s.physics.Step();
        time.EndFixedStep();
    }

    s.scenes.ForEachScene([](Scene& scene) { scene.RunUpdate(); });
    s.scenes.ForEachScene([](Scene& scene) { scene.StepRoutines(); });
    s.tweens.Update();
    s.animations.Update();
    s.audio->Update();
    s.scenes.ForEachScene([](Scene& scene) { scene.RunLateUpdate(); });
    s.scenes.ForEachScene([](Scene& scene) { scene.SweepDestroyed(); });
    s.ui.EndFrame();

    s.scenes.SetInFrame(false);
    // Waits until the scene loops above are over, so this load does not swap a scene out under
    // them.
    s.scenes.ApplyPendingLoad();

    for (PrefStore* store : stores_)
        if (store->IsDirty()) store->Save();
    // Measured on unscaled time, so slowed game time does not delay it: after a sync at 10.0 s, a
    // frame at 10.9 s skips and one at 11.0 s syncs.
    if (time.unscaledTime() - lastStoreSync_ >= kStoreSyncSeconds) SyncStores();

    backend_->Draw(*this);
    time.EndFrame();
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames && !quit_; ++i)
        Frame();
}

// Checks `done` before quit, so a condition met in the quitting frame still counts. With maxFrames
// 3 it runs at most 3 frames and asks up to 4 times; with 0 it asks once.
bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        if (quit_) return false;
        Frame();
    }
    return done();
}

int Engine::Run() {
    while (!quit_ && !backend_->QuitRequested())
        Frame();
    // Quit has synced already, but the frame it was called in ran on and may have saved more; a
    // stop asked for by the backend has not synced at all.
    SyncStores();
    return exitCode_;
}

void Engine::Quit(int exitCode) {
    quit_ = true;
    exitCode_ = exitCode;
    SyncStores();
}

void Engine::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) SyncStores();
}

void Engine::SyncStores() {
    lastStoreSync_ = Time().unscaledTime();
    for (PrefStore* store : stores_)
        store->Sync();
}

} // namespace platform
