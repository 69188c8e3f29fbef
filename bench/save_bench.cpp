#include "core/controller/controller.h"
#include "core/game_model.h"
#include "core/headless_match_services.h"
#include "core/save/auto_save.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "progression/load_player_prefs.h"
#include "progression/profile_store.h"
#include "tests/common/temp_folder.h"

#include <benchmark/benchmark.h>

namespace {

cricket::TeamInfo BenchTeam(const std::string& name) {
    cricket::TeamInfo team;
    team.teamName = name;
    team.abbrevation = name.substr(0, 3);
    for (int i = 0; i < 11; ++i) {
        cricket::PlayerInfo p;
        p.PlayerName = name + " Player" + std::to_string(i);
        p.BatsmanList.BattingHand.assign(1, 'R');
        p.BowlerList.BowlingHand.assign(1, 'R');
        if (i > 5) p.BowlerList.Style.assign("fast");
        p.ConfidenceLevel = 5;
        team.PlayerList.push_back(p);
    }
    team.KeeperIndex = 1;
    return team;
}

// A 20-over quick match in its second innings, its profile in a fresh data folder with the real protected
// store (sealed file, atomic replace).
struct BenchMatch {
    BenchMatch() {
        platform::SetMinLogLevel(platform::LogLevel::Warning);
        platform::SetDataFolder(folder.path());
        stores = cricket::ProfileStores::OpenFiles();
        cricket::LoadPlayerPrefs::RunFirstStart();
        using cricket::CONTROLLER;
        CONTROLLER::ResetToDefaults();
        CONTROLLER::TeamList = {BenchTeam("Home"), BenchTeam("Away")};
        CONTROLLER::myTeamIndex = 0;
        CONTROLLER::opponentTeamIndex = 1;
        CONTROLLER::Overs = {3, 5, 10, 20, 30, 50, 15, 30, 60, 90};
        CONTROLLER::oversSelectedIndex = 3;
        save = std::make_unique<cricket::ProfileMatchSave>(cricket::ProtectedPrefs(),
                                                           [] { return cricket::CommitProfile(); });
        cricket::MatchServices s = services.services();
        s.save = save.get();
        model = std::make_unique<cricket::GameModel>(s, random);
        model->BeginMatch();
        services.offerAnswer = cricket::HeadlessMatch::OfferAnswer::Decline;
        services.Pump(*model);
        for (int i = 0; i < 150 && !model->MatchOver(); ++i) {
            cricket::DeliveryReport r;
            r.runsScored = i % 7 == 3 ? 4 : i % 3;
            r.isBoundary = r.runsScored == 4;
            r.batsmanID = CONTROLLER::StrikerIndex;
            r.bowlerID = CONTROLLER::CurrentBowlerIndex;
            model->UpdateCurrentBall(r);
            services.Pump(*model);
        }
    }
    ~BenchMatch() {
        model.reset();
        stores.reset();
        platform::SetDataFolder({});
        cricket::CONTROLLER::ResetToDefaults();
    }

    testing_common::TempFolder folder;
    std::unique_ptr<cricket::ProfileStores> stores;
    platform::Random random{5};
    cricket::HeadlessMatch services;
    std::unique_ptr<cricket::ProfileMatchSave> save;
    std::unique_ptr<cricket::GameModel> model;
};

// The document alone: every player of both squads, built as text.
void BM_SaveDocument(benchmark::State& state) {
    BenchMatch match;
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string doc = cricket::AutoSave::BuildDocument(*match.model);
        bytes = doc.size();
        benchmark::DoNotOptimize(doc.data());
    }
    state.counters["document_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveDocument);

// One per-delivery save as the game makes it: the document built, stored in the protected store, the
// store sealed and its file replaced atomically (a temporary file of its own, the previous file linked as the
// backup, the rename; no fsync: the engine syncs a saved store at most once a second).
void BM_PerDeliverySave(benchmark::State& state) {
    BenchMatch match;
    int runs = 0;
    for (auto _ : state) {
        // A delivery changes the figures, so every save writes a changed store.
        cricket::CONTROLLER::RunsInAOver = ++runs;
        match.save->SaveInGameMatch(*match.model);
    }
    state.counters["document_bytes"] =
        static_cast<double>(cricket::AutoSave::ReadFile(cricket::ProtectedPrefs()).size());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PerDeliverySave)->Repetitions(5)->ReportAggregatesOnly(true);

// The reader on the same document.
void BM_ParseSavedMatch(benchmark::State& state) {
    BenchMatch match;
    const std::string doc = cricket::AutoSave::BuildDocument(*match.model);
    for (auto _ : state)
        benchmark::DoNotOptimize(cricket::AutoSave::ParseSavedMatch(doc, *match.model));
}
BENCHMARK(BM_ParseSavedMatch);

} // namespace
