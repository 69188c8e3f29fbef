/*
 * Checks XMLReader in both directions: XML text into the shared CONTROLLER::TeamList, and that
 * list back into stored text under a key chosen by mode and league. Small strings built in the
 * tests cover odd and damaged input, while shipped resources serve for whole loads. Two ways of
 * loading matter throughout: reading a player file replaces the list, whereas World Cup loading
 * fills players by position into teams that are already there. The list and the Loader callback
 * are static, so the fixture resets both around each test.
 */
#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "modes/xml/xml_reader.h"
#include "platform/prefs.h"
#include "progression/profile_keys.h"
#include "progression/profile_store.h"
#include "tests/common/log_capture.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace cricket {
namespace {

using testing_common::LogCapture;

// Loader is cleared as well as the table, because a test may set it to a lambda that captures its
// own locals by reference; left in place, it would refer to dead variables in the next test.
class XMLReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        CONTROLLER::ResetToDefaults();
        XMLReader::Loader = nullptr;
    }
    void TearDown() override {
        CONTROLLER::ResetToDefaults();
        XMLReader::Loader = nullptr;
    }

    std::unique_ptr<ProfileStores> stores_ = ProfileStores::InMemory();
};

// Empty hand, style and rank with order 0 make a player who does not bowl. The batting hand is
// fixed to "L", so tests using these players do not cover right-handers.
PlayerInfo MakePlayer(std::string name, std::string hand, std::string style, std::string rank, int order) {
    PlayerInfo player;
    player.PlayerName = std::move(name);
    player.BatsmanList.BattingHand = "L";
    player.BowlerList.BowlingHand = std::move(hand);
    player.BowlerList.Style = std::move(style);
    player.BowlerList.bowlingRank = std::move(rank);
    player.BowlerList.bowlingOrder = order;
    return player;
}

// Builds two teams whose names strain the writer: quotes, an ampersand, an apostrophe and
// non-Latin scripts. CaptainIndex and KeeperIndex are not set here, just the player flags, so a
// reader that reports the right indices must have worked them out itself.
std::vector<TeamInfo> SampleTeams() {
    TeamInfo first;
    first.teamName = "Kaveri \"Kites\" & Co";
    first.abbrevation = "KAV";
    first.rank = "3";
    first.PlayerList.push_back(MakePlayer("Arun O'Dell", "", "", "", 0));
    first.PlayerList.push_back(MakePlayer("கார்த்திக் ராஜ்", "L", "Slow left-arm orthodox", "2", 1));
    // The name holds the literal characters of an entity. Unless the ampersand is escaped again on
    // writing, it would read back as "Ved & Sons".
    first.PlayerList.push_back(MakePlayer("Ved &amp; Sons", "R", "Medium Pace", "3", 2));
    first.PlayerList[1].isCaptain = true;
    first.PlayerList[2].isKeeper = true;
    TeamInfo second;
    second.teamName = "Tasman Tides";
    second.abbrevation = "TAS";
    second.rank = "1";
    second.PlayerList.push_back(MakePlayer("মিঠুন দাস", "R", "Right Arm offbreak", "1", 1));
    second.PlayerList[0].isCaptain = true;
    // One player holds both roles, so neither flag may clear the other on the way through.
    second.PlayerList[0].isKeeper = true;
    return {first, second};
}

