/*
 * Checks the rules of the game model ball by ball: score texts, cards, strike, wickets,
 * milestones, maidens, the chase, confidence, saved counters and rebowl offers. Most tests start a
 * match on headless services, bowl through helpers such as Runs, Wide and Wicket, and compare the
 * model, the static CONTROLLER state and what the services recorded. Batting() and Bowling()
 * follow the innings, so tests that cross into the second one read the first side from TeamList by
 * index. Parameterised suites share one body over tables of cases, and a few plain tests call the
 * rule functions without a match.
 */
#include "core/records/play_mode.h"
#include "core/rules/scoring_rules.h"
#include "match_test_support.h"
#include "tests/common/log_capture.h"

#include <vector>

namespace cricket::testing {
namespace {

// Names parameterised cases after their `name` field.
struct CaseName {
    // A template lets one namer serve every case struct that has a `name`. GoogleTest puts the
    // result into the test's name, so names must be unique within a suite and hold no spaces or
    // punctuation.
    template <typename Info>
    std::string operator()(const Info& c) const {
        return c.param.name;
    }
};

// ---- Match and innings set-up

TEST_F(MatchTest, FreshMatchSetsUpTheFirstInningsAndAsksForTheFirstBall) {
    StartMatch();
    EXPECT_EQ(CONTROLLER::totalWickets, 10);
    EXPECT_EQ(CONTROLLER::totalOvers, 20);
    EXPECT_EQ(CONTROLLER::BattingTeamIndex, 0);
    EXPECT_EQ(CONTROLLER::BowlingTeamIndex, 1);
    EXPECT_EQ(CONTROLLER::BatTeamIndex, 0);
    EXPECT_EQ(CONTROLLER::BattingTeamName, "Home");
    EXPECT_EQ(model->PowerPlayOver, 6);
    EXPECT_EQ(model->SlogOverValue, 16);
    EXPECT_EQ(CONTROLLER::wickerKeeperIndex, 1);
    EXPECT_TRUE(model->AwaitingDelivery());
    EXPECT_EQ(services->ground.deliveriesAsked, 1);
    EXPECT_EQ(services->ground.batting, "user");
    EXPECT_EQ(services->ground.bowling, "computer");
    // The two openers are at the crease from the start, so they read "not out"; a batsman who has
    // not come in yet has an empty status.
    EXPECT_EQ(Bat(0).Status, "not out");
    EXPECT_EQ(Bat(1).Status, "not out");
    EXPECT_EQ(Bat(2).Status, "");
    EXPECT_EQ(model->ScoreStr, "0/0");
    EXPECT_EQ(model->OversStr, "0.0(20)");
    EXPECT_EQ(model->ExtraStr, "Extras 0");
    EXPECT_EQ(Batting().noofDRSLeft, 2);
    // The openers' loft meters come from the table by batting position.
    EXPECT_EQ(Batting().PlayerList[10].LoftMeterFillVal, 52);
}

TEST_F(MatchTest, ComputerBattingFirstSwapsTheSides) {
    StartMatch({.userBatsFirst = false});
    EXPECT_EQ(CONTROLLER::BattingTeamIndex, 1);
    EXPECT_EQ(CONTROLLER::BatTeamIndex, 1);
    EXPECT_EQ(services->ground.batting, "computer");
    EXPECT_EQ(services->ground.bowling, "user");
}

// The expected values agree with three tenths of the innings rounded down and four fifths rounded
// up: 5 overs give 1.5 -> 1 and 4, while 3 overs give 0.9 -> 0 and 2.4 -> 3.
TEST_F(MatchTest, PowerPlayAndSlogOversFollowTheInningsLength) {
    const struct {
        int overs, powerPlay, slog;
    } cases[] = {{20, 6, 16}, {50, 15, 40}, {10, 3, 8}, {5, 1, 4}, {3, 0, 3}, {30, 9, 24}};
    for (const auto& c : cases) {
        StartMatch({.overs = c.overs});
        EXPECT_EQ(model->PowerPlayOver, c.powerPlay) << c.overs;
        EXPECT_EQ(model->SlogOverValue, c.slog) << c.overs;
    }
}

TEST_F(MatchTest, StartOfMatchClearsBothTeamsWalkingEachTeamsOwnList) {
    // A longer opposing list must be cleared whole and a shorter one must not be overrun.
    StartMatch({.players = 11, .opponentPlayers = 13});
    EXPECT_EQ(Bowling().PlayerList.size(), 13u);
    Runs(4);
    // Index 12 exists only in the 13-player list. Leaving a figure there shows whether the next
    // start reaches the end of that list or stops at the other team's 11.
    Bowling().PlayerList[12].BowlerList.Wicket = 3;
    // A new model begins over the same services and the same static teams, so the old figures go
    // away only if BeginMatch clears them.
    model = std::make_unique<GameModel>(services->services(), random);
    model->BeginMatch();
    services->Pump(*model);
    EXPECT_EQ(Batting().currentMatchScores, 0);
    EXPECT_EQ(Bat(0).RunsScored, 0);
    EXPECT_EQ(Bowling().PlayerList[12].BowlerList.Wicket, 0);
    EXPECT_EQ(Bowling().PlayerList[12].LoftMeterFillVal, 52);
}

TEST_F(MatchTest, NoMatchStartsWithoutTwoUsableTeams) {
    testing_common::LogCapture log;
    CONTROLLER::ResetToDefaults();
    // One team is listed while the opponent's index is 1, just past the end of the list. The start
    // has to stop with a logged message and ask for no delivery.
    CONTROLLER::TeamList = {MakeTeam("Solo", 11)};
    CONTROLLER::myTeamIndex = 0;
    CONTROLLER::opponentTeamIndex = 1;
    services = std::make_unique<HeadlessMatch>();
    model = std::make_unique<GameModel>(services->services(), random);
    model->BeginMatch();
    services->Pump(*model);
    EXPECT_FALSE(model->AwaitingDelivery());
    EXPECT_TRUE(log.HasWarningOrError());
}

TEST_F(MatchTest, MissingServicesAreReportedAndNeverDereferenced) {
    testing_common::LogCapture log;
    CONTROLLER::ResetToDefaults();
    // The teams and overs are valid here, so the empty set of services is what stops the start.
    CONTROLLER::TeamList = {MakeTeam("Home", 11), MakeTeam("Away", 11)};
    CONTROLLER::myTeamIndex = 0;
    CONTROLLER::opponentTeamIndex = 1;
    CONTROLLER::Overs[0] = 5;
    GameModel bare(MatchServices{}, random);
    bare.BeginMatch();
    EXPECT_TRUE(log.Contains("incomplete set of services"));
}

// ---- Delivery sequences: score texts, ball-list tokens, strike and cards

struct Delivery {
    // Selects the fixture helper that bowls the delivery; the two numbers below change their
    // meaning with it.
    enum Kind { Run, Wide, NoBall, Bye } kind;
    // Runs off the bat for Run and NoBall. For Bye it is a flag, where 1 passes true as the second
    // argument of Byes, and Wide ignores it.
    int runs;
    // The extras of a Wide, NoBall or Bye, including the penalty run of the first two. Run ignores
    // it.
    int extra;
};

struct SequenceCase {
    const char* name;
    std::vector<Delivery> deliveries;
    const char* score;
    const char* overs;
    // One entry per delivery, legal or not, written as the score text, a bar and the extra mark,
    // which is a space when there is none.
    std::vector<const char*> tokens;
    // The player indexes at the two ends after the last delivery, with any swap at the end of an
    // over already made.
    int striker;
    int nonStriker;
};
// GoogleTest finds this overload through the struct's namespace and prints the case's name in
// messages instead of its raw bytes.
void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

class DeliverySequenceTest : public MatchTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(DeliverySequenceTest, GivesTheExpectedTextsTokensAndStrike) {
    StartMatch();
    const SequenceCase& c = GetParam();
    for (const Delivery& d : c.deliveries) {
        switch (d.kind) {
        case Delivery::Run:
            Runs(d.runs);
            break;
        case Delivery::Wide:
            Wide(d.extra);
            break;
        case Delivery::NoBall:
            NoBall(d.runs, d.extra);
            break;
        case Delivery::Bye:
            Byes(d.extra, d.runs == 1);
            break;
        }
    }
    EXPECT_EQ(model->ScoreStr, c.score);
    EXPECT_EQ(model->OversStr, c.overs);
    std::vector<std::string> tokens;
    // Both parts are joined into one string so that a mismatch shows the score and the extra mark
    // together.
    for (const auto& t : services->scorecards.ballLog)
        tokens.push_back(std::string(t.Score()) + "|" + std::string(t.ExtraInfo()));
    // The expected tokens are turned into strings because comparing const char pointers would
    // compare addresses, not text.
    EXPECT_EQ(tokens, std::vector<std::string>(c.tokens.begin(), c.tokens.end()));
    EXPECT_EQ(CONTROLLER::StrikerIndex, c.striker);
    EXPECT_EQ(CONTROLLER::NonStrikerIndex, c.nonStriker);
}

// FirstOverWithExtras adds up as 1 + 4 + 1 + 3 + 0 + 1 + 0 + 1 = 11, with six legal balls. Its
// three singles and the end of the over make four swaps, so player 0 is back on strike. A wide's
// token leaves out the penalty run, so five wides read "4|wd", and a no-ball's token shows the
// runs off the bat.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DeliverySequenceTest,
    ::testing::Values(
        SequenceCase{"FirstOverWithExtras",
                     {{Delivery::Run, 1, 0},
                      {Delivery::Run, 4, 0},
                      {Delivery::Wide, 0, 1},
                      {Delivery::NoBall, 2, 1},
                      {Delivery::Run, 0, 0},
                      {Delivery::Run, 1, 0},
                      {Delivery::Run, 0, 0},
                      {Delivery::Run, 1, 0}},
                     "11/0",
                     "1.0(20)",
                     {"1| ", "4| ", "0|wd", "2|nb", "0| ", "1| ", "0| ", "1| "},
                     0,
                     1},
        // A single off the sixth ball swaps for the run and again for the over: its taker faces next.
        SequenceCase{"SingleOffTheLastBall",
                     {{Delivery::Run, 0, 0},
                      {Delivery::Run, 0, 0},
                      {Delivery::Run, 0, 0},
                      {Delivery::Run, 0, 0},
                      {Delivery::Run, 0, 0},
                      {Delivery::Run, 1, 0}},
                     "1/0",
                     "1.0(20)",
                     {"0| ", "0| ", "0| ", "0| ", "0| ", "1| "},
                     0,
                     1},
        SequenceCase{"ThreeRotatesFiveDoesNot",
                     {{Delivery::Run, 3, 0}, {Delivery::Run, 5, 0}},
                     "8/0",
                     "0.2(20)",
                     {"3| ", "5| "},
                     1,
                     0},
        SequenceCase{"WideToTheBoundary", {{Delivery::Wide, 0, 5}}, "5/0", "0.0(20)", {"4|wd"}, 0, 1},
        SequenceCase{"IllegalFirstDeliveriesNeverEndTheOver",
                     {{Delivery::NoBall, 0, 2}, {Delivery::NoBall, 2, 1}, {Delivery::Wide, 0, 1}},
                     "6/0",
                     "0.0(20)",
                     {"0|nb", "2|nb", "0|wd"},
                     0,
                     1},
        SequenceCase{"ByesAndMissedCatchByes",
                     {{Delivery::Bye, 0, 2}, {Delivery::Bye, 1, 4}, {Delivery::Bye, 0, 4}},
                     "10/0",
                     "0.3(20)",
                     {"2| ", "4|b", "4| "},
                     0,
                     1}),
    CaseName());

// The six deliveries make 1 + 4 + 1 + 3 + 0 + 2 = 11 runs, of which 1 wide, 1 no-ball and 2 byes
// are the 4 extras. Four of them are legal. A batsman's balls include the no-ball but not the
// wide, while the bowler's count leaves out both.
TEST_F(MatchTest, CardsCountBallsRunsAndExtrasByTheirOwnRules) {
    StartMatch();
    CONTROLLER::CurrentBowlerIndex = 7;
    Runs(1);      // striker 0: 1 off 1
    Runs(4);      // striker 1: 4 off 1
    Wide(1);      // nobody faces it
    NoBall(2, 1); // striker 1: 6 off 2
    Runs(0);      // striker 1: 6 off 3
    Byes(2);      // striker 1 faces: 6 off 4
    EXPECT_EQ(Bat(0).RunsScored, 1);
    EXPECT_EQ(Bat(0).BallsPlayed, 1);
    EXPECT_EQ(Bat(1).RunsScored, 6);
    EXPECT_EQ(Bat(1).BallsPlayed, 4);
    EXPECT_EQ(Bat(1).Fours, 1);
    EXPECT_EQ(Batting().currentMatchScores, 11);
    EXPECT_EQ(Batting().currentMatchExtras, 4);
    // The breakdown the card shows adds up to the extras.
    EXPECT_EQ(Batting().currentMatchWideBall, 1);
    EXPECT_EQ(Batting().currentMatchNoball, 1);
    EXPECT_EQ(Batting().currentMatchbyes, 2);
    EXPECT_EQ(Batting().currentMatchBalls, 4);
    EXPECT_EQ(Bowl(7).BallsBowled, 4);
    // The bowler's card is charged with the whole 11, byes included.
    EXPECT_EQ(Bowl(7).RunsGiven, 11);
    // currentBall is the zero-based index of the last legal ball, so four legal balls give 3.
    EXPECT_EQ(model->currentBall, 3);
    EXPECT_EQ(model->runsScoredInOver, 11);
    EXPECT_EQ(CONTROLLER::WideInAOver, 1);
    EXPECT_EQ(CONTROLLER::DotInAOver, 1);
    EXPECT_EQ(Batting().ballUpdate[0], "1");
    EXPECT_EQ(Batting().ballUpdate[3], "2");
    // The saved text joins the legal balls of the over: 1, 4, 0 and the two byes. The wide and the
    // no-ball leave no entry.
    EXPECT_EQ(model->saveState.ballUpdate, "1402");
    // Partnership balls count legal balls and no-balls.
    EXPECT_EQ(Bat(1).currPatnerShipBalls, 4);
    EXPECT_EQ(CONTROLLER::totalFours, 1);
    EXPECT_EQ(model->ExtraStr, "Extras 4");
}

// The four go to the batsman and the penalty run to the extras. He is also charged with a ball
// faced, although the over does not advance.
TEST_F(MatchTest, NoBallForFourMakesTheNextDeliveryAFreeHit) {
    StartMatch();
    NoBall(4, 1);
    EXPECT_EQ(LastToken(), "4|nb");
    EXPECT_EQ(Bat(0).RunsScored, 4);
    EXPECT_EQ(Bat(0).BallsPlayed, 1);
    EXPECT_EQ(Batting().currentMatchExtras, 1);
    EXPECT_TRUE(CONTROLLER::isFreeHitBall);
    EXPECT_EQ(CONTROLLER::noBallFacedBatsmanId, 0);
    // No boundary animation on a no-ball.
    EXPECT_EQ(services->presentation.boundaryAnimations, 0);
    // A legal ball uses up the free hit, even without a run.
    Runs(0);
    EXPECT_FALSE(CONTROLLER::isFreeHitBall);
}

TEST_F(MatchTest, OverEndSwapsStrikeStartsANewOverAndCountsIt) {
    StartMatch();
    // Compared as a difference so that a summary already shown during the start does not matter.
    const int cardsBefore = services->scorecards.summariesShown;
    Dots(5);
    Runs(2);
    // -1 means that no legal ball of the new over has been bowled yet. Two runs keep the strike,
    // so the change to player 1 comes from the end of the over alone.
    EXPECT_EQ(model->currentBall, -1);
    EXPECT_EQ(CONTROLLER::StrikerIndex, 1);
    EXPECT_EQ(services->ground.oversStarted, 1);
    EXPECT_EQ(services->scorecards.summariesShown, cardsBefore + 1);
    EXPECT_EQ(model->CounterPerOversPlayed, 1);
    EXPECT_EQ(services->rewards.kitProgress[1], 1);
    EXPECT_TRUE(services->scorecards.overBalls.empty());
    EXPECT_TRUE(model->AwaitingDelivery());
    for (const auto& text : Batting().ballUpdate)
        EXPECT_TRUE(text.empty());
}

// Each report breaks one rule: 11 is one past the last index of an 11-player team, -1 lies before
// the first, 40 names a dismissed batsman who does not exist, and -3 is no possible run count.
// Refusal has to come before any figure changes, so score and balls stay at 0.
TEST_F(MatchTest, ReportsThatDoNotFitTheTeamsAreRefusedAndChangeNothing) {
    StartMatch();
    testing_common::LogCapture log;
    DeliveryReport bad = Report(1);
    bad.batsmanID = 11;
    EXPECT_FALSE(model->UpdateCurrentBall(bad));
    bad = Report(1);
    bad.bowlerID = -1;
    EXPECT_FALSE(model->UpdateCurrentBall(bad));
    bad = Report(1);
    bad.isWicket = 1;
    bad.batsmanOut = 40;
    EXPECT_FALSE(model->UpdateCurrentBall(bad));
    bad = Report(-3);
    EXPECT_FALSE(model->UpdateCurrentBall(bad));
    EXPECT_EQ(Batting().currentMatchScores, 0);
    EXPECT_EQ(Batting().currentMatchBalls, 0);
    EXPECT_TRUE(log.Contains("delivery report ignored"));
    // Nor is a report taken while no delivery is being bowled.
    Runs(1);
    EXPECT_TRUE(Runs(1));
    model->gameQuit = false;
}

// ---- Run rates

TEST_F(MatchTest, RunRatesAreTruncatedToHundredths) {
    StartMatch();
    EXPECT_EQ(model->GetOverStr(), "0.0");
    // A value that no score here would produce, to show that with 0 balls the rate is neither
    // recomputed nor divided by zero.
    CONTROLLER::RunRate = 3.5f;
    model->GetOverStr();
    EXPECT_EQ(CONTROLLER::RunRate, 3.5f) << "no balls: the rate is left as it was";
    const struct {
        int runs, balls;
        float rate;
    } cases[] = {{7, 3, 14.0f}, {10, 7, 8.57f}, {1, 6, 1.0f}, {2, 9, 1.33f}, {200, 119, 10.08f}};
    // GetOverStr is called for its side effect of writing RunRate. 10 runs off 7 balls are 60 / 7
    // = 8.571, cut to 8.57, and 200 off 119 are 10.084, cut to 10.08.
    for (const auto& c : cases) {
        Batting().currentMatchScores = c.runs;
        Batting().currentMatchBalls = c.balls;
        model->GetOverStr();
        EXPECT_FLOAT_EQ(CONTROLLER::RunRate, c.rate) << c.runs << "/" << c.balls;
    }
    EXPECT_EQ(RateInHundredths(10, 7), 857);
    EXPECT_EQ(RateInHundredths(0, 0), 0);
}

TEST_F(MatchTest, RequiredRateInTheChase) {
    StartMatch({.overs = 10});
    CONTROLLER::currentInnings = 1;
    CONTROLLER::TargetToChase = 101;
    Batting().currentMatchScores = 40;
    Batting().currentMatchBalls = 31; // 29 left, 61 needed: 12.6206...
    // 31 balls are five overs and one ball. The required rate is 61 x 6 / 29 = 12.62 after
    // truncation. Of 10 overs, the power play covers the first 3 and the slog overs start after 8,
    // so neither is on.
    EXPECT_EQ(model->GetOverStr(), "5.1");
    EXPECT_FLOAT_EQ(CONTROLLER::ReqRunRate, 12.62f);
    EXPECT_FALSE(CONTROLLER::PowerPlay);
    EXPECT_FALSE(CONTROLLER::SlogOvers);
    // 48 balls are exactly 8 overs, the first point at which the slog overs of a 10-over innings
    // are on.
    Batting().currentMatchBalls = 48;
    model->GetOverStr();
    EXPECT_TRUE(CONTROLLER::SlogOvers);
}

// ---- Wickets

struct DismissalCase {
    const char* name;
    int wicketType;
    int catcher; // field position; FieldersArray maps it to a player id
    // The text in front of the bowler's name; empty stands for a dismissal whose status is the
    // bare word "out".
    const char* status;
    // Whether the wicket goes onto the bowler's card and into his run of consecutive wickets.
    bool credited;
};
void PrintTo(const DismissalCase& c, std::ostream* os) {
    *os << c.name;
}

class DismissalTest : public MatchTest, public ::testing::WithParamInterface<DismissalCase> {};

TEST_P(DismissalTest, StatusTextAndBowlerCredit) {
    StartMatch({.userBatsFirst = false});
    const DismissalCase& c = GetParam();
    CONTROLLER::CurrentBowlerIndex = 4;
    // This mapping is what turns a catch at position 8 into "c & b": the model compares player
    // ids, not field positions.
    CONTROLLER::FieldersArray[8] = 4; // the fielder at position 8 is the bowler himself
    const std::string bowlerName = Bowling().PlayerList[4].ScoreboardName;
    Wicket(c.wicketType, 0, c.catcher);
    const std::string expected = c.status[0] == '\0' ? "" : std::string(c.status);
    // The bowler's name is added for credited dismissals with codes 1 to 6. A run out has no name
    // after it, and code 9 falls back to "out" while the bowler still gets the wicket.
    EXPECT_EQ(Bat(0).Status,
              expected.empty()
                  ? "out"
                  : expected + (c.credited && c.wicketType >= 1 && c.wicketType <= 6 ? bowlerName : ""));
    EXPECT_EQ(Bowl(4).Wicket, c.credited ? 1 : 0);
    EXPECT_EQ(Bowl(4).WicketsInBallCount, c.credited ? 1 : 0);
    EXPECT_EQ(model->WicketsInOver, c.credited ? 1 : 0);
    EXPECT_EQ(Batting().currentMatchWickets, 1);
    EXPECT_EQ(model->ScoreStr, "0/1");
    EXPECT_EQ(LastToken(), "W| ");
    EXPECT_EQ(Batting().ballUpdate[0], "W");
    // Players 0 and 1 opened, so the first wicket brings in player 2 as "not out" and moves
    // NewBatsmanIndex there.
    EXPECT_EQ(Bat(2).Status, "not out");
    EXPECT_EQ(model->NewBatsmanIndex, 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DismissalTest,
                         ::testing::Values(DismissalCase{"Bowled", kBowled, 5, "b ", true},
                                           DismissalCase{"Lbw", kLegBeforeWicket, 5, "lbw ", true},
                                           DismissalCase{"Caught", kCaught, 5, "ct off b ", true},
                                           DismissalCase{"CaughtAndBowled", kCaught, 8, "c & b ", true},
                                           DismissalCase{"RunOut", kRunOut, 0, "run out", false},
                                           DismissalCase{"CaughtBehind", kCaughtBehind, 5, "ct behind b ",
                                                         true},
                                           DismissalCase{"Stumped", kStumped, 5, "st, b ", true},
                                           DismissalCase{"UnknownCode", 9, 5, "", true}),
                         CaseName());

struct EndCase {
    const char* name;
    int wicketType;
    bool strikerOut;
    // For the run outs it selects the end where the wicket fell: 0 is the striker's end and 1 the
    // other.
    int catcher;
    // It matters in the two catches: 3 goes with batsmen who had not crossed, -2 with batsmen who
    // had.
    float strikerZ;
    int striker, nonStriker; // after the wicket; 0 and 1 batted, 2 comes in
};
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class NewBatsmanEndTest : public MatchTest, public ::testing::WithParamInterface<EndCase> {};

// The incoming player 2 takes the end where the wicket fell and the survivor keeps the other. When
// the striker is run out at the far end, player 1 is therefore on strike and 2 stands opposite;
// when a catch is taken after the batsmen crossed, the result is the same.
TEST_P(NewBatsmanEndTest, IncomingBatsmanTakesTheRightEnd) {
    StartMatch({.userBatsFirst = false});
    const EndCase& c = GetParam();
    Wicket(c.wicketType, c.strikerOut ? 0 : 1, c.catcher, c.strikerZ);
    EXPECT_EQ(CONTROLLER::StrikerIndex, c.striker);
    EXPECT_EQ(CONTROLLER::NonStrikerIndex, c.nonStriker);
    EXPECT_EQ(services->presentation.newBatsmen, 1);
}

INSTANTIATE_TEST_SUITE_P(Ends, NewBatsmanEndTest,
                         ::testing::Values(EndCase{"Bowled", kBowled, true, 5, 0, 2, 1},
                                           EndCase{"CaughtNotCrossed", kCaught, true, 5, 3.0f, 2, 1},
                                           EndCase{"CaughtCrossed", kCaught, true, 5, -2.0f, 1, 2},
                                           EndCase{"RunOutStrikerAtStrikersEnd", kRunOut, true, 0, 0, 2, 1},
                                           EndCase{"RunOutNonStrikerAtStrikersEnd", kRunOut, false, 0, 0, 2,
                                                   0},
                                           EndCase{"RunOutStrikerAtOtherEnd", kRunOut, true, 1, 0, 1, 2},
                                           EndCase{"RunOutNonStrikerAtOtherEnd", kRunOut, false, 1, 0, 0, 2}),
                         CaseName());

// The keeper's edge allowance is the innings': the side batting second starts with all of it, in a limited-
// overs match as in a test.
TEST_F(MatchTest, TheEdgeAllowanceStartsAgainWithTheSecondInnings) {
    StartMatch({.overs = 2, .userBatsFirst = false});
    // Written after the start, so that only the change of innings can remove it. The 12 singles
    // below are the whole 2 overs.
    services->profile.SetInt("perMatchEdgeCount0", 4);
    for (int i = 0; i < 12; ++i)
        Runs(1);
    ASSERT_EQ(CONTROLLER::currentInnings, 1);
    EXPECT_FALSE(services->profile.HasKey("perMatchEdgeCount0"));
}

// The three by player 0 changes the strike and player 1 adds two, so he falls at 5 with 2 runs in
// the partnership. The innings is 50 overs long so that ten wickets end it well before the balls
// run out, and the target is 5 + 1 = 6.
TEST_F(MatchTest, FallOfWicketsPartnershipsAndAllOut) {
    StartMatch({.overs = 50, .userBatsFirst = false});
    Runs(3);
    Runs(2);
    EXPECT_EQ(Bat(1).currPatnerShipRuns, 2);
    Wicket(kBowled); // striker 1 out at 5
    EXPECT_EQ(Bat(1).FOW, 5);
    EXPECT_EQ(Bat(1).currPatnerShipRuns, 0);
    EXPECT_EQ(Bat(0).currPatnerShipRuns, 0);
    for (int i = 0; i < 9; ++i)
        Wicket(kBowled);
    EXPECT_EQ(CONTROLLER::TeamList[1].currentMatchWickets, 10);
    // The second innings starts: the target screen was shown and the user now bats.
    EXPECT_EQ(services->results.targetScreens, 1);
    EXPECT_EQ(CONTROLLER::TargetToChase, 6);
    EXPECT_EQ(CONTROLLER::currentInnings, 1);
    EXPECT_EQ(CONTROLLER::BattingTeamIndex, 0);
    EXPECT_TRUE(model->AwaitingDelivery());
    // Every batsman of the first innings has a status and the last man is not out.
    const TeamInfo& first = CONTROLLER::TeamList[1];
    for (size_t i = 0; i < first.PlayerList.size(); ++i)
        EXPECT_FALSE(first.PlayerList[i].BatsmanList.Status.empty()) << i;
    int notOut = 0;
    for (const auto& p : first.PlayerList)
        notOut += p.BatsmanList.Status == "not out";
    EXPECT_EQ(notOut, 1);
}

// The bowler is set by hand before each of his overs. His wicket on the last ball of the first
// over and the next two wickets form the hat-trick, with the six dots of bowler 5 in between
// leaving his count alone.
TEST_F(MatchTest, HatTricksCountConsecutiveDeliveriesOfOneBowlerAcrossOvers) {
    StartMatch({.userBatsFirst = false});
    CONTROLLER::CurrentBowlerIndex = 3;
    Dots(5);
    Wicket(kBowled); // last ball of the first over
    CONTROLLER::CurrentBowlerIndex = 5;
    Dots(6);
    CONTROLLER::CurrentBowlerIndex = 3;
    Wicket(kStumped);
    EXPECT_TRUE(CONTROLLER::HattrickBall);
    Wicket(kCaught);
    // The recorded value is 2 for an ordinary wicket and 3 for the one that completes the
    // hat-trick.
    EXPECT_EQ(services->presentation.wicketAnimations, (std::vector<int>{2, 2, 3}));
    EXPECT_EQ(Bowl(3).WicketsInBallCount, 3);
    EXPECT_EQ(Bowl(3).Wicket, 3);
}

TEST_F(MatchTest, RunOutOrADeliveryWithoutAWicketBreaksAHatTrick) {
    StartMatch({.userBatsFirst = false});
    CONTROLLER::CurrentBowlerIndex = 3;
    Wicket(kBowled);
    Wicket(kRunOut, -1, 0);
    Wicket(kBowled);
    Wicket(kBowled);
    // Had the run out left the streak alone, the last wicket would be the bowler's third in a row
    // and its value would be 3.
    EXPECT_EQ(services->presentation.wicketAnimations, (std::vector<int>{2, 2, 2, 2}));
    Runs(0);
    EXPECT_EQ(Bowl(3).WicketsInBallCount, 0);
    EXPECT_FALSE(CONTROLLER::HattrickBall);
}

// ---- Milestones

TEST_F(MatchTest, CelebrationsAtFiftyHundredAndEachFiftyAfter) {
    StartMatch({.overs = 50});
    auto& striker = Batting().PlayerList[0];
    // Sets the score just below a milestone and returns only the celebrations of that one
    // delivery. The ends are put back before and after it, because odd runs or the end of an over
    // would otherwise give the next call another striker.
    const auto celebrateFrom = [&](int before, int runs) {
        striker.BatsmanList.RunsScored = before;
        services->presentation.celebrations.clear();
        CONTROLLER::StrikerIndex = 0;
        CONTROLLER::NonStrikerIndex = 1;
        Runs(runs);
        CONTROLLER::StrikerIndex = 0;
        CONTROLLER::NonStrikerIndex = 1;
        return services->presentation.celebrations;
    };
    // The calls from here on depend on their order, since each starts with the milestone flags
    // left by the one before. 48 + 4 = 52 celebrates the fifty and sets the first flag.
    auto shown = celebrateFrom(48, 4);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, "halfcentury");
    EXPECT_TRUE(striker.reachedHalfCentury);
    EXPECT_EQ(model->CounterFifty, 1);
    shown = celebrateFrom(97, 4);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, "century");
    EXPECT_TRUE(striker.reachedCentury);
    // 148 + 4 = 152 is celebrated as a century again and sets scoredHundredPlus, which then keeps
    // 153 quiet.
    shown = celebrateFrom(148, 4);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, "century");
    EXPECT_TRUE(striker.scoredHundredPlus);
    EXPECT_TRUE(celebrateFrom(152, 1).empty()) << "only once per milestone";
    celebrateFrom(156, 4); // 160: ten past 150 releases the flag
    EXPECT_FALSE(striker.scoredHundredPlus);
    // The flag released at 160 lets 201 celebrate once more.
    shown = celebrateFrom(199, 2);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, "century");
    // The counter takes the first hundred and not the later celebrations at 152 and 201.
    EXPECT_EQ(model->CounterCentury, 1);
}

