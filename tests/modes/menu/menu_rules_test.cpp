/*
 * Checks the menu's rules without an engine, mostly as tables of inputs and expected results: team
 * cycling, remembered teams, overs buttons, page routing, tournament restarts and stored
 * difficulty. The rules read and write the static CONTROLLER state and an in-memory preference
 * store, so the fixture resets both around each test. Tests that depend on teams first fill the
 * team table, because an index has meaning only against that table's size and abbreviations. The
 * mode then decides which preference key is used and whether the opponent's index counts.
 */
#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "modes/menu/entry_fees_and_rewards.h"
#include "modes/menu/incomplete_match.h"
#include "modes/menu/menu_navigation.h"
#include "modes/menu/mode_page.h"
#include "modes/menu/team_selection.h"
#include "platform/prefs.h"
#include "progression/profile_store.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using cricket::CONTROLLER;
using cricket::PlayMode;
using cricket::menu::EntryFeesAndRewards;
using cricket::menu::GameModeTWO;
using cricket::menu::TeamSelectionTWO;

// A small team table of the given abbreviations.
void UseTeams(const std::vector<std::string>& abbreviations) {
    CONTROLLER::TeamList.clear();
    for (const std::string& abbr : abbreviations) {
        cricket::TeamInfo team;
        team.teamName = abbr + " XI";
        team.abbrevation = abbr;
        // The size is read before the push, so ranks count from "1" in table order.
        team.rank = std::to_string(CONTROLLER::TeamList.size() + 1);
        CONTROLLER::TeamList.push_back(team);
    }
}

// CONTROLLER and MenuState outlive a test, so both are reset before and after it. The in-memory
// stores are created anew in SetUp, which means no preference written by one test can be read by
// another.
class MenuRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        CONTROLLER::ResetToDefaults();
        cricket::menu::MenuState::Reset();
        stores = cricket::ProfileStores::InMemory();
    }
    void TearDown() override {
        stores.reset();
        CONTROLLER::ResetToDefaults();
        cricket::menu::MenuState::Reset();
    }
    platform::PrefStore& prot() { return stores->prot(); }

    std::unique_ptr<cricket::ProfileStores> stores;
};

struct CycleCase {
    int mode;
    int from;
    int step;
    // Index held by the opposing side; -1 matches no team, so nothing is excluded on its account.
    int other;
    int expected;
};

TEST_F(MenuRulesTest, ArrowsWrapAndSkipTheOtherSideAndTheTestMatchsMissingTeams) {
    UseTeams({"IND", "ned", "ENG", "SCO", "AUS"});
    const CycleCase cases[] = {
        // One-team modes only wrap, whatever the other index.
        {PlayMode::kT20Tournament, 4, 1, 0, 0},
        {PlayMode::kWorldCup, 0, -1, 4, 4},
        {PlayMode::kNationalLeague, 2, 1, 3, 3},
        // Two-team modes step over the other side, with the same wrap.
        {PlayMode::kQuickMatch, 4, 1, 0, 1},
        {PlayMode::kQuickMatch, 1, -1, 0, 4},
        {PlayMode::kSuperOver, 2, 1, 3, 4},
        {PlayMode::kSuperChase, 0, -1, 4, 3},
        // The test match also steps over the teams it never offers ("ned" in any case, "SCO").
        {PlayMode::kTestMatch, 0, 1, 2, 4},
        {PlayMode::kTestMatch, 4, 1, 0, 2},
        {7, 2, -1, 0, 4},
    };
    // Worked rows: a quick match from 4 stepping +1 wraps to 0, finds the other side there and
    // lands on 1. A test match from 0 stepping +1 with the other side on 2 passes 1 ("ned"), 2
    // (taken) and 3 ("SCO") and lands on 4. Mode 7 follows the test match rule: from 2 stepping -1
    // it passes 1 and 0, then wraps to 4.
    for (const CycleCase& c : cases)
        EXPECT_EQ(TeamSelectionTWO::CycleTeam(c.from, c.step, c.mode, c.other), c.expected)
            << "mode " << c.mode << " from " << c.from << " step " << c.step << " other " << c.other;
}

