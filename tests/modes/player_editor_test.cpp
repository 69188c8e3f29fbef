/*
 * Tests how an edit of one player is checked and written into a team, without opening the editor
 * page. Each test takes a PlayerEdit from the current record, changes some of its fields and
 * applies it to a slot. The result is 0 on success, a positive error number for a refused name, or
 * -1 for a slot outside the team.
 */
#include "core/records/team_info.h"
#include "modes/menu/edit_players_two.h"
#include "modes/player_name.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using namespace cricket;
using namespace cricket::menu;

// Captain and keeper sit in slots 0 and 6, away from the slots edited below, so a moved role is
// easy to see.
TeamInfo MakeTeam() {
    TeamInfo team;
    for (int slot = 0; slot < 11; ++slot) {
        PlayerInfo player;
        player.PlayerName = "Player " + std::to_string(slot);
        player.BatsmanList.BattingHand = "R";
        team.PlayerList.push_back(player);
    }
    team.PlayerList[0].isCaptain = true;
    team.PlayerList[6].isKeeper = true;
    return team;
}

TEST(PlayerEditorTest, BowlingTypesWriteTheTableOfHandStyleAndRank) {
    struct Case {
        int type;
        bool left;
        const char *hand, *style, *rank;
    };
    // The rank doesn't follow the type number: types 1, 2, 3 and 4 give ranks 0, 2, 1 and 3.
    // Medium Pace has the same style for both arms, so only the hand tells them apart. Type 0 is a
    // player who doesn't bowl and empties all three fields.
    const Case cases[] = {
        {1, true, "L", "Left Arm Medium Fast", "0"},
        {1, false, "R", "Right Arm Medium Fast", "0"},
        {2, true, "L", "Slow left-arm orthodox", "2"},
        {2, false, "R", "Legbreak googly", "2"},
        {3, true, "L", "Left Arm offbreak", "1"},
        {3, false, "R", "Right Arm offbreak", "1"},
        {4, true, "L", "Medium Pace", "3"},
        {4, false, "R", "Medium Pace", "3"},
        {0, true, "", "", ""},
        {0, false, "", "", ""},
    };
    for (const Case& c : cases) {
        TeamInfo team = MakeTeam();
        // Starting from the record keeps the fields this test doesn't set, such as the name, valid
        // and unchanged.
        PlayerEdit edit = PlayerEdit::From(team.PlayerList[2]);
        edit.bowlingType = c.type;
        edit.bowlingLeft = c.left;
        ASSERT_EQ(ApplyPlayerEdit(team, 2, edit), 0);
        const BowlerInfo& bowler = team.PlayerList[2].BowlerList;
        EXPECT_EQ(bowler.BowlingHand, c.hand) << c.type << c.left;
        EXPECT_EQ(bowler.Style, c.style) << c.type << c.left;
        EXPECT_EQ(bowler.bowlingRank, c.rank) << c.type << c.left;
        // The editor reads the record back as the same type button.
        EXPECT_EQ(BowlingTypeOf(team.PlayerList[2]), c.type);
    }
}

TEST(PlayerEditorTest, NameRulesRefuseAndLeaveTheRecordAsItWas) {
    struct Case {
        const char* typed;
        int error;
        const char* stored;
    };
    // Leading spaces are dropped before the name is judged, so spaces alone count as empty and
    // give 560. Letters of other scripts, digits, spaces and hyphens pass; an underscore, an
    // exclamation mark or a byte that isn't valid UTF-8 gives 559. A null stored marks a refused
    // name.
    const Case cases[] = {
        {"  Arun Kumar-2", 0, "Arun Kumar-2"},
        {"অর্জুন দাস", 0, "অর্জুন দাস"},
        {"  अर्जुन", 0, "अर्जुन"},
        {"", 560, nullptr},
        {"    ", 560, nullptr},
        {"Arun_K", 559, nullptr},
        {"Arun!", 559, nullptr},
        {"Ar\xFFun", 559, nullptr},
    };
    for (const Case& c : cases) {
        TeamInfo team = MakeTeam();
        PlayerEdit edit = PlayerEdit::From(team.PlayerList[3]);
        edit.name = c.typed;
        // Asks for the captaincy along with the name, to show that a bad name stops the whole
        // edit.
        edit.captain = true;
        EXPECT_EQ(ApplyPlayerEdit(team, 3, edit), c.error) << c.typed;
        if (c.stored) {
            EXPECT_EQ(team.PlayerList[3].PlayerName, c.stored);
        } else {
            EXPECT_EQ(team.PlayerList[3].PlayerName, "Player 3");
            EXPECT_TRUE(team.PlayerList[0].isCaptain) << "a refused edit moved the captaincy";
        }
    }
}

TEST(PlayerEditorTest, CaptainAndKeeperMoveToTheEditedPlayerAndBattingHandIsWritten) {
    TeamInfo team = MakeTeam();
    PlayerEdit edit = PlayerEdit::From(team.PlayerList[4]);
    edit.captain = true;
    edit.keeper = true;
    edit.battingLeft = true;
    ASSERT_EQ(ApplyPlayerEdit(team, 4, edit), 0);
    for (int slot = 0; slot < 11; ++slot) {
        // Exactly one player may hold each role, so slots 0 and 6 must have lost theirs.
        EXPECT_EQ(team.PlayerList[static_cast<size_t>(slot)].isCaptain, slot == 4) << slot;
        EXPECT_EQ(team.PlayerList[static_cast<size_t>(slot)].isKeeper, slot == 4) << slot;
    }
    EXPECT_EQ(team.PlayerList[4].BatsmanList.BattingHand, "L");
    EXPECT_EQ(team.PlayerList[4].BatsmanList.Style, "Left Hand Batsman");

    // Turning captain off clears it without giving it to anyone.
    edit.captain = false;
    edit.battingLeft = false;
    ASSERT_EQ(ApplyPlayerEdit(team, 4, edit), 0);
    for (const PlayerInfo& player : team.PlayerList)
        EXPECT_FALSE(player.isCaptain);
    EXPECT_EQ(team.PlayerList[4].BatsmanList.Style, "Right Hand Batsman");
    // The last valid slot is 10, so 11 is refused.
    EXPECT_EQ(ApplyPlayerEdit(team, 11, edit), -1);
}

} // namespace
