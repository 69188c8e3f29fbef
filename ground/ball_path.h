#pragma once

#include "platform/math.h"

#include <string_view>

namespace platform {
class Random;
}

// The ball's flight as pure maths over plain records: no scene, no clock, no global state. The ground
// controller keeps one BallPath, overwrites it at release, at bat contact and at each throw, and steps it
// once per frame with the frame time. Angles are in degrees; the ground frame is x across the pitch, y up,
// z along the pitch towards the striker.
//
// The path is a straight ground track (heading `ballAngle`, speed `horizontalSpeed`) under a sine-shaped
// height profile: y = ballRadius - H * sin(theta), with theta running from 180 to 360 between two landings,
// so the ball touches the ground at 180 and 360. At release theta is 270, so the ball leaves the hand at
// ballRadius + H and lands at the pitching spot exactly when theta reaches 360.
namespace cricket {

inline constexpr float kBallRadius = 0.05f;
inline constexpr float kDeliveryArcHeight = 2.15f;
inline constexpr float kReleasePhase = 270.0f;
// Beyond this spot z a computer or user spot is a full toss (the ball reaches the batsman before it pitches).
inline constexpr float kFullTossSpotZ = 9.8f;
// A rolling ball slower than this (units per second) is at rest.
inline constexpr float kRestSpeed = 0.4f;
// Ball heights at the crease and stumps lines for deliveries too long to predict.
inline constexpr float kDefaultPredictedHeight = 0.2f;
inline constexpr float kPredictableSpotLength = 17.4f;

struct BallPath {
    platform::Vec3 position{0.0f};
    float ballAngle = 90.0f;       // heading of the ground track: the ball moves by (cos, sin) in (x, z)
    float horizontalSpeed = 18.0f; // along the ground track, units per second
    float ballProjectileAngle = kReleasePhase;       // phase theta of the height profile
    float ballProjectileAnglePerSecond = 0.0f;       // phase rate
    float ballProjectileHeight = kDeliveryArcHeight; // amplitude H
    float ballRadius = kBallRadius;
    int ballNoOfBounce = 0;

    // Swing of a pace delivery: sideways drift amplitude, its phase (0 at release, 180 at the spot) and rate.
    float swingValue = 0.0f;
    float swingProjectileAngle = 0.0f;
    float swingProjectileAnglePerSecond = 0.0f;

    // Friction after the bat: strong friction after the pads; rolling friction of a ground stroke.
    bool applyBallFiction = false;
    float speedReduceFactor = 0.0f;