// 46 + 10 = 56 jumps over the window of 50 to 55 in which a fifty is celebrated. The flag is still
// set, so a later ball cannot celebrate it belatedly.
TEST_F(MatchTest, BoundaryPlusOverthrowsPastTheWindowReachesFiftyWithoutCelebration) {
    StartMatch();
    Batting().PlayerList[0].BatsmanList.RunsScored = 46;
    DeliveryReport r = Report(10);
    r.isBoundary = true;
    Deliver(r);
    EXPECT_TRUE(services->presentation.celebrations.empty());
    EXPECT_TRUE(Batting().PlayerList[0].reachedHalfCentury);
}

// A milestone is due from its score up to five runs past it, so 55 counts and 56 does not,
// provided its flag is not yet set. That is why 50 with the half-century flag and 152 with the
// hundred-plus flag give nothing.
TEST(CelebrationRuleTest, WindowsAfterEachMilestone) {
    const struct {
        int runs;
        bool half, century, hundredPlus, due;
    } cases[] = {
        {49, false, false, false, false}, {50, false, false, false, true}, {55, false, false, false, true},
        {56, false, false, false, false}, {100, true, false, false, true}, {105, true, false, false, true},
        {106, true, false, false, false}, {150, true, true, false, true},  {152, true, true, true, false},
        {200, true, true, false, true},   {205, true, true, false, true},  {206, true, true, false, false},
        {120, true, true, false, false},  {50, true, false, false, false}};
    for (const auto& c : cases)
        EXPECT_EQ(CelebrationDue(c.runs, c.half, c.century, c.hundredPlus), c.due) << c.runs;
    // The release comes ten runs past a fifty above the hundred: 160 releases, 159 is one short,
    // and 60 belongs to the first fifty, which has its own flag.
    EXPECT_TRUE(HundredPlusReleased(160));
    EXPECT_FALSE(HundredPlusReleased(159));
    EXPECT_FALSE(HundredPlusReleased(60));
}

