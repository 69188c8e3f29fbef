#pragma once

// The ground controller: the one component of the ground scene that bowls each delivery, flies the ball,
// finds its contacts and reports the dead ball to the match once.
//
// Wiring a ground scene (the "Ground" scene builder, the headless runner of ground_match_runner.h and the
// tests all do it this way):
//
//     const GroundSceneValues values = BuildGroundScene(scene); // every named marker, collider and actor
//     GameObject* root = scene.CreateObject("GroundController");
//     auto* ground = root->AddComponent<GroundController>(random); // binds the scene's objects by name
//     ground->SetSceneValues(values);                            // boundary radius, pause between balls
//     services.ground = ground;                                  // the match core's view of the ground
//     auto* model = root->AddComponent<GameModel>(services, random);
//     ground->Connect(*model);                                   // where the reports go
//
// AttachGroundAndMatch (ground_match_runner.h) does the last five lines. The match may ask for the next ball
// from inside a report (GameModel::UpdateCurrentBall calls back into BowlNextBall); the controller keeps the
// reported ball's facts (wide, no-ball, keeper status) until the report returns and sets up the next ball
// after it. A match driven headless needs HeadlessMatch::Pump after each frame.
//
// The controller must be added after the scene's objects exist (it binds them when it is added; a missing
// name is logged and the roles that need it are skipped) and before the GameModel, so that it has started
// when the match asks for its first delivery. One random generator is passed in and every draw of the
// ground goes through it.
//
// Per delivery: GameModel::BowlNextBall -> BowlNextBall (ResetAll, bowling controls, StartBowling: phase 0)
// -> 1 bowler waits -> 2 run-up (the clip's events freeze the spot and release the ball) -> 3 ball bowled
// -> 4 after the bat -> exactly one GameModel::UpdateCurrentBall.

#include "core/game_model.h"
#include "core/match_services.h"
#include "ground/ball_path.h"
#include "ground/ball_tracking.h"
#include "ground/bowling_controls.h"
#include "ground/ground_markers.h"
#include "ground/ground_scene.h"
#include "ground/running_rules.h"
#include "ground/shot_table.h"
#include "platform/math.h"
#include "platform/singleton.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Animator;
class Input;
class Collider;
class GameObject;
class Random;
class Scene;
} // namespace platform

namespace cricket {

class AIFieldingSetupManager;

// Everything one dead ball told the match, with the ground's facts of it (for the command line and tests).
struct DeliveryRecord {
    DeliveryReport report;
    // "dot", "no-ball", "byes", "wide", "bowled", "lbw", "not out" (an appeal turned down, or the stumps hit
    // off a no-ball or a free hit), "boundary", "stopped", "caught"
    std::string outcome;
    std::string bowlerType; // "fast", "medium" or "spin"
    std::string bowlerSide;
    float bowlingSpeed = 0;
    float spinValue = 0, swingValue = 0;
    platform::Vec3 spot{0.0f};
    bool wide = false;
    bool overStep = false; // front-foot no-ball
    bool freeHit = false;  // bowled as the free hit after a no-ball
    bool fullToss = false;
    bool lbwAppeal = false;
    std::string keeperStatus;
    double flightSeconds = 0; // release to dead ball
    // The batsman's stroke ("bt6Leave" when he let it go), whether the bat met the ball, and the hit.
    std::string stroke;
    bool batContact = false;
    bool leftHanded = false; // the striker batted left-handed
    bool edgeCatch = false, slipShot = false, topEdge = false;
    float ballAngle = 0;   // the hit's direction (degrees, right-hander's frame)
    float firstBounce = 0; // the hit's distance to its first landing
    int contactFrame = -1; // frame of the stroke clip at the moment of contact
    int swipeSector = -1;  // the sector of the player's swipe, -1 when there was none
    // The timing meter's grade of the stroke (localised text ids, "541 - 542" for two), empty when none was
    // graded, and the needle's value it was read at.
    std::string timingText;
    float timingMeter = 0;
    // The player's side swung at the ball: a swipe or the S key gave the stroke's moment and the stroke
    // was played (a ball that passed before the stroke could start, or a swipe made too late, is not).
    bool swung = false;
};

// The scene objects the controller finds by name at creation: one member per name of ground_markers.h.
struct GroundObjects {
#define CRICKET_GROUND_OBJECT(member) platform::GameObject* member = nullptr;
#define CRICKET_GROUND_FIGURE_OBJECT(member, figure) CRICKET_GROUND_OBJECT(member)
    CRICKET_GROUND_MARKERS(CRICKET_GROUND_OBJECT, CRICKET_GROUND_FIGURE_OBJECT)
    // Actors whose names belong to the scene builder (see ground_scene.h).
    CRICKET_GROUND_ACTORS(CRICKET_GROUND_OBJECT)
#undef CRICKET_GROUND_FIGURE_OBJECT
#undef CRICKET_GROUND_OBJECT
};

class GroundController : public platform::Singleton<GroundController>, public MatchGround {
public:
    explicit GroundController(platform::Random& random);
    ~GroundController() override;

    // The match that receives the reports (and whose singleton is otherwise looked up in the scene).
    void Connect(GameModel& model) { model_ = &model; }
    // Called with every report just before it is sent (the command line prints them, tests count them).
    std::function<void(const DeliveryRecord&)> onDeliveryReported;

    // ---- Component
    void Awake() override;
    void Start() override;
    void Update() override;

