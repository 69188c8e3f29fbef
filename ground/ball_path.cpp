/*
 * Steps a cricket ball from release to pitch, off the bat or pad, and back in as a throw, with one
 * BallPath record carrying all the motion state. FindBowlingParameters turns a pitching spot into
 * speed and phase rates, ReleasePath loads them into a path, and a step function then moves that
 * path once per frame. Each step function calls BallMovement first and tests for a landing
 * afterwards, since the landing rules work on the advanced phase. The remaining functions score
 * the boundary, place the full-toss marker, set the wide limits and pick the computer's spot.
 */
#include "ground/ball_path.h"

#include "platform/log.h"
#include "platform/random.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace cricket {

using platform::Vec3;

namespace {

constexpr float kShortestSpotLength = 0.01f; // a spot on top of the release point would divide by zero

float Sin(float degrees) {
    return std::sin(degrees * platform::kDegToRad);
}
float Cos(float degrees) {
    return std::cos(degrees * platform::kDegToRad);
}
float Tan(float degrees) {
    return std::tan(degrees * platform::kDegToRad);
}

// The pause in frictions: a factor of 100 per second takes the whole speed in one second.
float FrictionStep(float speed, float perSecond, float dt) {
    // The result turns negative once perSecond * dt passes 100, so both callers put a floor under
    // it.
    return speed * (100.0f - perSecond * dt) / 100.0f;
}

} // namespace

// ---- One frame of motion ----------------------------------------------------------------------------------

void BallMovement(BallPath& path, float dt) {
    // The height uses the phase from before this step while x and z use the new time, so y trails
    // by one frame. At release sin(270) is -1, which gives 0.05 + 2.15 = 2.20 whatever y the
    // position held before.
    path.position.y = path.ballRadius - path.ballProjectileHeight * Sin(path.ballProjectileAngle);
    path.position.x += dt * path.horizontalSpeed * Cos(path.ballAngle);
    path.position.z += dt * path.horizontalSpeed * Sin(path.ballAngle);
    path.ballProjectileAngle += path.ballProjectileAnglePerSecond * dt;
}

float BallProbeYaw(const BallPath& path) {
    // Heading 90 (straight along z) gives yaw 0 and heading 0 gives 90. Adding 360 first keeps the
    // fmod result non-negative for headings up to 450, which covers a pad deflection such as 290,
    // giving 160.
    return std::fmod(90.0f - path.ballAngle + 360.0f, 360.0f);
}

void BallSwingMovement(BallPath& path, float dt) {
    if (path.swingValue == 0.0f) return;
    // The cosine is positive for the first half of the flight and negative for the second, so a
    // positive swing bows the ball towards -x and brings it back. Over phase 0 to 180 the drift
    // sums to about zero, and the ball still pitches on its spot.
    const float phase = path.swingProjectileAngle;
    path.swingProjectileAngle += path.swingProjectileAnglePerSecond * dt;
    path.position.x -= dt * path.swingValue * Cos(phase);
}

// ---- The delivery -----------------------------------------------------------------------------------------

DeliveryStep BowlingBallStep(BallPath& path, float spinValue, float dt) {
    BallMovement(path, dt);
    BallSwingMovement(path, dt);
    DeliveryStep step;
    if (path.ballProjectileAngle < 360.0f) return step;
    step.bounced = true;
    path.ballNoOfBounce += 1;
    // The overshoot is dropped: a phase of 363 becomes 180, not 183. One call therefore handles at
    // most one landing.
    path.ballProjectileAngle = 180.0f;
    path.ballProjectileAnglePerSecond *= 1.1f;
    // Successive arcs peak at 2.15, 1.29 and then 0.774 above the resting height, while the faster
    // rate shortens the time between landings.
    path.ballProjectileHeight *= 0.6f;
    if (path.ballNoOfBounce == 1) {
        step.firstBounce = true;
        path.ballAngle += spinValue;
        // The swing phase has run its half cycle by now. Left on, it would go on pushing the ball
        // sideways on top of the turn just added to the heading.
        path.swingValue = 0.0f;
        // Tested on x after this frame's whole move, with x = 0 as the middle line. The turn does
        // not affect it, because the new heading first acts in the next frame.
        step.ballInline = std::fabs(path.position.x) <= 0.1f;
    }
    return step;
}