// ---- Maidens

TEST_F(MatchTest, SixDotBallsAreAMaidenForTheCurrentBowler) {
    StartMatch({.userBatsFirst = false});
    CONTROLLER::CurrentBowlerIndex = 6;
    Dots(3);
    // A wicket ball concedes nothing, so with three dots before it and two after it the over is a
    // maiden, and a wicket maiden for the achievement.
    Wicket(kBowled);
    Dots(2);
    EXPECT_EQ(Bowl(6).Maiden, 1);
    EXPECT_EQ(model->CounterMaiden, 1);
    EXPECT_EQ(services->rewards.advanced[static_cast<size_t>(MatchAchievement::WicketMaiden)], 1);
    Dots(5);
    Wide();
    Runs(0);
    EXPECT_EQ(Bowl(6).Maiden, 1) << "a wide costs the maiden";
}

TEST_F(MatchTest, AnOverCutShortByAllOutIsNoMaiden) {
    StartMatch({.userBatsFirst = false});
    CONTROLLER::CurrentBowlerIndex = 2;
    for (int i = 0; i < 9; ++i) {
        // At i = 6 the second over begins, and the bowler is set again so that both overs go onto
        // the card of player 2.
        if (i % 6 == 0 && i > 0) CONTROLLER::CurrentBowlerIndex = 2;
        Wicket(kBowled);
    }
    // Nine wickets: the first over (6 wickets) was a wicket maiden.
    EXPECT_EQ(Bowl(2).Maiden, 1);
    // Wickets seven to nine were the first three balls of this over and the dot is the fourth. The
    // over concedes nothing but ends after five balls, so the maiden count stays at 1.
    Runs(0);
    Wicket(kBowled); // all out on the fifth ball of the second over
    EXPECT_EQ(Batting().currentMatchWickets, 0) << "the second innings has begun";
    EXPECT_EQ(CONTROLLER::TeamList[1].currentMatchWickets, 10);
    // The bowlers of the first innings belong to team 0, which is batting by now, so the card is
    // read by index.
    EXPECT_EQ(CONTROLLER::TeamList[0].PlayerList[2].BowlerList.Maiden, 1);
}

