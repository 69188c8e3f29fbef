#pragma once

#include "core/match_services.h"
#include "core/records/player_info.h"
#include "core/records/team_info.h"
#include "platform/singleton.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace platform {
class Random;
}

namespace cricket {

// One delivery as the ground reports it when the ball is dead: the eleven values of UpdateCurrentBall.
struct DeliveryReport {
    int validBall = 1;    // 1 legal, 0 wide or no-ball
    int canCountBall = 1; // 1 the striker is credited with a ball faced
    int runsScored = 0;   // runs credited to the striker
    int extraRun = 0;     // wide or no-ball penalty plus runs added to it; byes on a legal ball
    int batsmanID = 0;    // the striker
    int isWicket = 0;
    int wicketType = 0; // dismissal code, see scoring_rules.h
    int bowlerID = 0;
    int catcherID = 0;  // field position of the catcher; for a run-out the end (0 striker's, 1 other)
    int batsmanOut = 0; // the dismissed batsman
    bool isBoundary = false;
};

// A batsman's figures that one delivery can change.
struct BatsmanFigures {
    std::string Status;
    int currPatnerShipRuns = 0, currPatnerShipBalls = 0, RunsScored = 0, BallsPlayed = 0, Fours = 0,
        Sixes = 0, FOW = 0;
    float ConfidenceVal = 0, LoftMeterFillVal = 0;
    bool reachedHalfCentury = false, reachedCentury = false, scoredHundredPlus = false;

    void Take(const PlayerInfo& player);
    void Restore(PlayerInfo& player) const;
};

// A bowler's figures that one delivery can change.
struct BowlerFigures {
    int RunsGiven = 0, BallsBowled = 0, Maiden = 0, Wicket = 0, WicketsInBallCount = 0;

    void Take(const BowlerInfo& bowler);
    void Restore(BowlerInfo& bowler) const;
};

// The figures one delivery can change, kept before it is bowled so that an accepted rebowl puts every card
// back exactly as it was.
struct DeliverySnapshot {
    bool valid = false;
    int teamScores = 0, teamBalls = 0, teamWickets = 0, teamExtras = 0;
    int teamByes = 0, teamNoBalls = 0, teamWides = 0;
    std::array<std::string, 6> ballUpdate{};
    int strikerId = -1, nonStrikerId = -1, incomingId = -1, bowlerId = -1;
    BatsmanFigures striker, nonStriker, incoming;
    BowlerFigures bowler;
    int currentBall = -1, runsScoredInOver = 0, WicketsInOver = 0, currentPartnership = 0,
        NewBatsmanIndex = 0;
    int RunsInAOver = 0, WideInAOver = 0, DotInAOver = 0, totalFours = 0, totalSixes = 0;
    int continousBoundaries = 0, continousSixes = 0, continousWickets = 0;
    bool isFreeHitBall = false, HattrickBall = false;
    int noBallFacedBatsmanId = -1;
    float RunRate = 0, ReqRunRate = 0;
    std::array<int, 12> counters{};
    bool fourInOver = false, sixInOver = false;
};

// The figures of the current over and innings that the match save keeps, copied after every delivery.
struct InGameSaveState {
    int currentBall = -1;
    int runsScoredInOver = 0;
    int WicketsInOver = 0;
    bool maxRunsReached = false;
    bool maxWidesReached = false;
    int currentPartnership = 0;
    bool fourInOver = false;
    bool sixInOver = false;
    bool maxSixes = false;
    std::string ballUpdate; // the over's six ball texts, joined without separator
};

// The match: starts and sets up each innings and over, starts each delivery, takes the ground's report of
// it and turns it into figures, texts and the next step. It lives in the ground scene; headless it runs on
// its own with the stand-ins of headless_match_services.h.
class GameModel : public platform::Singleton<GameModel> {
public:
    GameModel(const MatchServices& services, platform::Random& random);

    // Scene start: loads the per-mode streaks and counters, then a fresh match or the saved one.
    void Start() override;
    void BeginMatch();

    // Match flow.
    void NewGame();
    void StartGame();
    void ContinueGame();
    void ResetVariables();
    void NewInnings();
    void SetTeamIndex();
    void FormatNames();
    void TrimLastSpaces();
    void ShowGroundPreview();
    void introCompleted();
    void IntroOver();
    void ShowBattingScoreCard();
    void ShowScoreCard();
    void NewOver();
    // Clears the figures of a challenge level (Super Over, Super Chase) at its start and end.
    void ResetCurrentMatchDetails();
    // After overs simulated by the computer: the next over, or the end of the innings shown as a generated
    // score.
    void AutoplayCheckForOverComplete();
    // Ends the current innings now (a real match cut short); the usual innings-complete steps follow.
    void EndInningsEarly();

