#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "progression/load_player_prefs.h"
#include "progression/profile_keys.h"
#include "progression/profile_store.h"
#include "progression/save_player_prefs.h"
#include "tests/common/temp_folder.h"

#include <benchmark/benchmark.h>

namespace {

// A profile in a fresh data folder: the first start, and for a well-played profile the achievement,
// tournament and team-list values a player gathers over months.
struct BenchProfile {
    explicit BenchProfile(bool wellPlayed) {
        platform::SetMinLogLevel(platform::LogLevel::Warning);
        platform::SetDataFolder(folder.path());
        stores = cricket::ProfileStores::OpenFiles();
        cricket::LoadPlayerPrefs::RunFirstStart();
        if (!wellPlayed) return;
        platform::PrefStore& prot = cricket::ProtectedPrefs();
        for (int a = 0; a < 40; ++a) {
            const std::string name = "Achievement" + std::to_string(a);
            prot.SetInt(name, a * 3);
            for (std::string_view suffix :
                 {cricket::achievementkey::Coins, cricket::achievementkey::Level,
                  cricket::achievementkey::Limit, cricket::achievementkey::ClaimedAt})
                prot.SetInt(cricket::AchievementKey(name, suffix), a);
        }
        for (int mode = 0; mode < cricket::kPlayModeCount; ++mode)
            for (std::string_view counter : {cricket::modekey::CounterFour, cricket::modekey::CounterSix,
                                             cricket::modekey::CounterDot, cricket::modekey::CounterMaiden})
                prot.SetInt(cricket::ModeKey(mode, counter), mode + 1);
        std::string teams;
        for (int t = 0; t < 16; ++t)
            teams += "Team" + std::to_string(t) + "&Player One$Player Two$Player Three$Player Four#";
        for (std::string_view key : {cricket::prefkey::teamlist, cricket::prefkey::teamlistWC})
            prot.SetString(key, teams);
        prot.SetString(cricket::prefkey::achDetails, std::string(2000, '1'));
        cricket::CommitProfile();
    }
    ~BenchProfile() {
        stores.reset();
        platform::SetDataFolder({});
    }

    testing_common::TempFolder folder;
    std::unique_ptr<cricket::ProfileStores> stores;
};

// One wallet commit: reload, change the balance and its counter, seal the store and replace its file
// atomically (temporary file and renames, no fsync).
void BM_WalletCommit(benchmark::State& state) {
    BenchProfile profile(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(cricket::SavePlayerPrefs::SaveUserCoins(1, 0, 1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WalletCommit)->ArgName("wellPlayed")->Arg(0)->Arg(1)->Repetitions(5)->ReportAggregatesOnly(true);

// A purchase: a checked spend and the item it pays for, in one transaction and one write.
void BM_PurchaseTransaction(benchmark::State& state) {
    BenchProfile profile(true);
    cricket::SavePlayerPrefs::SaveUserCoins(1 << 30, 0, 0);
    for (auto _ : state) {
        cricket::ProfileTransaction purchase;
        cricket::SavePlayerPrefs::TrySpendCoins(5);
        cricket::SavePlayerPrefs::SaveSpins(1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PurchaseTransaction)->Repetitions(5)->ReportAggregatesOnly(true);

// Experience: total, earned, week and milestone, one write.
void BM_ExperienceCommit(benchmark::State& state) {
    BenchProfile profile(true);
    for (auto _ : state)
        cricket::SavePlayerPrefs::SaveUserXPs(10, 10);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExperienceCommit)->Repetitions(5)->ReportAggregatesOnly(true);

// A refused payment writes nothing.
void BM_RefusedSpend(benchmark::State& state) {
    BenchProfile profile(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(cricket::SavePlayerPrefs::TrySpendCoins(1 << 30));
}
BENCHMARK(BM_RefusedSpend);

// The start-up: open and unseal both stores, check every stored value, run the load sequence.
void BM_StartUpLoad(benchmark::State& state) {
    BenchProfile profile(true);
    profile.stores.reset();
    for (auto _ : state) {
        auto stores = cricket::ProfileStores::OpenFiles();
        cricket::LoadPlayerPrefs::RunFirstStart();
    }
}
BENCHMARK(BM_StartUpLoad)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