// ---- The chase

TEST_F(MatchTest, ChaseWonOffANoBallEndsTheMatchWithoutAnOverSwap) {
    StartMatch({.overs = 3, .userBatsFirst = false});
    Runs(4);
    Runs(3);
    // Two scoring balls and 16 dots are the 18 balls of 3 overs. The 7 runs set the target of 8.
    for (int i = 0; i < 16; ++i)
        Runs(0); // 18 legal balls in all
    ASSERT_EQ(CONTROLLER::currentInnings, 1);
    EXPECT_EQ(CONTROLLER::TargetToChase, 8);
    Runs(6);
    Dots(5);
    EXPECT_EQ(model->ScoreStr, "6/0");
    // currentBall is -1 after a finished over and stays -1 through an illegal first delivery. The
    // value alone therefore cannot tell the two situations apart, which is why the strike is
    // compared before and after the winning ball.
    ASSERT_EQ(model->currentBall, -1);
    const int striker = CONTROLLER::StrikerIndex;
    const int deletes = services->save.deletes;
    // The two extras lift 6 to the target of 8 without a legal ball, so the overs text stays at
    // 1.0.
    NoBall(0, 2); // the first delivery of the over: a no-ball and a bye
    EXPECT_TRUE(model->inningsCompleted);
    EXPECT_TRUE(model->MatchOver());
    EXPECT_EQ(model->ScoreStr, "8/0");
    EXPECT_EQ(model->OversStr, "1.0(3)");
    EXPECT_EQ(model->currentBall, -1);
    EXPECT_EQ(CONTROLLER::StrikerIndex, striker) << "no over was completed";
    EXPECT_GT(services->save.deletes, deletes);
    EXPECT_EQ(services->results.gameOvers, 1);
    EXPECT_FALSE(model->AwaitingDelivery());
}