// ---- After the bat ----------------------------------------------------------------------------------------

void ApplyRollingFriction(BallPath& path, float factor, float dt) {
    const float slowed = FrictionStep(path.horizontalSpeed, factor, dt);
    // Friction alone never takes the ball below the rest speed; the stop rule brings it to rest.
    path.horizontalSpeed = slowed < kRestSpeed ? std::min(path.horizontalSpeed, kRestSpeed) : slowed;
}

void ApplyGrassResistance(BallPath& path, float dt) {
    // Without this return the maximum below would lift a slower ball up to the rest speed and set
    // a stopped ball moving again.
    if (path.horizontalSpeed <= kRestSpeed) return;
    path.horizontalSpeed = std::max(path.horizontalSpeed - kGrassDeceleration * dt, kRestSpeed);
}

BattingStep BattingBallStep(BallPath& path, int& canBe4or6, const BattingStepInput& input, float dt) {
    BallMovement(path, dt);
    BattingStep step;
    if (path.ballProjectileAngle >= 360.0f) {
        step.bounced = true;
        path.ballProjectileAngle = 180.0f;
        path.ballNoOfBounce += 1;
        // Only the first landing can settle the score. If it lies beyond the rope, canBe4or6 keeps
        // its value, so a 6 survives for ScoreBoundary.
        if (path.ballNoOfBounce == 1 &&
            !IsBeyondBoundary(path.position, input.groundCentre, input.groundRadius)) {
            canBe4or6 = 4;
            step.landedInside = true;
        }
        if (!input.keeperEdge) {
            if (!path.applyBallFiction) {
                path.ballProjectileAnglePerSecond *= 1.1f;
                // Time per hop times speed gives the hop's length: at rate 198 and speed 22 it is
                // 180 / 198 * 22 = 20 units. A zero rate means the ball no longer hops, and
                // dividing by it would fail.
                if (path.ballProjectileAnglePerSecond > 0.0f)
                    path.nextPitchDistance +=
                        180.0f / path.ballProjectileAnglePerSecond * path.horizontalSpeed;
            } else {
                // After the pads the hop time halves at each landing, so the ball soon settles
                // into a roll. No pitch distance is added here.
                path.ballProjectileAnglePerSecond *= 2.0f;
            }
        }
        if (path.reboundedFromBoundary) {
            // Each landing halves the stored height again, so a board hit at 1.2 gives arcs of
            // 0.6, then 0.3. The flag is not cleared here, so this branch replaces the x 0.2 rule
            // on later landings too.
            path.ballProjectileHeight = path.boundaryHeight * 0.5f;
            path.boundaryHeight = path.ballProjectileHeight;
        } else {
            path.ballProjectileHeight *= 0.2f;
        }
        // The cap changes only the arc, not boundaryHeight: a board height of 5.4 is stored as 2.7
        // and flown at 2.2, and the next landing uses 1.35.
        if (path.ballProjectileHeight > 2.5f) path.ballProjectileHeight = 2.2f;
    }

    // Pad friction takes precedence over the ground-stroke rules and has no rest-speed floor, only
    // zero. A lofted hit or keeper edge without this flag loses no speed in this function.
    if (path.applyBallFiction)
        path.horizontalSpeed = std::max(0.0f, FrictionStep(path.horizontalSpeed, 90.0f, dt));
    else if (input.groundStroke && !input.keeperEdge) {
        // A ground stroke whose factor was never drawn still rolls to rest, at the one factor the list holds.
        ApplyRollingFriction(
            path, path.speedReduceFactor > 0.0f ? path.speedReduceFactor : kGroundStrokeSpeedReduceFactor,
            dt);
        // Runs after the proportional friction, in every frame of a ground stroke, hops included.
        // At speed 20 and dt 0.02 the pair gives 19.96, then 19.90. Both hold at the rest speed,
        // which the stop rule below accepts.
        ApplyGrassResistance(path, dt);
    }

    // The fourth landing has just set the phase to 180, so freezing the rate there keeps the ball
    // at its radius above the ground while it rolls.
    if (path.ballNoOfBounce > 3) path.ballProjectileAnglePerSecond = 0.0f;
    // On the ground for good (more than three bounces, or no height profile at all): a ball down to the
    // rest speed stops. The rest speed itself counts, because rolling friction holds the ball there.
    const bool rolling = path.ballNoOfBounce > 3 || path.ballProjectileAnglePerSecond <= 0.0f;
    // Requiring a speed above zero makes the stop a single event: once the speed is zero, later
    // frames do not report it again.
    if (rolling && path.horizontalSpeed > 0.0f && path.horizontalSpeed <= kRestSpeed) {
        path.horizontalSpeed = 0.0f;
        // Settle the height on the phase it rests at, so the ball lies still from this frame on.
        path.position.y = path.ballRadius - path.ballProjectileHeight * Sin(path.ballProjectileAngle);
        step.stopped = true;
    }
    return step;
}

