// Every team resource the game ships loads through the reader and agrees with the squad rules and with the
// built-in fixture strings.
#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "modes/data/player_name.h"
#include "modes/data/schedules.h"
#include "modes/xml/xml_parser.h"
#include "modes/xml/xml_reader.h"
#include "platform/resources.h"
#include "progression/profile_store.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace cricket {
namespace {

// One row drives the three parameterised tests below. matches is the number of fixtures in the
// schedule string and userMatches the number one side plays, so these figures have to change
// together with the schedule.
struct League {
    const char* name;
    int playMode;
    std::string_view tournamentType;
    std::string_view teamFile;
    std::string_view playerFile;
    std::string_view schedule;
    size_t teams;
    size_t matches;
    size_t userMatches;
};

// A match counts for two sides, so in each row matches is teams × userMatches / 2: 16 × 7 / 2 =
// 56, 10 × 9 / 2 = 45, 5 × 8 / 2 = 20 and 8 × 7 / 2 = 28.
const League kLeagues[] = {
    {"WorldCup", PlayMode::kWorldCup, "", XMLReader::WorldCupSeries, XMLReader::WorldCupSchedule,
     schedules::WCSchedule, 16, 56, 7},
    {"NplIndia", PlayMode::kNationalLeague, "NPL", XMLReader::NplIndia, XMLReader::TeamsCHE,
     schedules::NPLIndiaSchedule, 10, 45, 9},
    {"NplPak", PlayMode::kNationalLeague, "PAK", XMLReader::NplPak, XMLReader::TeamsPAK,
     schedules::NplPakistanSchedule, 5, 20, 8},
    {"NplAus", PlayMode::kNationalLeague, "AUS", XMLReader::NplAus, XMLReader::TeamsAUS,
     schedules::NPLAustraliaSchedule, 8, 28, 7},
};

// The bowling kinds of the player editor: hand, style and rank.
bool IsEditorBowlingKind(const BowlerInfo& b) {
    struct Kind {
        std::string_view left, right, rank;
    };
    // The columns are left-hand style, right-hand style and rank. Ranks must stay unique here,
    // because the loop decides on the first row whose rank matches.
    static constexpr Kind kKinds[] = {{"Left Arm Medium Fast", "Right Arm Medium Fast", "0"},
                                      {"Slow left-arm orthodox", "Legbreak googly", "2"},
                                      {"Left Arm offbreak", "Right Arm offbreak", "1"},
                                      {"Medium Pace", "Medium Pace", "3"}};
    for (const Kind& kind : kKinds) {
        if (b.bowlingRank != kind.rank) continue;
        // For rank "2" a left-hander needs "Slow left-arm orthodox" and a right-hander "Legbreak
        // googly". A crossed pair, or a hand other than "L" or "R", gives false without trying
        // later rows.
        return (b.BowlingHand == "L" && b.Style == kind.left) ||
               (b.BowlingHand == "R" && b.Style == kind.right);
    }
    return false;
}

// Walks the slots once, checking each player and counting roles, then checks the totals. A failed
// ASSERT leaves just this helper, so the calling test carries on with its next line.
void ExpectValidSquad(const TeamInfo& team) {
    SCOPED_TRACE(team.teamName);
    ASSERT_EQ(team.PlayerList.size(), 11u);
    int captains = 0, keepers = 0, bowlers = 0;
    std::set<std::string> names;
    for (size_t i = 0; i < team.PlayerList.size(); ++i) {
        const PlayerInfo& p = team.PlayerList[i];
        SCOPED_TRACE(p.PlayerName);
        EXPECT_EQ(PlayerNameError(p.PlayerName), 0);
        EXPECT_LE(PlayerNameLength(p.PlayerName), 12u) << "shown whole on the squad page";
        EXPECT_TRUE(names.insert(p.PlayerName).second) << "names are unique in a squad";
        EXPECT_TRUE(p.BatsmanList.BattingHand == "L" || p.BatsmanList.BattingHand == "R");
        // The flags add up as 0 or 1. Together with the index checks below, a total of one means
        // that the flag and the team's stored index name the same slot.
        captains += p.isCaptain;
        keepers += p.isKeeper;
        if (p.isCaptain) {
            EXPECT_EQ(team.CaptainIndex, static_cast<int>(i));
        }
        if (p.isKeeper) {
            EXPECT_EQ(team.KeeperIndex, static_cast<int>(i));
        }
        // An empty bowlingRank marks a player who does not bowl, and then a leftover hand or style
        // is an error.
        if (p.BowlerList.bowlingRank.empty()) {
            EXPECT_TRUE(p.BowlerList.BowlingHand.empty() && p.BowlerList.Style.empty());
        } else {
            // Counting before the order check makes the order start at 1: if slots 6 to 10 bowl,
            // their orders must be 1 to 5 without a gap.
            ++bowlers;
            EXPECT_TRUE(IsEditorBowlingKind(p.BowlerList))
                << p.BowlerList.BowlingHand << " " << p.BowlerList.Style << " " << p.BowlerList.bowlingRank;
            EXPECT_EQ(p.BowlerList.bowlingOrder, bowlers) << "bowling order follows the slots";
        }
    }
    EXPECT_EQ(captains, 1);
    EXPECT_EQ(keepers, 1);
    EXPECT_GE(bowlers, 5);
    EXPECT_LE(bowlers, 7);
}

// Accepts a hash sign and six hex digits, so "#1A2b3C" passes and "#fff" fails on its length. The
// size test comes first, which keeps text[0] from being read on empty text.
bool IsColour(std::string_view text) {
    return text.size() == 7 && text[0] == '#' && std::all_of(text.begin() + 1, text.end(), [](char c) {
               // isxdigit is undefined for negative values other than EOF, which a plain char
               // outside ASCII can have, hence the cast.
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

// The team table is static state of CONTROLLER, so it is reset on both sides of a test to keep one
// league's teams out of the next. stores_ is built before SetUp and outlives TearDown.
class TeamResources : public ::testing::TestWithParam<League> {
protected:
    void SetUp() override { CONTROLLER::ResetToDefaults(); }
    void TearDown() override { CONTROLLER::ResetToDefaults(); }
    std::unique_ptr<ProfileStores> stores_ = ProfileStores::InMemory();
};

TEST_P(TeamResources, LoadWithValidSquadsAndFixturesThatAgreeWithTheSchedule) {
    const League& league = GetParam();
    const auto fixtures = schedules::ParseSchedule(league.schedule);
    ASSERT_EQ(fixtures.size(), league.matches);
    // minmax puts the smaller index first, so 3 against 1 and 1 against 3 become one entry and the
    // set counts distinct pairings.
    std::set<std::pair<int, int>> pairs;
    for (const auto& match : fixtures) {
        ASSERT_TRUE(match.valid);
        ASSERT_LT(match.teamA, static_cast<int>(league.teams));
        ASSERT_LT(match.teamB, static_cast<int>(league.teams));
        ASSERT_NE(match.teamA, match.teamB);
        // Where a fixture names a group, both sides must belong to it; a fixture without one skips
        // the check.
        if (!match.group.empty()) {
            EXPECT_EQ(schedules::WCGroupDetails[static_cast<size_t>(match.teamA)], match.group);
            EXPECT_EQ(schedules::WCGroupDetails[static_cast<size_t>(match.teamB)], match.group);
        }
        pairs.insert(std::minmax(match.teamA, match.teamB));
    }
    // Twenty matches stands for the five-team league, whose 10 pairs meet twice: 10 × 2 = 20. The
    // other rows expect one meeting, such as 45 pairs for 45 matches. A new league with 20 matches
    // would be doubled too.
    EXPECT_EQ(pairs.size() * (league.matches == 20 ? 2 : 1), league.matches) << "each pair meets as often";

    if (league.playMode == PlayMode::kWorldCup) {
        ASSERT_TRUE(XMLReader::GetWorldCupTeams(league.teamFile, PlayMode::kWorldCup));
    } else {
        ASSERT_TRUE(
            XMLReader::GetNPLIndiaTeams(league.teamFile, PlayMode::kNationalLeague, league.tournamentType));
    }
    // This refers to the live table and is no copy, so the test must not load teams again while it
    // is in use.
    const auto& teams = CONTROLLER::TeamList;
    ASSERT_EQ(teams.size(), league.teams);

    std::set<std::string> names, codes;
    std::set<int> ids;
    // Both start values lie outside the ids 1 to n, so the first min or max replaces them.
    int strongestOfTheLowBand = 1 << 30, weakestAboveIt = 0;
    for (size_t i = 0; i < teams.size(); ++i) {
        const TeamInfo& team = teams[i];
        SCOPED_TRACE(team.teamName);
        ExpectValidSquad(team);
        EXPECT_TRUE(names.insert(team.teamName).second);
        EXPECT_TRUE(codes.insert(team.abbrevation).second);
        EXPECT_FALSE(team.abbrevation.empty());
        EXPECT_TRUE(ids.insert(team.teamId).second);
        EXPECT_EQ(team.rank, std::to_string(team.teamId)) << "rank and strength tell the same order";
        if (i >= 10) {
            strongestOfTheLowBand = std::min(strongestOfTheLowBand, team.teamId);
        } else {
            weakestAboveIt = std::max(weakestAboveIt, team.teamId);
        }
        if (league.playMode == PlayMode::kWorldCup) {
            EXPECT_EQ(team.teamGroup, schedules::WCGroupDetails[i]);
        }
        std::vector<int> listed;
        for (const MatchInfo& match : team.MatchList)
            listed.push_back(match.teamID);
        // Vector equality compares order too, so the team file must list its opponents in schedule
        // order, not merely name the same ones.
        EXPECT_EQ(listed, schedules::OpponentsOf(league.schedule, static_cast<int>(i)));
        EXPECT_EQ(listed.size(), league.userMatches);
    }
    // Strength figures (and ranks) are exactly 1 to n.
    EXPECT_EQ(*ids.begin(), 1);
    // n distinct ids with 1 as the lowest and n as the highest leave no gap.
    EXPECT_EQ(*ids.rbegin(), static_cast<int>(league.teams));
    if (teams.size() > 10) {
        // A smaller id means a stronger side. With 16 teams and ids 1 to 16 used once each, this
        // holds only when indices 0 to 9 have ids 1 to 10 and indices 10 to 15 have 11 to 16.
        EXPECT_GT(strongestOfTheLowBand, weakestAboveIt) << "the weakest sides sit at index 10 and above";
    }
}

TEST_P(TeamResources, PlayerFilesAreWellFormedAndListTheTeamsInTeamFileOrder) {
    const std::optional<std::string> text = platform::LoadTextResource(GetParam().playerFile);
    ASSERT_TRUE(text);
    XMLParser parser;
    parser.Parse(*text);
    // The parser is asked directly, because ParseXML below tells just success or failure.
    EXPECT_FALSE(parser.LastIssues().Any());
    CONTROLLER::ResetToDefaults();
    ASSERT_TRUE(XMLReader::ParseXML(*text));
    // Copied, because the team load that follows refills the same table.
    const std::vector<TeamInfo> fromPlayers = CONTROLLER::TeamList;
    if (GetParam().playMode == PlayMode::kWorldCup) {
        ASSERT_TRUE(XMLReader::GetWorldCupTeams(GetParam().teamFile, PlayMode::kWorldCup));
    } else {
        ASSERT_TRUE(XMLReader::GetNPLIndiaTeams(GetParam().teamFile, PlayMode::kNationalLeague,
                                                GetParam().tournamentType));
    }
    ASSERT_EQ(fromPlayers.size(), CONTROLLER::TeamList.size());
    for (size_t i = 0; i < fromPlayers.size(); ++i) {
        // World Cup loading hands squads to teams by position, so a different order in the two
        // files would put players in the wrong side.
        EXPECT_EQ(fromPlayers[i].abbrevation, CONTROLLER::TeamList[i].abbrevation) << i;
        EXPECT_EQ(fromPlayers[i].rank, CONTROLLER::TeamList[i].rank) << i;
    }
}

TEST_P(TeamResources, TeamFilesGiveEveryTeamKitColours) {
    const std::optional<std::string> text = platform::LoadTextResource(GetParam().teamFile);
    ASSERT_TRUE(text);
    XMLParser parser;
    const XMLNode root = parser.Parse(*text);
    EXPECT_FALSE(parser.LastIssues().Any());
    const XMLNodeList* teams = root.Child("cricket")->Children("team");
    ASSERT_NE(teams, nullptr);
    for (const XMLNode& team : *teams) {
        EXPECT_TRUE(IsColour(team.AttributeText("shirt"))) << team.AttributeText("name");
        EXPECT_TRUE(IsColour(team.AttributeText("trim"))) << team.AttributeText("name");
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, TeamResources, ::testing::ValuesIn(kLeagues),
                         [](const ::testing::TestParamInfo<League>& param) {
                             // The league name becomes the test's suffix. GoogleTest wants
                             // suffixes that are unique and made of letters, digits or
                             // underscores, which binds the names of new rows in kLeagues.
                             return std::string(param.param.name);
                         });

TEST(TeamResourcesTest, QuickMatchAndTestSquadsMatchTheWorldCupSides) {
    CONTROLLER::ResetToDefaults();
    auto stores = ProfileStores::InMemory();
    ASSERT_TRUE(XMLReader::GetWorldCupTeams(XMLReader::WorldCupSeries, PlayMode::kWorldCup));
    const std::vector<TeamInfo> worldCup = CONTROLLER::TeamList;
    // Quick matches build the table from the player file alone.
    ASSERT_TRUE(XMLReader::GetWorldCupTeams(XMLReader::WorldCupSeries, PlayMode::kQuickMatch));
    ASSERT_EQ(CONTROLLER::TeamList.size(), worldCup.size());
    for (size_t i = 0; i < worldCup.size(); ++i) {
        // team refers into the live table, which ParseXML replaces further down, so its last use
        // has to come before that call.
        const TeamInfo& team = CONTROLLER::TeamList[i];
        // Names from the player file are kept as written, while those from the team file are
        // capitalised on loading, so one side is converted before comparing.
        EXPECT_EQ(CONTROLLER::FirstLetterCaps(team.teamName), worldCup[i].teamName);
        EXPECT_EQ(team.abbrevation, worldCup[i].abbrevation);
        EXPECT_EQ(team.rank, worldCup[i].rank);
        // The test-match squad file of each side.
        const auto squad =
            platform::LoadTextResource(std::string(XMLReader::TestSquadPrefix) + team.abbrevation);
        ASSERT_TRUE(squad) << team.abbrevation;
        ASSERT_TRUE(XMLReader::ParseXML(*squad));
        ASSERT_EQ(CONTROLLER::TeamList.size(), 1u);
        ExpectValidSquad(CONTROLLER::TeamList[0]);
        // The squad file left a single team in the table. Without this reload the next index would
        // be out of range.
        ASSERT_TRUE(XMLReader::GetWorldCupTeams(XMLReader::WorldCupSeries, PlayMode::kQuickMatch));
    }
    CONTROLLER::ResetToDefaults();
}

} // namespace
} // namespace cricket
