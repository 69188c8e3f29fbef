/*
 * Loads team files one at a time through the game modes' XML reader and prints them as text or
 * gathers them into one JSON array. The reader leaves its result in the global
 * CONTROLLER::TeamList, which both writers then read, so a file must be loaded before it is
 * written and before the next load replaces it. Kit colours come from a second parse of the same
 * file and are matched to the teams by position. The global table is copied before the first load
 * and put back after the last.
 */
#include "app/cli_teams.h"

#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "modes/xml/xml_parser.h"
#include "modes/xml/xml_reader.h"
#include "platform/json.h"
#include "platform/resources.h"
#include "progression/profile_store.h"

#include <ostream>

namespace cricket {
namespace {

// One row for each team file. The views own nothing, so the text they point at must outlive the
// table; tournamentType is passed to the national league loader and stays empty for the World Cup.
struct TeamResource {
    std::string_view label;
    std::string_view file;
    int playMode;
    std::string_view tournamentType;
};

// Files are loaded and printed in this order. The short names in the "no team file named" message
// of RunTeams are written out by hand, so a new row needs its name added there too.
constexpr TeamResource kResources[] = {
    {"World Cup", XMLReader::WorldCupSeries, PlayMode::kWorldCup, ""},
    {"National league India", XMLReader::NplIndia, PlayMode::kNationalLeague, "NPL"},
    {"National league Pakistan", XMLReader::NplPak, PlayMode::kNationalLeague, "PAK"},
    {"National league Australia", XMLReader::NplAus, PlayMode::kNationalLeague, "AUS"},
};

struct Kit {
    std::string shirt, trim;
};

// The kit colours of the team file, by team index.
std::vector<Kit> KitColours(std::string_view file) {
    // A file that can't be read, or one without a cricket element or teams, gives an empty list;
    // the writers then leave the colours out. Pairing by index holds as long as the loader fills
    // TeamList in the file's order.
    std::vector<Kit> kits;
    const std::optional<std::string> text = platform::LoadTextResource(file);
    if (!text) return kits;
    XMLParser parser;
    const XMLNode root = parser.Parse(*text);
    const XMLNode* cricket = root.Child("cricket");
    // The list pointer leads into the parsed tree, so root has to stay alive until the loop is
    // done.
    if (const XMLNodeList* teams = cricket ? cricket->Children("team") : nullptr) {
        for (const XMLNode& team : *teams)
            kits.push_back(
                {std::string(team.AttributeText("shirt")), std::string(team.AttributeText("trim"))});
    }
    return kits;
}

// An empty bowlingRank marks a player without a bowling entry, shown as "-". Otherwise the style
// comes first, with hand and type in brackets.
std::string Bowling(const PlayerInfo& player) {
    if (player.BowlerList.bowlingRank.empty()) return "-";
    return player.BowlerList.Style + " (" + player.BowlerList.BowlingHand + ", type " +
           player.BowlerList.bowlingRank + ")";
}

void WriteText(const TeamResource& resource, const std::vector<Kit>& kits, std::ostream& out) {
    const auto& teams = CONTROLLER::TeamList;
    out << resource.label << " (" << resource.file << "): " << teams.size() << " teams\n";
    for (size_t i = 0; i < teams.size(); ++i) {
        const TeamInfo& team = teams[i];
        out << "  " << i << ". " << team.teamName << " [" << team.abbrevation << "]";
        if (!team.teamGroup.empty()) out << " group " << team.teamGroup;
        out << " rank " << team.rank << " strength " << team.teamId;
        // There may be fewer kits than teams, so the index is checked before each use.
        if (i < kits.size()) out << " kit " << kits[i].shirt << "/" << kits[i].trim;
        out << "\n     fixtures:";
        for (const MatchInfo& match : team.MatchList)
            out << " " << match.teamID;
        out << "\n";
        for (size_t p = 0; p < team.PlayerList.size(); ++p) {
            const PlayerInfo& player = team.PlayerList[p];
            // Players count from 1 here, and numbers below 10 get a leading space so the names
            // line up: index 8 gives " 9", index 9 gives "10".
            out << "     " << (p + 1 < 10 ? " " : "") << p + 1 << " " << player.PlayerName
                << (player.isCaptain ? " (C)" : "") << (player.isKeeper ? " (WK)" : "") << "  bats "
                << player.BatsmanList.BattingHand << "  bowls " << Bowling(player) << "\n";
        }
    }
}

// Carries the raw fields, unlike the text form: a player without a bowling type has an empty
// bowlingType rather than "-", and bowlingOrder is included.
platform::JsonValue ToJson(const TeamResource& resource, const std::vector<Kit>& kits) {
    platform::JsonValue teams = platform::JsonValue::Array();
    const auto& list = CONTROLLER::TeamList;
    for (size_t i = 0; i < list.size(); ++i) {
        const TeamInfo& team = list[i];
        platform::JsonValue fixtures = platform::JsonValue::Array();
        for (const MatchInfo& match : team.MatchList)
            fixtures.Append(platform::JsonValue::Integer(match.teamID));
        platform::JsonValue players = platform::JsonValue::Array();
        for (const PlayerInfo& player : team.PlayerList) {
            platform::JsonValue entry = platform::JsonValue::Object();
            entry.Set("name", platform::JsonValue::String(player.PlayerName));
            entry.Set("captain", player.isCaptain);
            entry.Set("keeper", player.isKeeper);
            entry.Set("battingHand", platform::JsonValue::String(player.BatsmanList.BattingHand));
            entry.Set("bowlingHand", platform::JsonValue::String(player.BowlerList.BowlingHand));
            entry.Set("bowlingStyle", platform::JsonValue::String(player.BowlerList.Style));
            entry.Set("bowlingType", platform::JsonValue::String(player.BowlerList.bowlingRank));
            entry.Set("bowlingOrder", player.BowlerList.bowlingOrder);
            players.Append(entry);
        }
        platform::JsonValue entry = platform::JsonValue::Object();
        entry.Set("index", static_cast<int>(i));
        entry.Set("name", platform::JsonValue::String(team.teamName));
        entry.Set("abbreviation", platform::JsonValue::String(team.abbrevation));
        entry.Set("group", platform::JsonValue::String(team.teamGroup));
        entry.Set("rank", platform::JsonValue::String(team.rank));
        entry.Set("strength", team.teamId);
        // Without a kit for this index the shirt and trim keys are absent, not empty, so a reader
        // of the JSON must allow for that.
        if (i < kits.size()) {
            entry.Set("shirt", platform::JsonValue::String(kits[i].shirt));
            entry.Set("trim", platform::JsonValue::String(kits[i].trim));
        }
        entry.Set("fixtures", fixtures);
        entry.Set("players", players);
        teams.Append(entry);
    }
    platform::JsonValue entry = platform::JsonValue::Object();
    entry.Set("mode", platform::JsonValue::String(resource.label));
    entry.Set("resource", platform::JsonValue::String(resource.file));
    entry.Set("teams", teams);
    return entry;
}

bool EndsWith(std::string_view text, std::string_view end) {
    // The length test has to come first: with a 5-character text and an 8-character ending the
    // unsigned subtraction would wrap round and substr would throw.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

// Returns 0 when the chosen files were all printed, 1 when at least one could not be loaded, and 2
// for a bad argument or a name that matches no file.
int RunTeams(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool json = false;
    std::string only;
    for (const std::string& arg : args) {
        if (arg == "--json") {
            json = true;
        } else if (only.empty() && !arg.empty() && arg[0] != '-') {
            // One name is accepted; a second name, an empty argument or an unknown option starting
            // with a dash ends in the error below.
            only = arg;
        } else {
            err << "teams: unknown argument '" << arg << "'\n";
            return 2;
        }
    }
    // The shipped players only: an empty profile of our own, and the table put back afterwards.
    const auto stores = ProfileStores::InMemory();
    // A full copy, not a reference, since the loop overwrites the table. Any way out added between
    // here and the restore after the loop would leave the wrong teams behind.
    const auto saved = CONTROLLER::TeamList;
    platform::JsonValue all = platform::JsonValue::Array();
    int status = 0;
    bool matched = false;
    for (const TeamResource& resource : kResources) {
        // The name is compared with the end of the resource name, case included, so a short ending
        // can pick several files: "s" takes both WorldCupSeries and NplAus.
        if (!only.empty() && !EndsWith(resource.file, only)) continue;
        matched = true;
        // Each file starts from an empty table, whatever the one before left in it.
        CONTROLLER::TeamList.clear();
        const bool loaded =
            resource.playMode == PlayMode::kWorldCup
                ? XMLReader::GetWorldCupTeams(resource.file, resource.playMode)
                : XMLReader::GetNPLIndiaTeams(resource.file, resource.playMode, resource.tournamentType);
        if (!loaded) {
            err << "teams: '" << resource.file << "' could not be loaded\n";
            // A failed file doesn't stop the others; it is left out of the output, and the exit
            // status remembers it.
            status = 1;
            continue;
        }
        const std::vector<Kit> kits = KitColours(resource.file);
        if (json) {
            all.Append(ToJson(resource, kits));
        } else {
            WriteText(resource, kits, out);
        }
    }
    CONTROLLER::TeamList = saved;
    // Reached only with a name given, as without one the loop accepts every row.
    if (!matched) {
        err << "teams: no team file named '" << only << "' (WorldCupSeries, NplIndia, NplPak, NplAus)\n";
        return 2;
    }
    // Written once after the loop, so that the output is a single JSON document however many files
    // were chosen.
    if (json) out << all.Dump(2) << "\n";
    return status;
}

} // namespace cricket
