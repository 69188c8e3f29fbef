/*
 * Builds small scenes of colliders and checks what a PhysicsWorld reports about them: first rays,
 * lines and sphere overlaps, then the trigger and collision callbacks that Step sends. The fixture
 * makes its own world the current one, and colliders created after that join it. Tests move
 * objects by writing their transforms directly; the next query or Step has to notice. Recorder
 * components count the callbacks and write them to a journal, so tests can check number, order and
 * receiver. A test that puts another world in place must set the fixture's back before it ends.
 */
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "tests/common/log_capture.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using platform::BoxCollider;
using platform::CapsuleCollider;
using platform::Collider;
using platform::Collision;
using platform::Component;
using platform::GameObject;
using platform::LayerBit;
using platform::LayerMask;
using platform::PhysicsWorld;
using platform::PlaneCollider;
using platform::Quat;
using platform::QuatFromEulerDegrees;
using platform::QueryTriggers;
using platform::RaycastHit;
using platform::Scene;
using platform::SphereCollider;
using platform::Vec3;

namespace {

// Layer numbers, which LayerBit turns into bits of a 32-bit mask. Objects made without a layer are
// on layer 0.
constexpr int kGroundLayer = 8;
constexpr int kStumpsLayer = 9;
constexpr int kBatLayer = 10;
constexpr int kFielderLayer = 11;

constexpr float kFastestBall = 45.0f; // units per second

// Writes every physics callback of its object into a shared journal, and runs optional handlers.
struct Recorder : Component {
    // The journal is not owned and has to outlive the callbacks; null is allowed and turns the
    // writing off.
    Recorder(std::vector<std::string>* journal) : journal_(journal) {}
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        lastOther = &other;
        Write("enter", other);
        // Runs last because a handler may destroy and even free the other object; the count and
        // the journal line are finished by then.
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        ++exits;
        Write("exit", other);
        if (onExit) onExit(other);
    }
    void OnCollisionEnter(const Collision& collision) override {
        // A copy, so it can be examined after the step. The collider pointers inside it are good
        // for as long as those colliders live.
        collisions.push_back(collision);
        Write("hit", *collision.otherCollider);
    }
    void Write(const char* what, Collider& other) {
        // Gives lines such as "Ball exit Zone": the receiver first, then what happened, then the
        // other object. Both objects must still exist, as their names are read here.
        if (journal_) journal_->push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
    }

    std::vector<std::string>* journal_;
    int enters = 0;
    int exits = 0;
    // Not owned and possibly stale after the other collider is freed; the tests compare it but do
    // not follow it.
    Collider* lastOther = nullptr;
    std::vector<Collision> collisions;
    std::function<void(Collider&)> onEnter;
    std::function<void(Collider&)> onExit;
};

// Compares component by component, so the tolerance bounds each axis and not the length of the
// difference. The text in what labels a failure inside loops.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// A scene whose colliders join a world of the test's own.
class PhysicsTest : public ::testing::Test {
protected:
    // Has to come before any collider is made, since a collider joins the world that is current at
    // that time.
    PhysicsTest() { platform::SetCurrentPhysicsWorld(&world); }
    // The body of a destructor runs before the members go, so the platform has let go of the world
    // by the time it is destroyed.
    ~PhysicsTest() override { platform::SetCurrentPhysicsWorld(nullptr); }

    GameObject* Object(const std::string& name, const Vec3& position, const Vec3& eulerDegrees = Vec3(0.0f),
                       int layer = 0) {
        GameObject* object = scene.CreateObject(name);
        // For an object without a parent the local position is also its position in the world.
        object->localPosition = position;
        object->localRotation = QuatFromEulerDegrees(eulerDegrees);
        object->layer = layer;
        return object;
    }
    BoxCollider* Box(const std::string& name, const Vec3& position, const Vec3& size,
                     const Vec3& eulerDegrees = Vec3(0.0f), int layer = 0) {
        auto* box = Object(name, position, eulerDegrees, layer)->AddComponent<BoxCollider>();
        // Set after the collider has joined the world; the next query or step must use the new
        // value. The size is the full edge length, so a box of size 1 at z = 3 has its near face
        // at 2.5.
        box->size = size;
        return box;
    }
    SphereCollider* Sphere(const std::string& name, const Vec3& position, float radius, int layer = 0) {
        auto* sphere = Object(name, position, Vec3(0.0f), layer)->AddComponent<SphereCollider>();
        sphere->radius = radius;
        return sphere;
    }
    // The height is the total including both round ends: height 2 centred at y = 0 reaches up to
    // 1. Direction 1 stands the capsule along y and 2 lays it along z.
    CapsuleCollider* Capsule(const std::string& name, const Vec3& position, float radius, float height,
                             int direction = 1, int layer = 0) {
        auto* capsule = Object(name, position, Vec3(0.0f), layer)->AddComponent<CapsuleCollider>();
        capsule->radius = radius;
        capsule->height = height;
        capsule->direction = direction;
        return capsule;
    }
    PlaneCollider* Plane(const std::string& name, const Vec3& position, const Vec3& eulerDegrees = Vec3(0.0f),
                         int layer = 0) {
        return Object(name, position, eulerDegrees, layer)->AddComponent<PlaneCollider>();
    }
    // The recorder belongs to the collider's object and is freed with it. Calling this twice gives
    // the object two recorders, both told of its contacts.
    Recorder* Record(Collider* collider) { return collider->gameObject().AddComponent<Recorder>(&journal); }

    // Declared before scene because members are destroyed in reverse order: the colliders go while
    // their world still exists.
    PhysicsWorld world;
    Scene scene{"Test"};
    // Lines from the recorders made by Record, in the order the callbacks arrived.
    std::vector<std::string> journal;
};

// ---- Ball probes ------------------------------------------------------------------------------------------

struct ProbeCase {
    const char* name;
    bool bat;             // the bat's face, else one stump
    float yawDegrees;     // approach direction turned about the vertical
    float descentDegrees; // ball coming down at this angle
    // Sets how far the ball goes between two probes, together with kFastestBall.
    float stepsPerSecond;
    float offset; // aim this far beside the target's middle, across the path
    // Also checked against the walked path, so a badly written row fails with a message of its
    // own.
    bool expectHit;
};

// gtest picks this up for failure messages; without it the struct would be printed as raw bytes.
void PrintTo(const ProbeCase& c, std::ostream* out) {
    *out << c.name;
}

// PhysicsTest is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class BallProbeTest : public PhysicsTest, public ::testing::WithParamInterface<ProbeCase> {};

