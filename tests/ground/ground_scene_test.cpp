#include "ground/ball_path.h"
#include "ground/ground_markers.h"
#include "ground/ground_scene.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "tests/common/engine_fixture.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using cricket::FindGroundObject;
namespace markers = cricket::markers;
using platform::GameObject;
using platform::Vec3;

// The objects found by name besides the bound markers and the actors: the fielders, a board and the bat.
std::vector<std::string> OtherFoundNames() {
    std::vector<std::string> names;
    for (int i = 1; i <= cricket::kNoOfFielders + 1; ++i)
        names.push_back("Fielder" + std::to_string(i));
    names.push_back("Board");
    names.push_back(std::string(cricket::kBatJoint));
    return names;
}

// Searches depth first through all levels below the object and stops at the first match. The
// object's own name is not looked at, so a leaf gives false.
bool HasDescendant(const GameObject& object, std::string_view name) {
    for (const auto& child : object.children())
        if (child->name() == name || HasDescendant(*child, name)) return true;
    return false;
}

// GoogleTest constructs this fixture anew for each test, so the scene is loaded again by the
// constructor and a test does not have to restore the markers it read.
class GroundSceneTest : public testing_common::EngineTest {
protected:
    GroundSceneTest() {
        // The builder has to be registered before LoadScene can find it by name. It captures this
        // fixture in order to store the scene's values, which the tests read beside the objects.
        engine->scenes().RegisterScene("Ground",
                                       [this](platform::Scene& s) { values = cricket::BuildGroundScene(s); });
        engine->scenes().LoadScene("Ground");
    }

    GameObject& Get(std::string_view name) {
        GameObject* object = FindGroundObject(scene(), name);
        // A missing name is recorded as a failure naming the object. ASSERT_NE cannot be used
        // here, as it returns without a value and this function has to return a reference.
        EXPECT_NE(object, nullptr) << name;
        static GameObject* fallback = nullptr;
        if (!object) {
            if (!fallback) fallback = scene().CreateObject("Missing");
            return *fallback;
        }
        return *object;
    }
    Vec3 At(std::string_view name) { return Get(name).Position(); }

    // The ball's probe: triggers count, the ignored layer does not.
    platform::Collider* Probe(const Vec3& from, const Vec3& direction, float length) {
        platform::RaycastHit hit;
        // The ray stops at the first collider within the given length. Without
        // QueryTriggers::Collide it would pass through the bat, the pads and the stumps, which are
        // all triggers; without the layer mask it could stop on the ground plane.
        if (!platform::Physics().Raycast(from, direction, length,
                                         platform::LayerMask::AllBut(cricket::kIgnoreBallProbeLayer), hit,
                                         platform::QueryTriggers::Collide))
            return nullptr;
        return hit.collider;
    }

    // Filled by the scene builder while the constructor runs; the rope and banner radii used by
    // the tests come from here.
    cricket::GroundSceneValues values;
};

TEST_F(GroundSceneTest, EveryBoundNameIsFoundUnderItsOwnName) {
    std::vector<std::string> names(std::begin(cricket::kGroundMarkerNames),
                                   std::end(cricket::kGroundMarkerNames));
    names.insert(names.end(), std::begin(cricket::kGroundActorNames), std::end(cricket::kGroundActorNames));
    for (const std::string& other : OtherFoundNames())
        names.push_back(other);
    for (const std::string& name : names) {
        GameObject* object = FindGroundObject(scene(), name);
        ASSERT_NE(object, nullptr) << name;
        const std::string_view full(name);
        const std::string_view last =
            full.substr(full.rfind('/') == std::string_view::npos ? 0 : full.rfind('/') + 1);
        EXPECT_EQ(object->name(), last) << name;
    }
    // The umpires are found by their paths, as the controller names them.
    EXPECT_NE(scene().Find(markers::MainUmpireFigure), nullptr);
    EXPECT_NE(scene().Find(markers::SideUmpireFigure), nullptr);
    for (int set = 1; set <= cricket::kFieldSetCount; ++set)
        for (int i = 1; i <= cricket::kNoOfFielders; ++i)
            EXPECT_NE(FindGroundObject(scene(), "FieldRestriction" + std::to_string(set) + "_Fielder" +
                                                    std::to_string(i)),
                      nullptr);
    // Every listed path leads to its object.
    for (const cricket::GroundObjectPath& entry : cricket::GroundObjectPaths())
        EXPECT_NE(scene().Find(entry.path), nullptr) << entry.path;
    EXPECT_EQ(FindGroundObject(scene(), "NoSuchMarker"), nullptr);
}

