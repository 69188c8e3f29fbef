#include "core/replay/match_replay.h"
#include "core/replay/synthetic_reports.h"
#include "platform/log.h"

#include <vector>

#include <benchmark/benchmark.h>

namespace {

using cricket::MatchReplay;
using cricket::ReplayEvent;
using cricket::ReplayInput;

// Forty seeded 20-over matches, made once; the benchmarks replay their reports.
const std::vector<ReplayInput>& Matches() {
    static const std::vector<ReplayInput> matches = [] {
        std::vector<ReplayInput> made;
        for (uint64_t seed = 1; seed <= 40; ++seed)
            made.push_back(cricket::SyntheticMatch(20, seed));
        return made;
    }();
    return matches;
}

// Whole matches: set-up, every report with its scorecards, profile counters and rebowl answers on the
// in-memory stand-ins, and the next delivery's start. No match save: a replay writes it only when asked
// (bench/replay_bench.cpp measures both).
void BM_ReplayWholeMatches(benchmark::State& state) {
    platform::SetMinLogLevel(platform::LogLevel::Warning);
    const auto& matches = Matches();
    MatchReplay replay;
    int64_t reports = 0;
    for (auto _ : state) {
        for (const ReplayInput& match : matches) {
            replay.Start(match.setup);
            for (const ReplayEvent& event : match.events)
                replay.Apply(event);
            reports += replay.reportsApplied;
        }
    }
    state.SetItemsProcessed(reports);
    state.counters["reports/s"] =
        benchmark::Counter(static_cast<double>(reports), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayWholeMatches)->Unit(benchmark::kMillisecond);

// Only the deliveries of one match, its set-up done outside the timing.
void BM_DeliveryReports(benchmark::State& state) {
    platform::SetMinLogLevel(platform::LogLevel::Warning);
    const ReplayInput& match = Matches().front();
    MatchReplay replay;
    int64_t reports = 0;
    for (auto _ : state) {
        state.PauseTiming();
        replay.Start(match.setup);
        state.ResumeTiming();
        for (const ReplayEvent& event : match.events)
            replay.Apply(event);
        reports += replay.reportsApplied;
    }
    state.SetItemsProcessed(reports);
    state.counters["reports/s"] =
        benchmark::Counter(static_cast<double>(reports), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DeliveryReports);

} // namespace