// The ball moves along a straight line at the fastest speed and probes from its previous position to its new
// one every step. Steps are 0.9 or 2.25 units long, many times the thickness of the target, and the ball is
// started at many phases so that its sampled positions fall everywhere around the target. Whether the path
// really passes through the target is judged independently, by walking it in tiny steps.
TEST_P(BallProbeTest, ProbeFromThePreviousPositionNeverJumpsPastAThinCollider) {
    const ProbeCase& c = GetParam();
    Plane("Ground", Vec3(0.0f), Vec3(0.0f), kGroundLayer);
    BoxCollider* target =
        c.bat
            ? Box("Bat", Vec3(0.3f, 0.6f, 7.5f), Vec3(0.108f, 0.56f, 0.1f), Vec3(25, 15, 0), kBatLayer)
            : Box("Stump", Vec3(0.0f, 0.355f, 10.06f), Vec3(0.035f, 0.71f, 0.035f), Vec3(0.0f), kStumpsLayer);
    // A fielder right behind the target, on a layer the probe leaves out.
    Capsule("Fielder", target->gameObject().Position() + Vec3(0, 0, 0.3f), 0.3f, 1.8f, 1, kFielderLayer);
    // Leaves out the fielder's layer, so the capsule behind the target cannot be the hit.
    const uint32_t mask = LayerBit(kGroundLayer) | LayerBit(kStumpsLayer) | LayerBit(kBatLayer);

    GameObject& object = target->gameObject();
    const Vec3 middle = object.Position();
    // Towards the stumps (or into the bat's face), turned and tilted down.
    const Vec3 base = c.bat ? -object.Forward() : Vec3(0, 0, 1);
    const Quat turn = glm::angleAxis(c.yawDegrees * platform::kDegToRad, Vec3(0, 1, 0));
    Vec3 direction = turn * base;
    // The bat is pitched, so its forward axis has a vertical part. Dropping that and normalizing
    // gives a level heading of length 1.
    direction.y = 0.0f;
    direction = glm::normalize(direction);
    const Vec3 across = glm::normalize(glm::cross(Vec3(0, 1, 0), direction));
    // On a level heading of length 1, taking the tangent of the angle off y gives exactly that
    // descent: at 30 degrees, 0.577 down for one unit forward.
    direction = glm::normalize(direction - Vec3(0, std::tan(c.descentDegrees * platform::kDegToRad), 0));
    // Across is level and at right angles to the heading, so the offset moves the path sideways
    // without changing its height.
    const Vec3 aim = middle + across * c.offset;

    const Vec3 half = 0.5f * target->size;
    const platform::Mat4 toLocal = glm::inverse(object.LocalToWorld());
    // Turns the point into the target's own axes, where the rotated box becomes a plain comparison
    // with half its size. The target does not move during the test, so one inverse matrix serves
    // all points.
    auto inside = [&](const Vec3& p) {
        const Vec3 local(toLocal * platform::Vec4(p, 1.0f));
        return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z;
    };
    // 45 / 50 = 0.9 and 45 / 20 = 2.25, while a stump is 0.035 thick: testing only the sampled
    // positions would nearly always miss it.
    const float stepLength = kFastestBall / c.stepsPerSecond;
    constexpr int kPhases = 40;
    for (int phase = 0; phase < kPhases; ++phase) {
        // Moves the start back by a fortieth of a step each time, 0.0225 units at 50 steps per
        // second, so the sampled positions slide past the target.
        const Vec3 start = aim - direction * (3.0f + stepLength * static_cast<float>(phase) / kPhases);
        // The independent judge: the first point of the path inside the target, walking the stretch around
        // the aim point in steps of a tenth of a millimetre.
        const float aimAt = glm::length(aim - start);
        std::optional<Vec3> firstInside;
        // Stops at the first point inside, which lies at most about one small step beyond the true
        // entry.
        for (float s = aimAt - 0.5f; s < aimAt + 0.5f && !firstInside; s += 1e-4f)
            if (inside(start + direction * s)) firstInside = start + direction * s;
        ASSERT_EQ(firstInside.has_value(), c.expectHit) << "the case itself is wrong at phase " << phase;

        std::optional<RaycastHit> found;
        Vec3 previous = start;
        // Covers at least 6 units: seven steps of 0.9 or three of 2.25. The aim point is less than
        // 3 + 2.25 = 5.25 from the start, so the path gets past it in any phase.
        for (int step = 1; (step - 1) * stepLength < 6.0f && !found; ++step) {
            // Worked out from the start rather than added to the previous position, so rounding
            // errors do not pile up.
            const Vec3 next = start + direction * (stepLength * static_cast<float>(step));
            RaycastHit hit;
            // The ground is in the mask too; a hit on it does not count, and the walk goes on.
            if (world.Linecast(previous, next, mask, hit) && hit.collider == target) found = hit;
            // The next probe starts where this one ended, which leaves no gap for a thin target to
            // slip through.
            previous = next;
        }
        ASSERT_EQ(found.has_value(), c.expectHit) << "phase " << phase;
        if (!found) continue;
        // The tolerance is wider than the walking step of 1e-4, since the walked point may lie
        // that far past the surface.
        ExpectNear(found->point, *firstInside, 2e-3f, "phase " + std::to_string(phase));
        EXPECT_LT(glm::dot(found->normal, direction), 0.0f) << "the normal faces the ball";
        EXPECT_NEAR(glm::length(found->normal), 1.0f, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FastestBall, BallProbeTest,
    ::testing::Values(ProbeCase{"StumpStraight50", false, 0, 0, 50, 0.01f, true},
                      ProbeCase{"StumpStraight20", false, 0, 0, 20, 0.01f, true},
                      ProbeCase{"StumpAngled30Descending", false, 30, 12, 50, -0.008f, true},
                      ProbeCase{"StumpAngled60Descending20", false, 60, 20, 20, 0.012f, true},
                      ProbeCase{"StumpAcrossThePitch", false, 89, 5, 20, 0.0f, true},
                      ProbeCase{"StumpFromBehind", false, 180, 3, 50, 0.0f, true},
                      ProbeCase{"StumpJustBeside", false, 30, 5, 50, 0.04f, false},
                      ProbeCase{"BatFace", true, 0, 0, 50, 0.03f, true},
                      ProbeCase{"BatFace20", true, 0, 10, 20, -0.03f, true},
                      ProbeCase{"BatEdgeOn50", true, 50, 4, 50, 0.02f, true},
                      ProbeCase{"BatSteep20", true, -40, 30, 20, 0.0f, true},
                      ProbeCase{"BatJustBeside", true, 10, 0, 20, 0.09f, false}),
    [](const auto& tp) { return std::string(tp.param.name); });

// ---- Ray queries ------------------------------------------------------------------------------------------

TEST_F(PhysicsTest, LayerMaskLeavesOutLayersAndNamesMapToBits) {
    // Both boxes lie on the same ray, so the mask alone decides the answer: without layer 3 the
    // ray passes through Near and finds Far.
    Box("Near", Vec3(0, 0, 3), Vec3(1.0f), Vec3(0.0f), 3);
    Box("Far", Vec3(0, 0, 6), Vec3(1.0f), Vec3(0.0f), 5);
    struct Row {
        uint32_t mask;
        const char* expected; // nullptr: no hit
    };
    // Layer 40 lies beyond the 32 bits of the mask, and its bit must select neither box.
    const Row rows[] = {{LayerMask::kAll, "Near"}, {LayerMask::AllBut(3), "Far"}, {LayerBit(3), "Near"},
                        {LayerBit(5), "Far"},      {LayerBit(4), nullptr},        {LayerMask::kNone, nullptr},
                        {LayerBit(40), nullptr}};
    for (const Row& row : rows) {
        RaycastHit hit;
        const bool found = world.Raycast(Vec3(0.0f), Vec3(0, 0, 1), 100.0f, row.mask, hit);
        // An ASSERT, so that the expected name is not used when it is null.
        ASSERT_EQ(found, row.expected != nullptr) << std::hex << row.mask;
        if (found) {
            EXPECT_EQ(hit.collider->gameObject().name(), row.expected) << std::hex << row.mask;
        }
    }

    platform::SetLayerName(kStumpsLayer, "Stumps");
    platform::SetLayerName(kGroundLayer, "Ground");
    EXPECT_EQ(platform::LayerFromName("Stumps"), kStumpsLayer);
    EXPECT_EQ(platform::LayerName(kGroundLayer), "Ground");
    EXPECT_EQ(platform::LayerFromName("Nowhere"), -1);
    // Starts after the failed lookup above, so the message found below comes from
    // LayerMaskFromNames.
    testing_common::LogCapture log;
    // The unknown name is logged and skipped; the known ones still make up the mask.
    EXPECT_EQ(platform::LayerMaskFromNames({"Stumps", "Ground", "Nowhere"}),
              LayerBit(kStumpsLayer) | LayerBit(kGroundLayer));
    EXPECT_TRUE(log.Contains("Nowhere"));
}

TEST_F(PhysicsTest, NearestHitWinsAndRaycastAllIsSortedByDistance) {
    // Registered farthest first, so registration order cannot pass for distance order.
    Sphere("Sphere", Vec3(0, 0, 10), 1.0f);
    Capsule("Capsule", Vec3(0, 0, 6), 0.5f, 2.0f);
    Box("Box", Vec3(0, 0, 3), Vec3(1.0f));
    // Its near side is at 1.25, in front of the three solids, so a query that failed to skip
    // triggers would return it first.
    SphereCollider* zone = Sphere("Zone", Vec3(0, 0, 1.5f), 0.25f);
    zone->isTrigger = true;

    RaycastHit hit;
    // The direction has length 2, yet the distance must come back in world units: 3 - 0.5 = 2.5
    // and not half of that.
    ASSERT_TRUE(world.Raycast(Vec3(0.0f), Vec3(0, 0, 2), 100.0f, LayerMask::kAll, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Box");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
    ExpectNear(hit.point, Vec3(0, 0, 2.5f), 1e-5f);
    ExpectNear(hit.normal, Vec3(0, 0, -1), 1e-5f);

    const auto all = world.RaycastAll(Vec3(0.0f), Vec3(0, 0, 1), 100.0f, LayerMask::kAll);
    // An ASSERT, because the loop below indexes arrays of three by the number of hits.
    ASSERT_EQ(all.size(), 3u);
    const char* names[] = {"Box", "Capsule", "Sphere"};
    // Near sides along the ray: 3 - 0.5 for the box, 6 - 0.5 for the capsule and 10 - 1 for the
    // sphere.
    const float distances[] = {2.5f, 5.5f, 9.0f};
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].collider->gameObject().name(), names[i]);
        EXPECT_NEAR(all[i].distance, distances[i], 1e-4f);
        ExpectNear(all[i].normal, Vec3(0, 0, -1), 1e-4f);
    }
    // A length of 6 still takes in the hits at 2.5 and 5.5 but not the one at 9.
    EXPECT_EQ(world.RaycastAll(Vec3(0.0f), Vec3(0, 0, 1), 6.0f, LayerMask::kAll).size(), 2u);

    // Triggers only when asked; a ray starting inside a solid does not report it.
    ASSERT_TRUE(
        world.Raycast(Vec3(0.0f), Vec3(0, 0, 1), 100.0f, LayerMask::kAll, hit, QueryTriggers::Collide));
    EXPECT_EQ(hit.collider, zone);
    ASSERT_TRUE(world.Raycast(Vec3(0, 0, 3), Vec3(0, 0, 1), 100.0f, LayerMask::kAll, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Capsule");

    // A capsule hit on its side, at its round end, and a ray passing between things.
    ASSERT_TRUE(world.Raycast(Vec3(-5, 0.2f, 6), Vec3(1, 0, 0), 100.0f, LayerMask::kAll, hit));
    // The side is at x = -0.5, which is 4.5 from the start at -5. Height 0.2 lies on the straight
    // part, which runs from -0.5 to 0.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    ExpectNear(hit.normal, Vec3(-1, 0, 0), 1e-4f);
    ASSERT_TRUE(world.Raycast(Vec3(0, 5, 6), Vec3(0, -1, 0), 100.0f, LayerMask::kAll, hit));
    // The top of the capsule is at half its height, y = 1, so the ray from 5 travels 4.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    ExpectNear(hit.normal, Vec3(0, 1, 0), 1e-4f);
    // The ray crosses at z = 4.5, between the box, which ends at 3.5, and the capsule, which
    // begins at 5.5.
    EXPECT_FALSE(world.Raycast(Vec3(-5, 0, 4.5f), Vec3(1, 0, 0), 100.0f, LayerMask::kAll, hit));
}

// Shapes are kept between queries while nothing they are made from changes: each kind of change between two
// rays must still be seen by the second (the hit distance along +z from the origin tells where the box is).
struct ChangeCase {
    const char* name;
    // A plain function pointer; the lambdas in the table capture nothing, so they convert to it.
    void (*change)(GameObject& parent, GameObject& joint, BoxCollider& box);
    // Negative when the second ray must find nothing.
    float distance; // of the second ray's hit
};

class ShapeChangeTest : public PhysicsTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ShapeChangeTest, QueryAfterAChangeSeesTheNewShape) {
    // A bat on a joint of an arm, as the ground's contact volumes are: only the parent moves in some cases.
    GameObject* arm = Object("Arm", Vec3(0, 0, 5));
    GameObject* joint = arm->CreateChild("Hand");
    auto* bat = joint->AddComponent<BoxCollider>();
    bat->size = Vec3(1.0f);
    RaycastHit hit;
    // This first ray gets the shape built and kept, so the second one has something outdated to
    // fall for.
    ASSERT_TRUE(world.Raycast(Vec3(0.0f), Vec3(0, 0, 1), 100.0f, LayerMask::kAll, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    GetParam().change(*arm, *joint, *bat);
    const bool found = world.Raycast(Vec3(0.0f), Vec3(0, 0, 1), 100.0f, LayerMask::kAll, hit);
    if (GetParam().distance < 0.0f) {
        EXPECT_FALSE(found);
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider, bat);
    EXPECT_NEAR(hit.distance, GetParam().distance, 1e-5f);
    // And the same answer again, from what was kept.
    ASSERT_TRUE(world.Raycast(Vec3(0.0f), Vec3(0, 0, 1), 100.0f, LayerMask::kAll, hit));
    EXPECT_NEAR(hit.distance, GetParam().distance, 1e-5f);
}

// The distance is the centre of the box less half its depth. Starting from 5 - 0.5 = 4.5: the
// parent at 8 gives 7.5, the joint one further gives 5.5, a scale or size of 3 gives 5 - 1.5 =
// 3.5, and a centre shifted by -2 gives 2.5.
INSTANTIATE_TEST_SUITE_P(
    Changes, ShapeChangeTest,
    ::testing::Values(
        ChangeCase{"Nothing", [](GameObject&, GameObject&, BoxCollider&) {}, 4.5f},
        ChangeCase{"ParentMoves", [](GameObject& arm, GameObject&, BoxCollider&) { arm.localPosition.z = 8; },
                   7.5f},
        ChangeCase{"JointMoves",
                   [](GameObject&, GameObject& hand, BoxCollider&) { hand.localPosition.z = 1; }, 5.5f},
        ChangeCase{"JointScales",
                   [](GameObject&, GameObject& hand, BoxCollider&) { hand.localScale = Vec3(3); }, 3.5f},
        ChangeCase{"ParentTurnsAway",
                   [](GameObject& arm, GameObject& hand, BoxCollider&) {
                       // The hand must be away from the arm's origin for the turn to matter: 90
                       // degrees swing it 2 units sideways, clear of the ray, as the box reaches
                       // only 0.5 from its centre.
                       hand.localPosition = Vec3(0, 0, 2);
                       arm.localRotation = QuatFromEulerDegrees(Vec3(0, 90, 0));
                   },
                   -1.0f},
        ChangeCase{"SizeGrows", [](GameObject&, GameObject&, BoxCollider& box) { box.size = Vec3(3.0f); },
                   3.5f},
        ChangeCase{"CentreShifts",
                   [](GameObject&, GameObject&, BoxCollider& box) { box.center = Vec3(0, 0, -2); }, 2.5f},
        ChangeCase{"Reparented",
                   [](GameObject&, GameObject& hand, BoxCollider&) {
                       GameObject* other = hand.scene().CreateObject("Other");
                       other->localPosition = Vec3(0, 0, 10);
                       // With false the local position is kept, so the hand moves along to z = 10
                       // and the box is hit at 9.5. Had it kept its place in the world, the answer
                       // would still be 4.5.
                       hand.SetParent(other, false);
                   },
                   9.5f}),
    [](const ::testing::TestParamInfo<ChangeCase>& change) { return std::string(change.param.name); });

struct FaceCase {
    const char* name;
    Vec3 euler;
    Vec3 scale;
    Vec3 localFace; // the face the ray aims at, as an outward local axis
    Vec3 tilt;      // the ray's angle off the face normal, about this local axis, in degrees by its length
};

void PrintTo(const FaceCase& c, std::ostream* out) {
    *out << c.name;
}

class RotatedBoxTest : public PhysicsTest, public ::testing::WithParamInterface<FaceCase> {};

// A ray arriving from the outer side of a face and aimed at its centre enters exactly there, whatever its
// angle, so the point, the distance and the normal are known without re-solving the box.
TEST_P(RotatedBoxTest, RayGivesTheTurnedFaceNormal) {
    const FaceCase& c = GetParam();
    BoxCollider* box = Box("Box", Vec3(1, 2, 3), Vec3(1.0f, 0.6f, 2.0f), c.euler);
    // An offset centre, so that offset, scale and rotation have to be applied together and in the
    // right order.
    box->center = Vec3(0.1f, -0.05f, 0.2f);
    GameObject& object = box->gameObject();
    object.localScale = c.scale;

    // Half the size along the face's axis leads from the centre of the box to the middle of the
    // face; TransformPoint then adds scale, rotation and position.
    const Vec3 faceCentre = object.TransformPoint(box->center + c.localFace * 0.5f * box->size);
    // The scale is left out because stretching a box along its own axes does not turn its faces.
    const Vec3 normal = glm::normalize(object.Rotation() * c.localFace);
    Vec3 direction = -normal;
    // A zero tilt has no axis and could not be normalized; the ray then stays straight on to the
    // face.
    if (glm::length(c.tilt) > 0.0f) {
        // The tilt vector holds both axis and angle: (30, 0, 30) means about 42.4 degrees around
        // the diagonal between x and z.
        const Vec3 tiltAxis = object.Rotation() * glm::normalize(c.tilt);
        direction = glm::angleAxis(glm::length(c.tilt) * platform::kDegToRad, tiltAxis) * direction;
    }
    // Starts 4 units back along the ray, which makes 4 the expected distance at any tilt.
    const Vec3 origin = faceCentre - direction * 4.0f;
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(origin, direction, 10.0f, LayerMask::kAll, hit));
    EXPECT_EQ(hit.collider, box);
    ExpectNear(hit.normal, normal, 1e-4f, "normal");
    ExpectNear(hit.point, faceCentre, 1e-4f, "point");
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    // Leaving the other way along the same line finds nothing: the ray starts outside, moving away.
    EXPECT_FALSE(world.Raycast(origin, -direction, 10.0f, LayerMask::kAll, hit));
}

// Tilts must stay under 90 degrees for the ray to come from the outer side of its face; the
// largest here is 60.
INSTANTIATE_TEST_SUITE_P(
    Faces, RotatedBoxTest,
    ::testing::Values(
        FaceCase{"YawedFront", Vec3(0, 30, 0), Vec3(1.0f), Vec3(0, 0, -1), Vec3(0.0f)},
        FaceCase{"YawedSide", Vec3(0, 30, 0), Vec3(1.0f), Vec3(1, 0, 0), Vec3(0, 0, 35)},
        FaceCase{"PitchedTop", Vec3(40, 0, 0), Vec3(1.0f), Vec3(0, 1, 0), Vec3(50, 0, 0)},
        FaceCase{"TurnedEveryWayBack", Vec3(20, 35, 10), Vec3(1.0f), Vec3(0, 0, 1), Vec3(0, 60, 0)},
        FaceCase{"TurnedEveryWayBottom", Vec3(-70, 120, 45), Vec3(1.0f), Vec3(0, -1, 0), Vec3(30, 0, 30)},
        FaceCase{"ScaledSide", Vec3(0, -60, 15), Vec3(2.0f, 1.0f, 0.5f), Vec3(-1, 0, 0), Vec3(0, 20, 20)},
        FaceCase{"ScaledFront", Vec3(10, 80, 0), Vec3(0.25f, 3.0f, 1.5f), Vec3(0, 0, -1), Vec3(0, 0, 0)}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(PhysicsTest, PlaneIsHitOnlyFromAbove) {
    PlaneCollider* ground = Plane("Ground", Vec3(0.0f));
    // Far enough away that the rays of length 10 in the table, which start at x = 2, cannot meet
    // it.
    PlaneCollider* bank = Plane("Bank", Vec3(100, 0, 0), Vec3(0, 0, 30));
    struct Row {
        const char* name;
        Vec3 origin;
        Vec3 direction;
        bool expectHit;
        // Read only for rows that expect a hit.
        float distance;
    };
    // The slanting ray has a direction of length 1.41 and falls 2 units, so it travels 2 * 1.41 =
    // 2.83. A start exactly on the surface counts as a hit at distance 0 if the ray goes down, but
    // a ray running along the surface does not. The last row starts 20 up with a reach of 10.
    const Row rows[] = {
        {"straight down", Vec3(2, 2, 3), Vec3(0, -1, 0), true, 2.0f},
        {"slanting down", Vec3(2, 2, 3), Vec3(1, -1, 0), true, 2.0f * std::sqrt(2.0f)},
        {"from on the surface", Vec3(2, 0, 3), Vec3(0, -1, 1), true, 0.0f},
        {"from below, up", Vec3(2, -1, 3), Vec3(0, 1, 0), false, 0},
        {"from below, down", Vec3(2, -1, 3), Vec3(0, -1, 0), false, 0},
        {"parallel above", Vec3(2, 1, 3), Vec3(1, 0, 0), false, 0},
        {"parallel in it", Vec3(2, 0, 3), Vec3(0, 0, 1), false, 0},
        {"rising", Vec3(2, 1, 3), Vec3(0, 1, 0.2f), false, 0},
        {"too far", Vec3(2, 20, 3), Vec3(0, -1, 0), false, 0},
    };
    for (const Row& row : rows) {
        RaycastHit hit;
        const bool found = world.Raycast(row.origin, row.direction, 10.0f, LayerMask::kAll, hit);
        ASSERT_EQ(found, row.expectHit) << row.name;
        if (!found) continue;
        EXPECT_EQ(hit.collider, ground) << row.name;
        EXPECT_NEAR(hit.distance, row.distance, 1e-4f) << row.name;
        ExpectNear(hit.normal, Vec3(0, 1, 0), 1e-5f, row.name);
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f) << row.name;
    }
    // A tilted plane faces its object's up.
    const Vec3 up = bank->gameObject().Up();
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Vec3(100, 0, 0) + up * 3.0f, -up, 10.0f, LayerMask::kAll, hit));
    EXPECT_EQ(hit.collider, bank);
    ExpectNear(hit.normal, up, 1e-5f);
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
}

TEST_F(PhysicsTest, DisabledAndInactiveCollidersAreNotFound) {
    BoxCollider* box = Box("Board", Vec3(0, 0, 5), Vec3(1.0f));
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Vec3(0.0f), Vec3(0, 0, 1), 10.0f, LayerMask::kAll, hit));
    box->SetEnabled(false);
    EXPECT_FALSE(world.Raycast(Vec3(0.0f), Vec3(0, 0, 1), 10.0f, LayerMask::kAll, hit));
    // Overlap queries must leave out a disabled collider just as rays do.
    EXPECT_TRUE(world.OverlapSphere(Vec3(0, 0, 5), 1.0f, LayerMask::kAll).empty());
    box->SetEnabled(true);
    GameObject* holder = scene.CreateObject("Holder");
    box->gameObject().SetParent(holder);
    // The board itself stays enabled; an inactive parent is enough to take it out of queries, and
    // activating the parent brings it back.
    holder->SetActive(false);
    EXPECT_FALSE(world.Raycast(Vec3(0.0f), Vec3(0, 0, 1), 10.0f, LayerMask::kAll, hit));
    holder->SetActive(true);
    EXPECT_TRUE(world.Raycast(Vec3(0.0f), Vec3(0, 0, 1), 10.0f, LayerMask::kAll, hit));
    // Queries made between Destroy and the sweep that frees the object must already pass it by.
    box->gameObject().Destroy(); // marked, not yet freed
    EXPECT_FALSE(world.Raycast(Vec3(0.0f), Vec3(0, 0, 1), 10.0f, LayerMask::kAll, hit));
}

