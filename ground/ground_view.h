#pragma once

#include "ground/ground_scene.h"
#include "platform/component.h"
#include "platform/math.h"

#include <array>
#include <string>
#include <vector>

namespace platform {
class Camera;
class GameObject;
class Mesh;
} // namespace platform

// How the ground is watched: which camera shot the screen shows in each moment of a delivery, framed for
// the screen's shape, and the small touches of life on the figures that the clips do not cover (arms that
// hold the bat, legs that run, stumps that fly). Only looks: nothing here changes what the ground decides.
namespace cricket {

class GroundController;

// Where a camera stands, what it looks at and its vertical field of view (degrees).
struct CameraShot {
    platform::Vec3 position{0.0f};
    platform::Vec3 target{0.0f};
    float fieldOfView = 24.0f;
};

// The broadcast view from high behind the bowler's stumps, framed for a screen `aspect` wide (width over
// height). A wide screen gets the long lens from the back of the stand; an upright phone, whose screen is
// narrow, gets a closer, lower camera with a wider lens, so the striker, the pitch and the bowler's hand
// all stay large enough to play the ball.
CameraShot BroadcastShot(float aspect, const GroundSceneValues& values);

// The view after the shot: behind and above the striker, a little back towards the bowler, looking at the
// ball; it pulls back as the ball goes further.
CameraShot FollowBallShot(const platform::Vec3& ball, const GroundSceneValues& values, float aspect);
// A camera on the rope facing back into the ground, beside where the ball is heading.
CameraShot BoundaryShot(const platform::Vec3& ball, const GroundSceneValues& values, float aspect);
// Low behind the bowler's-end umpire, looking past him at the striker (the appeal and the decision).
CameraShot UmpireShot(const platform::Vec3& umpire, const GroundSceneValues& values, float aspect);
// Side-on from square of the wicket, as a replay is shown, following the ball along the pitch.
CameraShot ReplayShot(const platform::Vec3& ball, const GroundSceneValues& values, float aspect);

// Low behind the bowler's stumps on a long lens, the striker's stumps large: where a review's tracked path
// is judged.
CameraShot TrackingShot(const GroundSceneValues& values, float aspect);

// The tracked path of a reviewed ball as a mesh: the flight as it was seen, in one colour, then its course
// projected on to the stumps' plane at `wicketsZ`, in another; ribbons crossed so the path reads from any
// camera. Appends to `mesh`; nothing for fewer than two points.
void BuildTrackMesh(platform::Mesh& mesh, const std::vector<platform::Vec3>& flown, float wicketsZ);

// The pitching spot's look: a flat ring lying on the pitch, centred on the origin, a bright ring broken by
// four gaps (so that its spin reads) inside a darker edge that keeps it clear on the pitch's light colour,
// with a dot at its centre. `height` is its height over the object it is drawn on. Appends to `mesh`.
inline constexpr float kSpotRingOuterRadius = 0.42f;
void BuildSpotRingMesh(platform::Mesh& mesh, float height);

// The spot ring's motion: it spins while the spot may still move, and once the spot is locked the spin
// runs down to rest over half a second as the ring shrinks a little.
struct SpotRingMotion {
    float angle = 0.0f;  // degrees about the vertical
    float spin = 360.0f; // degrees per second
    float scale = 1.0f;
};
void StepSpotRing(SpotRingMotion& motion, bool locked, float seconds);

// Which shot the ground is showing.
enum class ShotKind { Broadcast, FollowBall, Boundary, Umpire, Replay, Tracking };

// The shot for the moment, from the ground's state alone.
struct ViewState {
    int action = -10;             // the controller's phase
    bool ballHit = false;         // the bat sent the ball away
    bool towardsBoundary = false; // the hit is heading over or along the rope
    bool appeal = false;          // an appeal is being decided
    bool replay = false;          // a replay is running
    bool tracking = false;        // a review's tracked path is being shown
};
ShotKind ChooseShot(const ViewState& state);

// Moves from one shot to the next over a fraction of a second of real time (so a paused game still settles),
// and cuts at once on a change of kind that a broadcast would cut on.
CameraShot BlendShots(const CameraShot& from, const CameraShot& to, float realSeconds, float settleSeconds);

// The bails' and stumps' flight once the ball or a throw breaks the wicket: each part leaves with its own
// velocity and spin, falls under gravity and comes to rest on the grass.
struct FlyingPart {
    platform::Vec3 position{0.0f};
    platform::Vec3 velocity{0.0f};
    platform::Vec3 spin{0.0f}; // degrees per second about x, y, z
    platform::Vec3 angles{0.0f};
    bool resting = false;
};
// Launches a part struck by a ball moving along `ballDirection`; `index` varies each part's flight.
FlyingPart LaunchPart(const platform::Vec3& at, const platform::Vec3& ballDirection, int index);
void StepPart(FlyingPart& part, float seconds);

// Where the elbow and the hand go when an arm of `upper` and `lower` lengths reaches from the shoulder for
// the target: straight at it when it is too far, the elbow bent towards `pole` otherwise.
struct TwoBoneReach {
    platform::Vec3 elbow{0.0f};
    platform::Vec3 hand{0.0f};
};
TwoBoneReach ReachFor(const platform::Vec3& shoulder, const platform::Vec3& target, float upper, float lower,
                      const platform::Vec3& pole);

// How much larger than life the ball is drawn at `distance` from a camera of that lens, so that it stays a
// visible dot (1 close up).
float BallLookScale(float distance, float fieldOfView);

// A running stride's joint angles (degrees about each joint's x axis) at `phase` (radians) of the cycle, at
// `amount` 0 (standing) to 1 (a full run).
struct RunPose {
    float thighL = 0, thighR = 0, shinL = 0, shinR = 0, armL = 0, armR = 0;
};
RunPose RunCycle(float phase, float amount);

// On the ground's camera object: places the camera each frame for the shot the ground is in, flies the
// struck wicket, dresses the sides in their teams' kits and keeps the batsman's hands on his bat.
class GroundView : public platform::Component {
public:
    explicit GroundView(const GroundSceneValues& values);
    ~GroundView() override;