TEST_F(GroundSceneTest, PitchIsLaidOutInTheGroundFrame) {
    EXPECT_FLOAT_EQ(At(markers::Stump1Crease).z, 8.73f);
    EXPECT_FLOAT_EQ(At(markers::Stump2Crease).z, -8.73f);
    EXPECT_NEAR(At(markers::Stump1).z - At(markers::Stump2).z, 20.12f, 1e-4f);
    EXPECT_GT(At(markers::Stump1).z, 9.0f);
    EXPECT_NEAR(At(markers::Ball).y, cricket::kBallRadius + cricket::kDeliveryArcHeight, 1e-5f);
    EXPECT_LT(At(markers::BallOrigin).z, -8.73f + 0.5f);
    EXPECT_FLOAT_EQ(At(markers::GroundCenterPoint).x, 0.0f);
    EXPECT_FLOAT_EQ(values.groundRadius, 66.0f);
    EXPECT_GT(values.timeBetweenBalls, 0.0f);

    // The computer's boxes: a normal length starts 6 short of the nearer corner and reaches the farther one
    // without an empty range, and a full-toss try can pass the full-toss line.
    for (const bool right : {true, false}) {
        const std::string_view hand = right ? "RH" : "LH";
        const Vec3 max = At(right ? markers::RHBatsmanMaxBowlLimit : markers::LHBatsmanMaxBowlLimit);
        const Vec3 min = At(right ? markers::RHBatsmanMinBowlLimit : markers::LHBatsmanMinBowlLimit);
        EXPECT_LE(max.z, min.z) << hand;
        EXPECT_GT(min.z, cricket::kFullTossSpotZ) << hand;
        EXPECT_LT(max.z, cricket::kFullTossSpotZ) << hand;
    }
    // Left-handed markers mirror the right-handed ones.
    EXPECT_FLOAT_EQ(At(markers::LHBatsmanMaxBowlLimit).x, -At(markers::RHBatsmanMaxBowlLimit).x);
    EXPECT_FLOAT_EQ(At(markers::WicketKeeperInitPos4LHBFast).x, -At(markers::WicketKeeperInitPos4RHBFast).x);
    EXPECT_FLOAT_EQ(At(markers::WicketKeeperInitPos4LHBSpin).x, -At(markers::WicketKeeperInitPos4RHBSpin).x);
    EXPECT_FLOAT_EQ(At(markers::LHBatsmanInitSpot).x, -At(markers::Batsman).x);
    // Keepers stand behind the striker's stumps, up close for spin; a medium pacer is kept standing back.
    EXPECT_EQ(cricket::KeeperStanceMarker(true, "medium"), markers::WicketKeeperInitPos4RHBFast);
    EXPECT_EQ(cricket::KeeperStanceMarker(false, "spin"), markers::WicketKeeperInitPos4LHBSpin);
    for (bool right : {true, false})
        for (const char* kind : {"fast", "medium", "spin"})
            EXPECT_NE(FindGroundObject(scene(), cricket::KeeperStanceMarker(right, kind)), nullptr);
    EXPECT_GT(At(markers::WicketKeeperInitPos4RHBFast).z, At(markers::WicketKeeperInitPos4RHBSpin).z);
    EXPECT_GT(At(markers::WicketKeeperInitPos4RHBSpin).z, At(markers::Stump1).z);
    // The user's spot can be moved past the full-toss trigger, and the seed range is not empty.
    EXPECT_GT(At(markers::UserBowlingMinLimit).z, At(markers::UserBowlingMinFullTossTrigger).z);
    EXPECT_LT(At(markers::UserBowlingMaxLimit).z, At(markers::UserBowlingMinLimit).z - 2.75f);
    // The stroke window opens once the probe runs and closes before the stumps.
    EXPECT_GT(At(markers::ShotActivationMinLimit).z, 2.5f);
    EXPECT_LT(At(markers::ShotActivationMinLimit).z, At(markers::ShotActivationMaxLimit).z);
    EXPECT_LT(At(markers::ShotActivationMaxLimit).z, At(markers::Stump1).z);
    // Umpires: one behind the bowler's stumps, one at square leg.
    EXPECT_LT(At(markers::MainUmpireFigure).z, At(markers::Stump2).z);
    EXPECT_GT(std::fabs(At(markers::SideUmpireFigure).x), 10.0f);
}

