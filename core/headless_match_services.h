#pragma once

#include "core/match_services.h"
#include "platform/prefs.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace cricket {

// Stand-ins for every service of the match, for tests, the replay tool and benchmarks: nothing is drawn,
// every timed step and every card finishes at once (at the next Pump), and the profile is an in-memory store.

// Steps waiting to resume the match, in the order they were asked for.
class MatchStepQueue {
public:
    void Push(MatchStep step);
    bool Pop(MatchStep& step);
    bool Empty() const { return head_ == tail_; }
    void Clear() { head_ = tail_ = 0; }

private:
    std::array<MatchStep, 32> steps_{};
    size_t head_ = 0, tail_ = 0;
};

class HeadlessGround : public MatchGround {
public:
    // Facts of the next delivery to report, set by the caller before UpdateCurrentBall.
    struct Facts {
        bool noBall = false;
        bool wide = false;
        std::string keeperStatus;
        float strikerZ = 0;
    };
    Facts facts;
    int deliveriesAsked = 0;
    int oversStarted = 0;
    std::string batting, bowling;
    std::string rebowledDelivery;

    void BowlNextBall(std::string_view battingSide, std::string_view bowlingSide) override;
    void NewOver() override { ++oversStarted; }
    void RebowlDelivery(std::string_view deliveryText) override { rebowledDelivery.assign(deliveryText); }
    bool OverStepBall() const override { return facts.noBall; }
    bool WideBall() const override { return facts.wide; }
    std::string_view KeeperStatus() const override { return facts.keeperStatus; }
    float StrikerZ() const override { return facts.strikerZ; }
    std::string_view DeliveryText() const override { return facts.noBall ? "noball" : "ball"; }
};

class HeadlessScorecards : public MatchScorecards {
public:
    explicit HeadlessScorecards(MatchStepQueue& queue) : queue_(queue) { overBalls.reserve(16); }

    struct Token {
        std::array<char, 12> score{};
        std::array<char, 4> extraInfo{};
        std::string_view Score() const { return score.data(); }
        std::string_view ExtraInfo() const { return extraInfo.data(); }
    };
    // The ball list of the current over, and every token of the match when `logAllBalls` is set.
    std::vector<Token> overBalls;
    bool logAllBalls = false;
    std::vector<Token> ballLog;
    int summariesShown = 0, battingCardsShown = 0, bowlingCardsShown = 0, inningsCompleted = 0;
    int ballListSaves = 0;

    void AddBall(std::string_view score, std::string_view extraInfo) override;
    void RemoveLastBall() override;
    // The over's ball list into the save texts (AutoSave), and back on a resume.
    void SaveBallList() override;
    void RestoreBallList(std::string_view ballListInfo, std::string_view ballextras) override;
    void ScoreboardNewOver() override { overBalls.clear(); }
    void InningsCompleted() override { ++inningsCompleted; }
    void ShowAfterOverSummary(GameModel&) override;
    void ShowBattingCard(GameModel&) override;
    void ShowBowlingCard(GameModel&) override;

private:
    MatchStepQueue& queue_;
};

class MemoryMatchSave : public MatchSave {
public:
    int saves = 0, deletes = 0;
    void SaveInGameMatch(const GameModel&) override { ++saves; }
    void DeleteFile() override { ++deletes; }
};

// The match's profile keys kept in one of the engine's preference stores.
class PrefStoreMatchProfile : public MatchProfile {
public:
    explicit PrefStoreMatchProfile(platform::PrefStore& store) : store_(store) {}
    int GetInt(std::string_view key, int def) const override { return store_.GetInt(key, def); }
    void SetInt(std::string_view key, int value) override { store_.SetInt(key, value); }
    bool HasKey(std::string_view key) const override { return store_.HasKey(key); }
    void DeleteKey(std::string_view key) override { store_.DeleteKey(key); }
    bool GetString(std::string_view key, std::string& out) const override;

private:
    platform::PrefStore& store_;
};

