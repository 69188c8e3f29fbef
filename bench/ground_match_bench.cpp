// A whole computer-against-computer match on the simulated ground, headless on one core: how many seconds
// of game time pass per second of wall time (the tuning runs and the 20-match test depend on it), and the
// wall time of one match.
#include "core/controller/controller.h"
#include "ground/ground_match_runner.h"
#include "platform/log.h"

#include <chrono>

#include <benchmark/benchmark.h>

namespace {

using cricket::GroundMatchRunner;
using cricket::GroundRunOptions;
using cricket::GroundRunResult;

void BM_GroundMatchHeadless(benchmark::State& state) {
    platform::SetMinLogLevel(platform::LogLevel::Error);
    double gameSeconds = 0, wallSeconds = 0;
    int64_t balls = 0, matches = 0, frames = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        cricket::CONTROLLER::ResetToDefaults();
        GroundRunOptions options;
        options.overs = static_cast<int>(state.range(0));
        options.seed = seed++;
        options.bothInnings = true;
        options.computerBatsBoth = true;
        GroundMatchRunner runner(options);
        const auto start = std::chrono::steady_clock::now();
        const GroundRunResult result = runner.Run();
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += result.gameSeconds;
        balls += result.reportsSent;
        frames += result.frames;
        ++matches;
        benchmark::DoNotOptimize(result.runs);
    }
    state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    // The same figure under the name the tools print it with, and the wall time of one headless frame.
    state.counters["realtime_x"] = state.counters["game_s_per_wall_s"];
    state.counters["ns_per_frame"] = frames ? wallSeconds * 1e9 / static_cast<double>(frames) : 0;
    state.counters["wall_s_per_match"] = matches ? wallSeconds / static_cast<double>(matches) : 0;
    state.counters["game_s_per_match"] = matches ? gameSeconds / static_cast<double>(matches) : 0;
    state.counters["balls_per_match"] =
        matches ? static_cast<double>(balls) / static_cast<double>(matches) : 0;
    cricket::CONTROLLER::ResetToDefaults();
    platform::SetMinLogLevel(platform::LogLevel::Info);
}
BENCHMARK(BM_GroundMatchHeadless)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