TEST_F(MenuRulesTest, CyclingNeverOffersASkippedTeamAndStopsWhenNoTeamQualifies) {
    UseTeams({"IND", "ned", "ENG", "SCO", "AUS", "uae", "KEN"});
    for (int from = 0; from < 7; ++from)
        for (int step : {1, -1}) {
            // The start may itself be a skipped team, such as 1 ("ned") or 5 ("uae"); the result
            // must still be one that the test match offers.
            const int to = TeamSelectionTWO::CycleTeam(from, step, PlayMode::kTestMatch, -1);
            EXPECT_FALSE(TeamSelectionTWO::IsSkippedInTestMatch(
                CONTROLLER::TeamList[static_cast<size_t>(to)].abbrevation))
                << from << " " << step;
        }
    // Only the other side and skipped teams: the index stays where it was.
    UseTeams({"NED", "SCO", "IND"});
    // From 2 the walk passes 0 and 1, both skipped, and comes back to its start.
    EXPECT_EQ(TeamSelectionTWO::CycleTeam(2, 1, PlayMode::kTestMatch, -1), 2);
    // Here the start is itself a skipped team and index 2 is taken, so no index qualifies. The
    // search has to end after one full turn instead of looping on.
    EXPECT_EQ(TeamSelectionTWO::CycleTeam(1, 1, PlayMode::kTestMatch, 2), 1);
    UseTeams({});
    // An empty table has no size to wrap by, so the index comes back unchanged even though 3 names
    // no team.
    EXPECT_EQ(TeamSelectionTWO::CycleTeam(3, 1, PlayMode::kQuickMatch, 1), 3);
}

struct RememberCase {
    int mode;
    const char* league;
    const char* key;
    // Stored as an int when text is null.
    const char* text;
    // Zero together with a null text means that nothing is stored under the key.
    int number;
    int startMine;
    int startTheirs;
    int mine;
    int theirs;
};

// Remembered teams are read back range-checked: a field that is not a team of this table falls back to the
// defaults (4 and 1), a missing field keeps the index, and the two sides never end on the same team.
TEST_F(MenuRulesTest, RememberedTeamsAreRangeCheckedAndNeverTheSameTeamTwice) {
    // Valid indexes are 0 to 5, and 3 is a team the test match does not offer. So "9|-1" gives the
    // defaults 4 and 1, and an int of 6 also becomes 4. An empty text still has a first field,
    // which is no number and gives 4, but no second one, so the opponent stays on 3. When both
    // sides match, the opponent moves to the index below, as "3|3" gives 3 and 2, except that
    // "0|0" gives 0 and 1.
    UseTeams({"IND", "ENG", "NZ", "NED", "AUS", "PAK"});
    const RememberCase cases[] = {
        {PlayMode::kQuickMatch, "", "ETM", "2|5", 0, 0, 0, 2, 5},
        {PlayMode::kQuickMatch, "", "ETM", "3|3", 0, 0, 0, 3, 2},
        {PlayMode::kQuickMatch, "", "ETM", "0|0", 0, 0, 0, 0, 1},
        {PlayMode::kQuickMatch, "", "ETM", "x|5", 0, 0, 0, 4, 5},
        {PlayMode::kQuickMatch, "", "ETM", "9|-1", 0, 0, 0, 4, 1},
        {PlayMode::kQuickMatch, "", "ETM", "2", 0, 0, 3, 2, 3},
        {PlayMode::kQuickMatch, "", "ETM", "", 0, 0, 3, 4, 3},
        {PlayMode::kQuickMatch, "", "ETM", nullptr, 0, 5, 3, 5, 3},
        {PlayMode::kSuperChase, "", "scmti", "1|1", 0, 0, 0, 1, 0},
        {PlayMode::kT20Tournament, "", "TTM", nullptr, 5, 0, 0, 5, 0},
        {PlayMode::kT20Tournament, "", "TTM", "4", 0, 0, 0, 4, 0},
        {PlayMode::kWorldCup, "", "wmti", nullptr, 6, 0, 0, 4, 0},
        {PlayMode::kNationalLeague, "PAK", "pakmti", nullptr, 2, 0, 0, 2, 0},
        // The test match never starts on a team it does not offer.
        {PlayMode::kTestMatch, "", "TMTI", "3|0", 0, 0, 0, 4, 0},
        {PlayMode::kTestMatch, "", "TMTI", "2|2", 0, 0, 0, 2, 1},
    };
    for (const RememberCase& c : cases) {
        // Several rows share a key, so a value left from the previous row would hide the case
        // where nothing is stored.
        prot().DeleteAll();
        CONTROLLER::myTeamIndex = c.startMine;
        CONTROLLER::opponentTeamIndex = c.startTheirs;
        if (c.text)
            prot().SetString(c.key, c.text);
        else if (c.number != 0)
            prot().SetInt(c.key, c.number);
        TeamSelectionTWO::RestoreRememberedTeams(c.mode, c.league);
        EXPECT_EQ(CONTROLLER::myTeamIndex, c.mine) << c.key << " " << (c.text ? c.text : "int");
        // One-team modes have no opponent to restore, so the last column of their rows is not
        // compared.
        if (TeamSelectionTWO::IsTwoTeamMode(c.mode)) {
            EXPECT_EQ(CONTROLLER::opponentTeamIndex, c.theirs) << c.key << " " << (c.text ? c.text : "int");
        }
    }
}

