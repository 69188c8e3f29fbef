#pragma once

#include "platform/math.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class ClipLibrary;
class GameObject;
class Scene;
} // namespace platform

// The simulated ground as scene content: every object the ground controller binds by name (the names are
// those of ground/ground_markers.h), the contact volumes, the players and the ball, placed in the ground
// frame.
//
// Ground frame (units are metres): x across the pitch, y up, z along the pitch towards the striker; the
// centre of the pitch is the origin and the centre of the ground. The bowler runs in from negative z.
//
//     z = -10.06  non-striker's stumps "Stump2"     z = +10.06  striker's stumps "Stump1" (20.12 apart)
//     z = -8.73   bowler's popping crease           z = +8.73   batting crease "Stump1Crease"
//     boundary rope at `groundRadius` (66) from "GroundCenterPoint"; the boundary boards ("Board") face the
//     field at `groundBannerRadius` (70), so a ball crosses the rope before it can strike them.
//
// A right-handed batsman's off side is -x and his leg side +x; for a left-hander the scene is mirrored in x
// (the controller negates x for the left-handed stance points that have no marker of their own).
//
// Main coordinates (right-handed batsman, right-arm bowler on "left", fast, run-up 1):
//   "Ball", "BallOrigin", "TempBallStartPoint"   (-0.70, 2.20, -8.80)  release point, height 0.05 + 2.15
//   "BowlingSpot" (0, 0.06, 5.5); "BowlingSpotFullToss" (0, 0.56, 8.73); "HideBowlingInterface" z -6
//   computer box RH: "RHBatsmanMaxBowlLimit" (0.25, 0.06, 9.6), "RHBatsmanMinBowlLimit" (-0.6, 0.06, 10.3)
//   computer box LH: "LHBatsmanMaxBowlLimit" (-0.25, 0.06, 9.6), "LHBatsmanMinBowlLimit" (0.6, 0.06, 10.3)
//     (normal lengths are drawn from z 3.6 upwards, mostly 3.6 .. 7; a full-toss try from 9.6 to 10.3)
//   user box: "UserBowlingMaxLimit" (1.0, 0.06, 3.0), "UserBowlingMinLimit" (-1.0, 0.06, 10.6),
//     "UserBowlingMinFullTossTrigger" z 9.8
//   wide lines on the crease: "RHBMinWideLimit" / "LHBMinWideLimit" x -0.89, "RHBMaxWideLimit" /
//     "LHBMaxWideLimit" x +0.89
//   batsman guard "Batsman" (0.30, 0, 9.20), bat grip "Batsman/Bat" at (0.05, 0.95, 9.15) in the backlift;
//   "LHBatsmanInitSpot" (-0.30, 0, 9.20); sideways step limits
//     "RHBatsmanForwardLimit" x -0.45, "RHBatsmanBackwardLimit" x 0.75 (LH mirrored)
//   shot window "ShotActivationMinLimit" z 3.0 .. "ShotActivationMaxLimit" z 9.8; "BallTimingOrigin"
//     (0, 0, 9.0), the striker's hitting point that the timing meter and the fielders' bearings start from
//   keeper stances: fast (-0.5, 0, 19.5), spin (-0.3, 0, 11.2) for RH; LH mirrored in x
//   stumping positions (keeper) z 10.6 at x 0 / -0.5 (off) / +0.5 (leg); (fielder) z 12.5 at 0 / -2.5 / 2.5
//   "MainUmpire" behind the bowler's stumps, away from the run-up (0.6, 0, -13.0: BowlerStartPointsFor);
//     "SideUmpire" at square leg (20, 0, 8.73); "UmpireLeftSideSpot" / "UmpireRightSideSpot" x -20 / +20
//   "Bowler" at his start point (BowlerStartPointsFor); the run-up clip carries his "Pelvis" joint the
//     run-up length forward, to the delivery stride at z -9.3 on the front-foot frame and to the release
//     point at the release, so the bowler's body is where his pelvis is, not his root
//   "Fielder1".."Fielder9" start in field set 6; the 25 sets are markers "FieldRestriction<k>_Fielder<i>"
//     below "FieldSets"; "Fielder10" (the bowler after his follow-through) starts hidden
//
// Physics: the ball's path is not simulated by physics (its sphere on the ball layer only lets contact
// volumes ignore it); its probe casts a short ray that must report trigger volumes
// (QueryTriggers::Collide) on every layer but kIgnoreBallProbeLayer. The bat and leg volumes are kinematic
// triggers on the players layer, the stumps and boards static triggers on the default layer, the ground a
// plane on the ignored layer. The stump volumes are the stumps' 0.2286 x 0.71 grown by the ball radius on
// each side, because the probe starts from the ball's centre.
namespace cricket {

// ---- Layers -----------------------------------------------------------------------------------------------

inline constexpr int kDefaultLayer = 0;
inline constexpr int kIgnoreBallProbeLayer = 8; // the ground plane and anything the probe must pass through
inline constexpr int kBallLayer = 9;
inline constexpr int kPlayersLayer = 10; // the batsman's bat and leg volumes
// Names the layers above (process-wide; safe to call again).
void ConfigureGroundLayers();

// ---- Scene values -----------------------------------------------------------------------------------------

struct GroundSceneValues {
    float groundRadius = 66.0f;    // boundary rope from the ground centre
    float timeBetweenBalls = 1.0f; // seconds added to every dead-ball pause
    float boundaryFenceHeight = 1.5f;
    float groundBannerRadius = 70.0f;
    platform::Vec3 groundCentre{0.0f};
    float creaseZ = 8.73f; // popping creases at +-creaseZ
    float stumpZ = 10.06f; // stumps at +-stumpZ
    platform::Vec3 ballInitPosition{-0.70f, 2.20f, -8.80f};
    int boardCount = 48; // boxes named "Board" in a ring under "Boundary"
};

// Creates every object of the ground in an empty scene and loads the ground's clips into the running
// animation system. Returns the scene's values.
GroundSceneValues BuildGroundScene(platform::Scene& scene);

// ---- Finding objects --------------------------------------------------------------------------------------

struct GroundObjectPath {
    std::string_view name; // the name the controller binds
    std::string_view path; // where it lives in the scene ("Batsman/BatCollider")
};
// Every object the controller binds, with its path. Names are unique in this list.
const std::vector<GroundObjectPath>& GroundObjectPaths();
// The object of that name: by its path in the list, else a depth-first search of the scene. Null if absent.
platform::GameObject* FindGroundObject(const platform::Scene& scene, std::string_view name);

// ---- Bowler and umpire placement --------------------------------------------------------------------------

// Release-point x by side of the wicket and bowling arm: "left" -0.70 / -0.89, "right" 0.91 / 0.70
// (right-arm / left-arm).
float ReleasePointX(bool sideRight, bool rightArm);
// The bowler's run-up length (units) per bowler kind ("fast", "medium", "spin") and run-up clip (1 or 2):
// the distance the run-up clip carries him from his start point to his delivery stride.
float RunUpLength(std::string_view bowlerType, int bowlerAnimNumber);

struct BowlerStartPoints {
    platform::Vec3 bowler{0.0f}; // root of the bowler when his run-up clip starts
    platform::Vec3 umpire{0.0f}; // the bowler's-end umpire, clear of the run-up
};
// Unknown kinds are treated as "fast"; animation numbers other than 2 as 1.
BowlerStartPoints BowlerStartPointsFor(std::string_view bowlerType, int bowlerAnimNumber, bool sideRight,
                                       bool rightArm);

// The keeper's stance marker for the batting hand and bowler kind: "WicketKeeperInitPos4" + "RHB"/"LHB" +
// "Spin" for "spin", "Fast" otherwise (a medium pacer is kept standing back).
std::string_view KeeperStanceMarker(bool rightHandedBatsman, std::string_view bowlerType);

// ---- Clips ------------------------------------------------------------------------------------------------

// "Tundra_" + type + "PaceBowling0" + n.
std::string BowlerRunUpClipName(std::string_view bowlerType, int bowlerAnimNumber);

// Run-up frames the controller reads (25 frames per second): the front foot lands, and the replay's ultra
// slow motion starts.
inline constexpr int kFrontFootFrameFast = 78;
inline constexpr int kFrontFootFrameSlow = 156; // "medium" and "spin"
inline constexpr int kUltraSlowFrameFast = 84;
inline constexpr int kUltraSlowFrameSlow = 166;
int FrontFootFrame(std::string_view bowlerType);
int UltraSlowMotionFrame(std::string_view bowlerType);

// Event names of a run-up, in the order they fire.
inline constexpr std::string_view kCameraZoomEvent = "CameraZoomTowardsPitch";
inline constexpr std::string_view kFreezeSpotEvent = "FreezeTheBowlingSpot";
inline constexpr std::string_view kReleaseEvent = "ReleaseTheBall";

// The keeper's clips.
inline constexpr std::string_view kKeeperReadyClip = "getReady";
inline constexpr std::string_view kKeeperReadyForSpinClip = "getReadyForSpin";
inline constexpr std::string_view kKeeperTakeClip = "keeperCollectBall";
// Fires on the frame the keeper's gloves close on the ball.
inline constexpr std::string_view kKeeperTakeEvent = "KeeperTakesBall";

// Every clip the ground ships, by the name it is played with.
const std::vector<std::string>& GroundClipNames();
// Reads the ground's clips from "Animations/Ground/<name>" and registers them under their bare names, so
// an animator plays "Tundra_fastPaceBowling01". Returns how many were loaded (each failure is logged).
int LoadGroundClips(platform::ClipLibrary& library);
// One clip of "Animations/Ground/<file>" registered under `name` (kept when a clip of that name is already
// there). False, with a log line, when the file is missing.
bool RegisterGroundClip(platform::ClipLibrary& library, std::string_view file, std::string_view name);

// ---- Players ----------------------------------------------------------------------------------------------

// The figure rig every player shares: joints below the player's root, by name. Clips move these.
const std::vector<std::string_view>& FigureJointNames();
// The batsman's bat: a prop below his root ("Batsman/Bat") holding "BatCollider", "BatCollider2", "BatEdge"
// and "BatTopEdge"; batting clips move it by this joint name. At rest it is held in the backlift.
inline constexpr std::string_view kBatJoint = "Bat";
// The leave: the bat lifted high and out of the ball's way.
inline constexpr std::string_view kLeaveClip = "bt6Leave";
// Builds the rig under `root` (a standing pose, facing -z) and returns the pelvis.
platform::GameObject* BuildFigure(platform::GameObject& root);

inline constexpr int kNoOfFielders = 9;
inline constexpr int kFieldSetCount = 25;
// Position of fielder `fielder` (1..9) in field set `set` (1..25) for a right-handed batsman: the boundary
// fielders cover the sectors of the set's code, the others ring the bat. Out of range gives the centre.
platform::Vec3 FieldSetPosition(int set, int fielder, float groundRadius = 66.0f);
// The code of a field set: one character per 30-degree sector of the hit's heading, "1" where a boundary
// fielder covers it. Empty out of range.
std::string_view FieldSetCode(int set);

} // namespace cricket
