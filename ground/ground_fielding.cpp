// The fielders after the hit: who reacts at bat contact, and every frame of the hit phase the catch, the
// chase, the dive, the pick-up and the throw, the celebration of a catch and the walk to a ball that went
// over the rope. The rules are pure (fielding_rules.h); this file feeds them from the scene.
#include "core/controller/controller.h"
#include "ground/ball_path.h"
#include "ground/fielding_rules.h"
#include "ground/fielding_state.h"
#include "ground/ground_controller.h"
#include "ground/ground_scene.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cricket {
namespace {

using platform::Vec3;

constexpr std::string_view kClipPrefix = "Fielder_";

const std::vector<std::string> kFielderClips = {
    "run",       "highCatch",    "hipCatch",     "lowCatch", "chestCatch",
    "sideCatch", "diveStraight", "diveToField",  "diveEnd",  "runAndFieldForward",
    "throw",     "celebration",  "celebration2", "appeal",   "celebrationRun",
    "idle"};

// The ball sits in a fielder's hand this high.
constexpr float kHandHeight = 1.1f;
// Fielders keep this far inside the rope, so the ball in a hand is never over it.
constexpr float kRopeMargin = 0.5f;
// From the pick-up to the start of the throw (he turns to the receiver).
constexpr double kTurnBeforeThrow = 0.25;
// The catch clip lasts this long before the celebration starts.
constexpr double kCatchClipSeconds = 0.6;
constexpr double kCelebrationSeconds = 1.2;
constexpr float kCelebrationRunSpeed = 2.5f;
// After a boundary the nearest fielder walks to the ball at this share of his running speed.
constexpr float kWalkShare = 0.5f;
// A ball higher than this is past a fielder's hands on the ground.
constexpr float kHighestPickup = 2.2f;
// The dive's slide, then the time he lies before he is up again.
constexpr double kDiveSlideSeconds = kDiveSlideFrames * kAnimationFrameSeconds;
constexpr double kDiveEndSeconds = 0.6;
// A scan distance that takes in the whole ground.
constexpr float kUnlimited = 1.0e6f;

float Ground(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// From the pick-up to the ball leaving his hand: the pick-up clip's lead, the turn and the throwing clip up
// to its release.
constexpr float kGatherSeconds =
    static_cast<float>(kPickupLeadFrames + kFielderThrowReleaseFrame) * kAnimationFrameSeconds +
    static_cast<float>(kTurnBeforeThrow);
// A fielder sent to chase a hit stands this long before he is going at his speed: he reads the ball off the
// bat and gets going from a standing start (about a quarter of a second each).
constexpr double kFielderReactionSeconds = 0.5;
// A throw loses pace at its bounce and is taken a little short of the stumps.
constexpr float kThrowFlightAllowance = 1.15f;

// Seconds from the hit until the fielding side can have the ball back at the nearer set of stumps: a ball in
// the air first comes down (`flightSeconds`, the fielder closing in meanwhile), then the quickest fielder
// meets it on its roll, gathers it and throws. The computer batsman weighs this against the time a run takes.
// The rolling ball's speed after `seconds` under its friction and the grass.
float SpeedAfter(const BallRoll& roll, float seconds) {
    const float k = roll.decayPerSecond, c = roll.decelerationPerSecond;
    const float v = k > 0.0f ? (roll.horizontalSpeed + c / k) * std::exp(-k * seconds) - c / k
                             : roll.horizontalSpeed - c * seconds;
    return std::max(v, 0.0f);
}

float BallReturnSeconds(const BallRoll& roll, float flightSeconds, std::span<const Vec3> fielders,
                        float speed, const Vec3& centre, float limit, const Vec3& strikerPost,
                        const Vec3& otherPost) {
    // A ball on the ground has rolled on while the fielders read it; one in the air has not landed yet.
    const float standing = static_cast<float>(kFielderReactionSeconds);
    const float lost = std::max(0.0f, standing - flightSeconds);
    BallRoll rolled = roll;
    if (lost > 0.0f) {
        rolled.position = BallPositionAfter(roll, lost);
        rolled.horizontalSpeed = SpeedAfter(roll, lost);
    }
    const float closing = std::max(0.0f, flightSeconds - standing);
    float soonest = std::numeric_limits<float>::infinity();
    for (const Vec3& start : fielders) {
        Vec3 at(start.x, 0.0f, start.z);
        const float toLanding = Ground(at, rolled.position);
        if (closing > 0.0f && toLanding > 1e-4f) {
            const float share = std::min(1.0f, speed * closing / toLanding);
            at = at + (rolled.position - at) * share;
            at.y = 0.0f;
        }
        const Interception ic = InterceptBall(rolled, at, speed, centre, limit);
        // A ball nobody meets inside the field is fetched from where it leaves it.
        const float meet = ic.reachable ? ic.seconds : std::max(ic.seconds, Ground(at, ic.point) / speed);
        const float throwLength = std::min(Ground(ic.point, strikerPost), Ground(ic.point, otherPost));
        const float total = std::max(flightSeconds, standing) + meet + kGatherSeconds +
                            throwLength / kThrowSpeed * kThrowFlightAllowance;
        soonest = std::min(soonest, total);
    }
    return soonest;
}

// Distance to the first landing ahead of a ball still in the air on its height profile; 0 on the ground.
float FirstLandingAhead(const BallPath& p) {
    if (p.ballProjectileAnglePerSecond <= 0.0f || p.horizontalSpeed <= 0.0f) return 0.0f;
    return p.horizontalSpeed * std::max(0.0f, 360.0f - p.ballProjectileAngle) /
           p.ballProjectileAnglePerSecond;
}

bool Chasing(std::string_view a) {
    return a == "goForCatch" || a == "catchAttempt" || a == "waitingTooHighBall" || a == "goForChase" ||
           a == "waitToPick" || a == "diveToField" || a == "diveEnd" || a == "pickupAttempt" ||
           a == "goToBoundary" || a == "goingToBoundary";
}

bool MayCatch(std::string_view a) {
    return a == "goForCatch" || a == "catchAttempt" || a == "waitingTooHighBall" || a == "goForChase" ||
           a == "waitToPick" || a == "pickupAttempt";
}

// Actions whose clip follows the legs: "run" while he moves, "idle" while he stands.
bool LegsClip(std::string_view a) {
    return a == "goForCatch" || a == "catchAttempt" || a == "waitingTooHighBall" || a == "goForChase" ||
           a == "waitToPick" || a == "goToBoundary" || a == "goingToBoundary" || a == "stopChasing" ||
           a == "idle";
}

void SetAction(FielderRun& r, std::string_view action, double now) {
    if (r.action == action) return;
    r.action.assign(action);
    r.since = now;
}

void PlayClip(FielderRun& r, platform::Animator* animator, std::string_view clip, float speed = 1.0f) {
    if (r.clip == clip) return;
    r.clip.assign(clip);
    if (!animator) return;
    animator->CrossFade(GroundController::FielderClipName(clip), 0.1f);
    animator->SetSpeed(speed);
}

void Face(platform::GameObject* fielder, const Vec3& towards) {
    if (!fielder) return;
    const Vec3 at = fielder->Position();
    const float dx = towards.x - at.x;
    const float dz = towards.z - at.z;
    if (dx * dx + dz * dz < 1e-6f) return;
    fielder->localRotation =
        platform::QuatFromEulerDegrees(Vec3(0.0f, std::atan2(dx, dz) * platform::kRadToDeg, 0.0f));
}

// A point no farther than `limit` from the centre.
Vec3 Inside(Vec3 p, const Vec3& centre, float limit) {
    const float d = Ground(p, centre);
    if (d > limit && d > 0.0f) {
        const float k = limit / d;
        p.x = centre.x + (p.x - centre.x) * k;
        p.z = centre.z + (p.z - centre.z) * k;
    }
    p.y = 0.0f;
    return p;
}

// Moves him towards his target at his speed for one frame, facing the way he goes, never beyond `limit`
// from the centre. True when he stands within the arrival distance of it.
bool StepTowards(platform::GameObject* fielder, FielderRun& r, float dt, const Vec3& centre, float limit) {
    if (!fielder) return true;
    Vec3 at = fielder->Position();
    const Vec3 target = Inside(r.target, centre, limit);
    const float d = Ground(at, target);
    if (d <= kArrivalDistance || r.speed <= 0.0f) return d <= kArrivalDistance;
    Face(fielder, target);
    const float step = std::min(d, r.speed * dt);
    at.x += (target.x - at.x) / d * step;
    at.z += (target.z - at.z) / d * step;
    at.y = 0.0f;
    fielder->SetPosition(Inside(at, centre, limit));
    return d - step <= kArrivalDistance;
}

} // namespace

// ---- Clips

std::string GroundController::FielderClipName(std::string_view clip) {
    return std::string(kClipPrefix) + std::string(clip);
}

const std::vector<std::string>& GroundController::FielderClipNames() {
    return kFielderClips;
}

int GroundController::LoadFielderClips(platform::ClipLibrary& library) {
    int loaded = 0;
    for (const std::string& clip : kFielderClips) {
        const std::string name = FielderClipName(clip);
        loaded += RegisterGroundClip(library, name, name) ? 1 : 0;
    }
    return loaded;
}

// ---- Queries

Vec3 GroundController::FielderPosition(int fielderIndex) {
    if (fielderIndex < 0 || fielderIndex >= kNoOfFielders) return Vec3(0.0f);
    platform::GameObject* fielder = FieldingState().fielders[static_cast<size_t>(fielderIndex)];
    return fielder ? fielder->Position() : Vec3(0.0f);
}

std::string_view GroundController::FielderAction(int fielderIndex) {
    if (fielderIndex < 0 || fielderIndex >= kNoOfFielders) return {};
    return FieldingState().runs[static_cast<size_t>(fielderIndex)].action;
}

int GroundController::GetNearestFielderIndex(const Vec3& position, float fielderScanDistance,
                                             bool requireIdle) {
    Fielding& f = FieldingState();
    std::array<Vec3, kNoOfFielders> places{};
    std::array<bool, kNoOfFielders> eligible{};
    for (size_t i = 0; i < places.size(); ++i) {
        platform::GameObject* fielder = f.fielders[i];
        eligible[i] = fielder != nullptr && (!requireIdle || (!f.runs[i].sent && f.runs[i].action == "idle"));
        places[i] = fielder ? fielder->Position() : Vec3(0.0f);
    }
    return NearestFielderIndex(places, eligible, position, fielderScanDistance);
}

void GroundController::GetFieldersAngle() {
    Fielding& f = FieldingState();
    const Vec3 origin = Marker(objects_.BallTimingOrigin, kFieldBattingOrigin);
    for (size_t i = 0; i < f.fielders.size(); ++i)
        fielderAngle[i] = f.fielders[i] ? HeadingTo(origin, f.fielders[i]->Position()) : 0.0f;
}

void GroundController::GetFieldersDistance() {
    Fielding& f = FieldingState();
    const Vec3 origin = Marker(objects_.BallTimingOrigin, kFieldBattingOrigin);
    for (size_t i = 0; i < f.fielders.size(); ++i)
        fielderDistance[i] = f.fielders[i] ? Ground(origin, f.fielders[i]->Position()) : 0.0f;
}

// ---- Reset

void GroundController::ResetFielding() {
    Fielding& f = FieldingState();
    const double now = platform::Time().time();
    for (size_t i = 0; i < f.runs.size(); ++i) {
        FielderRun& r = f.runs[i];
        r = FielderRun{};
        r.since = now;
        PlayClip(r, f.animators[i], "idle");
    }
    f.holder = -1;
    f.caught = false;
    f.celebrating = false;
    f.catchReportAt = 0;
    f.sentAny = false;
    f.boundaryHandled = false;
    f.boundaryCollector = -1;
    f.throwing = false;
    f.throwAt = 0;
    activeFielderNumber.clear();
    activeFielderAction.clear();
    fielderSetChasePoint.clear();
    fielderBallDiffInAngle.clear();
    ballPreCatchingDistance = kBallPreCatchingDistance;
    nearestFielderIndex = -1;
    fielderToCatchTheBall = -1;
    throwToGO = objects_.WicketKeeper;
    throwTargetPosition = Vec3(0.0f);
    isFielderthrown = false;
    stopTheFielders = false;
    pickingupAnimationToPlay.clear();
    throwingFirstBounceDistance = 0;
    catchingFielderIndex = -1;
    ballPickedByFielder = false;
    shortestBallPickupDistance = 1000;
}

// ---- At bat contact

void GroundController::FixBallCatchingSpot() {
    const float landing = FirstLandingAhead(path);
    ballCatchingSpot =
        AlongHeading(path.position, path.ballAngle, std::max(0.0f, landing - ballPreCatchingDistance));
    ballCatchingSpot.y = 0.0f;
    if (objects_.BallCatchingSpot) objects_.BallCatchingSpot->SetPosition(ballCatchingSpot);
}

void GroundController::setChasePoint(int fielderIndex) {
    if (fielderIndex < 0 || fielderIndex >= kNoOfFielders) return;
    Fielding& f = FieldingState();
    FielderRun& r = f.runs[static_cast<size_t>(fielderIndex)];
    SetAction(r, "goForChase", platform::Time().time());
    r.target = r.chase.point;
    r.chasePointDone = false;
    // A fielder close to the bat does not run for his point: the ball is on him at once.
    r.speed =
        fielderDistance[static_cast<size_t>(fielderIndex)] > kStandingStillDistance ? fielderSpeed : 0.0f;
}

void GroundController::SetActiveFielders() {
    Fielding& f = FieldingState();
    const double now = platform::Time().time();
    const bool userFields = bowlingBy == "user";
    const FielderReaction reaction =
        FielderReactionFor(userFields, agilityFactor, UserBats() && CONTROLLER::difficultyMode == "hard");
    fielderSpeed = reaction.fielderSpeed;
    GetFieldersAngle();
    GetFieldersDistance();
    FixBallCatchingSpot();
    activeFielderNumber.clear();
    activeFielderAction.clear();
    fielderSetChasePoint.clear();
    fielderBallDiffInAngle.clear();
    fielderToCatchTheBall = -1;

    const Vec3 centre = Marker(objects_.GroundCenterPoint, Vec3(0.0f));
    f.hitOrigin = Vec3(path.position.x, 0.0f, path.position.z);
    f.previousBall = path.position;
    const float landing = FirstLandingAhead(path);
    // Only a ball in the air into the field is met at its landing; a ground stroke is met on its track.
    const bool inAir = landing > kStandingStillDistance;
    const float ballSeconds = BallTimeToCatchingSpot(landing, path.horizontalSpeed, ballPreCatchingDistance);
    const bool catchable = inAir && Ground(ballCatchingSpot, centre) < groundRadius - kRopeMargin;

    // A top edge goes up behind the bat, where the nearest fielder comes for it whatever his bearing.
    const int underTopEdge = topEdge ? GetNearestFielderIndex(ballCatchingSpot, kUnlimited, false) : -1;
    int catcher = -1;
    float quickest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < kNoOfFielders; ++i) {
        platform::GameObject* fielder = f.fielders[static_cast<size_t>(i)];
        if (!fielder) continue;
        const float d = AngleDifference(path.ballAngle, fielderAngle[static_cast<size_t>(i)]);
        if (d >= reaction.window && i != underTopEdge) continue;
        FielderRun& r = f.runs[static_cast<size_t>(i)];
        r.sent = true;
        ChasePointInput in;
        in.origin = f.hitOrigin;
        in.ballAngle = path.ballAngle;
        in.fielder = fielder->Position();
        in.firstLanding = inAir ? landing : 0.0f;
        in.groundCentre = centre;
        in.groundRadius = groundRadius;
        r.chase = FielderChasePoint(in);
        activeFielderNumber.push_back(i);
        activeFielderAction.emplace_back("goForChase");
        fielderSetChasePoint.push_back(true);
        fielderBallDiffInAngle.push_back(d);
        if (catchable) {
            const float run = Ground(fielder->Position(), ballCatchingSpot) / fielderSpeed;
            if (GoesForCatch(run, ballSeconds) && run < quickest) {
                catcher = i;
                quickest = run;
            }
        }
    }
    fielderToCatchTheBall = catcher;
    for (int i : activeFielderNumber) {
        FielderRun& r = f.runs[static_cast<size_t>(i)];
        if (i == catcher) {
            SetAction(r, "goForCatch", now);
            r.target = ballCatchingSpot;
            r.speed = fielderSpeed;
        } else {
            setChasePoint(i);
        }
    }
    f.sentAny = !activeFielderNumber.empty();
    nearestFielderIndex = GetNearestFielderIndex(inAir ? ballCatchingSpot : path.position, kUnlimited, false);
    // Nobody in the window: the ball is slowed so that it soon stops, and the nearest fielder fetches it.
    if (!f.sentAny && !powerShot) path.speedReduceFactor = kGroundStrokeSpeedReduceFactor;

