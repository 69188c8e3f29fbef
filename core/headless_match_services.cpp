/*
 * Records what a match asks of its services and, for the steps that would take time, pushes a
 * MatchStep on one shared queue. None of the services here calls back into the GameModel it is
 * given, so the model is not re-entered from inside its own request. Pump is the place where
 * control returns: it pops the steps in order and resumes the model, which may ask for more and so
 * refill the queue.
 */
#include "core/headless_match_services.h"

#include "core/game_model.h"
#include "core/save/auto_save.h"
#include "core/save/save_document.h"
#include "core/scorecards/scorecards.h"
#include "platform/log.h"

#include <cstring>

namespace cricket {
namespace {

// Cuts text to N - 1 characters so the terminator fits: a Token score keeps 11 characters, its
// extraInfo 3.
template <size_t N>
void CopyText(std::array<char, N>& into, std::string_view text) {
    const size_t length = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(into.data(), text.data(), length);
    into[length] = '\0';
}

} // namespace

// head_ and tail_ are running counts, not slots: their difference is the number waiting and the
// remainder by 32 is the slot. When 32 wait, the new step is lost and the older ones stay.
void MatchStepQueue::Push(MatchStep step) {
    if (tail_ - head_ == steps_.size()) {
        platform::LogError("match", "too many match steps waiting; one was dropped");
        return;
    }
    steps_[tail_ % steps_.size()] = step;
    ++tail_;
}

bool MatchStepQueue::Pop(MatchStep& step) {
    if (Empty()) return false;
    step = steps_[head_ % steps_.size()];
    ++head_;
    if (head_ == tail_) head_ = tail_ = 0;
    return true;
}

void HeadlessGround::BowlNextBall(std::string_view battingSide, std::string_view bowlingSide) {
    ++deliveriesAsked;
    batting.assign(battingSide);
    bowling.assign(bowlingSide);
}

void HeadlessScorecards::AddBall(std::string_view score, std::string_view extraInfo) {
    Token token;
    CopyText(token.score, score);
    CopyText(token.extraInfo, extraInfo);
    overBalls.push_back(token);
    if (logAllBalls) ballLog.push_back(token);
}

void HeadlessScorecards::RemoveLastBall() {
    if (!overBalls.empty()) overBalls.pop_back();
    if (logAllBalls && !ballLog.empty()) ballLog.pop_back();
}

void HeadlessScorecards::SaveBallList() {
    ++ballListSaves;
    ScoreBoardBallList list;
    for (const Token& token : overBalls)
        list.AddBall(token.Score(), token.ExtraInfo());
    AutoSave::ballListInfo = list.BallListInfo();
    AutoSave::ballextras = list.BallExtras();
}

// Rebuilds the over only; ballLog is left alone. The extras come as pairs of ball index and text,
// so "2" followed by "x" marks the third ball.
void HeadlessScorecards::RestoreBallList(std::string_view ballListInfo, std::string_view ballextras) {
    ScoreBoardBallList list;
    list.Restore(ballListInfo, ballextras);
    overBalls.clear();
    for (const std::string& score : list.ballList) {
        Token token;
        CopyText(token.score, score);
        CopyText(token.extraInfo, " ");
        overBalls.push_back(token);
    }
    // Written as i + 1 < size because size - 1 would wrap round on an empty list; an unpaired last
    // entry is ignored.
    for (size_t i = 0; i + 1 < list.extras.size(); i += 2) {
        int at = -1;
        if (save::ParseInt(list.extras[i], at) && at >= 0 && at < static_cast<int>(overBalls.size()))
            CopyText(overBalls[static_cast<size_t>(at)].extraInfo, list.extras[i + 1]);
    }
}

void HeadlessScorecards::ShowAfterOverSummary(GameModel&) {
    ++summariesShown;
    queue_.Push(MatchStep::SummaryDone);
}

void HeadlessScorecards::ShowBattingCard(GameModel&) {
    ++battingCardsShown;
    queue_.Push(MatchStep::BattingCardDone);
}

void HeadlessScorecards::ShowBowlingCard(GameModel&) {
    ++bowlingCardsShown;
    queue_.Push(MatchStep::BowlingCardDone);
}

bool PrefStoreMatchProfile::GetString(std::string_view key, std::string& out) const {
    if (!store_.HasKey(key)) return false;
    // Passed as the default, so a key that exists but yields no string is told apart from one
    // holding an empty string. On failure out keeps its old value.
    static constexpr std::string_view kMissing = "\x01";
    std::string value = store_.GetString(key, kMissing);
    if (value == kMissing) return false;
    out = std::move(value);
    return true;
}

void HeadlessRewards::KitProgress(int kind) {
    if (kind >= 1 && kind <= 4) ++kitProgress[static_cast<size_t>(kind)];
}

void HeadlessAdverts::ShowRewarded(int, GameModel&) {
    ++rewardedShown;
    queue_.Push(MatchStep::RewardedAdvertWatched);
}

void HeadlessPresentation::Celebrate(int playerId, std::string_view celebration) {
    celebrations.push_back({playerId, std::string(celebration)});
}

void HeadlessPresentation::PlayBoundaryAnimation(int, GameModel&) {
    ++boundaryAnimations;
    queue_.Push(MatchStep::BoundaryAnimationDone);
}

void HeadlessPresentation::PlayWicketAnimation(int kind, GameModel&) {
    wicketAnimations.push_back(kind);
    queue_.Push(MatchStep::WicketAnimationDone);
}

void HeadlessPresentation::ShowReplay(GameModel&) {
    ++replays;
    queue_.Push(MatchStep::ReplayDone);
}

void HeadlessPresentation::PlayNewBatsman(int, int, GameModel&) {
    ++newBatsmen;
    queue_.Push(MatchStep::NewBatsmanDone);
}

// Pushes no step, unlike the other shows: the offer stays open until Pump or the caller answers
// it.
void HeadlessPresentation::ShowRebowlOffer(std::string_view text, GameModel&) {
    ++offersShown;
    lastOfferText.assign(text);
}

void HeadlessResults::ShowTargetScreen(int target, GameModel&) {
    ++targetScreens;
    lastTarget = target;
    queue_.Push(MatchStep::TargetScreenDone);
}

// profile keeps a reference, so a store passed in must outlive this object.
HeadlessMatch::HeadlessMatch(platform::PrefStore* store) : profile(store ? *store : ownStore) {}

// The pointers lead into this object, which must outlive the model using them.
MatchServices HeadlessMatch::services() {
    MatchServices s;
    s.ground = &ground;
    s.scorecards = &scorecards;
    s.save = &save;
    s.profile = &profile;
    s.rewards = &rewards;
    s.adverts = &adverts;
    s.texts = &texts;
    s.presentation = &presentation;
    s.results = &results;
    return s;
}

int HeadlessMatch::Pump(GameModel& model) {
    int steps = 0;
    for (;;) {
        MatchStep step;
        if (queue.Pop(step)) {
            model.Resume(step);
            ++steps;
            continue;
        }
        // Reached only with the queue empty, so waiting steps run before an offer is answered.
        // Accept without a network declines, and Hold returns with the offer still open.
        if (model.rebowlStatus == -1 && offerAnswer != OfferAnswer::Hold) {
            if (offerAnswer == OfferAnswer::Accept && adverts.network) {
                model.RebowlSelected();
            } else {
                model.DisableRVPopUp();
            }
            ++steps;
            continue;
        }
        return steps;
    }
}

} // namespace cricket