TEST_F(GroundSceneTest, FootPointsGiveAFairLegSideWideLine) {
    const float edge = cricket::GetMaxMinPoint(true, At(markers::LeftShoeBackEdge),
                                               At(markers::RightShoeBackEdge), At(markers::LeftLegEdgePoint));
    // Beyond leg stump, and the pads are inside the corridor.
    EXPECT_GT(edge, 0.2286f / 2.0f + cricket::kBallRadius);
    const auto* pad = Get(markers::LeftLowerLeg).GetComponent<platform::BoxCollider>();
    ASSERT_NE(pad, nullptr);
    EXPECT_LT(Get(markers::LeftLowerLeg).TransformPoint(pad->center).x, edge);
}

TEST_F(GroundSceneTest, ContactVolumesAreTriggersOnTheirLayers) {
    for (const std::string_view name :
         {markers::BatCollider, markers::BatCollider2, markers::LeftUpperLeg, markers::LeftLowerLeg,
          markers::RightUpperLeg, markers::RightLowerLeg}) {
        const auto* box = Get(name).GetComponent<platform::BoxCollider>();
        ASSERT_NE(box, nullptr) << name;
        EXPECT_TRUE(box->isTrigger) << name;
        EXPECT_TRUE(box->isKinematicBody) << name;
        EXPECT_EQ(box->layer(), cricket::kPlayersLayer) << name;
    }
    for (const std::string_view name : {markers::Stump1Collider, markers::Stump2Collider}) {
        const auto* box = Get(name).GetComponent<platform::BoxCollider>();
        ASSERT_NE(box, nullptr) << name;
        EXPECT_TRUE(box->isTrigger);
        EXPECT_GE(box->size.x, 0.2286f);
        EXPECT_GE(box->size.y, 0.71f);
    }
    EXPECT_EQ(Get(markers::Ball).layer, cricket::kBallLayer);
    EXPECT_EQ(Get("GroundPlane").layer, cricket::kIgnoreBallProbeLayer);
    EXPECT_EQ(platform::LayerFromName("Ball"), cricket::kBallLayer);
    EXPECT_EQ(platform::LayerFromName("Players"), cricket::kPlayersLayer);
}

TEST_F(GroundSceneTest, ProbeFindsStumpsPadsAndBat) {
    // A straight ball at stump height, just short of the striker's stumps; the batsman stands aside.
    Get(markers::Batsman).SetActive(false);
    platform::Collider* hit = Probe(Vec3(0.0f, 0.3f, 9.6f), Vec3(0, 0, 1), 1.0f);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject().name(), markers::Stump1Collider);
    // A ball passing a ball's width outside off stump misses the stumps.
    EXPECT_EQ(Probe(Vec3(-0.2286f / 2 - 0.06f, 0.3f, 9.6f), Vec3(0, 0, 1), 1.0f), nullptr);
    Get(markers::Batsman).SetActive(true);

    // In his stance the pads are in front of the stumps on the leg side and the bat in line with middle.
    hit = Probe(Vec3(0.3f, 0.3f, 8.4f), Vec3(0, 0, 1), 1.0f);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject().name(), markers::LeftLowerLeg);
    // The bat waits in the backlift: a straight ball at stump height passes under it to the stumps, one at
    // chest height meets the blade.
    hit = Probe(Vec3(0.0f, 0.3f, 8.4f), Vec3(0, 0, 1), 2.0f);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject().name(), markers::Stump1Collider);
    hit = Probe(Vec3(0.05f, 1.4f, 8.6f), Vec3(0, 0, 1), 1.5f);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject().name(), markers::BatCollider);
    // Along the ground at ball height the probe never stops on the ground plane.
    EXPECT_EQ(Probe(Vec3(0.0f, 0.05f, -5.0f), Vec3(0, 0, 1), 1.0f), nullptr);
}