float DrawSpeedReduceFactor(platform::Random& random) {
    static constexpr std::array<float, 1> kFactors = {kGroundStrokeSpeedReduceFactor};
    // Relies on the integer Range leaving out its upper bound, since with one entry the only valid
    // index is 0.
    return kFactors[static_cast<size_t>(random.Range(0, static_cast<int>(kFactors.size())))];
}

void PadDeflection(BallPath& path, int deflection) {
    // The heading is not wrapped: 90 with a deflection of 10 becomes 280. Sine and cosine accept
    // that, and BallProbeYaw brings it back into range as 170.
    path.ballAngle += 180.0f + static_cast<float>(deflection);
    path.horizontalSpeed *= 0.05f;
    path.ballProjectileAnglePerSecond *= 1.5f;
    // The phase is left alone, so the ball carries on along its current arc at half the height
    // instead of starting a new one.
    path.ballProjectileHeight *= 0.5f;
    // Switches BattingBallStep to its strong friction and to doubling the phase rate at landings.
    path.applyBallFiction = true;
}

// ---- Throws -----------------------------------------------------------------------------------------------

ThrowStep ThrowingBallStep(BallPath& path, float throwingFirstBounceDistance, float dt) {
    BallMovement(path, dt);
    ThrowStep step;
    if (path.ballProjectileAngle < 360.0f) return step;
    step.bounced = true;
    // Slowed before the rate is worked out, so that the next hop's length matches the speed the
    // ball really has.
    path.horizontalSpeed *= 0.8f;
    path.ballProjectileAngle = 180.0f;
    if (throwingFirstBounceDistance > 0.0f) {
        // The hop covers twice the given distance. At speed 20 and distance 8, the speed drops to
        // 16, the rate is 180 degrees per second, and the ball lands 16 units on after one second.
        path.ballProjectileAnglePerSecond = path.horizontalSpeed * 90.0f / throwingFirstBounceDistance;
    } else {
        platform::LogError("ground", "throw with first-bounce distance ", throwingFirstBounceDistance,
                           ": the ball rolls on");
        // With the phase fixed at 180 the height stays at the ball's radius, so the ball rolls,
        // and the division by zero is avoided.
        path.ballProjectileAnglePerSecond = 0.0f;
    }
    path.ballProjectileHeight = 0.75f;
    return step;
}

BallPath ThrowPath(const Vec3& from, const Vec3& to, float speed, float firstBounceDistance) {
    BallPath path;
    path.position = from;
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    // With no ground distance there is no direction to take, so the heading falls back to straight
    // along z.
    path.ballAngle = dx == 0.0f && dz == 0.0f ? 90.0f : std::atan2(dz, dx) * platform::kRadToDeg;
    // The floor of 1 here and on the first distance keeps the rate finite and positive, so the
    // throw always moves and lands.
    path.horizontalSpeed = std::max(speed, 1.0f);
    const float first = std::max(firstBounceDistance, 1.0f);
    // Phase 180 is ground height, so the first step sets y to the ball's radius whatever height
    // the throw began at.
    path.ballProjectileAngle = 180.0f;
    // The phase covers 180 degrees over the first distance: 20 units at speed 25 gives 225 degrees
    // per second, a landing after 0.8 seconds.
    path.ballProjectileAnglePerSecond = 180.0f / first * path.horizontalSpeed;
    // Throws of up to 15 units share the lowest arc of 0.75, 20 units gives 1.0, and from 60 units
    // on the arc stays at 3.0.
    path.ballProjectileHeight = std::clamp(first * 0.05f, 0.75f, 3.0f);
    return path;
}

