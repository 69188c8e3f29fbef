#include "core/controller/controller.h"
#include "core/game_model.h"
#include "core/headless_match_services.h"
#include "core/localised_match_texts.h"
#include "core/match_end/game_over_display.h"
#include "core/match_end/match_end_results.h"
#include "core/match_end/match_summary.h"
#include "core/match_end/target_screen.h"
#include "core/match_end/tournament_records.h"
#include "core/records/play_mode.h"
#include "localisation/languages.h"
#include "localisation/localization_data.h"
#include "localisation/text_ids.h"
#include "modes/menu/menu_navigation.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/ui.h"
#include "progression/load_player_prefs.h"
#include "progression/profile_keys.h"
#include "progression/profile_store.h"
#include "tests/progression/profile_fixture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using cricket::CONTROLLER;
using cricket::PlayMode;
namespace prefkey = cricket::prefkey;

cricket::TeamInfo MakeTeam(const std::string& name, const std::string& abbreviation) {
    cricket::TeamInfo team;
    team.teamName = name;
    team.abbrevation = abbreviation;
    for (int i = 0; i < 11; ++i) {
        cricket::PlayerInfo p;
        p.PlayerName = name + " Player" + std::to_string(i);
        p.BatsmanList.BattingHand = "R";
        p.BowlerList.BowlingHand = "R";
        p.BowlerList.bowlingRank = "0";
        p.ConfidenceLevel = 5;
        team.PlayerList.push_back(p);
    }
    team.KeeperIndex = 1;
    return team;
}

// A tournament that remembers what it was told.
struct RecordingTournament : cricket::TournamentRecords {
    int TournamentStage() const override { return stage; }
    void UpdateT20TournamentData(int teamWon, bool) override { winner = teamWon; }
    int WCTournamentStage() const override { return stage; }
    void UpdateWorldCupTournamentData(std::string_view result, int teamWon) override {
        recorded = std::string(result);
        winner = teamWon;
    }
    void ArmFailurePopup(int) override { failurePopup = true; }
    int stage = 0;
    std::string recorded;
    int winner = -1;
    bool failurePopup = false;
};

// A quick match of 3 overs on the headless stand-ins, with the real result screens in place of the
// stand-in results, on a widget tree of the test's own.
class MatchEndTest : public profile_testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        cricket::LoadPlayerPrefs::RunFirstStart();
        cricket::menu::MenuState::Reset();
    }
    void TearDown() override {
        model.reset();
        results.reset();
        headless.reset();
        ProfileTest::TearDown();
    }

    void Start(bool userBatsFirst, int mode = PlayMode::kQuickMatch, int oversIndex = 0) {
        CONTROLLER::TeamList = {MakeTeam("Lions", "LIO"), MakeTeam("Tigers", "TIG")};
        CONTROLLER::myTeamIndex = 0;
        CONTROLLER::opponentTeamIndex = 1;
        CONTROLLER::meFirstBatting = userBatsFirst ? 1 : 0;
        CONTROLLER::PlayModeSelected = mode;
        CONTROLLER::difficultyMode = "medium";
        CONTROLLER::Overs = {3, 5, 10, 20, 30, 50, 15, 30, 60, 90};
        CONTROLLER::oversSelectedIndex = oversIndex;
        // The match's keys live in the profile's protected store, as in the game.
        headless = std::make_unique<cricket::HeadlessMatch>(&prot());
        headless->offerAnswer = cricket::HeadlessMatch::OfferAnswer::Decline;
        cricket::MatchEndHooks hooks;
        hooks.quitToMenu = [this] { ++menuLoads; };
        hooks.playSound = [this](std::string_view clip) { sounds += std::string(clip) + ";"; };
        results = std::make_unique<cricket::MatchEndResults>(ui.Root(), *words, tournament, hooks);
        cricket::MatchServices services = headless->services();
        services.results = results.get();
        model = std::make_unique<cricket::GameModel>(services, random);
        model->BeginMatch();
        headless->Pump(*model);
    }

    void Ball(int runs) {
        cricket::DeliveryReport r;
        r.runsScored = runs;
        r.batsmanID = CONTROLLER::StrikerIndex;
        r.bowlerID = CONTROLLER::CurrentBowlerIndex;
        r.isBoundary = runs == 4 || runs == 6;
        ASSERT_TRUE(model->UpdateCurrentBall(r));
        headless->Pump(*model);
    }
    // Three overs of 4, 6, 0, 0, 1, 0 (33 runs: three fours, three sixes).
    void ScoringInnings() {
        for (int over = 0; over < 3; ++over)
            for (const int runs : {4, 6, 0, 0, 1, 0})
                Ball(runs);
    }
    void DotInnings() {
        for (int i = 0; i < 18; ++i)
            Ball(0);
    }
    bool Tap(std::string_view path) {
        const bool tapped = ui.Tap(path);
        if (model) headless->Pump(*model);
        return tapped;
    }
    std::string TextOf(std::string_view path) const {
        const auto* text = ui.Find<platform::Text>(path);
        return text ? text->GetText() : "<missing " + std::string(path) + ">";
    }
    bool Shown(std::string_view path) const {
        const auto* widget = ui.Find(path);
        return widget && widget->ActiveInHierarchy();
    }
    int Stored(std::string_view key) { return prot().GetInt(key, -1); }

    platform::Ui ui;
    cricket::MatchTexts texts;
    // The texts the result screens read: the bare stand-in unless a test gives a language.
    const cricket::MatchTexts* words = &texts;
    RecordingTournament tournament;
    platform::Random random{7};
    std::unique_ptr<cricket::HeadlessMatch> headless;
    std::unique_ptr<cricket::MatchEndResults> results;
    std::unique_ptr<cricket::GameModel> model;
    int menuLoads = 0;
    std::string sounds;
};