    // The scene's own values (boundary radius, pause between balls, where the ball waits in the bowler's
    // hand), as the scene builder returns them.
    void SetSceneValues(const GroundSceneValues& values);

    // ---- Scene binding: finds every named object of `scene`; returns the number of names not found (each
    // is logged once).
    int BindScene(platform::Scene& scene);
    const GroundObjects& objects() const { return objects_; }

    // ---- Called by the match core (MatchGround)
    void BowlNextBall(std::string_view batting, std::string_view bowling) override;
    void NewOver() override;
    void NewInnings() override;
    void ResetFielders() override;
    void ClearTrace() override {}
    void IntroCompleted() override;
    void ShowPreviewCamera(bool /*show*/) override {}
    void GameIsPaused(bool paused) override;
    void PrepareEndOfPlay() override;
    bool OverStepBall() const override { return overStepBall; }
    bool WideBall() const override { return wideBall; }
    std::string_view KeeperStatus() const override { return wicketKeeperStatus; }
    // What a taken-back delivery needs to be bowled again as it was: "overstep" when it was the free hit
    // after a no-ball, else "ball".
    std::string_view DeliveryText() const override { return lineFreeHitBall_ ? "overstep" : "ball"; }
    void RebowlDelivery(std::string_view deliveryText) override;
    void RestartGround(std::string_view bowlerSide) override;
    // The striker scored more than two off this hit: the planner learns its direction.
    void LearnStrikerDirection() override;

    // ---- Fielders (ground_fielders.cpp)
    // Puts the nine fielders where the set in force has them, mirrored for a left-handed striker.
    void setFieldersPosition();
    // The computer's field for this ball (its fixed rules, then the adaptive planner).
    void ChooseComputerFieldForBall();
    AIFieldingSetupManager& FieldPlanner();
    int fieldSetInForce = 0; // the set the fielders stand in

    // ---- Fielding (ground_fielding.cpp)
    // After the hit: who is sent (at bat contact), and every frame of phase 4 their catch, chase, dive,
    // pick-up and throw; a clean catch is reported from here.
    void SetActiveFielders();
    void ActivateFielders(float dt);
    // One frame of a thrown ball on its way to the receiver (ground_flight.cpp).
    void ThrowingBallMovement(float dt);
    // The throw has reached its receiver.
    void OnThrowArrived();
    // Where the fielder with the ball throws it (and `throwToGO`, who takes it).
    platform::Vec3 ThrowReceiverPosition();
    void GetFieldersAngle();
    void GetFieldersDistance();
    // The fielder (0..8) nearest to `position` on the ground, only those not sent when `requireIdle`; -1
    // when none is nearer than `fielderScanDistance`.
    int GetNearestFielderIndex(const platform::Vec3& position, float fielderScanDistance, bool requireIdle);
    // Where the hit will first land, less the pre-catching distance: the spot a catcher runs to.
    void FixBallCatchingSpot();
    void setChasePoint(int fielderIndex);
    // Halts every sent fielder but `fielderIndex` (the one who has the ball).
    void stopOtherFielders(int fielderIndex);
    void MoveToCollectBallAfterBoundary(int fielderIndex, bool stop, bool first);
    void makeFieldersToCelebrate(int fielderToLeaveOut);
    // Every fielder idle, nobody sent, no ball held (from ResetAll).
    void ResetFielding();
    // Fielder clips are files "Animations/Ground/Fielder_<clip>" played as "Fielder_<clip>", so that their
    // short names ("run", "idle") cannot collide with other players' clips. Returns how many are registered.
    static int LoadFielderClips(platform::ClipLibrary& library);
    static std::string FielderClipName(std::string_view clip);
    static const std::vector<std::string>& FielderClipNames();
    // The fielders' position and action of fielder i (0..8), for the scene's view and the tests.
    platform::Vec3 FielderPosition(int fielderIndex);
    std::string_view FielderAction(int fielderIndex);

    std::vector<int> activeFielderNumber;         // fielders sent after this hit
    std::vector<std::string> activeFielderAction; // each one's action, parallel to activeFielderNumber
    std::vector<bool> fielderSetChasePoint;       // each one was given a chase point
    std::vector<float> fielderBallDiffInAngle;    // each one's bearing off the hit
    std::array<float, kNoOfFielders> fielderAngle{}, fielderDistance{}; // bearing and distance from the bat
    platform::Vec3 ballCatchingSpot{0.0f};
    float ballPreCatchingDistance = 1.0f;
    int nearestFielderIndex = -1;
    int fielderToCatchTheBall = -1;
    platform::GameObject* throwToGO = nullptr; // the receiver of the throw
    platform::Vec3 throwTargetPosition{0.0f};
    bool isFielderthrown = false;
    bool stopTheFielders = false;
    std::string pickingupAnimationToPlay;
    float throwingFirstBounceDistance = 0;
    int catchingFielderIndex = -1; // the field position (0..8) of the fielder who held a catch

    bool getOverStepBall() const { return overStepBall; }
    bool getLineFreeHitBall() const { return lineFreeHit; }
    bool aiGoForDRS() const { return canAiGoForDRS; }
    bool IsWide() const { return wideBall; }
    void resetNoBallVairables();
    void introCompleted() { IntroCompleted(); }

