#pragma once

#include <array>
#include <string>
#include <string_view>

// The cricket rules of one delivery that need no match state: dismissal texts and credit, milestone
// celebrations, confidence, the ball-list token and the run rates. GameModel applies them to the records.
namespace cricket {

// Dismissal codes of the delivery report.
enum DismissalCode : int {
    kBowled = 1,
    kLegBeforeWicket = 2,
    kCaught = 3,
    kRunOut = 4,
    kCaughtBehind = 5,
    kStumped = 6,
};

// Every dismissal but a run-out is credited to the bowler (unknown codes too).
constexpr bool CreditsBowler(int wicketType) {
    return wicketType != kRunOut;
}

// The dismissed batsman's status line, written into `out` (whose buffer is reused). An unknown code gives
// "out", so a dismissed batsman never reads as not out or as not having batted.
void WriteDismissalStatus(std::string& out, int wicketType, std::string_view bowlerShortName,
                          bool caughtByBowler);

// A milestone celebration is due for a batsman now on `runs`: 50 to 55 before the fifty, 100 to 105 before
// the century, and within 5 past each further multiple of 50 from 150 while no such milestone is pending.
bool CelebrationDue(int runs, bool reachedHalfCentury, bool reachedCentury, bool scoredHundredPlus);

// A pending 150-plus milestone is released once the batsman is more than 9 runs past a multiple of 50.
constexpr bool HundredPlusReleased(int runs) {
    return runs >= 100 && runs % 50 > 9;
}

inline constexpr float kMinConfidence = 0.0f;
inline constexpr float kMaxConfidence = 10.0f;

// Confidence after a legal delivery: up by the player's step scaled to the innings length, down by 0.05
// for a dot ball; a delivery of 6 or more runs only counts when it would reach the top. Stays in 0..10.
float RaisedConfidence(float current, float confidenceInc, int totalOvers, int runs);
// Confidence after a poor shot: down by the player's step scaled to the innings length; stays in 0..10.
float LoweredConfidence(float current, float confidenceDec, int totalOvers);

// The loft-meter step of test matches: 0 for a six or a dot ball, -1 when beaten on a dot ball, else
// 30 / multiplier x runs rounded up, the multiplier by innings length (row) and difficulty (column).
int LoftMeterStep(int scoredRuns, bool isBeaten, std::string_view difficulty, int oversSelectedIndex,
                  const std::array<std::array<float, 3>, 3>& confidenceMultiplier);

// The ball-list entry of one delivery: its score text and extra marker (" ", "b", "nb" or "wd").
struct BallToken {
    std::array<char, 12> score{};
    std::string_view extraInfo;
    std::string_view Score() const { return std::string_view(score.data()); }
};
// `noBall` and `wide` are the ground's flags; an illegal delivery with neither flag is a no-ball when the
// striker was credited with the ball and a wide otherwise.
BallToken MakeBallToken(int validBall, int canCountBall, int runsScored, int extraRun, bool isWicket,
                        bool noBall, bool wide, bool keeperMissedCatch);

// Runs per six balls, truncated to whole hundredths: runs x 600 / balls in whole numbers. 0 for no balls.
int RateInHundredths(int runs, int balls);

// Writes a number as decimal text; returns the characters written (buffer of at least 12).
int WriteNumber(char* buffer, int value);

} // namespace cricket
