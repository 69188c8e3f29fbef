/*
 * Tests the squad rules as plain functions on TeamInfo values, then drives the squad page from its
 * Continue button to the toss or the ground. Who plays and in which mode is held in CONTROLLER,
 * with more shared state in MenuState and SquadSetup, so the fixture resets all three before and
 * after a test and then fills in two valid teams. The tests that tap set the mode or spoil a
 * record first, call ShowMe next and tap last. From there control passes through the fee
 * confirmation and the payment to a loading panel, whose length the tests measure in frames.
 */
#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "core/records/team_info.h"
#include "modes/menu/entry_fee_confirmation.h"
#include "modes/menu/menu_navigation.h"
#include "modes/menu/squad_page.h"
#include "modes/menu/toss_page.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "progression/payment_process.h"
#include "progression/profile_store.h"
#include "progression/save_player_prefs.h"
#include "tests/common/engine_fixture.h"
#include "ui/back_key.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace cricket;
using namespace cricket::menu;
using namespace cricket::ui;

// Eleven players: captain in slot 0, keeper in slot 6, bowlers in the slots given.
TeamInfo MakeTeam(const std::vector<int>& bowlerSlots) {
    // Bowler slots index PlayerList directly, so they must lie below kSquadSlots. The captain and
    // keeper slots are fixed, which lets the cases below spoil a team by slot number.
    TeamInfo team;
    team.teamName = "Riverside";
    for (int slot = 0; slot < kSquadSlots; ++slot) {
        PlayerInfo player;
        player.PlayerName = "Player " + std::to_string(slot);
        team.PlayerList.push_back(player);
    }
    team.PlayerList[0].isCaptain = true;
    team.PlayerList[6].isKeeper = true;
    // A non-empty bowlingRank is what counts a player as a bowler; clearing it takes the player
    // off the bowling list.
    for (int slot : bowlerSlots)
        team.PlayerList[static_cast<size_t>(slot)].BowlerList.bowlingRank = "0";
    return team;
}

// Slot 6 is also the keeper, so the valid team has a keeper who bowls. Five bowlers pass, and
// losing one is enough to fail.
const std::vector<int> kFiveBowlers = {6, 7, 8, 9, 10};

// One fault per row, in either team; the first failing check of the page's order is reported.
TEST(SquadValidationTest, ReportsTheFirstFailureInThePagesOrder) {
    // Each row spoils its own copy of the two teams; id is the number of the expected failure,
    // with 0 for a valid pair.
    struct Case {
        const char* what;
        void (*breakUser)(TeamInfo&);
        void (*breakOpponent)(TeamInfo&);
        int id;
    };
    // These lambdas capture nothing, which is what allows them to convert to the plain function
    // pointers in Case.
    auto none = [](TeamInfo&) {};
    auto twoCaptains = [](TeamInfo& t) { t.PlayerList[3].isCaptain = true; };
    auto noCaptain = [](TeamInfo& t) { t.PlayerList[0].isCaptain = false; };
    auto twoKeepers = [](TeamInfo& t) { t.PlayerList[1].isKeeper = true; };
    auto noKeeper = [](TeamInfo& t) { t.PlayerList[6].isKeeper = false; };
    auto fourBowlers = [](TeamInfo& t) { t.PlayerList[10].BowlerList.bowlingRank.clear(); };
    // Slots 2, 3 and 4 join the five of kFiveBowlers, giving eight bowlers, which is too many.
    auto eightBowlers = [](TeamInfo& t) {
        for (int slot : {2, 3, 4})
            t.PlayerList[static_cast<size_t>(slot)].BowlerList.bowlingRank = "1";
    };
    // Rows with a fault in both teams fix the order: captains, then keepers, then bowlers, with
    // the user's team before the opponent's at each stage. A user without a captain against
    // opponents with two gives 2 rather than 3, while a user with two keepers against opponents
    // with no captain gives 4 rather than 5. Too few and too many bowlers share one id per team.
    const Case cases[] = {
        {"valid", none, none, 0},
        {"user two captains", twoCaptains, none, 1},
        {"user two captains beats every opponent fault", twoCaptains, noKeeper, 1},
        {"user no captain", noCaptain, twoCaptains, 2},
        {"opponent two captains", none, twoCaptains, 3},
        {"opponent no captain before user keeper", twoKeepers, noCaptain, 4},
        {"user two keepers", twoKeepers, none, 5},
        {"user no keeper", noKeeper, fourBowlers, 6},
        {"opponent two keepers", none, twoKeepers, 7},
        {"opponent no keeper before user bowlers", fourBowlers, noKeeper, 8},
        {"user four bowlers", fourBowlers, none, 9},
        {"user eight bowlers", eightBowlers, fourBowlers, 9},
        {"opponent four bowlers", none, fourBowlers, 10},
        {"opponent eight bowlers", none, eightBowlers, 10},
    };
    for (const Case& c : cases) {
        // Fresh teams for each row, because the lambdas change them and a passing validation
        // writes into them too.
        TeamInfo user = MakeTeam(kFiveBowlers), opponent = MakeTeam(kFiveBowlers);
        c.breakUser(user);
        c.breakOpponent(opponent);
        EXPECT_EQ(ValidateSquads(user, &opponent), c.id) << c.what;
    }
}

