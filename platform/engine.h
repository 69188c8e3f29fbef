#pragma once

#include "platform/random.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class AnimationSystem;
class AudioDevice;
class Backend;
class GameTime;
class HttpClient;
class Input;
class PhysicsWorld;
class PrefStore;
class SceneManager;
class TweenManager;
class Ui;
struct Services;

struct EngineOptions {
    EngineOptions();
    EngineOptions(EngineOptions&&) noexcept;
    EngineOptions& operator=(EngineOptions&&) noexcept;
    ~EngineOptions();

    uint64_t randomSeed = 20261223;
    // An HTTP client for the engine; when empty the engine makes the platform's own (libcurl natively).
    std::unique_ptr<HttpClient> http;
    // The outside services; when empty the engine makes the local stand-ins.
    std::unique_ptr<Services> services;
    // The sound output; when empty the backend's own, or silence when it has none.
    std::unique_ptr<AudioDevice> audio;
};

// The frame loop and the facilities it drives. One engine runs at a time; constructing it makes its scene
// manager, physics world, tweens and animation the ones that `Scenes()`, `Physics()`, `Tweens()` and
// `Animations()` return, and resets the game clock.
//
// One frame: platform events and input; UI pointer dispatch; HTTP answers and service callbacks; fixed steps
// at 50 Hz of game time (FixedUpdate, then physics contacts); Update; timed routines; tweens; animation and
// its events; the sound device's update; LateUpdate; destruction of what was destroyed; a pending scene
// load; saving changed preference stores; drawing.
class Engine {
public:
    explicit Engine(std::unique_ptr<Backend> backend, EngineOptions options = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine* Current();

    Backend& backend() { return *backend_; }
    SceneManager& scenes();
    GameTime& time();
    Input& input();
    Ui& ui();
    PhysicsWorld& physics();
    TweenManager& tweens();
    AnimationSystem& animations();
    HttpClient& http();
    Services& services();
    AudioDevice& audio();
    Random& random() { return random_; }

    // Stores that the engine saves at the end of every frame they changed in, and syncs to disk at pause and
    // quit. The stores are owned by the game.
    void WatchStore(PrefStore* store);
    void UnwatchStore(PrefStore* store);

    // One frame with the backend's frame time, or with the given real seconds.
    void Frame();
    void Frame(double realSeconds);
    void RunFrames(int frames);
    // Runs frames until `done` is true; false if it is still false after maxFrames.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    // Frames until the backend or Quit asks to stop; returns the exit code.
    int Run();

    void Quit(int exitCode = 0);
    bool QuitRequested() const { return quit_; }
    // The application went to the background or came back: stores are synced when it goes.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // Syncs every store to disk now (pause, quit, the end of a match). A store saved during the frames is
    // also synced at most once a second of real time by the frame itself, so a power cut loses at most the
    // last second of saves.
    void SyncStores();
    static constexpr double kStoreSyncSeconds = 1.0;

    int64_t frameCount() const;

private:
    struct Systems;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Systems> systems_;
    Random random_;
    std::vector<PrefStore*> stores_;
    double lastStoreSync_ = 0;
    bool quit_ = false;
    int exitCode_ = 0;
    bool paused_ = false;
};

} // namespace platform