// A player who reads Hindi reads the result pages in Hindi: the verdict, the pages' titles and buttons, the
// earnings' words, the scorecard's "not out", the innings break and the match summary.
TEST_F(MatchEndTest, TheResultPagesSpeakThePlayersLanguage) {
    platform::MemoryPrefStore store;
    cricket::LocalizationData table(store);
    table.loadLocalizationData(cricket::LanguageIndexFromCode("HI").value_or(1));
    const cricket::LocalisedMatchTexts hindi(&table);
    words = &hindi;
    const auto say = [&](int number) { return std::string(hindi.GetText(number)); };
    ASSERT_NE(say(cricket::textid::ResultWin), "WIN");

    Start(/*userBatsFirst=*/true);
    ScoringInnings();
    EXPECT_EQ(TextOf("TargetScreen/Card/Title"), say(cricket::textid::InningsBreakTitle));
    ASSERT_TRUE(Tap("TargetScreen/Card/Continue"));
    DotInnings();
    ASSERT_TRUE(model->MatchOver());
    const struct Page {
        int title;
        std::vector<std::pair<std::string, std::string>> labels;
    } pages[] = {
        {cricket::textid::PageResult,
         {{"Page1/Banner/Status", say(cricket::textid::ResultWin)},
          {"Buttons/Summary/Label", say(cricket::textid::SummaryButton)}}},
        {cricket::textid::PageEarnings,
         {{"Page2/Totals/ResultTitle", say(cricket::textid::ResultCoins)},
          {"Page2/Totals/TotalTitle", say(cricket::textid::CoinsWord)},
          {"Page2/Events/Fours/Event", say(cricket::textid::WordFour)},
          {"Page2/Events/Centuries/Event", say(cricket::textid::EventCentury)}}},
        {16,
         {{"Page3/MilestoneTitle", say(cricket::textid::NextMilestone)},
          {"Page3/Claim/Label", say(cricket::textid::CollectButton)}}},
        {cricket::textid::PageScorecard,
         {{"Page4/Card/Content/BattingCard/Row0/Status", say(cricket::textid::CardNotOut)}}},
    };
    for (const Page& page : pages) {
        EXPECT_EQ(TextOf("GameOver/Card/Title"), say(page.title));
        for (const auto& [path, text] : page.labels) {
            EXPECT_FALSE(text.empty()) << path;
            EXPECT_EQ(TextOf("GameOver/Card/" + path), text) << path;
        }
        if (&page != &pages[std::size(pages) - 1]) {
            ASSERT_TRUE(Tap("GameOver/Card/Buttons/Next"));
        }
    }
    // The summary: its title and a score with its overs in the Hindi order.
    ASSERT_TRUE(Tap("GameOver/Card/Buttons/Summary"));
    ASSERT_TRUE(Shown("MatchSummary"));
    EXPECT_EQ(TextOf("MatchSummary/Card/Title"), say(cricket::textid::MatchSummaryTitle));
    EXPECT_EQ(TextOf("MatchSummary/Card/My/Score"), "3.0 ओवर में 33/0");
}

