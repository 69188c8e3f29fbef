/*
 * Measures what the engine's frame loop costs when a scene is full of components, with no game
 * code involved. Both benchmarks register a scene of 30 objects with 10 components each, load it
 * on a headless backend and then time Frame() alone. One fills the scene with components that do a
 * little work in their updates, the other with components that only wait in a routine, so the two
 * rates set plain updates beside routine scheduling. The scene must be registered before it is
 * loaded by the same name.
 */
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine.h"
#include "platform/routine.h"
#include "platform/scene.h"

#include <benchmark/benchmark.h>

namespace {

// A component with the kind of per-frame work the ground's actors do: read and write the transform.
struct Mover : platform::Component {
    float phase = 0;
    void Update() override {
        phase += 0.01f;
        gameObject().localPosition.x = phase;
    }
    // Writes z while Update writes x, so the two callbacks never overwrite each other's result.
    void FixedUpdate() override { gameObject().localPosition.z += 0.001f; }
};

// One frame of the headless loop with 30 objects of 10 components each.
void BM_HeadlessFrame30x10(benchmark::State& state) {
    platform::Engine engine(std::make_unique<platform::HeadlessBackend>(1.0 / 60.0));
    engine.scenes().RegisterScene("Bench", [](platform::Scene& scene) {
        for (int i = 0; i < 30; ++i) {
            auto* object = scene.CreateObject("Actor" + std::to_string(i));
            for (int c = 0; c < 10; ++c) object->AddComponent<Mover>();
        }
    });
    engine.scenes().LoadScene("Bench");
    for (auto _ : state) engine.Frame();
    state.SetItemsProcessed(state.iterations());
    // A rate counter is divided by the measured time, so passing the iteration count gives frames
    // per second.
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrame30x10);

// The same loop with a timed routine waiting on every component.
struct Waiter : platform::Component {
    void Start() override { StartRoutine(Loop()); }
    // Never finishes, so the number of live routines stays at 300. The wait of 0.05 s spans three
    // frames of 1/60 s, so there are frames in which a routine is only checked and not resumed.
    platform::Routine Loop() {
        while (true) co_await platform::WaitSeconds(0.05);
    }
};

void BM_HeadlessFrameWithRoutines(benchmark::State& state) {
    platform::Engine engine(std::make_unique<platform::HeadlessBackend>(1.0 / 60.0));
    engine.scenes().RegisterScene("Bench", [](platform::Scene& scene) {
        for (int i = 0; i < 30; ++i) {
            auto* object = scene.CreateObject("Actor" + std::to_string(i));
            for (int c = 0; c < 10; ++c) object->AddComponent<Waiter>();
        }
    });
    engine.scenes().LoadScene("Bench");
    for (auto _ : state) engine.Frame();
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrameWithRoutines);

} // namespace
