#include "core/controller/controller.h"
#include "core/headless_match_services.h"
#include "ground/ground_match_runner.h"
#include "ground/ground_scene.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"

#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

using cricket::GroundMatchRunner;
using cricket::GroundRunOptions;
using cricket::GroundRunResult;

// Whole innings on the ground, headless at the runner's 0.04 s step: the computer bowls, the batsman
// leaves every ball. Reports delivered balls per second of wall time.
void BM_GroundDeliveredBallsHeadless(benchmark::State& state) {
    platform::SetMinLogLevel(platform::LogLevel::Error);
    int64_t balls = 0, frames = 0;
    double gameSeconds = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        cricket::CONTROLLER::ResetToDefaults();
        GroundRunOptions options;
        options.overs = static_cast<int>(state.range(0));
        options.seed = seed++;
        GroundMatchRunner runner(options);
        const GroundRunResult result = runner.Run();
        balls += result.reportsSent;
        frames += result.frames;
        gameSeconds += result.gameSeconds;
        benchmark::DoNotOptimize(result.runs);
    }
    state.counters["balls_per_s"] =
        benchmark::Counter(static_cast<double>(balls), benchmark::Counter::kIsRate);
    state.counters["frames_per_ball"] = balls ? static_cast<double>(frames) / static_cast<double>(balls) : 0;
    state.counters["game_s_per_ball"] = balls ? gameSeconds / static_cast<double>(balls) : 0;
    cricket::CONTROLLER::ResetToDefaults();
}
BENCHMARK(BM_GroundDeliveredBallsHeadless)->Arg(5)->Unit(benchmark::kMillisecond);

// The same innings with the computer batting for both sides: every ball is a stroke, timed to meet the
// ball, and a hit that flies to the rope or comes to rest. Reports balls and bat contacts per second.
void BM_GroundBattedBallsHeadless(benchmark::State& state) {
    platform::SetMinLogLevel(platform::LogLevel::Error);
    int64_t balls = 0, contacts = 0, frames = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        cricket::CONTROLLER::ResetToDefaults();
        GroundRunOptions options;
        options.overs = static_cast<int>(state.range(0));
        options.seed = seed++;
        options.computerBatsBoth = true;
        GroundMatchRunner runner(options);
        const GroundRunResult result = runner.Run();
        balls += result.reportsSent;
        frames += result.frames;
        for (const cricket::DeliveryRecord& d : result.deliveries)
            contacts += d.batContact;
        benchmark::DoNotOptimize(result.runs);
    }
    state.counters["balls_per_s"] =
        benchmark::Counter(static_cast<double>(balls), benchmark::Counter::kIsRate);
    state.counters["contacts_per_ball"] =
        balls ? static_cast<double>(contacts) / static_cast<double>(balls) : 0;
    state.counters["frames_per_ball"] = balls ? static_cast<double>(frames) / static_cast<double>(balls) : 0;
    cricket::CONTROLLER::ResetToDefaults();
}
BENCHMARK(BM_GroundBattedBallsHeadless)->Arg(5)->Unit(benchmark::kMillisecond);

// One frame of the ground scene, with or without the controller and its match: the difference is the
// cost of the ground's game logic per frame.
struct GroundFrameRig {
    explicit GroundFrameRig(bool withController) {
        cricket::CONTROLLER::ResetToDefaults();
        GroundMatchRunner::LoadPracticeTeams();
        cricket::CONTROLLER::Overs[9] = 50;
        cricket::CONTROLLER::oversSelectedIndex = 9;
        match.offerAnswer = cricket::HeadlessMatch::OfferAnswer::Decline;
        engine = std::make_unique<platform::Engine>(std::make_unique<platform::HeadlessBackend>(0.04));
        engine->scenes().RegisterScene("Ground", [this, withController](platform::Scene& scene) {
            const cricket::GroundSceneValues values = cricket::BuildGroundScene(scene);
            if (withController)
                wiring = cricket::AttachGroundAndMatch(scene, values, match.services(), random);
        });
        engine->scenes().LoadScene("Ground");
    }
    void Frame() {
        engine->Frame();
        if (wiring.model) match.Pump(*wiring.model);
    }
    platform::Random random{3};
    cricket::HeadlessMatch match;
    cricket::GroundWiring wiring;
    std::unique_ptr<platform::Engine> engine;
};

void GroundFrame(benchmark::State& state, bool withController) {
    platform::SetMinLogLevel(platform::LogLevel::Error);
    GroundFrameRig rig(withController);
    for (auto _ : state)
        rig.Frame();
    if (rig.wiring.ground) state.counters["balls"] = static_cast<double>(rig.wiring.ground->reportsSent);
    cricket::CONTROLLER::ResetToDefaults();
}
void BM_GroundSceneFrameWithMatch(benchmark::State& state) {
    GroundFrame(state, true);
}
void BM_GroundSceneFrameAlone(benchmark::State& state) {
    GroundFrame(state, false);
}
BENCHMARK(BM_GroundSceneFrameWithMatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroundSceneFrameAlone)->Unit(benchmark::kMicrosecond);

// The ground controller's own frame step alone (phase machine, keeper, flight, probes, boundary scan),
// timed around its Update in a running match.
void BM_GroundControllerUpdate(benchmark::State& state) {
    platform::SetMinLogLevel(platform::LogLevel::Error);
    GroundFrameRig rig(true);
    // Past the intro and into the deliveries.
    for (int i = 0; i < 200; ++i)
        rig.Frame();
    // The engine no longer steps the controller; the loop below does, once per frame.
    rig.wiring.ground->SetEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        rig.Frame();
        state.ResumeTiming();
        rig.wiring.ground->Update();
    }
    cricket::CONTROLLER::ResetToDefaults();
}
BENCHMARK(BM_GroundControllerUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