// What the page stores is what it reads back.
TEST_F(MenuRulesTest, StoredTeamsReadBackInEveryMode) {
    UseTeams({"IND", "ENG", "NZ", "AUS", "PAK"});
    for (int mode : {PlayMode::kQuickMatch, PlayMode::kT20Tournament, PlayMode::kWorldCup,
                     PlayMode::kSuperOver, PlayMode::kSuperChase, PlayMode::kTestMatch}) {
        // setTeams takes no mode argument and works from this field, so it has to be set before
        // the call.
        CONTROLLER::PlayModeSelected = mode;
        CONTROLLER::myTeamIndex = 3;
        CONTROLLER::opponentTeamIndex = 2;
        TeamSelectionTWO::setTeams();
        // Both indexes move away from the stored values, so a restore that did nothing would fail
        // the checks below.
        CONTROLLER::myTeamIndex = 0;
        CONTROLLER::opponentTeamIndex = 1;
        TeamSelectionTWO::RestoreRememberedTeams(mode, "");
        EXPECT_EQ(CONTROLLER::myTeamIndex, 3) << mode;
        if (TeamSelectionTWO::IsTwoTeamMode(mode)) {
            EXPECT_EQ(CONTROLLER::opponentTeamIndex, 2) << mode;
        }
    }
    // Two-team modes store one text, "mine|theirs", while one-team modes store a plain int.
    EXPECT_EQ(prot().GetString("ETM"), "3|2");
    EXPECT_EQ(prot().GetInt("TTM"), 3);
}