TEST_F(PhysicsTest, OverlapSphereFindsTouchingShapesInRegistrationOrder) {
    Plane("Ground", Vec3(0.0f), Vec3(0.0f), kGroundLayer);
    Box("Board", Vec3(10, 1, 0), Vec3(2.0f), Vec3(0, 45, 0));
    Capsule("Fielder", Vec3(0, 1, 10), 0.4f, 2.0f, 1, kFielderLayer);
    Sphere("Ball", Vec3(-10, 1, 0), 0.5f);
    // Encloses the ball and is registered after it, so the ball comes first when both are listed.
    BoxCollider* zone = Box("Zone", Vec3(-10, 1, 0), Vec3(4.0f));
    zone->isTrigger = true;

    struct Row {
        const char* name;
        Vec3 centre;
        float radius;
        uint32_t mask;
        QueryTriggers triggers;
        std::vector<std::string> expected;
    };
    const float corner = std::sqrt(2.0f); // the board's corner reaches this far along x
    // The board's corner is at 10 - 1.414 = 8.586: a centre 0.45 away with radius 0.5 touches it,
    // one 0.55 away does not. Beside the fielder 0.4 + 0.5 = 0.9 exceeds 0.85. His head ends at y
    // = 2, which the sphere at 2.45 reaches down to and the one at 2.55 does not. A plane is solid
    // all the way down, so a sphere wholly below the ground still touches it.
    const Row rows[] = {
        {"in the air", Vec3(0, 5, 0), 1.0f, LayerMask::kAll, QueryTriggers::Ignore, {}},
        {"touching the ground", Vec3(0, 0.9f, 0), 1.0f, LayerMask::kAll, QueryTriggers::Ignore, {"Ground"}},
        {"below the ground", Vec3(0, -3, 0), 1.0f, LayerMask::kAll, QueryTriggers::Ignore, {"Ground"}},
        {"at the board's corner",
         Vec3(10 - corner - 0.45f, 1, 0),
         0.5f,
         LayerMask::kAll,
         QueryTriggers::Ignore,
         {"Board"}},
        {"short of the corner",
         Vec3(10 - corner - 0.55f, 1, 0),
         0.5f,
         LayerMask::kAll,
         QueryTriggers::Ignore,
         {}},
        {"by the fielder's side",
         Vec3(0.85f, 1.5f, 10),
         0.5f,
         LayerMask::kAll,
         QueryTriggers::Ignore,
         {"Fielder"}},
        {"above the fielder's head",
         Vec3(0, 2.45f, 10),
         0.5f,
         LayerMask::kAll,
         QueryTriggers::Ignore,
         {"Fielder"}},
        {"clear of the head", Vec3(0, 2.55f, 10), 0.5f, LayerMask::kAll, QueryTriggers::Ignore, {}},
        {"fielder masked out",
         Vec3(0, 1, 10),
         3.0f,
         LayerMask::AllBut(kFielderLayer),
         QueryTriggers::Ignore,
         {"Ground"}},
        {"the ball, zone ignored",
         Vec3(-10, 1.4f, 0),
         0.2f,
         LayerMask::kAll,
         QueryTriggers::Ignore,
         {"Ball"}},
        {"the ball and its zone",
         Vec3(-10, 1.4f, 0),
         0.2f,
         LayerMask::kAll,
         QueryTriggers::Collide,
         {"Ball", "Zone"}},
    };
    for (const Row& row : rows) {
        std::vector<std::string> names;
        for (Collider* c : world.OverlapSphere(row.centre, row.radius, row.mask, row.triggers))
            names.push_back(c->gameObject().name());
        // Comparing whole vectors checks the order as well as the members.
        EXPECT_EQ(names, row.expected) << row.name;
    }
}