ThrowFlight ThrowBallStep(BallPath& path, float throwingFirstBounceDistance, const Vec3& target, float reach,
                          float dt) {
    ThrowFlight flight;
    // Saved before the move, because the arrival test below needs both ends of this frame's step.
    const Vec3 from = path.position;
    BallMovement(path, dt);
    if (path.ballProjectileAngle >= 360.0f) {
        flight.bounced = true;
        path.ballNoOfBounce += 1;
        path.horizontalSpeed *= 0.8f;
        path.ballProjectileAngle = 180.0f;
        path.ballProjectileHeight = 0.75f;
        // The extra unit puts the next landing beyond the target, so the ball is still in the air
        // as it gets there.
        const float remaining = GroundDistance(path.position, target) + 1.0f;
        // Twice the first-bounce distance is the usual hop, stretched when it would fall short:
        // distance 5 with 14 remaining gives 14, not 10. The inner 0.5 keeps the hop at 1 or more,
        // so a zero or negative distance cannot divide by zero.
        const float hop = std::max(2.0f * std::max(throwingFirstBounceDistance, 0.5f), remaining);
        path.ballProjectileAnglePerSecond = 180.0f / hop * path.horizontalSpeed;
    }
    // Closest approach of this frame's step to the target.
    const float sx = path.position.x - from.x;
    const float sz = path.position.z - from.z;
    const float len2 = sx * sx + sz * sz;
    float t = 0.0f;
    // Testing the end points alone could miss a fast ball. For a step from z 0 to 1 past a target
    // at x 0.2, z 0.6, t is 0.6 and the gap 0.2, though both ends are over 0.4 away. A step of no
    // length keeps t at 0 and measures from where the ball is.
    if (len2 > 0.0f) t = std::clamp(((target.x - from.x) * sx + (target.z - from.z) * sz) / len2, 0.0f, 1.0f);
    const float cx = from.x + sx * t - target.x;
    const float cz = from.z + sz * t - target.z;
    flight.arrived = std::sqrt(cx * cx + cz * cz) <= reach;
    return flight;
}

// ---- Boundary ---------------------------------------------------------------------------------------------

float GroundDistance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool IsBeyondBoundary(const Vec3& ball, const Vec3& centre, float groundRadius) {
    // A ball exactly on the radius still counts as inside, and height plays no part.
    return GroundDistance(ball, centre) > groundRadius;
}

BoundaryScore ScoreBoundary(int canBe4or6, bool wideBall, bool edged) {
    BoundaryScore score;
    // An edge cancels the wide, so the hit scores normally. A true wide gives five even when
    // canBe4or6 is 6.
    if (wideBall && !edged) {
        score.runs = 5;
        score.wideAndBoundary = true;
        return score;
    }
    score.six = canBe4or6 == 6;
    score.runs = score.six ? 6 : 4;
    return score;
}

// ---- Release ----------------------------------------------------------------------------------------------

PostPitchPoint PostPitchCrossing(const Vec3& spot, float ballAngle, float spinValue, float lineZ) {
    // Straight down the pitch from the spot to the line, then sideways by the turned heading's deviation
    // from straight: theta = ballAngle + spin - 90, moving to -x when theta >= 0.
    const float theta = 0.0f - ((90.0f - ballAngle) - spinValue);
    const float d = std::fabs(lineZ - spot.z);
    PostPitchPoint result;
    result.point = Vec3(spot.x, spot.y, lineZ);
    const float cosTheta = Cos(theta);
    // Near 90 degrees the division would blow up, so the caller gets the point straight ahead and
    // the plain distance instead.
    if (std::fabs(cosTheta) < 1e-6f) {
        platform::LogError("ground", "a ball turned square to the pitch never crosses z = ", lineZ);
        result.hypotenuse = d;
        return result;
    }
    result.hypotenuse = d / cosTheta;
    // For heading 92, spin 3 and d = 4, theta is 5, so the ball crosses 0.35 towards -x and the
    // hypotenuse is about 4.015.
    const float offset = d * std::fabs(Tan(theta));
    result.point.x += theta >= 0.0f ? -offset : offset;
    return result;
}

