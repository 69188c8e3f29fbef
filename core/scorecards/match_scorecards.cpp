#include "core/scorecards/match_scorecards.h"

#include "core/controller/controller.h"
#include "core/headless_match_services.h"
#include "core/records/play_mode.h"
#include "core/save/auto_save.h"

namespace cricket {

namespace {
TeamInfo* TeamAt(int index) {
    if (index < 0 || index >= static_cast<int>(CONTROLLER::TeamList.size())) return nullptr;
    return &CONTROLLER::TeamList[static_cast<size_t>(index)];
}
} // namespace

void DataScorecards::ResetCards() {
    // A new innings: the bowling side's bowlers and the quota of this innings' length.
    if (const TeamInfo* bowling = TeamAt(CONTROLLER::BowlingTeamIndex))
        bowlingCard.GetBowlersInTeam(*bowling, CONTROLLER::totalOvers,
                                     CONTROLLER::PlayModeSelected == PlayMode::kTestMatch);
    ballList.ResetBallList();
}

void DataScorecards::OverCompleted() {
    const TeamInfo* bowling = TeamAt(CONTROLLER::BowlingTeamIndex);
    const TeamInfo* batting = TeamAt(CONTROLLER::BattingTeamIndex);
    if (!bowling || !batting) return;
    const bool userBowls = CONTROLLER::BowlingTeamIndex == CONTROLLER::myTeamIndex;
    const int bowler =
        bowlingCard.OverCompleted(*bowling, batting->currentMatchBalls / 6, userBowls, random_);
    // The computer's choice, and the user's default until he taps another row.
    if (bowler >= 0) CONTROLLER::CurrentBowlerIndex = bowler;
}

void DataScorecards::AddBall(std::string_view score, std::string_view extraInfo) {
    ballList.AddBall(score, extraInfo);
}

void DataScorecards::RemoveLastBall() {
    // A ball taken back takes its extra tag with it.
    if (ballList.ballCount > 0 && ballList.extras.size() >= 2 &&
        ballList.extras[ballList.extras.size() - 2] == std::to_string(ballList.ballCount - 1))
        ballList.RemoveLastExtra();
    ballList.RemoveLastBall();
}

void DataScorecards::SaveBallList() {
    AutoSave::ballListInfo = ballList.BallListInfo();
    AutoSave::ballextras = ballList.BallExtras();
}

void DataScorecards::RestoreBallList(std::string_view ballListInfo, std::string_view ballextras) {
    ballList.Restore(ballListInfo, ballextras);
}

void DataScorecards::ShowAfterOverSummary(GameModel&) {
    queue_.Push(MatchStep::SummaryDone);
}
void DataScorecards::ShowBattingCard(GameModel&) {
    queue_.Push(MatchStep::BattingCardDone);
}

void DataScorecards::ShowBowlingCard(GameModel&) {
    ++bowlingCardsShown;
    // Closing the card keeps the chosen bowler and bars him from the next over.
    bowlingCard.ContinueSelected();
    const int bowler = bowlingCard.CurrentBowlerId();
    if (bowler >= 0) CONTROLLER::CurrentBowlerIndex = bowler;
    queue_.Push(MatchStep::BowlingCardDone);
}

BattingCardData DataScorecards::BattingCard(std::string_view extrasLabel) const {
    const TeamInfo* batting = TeamAt(CONTROLLER::BattingTeamIndex);
    return batting ? BuildBattingCard(*batting, extrasLabel) : BattingCardData{};
}

} // namespace cricket