// The cards name a team of the game's list in the player's language; English and a team of the player's
// own naming keep the stored name and its capitals.
TEST(TeamNameInLanguage, TheGamesTeamsInThePlayersLanguageOthersAsStored) {
    platform::MemoryPrefStore store;
    cricket::LocalizationData table(store);
    for (const char* code : {"HI", "EN"}) {
        table.loadLocalizationData(cricket::LanguageIndexFromCode(code).value_or(1));
        const cricket::LocalisedMatchTexts texts(&table);
        const std::string australia(texts.GetText(421));
        const struct {
            const char* stored;
            std::string shown;
        } cases[] = {
            {"AUSTRALIA", std::string(code) == "EN" ? "AUSTRALIA" : australia},
            {"Australia", std::string(code) == "EN" ? "Australia" : australia},
            {"LIONS", "LIONS"},
            {"", ""},
        };
        for (const auto& c : cases)
            EXPECT_EQ(cricket::TeamNameInLanguage(c.stored, texts, &table), c.shown)
                << code << " " << c.stored;
    }
}

// The whole quick match, from the first ball to the menu: the target screen, the result pages, and the
// coins, tickets and experience in the profile.
TEST_F(MatchEndTest, AQuickMatchPaysItsCoinsTicketsAndExperienceOnce) {
    Start(/*userBatsFirst=*/true);
    ScoringInnings();
    ASSERT_EQ(results->targetScreens, 1);
    ASSERT_TRUE(Shown("TargetScreen"));
    EXPECT_EQ(TextOf("TargetScreen/Card/Target"), "Tigers must score more than 33 runs to win");
    EXPECT_EQ(TextOf("TargetScreen/Card/Continue/Label"), "Bowl");
    ASSERT_TRUE(Tap("TargetScreen/Card/Continue"));
    EXPECT_FALSE(Shown("TargetScreen"));
    ASSERT_TRUE(model->AwaitingDelivery());
    DotInnings();
    ASSERT_TRUE(model->MatchOver());
    ASSERT_EQ(results->gameOvers, 1);

    // The counts the payment is made of: 3 fours and 3 sixes batting; 18 dot balls and 3 maidens bowling;
    // 4 completed overs that did not end an innings.
    EXPECT_EQ(model->CounterFour, 3);
    EXPECT_EQ(model->CounterSix, 3);
    EXPECT_EQ(model->CounterDot, 18);
    EXPECT_EQ(model->CounterMaiden, 3);
    EXPECT_EQ(model->CounterPerOversPlayed, 4);
    // Coins: 3 x 4 + 3 x 6 + 18 x 2 + 3 x 12 = 102 for the events, 50 x 1.2 x 1.0 = 60 for the win.
    // XP on medium: 3 x 48 + 3 x 72 + 18 x 20 + 3 x 144 + 4 x 12 = 1200, and 1.2 x 300 = 360 for the win.
    EXPECT_EQ(Stored(prefkey::userCoins), 162);
    EXPECT_EQ(Stored(prefkey::userTickets), 10);
    EXPECT_EQ(Stored(prefkey::userXP), 1560);
    EXPECT_EQ(Stored(prefkey::XPMilestoneIndex), 1);
    EXPECT_EQ(Stored(prefkey::QPPaid), 0);
    EXPECT_TRUE(cricket::UIDataHolder::wonMatch);
    EXPECT_EQ(sounds, "Won;");

    // Page one: the result and margin.
    ASSERT_TRUE(Shown("GameOver/Card/Page1"));
    EXPECT_EQ(TextOf("GameOver/Card/Page1/Banner/Status"), "WIN");
    EXPECT_EQ(TextOf("GameOver/Card/Page1/MyTeam/Score"), "33/0 (3.0)");
    EXPECT_EQ(TextOf("GameOver/Card/Page1/OppTeam/Score"), "0/0 (3.0)");
    EXPECT_EQ(TextOf("GameOver/Card/Page1/MarginLabel"), "Won by runs");
    EXPECT_EQ(TextOf("GameOver/Card/Page1/Margin"), "You won the match by 33 runs");
    EXPECT_EQ(TextOf("GameOver/Card/Buttons/Replay/Label"), "PLAY AGAIN");
    EXPECT_FALSE(Shown("GameOver/Card/Buttons/Previous"));

    // Page two: the earnings. Going back and forth pays nothing more.
    ASSERT_TRUE(Tap("GameOver/Card/Buttons/Next"));
    ASSERT_TRUE(Shown("GameOver/Card/Page2"));
    EXPECT_EQ(TextOf("GameOver/Card/Page2/Events/Fours/Coins"), "12");
    EXPECT_EQ(TextOf("GameOver/Card/Page2/Events/Maidens/Count"), "x3");
    EXPECT_EQ(TextOf("GameOver/Card/Page2/Totals/ResultCoins"), "60");
    EXPECT_EQ(TextOf("GameOver/Card/Page2/Totals/Multipliers"), "50 x 1.2 x 1");
    EXPECT_FALSE(Shown("GameOver/Card/Page2/Totals/DoubleRewards"));
    EXPECT_EQ(TextOf("GameOver/Card/Page2/Totals/TotalCoins"), "+162");
    EXPECT_EQ(TextOf("GameOver/Card/Page2/Totals/Tickets"), "+10");
    EXPECT_EQ(TextOf("GameOver/Card/Page2/Totals/XP"), "+1560");
    EXPECT_EQ(TextOf("GameOver/Card/Page2/Totals/XPBarText"), "1560 / 2500");
    ASSERT_TRUE(Tap("GameOver/Card/Buttons/Previous"));
    ASSERT_TRUE(Tap("GameOver/Card/Buttons/Next"));
    ASSERT_TRUE(Tap("GameOver/Card/Buttons/Next"));
    // Page three: 1560 XP passed the first milestone, whose 100 coins are claimed once.
    ASSERT_TRUE(Shown("GameOver/Card/Page3"));
    EXPECT_EQ(TextOf("GameOver/Card/Page3/Milestone"), "2500 XP");
    EXPECT_EQ(TextOf("GameOver/Card/Page3/Reward"), "+100 coins to claim");
    ASSERT_TRUE(Tap("GameOver/Card/Page3/Claim"));
    EXPECT_FALSE(Tap("GameOver/Card/Page3/Claim"));
    results->display().ClaimMilestone();
    EXPECT_EQ(Stored(prefkey::userCoins), 262);
    EXPECT_EQ(Stored(prefkey::MilestoneClaimedIndex), 1);
    EXPECT_EQ(TextOf("GameOver/Card/Page3/Reward"), "");
    ASSERT_TRUE(Tap("GameOver/Card/Buttons/Next"));
    ASSERT_TRUE(Shown("GameOver/Card/Page4"));
    EXPECT_EQ(TextOf("GameOver/Card/Page4/Card/Content/BattingCard/Title"), "Lions");
    ASSERT_TRUE(Tap("GameOver/Card/Page4/SwitchTeam"));
    EXPECT_EQ(TextOf("GameOver/Card/Page4/Card/Content/BattingCard/Title"), "Tigers");

    // The result shown again (a second report of the match end, a double tap): paid once.
    results->ShowGameOver(*model);
    results->ShowGameOver(*model);
    EXPECT_EQ(results->display().payout, cricket::PayoutStatus::AlreadyPaid);
    EXPECT_EQ(TextOf("GameOver/Card/Page2/Totals/XPBarText"), "1560 / 2500");
    EXPECT_EQ(Stored(prefkey::userCoins), 262);
    EXPECT_EQ(Stored(prefkey::userTickets), 10);
    EXPECT_EQ(Stored(prefkey::userXP), 1560);

    // Leaving: the last page's forward button goes back to the menu's landing page.
    ASSERT_TRUE(Tap("GameOver/Card/Buttons/Next"));
    ASSERT_TRUE(Tap("GameOver/Card/Buttons/Next"));
    ASSERT_TRUE(Tap("GameOver/Card/Buttons/Next"));
    ASSERT_TRUE(Tap("GameOver/Card/Buttons/Next"));
    EXPECT_EQ(menuLoads, 1);
    EXPECT_EQ(cricket::menu::MenuState::screenToDisplay, "landingPage");
    EXPECT_FALSE(Shown("GameOver"));
}