BowlingParameters FindBowlingParameters(const BowlingParametersInput& input) {
    BowlingParameters out;
    const Vec3 local = input.spot - input.releasePoint;
    // With x as the first argument, atan2 measures from the z axis. Taking it from 90 gives the
    // heading BallMovement expects: a spot 1 to the -x side and 17 ahead gives about 93.4.
    out.ballAngle = 90.0f - std::atan2(local.x, local.z) * platform::kRadToDeg;
    // The length on the ground, so that the ball pitches on the spot when theta reaches 360.
    out.ballSpotLength = std::sqrt(local.x * local.x + local.z * local.z);
    if (out.ballSpotLength < kShortestSpotLength) {
        platform::LogError("ground", "pitching spot on top of the release point; length held at ",
                           kShortestSpotLength);
        out.ballSpotLength = kShortestSpotLength;
    }
    out.horizontalSpeed = 2.0f * input.bowlingSpeed / 10.0f + 16.0f;
    // Release starts at phase 270, so 90 degrees must pass over the length. At length 17 and speed
    // 17 that is 90 degrees in one second, while the swing phase covers its 180 in the same time.
    out.ballProjectileAnglePerSecond = 90.0f / out.ballSpotLength * out.horizontalSpeed;
    out.swingProjectileAnglePerSecond = 180.0f / out.ballSpotLength * out.horizontalSpeed;

    const PostPitchPoint stump = PostPitchCrossing(input.spot, out.ballAngle, input.spinValue, input.stumpZ);
    out.ballSpotAtStump = stump.point;
    // A full toss reaches the crease before it pitches, so no turn is applied there and the
    // hypotenuse comes from the caller.
    if (input.fullToss) {
        out.ballSpotAtCreaseLine = Vec3(input.spot.x, input.spot.y, input.creaseZ);
        out.creaseLineHypotenuse = input.fullTossCreaseLineHypotenuse;
    } else {
        const PostPitchPoint crease =
            PostPitchCrossing(input.spot, out.ballAngle, input.spinValue, input.creaseZ);
        out.ballSpotAtCreaseLine = crease.point;
        out.creaseLineHypotenuse = crease.hypotenuse;
    }

    if (out.ballSpotLength <= kPredictableSpotLength) {
        // This is a hop length in units of distance, not a time, and works out as twice
        // ballSpotLength. For length 16 and L = 4, the angle is 22.5 degrees and the height at the
        // crease 2.15 * 0.383, about 0.82.
        const float period = 180.0f / out.ballProjectileAnglePerSecond * out.horizontalSpeed;
        const float L = out.creaseLineHypotenuse;
        out.ballSpotHeight = input.ballProjectileHeight * Sin(180.0f * L / period);
        out.ballHeightAtStump = input.ballProjectileHeight * Sin(180.0f * (L + 1.2f) / period);
    }
    return out;
}

BallPath ReleasePath(const BowlingParameters& parameters, const Vec3& releasePoint, float swingValue) {
    // Starting from a fresh record clears the bounce count, friction flag and rebound state of the
    // previous ball.
    BallPath path;
    path.position = releasePoint;
    path.ballAngle = parameters.ballAngle;
    path.horizontalSpeed = parameters.horizontalSpeed;
    path.ballProjectileAngle = kReleasePhase;
    path.ballProjectileAnglePerSecond = parameters.ballProjectileAnglePerSecond;
    path.ballProjectileHeight = kDeliveryArcHeight;
    path.swingValue = swingValue;
    path.swingProjectileAngle = 0.0f;
    path.swingProjectileAnglePerSecond = parameters.swingProjectileAnglePerSecond;
    return path;
}

// ---- Full toss --------------------------------------------------------------------------------------------