TEST_F(MatchTest, InningsEndsAfterItsLastLegalBall) {
    StartMatch({.overs = 3});
    // 17 singles leave one legal ball. The wide adds a run but does not use it, and the two that
    // follow are the 18th ball, which closes the innings.
    for (int i = 0; i < 17; ++i)
        Runs(1);
    EXPECT_EQ(CONTROLLER::currentInnings, 0);
    Wide();
    EXPECT_EQ(CONTROLLER::currentInnings, 0);
    Runs(2);
    EXPECT_EQ(CONTROLLER::currentInnings, 1);
    EXPECT_EQ(CONTROLLER::TargetToChase, 17 + 1 + 2 + 1);
    EXPECT_EQ(CONTROLLER::TeamList[0].currentMatchBalls, 18);
    EXPECT_EQ(model->OversStr, "0.0(3)");
}

// ---- Confidence

TEST(ConfidenceRuleTest, RiseFallAndLimits) {
    const struct {
        float current, inc;
        int overs, runs;
        float expected;
    } rises[] = {
        {5.0f, 0.5f, 20, 1, 5.25f},  // 0.5 x 10/20
        {5.0f, 0.5f, 5, 4, 5.4f},    // 0.5 x 4/5
        {5.0f, 0.5f, 20, 0, 4.95f},  // dot ball: exactly -0.05, whatever the length
        {5.0f, 0.5f, 3, 0, 4.95f},   //
        {9.9f, 0.5f, 20, 6, 10.0f},  // a six that reaches the top counts
        {5.0f, 0.5f, 20, 6, 5.0f},   // one that does not leaves it
        {0.02f, 0.5f, 20, 0, 0.0f},  // never below 0
        {12.0f, 0.5f, 20, 6, 10.0f}, // never above 10
    };
    for (const auto& c : rises)
        EXPECT_NEAR(RaisedConfidence(c.current, c.inc, c.overs, c.runs), c.expected, 1e-5f) << c.current;
    // The fall also shrinks with the length of the match: 0.5 x 10 / 20 = 0.25 over 20 overs, and
    // 0.2 over 5.
    EXPECT_NEAR(LoweredConfidence(5.0f, 0.5f, 20), 4.75f, 1e-5f);
    EXPECT_NEAR(LoweredConfidence(5.0f, 0.5f, 5), 4.8f, 1e-5f);
    EXPECT_EQ(LoweredConfidence(0.1f, 5.0f, 5), 0.0f);
    // With the overs taken as 1, the rise is 0.5 x 4 / 1 = 2, which gives 7.
    EXPECT_EQ(RaisedConfidence(5.0f, 0.5f, 0, 1), 7.0f) << "no overs is taken as one, never a division by 0";
}

