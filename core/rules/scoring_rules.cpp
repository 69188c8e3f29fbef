/*
 * Works out small scoring values for the match: dismissal texts, celebrations, batsman confidence,
 * the loft meter, ball tokens and run rates. Each function depends on its arguments alone, so none
 * needs another called first.
 */
#include "core/rules/scoring_rules.h"

#include <charconv>
#include <cmath>

namespace cricket {

// Replaces whatever `out` held. A run out and an unknown type return early, as their texts do not
// name the bowler.
void WriteDismissalStatus(std::string& out, int wicketType, std::string_view bowlerShortName,
                          bool caughtByBowler) {
    out.clear();
    switch (wicketType) {
    case kBowled:
        out += "b ";
        break;
    case kLegBeforeWicket:
        out += "lbw ";
        break;
    case kCaught:
        out += caughtByBowler ? "c & b " : "ct off b ";
        break;
    case kRunOut:
        out += "run out";
        return;
    case kCaughtBehind:
        out += "ct behind b ";
        break;
    case kStumped:
        out += "st, b ";
        break;
    default:
        out += "out";
        return;
    }
    out += bowlerShortName;
}

// The window of 5 runs allows for a hit that jumps past the mark: 49 plus a six is 55, still due,
// while 56 is not.
bool CelebrationDue(int runs, bool reachedHalfCentury, bool reachedCentury, bool scoredHundredPlus) {
    if (!reachedHalfCentury) return runs >= 50 && runs % 50 <= 5;
    if (!reachedCentury) return runs >= 100 && runs % 100 <= 5;
    return runs >= 150 && runs % 50 <= 5 && !scoredHundredPlus;
}

namespace {
float ClampConfidence(float value) {
    if (!(value >= kMinConfidence)) return kMinConfidence; // also catches NaN
    return value > kMaxConfidence ? kMaxConfidence : value;
}
} // namespace

float RaisedConfidence(float current, float confidenceInc, int totalOvers, int runs) {
    const float overs = static_cast<float>(totalOvers > 0 ? totalOvers : 1);
    const float scale = totalOvers > 9 ? 10.0f / overs : 4.0f / overs;
    const float step = runs == 0 ? -0.05f : confidenceInc * scale;
    const float raised = current + step;
    // Tested before the rule for sixes, so a six that would reach the maximum sets it, while any
    // other leaves the confidence as it was.
    if (raised >= kMaxConfidence) return kMaxConfidence;
    if (runs >= 6) return ClampConfidence(current);
    return ClampConfidence(raised);
}

// With a decrement of 0.5 the loss is 0.25 in 20 overs and 0.2 in 5.
float LoweredConfidence(float current, float confidenceDec, int totalOvers) {
    const float overs = static_cast<float>(totalOvers > 0 ? totalOvers : 1);
    const float scale = totalOvers >= 10 ? 10.0f / overs : 2.0f / overs;
    return ClampConfidence(current - confidenceDec * scale);
}

int LoftMeterStep(int scoredRuns, bool isBeaten, std::string_view difficulty, int oversSelectedIndex,
                  const std::array<std::array<float, 3>, 3>& confidenceMultiplier) {
    if (scoredRuns == 6) return 0;
    if (scoredRuns == 0) return isBeaten ? -1 : 0;
    // Any other difficulty text uses the middle column.
    const int column = difficulty == "easy" ? 0 : difficulty == "hard" ? 2 : 1;
    const int row = oversSelectedIndex <= 1 ? 0 : oversSelectedIndex <= 3 ? 1 : 2;
    const double multiplier = confidenceMultiplier[row][column];
    // Also turns away NaN, before the division below. A multiplier of 4 with a single gives 7.5,
    // rounded up to 8.
    if (!(multiplier > 0)) return 0;
    // A whole result must not be pushed to the next number by rounding error (30 / 9 x 3).
    return static_cast<int>(std::ceil(30.0 / multiplier * scoredRuns - 1e-9));
}

// `buffer` needs 12 bytes: up to 11 for "-2147483648" and one for the end mark, which to_chars
// does not write.
int WriteNumber(char* buffer, int value) {
    const auto result = std::to_chars(buffer, buffer + 11, value);
    *result.ptr = '\0';
    return static_cast<int>(result.ptr - buffer);
}

BallToken MakeBallToken(int validBall, int canCountBall, int runsScored, int extraRun, bool isWicket,
                        bool noBall, bool wide, bool keeperMissedCatch) {
    BallToken token;
    token.extraInfo = " ";
    int shown = runsScored + extraRun;
    if (validBall != 1) {
        // Without either flag, canCountBall decides: 1 means a no-ball, anything else a wide.
        if (!noBall && !wide) {
            noBall = canCountBall == 1;
            wide = !noBall;
        }
        if (noBall && !wide) {
            shown = runsScored;
            token.extraInfo = "nb";
        } else {
            // Leaves out the run for the wide itself, so an extraRun of 5 shows as 4.
            shown = extraRun - 1;
            token.extraInfo = noBall ? "nb" : "wd";
        }
    } else if (!isWicket && extraRun >= 4 && keeperMissedCatch) {
        token.extraInfo = "b";
    }
    if (isWicket) {
        token.score = {'W', '\0'};
    } else {
        WriteNumber(token.score.data(), shown);
    }
    return token;
}

// Rounds toward zero; 45 runs off 30 balls give 900, that is 9.00 an over. The product is taken in
// 64 bits so that it cannot overflow.
int RateInHundredths(int runs, int balls) {
    if (balls <= 0) return 0;
    return static_cast<int>(static_cast<long long>(runs) * 600 / balls);
}

} // namespace cricket
