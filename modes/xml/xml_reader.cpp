/*
 * Fills CONTROLLER::TeamList from XML and writes it back as text under a key chosen by mode and
 * league. Most loads take two steps: ReadTeamFile builds the table from a team file, then
 * LoadPlayers adds the squads from the stored list or, failing that, from the shipped player file.
 * The order matters, because a stored list may be checked against the table's size and its squads
 * are matched to the table's rows. SourceFor and StoredListKey decide which files and key belong
 * together, and TeamListText writes the same layout that the player readers expect.
 */
#include "modes/xml/xml_reader.h"

#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "modes/xml/xml_escape.h"
#include "modes/xml/xml_parser.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "progression/profile_keys.h"
#include "progression/profile_store.h"
#include "progression/save_player_prefs.h"

#include <charconv>

namespace cricket {
namespace {

constexpr std::string_view kTag = "teams";

// Returns a view into the same characters, so the caller's text must outlive the result.
std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Accepts a number only when it fills the whole text: " +7 " gives 7, while "12a", an empty text
// and a value too large for an int give nothing.
std::optional<int> ParseInt(std::string_view text) {
    text = Trimmed(text);
    // std::from_chars refuses a leading plus sign, so it is taken off first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The team list is written with only "&" and the quotes escaped (an escape in a name then reads back as
// written); those escapes and the angle brackets' are turned back. Any other "&" is kept as it is.
std::string Unescaped(std::string_view text) {
    static constexpr std::pair<std::string_view, char> kEscapes[] = {
        {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& [escape, c] : kEscapes) {
                if (text.substr(i, escape.size()) == escape) {
                    out += c;
                    // Steps past the whole escape, so the character just produced is never read
                    // again: "&amp;lt;" becomes "&lt;" and not "<".
                    i += escape.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

// XMLParser leaves entities as they are, so they are decoded here. An absent attribute and one
// without a value both come back as an empty string.
std::string Attr(const XMLNode& node, std::string_view name) {
    return Unescaped(node.AttributeText(name));
}

// An attribute that must be a whole number: nothing when absent or empty; a log line and nothing when it is
// there but does not parse.
std::optional<int> IntAttr(const XMLNode& node, std::string_view name, std::string_view what) {
    if (!node.Attribute(name)) return std::nullopt;
    const std::string_view text = node.AttributeText(name);
    if (Trimmed(text).empty()) return std::nullopt;
    const std::optional<int> value = ParseInt(text);
    if (!value) platform::LogWarning(kTag, what, ": '", name, "' is not a whole number: '", text, "'");
    return value;
}

// Follows the first cricket, schedule and League elements down to the teams, giving nullptr when a
// step is missing. The list belongs to `root`, which must stay alive while it is used.
const XMLNodeList* PlayerFileTeams(const XMLNode& root) {
    const XMLNode* cricket = root.Child("cricket");
    const XMLNode* schedule = cricket ? cricket->Child("schedule") : nullptr;
    const XMLNode* league = schedule ? schedule->Child("League") : nullptr;
    return league ? league->Children("team") : nullptr;
}

// Confidence comes from the place in the squad, not from the file: places 0 to 3 get the top band,
// 4 to 7 the middle and 8 to 10 the tail. From place 11 on the player keeps the values it already
// has.
void SetConfidence(PlayerInfo& player, size_t position) {
    struct Band {
        float level, inc, dec;
    };
    static constexpr Band kTop{5.0f, 0.5f, 0.25f}, kMiddle{4.0f, 0.2f, 0.15f}, kTail{3.0f, 0.1f, 0.05f};
    const Band* band = position <= 3 ? &kTop : position <= 7 ? &kMiddle : position <= 10 ? &kTail : nullptr;
    if (!band) return;
    player.ConfidenceLevel = band->level;
    player.ConfidenceInc = band->inc;
    player.ConfidenceDec = band->dec;
}

// The squad of one `team` element of a player file; sets the team's keeper and captain from the flags.
void ReadPlayers(const XMLNode& teamNode, TeamInfo& team) {
    // Cleared before the file is looked at, so a team without a player list ends up with an empty
    // squad and not with its former one.
    team.PlayerList.clear();
    const XMLNode* details = teamNode.Child("PlayerDetails");
    const XMLNodeList* players = details ? details->Children("player") : nullptr;
    if (!players) {
        platform::LogWarning(kTag, "team '", team.teamName, "' lists no players");
        return;
    }
    for (const XMLNode& node : *players) {
        // The size before the push is the index this player will have, which is what KeeperIndex
        // and CaptainIndex store.
        const size_t position = team.PlayerList.size();
        PlayerInfo player;
        player.PlayerName = Attr(node, "name");
        player.facebookName = player.PlayerName;
        // Only the text "1" counts; a bare isKeeper reads as empty text and sets nothing. If
        // several players are flagged, the index ends on the last of them; if none is, the index
        // is not touched.
        if (node.AttributeText("isKeeper") == "1") {
            player.isKeeper = true;
            team.KeeperIndex = static_cast<int>(position);
        }
        if (node.AttributeText("isCaptain") == "1") {
            player.isCaptain = true;
            team.CaptainIndex = static_cast<int>(position);
        }
        player.BatsmanList.BattingHand = Attr(node, "battingHand");
        player.BowlerList.BowlingHand = Attr(node, "bowlingHand");
        player.BowlerList.Style = Attr(node, "bowlingStyle");
        player.BowlerList.bowlingRank = Attr(node, "bowlingType");
        // A missing or unreadable order leaves the bowler's initial value in place.
        if (const auto order = IntAttr(node, "bowlingOrder", player.PlayerName)) {
            player.BowlerList.bowlingOrder = *order;
        }
        SetConfidence(player, position);
        team.PlayerList.push_back(std::move(player));
    }
}

// A stored list is used only when it reads whole: it parsed to its end, names at least one team, every team
// has players and, when it fills an existing table, it has exactly as many teams as the table.
bool StoredListUsable(std::string_view text, bool replacesTeams, std::string_view key) {
    XMLParser parser;
    const XMLNode root = parser.Parse(text);
    const XMLNodeList* teams = PlayerFileTeams(root);
    const char* problem = nullptr;
    // Only a cut-off text is refused on the parser's word. Stray closing tags and elements nested
    // too deep do not by themselves rule a list out.
    if (parser.LastIssues().endedInsideConstruct) {
        problem = "it is cut short";
    } else if (!teams || teams->Empty()) {
        // Adding squads to an existing table goes by position, so a list of 8 teams cannot serve a
        // table of 10. The table must therefore hold the new teams before this check runs.
        problem = "it holds no team";
    } else if (!replacesTeams && teams->Count() != CONTROLLER::TeamList.size()) {
        problem = "its team count differs from the team file's";
    } else {
        for (const XMLNode& team : *teams) {
            const XMLNode* details = team.Child("PlayerDetails");
            if (!details || !details->Children("player") || details->Children("player")->Empty()) {
                problem = "a team has no players";
                break;
            }
        }
    }
    if (!problem) return true;
    platform::LogWarning(kTag, "the stored team list '", key, "' is ignored (", problem,
                         "); the shipped players are used");
    return false;
}

// Loads the players of a mode: the stored list under its key when it reads whole, else the player file.
bool LoadPlayers(std::string_view playerFile, std::string_view key, bool replacesTeams) {
    const platform::PrefStore& store = ProtectedPrefs();
    // An empty key stands for a mode without a stored list and leads straight to the player file.
    if (!key.empty() && store.HasKey(key)) {
        const std::string stored = store.GetString(key);
        if (StoredListUsable(stored, replacesTeams, key)) {
            // The check above kept nothing but its verdict, so the text is parsed a second time
            // here to fill the teams.
            return replacesTeams ? XMLReader::ParseXML(stored) : XMLReader::ParsePlayerDetails(stored);
        }
    }
    const std::optional<std::string> text = platform::LoadTextResource(playerFile);
    if (!text) {
        platform::LogError(kTag, "the player file '", playerFile, "' is missing");
        return false;
    }
    // With replacesTeams the whole table is rebuilt from the player file, and the ids, groups and
    // fixtures read from the team file go with the old one. Without it only the squads inside the
    // existing rows change.
    return replacesTeams ? XMLReader::ParseXML(*text) : XMLReader::ParsePlayerDetails(*text);
}

// Builds TeamList from a team file. False, with TeamList unchanged, when it holds no team.
bool ReadTeamFile(std::string_view data, bool withGroups) {
    XMLParser parser;
    const XMLNode root = parser.Parse(data);
    const XMLNode* cricket = root.Child("cricket");
    const XMLNodeList* teams = cricket ? cricket->Children("team") : nullptr;
    if (!teams || teams->Empty()) {
        platform::LogError(kTag, "the team file holds no team; the team list is left as it was");
        return false;
    }
    std::vector<TeamInfo> list;
    list.reserve(teams->Count());
    for (const XMLNode& node : *teams) {
        TeamInfo team;
        // Names get their capitals here; ParseXML takes them as they are written.
        team.teamName = CONTROLLER::FirstLetterCaps(Attr(node, "name"));
        if (withGroups) team.teamGroup = Attr(node, "group");
        team.abbrevation = Attr(node, "abbr");
        team.rank = Attr(node, "ranking");
        // The rank is kept as text even when it is not a number; this check only logs.
        if (node.Attribute("ranking") && !ParseInt(team.rank)) {
            platform::LogWarning(kTag, team.teamName, ": ranking '", team.rank, "' is not a whole number");
        }
        if (const auto id = IntAttr(node, "id", team.teamName)) team.teamId = *id;
        if (const XMLNodeList* matches = node.Children("match")) {
            for (const XMLNode& match : *matches) {
                const std::optional<int> opponent = ParseInt(match.Text());
                // A fixture is the opponent's zero-based place in this file. The limit is the
                // file's team count and not the list built so far, because an opponent may come
                // later: with 8 teams, 7 is kept and 8 is left out.
                if (!opponent || *opponent < 0 || *opponent >= static_cast<int>(teams->Count())) {
                    platform::LogWarning(kTag, team.teamName, ": fixture '", match.Text(),
                                         "' is not a team of the file; left out");
                    continue;
                }
                team.MatchList.push_back(MatchInfo{*opponent});
            }
        }
        list.push_back(std::move(team));
    }
    // The shared table changes only here, after every team has been read.
    CONTROLLER::TeamList = std::move(list);
    return true;
}

} // namespace

std::optional<XMLReader::TeamSource> XMLReader::SourceFor(int playMode, std::string_view tournamentType) {
    const std::optional<std::string_view> key = StoredListKey(playMode, tournamentType);
    // Every source returned below therefore has a key, and a mode or league without one has no
    // source.
    if (!key) return std::nullopt;
    if (playMode == PlayMode::kNationalLeague) {
        if (tournamentType == "NPL") return TeamSource{NplIndia, TeamsCHE, *key, false};
        if (tournamentType == "PAK") return TeamSource{NplPak, TeamsPAK, *key, false};
        // Only AUS can reach this line, since StoredListKey has already turned away other league
        // names.
        return TeamSource{NplAus, TeamsAUS, *key, false};
    }
    // The World Cup alone keeps the table from its team file and adds squads to it; the other
    // modes that get here take their teams from the player file as well.
    return TeamSource{WorldCupSeries, WorldCupSchedule, *key,
                      /*replacesTeams=*/playMode != PlayMode::kWorldCup};
}

std::optional<std::string_view> XMLReader::StoredListKey(int playMode, std::string_view tournamentType) {
    switch (playMode) {
    case PlayMode::kQuickMatch:
    case PlayMode::kT20Tournament:
        // Quick match and the T20 tournament share one key, so a squad edited in one also appears
        // in the other.
        return prefkey::teamlist;
    case PlayMode::kNationalLeague:
        if (tournamentType == "NPL") return prefkey::teamlistNPL;
        if (tournamentType == "PAK") return prefkey::teamlistPak;
        if (tournamentType == "AUS") return prefkey::teamlistAus;
        return std::nullopt;
    case PlayMode::kWorldCup:
        return prefkey::teamlistWC;
    case PlayMode::kTestMatch:
        return prefkey::teamlistTM;
    default:
        // Modes from kSuperOver up that have no case above share a single list.
        return playMode >= PlayMode::kSuperOver ? std::optional(prefkey::teamlistArcade) : std::nullopt;
    }
}

bool XMLReader::ParseWorldCupTeams(std::string_view data, int playMode) {
    if (!ReadTeamFile(data, /*withGroups=*/true)) return false;
    // The national leagues have their own team files; a World Cup load in that mode reads the quick-match
    // players.
    const TeamSource source = playMode == PlayMode::kNationalLeague ? *SourceFor(PlayMode::kQuickMatch, {})
                                                                    : *SourceFor(playMode, {});
    // If the players cannot be loaded, the table stays as the team file made it; the earlier teams
    // are not brought back.
    return LoadPlayers(source.playerFile, source.storedKey, source.replacesTeams);
}

bool XMLReader::ParseNPLIndiaTeams(std::string_view data, int playMode, std::string_view tournamentType) {
    if (!ReadTeamFile(data, /*withGroups=*/false)) return false;
    const std::optional<TeamSource> source = SourceFor(playMode, tournamentType);
    if (playMode != PlayMode::kNationalLeague || !source) {
        // Outside the national league, or for a league name without a key, the tournament type no
        // longer matters: the teams come from the arcade list or from TeamsCHE and replace those
        // just read.
        return LoadPlayers(TeamsCHE, prefkey::teamlistArcade, /*replacesTeams=*/true);
    }
    return LoadPlayers(source->playerFile, source->storedKey, source->replacesTeams);
}

// Builds complete teams from a player file alone. They carry a name, abbreviation, rank and squad,
// but no id, group or fixtures from the file.
bool XMLReader::ParseXML(std::string_view data) {
    XMLParser parser;
    const XMLNode root = parser.Parse(data);
    const XMLNodeList* teams = PlayerFileTeams(root);
    if (!teams || teams->Empty()) {
        platform::LogError(kTag, "the player file holds no team; the team list is left as it was");
        return false;
    }
    std::vector<TeamInfo> list;
    list.reserve(teams->Count());
    for (const XMLNode& node : *teams) {
        TeamInfo team;
        team.teamName = Attr(node, "name");
        // A player file spells this attribute "abbrevation", unlike the "abbr" of a team file.
        // TeamListText writes the same spelling, so the two must change together.
        team.abbrevation = Attr(node, "abbrevation");
        team.rank = Attr(node, "ranking");
        ReadPlayers(node, team);
        list.push_back(std::move(team));
    }
    CONTROLLER::TeamList = std::move(list);
    // Called once the new list is in place, so the callback can already read it. A failed parse
    // returns before this, and ParsePlayerDetails makes no such call.
    if (Loader) Loader("XMLLoaded");
    return true;
}

// Gives each row of the existing table the squad at the same position in the file. Names are not
// compared, so both files must list their teams in the same order.
bool XMLReader::ParsePlayerDetails(std::string_view data) {
    XMLParser parser;
    const XMLNode root = parser.Parse(data);
    const XMLNodeList* teams = PlayerFileTeams(root);
    if (!teams || teams->Empty()) {
        platform::LogError(kTag, "the player file holds no team; the players are left as they were");
        return false;
    }
    auto& table = CONTROLLER::TeamList;
    if (teams->Count() > table.size()) {
        platform::LogWarning(kTag, "the player file lists ", teams->Count(), " teams for a table of ",
                             table.size(), "; the teams beyond it are left out");
    } else if (teams->Count() < table.size()) {
        platform::LogWarning(kTag, "the player file lists ", teams->Count(), " teams for a table of ",
                             table.size(), "; the others keep their players");
    }
    size_t index = 0;
    for (const XMLNode& node : *teams) {
        // Squads beyond the table are dropped: 10 in the file for a table of 8 leaves the last two
        // unread.
        if (index >= table.size()) break;
        ReadPlayers(node, table[index++]);
    }
    return true;
}

void XMLReader::ParsePlayerDetailsForTest(std::string_view) {}

bool XMLReader::LoadTeams(int index, int playMode) {
    static constexpr std::string_view kLeagues[] = {"NPL", "PAK", "AUS"};
    if (index < 0 || index > 2) {
        platform::LogWarning(kTag, "no national league ", index);
        return false;
    }
    // Each name in kLeagues has a stored-list key, so a source is certain to exist here.
    const TeamSource league = *SourceFor(PlayMode::kNationalLeague, kLeagues[index]);
    const std::optional<std::string> text = platform::LoadTextResource(league.teamFile);
    if (!text) {
        platform::LogError(kTag, "the team file '", league.teamFile, "' is missing");
        return false;
    }
    if (!ReadTeamFile(*text, /*withGroups=*/false)) return false;
    // The key follows the caller's mode while the files follow the league, so an arcade mode looks
    // for its own stored list even though it plays with a league's teams.
    const std::optional<std::string_view> key = StoredListKey(playMode, kLeagues[index]);
    // A mode without a key passes an empty one, which makes LoadPlayers go to the player file. The
    // table is kept, so the league's ids and fixtures survive.
    return LoadPlayers(league.playerFile, key.value_or(std::string_view{}), /*replacesTeams=*/false);
}

bool XMLReader::GetWorldCupTeams(std::string_view path, int playMode) {
    const std::optional<std::string> text = platform::LoadTextResource(path);
    if (!text) {
        platform::LogError(kTag, "the team file '", path, "' is missing");
        return false;
    }
    return ParseWorldCupTeams(*text, playMode);
}

bool XMLReader::GetNPLIndiaTeams(std::string_view path, int playMode, std::string_view tournamentType) {
    const std::optional<std::string> text = platform::LoadTextResource(path);
    if (!text) {
        platform::LogError(kTag, "the team file '", path, "' is missing");
        return false;
    }
    return ParseNPLIndiaTeams(*text, playMode, tournamentType);
}

// Reads a single player file for both teams and squads; no team file or stored list takes part.
bool XMLReader::GetOtherTourTeams(std::string_view path) {
    const std::optional<std::string> text = platform::LoadTextResource(path);
    if (!text) {
        platform::LogError(kTag, "the player file '", path, "' is missing");
        return false;
    }
    return ParseXML(*text);
}

// Writes what the player readers take back in. Ids, groups and fixtures are not included, and
// confidence is left out because it is worked out again from each player's place.
std::string XMLReader::TeamListText(const std::vector<TeamInfo>& teams) {
    std::string out = "<cricket><schedule><League>";
    const auto attribute = [&out](std::string_view name, std::string_view value) {
        out += ' ';
        out += name;
        out += "=\"";
        // Both kinds of quote must be escaped, as the parser ends a value at either one: a bare
        // apostrophe in a name would cut it short. Angle brackets can stay, since a value runs on
        // to the next quote.
        AppendXMLEscaped(out, value, XMLEscapes::Quotes);
        out += '"';
    };
    for (const TeamInfo& team : teams) {
        out += "<team";
        attribute("name", team.teamName);
        attribute("abbrevation", team.abbrevation);
        attribute("ranking", team.rank);
        out += "><PlayerDetails>";
        // Order is part of the data, since a player's index is his place here. A team with no
        // players is still written, but StoredListUsable then refuses the whole list when it is
        // loaded.
        for (const PlayerInfo& player : team.PlayerList) {
            out += "<player";
            attribute("name", player.PlayerName);
            attribute("battingHand", player.BatsmanList.BattingHand);
            attribute("bowlingHand", player.BowlerList.BowlingHand);
            attribute("bowlingStyle", player.BowlerList.Style);
            attribute("bowlingType", player.BowlerList.bowlingRank);
            attribute("bowlingOrder", std::to_string(player.BowlerList.bowlingOrder));
            // The flags, not KeeperIndex and CaptainIndex: the editor moves the flags and stores the list
            // before the squad check sets the indexes again.
            if (player.isKeeper) attribute("isKeeper", "1");
            if (player.isCaptain) attribute("isCaptain", "1");
            out += "/>";
        }
        out += "</PlayerDetails></team>";
    }
    // These names close in the opposite order to proper nesting. XMLParser closes the innermost
    // element whatever the name, so the list still reads back; a strict XML reader would reject
    // it.
    out += "</cricket></schedule></League>";
    return out;
}

// Stores the whole current table, not one team, under the key that SourceFor gives for the same
// mode and league. False means that there is no such key or that the save reported failure.
bool XMLReader::SetTeamList(int playMode, std::string_view tournamentType) {
    const std::optional<std::string_view> key = StoredListKey(playMode, tournamentType);
    if (!key) {
        platform::LogWarning(kTag, "mode ", playMode, " league '", tournamentType,
                             "' has no stored team list; nothing written");
        return false;
    }
    return SavePlayerPrefs::SetTeamList(*key, TeamListText(CONTROLLER::TeamList));
}

int XMLReader::TeamCount() {
    return static_cast<int>(CONTROLLER::TeamList.size());
}

// The pointer leads into TeamList itself and must not be kept across a load, which may replace the
// list.
const TeamInfo* XMLReader::Team(int teamIndex) {
    if (teamIndex < 0 || teamIndex >= TeamCount()) return nullptr;
    return &CONTROLLER::TeamList[static_cast<size_t>(teamIndex)];
}

// Shares the limits of Team's pointer and also ends when ReadPlayers clears that team's squad. A
// bad team or player index gives nullptr.
const PlayerInfo* XMLReader::Player(int teamIndex, int playerId) {
    const TeamInfo* team = Team(teamIndex);
    if (!team || playerId < 0 || playerId >= static_cast<int>(team->PlayerList.size())) return nullptr;
    return &team->PlayerList[static_cast<size_t>(playerId)];
}

// The match is exact, including case, and the first team found wins; -1 means none.
int XMLReader::TeamIndexByAbbreviation(std::string_view abbreviation) {
    for (int i = 0; i < TeamCount(); ++i) {
        if (CONTROLLER::TeamList[static_cast<size_t>(i)].abbrevation == abbreviation) return i;
    }
    return -1;
}

} // namespace cricket