    void Start() override;
    void LateUpdate() override;

    ShotKind shot() const { return shot_; }
    // Sends the stumps and bails of one end flying (0 the striker's "Stump1", 1 the bowler's "Stump2"),
    // struck along `direction`; they stand again when the next ball is bowled. The ball into the stumps does
    // this by itself; a run-out or a stumping calls it.
    void BreakWicket(int end, const platform::Vec3& direction);
    bool WicketBroken(int end) const;
    int wicketsBroken() const { return wicketsBroken_; }
    // The screen's width over height this frame.
    float aspect() const { return aspect_; }

private:
    // The wicket at one end: its three stumps and the bails, their places at rest, and their flight once hit.
    struct Wicket {
        platform::GameObject* root = nullptr;
        std::array<platform::GameObject*, 4> parts{}; // the three stumps, then the bails
        std::array<platform::Vec3, 4> restPosition{};
        std::array<platform::Quat, 4> restRotation{};
        std::array<FlyingPart, 4> flight{};
        bool broken = false;
        double brokenAt = 0.0;
    };
    void ReadAspect();
    ViewState ReadState(const GroundController& ground) const;
    CameraShot ShotFor(ShotKind kind, const GroundController& ground) const;
    void StepWickets(const GroundController* ground, float seconds);
    void ApplyKits();
    void PoseBatsmanArms();
    void KeepBallVisible();
    void StepBallTrack(const GroundController* ground);
    void AnimateRunners(float seconds);
    void DressBowlingSpot();
    void StepBowlingSpot(const GroundController* ground, float seconds);

    // A figure the running cycle looks after: where it was last frame and how far into its stride it is.
    struct Runner {
        platform::GameObject* root = nullptr;
        platform::Vec3 last{0.0f};
        float phase = 0.0f;
        float amount = 0.0f;
        bool posed = false;
    };
    std::vector<Runner> runners_;

    GroundSceneValues values_;
    platform::Camera* camera_ = nullptr;
    ShotKind shot_ = ShotKind::Broadcast;
    CameraShot current_;
    bool placed_ = false;
    float aspect_ = 16.0f / 9.0f;
    int keptBattingTeam_ = -2, keptBowlingTeam_ = -2;
    std::array<Wicket, 2> wickets_;
    platform::Vec3 lastBall_{0.0f};
    int wicketsBroken_ = 0;
    // The review's tracked path: the replayed ball's points, and the object that shows them.
    std::vector<platform::Vec3> trackPoints_;
    platform::GameObject* track_ = nullptr;
    std::string lastUmpireStatus_;
    // The pitching spot's ring and the full-toss marker's, and the ring's spin.
    platform::GameObject* spotLook_ = nullptr;
    platform::GameObject* fullTossLook_ = nullptr;
    SpotRingMotion spotMotion_;
    bool spotWasShown_ = false;
};

} // namespace cricket
