// Opens a window with the cards the player sees between overs of a chase: the scoreboard strip on top, the
// batting card of the side batting and the bowling card of the side bowling below, from a made-up match
// played headless to the end of an over. For checking the cards' look by eye (or by a screenshot).
//
// With --summary it shows the after-over card of that over instead, alone on the screen.
//
// usage: cricket-scorecard-preview [--frames N] [--seed S] [--over N] [--summary] [--width W --height H]
#include "core/controller/controller.h"
#include "core/headless_match_services.h"
#include "core/records/play_mode.h"
#include "core/replay/match_replay.h"
#include "core/replay/synthetic_reports.h"
#include "core/scorecards/scorecard_widgets.h"
#include "core/scorecards/scorecards.h"
#include "platform/backend/desktop/desktop_backend.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/text_number.h"
#include "platform/ui.h"

#include <charconv>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::Color;
using platform::Vec2;

constexpr int kOvers = 20;

// What the window shows, taken from the match once it stands at the end of the chosen over.
struct Preview {
    std::string battingName, bowlingName;
    cricket::BattingCardData batting;
    std::vector<cricket::BowlingCardRow> bowling;
    cricket::ScoreboardStripData strip;
    cricket::TeamInfo bowlers; // the bowling card reads its figures from here
    cricket::AfterOverSummaryData summary;
};
Preview gPreview;

const cricket::TeamInfo* TeamAt(int index) {
    if (index < 0 || index >= static_cast<int>(cricket::CONTROLLER::TeamList.size())) return nullptr;
    return &cricket::CONTROLLER::TeamList[static_cast<size_t>(index)];
}

// Plays the match to the end of over `over` of the chase (or as far as it goes) and takes its cards.
bool PlayTo(uint64_t seed, int over) {
    using cricket::CONTROLLER;
    const cricket::ReplayInput input = cricket::SyntheticMatch(kOvers, seed);
    cricket::MatchReplay replay;
    replay.warnUnusedAnswers = false;
    // Every ball token of the match, so the strip can show the last over's even after the new over cleared
    // the list.
    replay.services().scorecards.logAllBalls = true;
    if (!replay.Start(input.setup)) return false;
    size_t overStart = 0;
    int overStartBalls = -1;
    for (const cricket::ReplayEvent& event : input.events) {
        const cricket::TeamInfo* before = TeamAt(CONTROLLER::BattingTeamIndex);
        if (before && before->currentMatchBalls % 6 == 0 && before->currentMatchBalls != overStartBalls) {
            overStartBalls = before->currentMatchBalls;
            overStart = replay.services().scorecards.ballLog.size();
        }
        replay.Apply(event);
        const cricket::TeamInfo* batting = TeamAt(CONTROLLER::BattingTeamIndex);
        if (replay.MatchOver() ||
            (CONTROLLER::currentInnings == 1 && batting && batting->currentMatchBalls >= over * 6))
            break;
    }
    const auto& log = replay.services().scorecards.ballLog;
    for (size_t i = overStart; i < log.size(); ++i) {
        // A ball without an extra carries the tag " ".
        const std::string_view extra = log[i].ExtraInfo();
        gPreview.strip.balls.push_back(std::string(log[i].Score()) + std::string(extra == " " ? "" : extra));
    }
    const cricket::TeamInfo* batting = TeamAt(CONTROLLER::BattingTeamIndex);
    const cricket::TeamInfo* bowling = TeamAt(CONTROLLER::BowlingTeamIndex);
    if (!batting || !bowling) return false;

    gPreview.battingName = batting->teamName;
    gPreview.bowlingName = bowling->teamName;
    gPreview.batting = cricket::BuildBattingCard(*batting, "Extras");
    // The card as the game opens it between overs: the computer's pick for the next over highlighted.
    // The made-up squads carry no bowling styles, so the card would list nobody: every player who has
    // bowled stands in as a bowler of this copy.
    cricket::TeamInfo& bowlers = gPreview.bowlers;
    bowlers = *bowling;
    for (cricket::PlayerInfo& p : bowlers.PlayerList)
        if (p.BowlerList.Style.empty() && p.BowlerList.BallsBowled > 0) p.BowlerList.Style = "medium";
    cricket::BowlingScoreCard card;
    card.GetBowlersInTeam(bowlers, kOvers, false);
    platform::Random random(seed);
    card.OverCompleted(bowlers, batting->currentMatchBalls / 6, false, random);
    gPreview.bowling = card.Rows();

    cricket::ScoreboardStripData& strip = gPreview.strip;
    strip.battingTeam = batting->teamName;
    strip.bowlingTeam = bowling->teamName;
    strip.score = cricket::TeamScoreText(batting->currentMatchScores, batting->currentMatchWickets);
    strip.overs = cricket::OversText(batting->currentMatchBalls);
    const auto player = [&](int index) -> const cricket::PlayerInfo* {
        if (index < 0 || index >= static_cast<int>(batting->PlayerList.size())) return nullptr;
        return &batting->PlayerList[static_cast<size_t>(index)];
    };
    if (player(CONTROLLER::StrikerIndex) && player(CONTROLLER::NonStrikerIndex))
        strip.batsmen =
            cricket::BatsmenLine(*player(CONTROLLER::StrikerIndex), *player(CONTROLLER::NonStrikerIndex));
    const int target = bowling->currentMatchScores + 1;
    const int need = target - batting->currentMatchScores;
    const int left = kOvers * 6 - batting->currentMatchBalls;
    if (need > 0 && left > 0) strip.message = "Need " + std::to_string(need) + " off " + std::to_string(left);

    cricket::AfterOverFacts facts;
    facts.batting = batting;
    facts.bowling = bowling;
    facts.bowlerId = CONTROLLER::CurrentBowlerIndex;
    facts.strikerId = CONTROLLER::StrikerIndex;
    facts.nonStrikerId = CONTROLLER::NonStrikerIndex;
    facts.overBalls = strip.balls;
    for (size_t i = overStart; i < log.size(); ++i) {
        int runs = 0;
        for (const char* c = log[i].Score().data(); *c >= '0' && *c <= '9'; ++c)
            runs = runs * 10 + (*c - '0');
        const std::string_view extra = log[i].ExtraInfo();
        facts.overRuns += runs + (extra == "wd" || extra == "nb" ? 1 : 0);
    }
    facts.innings = CONTROLLER::currentInnings;
    facts.target = target;
    facts.totalOvers = kOvers;
    facts.playMode = cricket::PlayMode::kNationalLeague;
    facts.modeName = "NATIONAL LEAGUE";
    facts.stageName = "LEAGUE MATCH";
    gPreview.summary = cricket::MakeAfterOverSummary(facts, nullptr);
    return true;
}