TEST_F(XMLReaderTest, TeamFileFillsNamesGroupsRanksIdsAndFixtures) {
    // The first team has untidy case and spacing plus a padded fixture number; the second has a
    // bad ranking, a bad id and two unusable fixtures. With two teams in the file the valid
    // fixture numbers are 0 and 1, so 9 is out of range.
    const std::string file = "<cricket>"
                             "<team name=\"TASMAN  tides\" group=\"B\" abbr=\"TAS\" ranking=\"2\" id=\"7\">"
                             "<match>1</match><match> 1 </match></team>"
                             "<team name=\"kaveri kites\" abbr=\"KAV\" ranking=\"x\" id=\"seven\">"
                             "<match>0</match><match>abc</match><match>9</match></team>"
                             "</cricket>";
    LogCapture log;
    // The World Cup mode fills the players by position, so the teams keep what the team file says.
    ASSERT_TRUE(XMLReader::ParseWorldCupTeams(file, PlayMode::kWorldCup));
    ASSERT_EQ(CONTROLLER::TeamList.size(), 2u);
    const TeamInfo& a = CONTROLLER::TeamList[0];
    // Runs of spaces shrink to one and each word gets a single leading capital: "TASMAN  tides"
    // becomes "Tasman Tides".
    EXPECT_EQ(a.teamName, "Tasman Tides");
    EXPECT_EQ(a.teamGroup, "B");
    EXPECT_EQ(a.abbrevation, "TAS");
    EXPECT_EQ(a.rank, "2");
    EXPECT_EQ(a.teamId, 7);
    ASSERT_EQ(a.MatchList.size(), 2u);
    // The second entry was written as " 1 ", so the spaces around a number must be ignored.
    EXPECT_EQ(a.MatchList[1].teamID, 1);
    const TeamInfo& b = CONTROLLER::TeamList[1];
    // An id that is not a number falls back to 0, and the team itself is still kept.
    EXPECT_EQ(b.teamId, 0);
    ASSERT_EQ(b.MatchList.size(), 1u) << "fixtures that are not a team of the file are left out";
    EXPECT_EQ(b.MatchList[0].teamID, 0);
    EXPECT_TRUE(log.Contains("'id' is not a whole number"));
    // This pins the warning for the bad ranking, not the rank the team ends up with.
    EXPECT_TRUE(log.Contains("ranking 'x'"));
    EXPECT_TRUE(log.Contains("fixture 'abc'"));
}

TEST_F(XMLReaderTest, DamagedTeamFilesLeaveTheTableAsItWas) {
    // The table starts with known teams so that a partial write shows up. A reader has to finish
    // judging the text before it touches the list.
    CONTROLLER::TeamList = SampleTeams();
    LogCapture log;
    for (const std::string_view bad :
         {"", "<cricket>", "<other><team name=\"x\"/></other>", "<cricket><team"}) {
        EXPECT_FALSE(XMLReader::ParseWorldCupTeams(bad, PlayMode::kWorldCup)) << bad;
        EXPECT_FALSE(XMLReader::ParseXML(bad)) << bad;
        EXPECT_FALSE(XMLReader::ParsePlayerDetails(bad)) << bad;
        ASSERT_EQ(CONTROLLER::TeamList.size(), 2u) << bad;
        EXPECT_EQ(CONTROLLER::TeamList[0].PlayerList.size(), 3u) << bad;
    }
    EXPECT_FALSE(XMLReader::GetWorldCupTeams("XML/GameMode/NoSuchFile", PlayMode::kWorldCup));
    EXPECT_EQ(CONTROLLER::TeamList.size(), 2u);
}

TEST_F(XMLReaderTest, PlayerFileSetsRolesHandsAndConfidenceByPosition) {
    std::string file =
        "<cricket><schedule><League><team name=\"kaveri  KITES\" abbrevation=\"KAV\" ranking=\"4\">"
        "<PlayerDetails>";
    // Twelve players are one more than a side, which lets the position rules be checked past the
    // eleventh slot.
    for (int i = 0; i < 12; ++i) {
        file += "<player name=\"P" + std::to_string(i) + "\" battingHand=\"L\"";
        if (i == 3) file += " isKeeper=\"1\"";
        // The explicit "0" must read as false. If the mere presence of isKeeper counted,
        // KeeperIndex would move from 3 to 5.
        if (i == 5) file += " isCaptain=\"1\" isKeeper=\"0\"";
        if (i >= 6)
            file += " bowlingHand=\"R\" bowlingStyle=\"Legbreak googly\" bowlingType=\"2\" bowlingOrder=\"" +
                    std::to_string(i - 5) + "\"";
        // The last player now has bowlingOrder twice, first "6" and then empty. The file must
        // still load with twelve players.
        if (i == 11) file += " bowlingOrder=\"\"";
        file += "/>";
    }
    file += "</PlayerDetails></team></League></schedule></cricket>";
    std::vector<std::string> messages;
    // The callback appends to a local vector, and the comparison below requires exactly one
    // message for a successful load.
    XMLReader::Loader = [&](std::string_view message) { messages.emplace_back(message); };
    ASSERT_TRUE(XMLReader::ParseXML(file));
    EXPECT_EQ(messages, std::vector<std::string>{"XMLLoaded"});
    ASSERT_EQ(CONTROLLER::TeamList.size(), 1u);
    const TeamInfo& team = CONTROLLER::TeamList[0];
    EXPECT_EQ(team.teamName, "kaveri  KITES") << "the player file's name is taken as is";
    EXPECT_EQ(team.abbrevation, "KAV");
    EXPECT_EQ(team.rank, "4");
    EXPECT_EQ(team.KeeperIndex, 3);
    EXPECT_EQ(team.CaptainIndex, 5);
    ASSERT_EQ(team.PlayerList.size(), 12u);
    EXPECT_TRUE(team.PlayerList[3].isKeeper);
    EXPECT_FALSE(team.PlayerList[5].isKeeper);
    EXPECT_EQ(team.PlayerList[0].BowlerList.bowlingRank, "") << "no bowlingType: not a bowler";
    EXPECT_EQ(team.PlayerList[7].BowlerList.Style, "Legbreak googly");
    EXPECT_EQ(team.PlayerList[7].BowlerList.bowlingOrder, 2);
    // The file gives no separate value for this field, so it takes the player's name.
    EXPECT_EQ(team.PlayerList[7].facebookName, "P7");
    // Confidence depends on the slot alone: 0 to 3, 4 to 7 and 8 to 10 form three bands, and slot
    // 11 gets zeros. The chosen positions are the edges of those bands, where an off-by-one would
    // show.
    struct Band {
        size_t position;
        float level, inc, dec;
    };
    for (const Band& band :
         {Band{0, 5, 0.5f, 0.25f}, Band{3, 5, 0.5f, 0.25f}, Band{4, 4, 0.2f, 0.15f}, Band{7, 4, 0.2f, 0.15f},
          Band{8, 3, 0.1f, 0.05f}, Band{10, 3, 0.1f, 0.05f}, Band{11, 0, 0, 0}}) {
        const PlayerInfo& player = team.PlayerList[band.position];
        EXPECT_FLOAT_EQ(player.ConfidenceLevel, band.level) << band.position;
        EXPECT_FLOAT_EQ(player.ConfidenceInc, band.inc) << band.position;
        EXPECT_FLOAT_EQ(player.ConfidenceDec, band.dec) << band.position;
    }
}

