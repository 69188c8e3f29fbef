/*
 * Tests player editing at two levels. The first tests call ApplyPlayerEdit directly on a local
 * team and check the record it writes or the error it returns. The page tests build the squad page
 * and the editor in a running engine: tapping a squad row selects a team and slot and opens the
 * editor on a separate edit, Save applies that edit to the shared team list, and Cancel drops it.
 * Names pass two limits on the way, twenty characters while typing and ten once the squad page
 * shows them, both counted in whole characters and not bytes.
 */
#include "core/controller/controller.h"
#include "core/records/team_info.h"
#include "modes/data/player_name.h"
#include "modes/menu/player_editor.h"
#include "modes/menu/squad_page.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "progression/profile_store.h"
#include "tests/common/engine_fixture.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using namespace cricket;
using namespace cricket::menu;

// Eleven right-handed batsmen named "Player 0" to "Player 10", with the captain in slot 0 and the
// keeper in slot 6. The bowling fields stay empty, so a test can tell whether an edit wrote to
// them. The names of slots 0 to 9 are eight characters long, which the page tests rely on when
// they clear the field with eight backspaces.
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
    // The rank is not the type minus one: type 2 has rank "2" and type 3 has rank "1". Type 4 uses
    // one style text for both arms, so only the hand tells them apart. Type 0 is a player who does
    // not bowl, and it empties all three fields whichever arm is set.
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
    // Leading blanks are dropped before the name is stored, so a name of blanks alone counts as
    // empty and gives 560. A character outside the permitted set gives 559, as does a byte that is
    // not valid UTF-8. Vowel signs and conjunct marks must pass as parts of letters, or the
    // Bengali and Hindi names would be refused.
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
        // Asking for the captaincy as well shows that the name is checked before anything is
        // written: on a refusal slot 0 must still be captain.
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
    // Each role has one holder, so giving both to slot 4 must also take them from slots 0 and 6.
    for (int slot = 0; slot < 11; ++slot) {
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
    // Slot 11 is one past the last player; -1 keeps a bad slot distinct from the name errors 559
    // and 560.
    EXPECT_EQ(ApplyPlayerEdit(team, 11, edit), -1);
}

// Puts the squad page and the editor on one object under the same UI root, so a tap on a squad row
// can open the editor. The static state is reset before the two teams are installed, and again in
// the destructor so that they do not reach later tests.
class EditorPageTest : public testing_common::EngineTest {
protected:
    EditorPageTest() {
        CONTROLLER::ResetToDefaults();
        SquadSetup::Reset();
        stores = ProfileStores::InMemory();
        CONTROLLER::TeamList = {MakeTeam(), MakeTeam()};
        CONTROLLER::myTeamIndex = 0;
        CONTROLLER::opponentTeamIndex = 1;
        auto* object = scene().CreateObject("Menu");
        squads = object->AddComponent<SquadPageTWO>();
        squads->Build(engine->ui().Root());
        editor = object->AddComponent<EditPlayersTWO>();
        editor->Build(engine->ui().Root());
    }
    ~EditorPageTest() override {
        CONTROLLER::ResetToDefaults();
        SquadSetup::Reset();
    }
    void Type(const std::string& text) {
        // Injected text reaches the editor only when frames run, so the helper runs two before the
        // caller looks at the name.
        engine->input().InjectText(text);
        engine->RunFrames(2);
    }
    void Backspace(int times) {
        for (int i = 0; i < times; ++i) {
            engine->input().InjectKey(platform::Key::Backspace, true);
            engine->input().InjectKey(platform::Key::Backspace, false);
        }
        // Allows two frames for each press and two more at the end, so eight presses get eighteen
        // frames to be consumed.
        engine->RunFrames(2 * times + 2);
    }

    std::unique_ptr<ProfileStores> stores;
    SquadPageTWO* squads = nullptr;
    EditPlayersTWO* editor = nullptr;
};

