/*
 * Builds a cricket ground as a tree of named objects and finds them again by name.
 * BuildGroundScene names the collision layers, then runs one builder per part of the ground, all
 * fed from a single GroundSceneValues, and finally registers the animation clips. The pitch runs
 * along z through the origin, with the striker at +z and the bowler at -z. BuildPathList repeats
 * the names and parents the builders use, and FindGroundObject depends on it, so an object that is
 * renamed or moved under another parent has to change in both places. The bowler, field set and
 * clip helpers are pure lookups apart from clip registration.
 */
#include "ground/ground_scene.h"

#include "ground/ball_path.h"
#include "ground/ground_markers.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"

#include <cmath>
#include <deque>
#include <map>

namespace cricket {

using platform::GameObject;
using platform::Vec3;

namespace {

// Overall width of the wicket, measured across the outer faces of the outer stumps, which is why
// BuildStumps takes half a stump off each side.
constexpr float kStumpWidth = 0.2286f;
constexpr float kStumpHeight = 0.71f;
constexpr float kStumpDiameter = 0.035f;
// Depth of a boundary board along the ground's radius; BuildBoundary moves the boards out by half
// of it so that their inner face is on the banner radius.
constexpr float kBoardThickness = 0.3f;
// The bat's grip below the batsman's root, and its rest pose in the backlift (blade up and behind him).
const Vec3 kBatGrip{-0.25f, 0.95f, -0.05f};
const platform::Quat kBatBacklift = platform::QuatFromEulerDegrees(Vec3(-150.0f, 0.0f, 0.0f));
// Where a bowler's root stands when his front foot lands (the pelvis has been carried the run-up length).
constexpr float kDeliveryStrideRootZ = -9.3f;
// Bearings and distances of the fielders below are taken from here (the striker's hitting point).
const Vec3 kBattingOrigin{0.0f, 0.0f, 9.0f};

// One code per field set, with set 1 first. Character k stands for the 30 degree sector starting
// at k * 30 degrees, and a '1' puts a deep fielder there. Set 6, "010001000000", has sectors 1 and
// 5, so its deep fielders are on bearings 45 and 165. The number of '1's differs between sets; the
// remaining fielders come from kInnerRing.
const std::array<std::string_view, kFieldSetCount> kFieldSetCodes = {
    "010010000000", "101000000000", "100000100000", "001000000100", "001000000100",
    "010001000000", "000000010001", "110000000000", "010000000010", "001000000001",
    "010000010111", "111100000001", "001010010101", "001100010011", "101010010001",
    "001010100010", "001001001100", "100010101001", "100010101100", "000001110101",
    "110010001010", "101101010000", "101010010010", "001100000001", "101010000101"};

struct Polar {
    float angle;    // heading from the batting origin, degrees: (cos, sin) in (x, z)
    float distance; // from the batting origin
};
// Close fielders for a right-handed batsman (off side is -x), in the order they are kept when the set has
// fewer places to fill: cover, mid-off, mid-on, midwicket, point, square leg, slip.
const std::array<Polar, kNoOfFielders> kInnerRing = {
    {{210, 18}, {250, 22}, {290, 22}, {330, 18}, {175, 15}, {10, 16}, {100, 12}, {130, 14}, {60, 15}}};

// Unit vector on the ground for a bearing: 0 degrees is +x and 90 degrees is +z. This is not the
// yaw convention, where 0 faces +z, so a bearing must not be passed to Yaw directly.
Vec3 Heading(float degrees) {
    const float r = degrees * platform::kDegToRad;
    return Vec3(std::cos(r), 0.0f, std::sin(r));
}

platform::Quat Yaw(float degrees) {
    return platform::QuatFromEulerDegrees(Vec3(0.0f, degrees, 0.0f));
}

// Yaw that turns local +z towards `direction` on the ground.
float YawTowards(const Vec3& direction) {
    // The arguments are x then z, the reverse of the usual y, x order, because yaw is measured
    // from +z. A direction of (-1, 0, 0) gives -90 degrees.
    return std::atan2(direction.x, direction.z) * platform::kRadToDeg;
}

// Creates an empty named object. The position is local to the parent, and without a parent the
// object stands at the scene's root, where it equals the world position.
GameObject* Marker(platform::Scene& scene, std::string_view name, const Vec3& position,
                   GameObject* parent = nullptr) {
    GameObject* object = scene.CreateObject(std::string(name), parent);
    object->localPosition = position;
    return object;
}

// Puts the object on a layer and gives it a collider of type T. The collider is a trigger in every
// case, so it reports contact instead of pushing bodies apart; the caller still has to set its
// shape.
template <typename T>
T* Volume(GameObject& object, int layer, bool kinematic) {
    object.layer = layer;
    T* collider = object.AddComponent<T>();
    collider->isTrigger = true;
    collider->isKinematicBody = kinematic;
    return collider;
}

// `position` places the object and `center` shifts the box away from it, so a box can hang below
// its joint and still turn about that joint.
GameObject* BoxVolume(platform::Scene& scene, std::string_view name, GameObject* parent, const Vec3& position,
                      const Vec3& size, const Vec3& center, int layer, bool kinematic) {
    GameObject* object = Marker(scene, name, position, parent);
    auto* box = Volume<platform::BoxCollider>(*object, layer, kinematic);
    box->size = size;
    box->center = center;
    return object;
}

// A player is a root object carrying the animator, with the jointed figure below it. Yaw is
// applied to the root, and 0 faces +z, towards the striker's end.
GameObject* Player(platform::Scene& scene, std::string_view name, const Vec3& position, float yaw,
                   GameObject* parent = nullptr) {
    GameObject* root = Marker(scene, name, position, parent);
    root->localRotation = Yaw(yaw);
    BuildFigure(*root);
    root->AddComponent<platform::Animator>();
    return root;
}

void BuildStumps(platform::Scene& scene, std::string_view name, std::string_view colliderName, float z) {
    GameObject* stumps = Marker(scene, name, Vec3(0.0f, 0.0f, z));
    // Puts the outer faces of the outer stumps on the wicket's full width: 0.1143 - 0.0175 =
    // 0.0968 either side of the middle stump.
    const float offset = kStumpWidth * 0.5f - kStumpDiameter * 0.5f;
    Marker(scene, "Left", Vec3(-offset, kStumpHeight * 0.5f, 0.0f), stumps);
    Marker(scene, "Middle", Vec3(0.0f, kStumpHeight * 0.5f, 0.0f), stumps);
    Marker(scene, "Right", Vec3(offset, kStumpHeight * 0.5f, 0.0f), stumps);
    Marker(scene, "Bails", Vec3(0.0f, kStumpHeight + 0.01f, 0.0f), stumps);
    // Grown by the ball's radius on both sides in x and z, so that the ball's centre reaches the
    // box when its surface would touch the wood. The height grows once only, since the box stands
    // on the ground: its centre is at half its height, which keeps the base at y = 0.
    const Vec3 size(kStumpWidth + 2.0f * kBallRadius, kStumpHeight + kBallRadius,
                    kStumpDiameter + 2.0f * kBallRadius);
    BoxVolume(scene, colliderName, stumps, Vec3(0.0f), size, Vec3(0.0f, size.y * 0.5f, 0.0f), kDefaultLayer,
              false);
}

// The striker in his stance, right-handed, side-on facing the off side (-x). The contact volumes and the
// body points are placed in the ground's axes below the root, so mirroring the root in x gives the
// left-hander.
void BuildBatsman(platform::Scene& scene) {
    GameObject* batsman = Player(scene, markers::Batsman, Vec3(0.30f, 0.0f, 9.20f), 0.0f);
    // The pelvis is turned, not the root. Turning the root would swing the bat, pads and shoe
    // markers round with it, and they are laid out in the ground's axes.
    if (GameObject* pelvis = batsman->FindChild("Pelvis")) pelvis->localRotation = Yaw(-90.0f);

    // The bat hangs from the grip: a prop that batting clips move by its joint name. At rest it is in the
    // backlift, the blade raised behind him, so a ball he does not play passes under it to the stumps. The
    // second volume is the shoulder of the bat and the handle.
    GameObject* bat = Marker(scene, kBatJoint, kBatGrip, batsman);
    // The rotation is about the grip, so everything hung on the bat goes with it. The toe, 0.80
    // below the grip when the bat hangs straight, ends about 0.69 above it and 0.40 behind.
    bat->localRotation = kBatBacklift;
    // The blade covers 0.24 to 0.80 below the grip and the volume after it 0.01 to 0.31. They
    // overlap by 0.07, so there is no gap between blade and handle for a ball to pass through.
    BoxVolume(scene, markers::BatCollider, bat, Vec3(0.0f), Vec3(0.108f, 0.56f, 0.06f),
              Vec3(0.0f, -0.52f, 0.0f), kPlayersLayer, true);
    BoxVolume(scene, markers::BatCollider2, bat, Vec3(0.0f), Vec3(0.06f, 0.30f, 0.06f),
              Vec3(0.0f, -0.16f, 0.0f), kPlayersLayer, true);
    // Level with the bottom of the blade volume: 0.52 + 0.28 = 0.80 below the grip. Changing the
    // blade's size or centre means moving this too.
    Marker(scene, markers::BatEdge, Vec3(0.0f, -0.80f, 0.0f), bat);
    Marker(scene, markers::BatTopEdge, Vec3(0.0f, 0.20f, 0.0f), bat);

    // Front (left) leg towards the bowler, back (right) leg towards the stumps; pads below the knee. The front
    // pad strides across towards the line the bat comes down on, as a batsman's front foot goes to the ball.
    BoxVolume(scene, markers::LeftLowerLeg, batsman, Vec3(-0.10f, 0.0f, -0.22f), Vec3(0.20f, 0.50f, 0.16f),
              Vec3(0.0f, 0.28f, 0.0f), kPlayersLayer, true);
    // Each lower leg box spans heights 0.03 to 0.53 and each upper leg box 0.53 to 0.91, so the
    // two meet at the knee. Resizing one without the other opens a gap or makes them overlap.
    BoxVolume(scene, markers::LeftUpperLeg, batsman, Vec3(0.0f, 0.0f, -0.20f), Vec3(0.17f, 0.38f, 0.18f),
              Vec3(0.0f, 0.72f, 0.0f), kPlayersLayer, true);
    BoxVolume(scene, markers::RightLowerLeg, batsman, Vec3(0.02f, 0.0f, 0.20f), Vec3(0.16f, 0.50f, 0.16f),
              Vec3(0.0f, 0.28f, 0.0f), kPlayersLayer, true);
    BoxVolume(scene, markers::RightUpperLeg, batsman, Vec3(0.02f, 0.0f, 0.20f), Vec3(0.17f, 0.38f, 0.18f),
              Vec3(0.0f, 0.72f, 0.0f), kPlayersLayer, true);

    // Toes point to the off side, heels to the leg side.
    Marker(scene, markers::LeftShoeEdge, Vec3(-0.14f, 0.03f, -0.22f), batsman);
    Marker(scene, markers::LeftShoeBackEdge, Vec3(0.12f, 0.03f, -0.22f), batsman);
    Marker(scene, markers::RightShoeEdge, Vec3(-0.12f, 0.03f, 0.20f), batsman);
    Marker(scene, markers::RightShoeBackEdge, Vec3(0.14f, 0.03f, 0.20f), batsman);
    Marker(scene, markers::LeftLegEdgePoint, Vec3(0.09f, 0.30f, -0.22f), batsman);
    Marker(scene, markers::BatsmanRefPoint, Vec3(0.0f, 1.0f, 0.0f), batsman);
}

void BuildBoundary(platform::Scene& scene, const GroundSceneValues& values) {
    GameObject* ground = Marker(scene, "GroundPlane", Vec3(0.0f));
    // The ground plane has a layer of its own so that a ball probe can leave it out by layer.
    ground->layer = kIgnoreBallProbeLayer;
    ground->AddComponent<platform::PlaneCollider>();

    GameObject* boundary = Marker(scene, "Boundary", values.groundCentre);
    // The boards stand at the banner radius, beyond the rope: a ground stroke crosses the rope (the boundary
    // counts) before it strikes the boards and bounces back.
    const float radius = values.groundBannerRadius + kBoardThickness * 0.5f;
    // Each board takes an equal share of the circumference plus 0.2, so neighbouring flat boards
    // overlap at the seams and the ring has no slits.
    const float width = 2.0f * platform::kPi * radius / static_cast<float>(values.boardCount) + 0.2f;
    for (int i = 0; i < values.boardCount; ++i) {
        // Converted to float before dividing; integer division would put every board on bearing 0.
        const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(values.boardCount);
        const Vec3 out = Heading(angle);
        GameObject* board = BoxVolume(
            scene, "Board", boundary, out * radius, Vec3(width, values.boundaryFenceHeight, kBoardThickness),
            Vec3(0.0f, values.boundaryFenceHeight * 0.5f, 0.0f), kDefaultLayer, false);
        // Turns the board's thin z axis towards the centre, leaving its width along the boundary.
        // The board on bearing 0 sits at +x and gets a yaw of -90.
        board->localRotation = Yaw(YawTowards(-out));
    }
}

void BuildBallAndMarkers(platform::Scene& scene, const GroundSceneValues& values) {
    GameObject* ball = Marker(scene, markers::Ball, values.ballInitPosition);
    ball->layer = kBallLayer;
    auto* sphere = ball->AddComponent<platform::SphereCollider>();
    sphere->radius = kBallRadius;
    // The ball's collider is kinematic, so the physics step does not move it by forces; its
    // position has to be set from code.
    sphere->isKinematicBody = true;

    // These markers begin where the ball does, or at some other plausible point, so each holds a
    // usable position before play first moves it.
    Marker(scene, markers::BallOrigin, values.ballInitPosition);
    Marker(scene, markers::TempBallStartPoint, values.ballInitPosition);
    Marker(scene, markers::BallSpotAtCreaseLine, Vec3(0.0f, kBallRadius, values.creaseZ));
    Marker(scene, markers::BallSpotAtStump, Vec3(0.0f, kBallRadius, values.stumpZ));
    Marker(scene, markers::BallTimingOrigin, kBattingOrigin);
    Marker(scene, markers::BallTimingFirstBounce, kBattingOrigin);
    Marker(scene, markers::BallRayCastReference, values.ballInitPosition);
    Marker(scene, markers::BallCatchingSpot, values.groundCentre);
    GameObject* impact = Marker(scene, markers::ImpactBall, Vec3(0.0f, kBallRadius, values.stumpZ));
    // Exists from the start but is inactive, so showing it later means activating it, not creating
    // it.
    impact->SetActive(false);

    GameObject* spot = Marker(scene, markers::BowlingSpot, Vec3(0.0f, 0.06f, 5.5f));
    // A child at zero offset, so moving the spot carries the model along.
    Marker(scene, markers::BowlingSpotModel, Vec3(0.0f), spot);
    GameObject* fullToss = Marker(scene, markers::BowlingSpotFullToss, Vec3(0.0f, 0.56f, values.creaseZ));
    fullToss->SetActive(false);
    // Max and Min name two opposite corners, not larger and smaller numbers on each axis: the Max
    // corner has the larger x (1.0) but the smaller z (3.0, against 10.6). Code that clamps must
    // order each axis itself.
    Marker(scene, markers::UserBowlingMaxLimit, Vec3(1.0f, 0.06f, 3.0f));
    Marker(scene, markers::UserBowlingMinLimit, Vec3(-1.0f, 0.06f, 10.6f));
    Marker(scene, markers::UserBowlingMinFullTossTrigger, Vec3(0.0f, 0.06f, kFullTossSpotZ));
    Marker(scene, markers::HideBowlingInterface, Vec3(0.0f, 0.0f, -6.0f));

    Marker(scene, markers::RHBatsmanMaxBowlLimit, Vec3(0.25f, 0.06f, 9.6f));
    Marker(scene, markers::RHBatsmanMinBowlLimit, Vec3(-1.1f, 0.06f, 10.3f));
    // The left-hander's limits are the right-hander's with x negated and z kept, so here Max has
    // the smaller x. A change to one pair has to be mirrored in the other.
    Marker(scene, markers::LHBatsmanMaxBowlLimit, Vec3(-0.25f, 0.06f, 9.6f));
    Marker(scene, markers::LHBatsmanMinBowlLimit, Vec3(1.1f, 0.06f, 10.3f));
    // Wide limits are symmetrical about the middle stump, so both hands share the same two x
    // values, 0.89 either side.
    Marker(scene, markers::RHBMinWideLimit, Vec3(-0.89f, 0.0f, values.creaseZ));
    Marker(scene, markers::RHBMaxWideLimit, Vec3(0.89f, 0.0f, values.creaseZ));
    Marker(scene, markers::LHBMinWideLimit, Vec3(-0.89f, 0.0f, values.creaseZ));
    Marker(scene, markers::LHBMaxWideLimit, Vec3(0.89f, 0.0f, values.creaseZ));
    Marker(scene, markers::RHBatsmanForwardLimit, Vec3(-0.45f, 0.0f, 9.2f));
    Marker(scene, markers::RHBatsmanBackwardLimit, Vec3(0.75f, 0.0f, 9.2f));
    Marker(scene, markers::LHBatsmanForwardLimit, Vec3(0.45f, 0.0f, 9.2f));
    Marker(scene, markers::LHBatsmanBackwardLimit, Vec3(-0.75f, 0.0f, 9.2f));
    Marker(scene, markers::LHBatsmanInitSpot, Vec3(-0.30f, 0.0f, 9.2f));
    // A stroke may be triggered from just after the probe starts (z 2.5) until the ball is at the stumps;
    // when it actually starts is timed from the release, so an early swipe is not an early stroke.
    Marker(scene, markers::ShotActivationMinLimit, Vec3(0.0f, 0.0f, 3.0f));
    Marker(scene, markers::ShotActivationMaxLimit, Vec3(0.0f, 0.0f, 9.8f));
}

void BuildWicketsAndRunning(platform::Scene& scene, const GroundSceneValues& values) {
    // Wicket 1 is the striker's, at +z, and wicket 2 the bowler's, at -z. The crease and spot
    // markers below follow the same numbering.
    BuildStumps(scene, markers::Stump1, markers::Stump1Collider, values.stumpZ);
    BuildStumps(scene, markers::Stump2, markers::Stump2Collider, -values.stumpZ);
    Marker(scene, markers::Stump1Crease, Vec3(0.0f, 0.0f, values.creaseZ));
    Marker(scene, markers::Stump2Crease, Vec3(0.0f, 0.0f, -values.creaseZ));
    // Both spots lie 0.3 from the stumps on the pitch side, which is why the offset is subtracted
    // at +z and added at -z.
    Marker(scene, markers::Stump1Spot, Vec3(0.0f, 0.0f, values.stumpZ - 0.3f));
    Marker(scene, markers::Stump2Spot, Vec3(0.0f, 0.0f, -values.stumpZ + 0.3f));

    // Running lanes either side of the pitch, grounding the bat just over each crease.
    Marker(scene, markers::RHBStickerRunningSpot, Vec3(0.9f, 0.0f, 9.3f));
    Marker(scene, markers::RHBNonStickerRunningSpot, Vec3(0.9f, 0.0f, -9.3f));
    Marker(scene, markers::RunnerStickerRunningSpot, Vec3(-0.9f, 0.0f, 9.3f));
    Marker(scene, markers::RunnerNonStickerRunningSpot, Vec3(-0.9f, 0.0f, -9.3f));
    Marker(scene, markers::StickerNearCreaseSpot, Vec3(0.6f, 0.0f, 7.9f));
    Marker(scene, markers::NonStickerNearCreaseSpot, Vec3(0.6f, 0.0f, -7.9f));
    Marker(scene, markers::StickerReachSpot, Vec3(0.6f, 0.0f, 9.0f));
    Marker(scene, markers::NonStickerReachSpot, Vec3(0.6f, 0.0f, -9.0f));
}

void BuildFielding(platform::Scene& scene, const GroundSceneValues& values) {
    // The keeper starts on the spot for fast bowling to a right-hander, the same coordinates as
    // the first marker below, and faces back down the pitch.
    GameObject* keeper = Player(scene, markers::WicketKeeper, Vec3(-0.5f, 0.0f, 19.5f), 180.0f);
    (void)keeper;
    Marker(scene, markers::WicketKeeperInitPos4RHBFast, Vec3(-0.5f, 0.0f, 19.5f));
    Marker(scene, markers::WicketKeeperInitPos4RHBSpin, Vec3(-0.3f, 0.0f, 11.2f));
    Marker(scene, markers::WicketKeeperInitPos4LHBFast, Vec3(0.5f, 0.0f, 19.5f));
    Marker(scene, markers::WicketKeeperInitPos4LHBSpin, Vec3(0.3f, 0.0f, 11.2f));
    Marker(scene, markers::WicketKeeperStraightBallStumpingPos, Vec3(0.0f, 0.0f, 10.6f));
    Marker(scene, markers::WicketKeeperOffSideBallStumpingPos, Vec3(-0.5f, 0.0f, 10.6f));
    Marker(scene, markers::WicketKeeperLegSideBallStumpingPos, Vec3(0.5f, 0.0f, 10.6f));

    for (int i = 1; i <= kNoOfFielders; ++i) {
        // The fielders are first placed in set 6, each turned to face the striker's hitting point
        // and not the centre of the ground.
        const Vec3 at = FieldSetPosition(6, i, values.groundRadius);
        Player(scene, "Fielder" + std::to_string(i), at, YawTowards(kBattingOrigin - at));
    }
    // The tenth fielder is outside the field sets, has his own start markers, and stays inactive
    // until something switches him on.
    GameObject* fielder10 = Player(scene, "Fielder10", Vec3(1.2f, 0.0f, -4.0f), 180.0f);
    fielder10->SetActive(false);
    Marker(scene, markers::Fielder10FastInit, Vec3(1.2f, 0.0f, -4.0f));
    Marker(scene, markers::Fielder10SpinInit, Vec3(0.8f, 0.0f, -7.0f));
    Marker(scene, markers::Fielder10FocusGObjToCollectTheBall, Vec3(0.3f, 0.0f, -values.stumpZ - 0.6f));
    Marker(scene, markers::FielderStraightBallStumpingPos, Vec3(0.0f, 0.0f, 12.5f));
    Marker(scene, markers::FielderOffSideBallStumpingPos, Vec3(-2.5f, 0.0f, 12.5f));
    Marker(scene, markers::FielderLegSideBallStumpingPos, Vec3(2.5f, 0.0f, 12.5f));
    Marker(scene, markers::SlipFielderSpotForRHBSpin, Vec3(-1.4f, 0.0f, 11.8f));
    Marker(scene, markers::SlipFielder2SpotForRHBSpin, Vec3(-2.6f, 0.0f, 12.4f));
    Marker(scene, markers::GroundCenterPoint, values.groundCentre);

    GameObject* sets = Marker(scene, "FieldSets", Vec3(0.0f));
    // Stores every set's positions as markers, so a field change can read its targets from the
    // scene. BuildPathList generates the same names and must keep the same pattern.
    for (int set = 1; set <= kFieldSetCount; ++set)
        for (int i = 1; i <= kNoOfFielders; ++i)
            Marker(scene, "FieldRestriction" + std::to_string(set) + "_Fielder" + std::to_string(i),
                   FieldSetPosition(set, i, values.groundRadius), sets);
}

void BuildPlayersAndUmpires(platform::Scene& scene) {
    // Matches a right-armer bowling from the -x side with the first fast run-up: the bowler starts
    // at (-0.48, 0, -25.3) and the umpire at (0.6, 0, -13).
    const BowlerStartPoints start = BowlerStartPointsFor("fast", 1, false, true);
    Player(scene, markers::Bowler, start.bowler, 0.0f);
    // The non-striker backs up on the side away from the bowler.
    Player(scene, markers::Runner, Vec3(1.0f, 0.0f, -9.3f), 0.0f);

    GameObject* main = Marker(scene, markers::MainUmpire, start.umpire);
    // Both umpire figures carry the same name, so only the path through the parent marker tells
    // them apart. Each figure is at zero offset, so moving the marker moves the umpire.
    Player(scene, markers::Umpire, Vec3(0.0f), 0.0f, main);
    GameObject* side = Marker(scene, markers::SideUmpire, Vec3(20.0f, 0.0f, 8.73f));
    // Turns the side umpire at x = 20 to face -x, towards the pitch. His figure inherits this from
    // the marker.
    side->localRotation = Yaw(-90.0f);
    Player(scene, markers::Umpire, Vec3(0.0f), 0.0f, side);
    Marker(scene, markers::UmpireLeftSideSpot, Vec3(-20.0f, 0.0f, 8.73f));
    Marker(scene, markers::UmpireRightSideSpot, Vec3(20.0f, 0.0f, 8.73f));
}

// Lists name and path pairs for the layout the builders above create. It is filled on the first
// call without looking at any scene, so it describes the intended tree, whether or not one has
// been built.
const std::vector<GroundObjectPath>& BuildPathList() {
    // Appending to a deque leaves existing elements where they are. A vector would move its
    // strings as it grew, and views of short strings held inside the string object would be left
    // dangling.
    static std::deque<std::string> owned; // backing store of the generated names (stable addresses)
    static std::vector<GroundObjectPath> paths;
    if (!paths.empty()) return paths;
    auto add = [&](std::string name, std::string path) {
        owned.push_back(std::move(name));
        const std::string_view n = owned.back();
        owned.push_back(std::move(path));
        paths.push_back({n, owned.back()});
    };
    // The bound markers built inside another object, by that object's path; every other one stands at the
    // scene's root (an umpire is bound by his figure's path already).
    const std::string batsman(markers::Batsman);
    const std::string bat = batsman + "/" + std::string(kBatJoint);
    std::map<std::string_view, std::string> parents = {
        {markers::BowlingSpotModel, std::string(markers::BowlingSpot)},
        {markers::Stump1Collider, std::string(markers::Stump1)},
        {markers::Stump2Collider, std::string(markers::Stump2)}};
    for (std::string_view name :
         {markers::BatCollider, markers::BatCollider2, markers::BatEdge, markers::BatTopEdge})
        parents.emplace(name, bat);
    for (std::string_view name :
         {markers::LeftLegEdgePoint, markers::LeftUpperLeg, markers::LeftLowerLeg, markers::RightUpperLeg,
          markers::RightLowerLeg, markers::LeftShoeEdge, markers::LeftShoeBackEdge, markers::RightShoeEdge,
          markers::RightShoeBackEdge, markers::BatsmanRefPoint})
        parents.emplace(name, batsman);
    for (std::string_view name : kGroundMarkerNames) {
        const auto parent = parents.find(name);
        // A marker with an entry in `parents` gets "parent/name"; one without is its own path. A
        // marker nested by a builder but left out of `parents` would be listed at the root, and
        // the path lookup would miss it.
        add(std::string(name),
            parent == parents.end() ? std::string(name) : parent->second + "/" + std::string(name));
    }
    for (std::string_view name : kGroundActorNames)
        add(std::string(name), std::string(name));
    add(std::string(kBatJoint), bat);
    // Found by name but not bound: the umpires' markers, the fielders and the ground's own objects.
    for (std::string_view name : {markers::MainUmpire, markers::SideUmpire})
        add(std::string(name), std::string(name));
    // One more than the field sets use, to take in the tenth fielder.
    for (int i = 1; i <= kNoOfFielders + 1; ++i)
        add("Fielder" + std::to_string(i), "Fielder" + std::to_string(i));
    add("GroundPlane", "GroundPlane");
    add("Boundary", "Boundary");
    // All the boards share one name, so this single entry stands for the whole ring and cannot
    // pick out a particular board.
    add("Board", "Boundary/Board");
    for (int set = 1; set <= kFieldSetCount; ++set)
        for (int i = 1; i <= kNoOfFielders; ++i) {
            std::string name = "FieldRestriction" + std::to_string(set) + "_Fielder" + std::to_string(i);
            add(name, "FieldSets/" + name);
        }
    return paths;
}

// Tests each child before going down into it and returns the first match in child order. The
// starting object itself is not tested.
GameObject* FindDepthFirst(const GameObject& object, std::string_view name) {
    for (const auto& child : object.children()) {
        if (child->name() == name) return child.get();
        if (GameObject* found = FindDepthFirst(*child, name)) return found;
    }
    return nullptr;
}

// Each entry is both the file name and the name the clip is registered under. The first six must
// stay equal to what BowlerRunUpClipName puts together, or a bowler's run-up will not be found.
const std::vector<std::string> kClipNames = {"Tundra_fastPaceBowling01",
                                             "Tundra_fastPaceBowling02",
                                             "Tundra_mediumPaceBowling01",
                                             "Tundra_mediumPaceBowling02",
                                             "Tundra_spinPaceBowling01",
                                             "Tundra_spinPaceBowling02",
                                             std::string(kKeeperReadyClip),
                                             std::string(kKeeperReadyForSpinClip),
                                             std::string(kKeeperTakeClip),
                                             "extremeLeftJump",
                                             "extremeRightJump2",
                                             "appealFast",
                                             "appealSpin",
                                             std::string(kLeaveClip)};

} // namespace

void ConfigureGroundLayers() {
    platform::SetLayerName(kDefaultLayer, "Default");
    platform::SetLayerName(kIgnoreBallProbeLayer, "IgnoreBallProbe");
    platform::SetLayerName(kBallLayer, "Ball");
    platform::SetLayerName(kPlayersLayer, "Players");
}

// None of the builders looks up an object made by another; they share only `values`. That is
// returned so the caller works with the dimensions the scene was built from. A missing clip is
// logged and does not stop the build.
GroundSceneValues BuildGroundScene(platform::Scene& scene) {
    ConfigureGroundLayers();
    const GroundSceneValues values;
    BuildBoundary(scene, values);
    BuildBallAndMarkers(scene, values);
    BuildWicketsAndRunning(scene, values);
    BuildBatsman(scene);
    BuildFielding(scene, values);
    BuildPlayersAndUmpires(scene);
    LoadGroundClips(platform::Animations().clips());
    return values;
}

// The list and the text its views point to are function statics, so callers may keep the views
// while the program runs.
const std::vector<GroundObjectPath>& GroundObjectPaths() {
    return BuildPathList();
}

// Tries the known path first, then the name as given, then a depth-first search from every root.
// The result is null when all three fail. A joint name such as "ForearmL" exists in every figure,
// so asking for it yields just one of them; search below a particular player's root instead.
GameObject* FindGroundObject(const platform::Scene& scene, std::string_view name) {
    static const std::map<std::string_view, std::string_view, std::less<>> byName = [] {
        std::map<std::string_view, std::string_view, std::less<>> map;
        // emplace keeps the first entry for a name, so when the list repeats a name the earlier
        // path wins.
        for (const GroundObjectPath& entry : GroundObjectPaths())
            map.emplace(entry.name, entry.path);
        return map;
    }();
    if (auto it = byName.find(name); it != byName.end())
        if (GameObject* found = scene.Find(it->second)) return found;
    if (GameObject* found = scene.Find(name)) return found;
    for (const auto& root : scene.roots())
        if (GameObject* found = FindDepthFirst(*root, name)) return found;
    return nullptr;
}

// The x of the bowling hand at release. `sideRight` means the +x side of the wicket, and the arm
// shifts the value a little on either side.
float ReleasePointX(bool sideRight, bool rightArm) {
    if (sideRight) return rightArm ? 0.91f : 0.70f;
    return rightArm ? -0.70f : -0.89f;
}

// Any type other than "medium" or "spin" is treated as fast, and any number other than 2 as the
// first run-up. The length has to agree with how far the clip carries the pelvis, or the front
// foot will land away from the crease.
float RunUpLength(std::string_view bowlerType, int bowlerAnimNumber) {
    const bool second = bowlerAnimNumber == 2;
    if (bowlerType == "medium") return second ? 12.5f : 11.0f;
    if (bowlerType == "spin") return second ? 6.5f : 5.5f;
    return second ? 18.0f : 16.0f;
}

BowlerStartPoints BowlerStartPointsFor(std::string_view bowlerType, int bowlerAnimNumber, bool sideRight,
                                       bool rightArm) {
    // The bowling hand is a shoulder's width off the body: the body runs in that far inside the release x.
    const float releaseX = ReleasePointX(sideRight, rightArm);
    // The bowler faces +z, so his right hand is on his -x side and his body lies towards +x from
    // it. A right-armer releasing at -0.70 runs in at -0.48; a left-armer releasing at 0.70 runs
    // in at 0.48.
    const float bodyX = releaseX + (rightArm ? 0.22f : -0.22f);
    BowlerStartPoints points;
    points.bowler = Vec3(bodyX, 0.0f, kDeliveryStrideRootZ - RunUpLength(bowlerType, bowlerAnimNumber));
    // The umpire stands behind the bowler's stumps, a little to the side away from the run-up, and further
    // back for the longer delivery strides.
    float back = 12.0f;
    // Gives 12.0 for spin, 12.5 for medium and 13.0 for anything else, then another 0.5 for the
    // second run-up.
    if (bowlerType == "medium")
        back += 0.5f;
    else if (bowlerType != "spin")
        back += 1.0f;
    if (bowlerAnimNumber == 2) back += 0.5f;
    points.umpire = Vec3(sideRight ? -0.6f : 0.6f, 0.0f, -back);
    return points;
}

// Only spin brings the keeper up to the stumps; medium pace shares the fast position. Left-hander
// spots mirror the right-hander's in x.
std::string_view KeeperStanceMarker(bool rightHandedBatsman, std::string_view bowlerType) {
    const bool spin = bowlerType == "spin";
    if (rightHandedBatsman)
        return spin ? markers::WicketKeeperInitPos4RHBSpin : markers::WicketKeeperInitPos4RHBFast;
    return spin ? markers::WicketKeeperInitPos4LHBSpin : markers::WicketKeeperInitPos4LHBFast;
}

// ("spin", 2) gives "Tundra_spinPaceBowling02". The type goes in as given, with no fallback to
// fast as in RunUpLength, so an unknown type yields a name that is not in kClipNames.
std::string BowlerRunUpClipName(std::string_view bowlerType, int bowlerAnimNumber) {
    return "Tundra_" + std::string(bowlerType) + "PaceBowling0" + std::to_string(bowlerAnimNumber);
}

// Here only "fast" selects the fast frame, and every other type gets the slow one. RunUpLength
// goes the other way and counts unknown types as fast.
int FrontFootFrame(std::string_view bowlerType) {
    return bowlerType == "fast" ? kFrontFootFrameFast : kFrontFootFrameSlow;
}

int UltraSlowMotionFrame(std::string_view bowlerType) {
    return bowlerType == "fast" ? kUltraSlowFrameFast : kUltraSlowFrameSlow;
}

const std::vector<std::string>& GroundClipNames() {
    return kClipNames;
}

bool RegisterGroundClip(platform::ClipLibrary& library, std::string_view file, std::string_view name) {
    // A name already present counts as success, so building the scene again neither reloads nor
    // replaces a clip.
    if (library.Contains(name)) return true;
    const std::shared_ptr<const platform::AnimationClip> clip = library.Get("Ground/" + std::string(file));
    if (!clip) {
        platform::LogWarning("ground", "clip \"", name, "\" is missing from Animations/Ground (", file, ")");
        return false;
    }
    // The library hands out a shared, read-only clip, so it is copied before being renamed.
    // Register receives nothing but the clip, so the new name has to be set before the call.
    platform::AnimationClip copy = *clip;
    copy.name = std::string(name);
    library.Register(std::move(copy));
    return true;
}

// The count includes clips that were registered earlier, so a result below
// GroundClipNames().size() means that some are missing.
int LoadGroundClips(platform::ClipLibrary& library) {
    int loaded = 0;
    for (const std::string& name : kClipNames)
        loaded += RegisterGroundClip(library, name, name) ? 1 : 0;
    return loaded;
}

// These are the joints BuildFigure creates, and the two lists must change together, since clips
// move joints by name.
const std::vector<std::string_view>& FigureJointNames() {
    static const std::vector<std::string_view> names = {"Pelvis", "Spine", "Head",     "ArmL",  "ForearmL",
                                                        "HandL",  "ArmR",  "ForearmR", "HandR", "ThighL",
                                                        "ShinL",  "FootL", "ThighR",   "ShinR", "FootR"};
    return names;
}

// Builds the joints under `root` and returns the pelvis. Offsets are relative to the parent joint:
// the foot ends at 0.95 - 0.45 - 0.43 = 0.07 above the root and the head at 0.95 + 0.25 + 0.45 =
// 1.65.
GameObject* BuildFigure(GameObject& root) {
    // Standing, facing local +z: the figure's left is +x.
    auto joint = [](GameObject& parent, const char* name, const Vec3& at) {
        GameObject* child = parent.CreateChild(name);
        child->localPosition = at;
        return child;
    };
    GameObject* pelvis = joint(root, "Pelvis", Vec3(0.0f, 0.95f, 0.0f));
    GameObject* spine = joint(*pelvis, "Spine", Vec3(0.0f, 0.25f, 0.0f));
    joint(*spine, "Head", Vec3(0.0f, 0.45f, 0.0f));
    for (const bool left : {true, false}) {
        const float side = left ? 1.0f : -1.0f;
        GameObject* arm = joint(*spine, left ? "ArmL" : "ArmR", Vec3(0.2f * side, 0.33f, 0.0f));
        GameObject* forearm = joint(*arm, left ? "ForearmL" : "ForearmR", Vec3(0.0f, -0.30f, 0.0f));
        joint(*forearm, left ? "HandL" : "HandR", Vec3(0.0f, -0.27f, 0.0f));
        GameObject* thigh = joint(*pelvis, left ? "ThighL" : "ThighR", Vec3(0.1f * side, 0.0f, 0.0f));
        GameObject* shin = joint(*thigh, left ? "ShinL" : "ShinR", Vec3(0.0f, -0.45f, 0.0f));
        joint(*shin, left ? "FootL" : "FootR", Vec3(0.0f, -0.43f, 0.0f));
    }
    return pelvis;
}

// Sets are numbered from 1. A number outside the range gives an empty view, which FieldSetPosition
// takes as the sign of a bad set.
std::string_view FieldSetCode(int set) {
    if (set < 1 || set > kFieldSetCount) return {};
    return kFieldSetCodes[static_cast<size_t>(set - 1)];
}

// Deep places are filled first, in order of bearing, then the inner ring from its start. In set 6,
// fielders 1 and 2 are deep on bearings 45 and 165, and fielder 3 takes the first inner place, 18
// units on bearing 210, which is about (-15.6, 0, 0). A bad set or fielder number returns the
// origin, which looks like an ordinary position to the caller.
Vec3 FieldSetPosition(int set, int fielder, float groundRadius) {
    const std::string_view code = FieldSetCode(set);
    if (code.empty() || fielder < 1 || fielder > kNoOfFielders) return Vec3(0.0f);
    std::vector<float> deep;
    // The added 15 degrees moves from the sector's edge to its middle: sector 5 starts at 150 and
    // gives 165.
    for (size_t sector = 0; sector < code.size(); ++sector)
        if (code[sector] == '1') deep.push_back(static_cast<float>(sector) * 30.0f + 15.0f);
    const auto index = static_cast<size_t>(fielder - 1);
    if (index < deep.size()) {
        // On the sector's middle bearing from the bat, a few units inside the rope.
        const Vec3 d = Heading(deep[index]);
        const float r = groundRadius - 4.0f;
        const float along = glm::dot(kBattingOrigin, d);
        // Bearings start at the bat but the rope is centred on the origin, so this solves |origin
        // + d * t| = r for the root in front of the bat. With a radius of 70, r is 66; on bearing
        // 45, `along` is 6.36 and t about 59.3, landing near (42, 0, 51), which is 66 from the
        // centre.
        const float t = -along + std::sqrt(along * along - glm::dot(kBattingOrigin, kBattingOrigin) + r * r);
        return kBattingOrigin + d * t;
    }
    // The first fielder without a deep place takes entry 0. The ring has nine entries, so the
    // index would stay in range for nine fielders even if a code had no '1' at all.
    const Polar p = kInnerRing[index - deep.size()];
    return kBattingOrigin + Heading(p.angle) * p.distance;
}

} // namespace cricket