TEST_F(PhysicsTest, BadQueriesAreReportedAndFindNothing) {
    // Gives the queries something to find, so an empty answer comes from the refusal.
    Box("Board", Vec3(0, 0, 5), Vec3(1.0f));
    testing_common::LogCapture log;
    RaycastHit hit;
    EXPECT_FALSE(world.Raycast(Vec3(0.0f), Vec3(0.0f), 10.0f, LayerMask::kAll, hit));
    EXPECT_FALSE(world.Raycast(Vec3(NAN, 0, 0), Vec3(0, 0, 1), 10.0f, LayerMask::kAll, hit));
    EXPECT_TRUE(world.RaycastAll(Vec3(0.0f), Vec3(0, 0, INFINITY), 10.0f, LayerMask::kAll).empty());
    EXPECT_TRUE(world.OverlapSphere(Vec3(0, 0, 5), -1.0f, LayerMask::kAll).empty());
    EXPECT_TRUE(log.HasWarningOrError());
    // The failed rays must not leave a collider in the result.
    EXPECT_EQ(hit.collider, nullptr);
    // A ball that did not move probes nothing, and says nothing about it.
    log.lines.clear();
    // The point lies inside the board, and still a line of no length finds nothing.
    EXPECT_FALSE(world.Linecast(Vec3(0, 0, 5), Vec3(0, 0, 5), LayerMask::kAll, hit));
    EXPECT_FALSE(log.HasWarningOrError());
    // A capsule without a valid axis takes no part, and is reported once.
    CapsuleCollider* bad = Capsule("Bad", Vec3(0, 0, 10), 0.5f, 2.0f, 7);
    // Starts beyond the board, so the capsule is the only thing in the way. The ray is cast twice
    // to show that the second one adds no log line.
    EXPECT_FALSE(world.Raycast(Vec3(0, 0, 8), Vec3(0, 0, 1), 10.0f, LayerMask::kAll, hit));
    EXPECT_FALSE(world.Raycast(Vec3(0, 0, 8), Vec3(0, 0, 1), 10.0f, LayerMask::kAll, hit));
    EXPECT_EQ(log.lines.size(), 1u);
    // A valid axis brings the capsule back: having been reported does not shut it out for good.
    bad->direction = 2;
    EXPECT_TRUE(world.Raycast(Vec3(0, 0, 8), Vec3(0, 0, 1), 10.0f, LayerMask::kAll, hit));
}

