#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Turns the team files and player files into CONTROLLER::TeamList, and writes an edited team list back to the
// profile as a player file.
//
// Team file: <cricket><team name=".." group=".." abbr=".." ranking=".." id=".."><match>3</match>...</team>
// Player file: <cricket><schedule><League><team name=".." abbrevation=".." ranking=".."><PlayerDetails>
//   <player name=".." battingHand="R" bowlingHand="L" bowlingStyle=".." bowlingType="0" bowlingOrder="1"
//   isKeeper="1" isCaptain="1"/>...</PlayerDetails></team>...</League></schedule></cricket>
//
// Damaged input never stops a load: a missing element leaves what it would have filled as it was, a number
// that does not parse keeps its default, and a player file with more teams than the table fills those that
// fit; each problem gets a log line. A stored list that cannot be read is ignored and the shipped player file
// is used instead, so an edit gone wrong costs the edits, never the teams.
namespace cricket {

struct TeamInfo;
struct PlayerInfo;

struct XMLReader {
    XMLReader() = delete;

    // Resource names.
    static constexpr std::string_view WorldCupSeries = "XML/GameMode/WorldCupSeries";
    static constexpr std::string_view NplIndia = "XML/GameMode/NplIndia";
    static constexpr std::string_view NplPak = "XML/GameMode/NplPak";
    static constexpr std::string_view NplAus = "XML/GameMode/NplAus";
    static constexpr std::string_view WorldCupSchedule = "WorldCupSchedule";
    static constexpr std::string_view TeamsCHE = "XML/Teams/CHE";
    static constexpr std::string_view TeamsPAK = "XML/Teams/PAK";
    static constexpr std::string_view TeamsAUS = "XML/Teams/AUS";
    // Followed by a team's abbreviation.
    static constexpr std::string_view TestSquadPrefix = "XML/Test/";

    // Where a mode's teams come from (play mode codes; `tournamentType` "NPL", "PAK" or "AUS" for mode 2).
    struct TeamSource {
        std::string_view teamFile;
        std::string_view playerFile;
        std::string_view storedKey;
        // True: the player file builds the team list anew; false: it fills the players by position.
        bool replacesTeams = false;
    };
    // Nothing for mode 2 with an unknown league.
    static std::optional<TeamSource> SourceFor(int playMode, std::string_view tournamentType);
    // The profile key SetTeamList writes for the mode; nothing for mode 2 with an unknown league.
    static std::optional<std::string_view> StoredListKey(int playMode, std::string_view tournamentType);

    // Team file loads: build TeamList from `data`, then load the players the mode's table row names (the
    // stored list when it exists and can be read, else the player file resource). False when `data` holds
    // no team (TeamList is then left as it was).
    static bool ParseWorldCupTeams(std::string_view data, int playMode);
    static bool ParseNPLIndiaTeams(std::string_view data, int playMode, std::string_view tournamentType);
    // Builds TeamList anew from a player file, then tells Loader "XMLLoaded". False (TeamList unchanged)
    // when the file holds no team.
    static bool ParseXML(std::string_view data);
    // Fills the players of the existing TeamList from a player file, team element i into entry i. Teams
    // beyond the table are left out with a log line. False when the file holds no team.
    static bool ParsePlayerDetails(std::string_view data);
    // The test-match squad files are read by nothing yet.
    static void ParsePlayerDetailsForTest(std::string_view data);
    // Loads a national league's team file and its players directly: 0 India, 1 Pakistan, 2 Australia.
    static bool LoadTeams(int index, int playMode);

    // The resource loaders of the menu: load the text resource at `path` and parse it when it exists (a
    // missing resource leaves TeamList as it was).
    static bool GetWorldCupTeams(std::string_view path, int playMode);
    static bool GetNPLIndiaTeams(std::string_view path, int playMode, std::string_view tournamentType);
    static bool GetOtherTourTeams(std::string_view path);

    // The player file text of a team list, as SetTeamList stores it.
    static std::string TeamListText(const std::vector<TeamInfo>& teams);
    // Stores CONTROLLER::TeamList under the mode's key. False when the mode has no key or the write failed.
    static bool SetTeamList(int playMode, std::string_view tournamentType);

    // Team getters: nullptr out of range.
    static int TeamCount();
    static const TeamInfo* Team(int teamIndex);
    static const PlayerInfo* Player(int teamIndex, int playerId);
    // The index of the team with this abbreviation; -1 when none has it.
    static int TeamIndexByAbbreviation(std::string_view abbreviation);

    // Told "XMLLoaded" after ParseXML.
    static inline std::function<void(std::string_view message)> Loader;
};

} // namespace cricket