    // The batsmen's judgement of the pick-up: how far a fielder runs in the time the fielding side needs to
    // meet the ball (for a ball in the air, where it comes down), gather it and throw it back to the
    // stumps. The sent fielders field it; with nobody sent, whoever is quickest to it.
    const float decay =
        (path.speedReduceFactor > 0.0f ? path.speedReduceFactor : kGroundStrokeSpeedReduceFactor) / 100.0f;
    const BallRoll roll{inAir ? Vec3(ballCatchingSpot.x, 0.0f, ballCatchingSpot.z)
                              : Vec3(path.position.x, 0.0f, path.position.z),
                        path.ballAngle, path.horizontalSpeed, decay, kGrassDeceleration};
    std::array<Vec3, kNoOfFielders> candidates{};
    size_t count = 0;
    for (int i = 0; i < kNoOfFielders; ++i) {
        platform::GameObject* fielder = f.fielders[static_cast<size_t>(i)];
        if (!fielder) continue;
        if (f.sentAny &&
            std::find(activeFielderNumber.begin(), activeFielderNumber.end(), i) == activeFielderNumber.end())
            continue;
        candidates[count++] = fielder->Position();
    }
    const float seconds =
        BallReturnSeconds(roll, inAir ? ballSeconds : 0.0f, std::span<const Vec3>(candidates.data(), count),
                          fielderSpeed, centre, groundRadius, KeeperPost(), Fielder10Post());
    shortestBallPickupDistance = std::isfinite(seconds) ? fielderSpeed * seconds : 1000.0f;
}

