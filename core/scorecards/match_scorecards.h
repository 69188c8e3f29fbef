#pragma once

#include "core/match_services.h"
#include "core/scorecards/scorecards.h"

namespace platform {
class Random;
}

namespace cricket {

class MatchStepQueue;

// The scorecards of a match as data: the over's ball list, the bowling card with its bowler choice, and
// the batting card, kept up to date from the records. The cards it is asked to show close at the next pump
// of `queue` (a screen shows the widget trees of scorecard_widgets.h and closes them on the player's tap).
class DataScorecards : public MatchScorecards {
public:
    DataScorecards(MatchStepQueue& queue, platform::Random& random) : queue_(queue), random_(random) {}

    void ResetCards() override;
    void OverCompleted() override;
    void ScoreboardNewOver() override { ballList.ResetBallList(); }
    void AddBall(std::string_view score, std::string_view extraInfo) override;
    void RemoveLastBall() override;
    void SaveBallList() override;
    void RestoreBallList(std::string_view ballListInfo, std::string_view ballextras) override;
    void InningsCompleted() override { ++inningsCompleted; }
    void ShowAfterOverSummary(GameModel& model) override;
    void ShowBattingCard(GameModel& model) override;
    void ShowBowlingCard(GameModel& model) override;

    // The batting side's card as it stands.
    BattingCardData BattingCard(std::string_view extrasLabel) const;

    ScoreBoardBallList ballList;
    BowlingScoreCard bowlingCard;
    int inningsCompleted = 0, bowlingCardsShown = 0;

private:
    MatchStepQueue& queue_;
    platform::Random& random_;
};

} // namespace cricket
