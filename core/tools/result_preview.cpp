// Opens a window with the result screens of a made-up quick match: the result page, the earnings page, the
// milestone and scorecard pages, the summary page or the innings-break target screen. For checking their
// look by eye (or by a screenshot). The profile is kept in memory: nothing is paid into the player's own.
//
// usage: cricket-result-preview [--frames N] [--seed S] [--overs N] [--page 1-4|summary|target]
//                               [--width W --height H]
#include "core/controller/controller.h"
#include "core/match_end/game_over_display.h"
#include "core/match_end/match_end_results.h"
#include "core/match_end/target_screen.h"
#include "core/match_end/tournament_records.h"
#include "core/match_services.h"
#include "core/replay/match_replay.h"
#include "core/replay/synthetic_reports.h"
#include "platform/backend/desktop/desktop_backend.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/text_number.h"
#include "platform/ui.h"
#include "progression/profile_store.h"
#include "ui/style.h"

#include <charconv>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

namespace {

struct Options {
    long frames = 0, seed = 4, overs = 5, width = 1280, height = 720;
    std::string page = "2";
};
Options gOptions;
std::unique_ptr<cricket::MatchReplay> gReplay;
std::unique_ptr<cricket::MatchEndResults> gResults;
cricket::MatchTexts gTexts;
cricket::NoTournamentRecords gRecords;

// Plays the made-up match to its end, or to the innings break for the target screen.
bool Play() {
    const cricket::ReplayInput input =
        cricket::SyntheticMatch(static_cast<int>(gOptions.overs), static_cast<uint64_t>(gOptions.seed));
    gReplay = std::make_unique<cricket::MatchReplay>();
    gReplay->warnUnusedAnswers = false;
    if (!gReplay->Start(input.setup)) return false;
    for (const cricket::ReplayEvent& event : input.events) {
        if (gOptions.page == "target" && cricket::CONTROLLER::currentInnings == 1) break;
        gReplay->Apply(event);
    }
    for (int innings = 0; innings < 2 && !gReplay->MatchOver() && gOptions.page != "target"; ++innings)
        gReplay->EndInnings();
    return true;
}

void BuildPreview(platform::Scene&) {
    platform::Ui& ui = platform::Engine::Current()->ui();
    cricket::ui::AddGroundBackdrop(ui.Root());
    gResults =
        std::make_unique<cricket::MatchEndResults>(ui.Root(), gTexts, gRecords, cricket::MatchEndHooks{});
    if (gOptions.page == "target") {
        // The stand-in results already closed the break: the side that batted first is put back as the
        // batting side the target is read from.
        cricket::CONTROLLER::BattingTeamIndex = cricket::CONTROLLER::BattingTeam[0];
        gResults->ShowTargetScreen(cricket::CONTROLLER::TargetToChase, gReplay->model());
        return;
    }
    gResults->ShowGameOver(gReplay->model());
    if (gOptions.page == "summary") {
        gResults->gameOver().openMatchSummary();
        return;
    }
    const int page = gOptions.page[0] - '0';
    for (int i = 1; i < page; ++i)
        gResults->display().MoveToNextPage();
}

bool ReadNumber(int argc, char** argv, int& i, long& out) {
    if (i + 1 >= argc) return false;
    const auto value = platform::ParseWholeNumber<long>(argv[++i]);
    if (!value || *value < 0) return false;
    out = *value;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    platform::SetExecutablePath(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        bool ok = (arg == "--frames" && ReadNumber(argc, argv, i, gOptions.frames)) ||
                  (arg == "--seed" && ReadNumber(argc, argv, i, gOptions.seed)) ||
                  (arg == "--overs" && ReadNumber(argc, argv, i, gOptions.overs) && gOptions.overs >= 1 &&
                   gOptions.overs <= 50) ||
                  (arg == "--width" && ReadNumber(argc, argv, i, gOptions.width) && gOptions.width >= 320) ||
                  (arg == "--height" && ReadNumber(argc, argv, i, gOptions.height) && gOptions.height >= 320);
        if (!ok && arg == "--page" && i + 1 < argc) {
            gOptions.page = argv[++i];
            ok = gOptions.page == "summary" || gOptions.page == "target" ||
                 (gOptions.page.size() == 1 && gOptions.page[0] >= '1' && gOptions.page[0] <= '4');
        }
        if (!ok) {
            std::cerr << "usage: cricket-result-preview [--frames N] [--seed S] [--overs N] "
                         "[--page 1-4|summary|target] [--width W --height H]\n";
            return 2;
        }
    }
    const auto stores = cricket::ProfileStores::InMemory();
    if (!Play()) {
        std::cerr << "cricket-result-preview: the made-up match could not be played\n";
        return 1;
    }
    if (!platform::DesktopBackend::DisplayAvailable()) {
        std::cerr << "cricket-result-preview: no display\n";
        return 1;
    }
    platform::DesktopOptions options;
    options.title = "Result screens";
    options.audioDevice = "none";
    options.width = static_cast<int>(gOptions.width);
    options.height = static_cast<int>(gOptions.height);
    auto backend = std::make_unique<platform::DesktopBackend>(options);
    platform::DesktopBackend* window = backend.get();
    platform::Engine engine(std::move(backend));
    if (!window->Ready()) {
        std::cerr << "cricket-result-preview: no window could be opened\n";
        return 1;
    }
    engine.scenes().RegisterScene("ResultPreview", BuildPreview);
    engine.scenes().LoadScene("ResultPreview");
    for (long frame = 0; !window->QuitRequested() && (gOptions.frames == 0 || frame < gOptions.frames);
         ++frame)
        engine.Frame();
    gResults.reset();
    return 0;
}
