#pragma once

// The names of the ground scene's objects that the ground controller binds, written once. The members of
// GroundObjects, the controller's binding, the scene builder's names and the tests are all made from the
// lists below, so a marker is added or renamed here and nowhere else.

#include <string_view>

// MARKER(member): an object the controller binds by the name of its GroundObjects member; it is missed (and
// logged) when the scene lacks it.
// FIGURE(member, figure): an umpire, bound as the player `figure` standing inside the marker `member`, by
// the path "member/figure": the marker keeps the umpire's place and the figure is what moves.
// The order is the order of GroundObjects' members and of the binding.
#define CRICKET_GROUND_MARKERS(MARKER, FIGURE)                                                               \
    /* The ball and its markers */                                                                           \
    MARKER(Ball)                                                                                             \
    MARKER(BallOrigin)                                                                                       \
    MARKER(TempBallStartPoint)                                                                               \
    MARKER(BallSpotAtCreaseLine)                                                                             \
    MARKER(BallSpotAtStump)                                                                                  \
    MARKER(BallTimingOrigin)                                                                                 \
    MARKER(BallTimingFirstBounce)                                                                            \
    MARKER(BallRayCastReference)                                                                             \
    MARKER(BallCatchingSpot)                                                                                 \
    MARKER(ImpactBall)                                                                                       \
    /* The bowling spot */                                                                                   \
    MARKER(BowlingSpot)                                                                                      \
    MARKER(BowlingSpotModel)                                                                                 \
    MARKER(BowlingSpotFullToss)                                                                              \
    MARKER(UserBowlingMinLimit)                                                                              \
    MARKER(UserBowlingMaxLimit)                                                                              \
    MARKER(UserBowlingMinFullTossTrigger)                                                                    \
    MARKER(HideBowlingInterface)                                                                             \
    /* Limits by batting hand */                                                                             \
    MARKER(RHBatsmanMinBowlLimit)                                                                            \
    MARKER(RHBatsmanMaxBowlLimit)                                                                            \
    MARKER(LHBatsmanMinBowlLimit)                                                                            \
    MARKER(LHBatsmanMaxBowlLimit)                                                                            \
    MARKER(RHBMinWideLimit)                                                                                  \
    MARKER(RHBMaxWideLimit)                                                                                  \
    MARKER(LHBMinWideLimit)                                                                                  \
    MARKER(LHBMaxWideLimit)                                                                                  \
    MARKER(RHBatsmanForwardLimit)                                                                            \
    MARKER(RHBatsmanBackwardLimit)                                                                           \
    MARKER(LHBatsmanForwardLimit)                                                                            \
    MARKER(LHBatsmanBackwardLimit)                                                                           \
    MARKER(LHBatsmanInitSpot)                                                                                \
    MARKER(ShotActivationMinLimit)                                                                           \
    MARKER(ShotActivationMaxLimit)                                                                           \
    /* Wickets and creases */                                                                                \
    MARKER(Stump1)                                                                                           \
    MARKER(Stump2)                                                                                           \
    MARKER(Stump1Collider)                                                                                   \
    MARKER(Stump2Collider)                                                                                   \
    MARKER(Stump1Crease)                                                                                     \
    MARKER(Stump2Crease)                                                                                     \
    MARKER(Stump1Spot)                                                                                       \
    MARKER(Stump2Spot)                                                                                       \
    /* Running markers */                                                                                    \
    MARKER(RHBStickerRunningSpot)                                                                            \
    MARKER(RHBNonStickerRunningSpot)                                                                         \
    MARKER(RunnerStickerRunningSpot)                                                                         \
    MARKER(RunnerNonStickerRunningSpot)                                                                      \
    MARKER(StickerNearCreaseSpot)                                                                            \
    MARKER(NonStickerNearCreaseSpot)                                                                         \
    MARKER(StickerReachSpot)                                                                                 \
    MARKER(NonStickerReachSpot)                                                                              \
    /* The batsman's bat and body points */                                                                  \
    MARKER(BatCollider)                                                                                      \
    MARKER(BatCollider2)                                                                                     \
    MARKER(BatEdge)                                                                                          \
    MARKER(BatTopEdge)                                                                                       \
    MARKER(LeftLegEdgePoint)                                                                                 \
    MARKER(LeftUpperLeg)                                                                                     \
    MARKER(LeftLowerLeg)                                                                                     \
    MARKER(RightUpperLeg)                                                                                    \
    MARKER(RightLowerLeg)                                                                                    \
    MARKER(LeftShoeEdge)                                                                                     \
    MARKER(LeftShoeBackEdge)                                                                                 \
    MARKER(RightShoeEdge)                                                                                    \
    MARKER(RightShoeBackEdge)                                                                                \
    MARKER(BatsmanRefPoint)                                                                                  \
    /* The keeper */                                                                                         \
    MARKER(WicketKeeper)                                                                                     \
    MARKER(WicketKeeperInitPos4RHBFast)                                                                      \
    MARKER(WicketKeeperInitPos4RHBSpin)                                                                      \
    MARKER(WicketKeeperInitPos4LHBFast)                                                                      \
    MARKER(WicketKeeperInitPos4LHBSpin)                                                                      \
    MARKER(WicketKeeperStraightBallStumpingPos)                                                              \
    MARKER(WicketKeeperOffSideBallStumpingPos)                                                               \
    MARKER(WicketKeeperLegSideBallStumpingPos)                                                               \
    /* The bowler-end fielder and the fielders */                                                            \
    MARKER(Fielder10FastInit)                                                                                \
    MARKER(Fielder10SpinInit)                                                                                \
    MARKER(Fielder10FocusGObjToCollectTheBall)                                                               \
    MARKER(FielderStraightBallStumpingPos)                                                                   \
    MARKER(FielderOffSideBallStumpingPos)                                                                    \
    MARKER(FielderLegSideBallStumpingPos)                                                                    \
    MARKER(SlipFielderSpotForRHBSpin)                                                                        \
    MARKER(SlipFielder2SpotForRHBSpin)                                                                       \
    MARKER(GroundCenterPoint)                                                                                \
    /* The umpires */                                                                                        \
    FIGURE(MainUmpire, Umpire)                                                                               \
    FIGURE(SideUmpire, Umpire)                                                                               \
    MARKER(UmpireLeftSideSpot)                                                                               \
    MARKER(UmpireRightSideSpot)