// ---- Contacts ---------------------------------------------------------------------------------------------

enum class Shape { Sphere, CapsuleUp, CapsuleAlong, Box, TurnedBox, RolledBox };

struct PassCase {
    const char* name;
    Shape mover;
    Shape zone;
    bool zoneMoves; // the trigger volume moves over a still collider instead
};

void PrintTo(const PassCase& c, std::ostream* out) {
    *out << c.name;
}

class TriggerPassTest : public PhysicsTest, public ::testing::WithParamInterface<PassCase> {
protected:
    // Makes the shape at the origin; `reach` is how far it extends along z from its centre.
    Collider* Make(const std::string& name, Shape shape, float size, float& reach) {
        switch (shape) {
        case Shape::Sphere:
            reach = size;
            return Sphere(name, Vec3(0.0f), size);
        case Shape::CapsuleUp:
            // Upright, the capsule extends along z by its radius alone, whatever its height.
            reach = size;
            return Capsule(name, Vec3(0.0f), size, size * 5.0f, 1);
        case Shape::CapsuleAlong:
            // Lying along z, it extends by half its total height of five times the size.
            reach = size * 2.5f;
            return Capsule(name, Vec3(0.0f), size, size * 5.0f, 2);
        case Shape::Box:
            reach = size;
            return Box(name, Vec3(0.0f), Vec3(2.0f * size));
        case Shape::TurnedBox:
            reach = size * std::sqrt(2.0f); // a vertical edge leads
            return Box(name, Vec3(0.0f), Vec3(2.0f * size), Vec3(0, 45, 0));
        case Shape::RolledBox:
            reach = size * std::sqrt(2.0f); // a horizontal edge leads
            return Box(name, Vec3(0.0f), Vec3(2.0f * size), Vec3(45, 0, 0));
        }
        // Not reached for the listed shapes; it keeps compilers from warning about a missing
        // return.
        return nullptr;
    }
};