TEST_F(XMLReaderTest, FillByPositionKeepsTeamAttributesAndFillsOnlyWhatFits) {
    // The table has two teams and the file three, with other names, so matching by name would fill
    // nothing.
    CONTROLLER::TeamList = SampleTeams();
    const std::string file =
        "<cricket><schedule><League>"
        "<team name=\"Other\"><PlayerDetails><player name=\"A\"/><player name=\"B\" "
        "isCaptain=\"1\"/></PlayerDetails></team>"
        "<team name=\"Second\"><PlayerDetails><player name=\"C\"/></PlayerDetails></team>"
        "<team name=\"Third\"><PlayerDetails><player name=\"D\"/></PlayerDetails></team>"
        "</League></schedule></cricket>";
    LogCapture log;
    ASSERT_TRUE(XMLReader::ParsePlayerDetails(file));
    ASSERT_EQ(CONTROLLER::TeamList.size(), 2u);
    EXPECT_EQ(CONTROLLER::TeamList[0].teamName, "Kaveri \"Kites\" & Co");
    // Two players replace the three that were there. A count of 5 would mean that the new ones had
    // been appended.
    ASSERT_EQ(CONTROLLER::TeamList[0].PlayerList.size(), 2u);
    EXPECT_EQ(CONTROLLER::TeamList[0].CaptainIndex, 1);
    // The second team's old player is gone, and the file's third team is dropped with the warning
    // checked below, not added to the table.
    EXPECT_EQ(CONTROLLER::TeamList[1].PlayerList.at(0).PlayerName, "C");
    EXPECT_TRUE(log.Contains("3 teams for a table of 2"));
}