// A null opponent means there is no second team to check, which is how a mode without an opponent
// squad validates.
TEST(SquadValidationTest, LevelModesCheckOnlyTheUsersTeam) {
    TeamInfo user = MakeTeam(kFiveBowlers);
    EXPECT_EQ(ValidateSquads(user, nullptr), 0);
    for (int mode : {PlayMode::kQuickMatch, PlayMode::kT20Tournament, PlayMode::kNationalLeague,
                     PlayMode::kWorldCup, PlayMode::kTestMatch})
        EXPECT_TRUE(ShowsOpponentSquad(mode)) << mode;
    // These modes hide the opponent's squad, so a fault there must not stop the player.
    for (int mode : {PlayMode::kSuperOver, PlayMode::kSuperChase, PlayMode::kTwoPlayer})
        EXPECT_FALSE(ShowsOpponentSquad(mode)) << mode;
}

// A passing validation also fills in the bowling order and the captain and keeper indexes of both
// teams.
TEST(SquadValidationTest, NumbersBowlersInSlotOrderAndSetsCaptainAndKeeper) {
    // Six bowlers in slots 3 to 8 pass and are numbered 1 to 6; the others keep no order.
    TeamInfo user = MakeTeam({3, 4, 5, 6, 7, 8});
    // Captain and keeper leave their usual slots, so the indexes expected below can't come from
    // fixed positions.
    user.PlayerList[0].isCaptain = false;
    user.PlayerList[4].isCaptain = true;
    user.PlayerList[6].isKeeper = false;
    user.PlayerList[9].isKeeper = true;
    TeamInfo opponent = MakeTeam({0, 2, 4, 8, 10});
    ASSERT_EQ(ValidateSquads(user, &opponent), 0);
    EXPECT_EQ(user.CaptainIndex, 4);
    EXPECT_EQ(user.KeeperIndex, 9);
    for (int slot = 0; slot < kSquadSlots; ++slot) {
        // Slot 3 gives 1 and slot 8 gives 6; a player who doesn't bowl gets 0.
        const int expected = slot >= 3 && slot <= 8 ? slot - 2 : 0;
        EXPECT_EQ(user.PlayerList[static_cast<size_t>(slot)].BowlerList.bowlingOrder, expected) << slot;
    }
    // Bowlers in slots 0, 2, 4, 8 and 10 are numbered 1 to 5 without gaps, whatever the distance
    // between their slots.
    const int opponentOrder[] = {1, 0, 2, 0, 3, 0, 0, 0, 4, 0, 5};
    for (int slot = 0; slot < kSquadSlots; ++slot)
        EXPECT_EQ(opponent.PlayerList[static_cast<size_t>(slot)].BowlerList.bowlingOrder,
                  opponentOrder[slot]);
    EXPECT_EQ(opponent.CaptainIndex, 0);
    EXPECT_EQ(opponent.KeeperIndex, 6);
}