TEST_F(GroundSceneTest, BoardsRingTheFieldBeyondTheRope) {
    int misses = 0;
    // Going round in steps of 3 degrees gives 120 directions, close enough together to show a gap
    // between neighbouring boards.
    for (int degrees = 0; degrees < 360; degrees += 3) {
        const float r = static_cast<float>(degrees) * platform::kDegToRad;
        const Vec3 dir(std::cos(r), 0.0f, std::sin(r));
        const Vec3 up(0.0f, 0.5f, 0.0f);
        // The batting probe (0.7 ahead) meets a board just before the ball reaches the banner radius...
        platform::Collider* hit = Probe(dir * (values.groundBannerRadius - 0.5f) + up, dir, 0.7f);
        // Gaps are counted and not reported one by one, so a missing board shows as a single
        // number at the end.
        if (!hit || hit->gameObject().name() != "Board") ++misses;
        // ... and never while the ball is still inside the rope, so a ground stroke always scores first.
        EXPECT_EQ(Probe(dir * values.groundRadius + up, dir, 0.7f), nullptr) << degrees;
        // A ball flying over the boards passes.
        EXPECT_EQ(Probe(dir * (values.groundBannerRadius - 0.5f) + Vec3(0, 1.6f, 0), dir, 0.7f), nullptr)
            << degrees;
    }
    EXPECT_EQ(misses, 0);
    // This is the rule behind the check from the rope: a probe of 0.7 that starts on the rope must
    // end before the boards. Widening the rope or lengthening the probe needs the boards moved out
    // as well.
    EXPECT_LT(values.groundRadius + 0.7f, values.groundBannerRadius);
}

TEST_F(GroundSceneTest, ComputerDeliveriesCarryToTheKeeperOnOneBounce) {
    platform::Random random(41);
    for (bool right : {true, false})
        for (const char* kind : {"fast", "spin"}) {
            const std::string hand = right ? "RH" : "LH";
            cricket::ComputerSpotInput in;
            in.rightHandedBatsman = right;
            in.box = {At(right ? markers::RHBatsmanMaxBowlLimit : markers::LHBatsmanMaxBowlLimit),
                      At(right ? markers::RHBatsmanMinBowlLimit : markers::LHBatsmanMinBowlLimit)};
            const float keeperZ = At(cricket::KeeperStanceMarker(right, kind)).z;
            for (int i = 0; i < 200; ++i) {
                in.bowlerSideRight = i % 2 == 0;
                cricket::StraightLineCounters counters;
                const cricket::ComputerSpot spot = cricket::ChooseComputerSpot(random, in, counters);
                in.previousFullTossChance = spot.FullTossChance;
                const Vec3 release(cricket::ReleasePointX(in.bowlerSideRight, true), 2.2f, -8.8f);
                cricket::BowlingParametersInput p;
                p.releasePoint = release;
                p.spot = spot.spot;
                p.bowlingSpeed = static_cast<float>(1 + i % 10);
                p.fullToss = spot.IsFullTossBall;
                cricket::BallPath path =
                    cricket::ReleasePath(cricket::FindBowlingParameters(p), release, 0.0f);
                while (path.position.z < keeperZ)
                    cricket::BowlingBallStep(path, 0.0f, 0.01f);
                EXPECT_LE(path.ballNoOfBounce, 1) << hand << " " << kind;
                EXPECT_GT(path.position.y, 0.1f) << hand << " " << kind;
                EXPECT_LT(path.position.y, 1.75f) << hand << " " << kind;
            }
        }
}

TEST_F(GroundSceneTest, PlayersCarryTheFigureRig) {
    const std::string_view players[] = {
        markers::Batsman, markers::Runner, markers::Bowler, markers::WicketKeeper,
        "Fielder1",       "Fielder9",      "Fielder10",     markers::MainUmpireFigure};
    for (const std::string_view name : players) {
        EXPECT_NE(Get(name).GetComponent<platform::Animator>(), nullptr) << name;
        for (std::string_view joint : cricket::FigureJointNames())
            EXPECT_TRUE(HasDescendant(Get(name), joint)) << name << " " << joint;
        EXPECT_NE(Get(name).Find("Pelvis/Spine/Head"), nullptr) << name;
    }
}