// ACTOR(member): a player the scene builder names and the controller binds when present; the rules run
// without them (only a missing bowler is worth a warning).
#define CRICKET_GROUND_ACTORS(ACTOR) ACTOR(Bowler) ACTOR(Batsman) ACTOR(Runner)

// Each name as a constant, for the scene builder that creates the objects and for whoever looks one up:
// markers::BallSpotAtStump is "BallSpotAtStump". For an umpire there are three: markers::MainUmpire is his
// marker, markers::Umpire the figure inside it and markers::MainUmpireFigure the path the controller binds.
namespace cricket::markers {

#define CRICKET_GROUND_MARKER_NAME(member) inline constexpr std::string_view member = #member;
#define CRICKET_GROUND_FIGURE_NAME(member, figure)                                                           \
    inline constexpr std::string_view member = #member;                                                      \
    inline constexpr std::string_view member##Figure = #member "/" #figure;
CRICKET_GROUND_MARKERS(CRICKET_GROUND_MARKER_NAME, CRICKET_GROUND_FIGURE_NAME)
CRICKET_GROUND_ACTORS(CRICKET_GROUND_MARKER_NAME)
#undef CRICKET_GROUND_FIGURE_NAME
#undef CRICKET_GROUND_MARKER_NAME

// The player standing inside each umpire's marker (both umpires' figures share it).
inline constexpr std::string_view Umpire = "Umpire";
static_assert(MainUmpireFigure.substr(MainUmpire.size() + 1) == Umpire);
static_assert(SideUmpireFigure.substr(SideUmpire.size() + 1) == Umpire);

} // namespace cricket::markers

namespace cricket {

// Every name of CRICKET_GROUND_MARKERS as the controller binds it (an umpire by his figure's path), in the
// list's order.
#define CRICKET_GROUND_BOUND_NAME(member) markers::member,
#define CRICKET_GROUND_BOUND_FIGURE(member, figure) markers::member##Figure,
inline constexpr std::string_view kGroundMarkerNames[] = {
    CRICKET_GROUND_MARKERS(CRICKET_GROUND_BOUND_NAME, CRICKET_GROUND_BOUND_FIGURE)};
#undef CRICKET_GROUND_BOUND_FIGURE
#undef CRICKET_GROUND_BOUND_NAME

// The actors' names, in the list's order.
#define CRICKET_GROUND_ACTOR_NAME(member) markers::member,
inline constexpr std::string_view kGroundActorNames[] = {CRICKET_GROUND_ACTORS(CRICKET_GROUND_ACTOR_NAME)};
#undef CRICKET_GROUND_ACTOR_NAME

} // namespace cricket