    // ---- Lifecycle
    void ResetAll();
    // The bat's contact volume for this ball: larger with the player's power upgrade, narrower when the
    // player bats on "hard".
    void SetBatSize();
    static platform::Vec3 BatContactScale(bool userBats, float power, std::string_view difficulty);
    // The end of the player's pause screen: the saved time scale back, the countdown gone.
    void pauseCountdown();
    // Upgrade factors of the player's side (each grade times 0.02), and all of them at 0.2.
    void enhancedMode(int powerGradeValue, int controlGradeValue, int agilityGradeValue);
    void MaxPowerUp();

    // ---- Delivery set-up and bowling
    void StartBowling();
    void SetBowlerSide();
    void LookToChangeBowlerSideInBetweenTheOver();
    void FindNewBowlingSpot();
    void AvoidWideBall();
    void AIBowlToStump();
    void FullTossFunction(bool AI);
    void FreezeTheBowlingSpot();
    void ReleaseTheBall();
    void FindBowlingParameters();
    void isWideBall();
    void computerCanNowBowlNoBall();
    void checkForLineNoBall();
    void setLineNoBall();
    // The bowler's run-up clip event by name (the bowler's BowlerController forwards them).
    void OnBowlerAnimationEvent(std::string_view eventName);
    // Name of the run-up clip of the current bowler kind.
    std::string RunUpClipName() const;

    // ---- Ball flight and contact
    void BowlingBallMovement(float dt);
    void BattingBallMovement(float dt);
    void CustomRayCastForBowlingBallMovement();
    void CustomRayCastForBattingBallMovement();
    void OnCustomTriggerEnter(platform::Collider& other);
    void ScanForBoundaryOrSix();
    void BallRebouncesFromBoundary();
    // Bat contact: sets the hit's direction, speed, height and first bounce, and the edges
    // (ground_batting.cpp).
    void BallTiming();

    // ---- Batting (ground_batting.cpp)
    // A swipe of the player: the sector of its direction and the loft button's state.
    void GetTheShot(platform::Vec2 start, platform::Vec2 end, bool loftOn);
    void ShotSelected(bool isPower, int SelectedAngle);
    void GetBattingInput();
    void FindBatsmanCanMakeShot();
    void ExecuteTheShot();
    void UpdateBattingTimingMeter();
    // The ball's z at `time` (engine real-time clock): between the frames that bracket it, linearly, from
    // the release on; the release point before it, the latest frame's z after it.
    float BallZAt(double time) const;
    // The needle stops at the ball's place at `time` and the grade is read there.
    void StopNeedleAt(double time);
    // After the ball's move of the frame: the swipe or S press of the frame is graded at its own moment,
    // and a touch still held when the ball passes kHeldTouchReadZ is read then.
    void TakeStrokeMoments();
    // A swipe or the S key gave this ball's stroke its moment (the needle stopped there).
    bool StrokeMomentTaken() const { return strokeMomentTaken_; }
    // When that moment was (engine real-time clock).
    double StrokeMomentTime() const { return strokeMomentAt_; }
    // The ball's latest frame since the release (engine real-time clock, z) and its speed along the pitch
    // over that frame (units per real second), for the page's checks; false before the release.
    bool LatestBallSample(double& time, float& z, float& speed) const;
    float GetBattingAbility() const;
    float StrikerConfidence() const;
    bool CanProduceEdge();
    // The computer's batting decision of this ball, taken at release when the computer bats.
    void ComputerBattingAtRelease();
    // Reads the stroke clips from "Animations/Ground/<clip>"; returns how many are registered.
    static int LoadStrokeClips();

    // ---- Keeper and umpire
    void WicketKeeperPreBattingActions(float dt);
    void WicketKeeperPostBattingActions();
    void SendKeeperToLine();
    void PlaceKeeperForStance();
    // The bowler step after a pad appeal: the first-hand decision is reported after the pause.
    void ActivateBowler();
    // The first-hand leg-before decision at the pad: ball below 0.6, in line, and on course for the stumps.
    static bool FirstHandLbw(bool bounced, float ballX, float ballY, float stumpLineX, bool pitchedInline);

    // ---- Umpire (ground_umpire.cpp)
    // The umpire's work of each frame, before the phase machine: the recording of the release for a review
    // replay, the review panels' countdowns (on real time: they run while game time is stopped), the replay
    // with its tracking rows, and the final signal before the report.
    void UmpireStep();
    // Every review and tracking flag back to its start value (from ResetAll).
    void ResetUmpiring();
    // Pad contact of a live ball: what the review replay will compare with (ground_contact.cpp).
    void RecordPadContact(const platform::Vec3& atPad, bool bounced);
    void waitForReview();
    void ShowDRSReplayPanel(bool userPanel);
    // The leg-before review panel's buttons (the Y and N keys do the same); the countdown's end declines.
    void DRSYesBtnClicked();
    void DRSNoBtnClicked();
    // The same delivery flown again from the recording of its release, with the tracking rows filled.
    void ReviewReplay();
    void SetDRSReplayUI();
    void CheckDRSImpactOnPad();
    void showUmpireAfterDrs();
    void playDrsAnimation(std::string_view clip, bool notOut, float speed = 1.0f);
    void drsOut();
    void drsNotOut();
    // Re-aims the ball just released so that it pitches in line two units short of `pad` and turns onto it,
    // at `bowlingSpeed`, the striker leaving it (a leg-before set up on purpose: staged pictures and tests).
    // A release already recorded for the review's replay is recorded again as this ball.
    void AimReleasedBallAtPad(const platform::GameObject& pad, float bowlingSpeed);
    // Umpire clips are files "Animations/Ground/Umpire_<clip>" (spaces dropped) played as "Umpire_<clip>".
    static int LoadUmpireClips();
    static std::string UmpireClipName(std::string_view clip);
    static const std::vector<std::string>& UmpireClipNames();
    // The umpire at the bowler's end gives a signal; returns the seconds the code waits for it.
    float PlayUmpireSignal(std::string_view clip, float speed = 1.0f);
    // Seconds an umpire clip lasts (a fixed pause when it is missing).
    static float ClipSecondsOrDefault(std::string_view clip);

