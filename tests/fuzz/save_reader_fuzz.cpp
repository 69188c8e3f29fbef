// Any bytes given to the match save reader either load a whole match or change nothing: no crash, no leak,
// no undefined behaviour. A document that loads writes back to one that loads again.
#include "core/controller/controller.h"
#include "core/game_model.h"
#include "core/headless_match_services.h"
#include "core/save/auto_save.h"
#include "core/save/save_document.h"
#include "platform/log.h"
#include "platform/random.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Small squads keep the documents within the fuzzer's input length.
constexpr size_t kSquad = 3;

cricket::TeamInfo Team(const char* name) {
    cricket::TeamInfo team;
    team.teamName = name;
    for (size_t i = 0; i < kSquad; ++i) {
        cricket::PlayerInfo player;
        player.PlayerName = std::string(name) + " " + std::to_string(i);
        team.PlayerList.push_back(player);
    }
    return team;
}

platform::Random fuzzRandom;
std::unique_ptr<cricket::HeadlessMatch> services;
std::unique_ptr<cricket::GameModel> model;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::SetLogSink([](platform::LogLevel, std::string_view, std::string_view) {});
    services = std::make_unique<cricket::HeadlessMatch>();
    model = std::make_unique<cricket::GameModel>(services->services(), fuzzRandom);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using cricket::CONTROLLER;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CONTROLLER::ResetToDefaults();
    CONTROLLER::TeamList = {Team("Home"), Team("Away")};
    CONTROLLER::myTeamIndex = 0;
    CONTROLLER::opponentTeamIndex = 1;
    // The mode decides which optional sections are read: take it from the length, which mutations change
    // freely (every document starts and ends with the same bytes).
    CONTROLLER::PlayModeSelected = static_cast<int>(size % 8);

    cricket::save::Node root;
    std::string error;
    cricket::save::ParseDocument(input, root, error);
    if (!cricket::AutoSave::ParseSavedMatch(input, *model)) {
        // Nothing loaded: the squads are as they were.
        if (CONTROLLER::TeamList.size() != 2 || CONTROLLER::TeamList[0].PlayerList.size() != kSquad)
            std::abort();
        return 0;
    }
    if (CONTROLLER::TeamList[0].PlayerList.size() != kSquad ||
        CONTROLLER::TeamList[1].PlayerList.size() != kSquad)
        std::abort();
    const std::string again = cricket::AutoSave::BuildDocument(*model);
    if (!cricket::AutoSave::ParseSavedMatch(again, *model)) std::abort();
    return 0;
}