// Two matches that end with the very same figures are two matches: each pays.
TEST_F(MatchEndTest, ANewMatchWithTheSameFiguresPaysAgain) {
    for (int match = 1; match <= 2; ++match) {
        // The first match's screens go with its scene.
        model.reset();
        results.reset();
        ui.Clear();
        Start(/*userBatsFirst=*/false);
        DotInnings();
        ASSERT_TRUE(Tap("TargetScreen/Card/Continue"));
        Ball(4);
        ASSERT_TRUE(model->MatchOver());
        EXPECT_EQ(Stored(prefkey::userTickets), 10 * match) << match;
        results->ShowGameOver(*model);
        EXPECT_EQ(Stored(prefkey::userTickets), 10 * match) << "shown again: " << match;
    }
}

TEST_F(MatchEndTest, ARestartAfterThePaymentPaysNothingMore) {
    Start(/*userBatsFirst=*/false);
    DotInnings();
    ASSERT_TRUE(Tap("TargetScreen/Card/Continue"));
    EXPECT_TRUE(model->AwaitingDelivery());
    Ball(4); // the target of 1 is reached off the first ball
    ASSERT_TRUE(model->MatchOver());
    const int coins = Stored(prefkey::userCoins);
    const int xp = Stored(prefkey::userXP);
    EXPECT_GT(coins, 0);
    EXPECT_EQ(Stored(prefkey::userTickets), 10);
    EXPECT_EQ(TextOf("GameOver/Card/Page1/MarginLabel"), "Won by wickets");
    EXPECT_EQ(TextOf("GameOver/Card/Page1/Margin"), "You won the match by 10 wickets");

    // The game is killed and started again with the match's figures still there: the result pages of a new
    // screen pay nothing.
    const auto teams = CONTROLLER::TeamList;
    const int mode = CONTROLLER::PlayModeSelected, first = CONTROLLER::meFirstBatting;
    const int overs = CONTROLLER::totalOvers, oversIndex = CONTROLLER::oversSelectedIndex;
    Restart();
    CONTROLLER::TeamList = teams;
    CONTROLLER::PlayModeSelected = mode;
    CONTROLLER::meFirstBatting = first;
    CONTROLLER::myTeamIndex = 0;
    CONTROLLER::opponentTeamIndex = 1;
    CONTROLLER::totalOvers = overs;
    CONTROLLER::oversSelectedIndex = oversIndex;
    cricket::MatchEndResults again(ui.Root(), texts, tournament, {});
    again.ShowGameOver(*model);
    EXPECT_EQ(again.display().payout, cricket::PayoutStatus::AlreadyPaid);
    EXPECT_EQ(Stored(prefkey::userCoins), coins);
    EXPECT_EQ(Stored(prefkey::userXP), xp);
    EXPECT_EQ(Stored(prefkey::userTickets), 10);
}