    // A review offer: a countdown on the unscaled clock.
    struct ReviewPanel {
        bool shown = false;
        bool userPanel = false; // the user's Yes and No; otherwise the computer's panel
        double startedAt = 0;
        double seconds = 6.0;
        std::string status; // the computer's panel: the side's name and what it does
        double SecondsLeft(double unscaledNow) const;
    };
    ReviewPanel DRS;
    bool drsEnabled = true;
    bool canShowDRS = false, canAiGoForDRS = false;
    int drsCalledByBattingTeam = 0, drsCalledByUser = 0;
    // Step of the tracking display: 0 on-field decision, 1 pitching, 2 wickets, 3 done, 4 stopped after
    // pitching outside leg.
    int drsCount = 0;
    bool pitching = false, impacting = false, hitting = false, isUmpiresCall = false, umpireDecision = false;
    bool isOutByDrs = false, bDRSPitchingOutsideLeg = false, impactOffSideWithAttemptedShot = false;
    bool showImpact = false, isImpactedDuringReplay = false, savedLBW = false;
    tracking::Tracking drsTracking;
    tracking::Verdict drsVerdict;
    // Rows of the tracking panel: 0 the on-field decision, 1 pitching, 2 impact, 3 wickets.
    std::array<tracking::TrackingRow, 4> drsRows{};
    std::array<bool, 4> drsRowShown{};
    // "", "waitForLbwResult", "waitForReview", "reviewReplay", "trackingShown", "drsSignal"
    std::string umpireStatus;
    std::string umpireSignal; // the last signal the umpire gave
    int64_t reviewsOffered = 0, reviewsTaken = 0;
    // What a review replay needs of the live delivery, recorded at release and at the pads; the replay
    // fills a second one to compare.
    struct DeliveryRecording {
        bool released = false;
        BallPath releasePath;
        float spinValue = 0;
        bool fullToss = false, leftHanded = false;
        float stumpLineX = 0;
        std::string stroke;     // the stroke as the shot table names it (what the tracking judges)
        std::string strokeClip; // the clip the batsman played it with (some strokes' clips are named apart)
        bool padHit = false, bounced = false, ballInline = false, lbw = false;
        platform::Vec3 padPoint{0.0f};
    };
    DeliveryRecording liveRecording, replayRecording;
    double umpireWaitUntil = 0; // game time of the next step of the signal or the tracking display
    bool drsResultOut = false;  // the final signal ends in drsOut
    float replaySeconds = 0;    // game time the review replay has flown
    float replayPitchX = 0;     // x where the replayed ball pitched

    // The caught-behind edge review at the keeper's catch. Returns true when it took the ball over (a review
    // offered, or a not-out given with no review possible); false leaves the catch to be reported as out.
    bool SetUltraEdgeDecision();
    void ReviewSystemYesBtnClicked();
    void ReviewSystemNoBtnClicked();
    void ReviewSystemAiTimerComplete();
    // The edge replay is over: the held report goes with the edge's truth.
    void EndCutScene();
    // Testing: force the edge (EdgeOut, EdgeNotOut) or the umpire's first decision (UmpireOut, UmpireNotOut).
    void EdgeOut() { edgeChance = tracking::kForceAlways; }
    void EdgeNotOut() { edgeChance = tracking::kForceNever; }
    void UmpireOut() { umpireChance = tracking::kForceAlways; }
    void UmpireNotOut() { umpireChance = tracking::kForceNever; }
    bool EdgeCutscenePlaying() const override { return UltraEdgeCutscenePlaying; }
    ReviewPanel ReviewSystem;
    std::string UmpireInitialDecision; // "out" or "notout"
    bool isEdged = false, edgeReviewedEdged = false;
    bool UserCanAskReview = false, AiCanAskReview = false, UltraEdgeCutscenePlaying = false;
    bool ShowNotOutAnim = false;
    bool edgeReviewByBattingSide = false;
    DeliveryReport edgeSavedReport;
    double edgeCutSceneEndsAt = 0;
    // The no-ball call at a dead over-step ball, and the free-hit call of a no-ball called at release.
    void showMainUmpireForNoBallAction();
    void freehitscenario();
    // The umpire's signal of the dead ball (no-ball, wide, four, six) was given.
    bool deadBallSignalGiven = false;
    // The third umpire: a referred run-out or a stumping appeal waits for the umpire's sign, the replay and
    // the decision board before its report. Skipping the replay goes straight to the decision.
    void SkipThirdUmpireRunoutReplay();
    void ShowThirdUmpireDecisionBoard();
    // "", "waitForThirdUmpireSignal", "waitForStumpingResult", "showWideSignalBeforeStumpingResult",
    // "thirdUmpireReplay", "decisionPending", "decisionShown"
    std::string thirdUmpireStatus;
    bool stumpingAttempted = false;
    bool thirdUmpireOut = false; // the decision the board shows
    double thirdUmpireNextAt = 0;
    int64_t thirdUmpireReferrals = 0;
    double thirdUmpireHeldAt = 0; // when the held report was first due