TEST_F(MenuRulesTest, OversButtonsStoreTheirIndexOffsetByMode) {
    struct Case {
        int mode;
        int option;
        int index;
    };
    // The stored index is the button's option plus the mode's offset: 0 for a quick match, 2 for
    // the T20 tournament and national league, 3 for the world cup and 6 for the test match. World
    // cup option 2 therefore gives 5. An option outside the mode's buttons, or a mode without
    // overs buttons such as the super over, gives -1.
    const Case cases[] = {{PlayMode::kQuickMatch, 0, 0},     {PlayMode::kQuickMatch, 2, 2},
                          {PlayMode::kQuickMatch, 3, -1},    {PlayMode::kT20Tournament, 0, 2},
                          {PlayMode::kT20Tournament, 1, 3},  {PlayMode::kT20Tournament, 2, -1},
                          {PlayMode::kNationalLeague, 1, 3}, {PlayMode::kWorldCup, 0, 3},
                          {PlayMode::kWorldCup, 2, 5},       {PlayMode::kTestMatch, 0, 6},
                          {PlayMode::kTestMatch, 3, 9},      {PlayMode::kTestMatch, 4, -1},
                          {PlayMode::kSuperOver, 0, -1},     {PlayMode::kQuickMatch, -1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(EntryFeesAndRewards::StoredIndexFor(c.mode, c.option), c.index)
            << c.mode << " " << c.option;
}

TEST_F(MenuRulesTest, TheMenuOpensThePageItWasToldOrTheModePage) {
    using Route = GameModeTWO::Route;
    const std::pair<const char*, Route> cases[] = {
        {"", Route::TitlePage},
        {"landingPage", Route::ModePage},
        {"quickPlay", Route::QuickPlay},
        {"TossPage", Route::TossPage},
        {"fixtures", Route::ModePage},
        {"NPLLeague", Route::ModePage},
        {"NPLfixtures", Route::ModePage},
        {"WCLeague", Route::ModePage},
        {"WCfixtures", Route::ModePage},
        {"CTMainmenu", Route::ModePage},
        {"CTLevels", Route::ModePage},
        {"SOLevels", Route::ModePage},
        {"no such page", Route::ModePage},
    };
    // Only the empty name, "quickPlay" and "TossPage" have routes of their own here; the other
    // names, known or not, fall back to the mode page.
    for (const auto& [screen, route] : cases)
        EXPECT_EQ(GameModeTWO::RouteFor(screen), route) << screen;
}

// Starting a tournament again forgets exactly its own progress.
TEST_F(MenuRulesTest, ATournamentRestartForgetsItsProgressAndNothingElse) {
    const std::vector<std::string> pakKeys = {"PAKPaid",
                                              "PAKTeamsSelected",
                                              "NPLPakistanLeague",
                                              "NPLPakistanPlayOff",
                                              "NPLPakistanPointsTable",
                                              "NPLPakistanLeagueMatchIndex"};
    // These belong to other tournaments or to the profile; the "NPL" keys show that a shared
    // prefix is not enough for a key to be erased.
    const std::vector<std::string> others = {"NPLPaid", "NPLIndiaLeague", "worldcup",
                                             "WCPaid",  "tour",           "userTickets"};
    for (const auto& key : pakKeys)
        prot().SetInt(key, 1);
    for (const auto& key : others)
        prot().SetInt(key, 1);
    cricket::menu::IncompleteMatchTWO::ResetTournamentProgress(PlayMode::kNationalLeague, "PAK");
    for (const auto& key : pakKeys)
        EXPECT_FALSE(prot().HasKey(key)) << key;
    for (const auto& key : others)
        EXPECT_TRUE(prot().HasKey(key)) << key;
    // The world cup takes no league, and its restart removes its own two keys while the T20
    // tournament's "tour" stays.
    cricket::menu::IncompleteMatchTWO::ResetTournamentProgress(PlayMode::kWorldCup, "");
    EXPECT_FALSE(prot().HasKey("worldcup"));
    EXPECT_FALSE(prot().HasKey("WCPaid"));
    EXPECT_TRUE(prot().HasKey("tour"));
    cricket::menu::IncompleteMatchTWO::ResetTournamentProgress(PlayMode::kQuickMatch, "");
    EXPECT_TRUE(prot().HasKey("userTickets"));
}

TEST_F(MenuRulesTest, TheStoredDifficultyIsOneOfTheThreeOrMedium) {
    // One accepted word, one unknown word and one value of the wrong type; the test match key is
    // left unset. All but the first must read as "medium".
    prot().SetString("exdiff", "hard");
    prot().SetString("wcdiff", "impossible");
    prot().SetInt("tourdiff", 3);
    EXPECT_EQ(TeamSelectionTWO::StoredDifficulty(PlayMode::kQuickMatch, ""), "hard");
    EXPECT_EQ(TeamSelectionTWO::StoredDifficulty(PlayMode::kWorldCup, ""), "medium");
    EXPECT_EQ(TeamSelectionTWO::StoredDifficulty(PlayMode::kT20Tournament, ""), "medium");
    EXPECT_EQ(TeamSelectionTWO::StoredDifficulty(PlayMode::kTestMatch, ""), "medium");
    // The league's abbreviation is put in lower case to form the key.
    EXPECT_EQ(TeamSelectionTWO::DifficultyKey(PlayMode::kNationalLeague, "AUS"), "ausdiff");
}

} // namespace