// ---- Every frame of the hit phase

void GroundController::stopOtherFielders(int fielderIndex) {
    Fielding& f = FieldingState();
    const double now = platform::Time().time();
    stopTheFielders = true;
    for (int i = 0; i < kNoOfFielders; ++i) {
        if (i == fielderIndex) continue;
        FielderRun& r = f.runs[static_cast<size_t>(i)];
        if (!Chasing(r.action)) continue;
        SetAction(r, "stopChasing", now);
        r.speed = 0.0f;
    }
}

void GroundController::makeFieldersToCelebrate(int fielderToLeaveOut) {
    Fielding& f = FieldingState();
    const double now = platform::Time().time();
    for (int i = 0; i < kNoOfFielders; ++i) {
        if (i == fielderToLeaveOut) continue;
        FielderRun& r = f.runs[static_cast<size_t>(i)];
        SetAction(r, "idle", now);
        r.speed = 0.0f;
        PlayClip(r, f.animators[static_cast<size_t>(i)], i % 2 == 0 ? "celebration2" : "appeal");
    }
}

void GroundController::MoveToCollectBallAfterBoundary(int fielderIndex, bool stop, bool first) {
    if (fielderIndex < 0 || fielderIndex >= kNoOfFielders) return;
    Fielding& f = FieldingState();
    FielderRun& r = f.runs[static_cast<size_t>(fielderIndex)];
    const double now = platform::Time().time();
    if (stop) {
        SetAction(r, "idle", now);
        r.speed = 0.0f;
        f.boundaryCollector = -1;
        return;
    }
    if (first) {
        f.boundaryCollector = fielderIndex;
        SetAction(r, "goingToBoundary", now);
    }
    r.target = Vec3(path.position.x, 0.0f, path.position.z);
    r.speed = fielderSpeed * kWalkShare;
}