// Typing and deleting work on whole characters: a conjunct or a vowel sign never splits.
TEST_F(EditorPageTest, TypingStopsAtTwentyWholeCharactersAndBackspaceRemovesAWholeOne) {
    squads->ShowMe();
    ASSERT_TRUE(engine->ui().Tap("Squads/Opponent/Row5"));
    // Row5 under Opponent must select team 1, the opponent's index, and slot 5 of that team.
    EXPECT_EQ(SquadSetup::EditTeamIndex, 1);
    EXPECT_EQ(SquadSetup::EditPlayerIndex, 5);
    ASSERT_TRUE(editor->page()->ActiveInHierarchy());
    // "Player 5" has eight characters, so this empties the field.
    Backspace(8);
    EXPECT_EQ(editor->edit().name, "");

    // Bengali: মিঠুন is three characters; the last one is ন alone, the one before it ঠু with its sign.
    Type("মিঠুন");
    Backspace(1);
    EXPECT_EQ(editor->edit().name, "মিঠু");
    Backspace(1);
    EXPECT_EQ(editor->edit().name, "মি");

    // Devanagari conjunct क्षि counts as one; twenty-two of them stop at twenty.
    editor->SetTypedName("");
    std::string many;
    for (int i = 0; i < 22; ++i)
        many += "क्षि";
    Type(many);
    EXPECT_EQ(PlayerNameLength(editor->edit().name), kEditorNameLimit);
    // The byte count proves that the cut fell between conjuncts: twenty complete copies remain,
    // with no part of the twenty-first.
    EXPECT_EQ(editor->edit().name.size(), std::string("क्षि").size() * kEditorNameLimit);

    ASSERT_TRUE(engine->ui().Tap("EditPlayer/Save"));
    // Back on the squad page, the twenty-character name is cut to its first ten whole characters.
    EXPECT_EQ(CONTROLLER::TeamList[1].PlayerList[5].PlayerName, CutPlayerName(many, 10));
    EXPECT_TRUE(squads->page()->ActiveInHierarchy());
    // The flag is set by a save; the cancel test expects it to stay false.
    EXPECT_TRUE(SquadSetup::TeamEdited);
}

TEST_F(EditorPageTest, ARefusedNameShowsItsMessageAndCancelKeepsThePlayer) {
    squads->ShowMe();
    ASSERT_TRUE(engine->ui().Tap("Squads/MyTeam/Row2"));
    Backspace(8);
    // The underscore is not permitted in a name, so Save must open the popup and leave the editor
    // open behind it.
    Type("Ravi_2");
    ASSERT_TRUE(engine->ui().Tap("EditPlayer/Save"));
    EXPECT_TRUE(engine->ui().Find("EditPlayer/Popup")->ActiveInHierarchy());
    EXPECT_EQ(engine->ui().Find<platform::Text>("EditPlayer/Error")->GetText(),
              "A name may only contain letters, digits, hyphens and blanks.");
    ASSERT_TRUE(engine->ui().Tap("EditPlayer/Popup/Ok"));
    // These taps change only the editor's own edit. After Cancel the record must show none of
    // them: the name, the captaincy and the empty bowling rank are as MakeTeam left them.
    ASSERT_TRUE(engine->ui().Tap("EditPlayer/Type2"));
    ASSERT_TRUE(engine->ui().Tap("EditPlayer/Captain"));
    ASSERT_TRUE(engine->ui().Tap("EditPlayer/Cancel"));
    const PlayerInfo& player = CONTROLLER::TeamList[0].PlayerList[2];
    EXPECT_EQ(player.PlayerName, "Player 2");
    EXPECT_FALSE(player.isCaptain);
    EXPECT_TRUE(player.BowlerList.bowlingRank.empty());
    EXPECT_FALSE(SquadSetup::TeamEdited);
}