// The step is 30 divided by a table entry, times the runs, rounded up. Medium uses 6 at overs
// index 0, so a single gives 5, and 9 at index 2, so a single gives 3.33 -> 4. A six gives 0, a
// beaten batsman loses 1, and an unknown difficulty still finds an entry: 30 / 12 = 2.5 -> 3.
TEST(ConfidenceRuleTest, LoftMeterStep) {
    const std::array<std::array<float, 3>, 3> table{{{4, 6, 8}, {6, 9, 12}, {8, 12, 16}}};
    EXPECT_EQ(LoftMeterStep(1, false, "medium", 0, table), 5);
    EXPECT_EQ(LoftMeterStep(4, false, "medium", 1, table), 20);
    EXPECT_EQ(LoftMeterStep(6, false, "medium", 0, table), 0);
    EXPECT_EQ(LoftMeterStep(0, true, "hard", 5, table), -1);
    EXPECT_EQ(LoftMeterStep(0, false, "hard", 5, table), 0);
    // Guards the rounding up: a tiny floating-point excess over 10 must not turn the step into 11.
    EXPECT_EQ(LoftMeterStep(3, false, "medium", 2, table), 10) << "30 / 9 x 3 is exactly 10";
    EXPECT_EQ(LoftMeterStep(1, false, "medium", 2, table), 4);
    EXPECT_EQ(LoftMeterStep(1, false, "unknown", 4, table), 3);
}

// The dot takes 0.05 off the starting 5, the wide changes nothing, and the explicit decrease takes
// the 0.25 that belongs to 20 overs, ending at 4.7.
TEST_F(MatchTest, ConfidenceMovesForTheUsersBatsmanOnLegalBallsOnly) {
    StartMatch();
    auto& striker = Batting().PlayerList[0];
    Runs(0);
    EXPECT_NEAR(striker.ConfidenceVal, 4.95f, 1e-5f);
    CONTROLLER::StrikerIndex = 0;
    Wide();
    EXPECT_NEAR(striker.ConfidenceVal, 4.95f, 1e-5f);
    CONTROLLER::StrikerIndex = 0;
    model->DecreaseConfidenceLevel();
    EXPECT_NEAR(striker.ConfidenceVal, 4.7f, 1e-5f);
}

// ---- Streaks and counters kept in the profile

