#pragma once

#include <string>
#include <string_view>

namespace cricket {

class GameModel;
struct DeliveryReport;

// Everything the match core asks of the other subsystems goes through the small interfaces of this header,
// so that the match runs, and is tested, without a ground, a screen or a profile. The real components
// implement them and app/ wires them; core/headless_match_services.h has stand-ins for tests and tools.
//
// Every call that waits (a celebration, an animation, a card the player must close, an advert) takes the
// step the match resumes with, and the implementation calls GameModel::Resume(step) when it is over, on
// the game thread and never from inside the call itself.
enum class MatchStep {
    IntroDone,             // the ground intro ended
    LevelCardDone,         // the Super Over / Super Chase level card was closed
    SummaryDone,           // the after-over summary was closed
    BattingCardDone,       // the batting card was closed
    BowlingCardDone,       // the bowling card was closed (the chosen bowler is already set)
    CelebrationDone,       // the milestone celebration's pause ended
    BoundaryAnimationDone, // the four or six animation ended
    WicketAnimationDone,   // the wicket or hat-trick animation ended
    ReplayDone,            // the replay ended or was skipped
    NewBatsmanDone,        // the dismissed batsman walked off and the next one walked in
    TargetScreenDone,      // the target screen was closed
    RebowlOfferExpired,    // the rebowl offer's bar emptied without an answer
    RewardedAdvertWatched, // the rewarded advert of a rebowl was watched to the end
    GeneratingScoreDone,   // the score-generating panel after simulated overs has filled
};

// The ground controller as the match core sees it.
class MatchGround {
public:
    virtual ~MatchGround() = default;

    // Starts the next delivery; `batting` and `bowling` are "user" or "computer".
    virtual void BowlNextBall(std::string_view /*batting*/, std::string_view /*bowling*/) {}
    virtual void NewOver() {}
    virtual void NewInnings() {}
    virtual void ResetFielders() {}
    virtual void ClearTrace() {}
    virtual void IntroCompleted() {}
    virtual void ShowPreviewCamera(bool /*show*/) {}
    virtual void GameIsPaused(bool /*paused*/) {}
    virtual void DisableRunning() {}
    // Field restriction on, no-ball state reset and the fielders' change indices set for the end of play.
    virtual void PrepareEndOfPlay() {}
    virtual void RefreshLoftMeter() {}
    // The striker scored more than two runs: the computer's field learns his direction.
    virtual void LearnStrikerDirection() {}
    // Ball-simulation view of a legal delivery: "wicket", "six", "four", "dot" or "run".
    virtual void RecordBallForSimulation(std::string_view /*kind*/) {}

    // Facts of the delivery being reported.
    virtual bool OverStepBall() const { return false; } // the delivery was a no-ball
    virtual bool WideBall() const { return false; }
    virtual std::string_view KeeperStatus() const { return {}; } // "catchMissed" when the keeper dropped it
    // The striker's position along the pitch when the ball went dead (below 0: the batsmen had crossed).
    virtual float StrikerZ() const { return 0; }
    // A text form of the delivery, handed back to bowl it again after a rebowl.
    virtual std::string_view DeliveryText() const { return {}; }
    // The edge-detection review keeps the report and submits it again once decided; true when it took it.
    virtual bool HoldForEdgeReview(const DeliveryReport& /*report*/) { return false; }
    // The edge-detection cutscene is running (no wicket offers then).
    virtual bool EdgeCutscenePlaying() const { return false; }
    // Bowl the delivery again from its text form after an accepted rebowl.
    virtual void RebowlDelivery(std::string_view /*deliveryText*/) {}
    // A saved match resumes: the field set, the fielders and the bowler's side (`bowlerSide`) as saved.
    virtual void RestartGround(std::string_view /*bowlerSide*/) {}
};

// Scoreboard, batting and bowling cards, ball list and the after-over summary.
class MatchScorecards {
public:
    virtual ~MatchScorecards() = default;

    virtual void UpdateBattingCard() {}
    virtual void UpdateBowlingCard() {}
    virtual void UpdateScoreboard() {}
    virtual void UpdateWicket() {} // the dismissed batsman's line and the incoming one
    virtual void ResetCards() {}
    virtual void SetSelectedInnings(int /*innings*/) {}
    virtual void ShowScoreboard(bool /*show*/) {}
    virtual void HideScoreboardStrip() {}
    virtual void ScoreboardNewOver() {}
    // The bowler for the next over is to be chosen.
    virtual void OverCompleted() {}
    virtual void InningsCompleted() {}
    // One token of the over's ball list ("4" with " ", "1" with "wd", "W" with " " ...).
    virtual void AddBall(std::string_view /*score*/, std::string_view /*extraInfo*/) {}
    virtual void RemoveLastBall() {}
    virtual void SaveBallList() {}
    // A saved match resumes: the over's ball list from the save texts of SaveBallList.
    virtual void RestoreBallList(std::string_view /*ballListInfo*/, std::string_view /*ballextras*/) {}

