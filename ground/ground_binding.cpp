// The scene objects of the ground controller, found by their fixed names when the controller is created.
#include "ground/ground_controller.h"
#include "ground/ground_scene.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace cricket {
namespace {

// Fills the controller's set of scene object pointers from a table that pairs a lookup name with a
// member of GroundObjects. Awake runs BindScene before it reads any of those pointers, so the ball
// position, animators and bowler component it sets up depend on this step. An object that is not
// found is logged and leaves a null pointer, and binding carries on with the next entry.
constexpr const char* kTag = "ground";

struct Binding {
    const char* name;
    // A pointer to member names a field without needing an object, so the table can be constexpr
    // and is applied to objects_ only when BindScene runs.
    platform::GameObject* GroundObjects::*slot;
};

// The member's spelling is also the lookup name: CRICKET_BIND(Ball) gives {"Ball",
// &GroundObjects::Ball}. Renaming a member therefore changes which scene object is searched for. A
// name that is not a valid identifier, such as "MainUmpire/Umpire", needs a row written out by
// hand.
#define CRICKET_BIND(member)                                                                                 \
    { #member, &GroundObjects::member }
constexpr Binding kBindings[] = {
    // Ball and its markers
    CRICKET_BIND(Ball),
    CRICKET_BIND(BallOrigin),
    CRICKET_BIND(TempBallStartPoint),
    CRICKET_BIND(BallSpotAtCreaseLine),
    CRICKET_BIND(BallSpotAtStump),
    CRICKET_BIND(BallTimingOrigin),
    CRICKET_BIND(BallTimingFirstBounce),
    CRICKET_BIND(BallRayCastReference),
    CRICKET_BIND(BallCatchingSpot),
    CRICKET_BIND(ImpactBall),
    // Bowling spot
    CRICKET_BIND(BowlingSpot),
    CRICKET_BIND(BowlingSpotModel),
    CRICKET_BIND(BowlingSpotFullToss),
    CRICKET_BIND(UserBowlingMinLimit),
    CRICKET_BIND(UserBowlingMaxLimit),
    CRICKET_BIND(UserBowlingMinFullTossTrigger),
    CRICKET_BIND(HideBowlingInterface),
    // Limits by batting hand
    CRICKET_BIND(RHBatsmanMinBowlLimit),
    CRICKET_BIND(RHBatsmanMaxBowlLimit),
    CRICKET_BIND(LHBatsmanMinBowlLimit),
    CRICKET_BIND(LHBatsmanMaxBowlLimit),
    CRICKET_BIND(RHBMinWideLimit),
    CRICKET_BIND(RHBMaxWideLimit),
    CRICKET_BIND(LHBMinWideLimit),
    CRICKET_BIND(LHBMaxWideLimit),
    CRICKET_BIND(RHBatsmanForwardLimit),
    CRICKET_BIND(RHBatsmanBackwardLimit),
    CRICKET_BIND(LHBatsmanForwardLimit),
    CRICKET_BIND(LHBatsmanBackwardLimit),
    CRICKET_BIND(LHBatsmanInitSpot),
    CRICKET_BIND(ShotActivationMinLimit),
    CRICKET_BIND(ShotActivationMaxLimit),
    // Wickets and creases
    CRICKET_BIND(Stump1),
    CRICKET_BIND(Stump2),
    CRICKET_BIND(Stump1Collider),
    CRICKET_BIND(Stump2Collider),
    CRICKET_BIND(Stump1Crease),
    CRICKET_BIND(Stump2Crease),
    CRICKET_BIND(Stump1Spot),
    CRICKET_BIND(Stump2Spot),
    // Running markers
    CRICKET_BIND(RHBStickerRunningSpot),
    CRICKET_BIND(RHBNonStickerRunningSpot),
    CRICKET_BIND(RunnerStickerRunningSpot),
    CRICKET_BIND(RunnerNonStickerRunningSpot),
    CRICKET_BIND(StickerNearCreaseSpot),
    CRICKET_BIND(NonStickerNearCreaseSpot),
    CRICKET_BIND(StickerReachSpot),
    CRICKET_BIND(NonStickerReachSpot),
    // Batsman body points
    CRICKET_BIND(BatCollider),
    CRICKET_BIND(BatCollider2),
    CRICKET_BIND(BatEdge),
    CRICKET_BIND(BatTopEdge),
    CRICKET_BIND(LeftLegEdgePoint),
    CRICKET_BIND(LeftUpperLeg),
    CRICKET_BIND(LeftLowerLeg),
    CRICKET_BIND(RightUpperLeg),
    CRICKET_BIND(RightLowerLeg),
    CRICKET_BIND(LeftShoeEdge),
    CRICKET_BIND(LeftShoeBackEdge),
    CRICKET_BIND(RightShoeEdge),
    CRICKET_BIND(RightShoeBackEdge),
    CRICKET_BIND(BatsmanRefPoint),
    // Keeper
    CRICKET_BIND(WicketKeeper),
    CRICKET_BIND(WicketKeeperInitPos4RHBFast),
    CRICKET_BIND(WicketKeeperInitPos4RHBSpin),
    CRICKET_BIND(WicketKeeperInitPos4LHBFast),
    CRICKET_BIND(WicketKeeperInitPos4LHBSpin),
    CRICKET_BIND(WicketKeeperStraightBallStumpingPos),
    CRICKET_BIND(WicketKeeperOffSideBallStumpingPos),
    CRICKET_BIND(WicketKeeperLegSideBallStumpingPos),
    // Bowler-end fielder and fielders
    CRICKET_BIND(Fielder10FastInit),
    CRICKET_BIND(Fielder10SpinInit),
    CRICKET_BIND(Fielder10FocusGObjToCollectTheBall),
    CRICKET_BIND(FielderStraightBallStumpingPos),
    CRICKET_BIND(FielderOffSideBallStumpingPos),
    CRICKET_BIND(FielderLegSideBallStumpingPos),
    CRICKET_BIND(SlipFielderSpotForRHBSpin),
    CRICKET_BIND(SlipFielder2SpotForRHBSpin),
    CRICKET_BIND(GroundCenterPoint),
    // Umpires
    {"MainUmpire/Umpire", &GroundObjects::MainUmpire},
    {"SideUmpire/Umpire", &GroundObjects::SideUmpire},
    CRICKET_BIND(UmpireLeftSideSpot),
    CRICKET_BIND(UmpireRightSideSpot),
};
#undef CRICKET_BIND

} // namespace

int GroundController::BindScene(platform::Scene& scene) {
    // Clearing first means a repeated call cannot keep pointers from an earlier scene.
    objects_ = GroundObjects{};
    int missing = 0;
    for (const Binding& binding : kBindings) {
        platform::GameObject* object = FindGroundObject(scene, binding.name);
        if (!object) {
            platform::LogError(kTag, "the ground scene has no object named \"", binding.name, "\"");
            ++missing;
        }
        // The result is stored even when null. Code that uses a slot has to test it or go through
        // Marker with a fallback: without GroundCenterPoint, the boundary scan measures from the
        // origin.
        objects_.*binding.slot = object;
    }
    // The actors' names are the scene builder's; they are optional for the rules.
    objects_.Bowler = FindGroundObject(scene, "Bowler");
    // A missing batsman or runner is neither logged nor counted.
    objects_.Batsman = FindGroundObject(scene, "Batsman");
    objects_.Runner = FindGroundObject(scene, "Runner");
    // Without a bowler Awake has no animator to fetch, so StartRunUp takes its path without a clip
    // and releases the ball after a fixed 2 seconds.
    if (!objects_.Bowler) platform::LogWarning(kTag, "the ground scene has no \"Bowler\"");
    // Set even when objects are missing, so it says that binding ran, not that it was complete.
    bound_ = true;
    // Counts table entries only: two absent markers and no bowler still give 2.
    return missing;
}

} // namespace cricket