FullTossGeometry FullTossFunction(const FullTossInput& input) {
    FullTossGeometry g;
    const Vec3& r = input.releasePoint;
    const Vec3& s = input.spot;
    const float creaseZ = input.creasePoint.z;
    g.FullBallLength = s.z + 8.8f;
    g.Hypotenuse = GroundDistance(r, s);
    // The delivery line's deviation from straight down the pitch.
    const float deviation = std::atan2(s.x - r.x, s.z - r.z) * platform::kRadToDeg;

    // From the spot straight back to the crease line, and the delivery line through the spot.
    const float xDiff = 0.0f;
    const float zDiff = s.z - creaseZ;
    g.creaseLineAdjacentLength = std::sqrt(xDiff * xDiff + zDiff * zDiff);
    g.creaseLineThetaBtwAdjAndHyp = deviation - input.spinValue;
    const float cosTheta = Cos(g.creaseLineThetaBtwAdjAndHyp);
    // With the line square to the pitch the hypotenuse is set to 0, which makes the opposite side
    // below 0 as well, so the marker is not shifted.
    g.creaseLineHypotenuse = std::fabs(cosTheta) > 1e-6f ? g.creaseLineAdjacentLength / cosTheta : 0.0f;
    g.creaseLineOppositeLength =
        std::sqrt(std::max(0.0f, g.creaseLineHypotenuse * g.creaseLineHypotenuse -
                                     g.creaseLineAdjacentLength * g.creaseLineAdjacentLength));

    g.FullTossTriggerLength = creaseZ + 8.8f;
    g.FullTossDisplacementFromCrease = g.FullBallLength - g.FullTossTriggerLength;
    if (g.FullBallLength > 0.0f) {
        // The share of the last 90 degrees still to run at the crease. For spot z 10.2 and crease
        // z 8.73 it is 90 / 19 * 1.47, about 7 degrees, so the phase there is about 353 and
        // FullTossY about 0.31.
        g.FulltossCalculationVal1 = 90.0f / g.FullBallLength * g.FullTossDisplacementFromCrease;
    } else {
        platform::LogError("ground", "full toss with a spot behind the bowler (z ", s.z, ")");
        g.FulltossCalculationVal1 = 0.0f;
    }
    g.FulltossCalculationVal2 = 360.0f - g.FulltossCalculationVal1;
    // The same height rule as BallMovement with its sign reversed, which the absolute value
    // undoes.
    g.FullTossY = std::fabs(input.ballProjectileHeight * Sin(g.FulltossCalculationVal2) - input.ballRadius);
    g.FullTossX = g.creaseLineOppositeLength * 0.25f;

    // Back along the line from the spot to the crease, corrected for the turn; a swinging ball is shifted
    // the way it drifts (to -x for a positive swing).
    Vec3 marker(s.x, g.FullTossY, creaseZ);
    // A positive angle means the line runs towards +x on its way up the pitch, so stepping back to
    // the crease moves the marker towards -x.
    marker.x +=
        g.creaseLineThetaBtwAdjAndHyp >= 0.0f ? -g.creaseLineOppositeLength : g.creaseLineOppositeLength;
    // The swing shift has the same size as the turn shift, so the two either double or cancel out.
    if (input.swingValue != 0.0f)
        marker.x += input.swingValue > 0.0f ? -g.creaseLineOppositeLength : g.creaseLineOppositeLength;
    g.creaseMarker = ClampFullTossMarker(marker, input.creasePoint.x);
    return g;
}

Vec3 ClampFullTossMarker(Vec3 marker, float creaseX) {
    // The limits are uneven and move with the crease: for creaseX 0.1 the marker stays between
    // -0.92 and 1.3.
    marker.x = creaseX + std::clamp(marker.x - creaseX, -1.02f, 1.2f);
    if (marker.y > 0.58f) marker.y = 0.56f;
    return marker;
}

// ---- Wide corridor ----------------------------------------------------------------------------------------

float GetMaxMinPoint(bool rightHanded, const Vec3& leftShoeBackEdge, const Vec3& rightShoeBackEdge,
                     const Vec3& leftLegEdgePoint) {
    const float a = leftShoeBackEdge.x;
    const float b = rightShoeBackEdge.x;
    const float c = leftLegEdgePoint.x;
    // Picks the foot edge that WideCorridorFor uses as hi for a right-hander and as lo for a
    // left-hander.
    return rightHanded ? std::min({a, b, c}) : std::max({a, b, c});
}

WideCorridor WideCorridorFor(const WideCorridorInput& input) {
    WideCorridor corridor;
    // A batsman standing exactly at 0 counts as right. The two hands mirror each other: the feet
    // bound the corridor on one side of 0, and the crease marker plus or minus the margin on the
    // other. If lo ends up at or above hi, every ball is wide.
    const bool standingRight = input.batsmanX >= 0.0f;
    if (input.rightHanded) {
        corridor.lo = input.rhbMinWideX;
        corridor.hi = standingRight ? input.legSideFootEdgeX : input.creaseMarkerX + kWideLegSideMargin;
    } else {
        corridor.lo = standingRight ? input.creaseMarkerX - kWideLegSideMargin : input.legSideFootEdgeX;
        corridor.hi = input.lhbMaxWideX;
    }
    return corridor;
}