    // A delivery still live this long (seconds) after its release is ended as a dead dot ball, so that no
    // fault in the flight can leave the match waiting for its report.
    double longestLiveBall = 30.0;

    // ---- Running (ground_running.cpp)
    // Running between the wickets: the two bodies ("Batsman", who faced the ball, and "Runner") move
    // between the creases; runs are counted when grounded; throws are taken at either end and run-outs
    // decided there; the keeper stumps off spinners (ground_keeper.cpp).
    void RunnerActions(float dt);
    // A run is asked for (the Run button, the D key, the computer batsman).
    void InitRun(bool run);
    // The player's call: a run unless it was called off, the ball was edged to the keeper or not hit, or
    // the throw is already at the receiver.
    void PlayerCallsRun();
    // The Cancel button and the C key: the run in progress is called off while still in its first half.
    void touchCancelRun();
    void cancelRunningBetweenWicket();
    // The player's side bats: the Run button (`run`) or the Cancel button is offered; or neither.
    void showRunInterface(bool run);
    void disableRunCancelBtn();
    void SetRunButtons(bool run, bool cancel);
    // Per frame while the computer bats: starts runs while the ball is far from any fielder, stops once
    // it has been picked up near the stumps.
    void LookForRunByComputerBatsman();
    // Where a fielder throws: the keeper, or the bowler waiting at his stumps when he is nearer (sets
    // `savedThrowTo`). The fielders throw at the point returned.
    platform::Vec3 ChooseThrowReceiver();
    void MoveWicketKeeperToStumps(float dt);
    // The bowler, after his follow-through, goes to his stumps and waits for the throw.
    void MoveFielder10ToStumps(float dt);
    // Per frame of a throw: the receiver waits, collects, and breaks the wicket when a run is on.
    void CollectTheThrow();
    bool isBatsmanRunOut() const;
    bool IsTightRunoutCall() const;
    // 'w' the keeper's end, 'b' the bowler's end: the player id given out.
    int runOutScenario(char end) const;
    // The report of a run-out decision (also after the third umpire's replay).
    void UpdateThirdUmpireRunoutResult();
    void UpdateRunAfterReplay();
    // The match core ends running when a delivery is reported.
    void DisableRunning() override;
    // The batsman who faced the ball, along the pitch (below 0: the batsmen had crossed).
    float StrikerZ() const override;
    // Bat contact: the clock of the run timings starts.
    void OnBatContactForRunning();
    void ResetRunning();
    // The keeper's edge catch, reported as caught behind (or not out off a no-ball or a free hit).
    void ReportKeeperEdge();
    // Reads the running clips ("Animations/Ground/Running_<clip>"); returns how many are registered.
    static int LoadRunningClips();

    bool takeRun = false;
    bool CancelRun = false;
    int cancelRunDirectionFactor = 1;
    bool callCancelRunFunc = false;
    // "getReady", "backToCrease", "run", "reachTheCrease", "comeToHalt" (and "idle" once stopped).
    std::string strikerStatus = "getReady", nonStrikerStatus = "getReady";
    float strikerSpeed = 0, nonStrikerSpeed = 0;
    float strikerRunningAngle = 0, nonStrikerRunningAngle = 0;
    bool runOut = false, isRunOut = false;
    int batsmanOutIndex = -1;
    bool tightRunoutCall = false, veryTightRunoutCall = false, runoutThirdUmpireAppeal = false;
    int targetToWin = 0;
    // Replay record of the calls: run starts and cancels by run and attempt, seconds after contact.
    std::vector<float> savedTakeRunTimingArray;
    running::RunTimingRecord saveRunAgainArray, cancelRunArray;
    int saveCount = 0, cancelCount = 0;
    bool savedIsRunOut = false;
    int savedCurrentBallNoOfRuns = 0;
    std::string savedThrowTo, savedThrowAction;
    double ballConnectedTiming = 0, shotExecutionTime = 0;
    bool computerBatsmanNewRunAttempt = false, aiCancelRun = false;
    float distanceBtwBallAndCollectingPlayerWhileThrowing = 10000;
    // The fielders' side of the computer's running: the ball is in a fielder's hands, and how near the
    // nearest fielder is to where he will pick it up.
    bool ballPickedByFielder = false;
    float shortestBallPickupDistance = 1000;
    // The computer batsman starts a run while the nearest fielder is farther than this from where he
    // will pick the ball up: on average, as each ball he judges it afresh (computerRunJudgement), now
    // bolder, now more careful, so a misjudged single can be run out.
    float computerRunPickupDistance = 35.0f;
    float computerRunJudgement = 35.0f;
    // The bowler-end fielder: "", "goToStumps", "waitForBall", "waitToCollect", "collectTheThrow",
    // "collectTheThrowAndStump"; the keeper's throw state likewise.
    std::string fielder10Action, keeperThrowAction;
    // The player's Run and Cancel buttons as last offered.
    bool runButtonShown = false, cancelButtonShown = false;
    // Each running body (0 the batsman who faced the ball, 1 his partner): status, speed, heading and the
    // end he is running to.
    struct RunningBody {
        std::string status = "getReady";
        float speed = 0, angle = 0;
        bool towardsStriker = false;
    };
    std::array<RunningBody, 2> runningBodies{};
    // Runs the pair completed on this ball (one per run however many bodies ground), the runs completed
    // when the current run started, and whether the current run was already counted.
    int completedRuns = 0, runNumber = 0;
    bool runCounted = false;
    double runRequestedAt = -1;
    int creaseReachedCount = 0; // groundings at the striker's end (GameModel::ReachedCrease's count)
    platform::GameObject* throwReceiver = nullptr;
    double throwTakenAt = -1, runOutDecidedAt = -1;
    bool runOutAtBowlerEnd = false;
    // The keeper goes back to his stumps after the hit (the fielders may send him after the ball instead).
    bool keeperToStumps = true;
    double stumpingStartedAt = -1;
    bool stumpingDecided = false;
    platform::GameObject* fielder10Object = nullptr;
    platform::GameObject* Fielder10();
    int BattingTeamRuns() const;
    bool ComputerBatsNow() const;
    platform::GameObject* BodyObject(int body) const;
    int StrikerBody() const;
    int NonStrikerBody() const;
    int runsCompleted() const;
    platform::Vec3 RunningTarget(int body, bool towardsStriker) const;
    void AimBody(int body);
    void FaceHeading(int body);
    void StartRun();
    void CompleteRun();
    void MoveBody(int body, float dt);
    void MirrorRoleFields();
    void ReplayRunCalls(double now);
    platform::Vec3 ThrowReceiverPoint();
    // Where the keeper and the bowler stand to take a throw.
    platform::Vec3 KeeperPost() const;
    platform::Vec3 Fielder10Post() const;
    // Reports of the running's dead balls: the runs of a collected throw, a stumping attempt.
    void ReportRuns();
    void ReportStumping();
    // Per frame of the keeper's stumping attempt (ground_keeper.cpp).
    void StumpingAttemptStep();
    void StartStumpingAttempt(double now);
    // Stumping (ground_keeper.cpp).
    int stumpingReturnAnimationType = 0;
    bool isStumped = false, savedIsStumped = false, stumped = false;
    float savedBatsmanReturnToCreaseSpeed = 1.0f;

