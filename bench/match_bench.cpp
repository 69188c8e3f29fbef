#include "core/replay/match_card.h"
#include "core/replay/match_replay.h"
#include "core/replay/synthetic_reports.h"
#include "platform/log.h"

#include <vector>

#include <benchmark/benchmark.h>

namespace {

using cricket::MatchReplay;
using cricket::ReplayEvent;
using cricket::ReplayInput;
using cricket::ReplaySaves;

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
// in-memory stand-ins, and the next delivery's start, to the card. saves:0 is the replay tool's own run;
// saves:1 also writes the game's save after every delivery, as the matches cut by --save-every do (the
// replay_bench executable carries save_bench.cpp too, so one run gives the per-ball save beside it).
void BM_ReplayWholeMatches(benchmark::State& state) {
    platform::SetMinLogLevel(platform::LogLevel::Warning);
    const ReplaySaves saves = state.range(0) == 0 ? ReplaySaves::Off : ReplaySaves::EveryDelivery;
    const auto& matches = Matches();
    MatchReplay replay(saves);
    replay.warnUnusedAnswers = false;
    int64_t reports = 0;
    for (auto _ : state) {
        for (const ReplayInput& match : matches) {
            replay.Start(match.setup);
            for (const ReplayEvent& event : match.events)
                replay.Apply(event);
            const cricket::MatchCard card = replay.Card();
            benchmark::DoNotOptimize(card.innings.data());
            reports += replay.reportsApplied;
        }
    }
    state.SetItemsProcessed(reports);
    state.counters["reports/s"] =
        benchmark::Counter(static_cast<double>(reports), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayWholeMatches)->ArgName("saves")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