TEST_F(XMLReaderTest, StoredListReadsBackTheSameTeamsAndPlayers) {
    CONTROLLER::TeamList = SampleTeams();
    const std::vector<TeamInfo> written = CONTROLLER::TeamList;
    ASSERT_TRUE(XMLReader::SetTeamList(PlayMode::kQuickMatch, ""));
    const std::string stored = ProtectedPrefs().GetString(prefkey::teamlist);
    // The last 30 characters are the three closing tags, 10 + 11 + 9 long, so both their presence
    // and their order are fixed by this check.
    EXPECT_EQ(stored.substr(stored.size() - 30), "</cricket></schedule></League>");
    // Emptied first, so that the values compared below can come only from the stored text.
    CONTROLLER::TeamList.clear();
    ASSERT_TRUE(XMLReader::ParseXML(stored));
    const auto& read = CONTROLLER::TeamList;
    ASSERT_EQ(read.size(), written.size());
    for (size_t t = 0; t < read.size(); ++t) {
        EXPECT_EQ(read[t].teamName, written[t].teamName);
        EXPECT_EQ(read[t].abbrevation, written[t].abbrevation);
        EXPECT_EQ(read[t].rank, written[t].rank);
        ASSERT_EQ(read[t].PlayerList.size(), written[t].PlayerList.size());
        for (size_t p = 0; p < read[t].PlayerList.size(); ++p) {
            const PlayerInfo& r = read[t].PlayerList[p];
            const PlayerInfo& w = written[t].PlayerList[p];
            EXPECT_EQ(r.PlayerName, w.PlayerName);
            EXPECT_EQ(r.isCaptain, w.isCaptain);
            EXPECT_EQ(r.isKeeper, w.isKeeper);
            EXPECT_EQ(r.BatsmanList.BattingHand, w.BatsmanList.BattingHand);
            EXPECT_EQ(r.BowlerList.BowlingHand, w.BowlerList.BowlingHand);
            EXPECT_EQ(r.BowlerList.Style, w.BowlerList.Style);
            EXPECT_EQ(r.BowlerList.bowlingRank, w.BowlerList.bowlingRank);
            EXPECT_EQ(r.BowlerList.bowlingOrder, w.BowlerList.bowlingOrder);
        }
    }
    // The sample teams never set these indices, so the reader must derive them from the flags in
    // slots 1 and 2.
    EXPECT_EQ(read[0].CaptainIndex, 1);
    EXPECT_EQ(read[0].KeeperIndex, 2);
}

// Stored lists written before must keep reading and comparing the same: only "&" and the quotes are
// escaped in a value, the angle brackets stay as they are.
TEST_F(XMLReaderTest, StoredListEscapesOnlyTheAmpersandAndTheQuotes) {
    std::vector<TeamInfo> teams = SampleTeams();
    teams[0].teamName = "<Kaveri> \"Kites\" & Co's";
    const std::string text = XMLReader::TeamListText(teams);
    EXPECT_NE(text.find("name=\"<Kaveri> &quot;Kites&quot; &amp; Co&apos;s\""), std::string::npos) << text;
    // The name already contains "&amp;". Escaping its ampersand once more gives "&amp;amp;", which
    // decodes back to the original text.
    EXPECT_NE(text.find("Ved &amp;amp; Sons"), std::string::npos) << text;
}

TEST_F(XMLReaderTest, EachModeWritesItsOwnKey) {
    struct Case {
        int mode;
        std::string_view league;
        std::string_view key;
    };
    CONTROLLER::TeamList = SampleTeams();
    // Several modes share a key: quick match with the T20 tournament, and super over with super
    // chase. The league text decides the key for the national league.
    for (const Case& c : {Case{PlayMode::kQuickMatch, "", prefkey::teamlist},
                          Case{PlayMode::kT20Tournament, "", prefkey::teamlist},
                          Case{PlayMode::kNationalLeague, "NPL", prefkey::teamlistNPL},
                          Case{PlayMode::kNationalLeague, "PAK", prefkey::teamlistPak},
                          Case{PlayMode::kNationalLeague, "AUS", prefkey::teamlistAus},
                          Case{PlayMode::kWorldCup, "", prefkey::teamlistWC},
                          Case{PlayMode::kSuperOver, "", prefkey::teamlistArcade},
                          Case{PlayMode::kSuperChase, "", prefkey::teamlistArcade},
                          Case{PlayMode::kTestMatch, "", prefkey::teamlistTM}}) {
        // Cleared in each round, since a shared key left by an earlier case would let a later one
        // pass without writing.
        ProtectedPrefs().DeleteAll();
        EXPECT_TRUE(XMLReader::SetTeamList(c.mode, c.league)) << c.mode << c.league;
        EXPECT_TRUE(ProtectedPrefs().HasKey(c.key)) << c.mode << c.league;
    }
    ProtectedPrefs().DeleteAll();
    LogCapture log;
    EXPECT_FALSE(XMLReader::SetTeamList(PlayMode::kNationalLeague, "BAN"));
    // An unknown league must be refused outright and not fall back to the key of another league.
    EXPECT_FALSE(ProtectedPrefs().HasKey(prefkey::teamlistNPL));
}

