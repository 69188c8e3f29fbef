#pragma once

#include "platform/math.h"

#include <array>
#include <span>
#include <string_view>

namespace platform {
class Random;
}

// The fielding side's rules after a hit, as pure maths over plain records: who reacts, where each one runs,
// whether he goes for the catch or chases, when he dives, picks up and throws, and which clip he plays. The
// per-frame fielders (ground_fielding.cpp) feed these from the scene. Headings are the ground's: a heading of
// a degrees moves by (cos a, sin a) in (x, z); distances are ground (x, z) distances.
namespace cricket {

// ---- Reaction -------------------------------------------------------------------------------------------

inline constexpr float kBaseFielderSpeed = 7.0f;      // units per second
inline constexpr float kBaseReactionWindow = 25.0f;   // degrees either side of the hit
inline constexpr float kHardFielderSpeed = 8.0f;      // when the player bats on "hard"
inline constexpr float kHardReactionWindow = 20.0f;   //
inline constexpr float kStandingStillDistance = 8.0f; // a fielder this close to the bat reacts standing
inline constexpr float kBallPreCatchingDistance = 1.0f;

struct FielderReaction {
    float fielderSpeed = kBaseFielderSpeed;
    float window = kBaseReactionWindow;
};
// 7 units/s and 25 degrees; both times (1 + agilityFactor) when the player's side fields; 8 and 20 when the
// player bats on "hard" (that rule wins).
FielderReaction FielderReactionFor(bool userFields, float agilityFactor, bool userBatsOnHard);

// The smaller angle between two headings, 0 .. 180.
float AngleDifference(float a, float b);
// Heading (degrees, [0, 360)) from `from` to `to` on the ground.
float HeadingTo(const platform::Vec3& from, const platform::Vec3& to);
// The ground point `distance` along heading `degrees` from `origin` (height of `origin`).
platform::Vec3 AlongHeading(const platform::Vec3& origin, float degrees, float distance);

// ---- Chase point ----------------------------------------------------------------------------------------

inline constexpr float kChaseStepBack = 2.0f;    // a point outside the rope comes back this far at a time
inline constexpr float kRopeClearance = 3.0f;    // the ball need not roll closer than this to the rope
inline constexpr float kArrivalDistance = 0.17f; // a runner this close to his point has arrived

struct ChasePointInput {
    platform::Vec3 origin{0.0f, 0.0f, 9.0f}; // where the ball's ground track starts (the bat)
    float ballAngle = 270.0f;                // the track's heading
    platform::Vec3 fielder{0.0f};
    float firstLanding = 0.0f; // distance along the track to the ball's first landing
    platform::Vec3 groundCentre{0.0f};
    float groundRadius = 66.0f;
};

struct ChasePoint {
    platform::Vec3 point{0.0f};   // where the fielder runs (on the track, inside the rope)
    float along = 0.0f;           // its distance along the track from the origin
    bool movedToLanding = false;  // the foot of the perpendicular lay beyond the landing
    int stepsBack = 0;            // 2-unit steps taken to bring the point inside the rope
    float alongInsideRope = 0.0f; // distance along the track after the 2-unit steps (before the clearance)
    bool pulledIn = false;        // moved further in so the ball stops short of the rope by 3
};
// The foot of the perpendicular from the fielder onto the track (his distance from the origin x cos of the
// angle between his bearing and the track), moved back to the landing when it lies beyond it, stepped back
// 2 units at a time while outside the rope, then pulled in along the track until it is 3 inside the rope.
ChasePoint FielderChasePoint(const ChasePointInput& input);

// ---- Catch or chase -------------------------------------------------------------------------------------

// Seconds for the ball to fly to its catching spot: the landing less the pre-catching distance.
float BallTimeToCatchingSpot(float firstLanding, float horizontalSpeed,
                             float ballPreCatchingDistance = kBallPreCatchingDistance);
// He goes for the catch when he can be at the spot no later than the ball.
bool GoesForCatch(float fielderRunSeconds, float ballSeconds);

// ---- Catching -------------------------------------------------------------------------------------------

inline constexpr float kCatchReach = 0.5f;      // ground distance at which the ball is taken
inline constexpr float kTooHighToCatch = 2.5f;  // he waits under a ball this high
inline constexpr float kSideCatchOffset = 0.3f; // a ball this far to his side is taken to the side

// The catch clip by the ball's height at the take ("highCatch" from 2.0, "chestCatch" from 1.33, "hipCatch"
// from 0.7, "lowCatch" below); a ball passing beside him rather than at him is a "sideCatch".
std::string_view CatchClipFor(float ballHeight, float sidewaysOffset);

// Closest ground distance of a point to the segment the ball moved along this frame (so a fast ball cannot
// skip past a hand in one step).
float SegmentDistance(const platform::Vec3& from, const platform::Vec3& to, const platform::Vec3& point);

// ---- Dive -----------------------------------------------------------------------------------------------

inline constexpr int kDiveSlideFrames = 15; // the dive clip slides him for its first 15 frames
inline constexpr float kDiveSlideSpeedDivisor = 1.5f;

struct DiveInput {
    float distanceToChasePoint = 0.0f;
    bool chosenToTakeTheBall = false; // `fielderToCatchTheBall`
    float ballDistanceToChasePoint = 0.0f;
    float horizontalSpeed = 0.0f;
    float fielderSpeed = kBaseFielderSpeed;
    bool ballPassedChasePoint = false;
    float ballHeight = 0.0f;
    float fielderDistanceFromCentre = 0.0f;
    float groundRadius = 66.0f;
};
// Between 2 and 5 from his point, not the fielder chosen to take it, the ball would be there first, it has
// not passed the point, it is lower than 0.5 and he is within 5 of the rope.
bool ShouldDive(const DiveInput& input);

// ---- Pick-up --------------------------------------------------------------------------------------------

inline constexpr int kPickupLeadFrames = 7;
inline constexpr float kAnimationFrameSeconds = 0.04f;
inline constexpr float kPickupReach = 1.0f; // the ball is in his hands this close

// The pick-up clip starts when the ball's distance less 1 falls below what it travels in 7 frames.
bool ShouldStartPickup(float ballGroundDistance, float horizontalSpeed);
// "lowCatch" when the ball's next pitch is within 2 of his own distance from the bat; otherwise by the
// ball's height: "lowCatch" below 0.7, "hipCatch" below 1.33, "sideCatch" below 2.0, "highCatch" above.
std::string_view PickupClipFor(float nextPitchDistance, float fielderDistanceFromBat, float ballHeight);

// ---- Nearest fielder ------------------------------------------------------------------------------------

// Index of the eligible fielder with the smallest ground distance to `position`; -1 when none is eligible
// or the nearest is farther than `scanDistance`. `eligible` may be empty (every fielder counts).
int NearestFielderIndex(std::span<const platform::Vec3> fielders, std::span<const bool> eligible,
                        const platform::Vec3& position, float scanDistance);

// ---- Interception ---------------------------------------------------------------------------------------

struct BallRoll {
    platform::Vec3 position{0.0f};
    float ballAngle = 0.0f;
    float horizontalSpeed = 0.0f;
    float decayPerSecond = 0.0f;        // rolling friction: speed falls by this share per second (0: none)
    float decelerationPerSecond = 0.0f; // the grass's steady slowing on top of it (units/s per second)
};
// Where the ball will be after `seconds` (ground track only).
platform::Vec3 BallPositionAfter(const BallRoll& ball, float seconds);

struct Interception {
    bool reachable = false;     // he can meet the ball before it passes `limitDistance` from the centre
    platform::Vec3 point{0.0f}; // where he meets it (or, unreachable, where the ball leaves the field)
    float seconds = 0.0f;
};
// The earliest point on the ball's track that a fielder running at `speed` can reach no later than the ball,
// looked for up to `horizon` seconds; a ball that has nearly stopped is met where it comes to rest.
Interception InterceptBall(const BallRoll& ball, const platform::Vec3& fielder, float speed,
                           const platform::Vec3& groundCentre, float limitDistance, float horizon = 12.0f);

// ---- Throw ----------------------------------------------------------------------------------------------

inline constexpr float kLongThrow = 40.0f;
inline constexpr float kThrowSpeed = 28.0f; // units per second off the hand
// The throwing clip lets the ball go on this frame (its event "FielderReleasesBall" marks it).
inline constexpr int kFielderThrowReleaseFrame = 10;

struct ThrowPlan {
    float length = 0.0f;              // distance to the receiver plus 1
    bool bounces = false;             // a throw longer than 40 bounces once with probability 5 in 9
    float firstBounceDistance = 0.0f; // drawn from 5 to half the length; the whole length on the full
};
ThrowPlan PlanThrow(float distanceToReceiver, platform::Random& random);
// Playback speed of the throwing clip: 7 / ((1 - u x controlFactor) x 7), u = 1 when the player's side
// fields.
float ThrowAnimationSpeed(bool userFields, float controlFactor);

// ---- Who stands where ------------------------------------------------------------------------------------

// The player id of the fielding side at each field position: positions 0 to 8 are the nine fielders (the
// bowling side's players in batting order, leaving out the keeper and the bowler), 9 the keeper and 10 the
// bowler. A catch is credited through this table, so a fielder's catch never reads as caught and bowled.
// With fewer than eleven players the fielders' places are shared out among those there are.
std::array<int, 11> FieldPositionPlayers(int playerCount, int keeperIndex, int bowlerIndex);

// ---- Celebration ----------------------------------------------------------------------------------------

// The catcher's celebration: "celebration", "celebration2" or "appeal" with equal chance.
std::string_view DrawCelebration(platform::Random& random);

} // namespace cricket