class HeadlessRewards : public MatchRewards {
public:
    std::array<int, 5> kitProgress{}; // by kind 1..4
    std::array<int, 6> advanced{};    // by MatchAchievement
    int userSixes = 0;
    void KitProgress(int kind) override;
    void UserHitSix() override { ++userSixes; }
    void Advance(MatchAchievement achievement) override { ++advanced[static_cast<size_t>(achievement)]; }
};

class HeadlessAdverts : public MatchAdverts {
public:
    explicit HeadlessAdverts(MatchStepQueue& queue) : queue_(queue) {}
    bool network = true;
    int rewardedShown = 0;
    bool NetworkAvailable() const override { return network; }
    void ShowRewarded(int kind, GameModel& model) override;

private:
    MatchStepQueue& queue_;
};

class HeadlessPresentation : public MatchPresentation {
public:
    explicit HeadlessPresentation(MatchStepQueue& queue) : queue_(queue) {}

    struct Celebration {
        int playerId;
        std::string kind;
    };
    std::vector<Celebration> celebrations;
    std::vector<int> wicketAnimations; // 2 wicket, 3 hat-trick
    int boundaryAnimations = 0, replays = 0, newBatsmen = 0, offersShown = 0;
    std::string lastOfferText;
    float timeScale = 1;

    void PlayIntro(GameModel&) override { queue_.Push(MatchStep::IntroDone); }
    void ShowLevelCard(int, GameModel&) override { queue_.Push(MatchStep::LevelCardDone); }
    void Celebrate(int playerId, std::string_view celebration) override;
    void WaitAfterCelebration(double, GameModel&) override { queue_.Push(MatchStep::CelebrationDone); }
    void PlayBoundaryAnimation(int, GameModel&) override;
    void PlayWicketAnimation(int kind, GameModel&) override;
    void ShowReplay(GameModel&) override;
    void PlayNewBatsman(int, int, GameModel&) override;
    void ShowRebowlOffer(std::string_view text, GameModel&) override;
    void ShowGeneratingScore(GameModel&) override { queue_.Push(MatchStep::GeneratingScoreDone); }
    void SetTimeScale(float scale) override { timeScale = scale; }

private:
    MatchStepQueue& queue_;
};

class HeadlessResults : public MatchResults {
public:
    explicit HeadlessResults(MatchStepQueue& queue) : queue_(queue) {}
    int targetScreens = 0, gameOvers = 0, superOverResults = 0, chaseResults = 0;
    int lastTarget = 0;
    bool lastChaseSucceeded = false;
    // Super Over: the level closes after this many deliveries (never when negative).
    int superOverLevelCloses = -1;
    void ShowTargetScreen(int target, GameModel&) override;
    void ShowGameOver(const GameModel&) override { ++gameOvers; }
    void SuperChaseResult(bool success) override {
        ++chaseResults;
        lastChaseSucceeded = success;
    }
    bool SuperOverLevelOpen(const GameModel&) override {
        return superOverLevelCloses < 0 || --superOverLevelCloses > 0;
    }
    void SuperOverResult(const GameModel&) override { ++superOverResults; }

private:
    MatchStepQueue& queue_;
};

// Every stand-in together, with an in-memory profile.
class HeadlessMatch {
public:
    // What Pump does with an open rebowl offer: leave it for the caller, let it lapse, or take it.
    enum class OfferAnswer { Hold, Decline, Accept };

    explicit HeadlessMatch(platform::PrefStore* store = nullptr);
    HeadlessMatch(const HeadlessMatch&) = delete;
    HeadlessMatch& operator=(const HeadlessMatch&) = delete;

    MatchServices services();
    // Resumes the match with every waiting step (and answers an open offer as `offerAnswer` says) until
    // nothing waits; returns the number of steps run.
    int Pump(GameModel& model);

    OfferAnswer offerAnswer = OfferAnswer::Hold;
    MatchStepQueue queue;
    platform::MemoryPrefStore ownStore;
    PrefStoreMatchProfile profile;
    HeadlessGround ground;
    HeadlessScorecards scorecards{queue};
    MemoryMatchSave save;
    HeadlessRewards rewards;
    HeadlessAdverts adverts{queue};
    MatchTexts texts;
    HeadlessPresentation presentation{queue};
    HeadlessResults results{queue};
};

} // namespace cricket