TEST(FieldSets, BoundaryFieldersCoverTheirSectorsInsideTheRope) {
    // Sectors are measured from the bat at the striker's end, while the distance to the rope is
    // measured from the ground's centre. The two must not be mixed up.
    const Vec3 bat(0.0f, 0.0f, 9.0f);
    for (int set = 1; set <= cricket::kFieldSetCount; ++set) {
        const std::string_view code = cricket::FieldSetCode(set);
        // One character stands for each sector of 30 degrees, and 12 of them make the full circle.
        // A '1' allows a fielder near the rope in that sector.
        ASSERT_EQ(code.size(), 12u);
        int deep = 0;
        for (char c : code)
            deep += c == '1';
        int nearRope = 0;
        // The list starts empty for each set, since fielders of different sets may share a spot.
        std::vector<Vec3> placed;
        for (int i = 1; i <= cricket::kNoOfFielders; ++i) {
            const Vec3 p = cricket::FieldSetPosition(set, i);
            EXPECT_LT(cricket::GroundDistance(p, Vec3(0.0f)), 66.0f) << set << " " << i;
            EXPECT_GT(cricket::GroundDistance(p, bat), 8.0f) << set << " " << i;
            // Beyond 55 of the 66 to the rope a fielder counts as a boundary fielder; those closer
            // in are free of the sector code.
            if (cricket::GroundDistance(p, Vec3(0.0f)) > 55.0f) {
                ++nearRope;
                const Vec3 d = p - bat;
                // Bearing 0 points along positive x and 90 behind the striker. A fielder at (0, 0,
                // -60) is straight down the ground: -90 degrees, which becomes 270 and so index 9
                // of the code.
                float bearing = std::atan2(d.z, d.x) * platform::kRadToDeg;
                // atan2 gives -180 to 180, and a negative bearing would be no valid index once
                // converted to size_t.
                if (bearing < 0) bearing += 360.0f;
                EXPECT_EQ(code[static_cast<size_t>(bearing / 30.0f)], '1') << set << " " << i;
            }
            // The fielder is added only after this loop, so he is not compared with himself and
            // each pair is checked once.
            for (const Vec3& q : placed)
                EXPECT_GT(cricket::GroundDistance(p, q), 3.0f) << set << " " << i;
            placed.push_back(p);
        }
        // Together with the sector check this ties the placing to the code: as many fielders near
        // the rope as the code has ones.
        EXPECT_EQ(nearRope, deep) << set;
    }
    // Numbers outside the table give the origin and not an error. A caller cannot tell that result
    // from a real position at the centre, so it has to pass valid numbers.
    EXPECT_EQ(cricket::FieldSetPosition(0, 1), Vec3(0.0f));
    EXPECT_EQ(cricket::FieldSetPosition(1, 10), Vec3(0.0f));
}

TEST(BowlerPlacement, ReleasePointsAndRunUps) {
    // The first argument is true for the right side and the second for the right arm.
    EXPECT_FLOAT_EQ(cricket::ReleasePointX(false, true), -0.70f);
    EXPECT_FLOAT_EQ(cricket::ReleasePointX(false, false), -0.89f);
    EXPECT_FLOAT_EQ(cricket::ReleasePointX(true, true), 0.91f);
    EXPECT_FLOAT_EQ(cricket::ReleasePointX(true, false), 0.70f);
    for (const char* kind : {"fast", "medium", "spin"})
        for (int n : {1, 2})
            for (bool right : {false, true}) {
                const cricket::BowlerStartPoints p = cricket::BowlerStartPointsFor(kind, n, right, true);
                // The run-up ends at the delivery stride, just behind the bowler's crease.
                EXPECT_NEAR(p.bowler.z + cricket::RunUpLength(kind, n), -9.3f, 1e-4f) << kind << n;
                EXPECT_LT(p.umpire.z, -10.06f) << kind << n;
                // The bowler runs in on his side; the umpire stands on the other.
                EXPECT_GT(p.bowler.x * (right ? 1.0f : -1.0f), 0.0f) << kind << n;
                // The factor turns the left side into the right one, so one pair of checks covers
                // both: the bowler's product is positive and the umpire's negative.
                EXPECT_LT(p.umpire.x * (right ? 1.0f : -1.0f), 0.0f) << kind << n;
            }
    EXPECT_GT(cricket::RunUpLength("fast", 1), cricket::RunUpLength("medium", 1));
    EXPECT_GT(cricket::RunUpLength("medium", 1), cricket::RunUpLength("spin", 1));
    // An unknown kind, with a number that has no entry, falls back to the first fast run-up, so
    // the caller still gets a usable length.
    EXPECT_EQ(cricket::RunUpLength("unknown", 3), cricket::RunUpLength("fast", 1));
}

} // namespace
