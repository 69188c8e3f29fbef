// The match end's cost: what a finished match pays, worked out from its figures, and the result pages built
// for a finished 20-over match (the payment already made, as when the pages are shown again).
#include "core/controller/controller.h"
#include "core/match_end/game_over_display.h"
#include "core/match_end/match_end_results.h"
#include "core/match_end/tournament_records.h"
#include "core/match_services.h"
#include "core/records/play_mode.h"
#include "core/replay/match_replay.h"
#include "core/replay/synthetic_reports.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "progression/earnings/match_earnings.h"
#include "progression/profile_store.h"

#include <benchmark/benchmark.h>

namespace {

// Times the earnings calculation alone: the input is filled once before the loop and every pass
// works from the same figures.
void BM_MatchEarnings(benchmark::State& state) {
    cricket::MatchEarningsInput in;
    in.mode = cricket::PlayMode::kWorldCup;
    in.stage = 3;
    in.result = "Win";
    in.difficulty = "hard";
    in.oversSelectedIndex = 4;
    in.overs = 30;
    // Filled by position, so the values depend on the order in which the counters are declared.
    in.counters = {12, 5, 60, 2, 3, 4, 1, 1, 0, 58};
    for (auto _ : state) {
        const cricket::MatchEarnings e = cricket::CalculateMatchEarnings(in);
        benchmark::DoNotOptimize(e.xp);
    }
}
BENCHMARK(BM_MatchEarnings);

// Plays a seeded match to its end untimed, then measures showing its result pages again from the
// same finished model.
void BM_ResultPages(benchmark::State& state) {
    platform::SetMinLogLevel(platform::LogLevel::Error);
    // Declared first, so the stores are destroyed last and outlive the replay and the pages.
    const auto stores = cricket::ProfileStores::InMemory();
    cricket::MatchReplay replay;
    replay.warnUnusedAnswers = false;
    const cricket::ReplayInput input = cricket::SyntheticMatch(20, 9);
    if (!replay.Start(input.setup)) {
        state.SkipWithError("the made-up match did not start");
        return;
    }
    for (const cricket::ReplayEvent& event : input.events)
        replay.Apply(event);
    platform::Ui ui;
    cricket::MatchTexts texts;
    cricket::NoTournamentRecords records;
    cricket::MatchEndResults results(ui.Root(), texts, records, {});
    // This untimed call takes the payment, so every timed pass below is a repeat showing and the
    // first costs no more than the rest.
    results.ShowGameOver(replay.model());
    for (auto _ : state) {
        results.ShowGameOver(replay.model());
        // Inside the loop, so each measured pass includes the end of a UI frame as well as the
        // page building.
        ui.EndFrame();
        benchmark::DoNotOptimize(results.display().root());
    }
    // Puts the level back to Info for benchmarks that run later in the same process.
    platform::SetMinLogLevel(platform::LogLevel::Info);
}
BENCHMARK(BM_ResultPages)->Unit(benchmark::kMicrosecond);

} // namespace