    // ---- Scene values (content of the scene)
    float groundRadius = 65.0f;
    float timeBetweenBalls = 1.0f;

    // ---- Constants of construction
    const float batsmanWaitSeconds = 0.2f;
    const float bowlerWaitSeconds = 0.5f;
    const int animationFPS = 25;
    const float animationFPSDivide = 0.04f;
    const float ballRadius = 0.05f;
    const float creaseEdge = 8.73f;
    const int noOfFielders = 9;
    float fielderSpeed = 7.0f;
    const float wicketKeeprMaxCatchingDistance = 1.75f;
    const float shotCompletionDuration = 0.5f;
    const float boundaryFenceHeight = 1.5f;
    const float groundBannerRadius = 70.0f;
    const float deviation = 0.13f;
    int umpireChance = 50, edgeChance = 50;
    const int aiReviewChance = 50;
    int BowlerAnimNumber = 1;
    bool fieldRestriction = true;
    // The phase machine: -10 intro, 0 batsman settles, 1 bowler waits, 2 run-up, 3 ball bowled, 4 after the
    // bat, -1 dead time, -2 camera to the bowler.
    int action = -10;

    // ---- Delivery state
    std::string battingBy, bowlingBy;
    std::string currentBowlerType = "fast";
    int currentBowlerSpinType = 0;
    std::string currentBowlerHand = "right", currentBatsmanHand = "right";
    std::string bowlerSide = "right";
    int randomBowler = 1;
    float bowlingSpeed = 1;
    float spinValue = 0, swingValue = 0;
    bool swingingBall = false;
    float ballSpotLength = 16;
    float ballSpotHeight = 0.2f, ballHeightAtStump = 0.2f;
    bool IsFullTossBall = false;
    int FullTossChance = 10;
    float FullBallLength = 0, FullTossY = 0, FullTossX = 0;
    bool overStepBall = false;
    float bowlerHeelPosForNoBall = 0;
    bool isNoBallSet = false, isSlowMotionSetForNoBall = false;
    bool noBall = false, freeHit = false, isFreeHit = false, lineFreeHit = false;
    std::string lastBowledBall;
    bool wideBallChecked = false, wideBall = false;
    bool ballReleased = false;
    std::string ballStatus;
    double currentBallStartTime = 0, bowlerRunupStartTime = 0, ballReleasedTime = 0, stayStartTime = 0;
    bool userBowlerCanMoveBowlingSpot = false, userBowlingSpotSelected = false;
    bool hattrickBall = false;
    float powerFactor = 0, controlFactor = 0, agilityFactor = 0;
    bool batsmanConfidenceLevel = false;
    bool newInning = false;
    bool gamePaused = false;
    bool CanShowCountDown = false;
    bool replayMode = false;
    bool bowlerIsWaiting = false;
    int mainUmpireIndex = 0, sideUmpireIndex = 1;
    std::string battingTeam, bowlingTeam;
    // Until the player's bowling controls are attached, the player's deliveries are set by the computer's
    // meters too, so that a match on the ground never waits for a tap nobody can make.
    bool autoBowlForUser = true;

