#pragma once

// The batsman's timing and the hit it makes, as pure rules: the perfect zone of the timing meter, the
// meter's grades, the stroke's start time and playback speed, the computer's beaten-outside-off rule, the
// per-match edge allowance and the flight of the hit by stroke group. The ground controller feeds them.

#include "core/records/play_mode.h"

#include <string>
#include <string_view>

namespace platform {
class Random;
}

namespace cricket {

class MatchProfile;

// ---- Ability and the perfect zone -------------------------------------------------------------------------

// 70 for batting positions 0 to 3, 60 for 4 to 6, 55 later, less the batting team's rank (unparseable ranks
// count 0).
float BattingAbility(int strikerIndex, std::string_view teamRank);

struct PerfectZone {
    float width = 0.0f;      // the graphic's width scale: a x f
    int btmPerfectValue = 0; // half-width of the perfect zone in meter units
};
// a = max(ability, 30); f 0.002 "hard", 0.003 "medium", 0.016 otherwise; half-width ceil(max(2.5, 20 a f)).
PerfectZone PerfectZoneFor(float ability, std::string_view difficulty);

// ---- The timing meter -------------------------------------------------------------------------------------

// The needle: ball z / 5 x 100, held within [-100, 100].
float MeterValue(float ballZ);

struct TimingGrade {
    bool perfectShot = false;
    bool mistimedShot = false;
    // A negative multiplier means "unchanged": the value the ball started with stays.
    float firstBounceMultiplier = -1.0f;
    float horizontalSpeedMultiplier = -1.0f;
    std::string text; // localised string ids, "541 - 542" for the early band
};
TimingGrade GradeTiming(float meter, float btmPerfectValue);

// The meter's seven bands, from the ball still near the bowler to the ball past the batsman.
enum class TimingBand { TooEarly, Early, Good, Perfect, SlightlyLate, Late, TooLate };
inline constexpr TimingBand kTimingBands[] = {
    TimingBand::TooEarly,     TimingBand::Early, TimingBand::Good,   TimingBand::Perfect,
    TimingBand::SlightlyLate, TimingBand::Late,  TimingBand::TooLate};
// "too-early", "early", "good", "perfect", "slightly-late", "late", "too-late" (the command line's names).
std::string_view TimingBandName(TimingBand band);
// The band of a name; false for any other text.
bool TimingBandByName(std::string_view name, TimingBand& band);
// The grade's text ids the band shows (as GradeTiming gives them).
std::string_view TimingBandText(TimingBand band);
// The middle of the band's meter values for the perfect half-width `btmPerfectValue`; the outer bands end
// at the meter's ends, -100 and 100.
float TimingBandMiddle(TimingBand band, float btmPerfectValue);
// The ball's z at which the needle shows `meter` (the inverse of MeterValue inside the meter).
inline float BallZForMeter(float meter) {
    return meter / 100.0f * 5.0f;
}

// ---- The stroke's clock -----------------------------------------------------------------------------------

struct StrokeTiming {
    float optimalShotTime = 0.0f;                     // L / speed
    float batReachingTimeForOptimalShotLength = 0.0f; // F x 0.04
    float optimalShotActivationTime = 0.0f;           // L / speed - F x 0.04 - 0.1
};
StrokeTiming TimeStroke(float length, float frame, float horizontalSpeed);

// Playback speed that puts the contact frame where the ball reaches L: F x 0.04 / ((L - d) / speed). Held
// within (0, 3]: a ball already at or past L, or a stopped ball, plays the stroke at the fastest speed
// rather than dividing by zero or running the clip backwards.
inline constexpr float kMaxStrokeSpeed = 3.0f;
float WantedAnimationSpeed(float frame, float length, float distance, float horizontalSpeed);

// ---- The computer batsman beaten outside off --------------------------------------------------------------

struct MissRuleInput {
    float batsmanX = 0.0f;
    bool testMatch = false;
    int counterDot = 0;
    int totalOvers = 20;
};
// Standing within 0.1 of x 0, with probability 0.35 (0.05 in a test match) and when the dot-ball counter
// reaches a random integer from totalOvers to 59, the stroke misses. When totalOvers is 60 or more the range
// is empty and the rule is skipped (no draw of the counter's bar at all).
bool ComputerMissesStroke(const MissRuleInput& input, platform::Random& random);

// ---- Reading the line -------------------------------------------------------------------------------------

// How far across from the ball's line the bat comes down. A batsman reads the line from the hand and the
// pitch: the turn or seam off the pitch is read only in part, a lofted swing across the line is the least
// sure, a good-length ball (neither forward nor back) and a yorker are the hardest to meet, and the better
// the batsman the smaller his error. The error, in units across the pitch, is what the stroke's bat is
// moved by from the true line: beyond the bat's half-width the ball is missed, and a miss on the stumps'
// line is bowled, one that goes between bat and pad is on the pads.
struct LineReadInput {
    bool defensive = false;  // a defensive stroke: the bat stays close to the body
    bool lofted = false;     // the stroke is a lofted one
    float spotLength = 15.0f; // ballSpotLength: larger is fuller
    float deviation = 0.0f;   // the ball's turn or seam off the pitch at the bat, across the pitch (units)
    float ability = 60.0f;    // the striker's batting ability (GetBattingAbility)
    std::string_view difficulty = "medium";
    bool player = false;      // the player bats: hard is harder for him, not for the computer
    float timing = 1.0f;      // how the stroke was timed, as a factor of the spread (PlayerTimingSpread)
};
float LineReadError(const LineReadInput& input, platform::Random& random);
// The player's swipe decides how surely his bat finds the line: a Perfect swipe all but always (a third of
// the computer's spread, the turn read in full), a good one nearly (seven tenths), a slightly late one as the
// computer, an early or late one half as wild again and a too early or too late one two and a half times.
float PlayerTimingSpread(float meter, float perfectHalfWidth);

// ---- Edges ------------------------------------------------------------------------------------------------

// The per-match edge allowance, with its counters in the protected profile store ("perMatchEdgeCount" +
// mode, "newUserEdgeCount"). Each allowed edge is counted.
struct EdgeAllowanceInput {
    int playMode = PlayMode::kQuickMatch;
    bool testMatch = false;
    bool oneOverMatch = false;
};
bool CanProduceEdge(const EdgeAllowanceInput& input, MatchProfile& profile, platform::Random& random);

// ---- The hit's flight -------------------------------------------------------------------------------------

struct HitInput {
    std::string_view stroke;
    float ballAngle = 270.0f;
    bool userBats = false;
    bool loft = false;
    bool slipShot = false;
    bool topEdge = false;
    bool keeperEdge = false;
    float meetingHeight = 0.5f;
    float powerFactor = 0.0f;
    float horizontalSpeedMultiplier = 1.0f;
    float firstBounceMultiplier = 1.0f;
    float wantedAnimationSpeed = 1.0f;
    bool perfectShot = false, mistimedShot = false;
    float confidence = 5.0f;        // the striker's ConfidenceVal
    bool confidenceFeature = false; // `batsmanConfidenceLevel`
    bool testMatch = false;
    bool hard = false;
    bool lastElevenBalls = false;
};

struct HitFlight {
    float horizontalSpeed = 0.0f;
    float ballProjectileHeight = 0.0f;
    float ballProjectileAngle = 270.0f;
    float ballProjectileAnglePerSecond = 0.0f;
    float firstBounce = 0.0f; // `ballTimingFirstBounceDistance`
};
HitFlight HitFlightFor(const HitInput& input, platform::Random& random);

} // namespace cricket