    // Distance from the batsman to the next landing of a hit ball (grows with each bounce).
    float nextPitchDistance = 0.0f;
    // Height of the ball when it struck the boundary board; the next landing bounces to half of it.
    float boundaryHeight = 0.0f;
    bool reboundedFromBoundary = false;
};

// ---- One frame of motion ----------------------------------------------------------------------------------

// Height from the current phase, then the ground track, then the phase advances.
void BallMovement(BallPath& path, float dt);
// The probe's yaw about the vertical so it faces the direction of travel: (90 - ballAngle + 360) mod 360.
float BallProbeYaw(const BallPath& path);
// Drift of a swinging delivery: x -= dt * swingValue * cos(old swing phase), then the phase advances.
void BallSwingMovement(BallPath& path, float dt);

// ---- The delivery (before the bat) ------------------------------------------------------------------------

struct DeliveryStep {
    bool bounced = false;
    bool firstBounce = false;
    // On the first bounce: the ball pitched within 0.1 of the middle-stump line.
    bool ballInline = false;
};

// One frame of a bowled ball: move, swing, then the bounce rule. At theta >= 360: one more bounce, theta back
// to 180, rate x 1.1, H x 0.6; on the first bounce only the ball turns by `spinValue` (a swinging pace ball
// is given -2 x swing as its spin, so it keeps drifting the same way) and stops swinging.
DeliveryStep BowlingBallStep(BallPath& path, float spinValue, float dt);

// ---- After the bat ----------------------------------------------------------------------------------------

struct BattingStepInput {
    platform::Vec3 groundCentre{0.0f};
    float groundRadius = 66.0f;
    bool keeperEdge = false;  // edged to the keeper: landings keep their rate and add no pitch distance
    bool groundStroke = true; // no loft and no keeper edge: rolling friction applies
};

struct BattingStep {
    bool bounced = false;
    // The first landing lay inside the rope: the hit can now only be a four.
    bool landedInside = false;
    bool stopped = false; // the ball came to rest this frame
};

// One frame of a hit ball. Landing: theta 180, one more bounce; the first landing inside the rope turns
// `canBe4or6` from 6 to 4; unless edged to the keeper the rate grows (x 1.1 and the next pitch moves on, or
// x 2 after the pads); H x 0.2, or half the board height after a rebound; H above 2.5 is cut to 2.2.
// Friction: after the pads speed x (100 - 90 dt) / 100; a ground stroke speed x (100 - factor dt) / 100,
// never below the rest speed (factor 10 when the path has none). After three bounces the profile stops and a
// ball at the rest speed stops.
BattingStep BattingBallStep(BallPath& path, int& canBe4or6, const BattingStepInput& input, float dt);

// Rolling friction for one frame: speed x (100 - factor dt) / 100, never taking the ball below the rest
// speed (the stop rule of BattingBallStep brings it to rest). Fielding uses it when nobody chases a ball.
void ApplyRollingFriction(BallPath& path, float factor, float dt);

// The per-ball rolling friction factor of a ground stroke (drawn once per ball from a list holding 10).
float DrawSpeedReduceFactor(platform::Random& random);
inline constexpr float kGroundStrokeSpeedReduceFactor = 10.0f;
inline constexpr float kLoftedSpeedReduceFactor = 20.0f;
// Grass takes a steady share of a rolling ball's speed on top of the proportional friction (units per
// second per second): a firm drive at 25 reaches a 65 rope in about five seconds, a push at 15 stops within
// 30. Without it a ground stroke would roll 150 to 250 units and every gap would be a four.
inline constexpr float kGrassDeceleration = 3.0f;
// One frame of grass resistance for a ball on the ground, never below the rest speed by itself.
void ApplyGrassResistance(BallPath& path, float dt);

// Pad contact: the ball bounces back off the pad with `deflection` degrees (I(-20, 20), drawn by the caller
// so the replay can reuse it), keeps 5 % of its speed, rate x 1.5, H x 0.5, and strong friction from now on.
void PadDeflection(BallPath& path, int deflection);

// ---- Throws -----------------------------------------------------------------------------------------------

struct ThrowStep {
    bool bounced = false;
};
// One frame of a thrown ball: on each landing speed x 0.8, theta 180, rate = speed x 90 / first-bounce
// distance, H = 0.75.
ThrowStep ThrowingBallStep(BallPath& path, float throwingFirstBounceDistance, float dt);

// A fielder's throw from `from` towards `to` at `speed`: theta from 180, so the ball leaves the hand and
// first lands `firstBounceDistance` along the way (the whole length for a throw on the full), with an arc
// that grows with the length.
BallPath ThrowPath(const platform::Vec3& from, const platform::Vec3& to, float speed,
                   float firstBounceDistance);

struct ThrowFlight {
    bool bounced = false;
    bool arrived = false; // the ball passed within `reach` (ground distance) of the target this frame
};
// One frame of a throw towards `target`. A landing keeps the rules of ThrowingBallStep (speed x 0.8, theta
// 180, H 0.75, rate = speed x 90 / first-bounce distance), except that the hop after it carries the ball at
// least to the target: a throw that bounces bounces once.
ThrowFlight ThrowBallStep(BallPath& path, float throwingFirstBounceDistance, const platform::Vec3& target,
                          float reach, float dt);

// ---- Boundary ---------------------------------------------------------------------------------------------

// Ground (x, z) distance of the ball from the centre.
float GroundDistance(const platform::Vec3& a, const platform::Vec3& b);
bool IsBeyondBoundary(const platform::Vec3& ball, const platform::Vec3& centre, float groundRadius);

struct BoundaryScore {
    int runs = 4; // the striker's runs (4 or 6), or for a wide the extras (5)
    bool six = false;
    bool wideAndBoundary = false; // a wide that ran to the rope: five wides, no runs to the striker
};
BoundaryScore ScoreBoundary(int canBe4or6, bool wideBall, bool edged);

// ---- Release: flight parameters ---------------------------------------------------------------------------

struct BowlingParametersInput {
    platform::Vec3 releasePoint{0.0f};
    platform::Vec3 spot{0.0f};
    float bowlingSpeed = 5.0f; // speed level times power factor
    float spinValue = 0.0f;    // turn after pitching, degrees
    float creaseZ = 8.73f;     // the batting crease line (`stump1Crease`)
    float stumpZ = 10.06f;     // the striker's stumps line
    bool fullToss = false;     // skips the crease-line point
    // A full toss's crease-line hypotenuse (FullTossGeometry); used for the predicted heights.
    float fullTossCreaseLineHypotenuse = 0.0f;
    float ballProjectileHeight = kDeliveryArcHeight;
};

struct BowlingParameters {
    float ballAngle = 90.0f;                    // 90 - atan2(x, z) of the spot seen from the release point
    float ballSpotLength = 0.0f;                // ground distance from the release point to the spot
    float horizontalSpeed = 16.0f;              // 2 x speed / 10 + 16
    float ballProjectileAnglePerSecond = 0.0f;  // 90 / length x speed: theta reaches 360 at the spot
    float swingProjectileAnglePerSecond = 0.0f; // 180 / length x speed
    platform::Vec3 ballSpotAtCreaseLine{0.0f};  // where the pitched ball crosses the crease line
    platform::Vec3 ballSpotAtStump{0.0f};       // ... and the stumps line
    float creaseLineHypotenuse = 0.0f;
    float ballSpotHeight = kDefaultPredictedHeight;    // predicted height at the crease line
    float ballHeightAtStump = kDefaultPredictedHeight; // ... and at the stumps line
};

BowlingParameters FindBowlingParameters(const BowlingParametersInput& input);

// Where a ball pitched at `spot` on heading `ballAngle` and turned there by `spinValue` crosses the line
// z = `lineZ`: from the point straight down the pitch from the spot (d away), sideways by d x |tan theta|,
// theta = ballAngle + spinValue - 90 the turned heading's deviation from straight, to -x when theta >= 0.
struct PostPitchPoint {
    platform::Vec3 point{0.0f};
    float hypotenuse = 0.0f; // d / cos theta
};
PostPitchPoint PostPitchCrossing(const platform::Vec3& spot, float ballAngle, float spinValue, float lineZ);

// The path at release: at the release point, theta 270, the phase rates, H 2.15 and the swing.
BallPath ReleasePath(const BowlingParameters& parameters, const platform::Vec3& releasePoint,
                     float swingValue);

// ---- Full toss --------------------------------------------------------------------------------------------

struct FullTossInput {
    platform::Vec3 releasePoint{0.0f};
    platform::Vec3 spot{0.0f};
    platform::Vec3 creasePoint{0.0f, 0.0f, 8.73f}; // the batting crease marker (`stump1Crease`)
    float spinValue = 0.0f;
    float swingValue = 0.0f;
    float ballProjectileHeight = kDeliveryArcHeight;
    float ballRadius = kBallRadius;
};

struct FullTossGeometry {
    float FullBallLength = 0.0f; // spot z + 8.8
    float Hypotenuse = 0.0f;     // release to spot on the ground
    float creaseLineAdjacentLength = 0.0f;
    float creaseLineThetaBtwAdjAndHyp = 0.0f;
    float creaseLineHypotenuse = 0.0f;
    float creaseLineOppositeLength = 0.0f;
    float FullTossTriggerLength = 0.0f;          // crease z + 8.8
    float FullTossDisplacementFromCrease = 0.0f; // FullBallLength - FullTossTriggerLength
    float FulltossCalculationVal1 = 0.0f;        // 90 / FullBallLength x displacement
    float FulltossCalculationVal2 = 0.0f;        // 360 - Val1: the phase at the crease line
    float FullTossY = 0.0f;                      // ball height at the crease line
    float FullTossX = 0.0f;                      // a quarter of the sideways offset at the crease
    // Where the crease marker goes: on the crease line at FullTossY, shifted towards the swing and
    // corrected for the turn, then held within the marker's limits.
    platform::Vec3 creaseMarker{0.0f};
};

FullTossGeometry FullTossFunction(const FullTossInput& input);
// The crease marker's limits while a full toss is set: local x -1.02 .. 1.2, height above 0.58 reset to 0.56.
platform::Vec3 ClampFullTossMarker(platform::Vec3 marker, float creaseX);

// ---- Wide corridor ----------------------------------------------------------------------------------------

// The leg-side edge of the batsman's feet: the smallest x of the three foot points for a right-handed
// batsman, the largest for a left-handed one.
float GetMaxMinPoint(bool rightHanded, const platform::Vec3& leftShoeBackEdge,
                     const platform::Vec3& rightShoeBackEdge, const platform::Vec3& leftLegEdgePoint);

struct WideCorridorInput {
    bool rightHanded = true;
    float batsmanX = 0.0f;
    float creaseMarkerX = 0.0f;
    float rhbMinWideX = -0.89f;    // `RHBMinWideLimit`.x
    float lhbMaxWideX = 0.89f;     // `LHBMaxWideLimit`.x
    float legSideFootEdgeX = 0.0f; // GetMaxMinPoint
};

struct WideCorridor {
    float lo = 0.0f;
    float hi = 0.0f;
    // A ball is wide unless lo < x < hi.
    bool IsWide(float ballX) const { return !(lo < ballX && ballX < hi); }
};

inline constexpr float kWideLegSideMargin = 0.18f;
WideCorridor WideCorridorFor(const WideCorridorInput& input);

// ---- The computer's pitching spot -------------------------------------------------------------------------

// The box a computer bowler picks from, per batting hand: the two corner markers.
struct SpotBox {
    platform::Vec3 max{0.0f}; // `RHBatsmanMaxBowlLimit` (or the LH one)
    platform::Vec3 min{0.0f}; // `RHBatsmanMinBowlLimit` (or the LH one)
};

// Per-over counters of straightened and stump-line balls (profile "bowlerBowlStraight" + mode and
// "stumpBallCount" + mode; a new over deletes them).
struct StraightLineCounters {
    int bowlerBowlStraight = 0;
    int stumpBallCount = 0;
};

struct ComputerSpotInput {
    SpotBox box;
    bool rightHandedBatsman = true;
    bool bowlerSideRight = true;
    float spotHeight = 0.06f; // y keeps the spot's height
    int previousFullTossChance = 5;
};

struct ComputerSpot {
    platform::Vec3 spot{0.0f};
    int FullTossChance = 5;
    bool straightened = false;   // x redrawn on a straighter line
    bool bowledToStump = false;  // `AIBowlToStump`: straight at the stumps
    bool IsFullTossBall = false; // decided after straightening
};

// The stump-line delivery of `AIBowlToStump`.
inline constexpr platform::Vec3 kStumpLineSpot{0.0f, 0.06f, 9.0f};

// The computer's spot, in the order that keeps the full-toss flag true to the final spot: full-toss roll,
// the box draw, the side correction, `AvoidWideBall` (which may move the spot and bumps the counters), and
// only then the full-toss test on the spot as it will be bowled.
ComputerSpot ChooseComputerSpot(platform::Random& random, const ComputerSpotInput& input,
                                StraightLineCounters& counters);

// The pieces, for callers that need one step alone.
int DrawFullTossChance(platform::Random& random, int previousFullTossChance);
platform::Vec3 ApplySideCorrection(platform::Vec3 spot, bool rightHandedBatsman, bool bowlerSideRight);
// `AvoidWideBall`: leaves the spot, puts it on the stumps or redraws x on a straighter line.
void AvoidWideBall(platform::Random& random, platform::Vec3& spot, bool rightHandedBatsman,
                   bool bowlerSideRight, StraightLineCounters& counters, bool* straightened = nullptr,
                   bool* bowledToStump = nullptr);
inline bool IsFullTossSpot(const platform::Vec3& spot) {
    return spot.z > kFullTossSpotZ;
}

} // namespace cricket