// The opponent's three bowlers fail the last check, 10, after the user's team has passed all of
// its own. The user's record must still be untouched, so nothing may be written until both teams
// have passed.
TEST(SquadValidationTest, AFailedCheckChangesNoRecord) {
    TeamInfo user = MakeTeam(kFiveBowlers);
    // The captain is in slot 0, so an early write would turn this 8 into 0.
    user.CaptainIndex = 8;
    TeamInfo opponent = MakeTeam({1, 2, 3});
    ASSERT_EQ(ValidateSquads(user, &opponent), 10);
    EXPECT_EQ(user.CaptainIndex, 8);
    for (const PlayerInfo& player : user.PlayerList)
        EXPECT_EQ(player.BowlerList.bowlingOrder, 0);
}

TEST(SquadValidationTest, EveryFailureHasItsMessage) {
    // Ids start at 1, so the text for an id is at id - 1. The text ids don't run in sequence: the
    // first and last lie apart from the rest.
    const int texts[] = {644, 141, 142, 143, 144, 145, 146, 147, 148, 645};
    for (int id = 1; id <= 10; ++id)
        EXPECT_EQ(SquadErrorText(id), texts[id - 1]) << id;
    // Both ends are tested: 0 means no failure and 11 is past the last one, and neither has a
    // message.
    EXPECT_EQ(SquadErrorText(0), -1);
    EXPECT_EQ(SquadErrorText(11), -1);
}

TEST(SquadRowsTest, RoleIconsAndShownNames) {
    PlayerInfo keeper;
    keeper.isKeeper = true;
    keeper.BowlerList.bowlingRank = "0";
    PlayerInfo bowler;
    bowler.BowlerList.bowlingRank = "2";
    PlayerInfo batsman;
    // Keeping comes before bowling, since this player has a bowling rank as well. The second
    // argument matters for bowlers: the same player is a Bowler at 7 and an AllRounder at 6.
    EXPECT_EQ(RoleOf(keeper, 9), SquadRole::Keeper);
    EXPECT_EQ(RoleOf(bowler, 7), SquadRole::Bowler);
    EXPECT_EQ(RoleOf(bowler, 6), SquadRole::AllRounder);
    EXPECT_EQ(RoleOf(batsman, 9), SquadRole::Batsman);

    PlayerInfo captain;
    captain.PlayerName = "Arlo Pendry";
    captain.isCaptain = true;
    EXPECT_EQ(ShownName(captain), "ARLO PENDRY (C)");
    // Scripts without case are shown as typed, byte for byte.
    PlayerInfo bengali;
    bengali.PlayerName = "মিঠুন das";
    // Only the Latin part changes: "das" becomes "DAS" beside the untouched Bengali word.
    EXPECT_EQ(ShownName(bengali), "মিঠুন DAS");
}

