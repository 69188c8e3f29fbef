/*
 * Turns plain numbers about a hit ball and its fielders into decisions: who reacts, where to run,
 * when to catch, dive, pick up or throw, and which clip to play. Nothing is kept between calls;
 * the throw plan and the celebration also depend on the random source passed in. The heading
 * helpers share one convention, so a result of HeadingTo can go straight into AlongHeading.
 * FielderChasePoint works from geometry alone, while InterceptBall samples BallPositionAfter over
 * time and compares the ball's progress with the fielder's run.
 */
#include "ground/fielding_rules.h"

#include "ground/ground_random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace cricket {

using platform::Vec3;

namespace {

constexpr int kFielderPositions = 9;

// Height is ignored, so a ball high above a fielder counts as being at distance 0 from him.
float Ground(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

Vec3 Direction(float degrees) {
    const float r = degrees * platform::kDegToRad;
    return Vec3(std::cos(r), 0.0f, std::sin(r));
}

// Distance along the track from `origin` at which it meets the circle of `radius` about `centre` on the way
// out; 0 when the origin itself lies outside it.
float AlongToCircle(const Vec3& origin, float degrees, const Vec3& centre, float radius) {
    const Vec3 u = Direction(degrees);
    const float wx = origin.x - centre.x;
    const float wz = origin.z - centre.z;
    const float b = wx * u.x + wz * u.z;
    const float c = wx * wx + wz * wz - radius * radius;
    const float disc = b * b - c;
    if (disc < 0.0f) return 0.0f;
    // Takes the far root of the line-circle equation, the way out. From (0, 9) on heading 270 with
    // radius 63 about the centre, b is -9 and disc is 3969, so the result is 9 + 63 = 72.
    return std::max(0.0f, -b + std::sqrt(disc));
}

} // namespace

FielderReaction FielderReactionFor(bool userFields, float agilityFactor, bool userBatsOnHard) {
    FielderReaction r;
    if (userFields) {
        r.fielderSpeed *= 1.0f + agilityFactor;
        r.window *= 1.0f + agilityFactor;
    }
    // Must follow the agility scaling: these plain assignments replace whatever it produced.
    if (userBatsOnHard) {
        r.fielderSpeed = kHardFielderSpeed;
        r.window = kHardReactionWindow;
    }
    return r;
}

float AngleDifference(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    // Takes the short way round: headings 350 and 10 differ by 340, which becomes 20.
    if (d > 180.0f) d = 360.0f - d;
    return d;
}

float HeadingTo(const Vec3& from, const Vec3& to) {
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    if (dx == 0.0f && dz == 0.0f) return 0.0f;
    float a = std::atan2(dz, dx) * platform::kRadToDeg;
    if (a < 0.0f) a += 360.0f;
    // Adding 360 to a tiny negative angle can round to exactly 360, which would break the
    // half-open range, so it folds to 0.
    return a >= 360.0f ? 0.0f : a;
}

Vec3 AlongHeading(const Vec3& origin, float degrees, float distance) {
    const Vec3 d = Direction(degrees);
    return Vec3(origin.x + d.x * distance, origin.y, origin.z + d.z * distance);
}

ChasePoint FielderChasePoint(const ChasePointInput& in) {
    ChasePoint out;
    const float bearing = HeadingTo(in.origin, in.fielder);
    const float d = AngleDifference(in.ballAngle, bearing);
    // A fielder more than 90 degrees off the track has a negative cosine and is clamped to the
    // origin. With the origin at (0, 9), the ball on 270 and the fielder at (20, -11), his bearing
    // is 315, the angle 45 and the result 20.
    float along = std::max(0.0f, Ground(in.origin, in.fielder) * std::cos(d * platform::kDegToRad));
    // A landing distance of 0 or less switches this limit off.
    if (in.firstLanding > 0.0f && along > in.firstLanding) {
        along = in.firstLanding;
        out.movedToLanding = true;
    }
    auto outside = [&](float t, float radius) {
        return Ground(AlongHeading(in.origin, in.ballAngle, t), in.groundCentre) > radius;
    };
    // Ends even if no point on the track is inside, because along falls to 0. With the default
    // origin, heading and radius, 80 steps to 78, 76 and 74, where the point is 65 from the
    // centre: three steps.
    while (along > 0.0f && outside(along, in.groundRadius)) {
        along = std::max(0.0f, along - kChaseStepBack);
        ++out.stepsBack;
    }
    out.alongInsideRope = along;
    const float clearance = in.groundRadius - kRopeClearance;
    if (clearance > 0.0f && outside(along, clearance)) {
        // The min means the clearance can only shorten the run. Continuing the example, 74 becomes
        // 72, exactly 63 from the centre.
        along = std::min(along, AlongToCircle(in.origin, in.ballAngle, in.groundCentre, clearance));
        out.pulledIn = true;
    }
    out.along = along;
    out.point = AlongHeading(in.origin, in.ballAngle, along);
    out.point.y = 0.0f;
    return out;
}

float BallTimeToCatchingSpot(float firstLanding, float horizontalSpeed, float ballPreCatchingDistance) {
    // Avoids dividing by zero; GoesForCatch then accepts any finite run time.
    if (horizontalSpeed <= 0.0f) return std::numeric_limits<float>::infinity();
    return std::max(0.0f, firstLanding - ballPreCatchingDistance) / horizontalSpeed;
}

bool GoesForCatch(float fielderRunSeconds, float ballSeconds) {
    return fielderRunSeconds <= ballSeconds;
}

std::string_view CatchClipFor(float ballHeight, float sidewaysOffset) {
    // Tested before height, so a ball 2.2 high but 0.4 to the side is still a side catch.
    if (std::fabs(sidewaysOffset) > kSideCatchOffset) return "sideCatch";
    if (ballHeight >= 2.0f) return "highCatch";
    if (ballHeight >= 1.33f) return "chestCatch";
    if (ballHeight >= 0.7f) return "hipCatch";
    return "lowCatch";
}

float SegmentDistance(const Vec3& from, const Vec3& to, const Vec3& point) {
    const float sx = to.x - from.x;
    const float sz = to.z - from.z;
    const float len2 = sx * sx + sz * sz;
    float t = 0.0f;
    // Projects the point onto the segment and clamps to its ends. A zero-length segment keeps t at
    // 0, so a motionless ball gives the plain distance to it.
    if (len2 > 0.0f) t = std::clamp(((point.x - from.x) * sx + (point.z - from.z) * sz) / len2, 0.0f, 1.0f);
    const float cx = from.x + sx * t - point.x;
    const float cz = from.z + sz * t - point.z;
    return std::sqrt(cx * cx + cz * cz);
}

bool ShouldDive(const DiveInput& in) {
    if (in.distanceToChasePoint <= 2.0f || in.distanceToChasePoint >= 5.0f) return false;
    if (in.chosenToTakeTheBall || in.ballPassedChasePoint) return false;
    if (in.ballHeight >= 0.5f) return false;
    if (in.fielderDistanceFromCentre <= in.groundRadius - 5.0f) return false;
    // Guards both divisions below.
    if (in.horizontalSpeed <= 0.0f || in.fielderSpeed <= 0.0f) return false;
    // At 3 from his point and 7 units/s he needs about 0.43 s; a ball 6 away at 20 units/s takes
    // 0.3 s, so he dives.
    return in.ballDistanceToChasePoint / in.horizontalSpeed < in.distanceToChasePoint / in.fielderSpeed;
}

bool ShouldStartPickup(float ballGroundDistance, float horizontalSpeed) {
    // Seven frames last 0.28 s, so at 20 units/s the clip starts once the ball is nearer than 6.6.
    // A stopped ball still triggers it inside 1.
    return ballGroundDistance - 1.0f <
           static_cast<float>(kPickupLeadFrames) * kAnimationFrameSeconds * std::max(0.0f, horizontalSpeed);
}

std::string_view PickupClipFor(float nextPitchDistance, float fielderDistanceFromBat, float ballHeight) {
    if (std::fabs(nextPitchDistance - fielderDistanceFromBat) < 2.0f) return "lowCatch";
    if (ballHeight < 0.7f) return "lowCatch";
    if (ballHeight < 1.33f) return "hipCatch";
    if (ballHeight < 2.0f) return "sideCatch";
    return "highCatch";
}

int NearestFielderIndex(std::span<const Vec3> fielders, std::span<const bool> eligible, const Vec3& position,
                        float scanDistance) {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < fielders.size(); ++i) {
        // A non-empty list shorter than the fielders makes those past its end ineligible.
        if (!eligible.empty() && (i >= eligible.size() || !eligible[i])) continue;
        const float d = Ground(fielders[i], position);
        // Strictly less, so on a tie the lower index wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    if (best >= 0 && bestDistance > scanDistance) return -1;
    return best;
}

Vec3 BallPositionAfter(const BallRoll& ball, float seconds) {
    const float t = std::max(0.0f, seconds);
    const float v = std::max(0.0f, ball.horizontalSpeed);
    const float k = ball.decayPerSecond, c = std::max(0.0f, ball.decelerationPerSecond);
    float s = 0.0f;
    if (c > 0.0f && k > 0.0f) {
        // dv/dt = -k v - c: the ball stops at t* = ln(1 + k v / c) / k, having gone (v - c t*) / k.
        const float stop = std::log(1.0f + k * v / c) / k;
        // Time is frozen at the stop; past it the formula would roll the ball backwards.
        const float u = std::min(t, stop);
        s = (v + c / k) * (1.0f - std::exp(-k * u)) / k - c / k * u;
    } else if (c > 0.0f) {
        // The same freeze without friction: at 10 units/s slowing by 2, the ball stops after 5 s
        // and 25 units.
        const float u = std::min(t, v / c);
        s = v * u - 0.5f * c * u * u;
    } else {
        // With friction alone the ball never quite stops but approaches v / k: 10 units/s at 0.5
        // tends to 20 units.
        s = k > 0.0f ? v * (1.0f - std::exp(-k * t)) / k : v * t;
    }
    Vec3 p = AlongHeading(ball.position, ball.ballAngle, s);
    p.y = 0.0f;
    return p;
}

Interception InterceptBall(const BallRoll& ball, const Vec3& fielder, float speed, const Vec3& centre,
                           float limitDistance, float horizon) {
    constexpr float kStep = 0.05f;
    constexpr float kReach = 0.5f;
    Interception out;
    // The floor keeps the division at the end finite for a fielder with no speed.
    const float run = std::max(speed, 0.01f);
    // The answer is the first sample that qualifies, not an interpolated moment, so its time is a
    // multiple of the step.
    for (float t = 0.0f; t <= horizon; t += kStep) {
        const Vec3 p = BallPositionAfter(ball, t);
        // Checked before the reach, so a ball already past the limit is never reported as met.
        if (Ground(p, centre) > limitDistance) {
            out.point = p;
            out.seconds = t;
            return out;
        }
        if (Ground(p, fielder) <= run * t + kReach) {
            out.reachable = true;
            out.point = p;
            out.seconds = t;
            return out;
        }
    }
    // Still rolling (or at rest) inside the field at the horizon: he goes to where it will be.
    out.reachable = true;
    out.point = BallPositionAfter(ball, horizon);
    out.seconds = horizon + Ground(out.point, fielder) / run;
    return out;
}

ThrowPlan PlanThrow(float distanceToReceiver, platform::Random& random) {
    ThrowPlan plan;
    plan.length = std::max(0.0f, distanceToReceiver) + 1.0f;
    plan.firstBounceDistance = plan.length;
    // The threshold applies to the length with its extra 1, so a receiver 39.5 away already counts
    // as long. The second draw happens only when the throw bounces.
    if (plan.length > kLongThrow && DrawInt(random, 0, 9, "throw bounce") < 5) {
        plan.bounces = true;
        plan.firstBounceDistance = DrawReal(random, 5.0f, plan.length * 0.5f, "throw first bounce");
    }
    return plan;
}

float ThrowAnimationSpeed(bool userFields, float controlFactor) {
    const float u = userFields ? 1.0f : 0.0f;
    // An upgrade can never stop the clip or run it backwards.
    const float slowing = std::max(0.05f, 1.0f - u * controlFactor);
    // The sevens cancel, leaving 1 / slowing: a factor of 0.2 plays at 1.25 times speed, and the
    // floor caps it at 20.
    return 7.0f / (slowing * 7.0f);
}

std::array<int, 11> FieldPositionPlayers(int playerCount, int keeperIndex, int bowlerIndex) {
    std::array<int, 11> positions{};
    std::array<int, 11> others{};
    int count = 0;
    // With eleven players, keeper 6 and bowler 10, this collects 0 to 5 and 7 to 9, one for each
    // fielding place.
    for (int id = 0; id < playerCount && count < static_cast<int>(others.size()); ++id)
        if (id != keeperIndex && id != bowlerIndex) others[static_cast<size_t>(count++)] = id;
    // The remainder wraps round a short side: with four others, place 4 goes back to the first of
    // them. With none, every place gets id 0.
    for (int p = 0; p < kFielderPositions; ++p)
        positions[static_cast<size_t>(p)] = count > 0 ? others[static_cast<size_t>(p % count)] : 0;
    positions[9] = keeperIndex;
    positions[10] = bowlerIndex;
    return positions;
}

std::string_view DrawCelebration(platform::Random& random) {
    static constexpr std::array<std::string_view, 3> kCelebrations = {"celebration", "celebration2",
                                                                      "appeal"};
    return kCelebrations[static_cast<size_t>(DrawInt(random, 0, 3, "celebration"))];
}

} // namespace cricket