// ---- The computer's pitching spot -------------------------------------------------------------------------

int DrawFullTossChance(platform::Random& random, int previousFullTossChance) {
    // After a full-toss try (0 or 1) the next roll cannot be one.
    if (previousFullTossChance == 0 || previousFullTossChance == 1) return random.Range(3, 10);
    return random.Range(0, 20);
}

Vec3 ApplySideCorrection(Vec3 spot, bool rightHandedBatsman, bool bowlerSideRight) {
    // The two conditions need opposite hands, so at most one shift happens. A spot at x -0.6 moves
    // to -0.1, while one exactly at -0.5 stays.
    if (rightHandedBatsman && bowlerSideRight && spot.z < 6.0f && spot.x < -0.5f) spot.x += 0.5f;
    if (!rightHandedBatsman && !bowlerSideRight && spot.z < 6.0f && spot.x > 0.5f) spot.x -= 0.5f;
    return spot;
}

void AvoidWideBall(platform::Random& random, Vec3& spot, bool rightHandedBatsman, bool bowlerSideRight,
                   StraightLineCounters& counters, bool* straightened, bool* bowledToStump) {
    const int r = random.Range(0, 10);
    // Each straightened or stump-line ball raises the counter, so after five of them the spot is
    // left alone until the counters are reset.
    if (r > 5 || counters.bowlerBowlStraight > 4) return;
    // Only one stump-line ball is allowed per set of counters. After that, the same low roll falls
    // through to the x redraw.
    if (r <= 1 && counters.stumpBallCount <= 0) {
        // Replaces z as well, with 9.0, so a spot drawn deep enough for a full toss stops being
        // one.
        spot = kStumpLineSpot;
        counters.stumpBallCount += 1;
        if (bowledToStump) *bowledToStump = true;
    } else {
        float lo = 0.0f;
        float hi = 0.15f;
        if (!bowlerSideRight) {
            lo = rightHandedBatsman ? -0.6f : -0.15f;
            hi = rightHandedBatsman ? -0.2f : 0.0f;
        } else if (!rightHandedBatsman) {
            lo = 0.2f;
            hi = 0.6f;
        }
        // Only x changes here, so the length drawn earlier, and with it a possible full toss, is
        // kept.
        spot.x = random.Range(lo, hi);
        if (straightened) *straightened = true;
    }
    counters.bowlerBowlStraight += 1;
}

ComputerSpot ChooseComputerSpot(platform::Random& random, const ComputerSpotInput& input,
                                StraightLineCounters& counters) {
    ComputerSpot result;
    result.FullTossChance = DrawFullTossChance(random, input.previousFullTossChance);
    const SpotBox& box = input.box;
    const float x = random.Range(box.max.x, box.min.x);
    // The corner named max holds the lower z. A full-toss roll draws only between the two corners,
    // while other rolls start 6 units shorter: with corners at 9 and 10.5, from 3 instead of 9.
    const float a = result.FullTossChance <= 1 ? box.max.z : box.max.z - 6.0f;
    // The fault is only logged, and the draw still goes ahead with the reversed range.
    if (a > box.min.z)
        platform::LogError("ground", "bowling box draws z from ", a, " up to ", box.min.z,
                           ": the box's corners are the wrong way round");
    const float b = random.Range(a, box.min.z);
    // Drawing up to an already random limit makes lengths near a more common than those near the
    // far corner.
    const float z = random.Range(a, b);
    result.spot =
        ApplySideCorrection(Vec3(x, input.spotHeight, z), input.rightHandedBatsman, input.bowlerSideRight);
    AvoidWideBall(random, result.spot, input.rightHandedBatsman, input.bowlerSideRight, counters,
                  &result.straightened, &result.bowledToStump);
    // Only now, on the spot as it will be bowled, is the full toss decided.
    result.IsFullTossBall = IsFullTossSpot(result.spot);
    return result;
}

} // namespace cricket