// Builds the squad page, the toss page and the fee confirmation on one object, so a test can
// follow the whole route by tapping widget paths.
class SquadPageTest : public testing_common::EngineTest {
protected:
    SquadPageTest() {
        CONTROLLER::ResetToDefaults();
        MenuState::Reset();
        SquadSetup::Reset();
        // Kept in a member so that the in-memory stores last as long as the test that reads and
        // writes them.
        stores = ProfileStores::InMemory();
        CONTROLLER::TeamList = {MakeTeam(kFiveBowlers), MakeTeam(kFiveBowlers)};
        CONTROLLER::TeamList[0].rank = "3";
        CONTROLLER::TeamList[1].rank = "8";
        CONTROLLER::myTeamIndex = 0;
        CONTROLLER::opponentTeamIndex = 1;
        CONTROLLER::Overs = {3, 5, 10, 20, 30, 50, 15, 30, 60, 90};
        auto* object = scene().CreateObject("Menu");
        object->AddComponent<MenuBackKey>();
        squads = object->AddComponent<SquadPageTWO>();
        squads->Build(engine->ui().Root());
        toss = object->AddComponent<TossPageTWO>(engine->random());
        toss->Build(engine->ui().Root());
        object->AddComponent<EntryFeeConfirmation>()->Build(engine->ui().Root());
        // Stands in for the real ground: loading it only sets a flag that the tests can read.
        engine->scenes().RegisterScene("Ground", [this](platform::Scene&) { groundLoaded = true; });
    }
    // The reset state is static and outlives the fixture, so it is cleared again for whichever
    // test runs next.
    ~SquadPageTest() override {
        CONTROLLER::ResetToDefaults();
        MenuState::Reset();
        SquadSetup::Reset();
    }
    // A path that finds no widget counts as not showing, just like a widget hidden by itself or by
    // a parent.
    bool Showing(const char* path) {
        auto* widget = engine->ui().Find(path);
        return widget && widget->ActiveInHierarchy();
    }

    std::unique_ptr<ProfileStores> stores;
    SquadPageTWO* squads = nullptr;
    TossPageTWO* toss = nullptr;
    bool groundLoaded = false;
};

// A tournament match confirms its fee, pays it through the checked spend, and only then goes to the toss.
TEST_F(SquadPageTest, ATournamentMatchIsPaidAfterItsConfirmationAndNeverWithTooFewTickets) {
    CONTROLLER::PlayModeSelected = PlayMode::kT20Tournament;
    const int fee = PaymentProcess::GenerateAmount();
    ASSERT_GT(fee, 0);
    squads->ShowMe();
    EXPECT_EQ(MenuState::pageName, "squads");
    ASSERT_TRUE(engine->ui().Tap("Squads/Continue"));
    ASSERT_TRUE(Showing("EntryFeeConfirmation"));
    ASSERT_TRUE(engine->ui().Tap("EntryFeeConfirmation/Card/Yes"));
    // No tickets have been granted yet, so Yes ends in the error box: no loading panel opens and
    // the paid mark stays 0.
    EXPECT_TRUE(Showing("Squads/Error"));
    EXPECT_FALSE(Showing("SquadLoading"));
    EXPECT_EQ(ProtectedPrefs().GetInt(PaymentProcess::PaidKey(PlayMode::kT20Tournament, ""), 0), 0);
    ASSERT_TRUE(engine->ui().Tap("Squads/Error/Ok"));

    // Two tickets more than the fee, so the 2 left afterwards shows that exactly the fee was
    // taken, and taken once.
    SavePlayerPrefs::SaveUserTickets(fee + 2, 0, fee + 2);
    // Set to true so that the check below proves that going on to a new match clears it.
    CONTROLLER::GameStartsFromSave = true;
    ASSERT_TRUE(engine->ui().Tap("Squads/Continue"));
    ASSERT_TRUE(engine->ui().Tap("EntryFeeConfirmation/Card/Yes"));
    EXPECT_EQ(CONTROLLER::tickets, 2);
    EXPECT_EQ(ProtectedPrefs().GetInt(PaymentProcess::PaidKey(PlayMode::kT20Tournament, ""), 0), 1);
    // The amount paid is stored under the mode's refund key, next to the paid mark.
    EXPECT_EQ(ProtectedPrefs().GetInt(PaymentProcess::RefundKey(PlayMode::kT20Tournament), 0), fee);
    EXPECT_FALSE(CONTROLLER::GameStartsFromSave);
    EXPECT_TRUE(SquadSetup::GoodMatch);
    EXPECT_EQ(CONTROLLER::BattingTeamIndex, 0);
    EXPECT_EQ(CONTROLLER::BowlingTeamIndex, 1);
    EXPECT_TRUE(Showing("SquadLoading"));
    EXPECT_FALSE(Showing("Squads"));
    // The loading panel stays for its five seconds, then the toss opens.
    engine->RunFrames(static_cast<int>(SquadPageTWO::kLoadingSeconds / 0.02f) - 10);
    EXPECT_FALSE(Showing("Toss"));
    // Five seconds at 0.02 a frame is about 250 frames. The check above ran near frame 240 and the
    // next runs near 260, leaving ten frames of slack on either side.
    engine->RunFrames(20);
    EXPECT_TRUE(Showing("Toss"));
    EXPECT_FALSE(Showing("SquadLoading"));
    EXPECT_EQ(toss->state(), TossPageTWO::State::Swipe);
}