TEST_F(XMLReaderTest, ModesLoadTheStoredListAndIgnoreOneThatCannotBeRead) {
    // The stored list of the World Cup fills the shipped team file's sixteen teams by position.
    ASSERT_TRUE(XMLReader::GetWorldCupTeams(XMLReader::WorldCupSeries, PlayMode::kWorldCup));
    ASSERT_EQ(CONTROLLER::TeamList.size(), 16u);
    // Kept as a copy, because the table is edited and reloaded below and the original name is the
    // proof that a bad stored list was ignored.
    const std::string shippedFirst = CONTROLLER::TeamList[0].PlayerList.at(0).PlayerName;
    CONTROLLER::TeamList[0].PlayerList[0].PlayerName = "Edited Name";
    ASSERT_TRUE(XMLReader::SetTeamList(PlayMode::kWorldCup, ""));
    ASSERT_TRUE(XMLReader::GetWorldCupTeams(XMLReader::WorldCupSeries, PlayMode::kWorldCup));
    // The edit survives only through the stored list, as the load builds the table afresh from the
    // team file.
    EXPECT_EQ(CONTROLLER::TeamList[0].PlayerList.at(0).PlayerName, "Edited Name");
    EXPECT_FALSE(CONTROLLER::TeamList[0].MatchList.empty()) << "fill mode keeps the team file's fixtures";

    const std::string good = ProtectedPrefs().GetString(prefkey::teamlistWC);
    // The bad texts are a good list cut in half, plain words, and a list that lacks its last two
    // closing tags. The third still contains a readable team, so even a partly usable list must
    // not reach the table.
    for (const std::string& bad : {good.substr(0, good.size() / 2), std::string("garbage"),
                                   std::string("<cricket><schedule><League><team name=\"x\"><PlayerDetails>"
                                               "<player name=\"y\"/></PlayerDetails></team></League>")}) {
        ProtectedPrefs().SetString(prefkey::teamlistWC, bad);
        LogCapture log;
        // A stored list that cannot be read does not fail the load; the shipped players are used
        // and a message is logged.
        ASSERT_TRUE(XMLReader::GetWorldCupTeams(XMLReader::WorldCupSeries, PlayMode::kWorldCup));
        EXPECT_TRUE(log.Contains("is ignored")) << bad;
        ASSERT_EQ(CONTROLLER::TeamList.size(), 16u);
        EXPECT_EQ(CONTROLLER::TeamList[0].PlayerList.at(0).PlayerName, shippedFirst);
        EXPECT_EQ(CONTROLLER::TeamList[15].PlayerList.size(), 11u);
    }

    // Mode 0 replaces the team list with the stored one.
    ProtectedPrefs().SetString(prefkey::teamlist, XMLReader::TeamListText(SampleTeams()));
    ASSERT_TRUE(XMLReader::GetWorldCupTeams(XMLReader::WorldCupSeries, PlayMode::kQuickMatch));
    // Two teams in place of sixteen show that quick-match loading replaces the list, where the
    // World Cup mode fills it by position.
    ASSERT_EQ(CONTROLLER::TeamList.size(), 2u);
    EXPECT_EQ(CONTROLLER::TeamList[1].teamName, "Tasman Tides");
}

TEST_F(XMLReaderTest, LeagueLoadsAndGetters) {
    // Index 1 selects the league with five teams, so valid team indices run from 0 to 4 and valid
    // player indices from 0 to 10. The getters give null just outside both ranges.
    ASSERT_TRUE(XMLReader::LoadTeams(1, PlayMode::kNationalLeague));
    EXPECT_EQ(XMLReader::TeamCount(), 5);
    ASSERT_NE(XMLReader::Team(4), nullptr);
    EXPECT_EQ(XMLReader::Team(5), nullptr);
    EXPECT_EQ(XMLReader::Team(-1), nullptr);
    ASSERT_NE(XMLReader::Player(4, 10), nullptr);
    EXPECT_EQ(XMLReader::Player(4, 11), nullptr);
    EXPECT_EQ(XMLReader::TeamIndexByAbbreviation(XMLReader::Team(2)->abbrevation), 2);
    // An unknown abbreviation gives -1, which the team getter above answers with null.
    EXPECT_EQ(XMLReader::TeamIndexByAbbreviation("none"), -1);
    EXPECT_FALSE(XMLReader::LoadTeams(3, PlayMode::kNationalLeague));
    // The national-league file read outside mode 2 takes the quick-match players of CHE.
    ASSERT_TRUE(XMLReader::GetNPLIndiaTeams(XMLReader::NplPak, PlayMode::kQuickMatch, ""));
    // The file passed in belongs to the five-team league, so ten teams show that the mode, not
    // that file, decided which table was loaded.
    EXPECT_EQ(XMLReader::TeamCount(), 10);
}

} // namespace
} // namespace cricket