// A shape passes through a trigger volume, a fixed step at a time: one enter on the first step they touch and
// one exit on the first step after, on both objects, each told of the other.
TEST_P(TriggerPassTest, EnterOnceAndExitOnceOnBothSides) {
    const PassCase& c = GetParam();
    float moverReach = 0;
    float zoneReach = 0;
    Collider* mover = Make("Mover", c.mover, 0.2f, moverReach);
    Collider* zone = Make("Zone", c.zone, 1.0f, zoneReach);
    zone->isTrigger = true;
    (c.zoneMoves ? zone : mover)->isKinematicBody = true;
    Recorder* moverLog = Record(mover);
    Recorder* zoneLog = Record(zone);

    GameObject& moving = (c.zoneMoves ? zone : mover)->gameObject();
    // The centres stay on the z axis, so the two touch exactly while the distance between them is
    // no more than the sum of the reaches.
    const float reach = moverReach + zoneReach;
    int expectedEnter = -1;
    int expectedExit = -1;
    int enteredAt = -1;
    int exitedAt = -1;
    for (int step = 0; step < 130; ++step) {
        // Runs from -2.9863 to 3.4637, past the largest sum of reaches, 0.2 + 2.5 = 2.7, on both
        // sides. For a sphere through a box the sum is 1.2: the enter is due at step 36, where z
        // is -1.1863, and the exit at step 84, where z is 1.2137.
        const float z = -3.0f + 0.0137f + 0.05f * static_cast<float>(step); // never exactly at a boundary
        // When the zone moves it goes the opposite way, so the mover's position relative to the
        // zone is z in both cases.
        moving.localPosition = Vec3(0, 0, c.zoneMoves ? -z : z);
        const bool touching = std::fabs(z) <= reach;
        if (touching && expectedEnter < 0) expectedEnter = step;
        if (!touching && expectedEnter >= 0 && expectedExit < 0) expectedExit = step;
        // Taken before the step, so a rise afterwards shows that the callback came from this very
        // step.
        const int entersBefore = zoneLog->enters;
        const int exitsBefore = zoneLog->exits;
        world.Step();
        if (zoneLog->enters > entersBefore) enteredAt = step;
        if (zoneLog->exits > exitsBefore) exitedAt = step;
    }
    // Makes sure the shapes have parted within the loop; otherwise the exit would have nothing to
    // be compared with.
    ASSERT_GE(expectedExit, 0);
    EXPECT_EQ(enteredAt, expectedEnter);
    EXPECT_EQ(exitedAt, expectedExit);
    EXPECT_EQ(zoneLog->enters, 1);
    EXPECT_EQ(zoneLog->exits, 1);
    EXPECT_EQ(moverLog->enters, 1);
    EXPECT_EQ(moverLog->exits, 1);
    EXPECT_EQ(zoneLog->lastOther, mover);
    EXPECT_EQ(moverLog->lastOther, zone);
    // A pair with a trigger in it gives trigger callbacks and no collisions.
    EXPECT_TRUE(zoneLog->collisions.empty());
    EXPECT_EQ(world.ContactCount(), 0u);
}

// The crossed boxes need 0.2 * 1.414 + 1 * 1.414 = 1.697 between their centres to touch, which the
// test takes from the two reaches.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TriggerPassTest,
    ::testing::Values(PassCase{"SphereThroughBox", Shape::Sphere, Shape::Box, false},
                      PassCase{"SphereThroughSphere", Shape::Sphere, Shape::Sphere, false},
                      PassCase{"SphereThroughCapsule", Shape::Sphere, Shape::CapsuleUp, false},
                      PassCase{"CapsuleThroughBox", Shape::CapsuleUp, Shape::Box, false},
                      PassCase{"LyingCapsuleThroughBox", Shape::CapsuleAlong, Shape::Box, false},
                      PassCase{"CapsuleThroughCapsule", Shape::CapsuleUp, Shape::CapsuleUp, false},
                      PassCase{"LyingCapsuleThroughCapsule", Shape::CapsuleAlong, Shape::CapsuleUp, false},
                      PassCase{"BoxThroughBox", Shape::Box, Shape::Box, false},
                      PassCase{"TurnedBoxThroughBox", Shape::TurnedBox, Shape::Box, false},
                      PassCase{"TurnedBoxThroughSphere", Shape::TurnedBox, Shape::Sphere, false},
                      PassCase{"TurnedBoxThroughCapsule", Shape::TurnedBox, Shape::CapsuleUp, false},
                      PassCase{"BoxThroughTurnedBox", Shape::Box, Shape::TurnedBox, false},
                      // Crossed leading edges: only an edge-by-edge axis tells these apart before they touch.
                      PassCase{"RolledBoxThroughTurnedBox", Shape::RolledBox, Shape::TurnedBox, false},
                      PassCase{"RolledBoxThroughCapsule", Shape::RolledBox, Shape::CapsuleUp, false},
                      PassCase{"MovingZoneOverSphere", Shape::Sphere, Shape::Box, true},
                      PassCase{"MovingZoneOverBox", Shape::Box, Shape::CapsuleAlong, true}),
    [](const auto& tp) { return std::string(tp.param.name); });

// The first part overlaps shapes that must stay silent for three different reasons; the second
// lifts one of the reasons and expects that pair to report.
TEST_F(PhysicsTest, StaticPairsIgnoredLayersAndOwnCollidersNeverReport) {
    // Static stumps and ground overlap the static zone.
    BoxCollider* zone = Box("Zone", Vec3(0.0f), Vec3(2.0f));
    zone->isTrigger = true;
    Box("Stumps", Vec3(0.8f, 0, 0), Vec3(0.5f));
    Plane("Ground", Vec3(0, -0.9f, 0));
    Recorder* zoneLog = Record(zone);
    // A kinematic sphere on an ignored layer, and one on the same object as the zone.
    SphereCollider* ignored = Sphere("Ignored", Vec3(0.0f), 0.3f, 4);
    ignored->isKinematicBody = true;
    // The order of the two layers does not matter: it is set as 4, 0 here and asked for as 0, 4
    // below.
    world.IgnoreLayerCollision(4, 0);
    // Kinematic and inside the zone, so sharing the object with it is the one reason this pair
    // stays silent.
    auto* own = zone->gameObject().AddComponent<SphereCollider>();
    own->radius = 0.1f;
    own->isKinematicBody = true;
    for (int i = 0; i < 3; ++i)
        world.Step();
    // The message after the stream operator is evaluated only on failure, so front() is not called
    // on an empty journal.
    EXPECT_TRUE(journal.empty()) << journal.front();
    EXPECT_TRUE(world.IsLayerCollisionIgnored(0, 4));

    // Allowing the layers again is enough for the next step to report the overlap, although
    // nothing has moved.
    world.IgnoreLayerCollision(4, 0, false);
    world.Step();
    EXPECT_EQ(zoneLog->enters, 1);
    EXPECT_EQ(zoneLog->lastOther, ignored);
}

TEST_F(PhysicsTest, CollisionEnterOncePerTouchWithNormalsTowardEachReceiver) {
    // Its depth of 0.2 puts the faces at z = 4.9 and 5.1.
    BoxCollider* board = Box("Board", Vec3(0, 0.5f, 5), Vec3(4, 1, 0.2f));
    CapsuleCollider* fielder = Capsule("Fielder", Vec3(0, 0.9f, 0), 0.3f, 1.8f);
    fielder->isKinematicBody = true;
    Recorder* boardLog = Record(board);
    Recorder* fielderLog = Record(fielder);

    // Sets 41 positions, both ends included, with a step after each, so the world sees the whole
    // way and not just its end.
    auto walk = [&](float from, float to) {
        for (int i = 0; i <= 40; ++i) {
            fielder->gameObject().localPosition.z = from + (to - from) * static_cast<float>(i) / 40.0f;
            world.Step();
        }
    };
    // The steps are 0.045 long. With a radius of 0.3 the touch begins at z = 4.6, first seen at 3
    // + 36 * 0.045 = 4.62, and lasts until the end of the walk; the remaining steps must not
    // report it again.
    walk(3.0f, 4.8f); // into the board and a little way through it
    ASSERT_EQ(fielderLog->collisions.size(), 1u);
    ASSERT_EQ(boardLog->collisions.size(), 1u);
    // A reference into the vector, good until another hit is appended; it is not used after the
    // later walks.
    const Collision& seenByFielder = fielderLog->collisions[0];
    EXPECT_EQ(seenByFielder.collider, fielder);
    EXPECT_EQ(seenByFielder.otherCollider, board);
    // The normal points towards whoever receives the callback: the fielder stands on the lower z
    // side and gets -z, the board gets the opposite.
    ExpectNear(seenByFielder.normal, Vec3(0, 0, -1), 1e-4f);
    EXPECT_NEAR(seenByFielder.point.z, 4.9f, 0.05f); // the board's near face
    const Collision& seenByBoard = boardLog->collisions[0];
    EXPECT_EQ(seenByBoard.collider, board);
    EXPECT_EQ(seenByBoard.otherCollider, fielder);
    ExpectNear(seenByBoard.normal, Vec3(0, 0, 1), 1e-4f);
    // Two solid colliders give collisions and no trigger callbacks.
    EXPECT_EQ(fielderLog->enters + fielderLog->exits, 0);

    // Walking back out ends the touch without a new hit, which is what lets the next walk count as
    // a second one.
    walk(4.8f, 3.0f);
    EXPECT_EQ(fielderLog->collisions.size(), 1u);
    walk(3.0f, 4.8f);
    EXPECT_EQ(fielderLog->collisions.size(), 2u);

    // Static scenery touching static scenery reports nothing.
    Box("Sightscreen", Vec3(0, 0.5f, 5.1f), Vec3(1.0f));
    Plane("Ground", Vec3(0.0f));
    world.Step();
    // Only the board is asked, as the fielder still stands at 4.8 and overlaps the new screen
    // himself.
    EXPECT_EQ(boardLog->collisions.size(), 2u);
}