bool gSummary = false;

void BuildPreview(platform::Scene&) {
    platform::Ui& ui = platform::Engine::Current()->ui();
    auto* page = ui.Root().AddChild<platform::Image>("ScorecardPreview");
    page->Stretch();
    page->SetColor(Color::Bytes(10, 42, 28));
    page->raycastTarget = false;
    if (gSummary) {
        cricket::BuildAfterOverSummary(*page, gPreview.summary);
        return;
    }

    auto* top = page->AddChild<platform::Widget>("Top");
    top->Place({0, 0}, {0, 0}, {1280, 96});
    platform::Widget* strip = cricket::BuildScoreboardStrip(*top, gPreview.strip);
    strip->Place({0.5f, 0}, {0, 12}, strip->layout.sizeDelta);

    auto* left = page->AddChild<platform::Widget>("BattingSide");
    left->Place({0, 0}, {16, 96}, {704, 616});
    // Both cards hang from the top of their side rather than sitting in its middle.
    platform::Widget* batting = cricket::BuildBattingCard(*left, gPreview.battingName, gPreview.batting);
    batting->Place({0.5f, 0}, {0, 0}, batting->layout.sizeDelta);
    auto* right = page->AddChild<platform::Widget>("BowlingSide");
    right->Place({0, 0}, {744, 96}, {520, 616});
    platform::Widget* bowling =
        cricket::BuildBowlingCard(*right, gPreview.bowlingName, gPreview.bowling, nullptr, nullptr);
    bowling->Place({0.5f, 0}, {0, 0}, bowling->layout.sizeDelta);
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
    long frames = 0, seed = 7, over = 12, width = 1280, height = 720;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool ok = (arg == "--frames" && ReadNumber(argc, argv, i, frames)) ||
                        (arg == "--seed" && ReadNumber(argc, argv, i, seed)) ||
                        (arg == "--over" && ReadNumber(argc, argv, i, over) && over >= 1 && over <= kOvers) ||
                        (arg == "--summary" && (gSummary = true)) ||
                        (arg == "--width" && ReadNumber(argc, argv, i, width) && width >= 320) ||
                        (arg == "--height" && ReadNumber(argc, argv, i, height) && height >= 320);
        if (!ok) {
            std::cerr << "usage: cricket-scorecard-preview [--frames N] [--seed S] [--over 1-20] [--summary] "
                         "[--width W --height H]\n";
            return 2;
        }
    }
    if (!PlayTo(static_cast<uint64_t>(seed), static_cast<int>(over))) {
        std::cerr << "cricket-scorecard-preview: the made-up match could not be played\n";
        return 1;
    }
    if (!platform::DesktopBackend::DisplayAvailable()) {
        std::cerr << "cricket-scorecard-preview: no display\n";
        return 1;
    }
    platform::DesktopOptions options;
    options.title = "Scorecards";
    options.audioDevice = "none";
    options.width = static_cast<int>(width);
    options.height = static_cast<int>(height);
    auto backend = std::make_unique<platform::DesktopBackend>(options);
    platform::DesktopBackend* window = backend.get();
    platform::Engine engine(std::move(backend));
    if (!window->Ready()) {
        std::cerr << "cricket-scorecard-preview: no window could be opened\n";
        return 1;
    }
    engine.scenes().RegisterScene("ScorecardPreview", BuildPreview);
    engine.scenes().LoadScene("ScorecardPreview");
    for (long frame = 0; !window->QuitRequested() && (frames == 0 || frame < frames); ++frame)
        engine.Frame();
    return 0;
}