    // ---- Batting state
    ShotVariables shotVariables;
    std::string batsmanAnimation;
    bool upArrowKeyDown = false, downArrowKeyDown = false, leftArrowKeyDown = false,
         rightArrowKeyDown = false;
    bool powerKeyDown = false, powerShot = false;
    bool touchDeviceShotInput = false;
    bool canMakeShot = false, batsmanTriggeredShot = false, batsmanMadeShot = false;
    bool squareLegGlance = false, squareCutDrive = false;
    float optimalShotTime = 0, batReachingTimeForOptimalShotLength = 0, optimalShotActivationTime = 0;
    float wantedAnimationSpeed = 1;
    float battingTimingMeter = 0;
    bool perfectShot = false, mistimedShot = false;
    float firstBounceMultiplier = 1, horizontalSpeedMultiplier = 1;
    std::string timingText;
    bool updateBattingTimingMeterNeedle = false;
    int btmPerfectValue = 5;
    float shotAngle = 0;
    int swipeSector = -1; // sector of this ball's swipe (-1: none)
    float ballTimingFirstBounceDistance = 0;
    float finalBallAngle = 0; // the hit's direction as the bat sent it (`GetFinalBallAngle`)
    bool slipShot = false, edgeCatch = false, topEdge = false, ballToFineLeg = false;
    bool AIHitInGap = false;
    float AIBallAngle = 0;
    bool hardcoded = false;
    bool loftToggle = false; // the loft ring of the batting controls
    // The player's side is batted by the computer too (computer-against-computer runs).
    bool computerBatsForUser = false;
    // The computer's beaten-outside-off rule (off in runs that count contacts).
    bool computerMissRule = true;
    // The computer batsman reads the ball's line as a batsman does, not always right (LineReadError); off,
    // his bat always comes down on the line.
    bool readsTheLine = true;
    float batsmanInitXPos = 0.30f;
    float shotActivationMinLimit = 3.0f, shotActivationMaxLimit = 9.8f;
    int strokeContactFrame = -1;
    int64_t keeperEdges = 0;

    // Ball flight state: the path the ball flies (angle, speed, height profile, bounces, swing, friction),
    // overwritten at release, at bat contact and at the pads.
    BallPath path;
    bool pauseTheBall = false;
    bool setfrictionRation = false;
    int canBe4or6 = 6;
    bool ballOnboundaryLine = false;
    std::string boundaryAction;
    bool ballInline = false;
    float ballBatMeetingHeight = 0;
    bool ballHitTheBall = false;
    bool canTakeRun = false;           // the batsmen may run after this hit
    bool canKeeperCollectBall = false; // the hit is close enough for the keeper to take it
    bool lbwAppeal = false, LBW = false, umpireOriginalDecision = false;
    std::string ballResult, shotPlayed, noBallRunUpdateStatus, wicketKeeperStatus;
    int currentBallNoOfRuns = 0;
    int runsScoredInLineNoBall = 0;
    platform::Vec3 ballInitPosition{0.0f, 2.2f, -9.0f};
    platform::Vec3 ballSpotAtStumpPosition{0.0f};
    platform::Vec3 ballSpotAtCreasePosition{0.0f};
    float ballPitchX = 0; // x where the delivery first pitched
    // Where this delivery first pitched (valid once `ballPitched`): the page's checks compare it with the
    // spot the player chose. The bounce is found in the frame that carries the ball past it, so the landing
    // lies between the ball's place before that frame and after it.
    bool ballPitched = false;
    platform::Vec3 ballPitchedFrom{0.0f}, ballPitchedAt{0.0f};

    // Counters of the delivery pipeline (what the tests assert on).
    int64_t deliveriesAsked = 0;
    int64_t reportsSent = 0;

    BowlingControls bowlingControls;

