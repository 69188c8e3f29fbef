// Booking whole replayed matches into the cards, with and without the game's save after each delivery. The
// replay_bench executable also carries save_bench.cpp, so one run gives the booking rate and the time of the
// game's real per-ball save (BM_PerDeliverySave) side by side.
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

// Forty seeded 20-over matches of the game's own reports, made once, before any timing.
const std::vector<ReplayInput>& Matches() {
    static const std::vector<ReplayInput> matches = [] {
        std::vector<ReplayInput> made;
        for (uint64_t seed = 1; seed <= 40; ++seed)
            made.push_back(cricket::SyntheticMatch(20, seed));
        return made;
    }();
    return matches;
}

// Each match from its set-up to its card: every report booked into the scorecards through the match core on
// the headless stand-ins, rebowl answers and innings breaks included. Items are the reports booked.
// saves:0 is the replay tool's own run; saves:1 also writes the game's save after every delivery, as the
// matches cut by --save-every do.
void BM_BookWholeMatches(benchmark::State& state) {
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
    platform::SetMinLogLevel(platform::LogLevel::Info);
}
BENCHMARK(BM_BookWholeMatches)->ArgName("saves")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