TEST_F(MatchEndTest, LevelScoresInTheKnockOutPutTheUserThrough) {
    tournament.stage = 1;
    Start(/*userBatsFirst=*/true, PlayMode::kT20Tournament, /*oversIndex=*/2);
    prot().SetInt("tour", 1);
    ScoringInnings();
    while (!Shown("TargetScreen"))
        Ball(0);
    ASSERT_TRUE(Tap("TargetScreen/Card/Continue"));
    // The opponents reach 33 and no more in their 10 overs.
    for (int over = 0; over < 3; ++over)
        for (const int runs : {4, 6, 0, 0, 1, 0})
            Ball(runs);
    while (!model->MatchOver())
        Ball(0);
    EXPECT_EQ(results->display().matchStatus, "Tie");
    EXPECT_TRUE(cricket::UIDataHolder::wonMatch);
    EXPECT_EQ(tournament.winner, 0);
    // The way back follows the tournament: its fixtures, with its progress kept.
    EXPECT_EQ(cricket::menu::MenuState::screenToDisplay, "fixtures");
    EXPECT_TRUE(prot().HasKey("tour"));
    EXPECT_EQ(Stored(prefkey::T20Paid), 0);
    // A tie pays as a win: 1050 x 1.2 at stage 1 over 10 overs; no win bonus XP.
    EXPECT_EQ(results->display().earnings.resultCoins, 1260);
    EXPECT_FLOAT_EQ(results->display().earnings.XPGained, 0.0f);
}