TEST_F(MatchTest, StreaksAndCountersAreSavedPerModeAndClearedAtANewMatch) {
    // The saved keys begin with "1" in this mode, while the tests in the default mode find theirs
    // under "0", so two modes do not overwrite each other's counters.
    StartMatch({.userBatsFirst = false, .mode = PlayMode::kT20Tournament});
    Runs(6);
    Runs(6);
    Runs(0);
    Wicket(kBowled);
    Wicket(kCaught);
    const platform::PrefStore& store = services->ownStore;
    EXPECT_EQ(store.GetInt("1CounterOppSix"), 2);
    EXPECT_EQ(store.GetInt("1CounterDot"), 1);
    EXPECT_EQ(store.GetInt("1CounterWicketBowled"), 1);
    EXPECT_EQ(store.GetInt("1CounterWicketCatch"), 1);
    // Streaks follow the last deliveries: the two wickets in a row stand at 2, while the sixes
    // went back to 0 with the dot that followed them. The wickets are not counted as dots.
    EXPECT_EQ(store.GetInt("1contwik"), 2);
    EXPECT_EQ(store.GetInt("1contsix"), 0);
    EXPECT_EQ(CONTROLLER::totalSixes, 2);
    // The same mode's next match starts from nothing.
    model = std::make_unique<GameModel>(services->services(), random);
    model->BeginMatch();
    services->Pump(*model);
    EXPECT_FALSE(store.HasKey("1CounterOppSix"));
    EXPECT_EQ(model->CounterOppSix, 0);
}

// ---- Rebowl offers

TEST_F(MatchTest, AcceptedFirstWicketOfferPutsEveryFigureBack) {
    StartMatch();
    // Hold leaves the offer open until the test answers it, so the state in between can be
    // checked.
    services->offerAnswer = HeadlessMatch::OfferAnswer::Hold;
    CONTROLLER::CurrentBowlerIndex = 3;
    Runs(1);
    Runs(2);
    // A full copy rather than a reference, because Batting() itself changes with the wicket and
    // its withdrawal.
    const TeamInfo before = Batting();
    const BowlerInfo bowlerBefore = Bowl(3);
    const int striker = CONTROLLER::StrikerIndex;
    Wicket(kCaught, -1, 5, 0, 1);
    // rebowlStatus is -1 while an offer waits for its answer and 2 when none is open.
    ASSERT_EQ(model->rebowlStatus, -1);
    EXPECT_EQ(model->RVStatus, "firstwicket");
    EXPECT_EQ(services->presentation.offersShown, 1);
    EXPECT_EQ(services->presentation.lastOfferText, services->texts.GetText(262));
    EXPECT_EQ(Batting().currentMatchWickets, 0) << "the wicket waits for the answer";
    model->RebowlSelected();
    services->Pump(*model);
    EXPECT_EQ(model->rebowlStatus, 2);
    // The key records that this kind of offer was taken, which is what keeps the next wicket from
    // showing it again.
    EXPECT_TRUE(services->ownStore.HasKey("0firstwicket"));
    EXPECT_EQ(Batting().currentMatchScores, before.currentMatchScores);
    EXPECT_EQ(Batting().currentMatchBalls, before.currentMatchBalls);
    EXPECT_EQ(Batting().currentMatchWickets, 0);
    EXPECT_EQ(Batting().ballUpdate, before.ballUpdate);
    for (size_t i = 0; i < before.PlayerList.size(); ++i) {
        EXPECT_EQ(Batting().PlayerList[i].BatsmanList.Status, before.PlayerList[i].BatsmanList.Status) << i;
        EXPECT_EQ(Batting().PlayerList[i].BatsmanList.RunsScored,
                  before.PlayerList[i].BatsmanList.RunsScored);
        EXPECT_EQ(Batting().PlayerList[i].BatsmanList.BallsPlayed,
                  before.PlayerList[i].BatsmanList.BallsPlayed);
    }
    EXPECT_EQ(Bowl(3).BallsBowled, bowlerBefore.BallsBowled);
    EXPECT_EQ(Bowl(3).RunsGiven, bowlerBefore.RunsGiven);
    EXPECT_EQ(CONTROLLER::StrikerIndex, striker);
    // Player 1 is again the last one to have come in, and the ball index is back at 1 for the two
    // legal balls bowled, so the next delivery is the third ball once more.
    EXPECT_EQ(model->NewBatsmanIndex, 1);
    EXPECT_EQ(model->currentBall, 1);
    EXPECT_EQ(model->ScoreStr, "3/0");
    EXPECT_EQ(model->OversStr, "0.2(20)");
    EXPECT_EQ(services->scorecards.overBalls.size(), 2u);
    EXPECT_TRUE(model->AwaitingDelivery()) << "the delivery is bowled again";
    // The same kind is not offered again in this match.
    Wicket(kBowled);
    EXPECT_NE(model->RVStatus, "firstwicket");
}

// The single puts player 1 on strike, so he is the one bowled and player 2 replaces him. Three
// deliveries were asked for in all: at the start, after the single and after the declined offer.
TEST_F(MatchTest, DeclinedWicketOfferCountsTheWicketOnce) {
    StartMatch();
    services->offerAnswer = HeadlessMatch::OfferAnswer::Hold;
    Runs(1);
    Wicket(kBowled);
    ASSERT_EQ(model->rebowlStatus, -1);
    model->DisableRVPopUp();
    services->Pump(*model);
    EXPECT_EQ(model->rebowlStatus, 2);
    EXPECT_EQ(Batting().currentMatchWickets, 1);
    EXPECT_EQ(Bat(1).Status.substr(0, 2), "b ");
    EXPECT_EQ(Bat(2).Status, "not out");
    EXPECT_EQ(CONTROLLER::StrikerIndex, 2);
    EXPECT_EQ(services->presentation.newBatsmen, 1);
    EXPECT_TRUE(model->AwaitingDelivery());
    EXPECT_EQ(services->ground.deliveriesAsked, 3);
    // An answer after the offer was settled changes nothing.
    model->DisableRVPopUp();
    model->RebowlLastBall();
    services->Pump(*model);
    EXPECT_EQ(Batting().currentMatchWickets, 1);
    EXPECT_EQ(services->ground.deliveriesAsked, 3);
}

TEST_F(MatchTest, WithoutAConnectionTheOfferCannotBeTaken) {
    StartMatch();
    services->offerAnswer = HeadlessMatch::OfferAnswer::Hold;
    services->adverts.network = false;
    Wicket(kBowled);
    // Without a network the choice is ignored and the offer stays open at -1; its expiry then
    // settles it as if declined, and the wicket counts.
    model->RebowlSelected();
    services->Pump(*model);
    EXPECT_EQ(model->rebowlStatus, -1);
    model->Resume(MatchStep::RebowlOfferExpired);
    services->Pump(*model);
    EXPECT_EQ(Batting().currentMatchWickets, 1);
    EXPECT_EQ(model->rebowlStatus, 2);
}

// Taking back the six has to undo more than the score: the total of sixes, the batsman's card, the
// model's counter and the copy of that counter already saved in the profile.
TEST_F(MatchTest, ComputersFirstSixCanBeTakenBack) {
    StartMatch({.userBatsFirst = false});
    services->offerAnswer = HeadlessMatch::OfferAnswer::Hold;
    Runs(1);
    Runs(6);
    ASSERT_EQ(model->RVStatus, "aifirstsix");
    EXPECT_EQ(services->presentation.lastOfferText, services->texts.GetText(638));
    EXPECT_EQ(services->presentation.boundaryAnimations, 0);
    model->RebowlSelected();
    services->Pump(*model);
    EXPECT_EQ(model->ScoreStr, "1/0");
    EXPECT_EQ(CONTROLLER::totalSixes, 0);
    EXPECT_EQ(model->CounterOppSix, 0);
    EXPECT_EQ(services->ownStore.GetInt("0CounterOppSix"), 0);
    EXPECT_EQ(Bat(1).Sixes, 0);
    // The single had brought player 1 to strike, and he faces the repeated ball.
    EXPECT_EQ(CONTROLLER::StrikerIndex, 1);
    Runs(6);
    EXPECT_EQ(model->rebowlStatus, 2) << "the kind was taken once";
}