    // ---- Player controls (player_controls.cpp)
    // The player's input of each frame, before the phase machine: the bowling meters' taps and S presses,
    // the pitching spot's drag and keys, the swipe's trail, and the resume countdown.
    void PlayerControlsInput();
    // The player bowls this delivery with the meters (the controls are shown, autoBowlForUser is off).
    bool PlayerBowlsWithMeters() const;
    // A tap on the ground or an S press while the meters run: locks the speed, then the angle or swing,
    // which starts the delivery.
    void PlayerMeterPress();
    void UserChangingBowlingSpot(float dt);
    // The bowling controls stay up until the ball passes the "HideBowlingInterface" marker.
    bool bowlingInterfaceHidden = false;
    // The power ring (loft toggle) and its state.
    void loftButtonClivked();
    bool GetPowerIconStatus() const { return loftToggle; }
    // The presses of the Run and Cancel buttons.
    std::function<void()> onRunPressed, onCancelRunPressed;
    void PassToRun();
    void CancelRunPressed();
    // The pointer at this screen point is on one of the HUD's buttons (it is not a tap on the ground or a
    // swipe).
    static bool PointerOnControl(platform::Vec2 screenPoint);
    // The resume countdown after a pause runs on real time, while game time stays stopped.
    void StartResumeCountdown();
    void CancelResumeCountdown() { resumeCountdownEndsAt_ = -1; }
    // Whole seconds left of the countdown (0 when none runs).
    int ResumeCountdownLeft() const;
    bool ResumeCountdownRunning() const { return resumeCountdownEndsAt_ >= 0; }
    // The player's bowler changes his side of the wicket (the arrow keys, or the side button) until the speed
    // is locked; `from` is the arrow's side ("left" or "right"), empty for the button's change.
    void BowlerSideChange(std::string_view from);
    void ActivateBowlerSideChangeViaUI() { BowlerSideChange({}); }
    bool BowlerSideChangeOpen() const;
    // Over or round the wicket for the bowler's arm and side.
    bool BowlingOverTheWicket() const;
    // The trail of the player's finger over the last swipe (screen pixels), and when it ended.
    static constexpr int kSwipeTrailPoints = 24;
    platform::Vec2 swipeTrail[kSwipeTrailPoints] = {};
    int swipeTrailCount = 0;
    bool swipeTrailLive = false;
    double swipeTrailEndedAt = -100;

private:
    double resumeCountdownEndsAt_ = -1;
    int swipePointer_ = -1;

private:
    // The keeper's take, and a ball that hit the stumps, are reported this long after.
    static constexpr double kKeeperReportDelay = 3.0;
    // Which step reports the dead ball, and when (each delivery is reported by exactly one of them):
    //   Keeper    the keeper's take: a dot, a wide or a no-ball; 3 s after the take
    //   Bowled    the stumps hit: bowled, or not out off a no-ball, a free hit or a wide; 3 s after
    //   Lbw       the pad appeal: the first-hand decision; 2 s plus the pause between balls after the appeal
    //   Boundary  the rope: four or six off the bat, or four byes (five wides) of a ball that beat the
    //   keeper;
    //             2 s (1.5 s on a free hit) plus the pause between balls
    //   Stopped   a hit ball at rest inside the rope, or a ball the watchdog ended: as it stands
    //   Caught    a clean catch: after the catcher's celebration
    enum class Pending {
        None,
        Keeper,
        Bowled,
        Lbw,
        Boundary,
        Stopped,
        Runs,
        RunOut,
        Stumped,
        CaughtBehind,
        Caught
    };
    void ScheduleReport(Pending kind, double at);
    void StepPendingReport();
    void SendReport(const DeliveryReport& report, std::string_view outcome);
    // A report of a legal, wide or no-ball delivery with byes or runs and no wicket.
    DeliveryReport PlainReport(int runs, int byes, bool boundary) const;
    GameModel* Model();
    bool ComputerBowls() const { return bowlingBy == "computer"; }
    bool UserBats() const { return battingBy == "user" && !computerBatsForUser; }
    void ResetBatting();
    void ChooseStrokeNow();
    void StepAcrossToTheLine();
    platform::Vec3 BallAtBatLine(float batZ, float turn) const;
    void PlaceBatsmanForStance();
    void BattingAtRelease();
    void ReadSwipe(const platform::Input& input);
    void ReadStrikeKey(const platform::Input& input);
    void TriggerStroke();
    struct Fielding;
    Fielding& FieldingState();
    int FieldSetInForce();
    bool NotOutBall() const { return overStepBall || freeHit || isFreeHit || lineFreeHitBall_; }
    void SetBallPosition(const platform::Vec3& position);
    void StartRunUp();
    void PlaceBowlerAtStart();
    void SetContactVolumes(bool active);
    void BeginDeadBall();
    void ShowBowlingSpot();
    void HideBowlingSpot();
    StraightLineCounters ReadStraightLineCounters();
    void WriteStraightLineCounters(const StraightLineCounters& counters);
    float LegSideFootEdge() const;
    platform::Vec3 Marker(platform::GameObject* object, const platform::Vec3& fallback) const;

    platform::Random& random_;
    GameModel* model_ = nullptr;
    GroundObjects objects_;
    bool bound_ = false;
    platform::Animator* bowlerAnimator_ = nullptr;
    platform::Animator* keeperAnimator_ = nullptr;
    BowlingParameters parameters_;
    FullTossGeometry fullToss_;

    // The report of the delivery in play.
    Pending pending_ = Pending::None;
    double pendingAt_ = 0;
    bool reported_ = true; // no delivery is in play
    bool reporting_ = false;
    bool deferredBowl_ = false;
    std::string deferredBatting_, deferredBowling_;
    bool lineFreeHitBall_ = false; // this delivery is the free hit after an over-step
    bool keeperMoving_ = false;
    float keeperTargetX_ = 0;
    float savedTimeScale_ = 1.0f;
    bool timeScaleSaved_ = false;
    double runUpFallbackAt_ = 0;
    bool runUpByClip_ = false; // the run-up clip plays and its events freeze the spot and release the ball
    platform::Animator* batsmanAnimator_ = nullptr;
    bool shotExecuted_ = false;
    // A swipe of the player's finger: its press, its latest point and its release with their moments. A
    // finished swipe waits for the frame's ball move to be graded at its release.
    bool touchActive_ = false, pendingSwipe_ = false;
    platform::Vec2 touchStart_{0.0f}, touchEnd_{0.0f};
    int touchPointer_ = -1;
    double touchBeganAt_ = 0, swipeEndedAt_ = 0;
    // The S key's press, waiting for the frame's ball move to be graded; and the stroke it asked for.
    bool pendingStrike_ = false, strikeRequested_ = false;
    double strikeKeyAt_ = 0;
    bool strokeMomentTaken_ = false;
    double strokeMomentAt_ = 0;
    // When the ball passed kHeldTouchReadZ with the finger still down (-1: it has not).
    double heldMarkAt_ = -1.0;
    // The ball's z at each frame since the release, with the frame's real-time clock.
    struct BallSample {
        double time = 0;
        float z = 0;
    };
    std::vector<BallSample> ballTrack_;
    std::unique_ptr<Fielding> fielding_;
    bool previousBallFineLegBoundary_ = false;
    platform::Vec3 releasePoint_{0.0f};
    bool batMissesThisBall_ = false;
    // Dot balls bowled in this match by each team (by index in CONTROLLER::TeamList; 16 teams at most).
    std::array<int, 32> dotsBowledBy_{};
    float strokeLength_ = 0, strokeFrame_ = 0;
};

} // namespace cricket