TEST_F(MatchEndTest, OtherModesOpenNoLimitedOversResult) {
    Start(/*userBatsFirst=*/true);
    ScoringInnings();
    ASSERT_TRUE(Tap("TargetScreen/Card/Continue"));
    DotInnings();
    ASSERT_TRUE(model->MatchOver());
    const int coins = Stored(prefkey::userCoins);
    for (const int mode :
         {PlayMode::kSuperOver, PlayMode::kSuperChase, PlayMode::kTwoPlayer, PlayMode::kTestMatch}) {
        CONTROLLER::PlayModeSelected = mode;
        CONTROLLER::TeamList[0].currentMatchScores += 1; // another match, by its figures
        results->ShowGameOver(*model);
    }
    EXPECT_EQ(results->gameOvers, 1);
    EXPECT_EQ(Stored(prefkey::userCoins), coins);
}

TEST_F(MatchEndTest, PlayAgainGoesBackToTheTossWithTheEntryPaid) {
    Start(/*userBatsFirst=*/true);
    ScoringInnings();
    ASSERT_TRUE(Tap("TargetScreen/Card/Continue"));
    for (int i = 0; i < 17; ++i)
        Ball(0);
    Ball(6);
    ASSERT_TRUE(model->MatchOver());
    ASSERT_TRUE(Tap("GameOver/Card/Buttons/Replay"));
    EXPECT_EQ(cricket::menu::MenuState::screenToDisplay, "TossPage");
    EXPECT_EQ(Stored(prefkey::QPPaid), 1);
    EXPECT_EQ(menuLoads, 1);
    EXPECT_TRUE(CONTROLLER::NewInnings);
    EXPECT_FALSE(CONTROLLER::InningsCompleted);
}

TEST_F(MatchEndTest, LevelScoresInAQuickMatchPayAsAWinWithoutTheWinBonus) {
    // Double rewards run: the event and result coins of a quick match count twice, the XP does not.
    prot().SetInt(prefkey::doubleRewards, 1);
    Start(/*userBatsFirst=*/true);
    for (int over = 0; over < 3; ++over)
        for (const int runs : {4, 0, 0, 0, 0, 0})
            Ball(runs);
    ASSERT_TRUE(Tap("TargetScreen/Card/Continue"));
    for (int over = 0; over < 3; ++over)
        for (const int runs : {0, 0, 4, 0, 0, 0})
            Ball(runs);
    ASSERT_TRUE(model->MatchOver());
    EXPECT_EQ(sounds, "Lost;");
    EXPECT_FALSE(cricket::UIDataHolder::wonMatch);
    EXPECT_EQ(TextOf("GameOver/Card/Page1/Banner/Status"), "Match tied");
    EXPECT_EQ(TextOf("GameOver/Card/Page1/MarginLabel"), "");
    const auto& e = results->display().earnings;
    // 50 x 1.2 x 1.0 x 2 for the tie; 3 fours x 4 coins, 15 dot balls x 2, doubled.
    EXPECT_EQ(e.resultCoins, 120);
    EXPECT_EQ(e.eventCoins.totalCoinsInaMatch, (3 * 4 + 15 * 2) * 2);
    EXPECT_FLOAT_EQ(e.XPGained, 0.0f);
    ASSERT_TRUE(Tap("GameOver/Card/Buttons/Next"));
    EXPECT_TRUE(Shown("GameOver/Card/Page2/Totals/DoubleRewards"));
    EXPECT_EQ(Stored(prefkey::userCoins), 120 + 84);
    // A double tap on the way out leaves once.
    for (int i = 0; i < 3; ++i)
        Tap("GameOver/Card/Buttons/Next");
    results->gameOver().GameQuit(0);
    EXPECT_EQ(menuLoads, 1);
}