TEST_F(PhysicsTest, FielderStandingOnTheGroundTouchesItOnceWithTheGroundNormal) {
    PlaneCollider* ground = Plane("Ground", Vec3(0.0f), Vec3(0.0f), kGroundLayer);
    // The centre is 0.2 up and half an edge is 0.25, so the tilted box dips a little into the
    // ground.
    BoxCollider* kit = Box("KitBag", Vec3(3, 0.2f, 0), Vec3(0.5f), Vec3(10, 30, 0));
    kit->isKinematicBody = true;
    Recorder* kitLog = Record(kit);
    Recorder* groundLog = Record(ground);
    for (int i = 0; i < 5; ++i)
        world.Step();
    ASSERT_EQ(kitLog->collisions.size(), 1u);
    // The normal is the plane's own up and not that of a tilted face of the box; the ground
    // receives the reverse.
    ExpectNear(kitLog->collisions[0].normal, Vec3(0, 1, 0), 1e-5f);
    // The contact point lies on the surface of the plane, not at the corner sunk below it.
    EXPECT_NEAR(kitLog->collisions[0].point.y, 0.0f, 1e-5f);
    ASSERT_EQ(groundLog->collisions.size(), 1u);
    ExpectNear(groundLog->collisions[0].normal, Vec3(0, -1, 0), 1e-5f);
}

// ---- Leaving by disabling, deactivating or destroying -----------------------------------------------------

struct LeaveCase {
    const char* name;
    // Gets both the collider and its scene, so a case can act on either one.
    std::function<void(Collider& ball, Scene& ballScene)> leave;
    bool ballHearsExit; // the ball's object is still there and active to hear
    // Frees what was destroyed before the next Step, so the exit cannot depend on the step still
    // finding the collider.
    bool sweepBeforeStep;
};

void PrintTo(const LeaveCase& c, std::ostream* out) {
    *out << c.name;
}

class LeaveTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

// Every enter is followed by exactly one exit for each side still there to hear it, however the ball leaves
// and whether or not the next step comes before the destroyed object is freed.
TEST_P(LeaveTest, TheZoneHearsExactlyOneExit) {
    const LeaveCase& c = GetParam();
    BoxCollider* zone = Box("Zone", Vec3(0.0f), Vec3(2.0f));
    zone->isTrigger = true;
    // The ball lives in a scene of its own, so that scene can go while the zone stays.
    Scene ballScene("Ball");
    auto* ball = ballScene.CreateObject("Ball")->AddComponent<SphereCollider>();
    ball->radius = 0.1f;
    ball->isKinematicBody = true;
    Recorder* zoneLog = Record(zone);
    // A journal of the ball's own that stays readable after the ball and its recorder have been
    // freed.
    std::vector<std::string> ballJournal;
    auto* ballLog = ball->gameObject().AddComponent<Recorder>(&ballJournal);
    world.Step();
    ASSERT_EQ(zoneLog->enters, 1);

    c.leave(*ball, ballScene);
    if (c.sweepBeforeStep) ballScene.SweepDestroyed();
    for (int i = 0; i < 3; ++i)
        world.Step();
    // Frees what the cases without an early sweep have only marked; the step after it must not
    // produce a second exit.
    ballScene.SweepDestroyed();
    world.Step();
    EXPECT_EQ(zoneLog->enters, 1);
    EXPECT_EQ(zoneLog->exits, 1);
    EXPECT_EQ(world.ContactCount(), 0u);
    // The recorder is read in this branch alone, because in the other cases the ball's object may
    // be gone and ballLog with it.
    if (c.ballHearsExit) {
        ASSERT_EQ(ballJournal.size(), 2u);
        EXPECT_EQ(ballJournal[1], "Ball exit Zone");
        EXPECT_EQ(ballLog->exits, 1);
    } else {
        // Just the line of the enter: an inactive or destroyed object is not told.
        EXPECT_EQ(ballJournal.size(), 1u) << ballJournal.back();
    }
}