TEST_F(MatchTest, ThirdWideOfAnOverIsOffered) {
    StartMatch({.userBatsFirst = false});
    services->offerAnswer = HeadlessMatch::OfferAnswer::Hold;
    Wide();
    Wide();
    EXPECT_EQ(model->rebowlStatus, 2);
    // The third wide is worth 3 runs but counts as one wide of the over. Taking it back leaves the
    // two earlier ones: 2 runs, 2 extras and 2 wides.
    Wide(3);
    ASSERT_EQ(model->RVStatus, "3wides");
    model->RebowlSelected();
    services->Pump(*model);
    EXPECT_EQ(model->ScoreStr, "2/0");
    EXPECT_EQ(CONTROLLER::WideInAOver, 2);
    EXPECT_EQ(Batting().currentMatchExtras, 2);
    EXPECT_EQ(Batting().currentMatchWideBall, 2) << "the taken-back wide leaves the breakdown too";
}

struct LastBallCase {
    const char* name;
    // Ignored when `wide` is set, because the case then bowls a wide instead.
    int runsOffLastBall;
    bool wide;
    // Whether the "lastball" offer should be open after the delivery.
    bool offered;
};
void PrintTo(const LastBallCase& c, std::ostream* os) {
    *os << c.name;
}

class LastBallOfferTest : public MatchTest, public ::testing::WithParamInterface<LastBallCase> {};

// Chasing 13 off the last ball of a 3-over innings with 6 already scored: 7 needed.
TEST_P(LastBallOfferTest, OfferedOnlyWhenTheLastLegalBallLeavesTheChaseOneToSixShort) {
    StartMatch({.overs = 3, .userBatsFirst = false});
    Runs(6);
    Runs(6);
    for (int i = 0; i < 16; ++i)
        Runs(0);
    ASSERT_EQ(CONTROLLER::currentInnings, 1);
    ASSERT_EQ(CONTROLLER::TargetToChase, 13);
    // Switched on after the first innings, so that an offer raised there, such as one for the
    // computer's first six, is not left waiting and does not block the play.
    services->offerAnswer = HeadlessMatch::OfferAnswer::Hold;
    Runs(6);
    for (int i = 0; i < 16; ++i)
        Runs(0);
    // One six and 16 dots leave exactly one legal ball, with 7 runs needed.
    ASSERT_EQ(Batting().currentMatchBalls, 17);
    const LastBallCase& c = GetParam();
    if (c.wide)
        Wide();
    else
        Runs(c.runsOffLastBall);
    EXPECT_EQ(model->RVStatus == "lastball", c.offered);
    if (c.offered) {
        model->RebowlSelected();
        services->Pump(*model);
        // The accepted offer gives the ball back: 17 balls bowled, the score at 6 again and the
        // match still open.
        EXPECT_EQ(Batting().currentMatchBalls, 17);
        EXPECT_EQ(model->ScoreStr, "6/0");
        EXPECT_FALSE(model->MatchOver());
        EXPECT_TRUE(model->AwaitingDelivery());
    }
}

// The chase stands at 6 against 13. A dot ends it 7 short, too far for an offer; a single leaves
// 6, a four 3 and a six 1, all within the range. The wide uses no legal ball, so the last one is
// still to come.
INSTANTIATE_TEST_SUITE_P(Cases, LastBallOfferTest,
                         ::testing::Values(LastBallCase{"DotBallSevenShort", 0, false, false},
                                           LastBallCase{"SingleSixShort", 1, false, true},
                                           LastBallCase{"FourThreeShort", 4, false, true},
                                           LastBallCase{"SixOneShortTies", 6, false, true},
                                           LastBallCase{"WideIsNotTheLastBall", 0, true, false}),
                         CaseName());

// A scoreless first innings sets a target of 1, so the single off the 18th ball wins and there is
// no shortfall to offer a rebowl for.
TEST_F(MatchTest, WinningLastBallIsNeverOffered) {
    StartMatch({.overs = 3, .userBatsFirst = false});
    for (int i = 0; i < 18; ++i)
        Runs(0);
    ASSERT_EQ(CONTROLLER::TargetToChase, 1);
    services->offerAnswer = HeadlessMatch::OfferAnswer::Hold;
    for (int i = 0; i < 17; ++i)
        Runs(0);
    Runs(1);
    EXPECT_TRUE(model->RVStatus.empty());
    EXPECT_TRUE(model->MatchOver());
}

// ---- Helpers

TEST(AddToPreviousBallTest, AddsToTheLastEntry) {
    EXPECT_EQ(GameModel::addToPreviousBall("1|a^4|b^", 2), "1|a^6|b^");
    EXPECT_EQ(GameModel::addToPreviousBall("0|x^", 1), "1|x^");
    EXPECT_EQ(GameModel::addToPreviousBall("3^", 1), "4^");
    EXPECT_EQ(GameModel::addToPreviousBall("", 1), "");
    testing_common::LogCapture log;
    EXPECT_EQ(GameModel::addToPreviousBall("1|a^x|b^", 2), "1|a^x|b^");
    EXPECT_TRUE(log.Contains("without a number"));
}

TEST_F(MatchTest, StrikeRateAndShortNames) {
    StartMatch();
    Bat(4).RunsScored = 7;
    Bat(4).BallsPlayed = 3;
    // 7 x 100 / 3 = 233.3, cut to a whole number. A batsman without a ball faced and an index
    // outside the team both give 0, and the short name for a wrong index is empty.
    EXPECT_EQ(model->GetStrikeRate(4), 233);
    EXPECT_EQ(model->GetStrikeRate(5), 0);
    EXPECT_EQ(model->GetStrikeRate(99), 0);
    EXPECT_EQ(model->GetBowlerShortName(2), "A Player2");
    EXPECT_EQ(model->GetBowlerShortName(42), "");
    EXPECT_FLOAT_EQ(GameModel::setToDecimal(3.14159f), 3.1f);
    EXPECT_EQ(model->getCurrentBattingTeam(), 0);
    EXPECT_EQ(model->getBowlingTeamIndex(), 1);
}

TEST_F(MatchTest, DeliveryStartPassesTheStrikerAndBowlerToTheGround) {
    StartMatch();
    // The first delivery was already asked for before this change, so a ball has to be bowled
    // before the next start picks up the new bowler.
    CONTROLLER::CurrentBowlerIndex = 2; // bowling kind "2", right arm
    Runs(0);                            // striker 0 bats left-handed
    EXPECT_EQ(CONTROLLER::StrikerHand, "left");
    EXPECT_EQ(CONTROLLER::BowlerHand, "right");
    EXPECT_EQ(CONTROLLER::BowlerType, 2);
    EXPECT_EQ(model->savedStrikerIndex, 0);
    // The single brings player 1 to strike, and the next start passes on his hand and index in
    // place of those of player 0.
    Runs(1);
    EXPECT_EQ(CONTROLLER::StrikerHand, "right");
    EXPECT_EQ(model->savedStrikerIndex, 1);
}

} // namespace
} // namespace cricket::testing