    // Deliveries.
    void BowlNextBall();
    void NewBall();
    void SetGameDatas();
    // Applies one report; false (with a log line) when its ids do not fit the teams, which changes nothing.
    bool UpdateCurrentBall(const DeliveryReport& report);
    bool UpdateCurrentBall(int validBall, int canCountBall, int runsScored, int extraRun, int batsmanID,
                           int isWicket, int wicketType, int bowlerID, int catcherID, int batsmanOut,
                           bool isBoundary);
    void CurrentBallUpdate(int canCountBall, int extraRun);
    void UpdateBallCompleteResult();
    void UpdateOverCompleteResult();
    void CheckForOverComplete();
    bool CheckForInningsComplete();

    // Scoring rules.
    void WicketBall(int validBall, int batsmanID, int wicketType, int bowlerID, int catcherID,
                    int batsmanOut);
    bool checkForCelebration(int runs, int playerID) const;
    void IncreaseConfidenceLevel(int runsScored, int validBall);
    // The ground's confidence fall after a poor shot, for the striker.
    void DecreaseConfidenceLevel();
    // The striker's loft meter after a delivery of a test match (not after a line free hit): back to 70 less
    // a share for the wickets down after a power shot, else up by the step of setConfidence; 30 to 100.
    void UpdateLoftMeter(int runsScored, bool isWicket);
    void scoreMoreThanCentury(int batsmanId);

    // Rebowl offers.
    void SetRVStatus(std::string_view status);
    void DisableRVPopUp();
    void RebowlSelected();
    void RebowlLastBall();
    void WicketChance(int validBall, int batsmanID, int wicketType, int bowlerID, int catcherID,
                      int batsmanOut);

    // Continues the match after a step that waited (see MatchStep).
    void Resume(MatchStep step);

    // Running between the wickets, between the batting controls and the ground: the Run and Cancel
    // buttons' presses go to the ground (which listens through the two hooks), the ground offers the
    // buttons and tells of each grounding at the striker's end.
    void InitRun(bool run);
    void CancelRun();
    void EnableRun(bool enable) { runEnabled = enable; }
    void EnableCancelRun(bool enable) { cancelRunEnabled = enable; }
    void ReachedCrease() { ++creaseReached; }
    std::function<void(bool)> onInitRun;
    std::function<void()> onCancelRun;
    bool runEnabled = false, cancelRunEnabled = false;
    int creaseReached = 0; // groundings at the striker's end this match

    // Texts and helpers.
    std::string GetOverStr();
    static std::string addToPreviousBall(std::string_view ballStr, int runs);
    int getCurrentBattingTeam(int index = 0) const;
    int getCurrentBowlTeam(int index = 0) const;
    int getBowlingTeamIndex() const;
    const std::string& GetBowlerShortName(int playerID) const;
    int GetStrikeRate(int playerID) const;
    bool CheckForAllOut() const;
    static float setToDecimal(float value);
    int setConfidence(int scoredRuns, bool isBeaten) const;

    // Where the match stands, for drivers and tests.
    bool UserBats() const;
    bool AwaitingDelivery() const { return awaitingDelivery_; }
    bool MatchOver() const { return gameCompleted; }
    const MatchServices& services() const { return services_; }

    // ---- Per-over and per-innings figures
    int currentBall = -1; // legal ball of the over: -1 before the first, 0..5 after the 1st..6th
    int runsScoredInOver = 0;
    int WicketsInOver = 0;
    int currentPartnership = 0;
    int NewBatsmanIndex = 0; // batting position of the last batsman sent in
    int batsmanOutIndex = -1;
    bool IsWicketBall = false;
    bool isValidBall = true;
    bool inningsCompleted = false;
    bool levelCompleted = false;
    bool sessionComplete = false;
    bool gameCompleted = false;
    int PowerPlayOver = 0;
    int SlogOverValue = 0;
    bool maxRunsReached = false, maxWidesReached = false, fourInOver = false, sixInOver = false,
         maxSixes = false;
    bool hitOneFour = false, hitOneSix = false, hitBoth = false;
    int runsScoredInBoundaries = 0;