// Every widget of a result screen lies on the screen (a scrolling card's content excepted), on desktop
// windows and on phones held either way.
void ExpectOnScreen(const platform::Widget& widget, const platform::Rect& screen) {
    if (!widget.ActiveSelf()) return;
    const platform::Rect r = widget.ScreenRect();
    constexpr float kSlack = 0.5f;
    EXPECT_TRUE(r.x >= screen.x - kSlack && r.y >= screen.y - kSlack &&
                r.x + r.width <= screen.x + screen.width + kSlack &&
                r.y + r.height <= screen.y + screen.height + kSlack)
        << widget.Path() << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    if (widget.Kind() == platform::WidgetKind::ScrollView) return;
    for (size_t i = 0; i < widget.ChildCount(); ++i)
        ExpectOnScreen(*widget.Child(i), screen);
}

TEST_F(MatchEndTest, TheScreensFitDesktopAndPhoneScreens) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1280, 720}, Size{1920, 1080}, Size{720, 1280}, Size{1080, 2340},
                            Size{2340, 1080}, Size{390, 844}, Size{844, 390}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        ui.Clear();
        ui.EndFrame();
        ui.SetScreenSize(size.width, size.height);
        const platform::Rect screen{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
        Start(/*userBatsFirst=*/true);
        ScoringInnings();
        ExpectOnScreen(*ui.Find("TargetScreen"), screen);
        ASSERT_TRUE(Tap("TargetScreen/Card/Continue"));
        DotInnings();
        ASSERT_TRUE(model->MatchOver());
        for (int page = 1; page <= 4; ++page) {
            SCOPED_TRACE(page);
            ASSERT_TRUE(Shown("GameOver/Card/Page" + std::to_string(page)));
            ExpectOnScreen(*ui.Find("GameOver"), screen);
            if (page == 4) {
                // The scorecard's every figure lies inside the page: nothing to scroll sideways for.
                const platform::Rect page4 = ui.Find("GameOver/Card/Page4/Card")->ScreenRect();
                for (const char* path :
                     {"Row0/Name", "Row0/Runs", "Row0/Balls", "Row0/SR", "Score", "Overs"}) {
                    const platform::Widget* w =
                        ui.Find(std::string("GameOver/Card/Page4/Card/Content/BattingCard/") + path);
                    ASSERT_NE(w, nullptr) << path;
                    EXPECT_TRUE(w->ActiveInHierarchy()) << path;
                    const platform::Rect r = w->ScreenRect();
                    EXPECT_GE(r.x, page4.x - 0.5f) << path;
                    EXPECT_LE(r.x + r.width, page4.x + page4.width + 0.5f) << path;
                }
            }
            if (page < 4) {
                ASSERT_TRUE(Tap("GameOver/Card/Buttons/Next"));
            }
        }
        ASSERT_TRUE(Tap("GameOver/Card/Buttons/Summary"));
        ExpectOnScreen(*ui.Find("MatchSummary"), screen);
        model.reset();
        results.reset();
        // The widgets outlive the screens that made them: a tap now does nothing.
        EXPECT_TRUE(ui.Tap("MatchSummary/Card/Continue"));
        EXPECT_TRUE(ui.Tap("GameOver/Card/Buttons/Replay"));
        EXPECT_EQ(menuLoads, 0);
    }
}