void GroundController::ActivateFielders(float dt) {
    if (reported_ || edgeCatch) return;
    Fielding& f = FieldingState();
    const double now = platform::Time().time();
    const Vec3 ball = path.position;
    const Vec3 centre = Marker(objects_.GroundCenterPoint, Vec3(0.0f));
    const float limit = groundRadius - kRopeMargin;
    const Vec3 origin = Marker(objects_.BallTimingOrigin, kFieldBattingOrigin);
    float walkLimit = limit;

    auto animator = [&](int i) { return f.animators[static_cast<size_t>(i)]; };
    auto body = [&](int i) { return f.fielders[static_cast<size_t>(i)]; };
    auto handPoint = [&](int i) {
        const Vec3 at = body(i) ? body(i)->Position() : ball;
        return Vec3(at.x, kHandHeight, at.z);
    };
    auto holdBall = [&](int i) {
        pauseTheBall = true;
        path.horizontalSpeed = 0.0f;
        SetBallPosition(handPoint(i));
    };
    auto pickUp = [&](int i) {
        FielderRun& r = f.runs[static_cast<size_t>(i)];
        f.holder = i;
        f.throwing = false;
        ballPickedByFielder = true;
        SetAction(r, "pickedup", now);
        r.speed = 0.0f;
        holdBall(i);
        stopOtherFielders(i);
    };

    if (wicketKeeperStatus == "keepercollectstheball") {
        f.previousBall = ball;
        return;
    }

    if (ballOnboundaryLine) {
        // Over the rope: the chase is off, and the nearest fielder walks to fetch the ball.
        if (!f.boundaryHandled) {
            f.boundaryHandled = true;
            for (FielderRun& r : f.runs)
                if (Chasing(r.action)) {
                    SetAction(r, "stopChasing", now);
                    r.speed = 0.0f;
                }
            MoveToCollectBallAfterBoundary(GetNearestFielderIndex(ball, kUnlimited, false), false, true);
        } else if (f.boundaryCollector >= 0) {
            MoveToCollectBallAfterBoundary(f.boundaryCollector, false, false);
        }
        walkLimit = kUnlimited;
    } else if (f.caught && f.holder < 0) {
        // The catch was held: the ball stays in the catcher's hand through his celebration.
        const int c = catchingFielderIndex;
        if (c >= 0) {
            FielderRun& r = f.runs[static_cast<size_t>(c)];
            holdBall(c);
            if (r.action == "catched" && !f.celebrating && now >= r.since + kCatchClipSeconds) {
                f.celebrating = true;
                PlayClip(r, animator(c), DrawCelebration(random_));
            } else if (r.action == "catched" && now >= r.since + kCatchClipSeconds + kCelebrationSeconds) {
                SetAction(r, "celebrationRun", now);
                PlayClip(r, animator(c), "celebrationRun");
                if (platform::GameObject* g = body(c)) {
                    const Vec3 at = g->Position();
                    r.target = at + (Vec3(centre.x, 0.0f, centre.z) - at) * 0.5f;
                }
                r.speed = kCelebrationRunSpeed;
            }
            if (now >= f.catchReportAt && r.action != "waitForResult") {
                SetAction(r, "waitForResult", now);
                r.speed = 0.0f;
            }
        }
    } else if (f.holder >= 0) {
        // The ball in a fielder's hand: he turns to the receiver and throws.
        const int h = f.holder;
        FielderRun& r = f.runs[static_cast<size_t>(h)];
        holdBall(h);
        if (!f.throwing && now >= r.since + kTurnBeforeThrow) {
            throwTargetPosition = ThrowReceiverPosition();
            Face(body(h), throwTargetPosition);
            SetAction(r, "throw", now);
            const float speed = ThrowAnimationSpeed(bowlingBy == "user", controlFactor);
            r.clip.clear();
            PlayClip(r, animator(h), "throw", speed);
            f.throwing = true;
            f.throwAt = now + static_cast<double>(kFielderThrowReleaseFrame) * kAnimationFrameSeconds / speed;
        }
        if (f.throwing && now >= f.throwAt) {
            const Vec3 from = handPoint(h);
            const ThrowPlan plan = PlanThrow(Ground(from, throwTargetPosition), random_);
            throwingFirstBounceDistance = plan.firstBounceDistance;
            path = ThrowPath(from, throwTargetPosition, kThrowSpeed, plan.firstBounceDistance);
            ballStatus = "throw";
            isFielderthrown = true;
            pauseTheBall = false;
            f.holder = -1;
            f.throwing = false;
            r.speed = 0.0f;
        }
    } else if (ballStatus == "shotSuccess") {
        const bool bounced = path.ballNoOfBounce > 0;
        // A lofted hit rolls on under its own friction once it has landed.
        if (bounced && powerShot && !path.applyBallFiction && path.horizontalSpeed > 0.0f) {
            ApplyRollingFriction(
                path, path.speedReduceFactor > 0.0f ? path.speedReduceFactor : kLoftedSpeedReduceFactor, dt);
            ApplyGrassResistance(path, dt);
        }
        const float decay =
            powerShot && !bounced
                ? 0.0f
                : (path.speedReduceFactor > 0.0f ? path.speedReduceFactor : kGroundStrokeSpeedReduceFactor) /
                      100.0f;
        const bool onGrass = !path.applyBallFiction && (!powerShot || bounced);
        const BallRoll roll{Vec3(ball.x, 0.0f, ball.z), path.ballAngle, path.horizontalSpeed, decay,
                            onGrass ? kGrassDeceleration : 0.0f};
        const float ballAlong = Ground(f.hitOrigin, ball);
        const float restAlong =
            ballAlong + (decay > 0.0f ? Ground(roll.position, BallPositionAfter(roll, 1000.0f))
                                      : std::numeric_limits<float>::infinity());

        for (int i = 0; i < kNoOfFielders && !f.caught && f.holder < 0; ++i) {
            platform::GameObject* g = body(i);
            if (!g) continue;
            FielderRun& r = f.runs[static_cast<size_t>(i)];
            if (!Chasing(r.action)) continue;
            const Vec3 at = g->Position();
            const float swept = SegmentDistance(f.previousBall, ball, at);
            const float gap = Ground(at, ball);

            // The catch: a ball that passes within reach before it has bounced, low enough to take.
            if (!bounced && MayCatch(r.action) && swept <= kCatchReach) {
                if (ball.y < kTooHighToCatch) {
                    const float dx = std::cos(path.ballAngle * platform::kDegToRad);
                    const float dz = std::sin(path.ballAngle * platform::kDegToRad);
                    const float sideways = (at.x - ball.x) * dz - (at.z - ball.z) * dx;
                    catchingFielderIndex = i;
                    fielderToCatchTheBall = i;
                    r.clip.clear();
                    PlayClip(r, animator(i), CatchClipFor(ball.y, sideways));
                    SetAction(r, "catched", now);
                    r.speed = 0.0f;
                    ballPickedByFielder = true;
                    holdBall(i);
                    stopOtherFielders(i);
                    if (NotOutBall() || noBall) {
                        // Off a no-ball or a free hit the catch is no dismissal: he throws the ball in.
                        f.holder = i;
                        f.throwing = false;
                        SetAction(r, "pickedup", now);
                    } else {
                        f.caught = true;
                        canTakeRun = false;
                        ballResult = "wicket";
                        stayStartTime = now;
                        makeFieldersToCelebrate(i);
                        f.catchReportAt = std::max(now, stayStartTime + timeBetweenBalls - 0.5);
                        ScheduleReport(Pending::Caught, f.catchReportAt);
                    }
                    break;
                }
                if (r.action == "goForCatch" || r.action == "catchAttempt") {
                    SetAction(r, "waitingTooHighBall", now);
                    r.speed = 0.0f;
                }
            }

            const std::string& a = r.action;
            if (a == "goForCatch" || a == "catchAttempt" || a == "waitingTooHighBall") {
                if (bounced) {
                    // Missed or dropped short: he goes after it.
                    if (fielderToCatchTheBall == i) fielderToCatchTheBall = -1;
                    SetAction(r, "goForChase", now);
                    r.chasePointDone = true;
                } else if (a == "goForCatch") {
                    r.target = ballCatchingSpot;
                    r.speed = fielderSpeed;
                    if (Ground(at, ballCatchingSpot) <= kArrivalDistance) {
                        SetAction(r, "catchAttempt", now);
                        r.speed = 0.0f;
                    }
                } else {
                    Face(g, ball);
                    r.speed = 0.0f;
                }
                continue;
            }
            if (a == "diveToField") {
                if (swept <= kPickupReach && ball.y < 1.0f) {
                    pickUp(i);
                    break;
                }
                if (now >= r.since + kDiveSlideSeconds) {
                    SetAction(r, "diveEnd", now);
                    PlayClip(r, animator(i), "diveEnd");
                    r.speed = 0.0f;
                }
                continue;
            }
            if (a == "diveEnd") {
                if (now >= r.since + kDiveEndSeconds) {
                    SetAction(r, "goForChase", now);
                    r.chasePointDone = true;
                }
                continue;
            }
            if (a == "pickupAttempt") {
                if (swept <= kPickupReach && ball.y < kHighestPickup) {
                    pickUp(i);
                    break;
                }
                if (gap > 3.0f && Ground(at, f.previousBall) < gap) {
                    // It got past him: after it again.
                    SetAction(r, "goForChase", now);
                    r.chasePointDone = true;
                } else {
                    Face(g, ball);
                    // A slow ball is walked up to; a fast one he waits for.
                    r.target = Vec3(ball.x, 0.0f, ball.z);
                    r.speed = path.horizontalSpeed < fielderSpeed ? fielderSpeed * kWalkShare : 0.0f;
                }
                continue;
            }

            // "goForChase", "waitToPick", "goToBoundary", "goingToBoundary".
            if (!r.chasePointDone) {
                const bool passed = ballAlong > r.chase.along + 0.5f;
                const bool stopsShort = restAlong < r.chase.along - 1.0f;
                if (passed || stopsShort) r.chasePointDone = true;
            }
            if (!r.chasePointDone) {
                r.target = r.chase.point;
                r.speed =
                    fielderDistance[static_cast<size_t>(i)] > kStandingStillDistance ? fielderSpeed : 0.0f;
                if (Ground(at, r.chase.point) <= kArrivalDistance) {
                    SetAction(r, "waitToPick", now);
                    r.speed = 0.0f;
                    Face(g, ball);
                }
            } else {
                const Interception ic = InterceptBall(roll, at, fielderSpeed, centre, groundRadius);
                r.speed = fielderSpeed;
                if (ic.reachable) {
                    SetAction(r, "goForChase", now);
                    r.target = ic.point;
                } else {
                    // The ball beats him to the rope: he runs on after it.
                    SetAction(
                        r, a == "goToBoundary" || a == "goingToBoundary" ? "goingToBoundary" : "goToBoundary",
                        now);
                    r.target = Inside(ic.point, centre, limit);
                }
                if (Ground(at, r.target) <= kArrivalDistance) {
                    r.speed = 0.0f;
                    Face(g, ball);
                }
            }
            // The boundary dive: a ball low and quick past a fielder near the rope.
            DiveInput dive;
            dive.distanceToChasePoint = Ground(at, r.target);
            dive.chosenToTakeTheBall = fielderToCatchTheBall == i;
            dive.ballDistanceToChasePoint = Ground(ball, r.target);
            dive.horizontalSpeed = path.horizontalSpeed;
            dive.fielderSpeed = fielderSpeed;
            dive.ballPassedChasePoint = ballAlong > Ground(f.hitOrigin, r.target) + 0.5f;
            dive.ballHeight = ball.y;
            dive.fielderDistanceFromCentre = Ground(at, centre);
            dive.groundRadius = groundRadius;
            if (ShouldDive(dive)) {
                SetAction(r, "diveToField", now);
                r.clip.clear();
                PlayClip(r, animator(i), "diveStraight");
                const Vec3 to = Inside(r.target, centre, limit);
                const float d = std::max(Ground(at, to), 1e-3f);
                r.diveDirection = Vec3((to.x - at.x) / d, 0.0f, (to.z - at.z) / d);
                r.target = at + r.diveDirection * (fielderSpeed / kDiveSlideSpeedDivisor *
                                                   static_cast<float>(kDiveSlideSeconds));
                r.speed = fielderSpeed / kDiveSlideSpeedDivisor;
                continue;
            }
            // The pick-up: the ball will be at him within seven frames.
            if (ball.y < kHighestPickup && ShouldStartPickup(gap, path.horizontalSpeed)) {
                pickingupAnimationToPlay.assign(
                    PickupClipFor(path.nextPitchDistance, Ground(origin, at), ball.y));
                SetAction(r, "pickupAttempt", now);
                r.clip.clear();
                PlayClip(r, animator(i), pickingupAnimationToPlay);
                if (swept <= kPickupReach) {
                    pickUp(i);
                    break;
                }
            }
        }

        // Someone always fetches the ball: when nobody is after it, the nearest fielder goes.
        if (!f.caught && f.holder < 0 && ballStatus == "shotSuccess") {
            bool anyone = false;
            for (const FielderRun& r : f.runs)
                anyone = anyone || Chasing(r.action);
            if (!anyone) {
                int n = GetNearestFielderIndex(ball, kUnlimited, true);
                if (n < 0) n = GetNearestFielderIndex(ball, kUnlimited, false);
                if (n >= 0) {
                    FielderRun& r = f.runs[static_cast<size_t>(n)];
                    if (!r.sent) {
                        r.sent = true;
                        activeFielderNumber.push_back(n);
                        activeFielderAction.emplace_back("goForChase");
                        fielderSetChasePoint.push_back(false);
                        fielderBallDiffInAngle.push_back(
                            AngleDifference(path.ballAngle, fielderAngle[static_cast<size_t>(n)]));
                    }
                    SetAction(r, "goForChase", now);
                    r.chasePointDone = true;
                    r.target = Vec3(ball.x, 0.0f, ball.z);
                    r.speed = fielderSpeed;
                }
            }
        }
    }

    // Legs: every fielder moves towards his target at his speed; a chaser only once he has read the hit.
    const bool reading = ballStatus == "shotSuccess" && now < ballConnectedTiming + kFielderReactionSeconds;
    for (int i = 0; i < kNoOfFielders; ++i) {
        platform::GameObject* g = body(i);
        if (!g) continue;
        FielderRun& r = f.runs[static_cast<size_t>(i)];
        if (reading && r.action == "goForChase") continue;
        const bool arrived = StepTowards(g, r, dt, centre, r.action == "goingToBoundary" ? walkLimit : limit);
        if (arrived && r.action == "goingToBoundary" && ballOnboundaryLine) {
            MoveToCollectBallAfterBoundary(i, true, false);
        }
        // After a catch everyone keeps his celebration.
        if (LegsClip(r.action) && !f.caught)
            PlayClip(r, animator(i), !arrived && r.speed > 0.0f ? "run" : "idle");
    }
    for (size_t k = 0; k < activeFielderNumber.size() && k < activeFielderAction.size(); ++k)
        activeFielderAction[k] = f.runs[static_cast<size_t>(activeFielderNumber[k])].action;
    f.previousBall = path.position;
}

// ---- The throw

Vec3 GroundController::ThrowReceiverPosition() {
    // The keeper, or the bowler waiting at his stumps: the running side chooses and takes the throw.
    const Vec3 at = ChooseThrowReceiver();
    throwToGO = throwReceiver;
    return Vec3(at.x, 0.0f, at.z);
}

void GroundController::OnThrowArrived() {
    // The receiver collects the throw (ground_running.cpp). With nobody there to take it the ball is dead
    // where it arrived, with the runs the batsmen completed, so the delivery still ends.
    if (throwReceiver) return;
    pauseTheBall = true;
    path.horizontalSpeed = 0.0f;
    canTakeRun = false;
    SetBallPosition(Vec3(throwTargetPosition.x, kHandHeight, throwTargetPosition.z));
    ScheduleReport(Pending::Stopped, platform::Time().time() + timeBetweenBalls);
}

} // namespace cricket
