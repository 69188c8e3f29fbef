#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Random;
}

namespace cricket {

struct TeamInfo;

// Number formats shared by the scoreboard strip and the cards.
// Overs from a count of legal balls: 19 balls read "3.1".
std::string OversText(int balls);
// Runs x 100 / balls faced, truncated; "0" before the first ball.
std::string StrikeRateText(int runs, int balls);
// Runs conceded per six legal balls, two decimals (halves to even), shortest form ("7.5", "8", "10.33").
std::string EconomyText(int runs, int balls);
// "runs/wickets".
std::string TeamScoreText(int runs, int wickets);
// A rate in two fixed decimals ("7.50"); "0.00" when there is nothing to divide by.
std::string RateText(double runs, double overs);

// The current over's balls as the strip shows them, and as the save keeps them.
struct ScoreBoardBallList {
    std::vector<std::string> ballList;
    // Pairs: the ball's position in ballList (as text, from 0), then its tag ("nb", "wd", "b").
    std::vector<std::string> extras;
    int ballCount = 0;

    void AddBall(std::string_view score, std::string_view extraInfo);
    void RemoveLastBall();
    void RemoveLastExtra();
    void ResetBallList();
    // The save texts: every score followed by "|", every extras entry followed by "|".
    std::string BallListInfo() const;
    std::string BallExtras() const;
    // Restores from the save texts; pieces equal to " " end the list early.
    void Restore(std::string_view ballListInfo, std::string_view ballextras);
    // Each ball with its tag next to it ("2nb", "W", "1wd").
    std::vector<std::string> ShownBalls() const;
};

// One row of the batting card.
struct BattingCardRow {
    std::string name;
    std::string status; // empty for a batsman who did not bat
    std::string runs, balls, fours, sixes, strikeRate;
};

struct BattingCardData {
    std::vector<BattingCardRow> rows;
    std::string extrasLine; // "Extras 12 (b 1, lb 2, w 6, nb 3)"
    std::string score;
    std::string overs;
};

// `extrasLabel` is the localised word for extras. A batsman has batted when he has a status.
BattingCardData BuildBattingCard(const TeamInfo& team, std::string_view extrasLabel);

// The breakdown of the extras of an innings: byes, leg byes, wides and no-balls.
std::string ExtrasBreakdown(const TeamInfo& team);

struct BowlingCardRow {
    int playerId = 0;
    std::string name;
    std::string overs, maidens, runs, wickets, economy;
    bool enabled = true;
    bool exhausted = false;
    bool selected = false;
};

// The bowling side's bowlers, the quota and the bowler choice for each over.
class BowlingScoreCard {
public:
    // Rebuilds the bowler list for an innings of `inningsOvers` overs (every player with a bowling style).
    void GetBowlersInTeam(const TeamInfo& bowlingTeam, int inningsOvers, bool testMatch);

    // Quota used up (never in test matches).
    bool CheckRemainingOvers(int position) const;
    // He did not bowl the last over and has quota left.
    bool CanBowlCurrentOver(int position) const;
    // 1 during the opening spell, 2 afterwards.
    int GetCurrentSpell() const;
    int GetCurrentOver() const;
    std::string GetOversBowled(int position) const;
    std::string GetEconRate(int position) const;

    // The bowler choice for a new over; `userBowls` enables every row the rules allow. `completedOvers` is
    // the batting side's completed overs. Returns the chosen bowler's player id.
    int OverCompleted(const TeamInfo& bowlingTeam, int completedOvers, bool userBowls,
                      platform::Random& random);
    int GetRandomBowler(platform::Random& random);
    // The user taps a row: accepted only when enabled.
    bool BowlerSelected(int position);
    // The chosen bowler may not bowl the next over.
    void ContinueSelected();
    void ResetBowlingCard();

    // The fielders for the chosen bowler: every player id 0..lastPlayer except bowler and keeper.
    std::vector<int> FielderArray(int lastPlayer, int keeperId) const;
    int CurrentBowlerId() const;
    std::vector<BowlingCardRow> Rows() const;

    std::vector<int> BowlersIndexArray;
    int firstSpellOver = 0;
    int quotaBalls = 0;
    int currentBowler = -1;
    int lastBowlerIndex = -1;
    int TMLastbowler = -1;
    int SelectedIndex = 1;
    bool newOverCalled = false;

private:
    int selectRandomBowler(platform::Random& random) const;
    void checkBowlerSpell();
    const TeamInfo* team_ = nullptr;
    bool testMatch_ = false;
    int completedOvers_ = 0;
    std::vector<bool> enabled_;
};

} // namespace cricket