// On a phone the name field waits for its tap, takes the whole text the page's input element reports, cuts
// it to the editor's limit (and hands the cut text back), and ends with Done or a press elsewhere.
TEST_F(EditorPageTest, OnAPhoneTheFieldTakesTheKeyboardsWholeTextAfterItsTap) {
    platform::TextEntry& entry = engine->input().textEntry();
    // Switched on before the editor opens, so that the field is offered to the platform's keyboard
    // instead of taking key presses directly.
    entry.SetPlatformEditor(true);
    squads->ShowMe();
    ASSERT_TRUE(engine->ui().Tap("Squads/MyTeam/Row3"));
    engine->RunFrames(2);
    EXPECT_TRUE(entry.field().offered);
    EXPECT_FALSE(entry.Active()) << "entry began before the field was tapped";
    const platform::Rect field = engine->ui().Find("EditPlayer/NameField")->ScreenRect();
    // The offered area must match the field on screen, and the offered text must be the current
    // name, since the platform's input element starts from both.
    EXPECT_EQ(entry.field().area.position, field.Min());
    EXPECT_EQ(entry.field().text, "Player 3");

    engine->input().Tap(field.Center());
    engine->RunFrames(3);
    EXPECT_TRUE(entry.Active());
    // The report replaces the whole name; treating it as typed text would append it to "Player 3".
    entry.InjectReplaced("Player 3 Sharma");
    engine->RunFrames(2);
    EXPECT_EQ(editor->edit().name, "Player 3 Sharma");
    entry.InjectReplaced("Sunil Kumar Venkatapathy");
    engine->RunFrames(2);
    // Twenty characters are kept: "Sunil", a blank, "Kumar", a blank and the first eight letters
    // of the surname.
    EXPECT_EQ(editor->edit().name, "Sunil Kumar Venkatap");
    EXPECT_EQ(entry.field().text, "Sunil Kumar Venkatap") << "the page's element keeps the uncut name";

    entry.InjectDone();
    engine->RunFrames(2);
    EXPECT_FALSE(entry.Active());
    // Once entry has ended, a late report from the keyboard must not change the name.
    entry.InjectReplaced("ignored");
    engine->RunFrames(2);
    EXPECT_EQ(editor->edit().name, "Sunil Kumar Venkatap");

    // Tapped again, then a press on the captain's button ends it.
    engine->input().Tap(field.Center());
    engine->RunFrames(3);
    EXPECT_TRUE(entry.Active());
    // One press does two things: it ends the text entry and still reaches the button, so the
    // captain setting changes too.
    engine->input().Tap(engine->ui().Find("EditPlayer/Captain")->ScreenRect().Center());
    engine->RunFrames(3);
    EXPECT_FALSE(entry.Active());
    EXPECT_TRUE(editor->edit().captain);

    ASSERT_TRUE(engine->ui().Tap("EditPlayer/Save"));
    // The editor accepted twenty characters, but showing the squad page again cuts the saved
    // record to ten.
    EXPECT_EQ(CONTROLLER::TeamList[0].PlayerList[3].PlayerName, "Sunil Kuma");
    engine->RunFrames(2);
    EXPECT_FALSE(entry.field().offered) << "the closed editor still holds the keyboard";
}

TEST_F(EditorPageTest, SquadPageCutsLongNamesInTheRecordAndMarksTheCaptain) {
    CONTROLLER::TeamList[0].PlayerList[1].PlayerName = "Abcdefghijklm";
    squads->ShowMe();
    // ShowMe shortens the stored name itself, not just its label. Upper case and the "(C)" mark
    // belong to the label alone and do not enter the record.
    EXPECT_EQ(CONTROLLER::TeamList[0].PlayerList[1].PlayerName, "Abcdefghij");
    EXPECT_EQ(engine->ui().Find<platform::Text>("Squads/MyTeam/Row1/Name")->GetText(), "ABCDEFGHIJ");
    EXPECT_EQ(engine->ui().Find<platform::Text>("Squads/MyTeam/Row0/Name")->GetText(), "PLAYER 0 (C)");
    EXPECT_EQ(engine->ui().Find<platform::Text>("Squads/MyTeam/Row6/Role")->GetText(), "WK");
    // Showing the page again must leave a name that already fits unchanged.
    squads->ShowMe();
    EXPECT_EQ(CONTROLLER::TeamList[0].PlayerList[1].PlayerName, "Abcdefghij");
}

} // namespace