    // Cards the player closes; each resumes the match with the step named.
    virtual void ShowAfterOverSummary(GameModel& model) = 0; // MatchStep::SummaryDone
    virtual void ShowBattingCard(GameModel& model) = 0;      // MatchStep::BattingCardDone
    virtual void ShowBowlingCard(GameModel& model) = 0;      // MatchStep::BowlingCardDone
};

// The in-progress match save.
class MatchSave {
public:
    virtual ~MatchSave() = default;
    virtual void SaveInGameMatch(const GameModel& /*model*/) {}
    virtual void DeleteFile() {}
    // Restores a saved match into the records and the model; false when there is none to resume.
    virtual bool RestoreMatch(GameModel& /*model*/) { return false; }
};

// The profile keys the match reads and writes (per-mode counters and streaks, offer keys, partnership XP).
class MatchProfile {
public:
    virtual ~MatchProfile() = default;
    virtual int GetInt(std::string_view key, int def) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // A text preference ("tstatus"); false when the key holds none.
    virtual bool GetString(std::string_view key, std::string& out) const = 0;
};

// The achievements, kits and experience that the match feeds.
enum class MatchAchievement { Fifty, Century, Maiden, WicketMaiden, WinWithoutLoss, BowlOut };

class MatchRewards {
public:
    virtual ~MatchRewards() = default;
    // Kit progress: 1 an over completed, 2 a six by the user, 3 a four by the user, 4 a wicket by the user.
    virtual void KitProgress(int /*kind*/) {}
    // The user hit a six: the profile's six counts.
    virtual void UserHitSix() {}
    virtual void Advance(MatchAchievement /*achievement*/) {}
    // The "almost there" popup of an achievement, shown once.
    virtual void AlmostThere(MatchAchievement /*achievement*/) {}
    // The per-delivery achievement checks, after the figures are up to date.
    virtual void CheckAchievements(const GameModel& /*model*/) {}
    // A new match starts: forget the per-match achievement flags.
    virtual void ClearPerMatch() {}
};

class MatchAdverts {
public:
    virtual ~MatchAdverts() = default;
    virtual bool NetworkAvailable() const { return false; }
    // Resumes with MatchStep::RewardedAdvertWatched once watched; nothing when skipped.
    virtual void ShowRewarded(int /*kind*/, GameModel& /*model*/) {}
    virtual void ShowInterstitial() {}
};

// Localised texts by number; the default answers are the English texts.
class MatchTexts {
public:
    virtual ~MatchTexts() = default;
    virtual std::string_view GetText(int index) const;
};

// Animations, celebrations, panels and the game clock.
class MatchPresentation {
public:
    virtual ~MatchPresentation() = default;

    virtual void PlayIntro(GameModel& model) = 0; // MatchStep::IntroDone
    // The level card of Super Over (mode 4) or Super Chase (mode 5).
    virtual void ShowLevelCard(int mode, GameModel& model) = 0; // MatchStep::LevelCardDone
    // "halfcentury" or "century" for a batsman of the batting side.
    virtual void Celebrate(int /*playerId*/, std::string_view /*celebration*/) {}
    // The pause of a celebration, then the celebrating batsman is removed.
    virtual void WaitAfterCelebration(double seconds, GameModel& model) = 0; // MatchStep::CelebrationDone
    // 1 six, 0 four.
    virtual void PlayBoundaryAnimation(int kind, GameModel& model) = 0; // MatchStep::BoundaryAnimationDone
    // 2 wicket, 3 hat-trick.
    virtual void PlayWicketAnimation(int kind, GameModel& model) = 0; // MatchStep::WicketAnimationDone
    virtual void ShowReplay(GameModel& model) = 0;                    // MatchStep::ReplayDone
    // The dismissed batsman walks off; the incoming one (-1: none) walks in.
    virtual void PlayNewBatsman(int outId, int incomingId, GameModel& model) = 0; // MatchStep::NewBatsmanDone
    virtual void CrowdCheer() {}
    virtual void Commentary(std::string_view /*event*/) {}
    // The rebowl offer panel with its text; its 5-second bar resumes with MatchStep::RebowlOfferExpired.
    virtual void ShowRebowlOffer(std::string_view text, GameModel& model) = 0;
    // The panel that shows the simulated innings' runs and wickets appearing.
    virtual void ShowGeneratingScore(GameModel& model) = 0; // MatchStep::GeneratingScoreDone
    virtual void HideRebowlOffer() {}
    virtual void SetTimeScale(float /*scale*/) {}
};

// Between-innings and end-of-match screens, and the level results of the challenge modes.
class MatchResults {
public:
    virtual ~MatchResults() = default;
    virtual void ShowTargetScreen(int target, GameModel& model) = 0; // MatchStep::TargetScreenDone
    virtual void ShowGameOver(const GameModel& /*model*/) {}
    virtual void SuperChaseResult(bool /*success*/) {}
    // Super Over: whether the level is still open after this delivery.
    virtual bool SuperOverLevelOpen(const GameModel& /*model*/) { return true; }
    virtual void SuperOverResult(const GameModel& /*model*/) {}
    virtual void RefreshChaseText() {}
};

// The set of services one match uses; every pointer must be set.
struct MatchServices {
    MatchGround* ground = nullptr;
    MatchScorecards* scorecards = nullptr;
    MatchSave* save = nullptr;
    MatchProfile* profile = nullptr;
    MatchRewards* rewards = nullptr;
    MatchAdverts* adverts = nullptr;
    MatchTexts* texts = nullptr;
    MatchPresentation* presentation = nullptr;
    MatchResults* results = nullptr;

    bool Complete() const {
        return ground && scorecards && save && profile && rewards && adverts && texts && presentation &&
               results;
    }
};

} // namespace cricket