TEST_F(SquadPageTest, AnInvalidSquadShowsItsMessageAndTheBackKeyClosesIt) {
    // Only the opponent is at fault, so the message also shows that this mode checks both teams.
    CONTROLLER::TeamList[1].PlayerList[6].isKeeper = false;
    squads->ShowMe();
    ASSERT_TRUE(engine->ui().Tap("Squads/Continue"));
    ASSERT_TRUE(Showing("Squads/Error"));
    EXPECT_EQ(engine->ui().Find<platform::Text>("Squads/Error/Message")->GetText(),
              "The opponents have no wicket-keeper.");
    // Back closes just the error box; the squad page under it must stay open.
    engine->input().InjectBack();
    engine->RunFrames(2);
    EXPECT_FALSE(Showing("Squads/Error"));
    EXPECT_TRUE(Showing("Squads"));
}

// The level modes show only the user's squad, check only it, and go to the ground without a toss.
TEST_F(SquadPageTest, ALevelModeSkipsTheTossAndLoadsTheGround) {
    CONTROLLER::PlayModeSelected = PlayMode::kSuperChase;
    // The same fault that stops the match in the test above must go unnoticed here.
    CONTROLLER::TeamList[1].PlayerList[6].isKeeper = false;
    squads->ShowMe();
    EXPECT_FALSE(Showing("Squads/Opponent"));
    ASSERT_TRUE(engine->ui().Tap("Squads/Continue"));
    ASSERT_TRUE(engine->ui().Tap("EntryFeeConfirmation/Card/Yes"));
    EXPECT_FALSE(Showing("Squads/Error"));
    // Ten frames past the loading time, enough for the panel to finish and the scene to load.
    engine->RunFrames(static_cast<int>(SquadPageTWO::kLoadingSeconds / 0.02f) + 10);
    EXPECT_FALSE(Showing("Toss"));
    EXPECT_TRUE(CONTROLLER::SceneIsLoading);
    EXPECT_TRUE(groundLoaded);
}

TEST_F(SquadPageTest, SidesFollowTheTossInEachInnings) {
    struct Case {
        int innings, meFirstBatting, batting, bowling;
    };
    // Team 0 is the user's. It bats when innings and meFirstBatting differ: in innings 0 after
    // choosing to bat, or in innings 1 after bowling first. When they are equal, team 1 bats.
    const Case cases[] = {{0, 1, 0, 1}, {0, 0, 1, 0}, {1, 1, 1, 0}, {1, 0, 0, 1}};
    for (const Case& c : cases) {
        CONTROLLER::currentInnings = c.innings;
        CONTROLLER::meFirstBatting = c.meFirstBatting;
        squads->SetTeamIndex();
        EXPECT_EQ(CONTROLLER::BattingTeamIndex, c.batting) << c.innings << c.meFirstBatting;
        EXPECT_EQ(CONTROLLER::BowlingTeamIndex, c.bowling) << c.innings << c.meFirstBatting;
    }
}

} // namespace