TEST_F(MatchEndTest, TheSummaryPageNamesTheBestPlayers) {
    Start(/*userBatsFirst=*/true);
    ScoringInnings();
    ASSERT_TRUE(Tap("TargetScreen/Card/Continue"));
    DotInnings();
    ASSERT_TRUE(Tap("GameOver/Card/Buttons/Summary"));
    ASSERT_TRUE(Shown("MatchSummary"));
    EXPECT_EQ(TextOf("MatchSummary/Card/Result"), "You won the match by 33 runs");
    EXPECT_EQ(TextOf("MatchSummary/Card/My/Team"), "LIONS");
    EXPECT_EQ(TextOf("MatchSummary/Card/My/Score"), "33/0 in 3.0 Overs");
    // The openers shared the runs: 4, 6 and the single's strike change decide who has what.
    const std::string top = TextOf("MatchSummary/Card/My/Batsman0/Figures");
    EXPECT_NE(top.find('*'), std::string::npos) << top;
    // The chasing side made no run: its batting list shows no rows (and no title), its bowlers do.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Shown("MatchSummary/Card/Opp/Batsman" + std::to_string(i))) << i;
    EXPECT_FALSE(Shown("MatchSummary/Card/Opp/BatsmanTitle"));
    EXPECT_TRUE(Shown("MatchSummary/Card/Opp/BowlerTitle"));
    // Every row shown names a player; the slots nobody fills are not shown.
    int shown = 0;
    for (const char* side : {"My", "Opp"})
        for (const char* list : {"Batsman", "Bowler"})
            for (int i = 0; i < 3; ++i) {
                const std::string row =
                    std::string("MatchSummary/Card/") + side + "/" + list + std::to_string(i);
                const std::string name = TextOf(row + "/Name");
                EXPECT_EQ(Shown(row), !name.empty()) << row;
                EXPECT_NE(name, "-") << row;
                shown += Shown(row);
            }
    EXPECT_GE(shown, 3) << "the scorer and the bowlers of both sides";
    EXPECT_NE(TextOf("MatchSummary/Card/ManOfTheMatch").find("Man of the Match: Lions Player"),
              std::string::npos);
    ASSERT_TRUE(Tap("MatchSummary/Card/Continue"));
    EXPECT_EQ(menuLoads, 1);
}

TEST_F(MatchEndTest, AWorldCupMatchIsRecordedAndALostFinalArmsTheFailurePopup) {
    tournament.stage = 3;
    Start(/*userBatsFirst=*/true, PlayMode::kWorldCup, /*oversIndex=*/3);
    // A short final: the user's side is all out for 0 and the opponents win off the first ball.
    for (int i = 0; i < 10; ++i) {
        cricket::DeliveryReport r;
        r.batsmanID = CONTROLLER::StrikerIndex;
        r.bowlerID = CONTROLLER::CurrentBowlerIndex;
        r.isWicket = 1;
        r.wicketType = 1;
        r.batsmanOut = CONTROLLER::StrikerIndex;
        ASSERT_TRUE(model->UpdateCurrentBall(r));
        headless->Pump(*model);
    }
    ASSERT_TRUE(Tap("TargetScreen/Card/Continue"));
    Ball(1);
    ASSERT_TRUE(model->MatchOver());
    EXPECT_EQ(tournament.recorded, "TIG WON by 10 wickets.");
    EXPECT_EQ(tournament.winner, 1);
    EXPECT_TRUE(tournament.failurePopup);
    EXPECT_EQ(cricket::menu::MenuState::screenToDisplay, "landingPage");
    EXPECT_FALSE(Shown("GameOver/Card/Buttons/Replay"));
    EXPECT_EQ(Stored("WCTeamsSelected"), 0);
    // A lost World Cup final on medium: 1000 x 1.2 result coins at 20 overs, and the final's 6000 XP.
    EXPECT_EQ(results->display().earnings.resultCoins, 1200);
    EXPECT_EQ(results->display().earnings.finalAward, 6000);
    EXPECT_EQ(Stored(prefkey::userXP), results->display().earnings.xp);
    EXPECT_GE(Stored(prefkey::userXP), 6000);
}

} // namespace