// The ball's object stays active when its collider is disabled or removed, so those three cases
// expect it to hear the exit; in the others the object is switched off or gone.
INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveTest,
    ::testing::Values(
        LeaveCase{"Disabled", [](Collider& ball, Scene&) { ball.SetEnabled(false); }, true, false},
        LeaveCase{"Deactivated", [](Collider& ball, Scene&) { ball.gameObject().SetActive(false); }, false,
                  false},
        LeaveCase{"DestroyedThenStepped", [](Collider& ball, Scene&) { ball.gameObject().Destroy(); }, false,
                  false},
        LeaveCase{"DestroyedThenFreed", [](Collider& ball, Scene&) { ball.gameObject().Destroy(); }, false,
                  true},
        LeaveCase{"ColliderRemovedThenStepped",
                  [](Collider& ball, Scene&) { ball.gameObject().RemoveComponent(&ball); }, true, false},
        LeaveCase{"ColliderRemovedThenFreed",
                  [](Collider& ball, Scene&) { ball.gameObject().RemoveComponent(&ball); }, true, true},
        LeaveCase{"SceneUnloaded", [](Collider&, Scene& scene) { scene.DestroyAll(); }, false, false}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(PhysicsTest, ReenablingInsideTheZoneEntersAgain) {
    BoxCollider* zone = Box("Zone", Vec3(0.0f), Vec3(2.0f));
    zone->isTrigger = true;
    SphereCollider* ball = Sphere("Ball", Vec3(0.0f), 0.1f);
    ball->isKinematicBody = true;
    Recorder* zoneLog = Record(zone);
    world.Step();
    ball->SetEnabled(false);
    // The step notices the disabled collider and ends the contact, so that enabling it later can
    // begin a new one.
    world.Step();
    ball->SetEnabled(true);
    world.Step();
    // A second step with nothing changed must not enter again. The ball is still inside at the
    // end, hence two enters and one exit.
    world.Step();
    EXPECT_EQ(zoneLog->enters, 2);
    EXPECT_EQ(zoneLog->exits, 1);
}

// Goes through three stages on the same zones: a handler that destroys and frees the ball, one
// that destroys it without freeing, and one that removes its own zone while adding a collider.
TEST_F(PhysicsTest, DestroyingInsideTriggerEnterIsSafe) {
    // Two zones overlap where the ball appears; the first one told destroys the ball at once and even frees
    // it in the middle of the step. The second zone must neither hear from the freed ball nor be owed an
    // exit.
    BoxCollider* gate = Box("Gate", Vec3(0.0f), Vec3(2.0f));
    gate->isTrigger = true;
    BoxCollider* net = Box("Net", Vec3(0.5f, 0, 0), Vec3(2.0f));
    net->isTrigger = true;
    Recorder* gateLog = Record(gate);
    Recorder* gateSecondLog = Record(gate); // must not be called with the ball the first one freed
    Recorder* netLog = Record(net);
    gateLog->onEnter = [this](Collider& other) {
        other.gameObject().Destroy();
        // Frees the ball, its collider and its recorder while Step is still going through its
        // contacts.
        scene.SweepDestroyed();
    };
    for (int round = 0; round < 3; ++round) {
        SphereCollider* ball = Sphere("Ball", Vec3(0.2f, 0, 0), 0.1f);
        ball->isKinematicBody = true;
        // Gives the ball a recorder that dies with it, so a late callback to the ball would reach
        // a freed object.
        Record(ball);
        world.Step();
        // The extra step would bring out an exit still owed for the freed ball.
        world.Step();
    }
    EXPECT_EQ(gateLog->enters, 3);
    EXPECT_EQ(gateLog->exits, 3); // each called from the ball's OnDestroy, inside the gate's own handler
    // The exit goes to both recorders on the gate, even to the one that had not yet been told of
    // the enter.
    EXPECT_EQ(gateSecondLog->exits, 3);
    EXPECT_EQ(gateSecondLog->enters, 0);
    EXPECT_EQ(netLog->enters, 0);
    EXPECT_EQ(netLog->exits, 0);
    // Only the gate and the net are left; the three balls have signed off.
    EXPECT_EQ(world.ColliderCount(), 2u);

    // Destroyed but not yet freed: the net, told later in the same step, does not hear of it either.
    gateLog->onEnter = [](Collider& other) { other.gameObject().Destroy(); };
    SphereCollider* doomed = Sphere("Doomed", Vec3(0.2f, 0, 0), 0.1f);
    doomed->isKinematicBody = true;
    world.Step();
    world.Step();
    scene.SweepDestroyed();
    EXPECT_EQ(netLog->enters, 0);
    EXPECT_EQ(netLog->exits, 0);
    // Three from the rounds above and one for the ball destroyed here.
    EXPECT_EQ(gateLog->exits, 4);
    EXPECT_EQ(world.ContactCount(), 0u);

    // The zone destroying itself, and a handler adding a collider during the step.
    gateLog->onEnter = [this](Collider&) {
        // Destroy only marks the gate, so the recorder that holds this running handler lives on
        // until the sweep after the step.
        scene.Find("Gate")->Destroy();
        Sphere("Spawned", Vec3(0.0f), 0.5f)->isKinematicBody = true;
    };
    SphereCollider* ball = Sphere("Ball", Vec3(0.2f, 0, 0), 0.1f);
    ball->isKinematicBody = true;
    Recorder* ballLog = Record(ball);
    // Tells gate and net of the ball. The sphere spawned during it takes part from the next step
    // on.
    world.Step();
    // Frees the gate; gateLog and gateSecondLog are stale from here on and are not read again.
    scene.SweepDestroyed();
    world.Step();
    EXPECT_EQ(ballLog->enters, 2);             // gate and net
    EXPECT_EQ(ballLog->exits, 1);              // the gate, as it went
    EXPECT_EQ(ballLog->collisions.size(), 1u); // the spawned sphere, solid, at the next step
    EXPECT_EQ(netLog->enters, 2);              // the ball, then the spawned sphere
}

TEST_F(PhysicsTest, CallbackOrderIsTheSameForTheSameInputs) {
    // Plays the same scene in a fresh world each time, so a difference between two logs can only
    // come from the order in which the world works.
    auto run = [](std::vector<std::string>& log) {
        PhysicsWorld replayWorld;
        // Comes before the scene is filled, so the colliders join this world and not the
        // fixture's.
        platform::SetCurrentPhysicsWorld(&replayWorld);
        {
            // Lives in an inner block so that its colliders are gone before their world is.
            Scene replay("Replay");
            const char* zoneNames[] = {"Slip", "Gully", "Point", "Cover"};
            for (int i = 0; i < 4; ++i) {
                GameObject* z = replay.CreateObject(zoneNames[i]);
                // Zones 2 wide at a spacing of 1.5 overlap their neighbours, so a fielder can be
                // in two at once.
                z->localPosition = Vec3(static_cast<float>(i) * 1.5f, 0, 0);
                auto* box = z->AddComponent<BoxCollider>();
                box->size = Vec3(2.0f);
                box->isTrigger = true;
                z->AddComponent<Recorder>(&log);
            }
            std::vector<GameObject*> fielders;
            for (int i = 0; i < 5; ++i) {
                GameObject* f = replay.CreateObject("Fielder" + std::to_string(i));
                auto* capsule = f->AddComponent<CapsuleCollider>();
                capsule->radius = 0.3f;
                capsule->isKinematicBody = true;
                f->AddComponent<Recorder>(&log);
                fielders.push_back(f);
            }
            for (int step = 0; step < 60; ++step) {
                for (size_t i = 0; i < fielders.size(); ++i)
                    fielders[i]->localPosition =
                        Vec3(-2.0f + 0.15f * static_cast<float>(step) + 0.3f * static_cast<float>(i), 0,
                             0.2f * static_cast<float>(i));
                replayWorld.Step();
            }
        }
        platform::SetCurrentPhysicsWorld(nullptr);
    };
    std::vector<std::string> first;
    std::vector<std::string> second;
    run(first);
    run(second);
    // Five fielders crossing four zones, with an enter and an exit told to both sides, come to 80
    // lines, so this floor shows that the paths really cross.
    EXPECT_GT(first.size(), 40u);
    EXPECT_EQ(first, second);
    // The first pair in registration order is told first, the earlier-registered side first.
    EXPECT_EQ(first[0], "Slip enter Fielder3");
    // In the first step fielders 3 and 4 stand at x = -1.1 and -0.8, within the 0.3 radius of
    // Slip's edge at -1, while fielder 2 at -1.4 is still outside. Fielder3 was registered before
    // Fielder4 and so comes first.
    EXPECT_EQ(first[1], "Fielder3 enter Slip");
    // The lambda leaves no current world behind, so the fixture's is put back.
    platform::SetCurrentPhysicsWorld(&world);
}

TEST_F(PhysicsTest, ClearAndAGoneWorldLeaveCollidersHarmless) {
    BoxCollider* zone = Box("Zone", Vec3(0.0f), Vec3(2.0f));
    zone->isTrigger = true;
    SphereCollider* ball = Sphere("Ball", Vec3(0.0f), 0.1f);
    ball->isKinematicBody = true;
    Recorder* zoneLog = Record(zone);
    world.Step();
    // Drops colliders and contacts together, though the objects and their components still exist
    // in the scene.
    world.Clear();
    EXPECT_EQ(world.ColliderCount(), 0u);
    EXPECT_EQ(world.ContactCount(), 0u);
    RaycastHit hit;
    // Would hit the ball at the origin if the world still knew it.
    EXPECT_FALSE(world.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10.0f, LayerMask::kAll, hit));
    // The collider must cope with being destroyed after its world has forgotten it, without
    // setting off an exit.
    ball->gameObject().Destroy();
    scene.SweepDestroyed();
    world.Step();
    EXPECT_EQ(zoneLog->exits, 0); // forgotten, not ended

    // Kept for comparing addresses and never dereferenced, as the world it points to is freed
    // below.
    const PhysicsWorld* gone = nullptr;
    {
        auto shortLived = std::make_unique<PhysicsWorld>();
        gone = shortLived.get();
        platform::SetCurrentPhysicsWorld(shortLived.get());
        // The object belongs to the fixture's scene, so its collider outlives the world it joined.
        Box("Orphan", Vec3(0.0f), Vec3(1.0f));
    } // the world goes first; it is no longer the current one either
    EXPECT_NE(&platform::Physics(), gone);
    // Destroying the collider now must not reach back into the freed world.
    scene.Find("Orphan")->Destroy();
    scene.SweepDestroyed();
    platform::SetCurrentPhysicsWorld(&world);
}

TEST_F(PhysicsTest, StepFromACallbackIsRefused) {
    BoxCollider* zone = Box("Zone", Vec3(0.0f), Vec3(2.0f));
    zone->isTrigger = true;
    SphereCollider* ball = Sphere("Ball", Vec3(0.0f), 0.1f);
    ball->isKinematicBody = true;
    Recorder* zoneLog = Record(zone);
    // Calls Step while the outer step is still handing out callbacks.
    zoneLog->onEnter = [this](Collider&) { world.Step(); };
    testing_common::LogCapture log;
    world.Step();
    // One enter shows that the inner call did not go through the contacts again and that the outer
    // step still finished normally.
    EXPECT_EQ(zoneLog->enters, 1);
    EXPECT_TRUE(log.Contains("Step()"));
}

} // namespace