    // ---- Per-match counters of the in-match achievements, saved per mode after every change
    int CounterFour = 0, CounterSix = 0, CounterMaiden = 0, CounterDot = 0, CounterWicketBowled = 0,
        CounterWicketCatch = 0, CounterWicketOthers = 0, CounterFifty = 0, CounterCentury = 0,
        CounterPerOversPlayed = 0, CounterOppSix = 0, CounterPlayerDuckOut = 0;
    std::string achievements;

    // ---- Texts
    std::string ScoreStr, ExtraStr, OversStr;

    // ---- Rebowl offer
    int rebowlStatus = 2; // -1 open, 0 declined, 1 rebowl in progress, 2 settled
    int rebowlcounter = 0;
    bool rebowled = false;
    std::string RVStatus;
    int RvRunsScored = 0, RvCanCount = 0, RvExtras = 0;
    bool shownRv = false;
    std::string templastBowledBall;
    int savedStrikerIndex = 0, savedNonStrikerIndex = 0, savedNewStrikerIndex = 0;
    int vBall = 0, bID = 0, wType = 0, baID = 0, cID = 0, bOut = 0;

    // ---- Tables and input state
    std::array<float, 11> loftValues{70, 70, 68, 68, 66, 66, 60, 58, 56, 54, 52};
    std::array<std::array<float, 3>, 3> confidenceMultiplier{{{4, 6, 8}, {6, 9, 12}, {8, 12, 16}}};
    std::array<int, 10> ultraEdgeVariables{};
    bool gameQuit = false, isGamePaused = false, CanPauseGame = false, CanResumeGame = false;
    int BatsmanEntryTime = 3;
    float fadeTime = 0.2f;
    float shotTimeLimit = 0.3f;
    int action = -1, bowlingControl = -1, userAction = -1, stateVar = -1;
    std::array<std::string, 6> NamesToDisplayInGoogle{"CubClass", "YoungLion", "PowerPlayer",
                                                      "SuperPro", "Champion",  "PrideOfDezorav"};
    bool fromMainMenu = false;
    bool canShowAnimation = true;
    float selectedAngle = 0;
    bool shotCompleted = false;
    int fielderChangeIndex = 0, fielderPrevIndex = 0, computerFielderChangeIndex = 0;

    InGameSaveState saveState;

private:
    enum class After { Nothing, OverCheck, NewBatsman };

    TeamInfo& BattingTeamInfo() const;
    TeamInfo& BowlingTeamInfo() const;
    PlayerInfo* BattingPlayer(int id) const;
    PlayerInfo* BowlingPlayer(int id) const;
    bool ValidReport(const DeliveryReport& report) const;
    void ClearMatchFigures();
    void RebuildTexts();
    void AddBallToken(const DeliveryReport& report, bool noBall, bool wide);
    void SaveCounter(int GameModel::*counter, std::string_view name);
    void SaveStreaks();
    void LoadCountersAndStreaks();
    void ClearCountersAndOfferKeys();
    std::string_view ModeKey(std::string_view name) const;
    void EvaluateRunsOffers(const DeliveryReport& report, int runsBefore, int ballsBefore);
    bool EvaluateWicketOffers(int validBall, int batsmanOut);
    void ClearHundredPlusIfPast(PlayerInfo& player);
    void MilestonesFor(int playerId);
    void StartCelebration(const DeliveryReport& report);
    void CelebrationDone();
    void StartWicketSequence();
    void AfterReplay();
    void StartNewBatsman();
    void TakeSnapshot();
    void RestoreSnapshot();
    void FinishInnings();
    // Play stops at an innings end: no delivery expected, no pausing, the end-of-play field, no scoreboard.
    void StopPlayForInningsEnd();
    void ShowBowlingCardOrContinue();
    void BowlingCardContinue();
    void ShowTargetScreen();
    void TargetScreenContinue();
    void ShowGameOverOnce();
    void GeneratingScoreDone();

    MatchServices services_;
    platform::Random& random_;

    // The continuation of the delivery being settled.
    bool awaitingDelivery_ = false;
    bool awaitingNextStep_ = false;
    bool lastNoBall_ = false;
    int lastRuns_ = 0;
    bool lastWasBoundary_ = false, lastWasSix_ = false;
    int pendingWicketAnimation_ = 0; // 2 wicket, 3 hat-trick
    After afterReplay_ = After::Nothing;
    int lastOutId_ = -1, lastIncomingId_ = -1;
    bool inningsClosedEarly_ = false;
    bool gameOverShown_ = false;

    std::array<int, 3> savedStreaks_{};
    bool chaseSucceeded_ = false;

    DeliverySnapshot snapshot_;
    mutable std::array<char, 48> keyBuffer_{};
};

} // namespace cricket
