// Any bytes stored as an edited team list are either read whole or ignored for the shipped players: the team
// table always ends up complete. Whatever the reader takes from the bytes, the writer stores in a form that
// reads back to the same teams and players.
#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "modes/xml/xml_reader.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "progression/profile_keys.h"
#include "progression/profile_store.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using cricket::CONTROLLER;
using cricket::PlayMode;
using cricket::XMLReader;

constexpr std::string_view kTeamFile =
    "<cricket><team name=\"one\" group=\"A\" id=\"1\"><match>1</match></team>"
    "<team name=\"two\" group=\"A\" id=\"2\"><match>0</match></team>"
    "<team name=\"three\" group=\"B\" id=\"3\"/></cricket>";
constexpr std::string_view kShippedPlayers =
    "<cricket><schedule><League>"
    "<team name=\"one\"><PlayerDetails><player name=\"A\" isCaptain=\"1\"/></PlayerDetails></team>"
    "<team name=\"two\"><PlayerDetails><player name=\"B\" isKeeper=\"1\"/></PlayerDetails></team>"
    "<team name=\"three\"><PlayerDetails><player name=\"C\"/></PlayerDetails></team>"
    "</League></schedule></cricket>";

std::unique_ptr<cricket::ProfileStores>& Stores() {
    static std::unique_ptr<cricket::ProfileStores> stores;
    return stores;
}

bool SamePlayers(const std::vector<cricket::TeamInfo>& a, const std::vector<cricket::TeamInfo>& b) {
    if (a.size() != b.size()) return false;
    for (size_t t = 0; t < a.size(); ++t) {
        if (a[t].teamName != b[t].teamName || a[t].abbrevation != b[t].abbrevation ||
            a[t].rank != b[t].rank || a[t].PlayerList.size() != b[t].PlayerList.size())
            return false;
        for (size_t p = 0; p < a[t].PlayerList.size(); ++p) {
            const auto& x = a[t].PlayerList[p];
            const auto& y = b[t].PlayerList[p];
            if (x.PlayerName != y.PlayerName || x.isCaptain != y.isCaptain || x.isKeeper != y.isKeeper ||
                x.BatsmanList.BattingHand != y.BatsmanList.BattingHand ||
                x.BowlerList.BowlingHand != y.BowlerList.BowlingHand ||
                x.BowlerList.Style != y.BowlerList.Style ||
                x.BowlerList.bowlingRank != y.BowlerList.bowlingRank ||
                x.BowlerList.bowlingOrder != y.BowlerList.bowlingOrder)
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::SetLogSink([](platform::LogLevel, std::string_view, std::string_view) {});
    Stores() = cricket::ProfileStores::InMemory();
    // A tiny shipped player file in a folder of its own, so the fallback is quick and known.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "team_list_fuzz_resources";
    std::filesystem::create_directories(root);
    std::ofstream(root / "WorldCupSchedule.xml") << kShippedPlayers;
    platform::SetResourceRoot(root);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);

    // The World Cup fills its three teams by position from the stored list, or from the shipped players.
    cricket::ProtectedPrefs().SetString(cricket::prefkey::teamlistWC, input);
    if (!XMLReader::ParseWorldCupTeams(kTeamFile, PlayMode::kWorldCup)) std::abort();
    if (CONTROLLER::TeamList.size() != 3) std::abort();
    for (const auto& team : CONTROLLER::TeamList) {
        if (team.PlayerList.empty()) std::abort();
    }

    // Whatever a player file gives, the stored form of it reads back the same.
    if (XMLReader::ParseXML(input)) {
        const std::vector<cricket::TeamInfo> read = CONTROLLER::TeamList;
        const std::string stored = XMLReader::TeamListText(read);
        if (!XMLReader::ParseXML(stored)) std::abort();
        if (!SamePlayers(read, CONTROLLER::TeamList)) std::abort();
    }
    return 0;
}
