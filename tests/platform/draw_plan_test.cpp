/*
 * Checks which meshes a frame draws and how they are grouped. The frustum and bounds tests cover
 * the culling arithmetic alone; the fixture then fills a real scene and has a DrawPlan gather it.
 * Moving copies of one mesh share a run, which points into the plan's instance list by first and
 * count, while static meshes are baked into merged world-space meshes. The plan lives through a
 * whole test, so a second gather shows what was reused and what was rebuilt.
 */
#include "platform/draw_plan.h"
#include "platform/game_object.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/scene.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Bounds;
using platform::Color;
using platform::DrawPlan;
using platform::Frustum;
using platform::InstanceRun;
using platform::Mat4;
using platform::Mesh;
using platform::MeshRenderer;
using platform::Vec3;

// A camera at the origin looking down +z, 90 degrees wide, seeing from 0.5 m to 100 m.
Frustum ForwardView() {
    // The camera sits at the origin with no rotation, so the projection alone serves as the full
    // view matrix. With 90 degrees and a square aspect, half the view's width equals the depth: at
    // z = 10 it spans x from -10 to 10.
    const Mat4 projection = glm::perspectiveLH_NO(90.0f * platform::kDegToRad, 1.0f, 0.5f, 100.0f);
    return Frustum::FromMatrix(projection);
}

Bounds Box(const Vec3& min, const Vec3& max) {
    Bounds b;
    b.Add(min);
    b.Add(max);
    return b;
}

TEST(FrustumTest, KeepsWhatTouchesTheViewAndDropsWhatLiesWhollyOutsideOnePlane) {
    const Frustum view = ForwardView();
    struct Case {
        const char* what;
        Bounds box;
        bool seen;
    };
    // At depth 11 the view reaches x = 11, so the box starting at x = 40 is out and the one from 9
    // to 12 is partly in. The box round the camera reaches behind it, yet lies wholly outside no
    // single plane. Empty bounds are never seen.
    const std::vector<Case> cases = {
        {"ahead", Box(Vec3(-1, -1, 9), Vec3(1, 1, 11)), true},
        {"behind", Box(Vec3(-1, -1, -11), Vec3(1, 1, -9)), false},
        {"far to the side", Box(Vec3(40, -1, 9), Vec3(42, 1, 11)), false},
        {"straddling the edge", Box(Vec3(9, -1, 9), Vec3(12, 1, 11)), true},
        {"round the camera", Box(Vec3(-5, -5, -5), Vec3(5, 5, 5)), true},
        {"beyond the far plane", Box(Vec3(-1, -1, 101), Vec3(1, 1, 103)), false},
        {"empty", Bounds{}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view.Overlaps(c.box), c.seen) << c.what;
}

TEST(FrustumTest, TransformedBoundsFollowTheModelMatrix) {
    const Bounds unit = Box(Vec3(-0.5f), Vec3(0.5f));
    // The scale applies first and the move second: -0.5 * 2 + 10 = 9 and 0.5 * 2 + 10 = 11.
    const Mat4 model = glm::scale(glm::translate(Mat4(1.0f), Vec3(10, 0, 0)), Vec3(2.0f));
    const Bounds moved = platform::TransformBounds(unit, model);
    EXPECT_FLOAT_EQ(moved.min.x, 9.0f);
    EXPECT_FLOAT_EQ(moved.max.x, 11.0f);
    EXPECT_FLOAT_EQ(moved.max.y, 1.0f);
}

// A scene of shared and static meshes, gathered as the renderer gathers a frame.
class DrawPlanTest : public ::testing::Test {
protected:
    // The scene is registered with an empty builder, so it holds only what a test adds. It must be
    // loaded before the first Add, which creates its object in the active scene.
    DrawPlanTest() {
        limb->AddBox(Vec3(0.0f), Vec3(0.2f, 0.5f, 0.2f), Color{1, 1, 1, 1});
        ball->AddSphere(Vec3(0.0f), 0.1f, 6, Color{1, 1, 1, 1});
        board->AddBox(Vec3(0.0f), Vec3(4.0f, 1.0f, 0.3f), Color{1, 1, 1, 1});
        grass->AddFlatRect(-50, 50, -50, 50, 0.0f, Color{0, 1, 0, 1});
        scenes.RegisterScene("Plan", [](platform::Scene&) {});
        scenes.LoadScene("Plan");
    }

    // Copies are grouped by mesh identity, so objects that should share a run must be given the
    // same shared mesh. The returned renderer lets a test change flags before gathering.
    MeshRenderer* Add(const std::string& name, std::shared_ptr<Mesh> mesh, const Vec3& at, bool isStatic,
                      Color tint = {}) {
        platform::GameObject* object = scenes.Active()->CreateObject(name);
        object->localPosition = at;
        auto* renderer = object->AddComponent<MeshRenderer>(std::move(mesh), tint);
        renderer->SetStatic(isStatic);
        return renderer;
    }

    // Uses one frustum for both the camera and the sun. A test that needs the two to differ calls
    // the plan directly.
    void Gather() { plan.Gather(scenes, ForwardView(), ForwardView()); }

    // Adds up the counts of every run of the mesh, so the total holds even if its copies were
    // split between runs; a mesh that is not drawn gives 0.
    uint32_t CopiesOf(const std::vector<InstanceRun>& runs, const Mesh* mesh) const {
        uint32_t copies = 0;
        for (const InstanceRun& run : runs)
            if (run.mesh == mesh) copies += run.count;
        return copies;
    }

    std::shared_ptr<Mesh> limb = std::make_shared<Mesh>();
    std::shared_ptr<Mesh> ball = std::make_shared<Mesh>();
    std::shared_ptr<Mesh> board = std::make_shared<Mesh>();
    std::shared_ptr<Mesh> grass = std::make_shared<Mesh>();
    platform::SceneManager scenes;
    DrawPlan plan;
};

TEST_F(DrawPlanTest, EachMovingMeshIsOneRunAndTheStaticOnesAreMergedIntoWorldSpace) {
    for (int i = 0; i < 5; ++i)
        Add("Limb" + std::to_string(i), limb, Vec3(static_cast<float>(i), 0, 10), false);
    Add("Ball", ball, Vec3(0, 1, 12), false);
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    Add("BoardA", board, Vec3(-5, 0, 30), true, red);
    Add("BoardB", board, Vec3(5, 0, 30), true);
    // Casting no shadow keeps the grass out of the casters' merged mesh, so it lands in the second
    // one.
    Add("Grass", grass, Vec3(0), true)->SetCastsShadow(false);
    Gather();

    // Two merged static meshes (casters and the rest) and one run for each moving mesh.
    ASSERT_EQ(plan.viewRuns().size(), 4u);
    EXPECT_EQ(CopiesOf(plan.viewRuns(), limb.get()), 5u);
    EXPECT_EQ(CopiesOf(plan.viewRuns(), ball.get()), 1u);
    size_t limbRuns = 0;
    for (const InstanceRun& run : plan.viewRuns())
        limbRuns += run.mesh == limb.get();
    // The copy count alone would also pass with five runs of one copy each; this shows that they
    // share a single run.
    EXPECT_EQ(limbRuns, 1u);
    EXPECT_EQ(plan.staticRenderers(), 3);

    const Mesh* casters = plan.staticCasters();
    ASSERT_NE(casters, nullptr);
    EXPECT_EQ(casters->TriangleCount(), 2 * board->TriangleCount());
    // The boards are 4 wide and 0.3 deep, centred at x = -5 and 5 and z = 30, which gives -5 - 2 =
    // -7, 5 + 2 = 7 and 30 - 0.15 = 29.85.
    const Bounds merged = casters->ComputeBounds();
    EXPECT_FLOAT_EQ(merged.min.x, -7.0f);
    EXPECT_FLOAT_EQ(merged.max.x, 7.0f);
    EXPECT_FLOAT_EQ(merged.min.z, 29.85f);
    // The tint is baked into the first board's colours, the second keeps white.
    EXPECT_FLOAT_EQ(casters->colours.front().g, 0.0f);
    // The first and last vertices stand for the first and last board, so these two checks rely on
    // BoardA being merged before BoardB.
    EXPECT_FLOAT_EQ(casters->colours.back().g, 1.0f);

    // The ground's layers are merged highest first (the depth test then spares what they cover), and the
    // moving meshes are drawn before the static ones.
    Add("Strip", grass, Vec3(0, 0.02f, 0), true)->SetCastsShadow(false);
    Gather();
    // The ground's merged mesh comes last. The strip was added after the grass but its vertices
    // come first, so height decides the order and not the order of adding.
    const InstanceRun& last = plan.viewRuns().back();
    EXPECT_EQ(last.mesh->TriangleCount(), 2 * grass->TriangleCount());
    EXPECT_FLOAT_EQ(last.mesh->positions.front().y, 0.02f);
    EXPECT_FLOAT_EQ(last.mesh->positions.back().y, 0.0f);
    EXPECT_FALSE(plan.viewRuns().front().mesh == last.mesh);
    EXPECT_TRUE(plan.viewRuns().front().mesh == limb.get() || plan.viewRuns().front().mesh == ball.get());

    // The moving copies carry their own pose: the limb's instances are at x = 0..4.
    for (const InstanceRun& run : plan.viewRuns()) {
        if (run.mesh != limb.get()) continue;
        // Matrices are stored by column, so element 12 is the x translation. Comparing it with i
        // also expects the copies to keep the order in which they were added.
        for (uint32_t i = 0; i < run.count; ++i)
            EXPECT_FLOAT_EQ(plan.instances()[run.first + i].model[12], static_cast<float>(i));
    }
}

TEST_F(DrawPlanTest, StaticMeshesAreMergedAgainOnlyWhenOneOfThemChanges) {
    MeshRenderer* a = Add("BoardA", board, Vec3(-5, 0, 30), true);
    MeshRenderer* b = Add("BoardB", board, Vec3(5, 0, 30), true);
    Add("Limb", limb, Vec3(0, 0, 10), false);
    Gather();
    const uint64_t first = plan.staticVersion();
    // The plan's counter and the merged mesh's own version are both kept, since a rebuild could
    // show in either.
    const uint64_t firstMeshVersion = plan.staticCasters()->version();

    // A moving object moving changes nothing static.
    scenes.Active()->Find("Limb")->localPosition.x = 3.0f;
    Gather();
    EXPECT_EQ(plan.staticVersion(), first);
    EXPECT_EQ(plan.staticCasters()->version(), firstMeshVersion);

    struct Change {
        const char* what;
        std::function<void()> make;
        size_t boardsAfter;
    };
    // The changes build on each other, so their order matters. Hiding B leaves only A, disabling A
    // leaves none, and enabling A again gives one board, because B is still hidden.
    const std::vector<Change> changes = {
        {"moved", [&] { a->gameObject().localPosition.x = -8.0f; }, 2},
        {"recoloured",
         [&] {
             b->SetColour(Color{0, 0, 1, 1});
         },
         2},
        {"hidden", [&] { b->gameObject().SetActive(false); }, 1},
        {"disabled", [&] { a->SetEnabled(false); }, 0},
        {"shown again", [&] { a->SetEnabled(true); }, 1},
    };
    for (const Change& change : changes) {
        const uint64_t before = plan.staticVersion();
        change.make();
        Gather();
        EXPECT_GT(plan.staticVersion(), before) << change.what;
        // With no static caster left there is no merged mesh at all, and the null pointer counts
        // as zero triangles.
        const size_t triangles = plan.staticCasters() ? plan.staticCasters()->TriangleCount() : 0;
        EXPECT_EQ(triangles, change.boardsAfter * board->TriangleCount()) << change.what;
    }
}

TEST_F(DrawPlanTest, CopiesOutsideTheViewAreLeftOutButStillCastShadowsIntoIt) {
    Add("Ahead", limb, Vec3(0, 0, 10), false);
    Add("Behind", limb, Vec3(0, 0, -10), false);
    Add("Sky", ball, Vec3(0, 0, 20), false)->SetLit(false);
    Add("Flat", ball, Vec3(0, 0, 20), false)->SetCastsShadow(false);
    // The sun's volume here is a box round the whole place, the camera's only what lies ahead.
    const Mat4 sun = glm::orthoRH_NO(-50.0f, 50.0f, -50.0f, 50.0f, -50.0f, 50.0f);
    // The sun's box reaches 50 m from the origin on every axis, so the limb at z = -10 is inside
    // it although the camera culls it.
    plan.Gather(scenes, ForwardView(), Frustum::FromMatrix(sun));

    EXPECT_EQ(CopiesOf(plan.viewRuns(), limb.get()), 1u);
    EXPECT_EQ(plan.culled(), 1);
    EXPECT_EQ(CopiesOf(plan.shadowRuns(), limb.get()), 2u);
    // Neither an unlit copy nor one told not to cast is drawn into the sun's map.
    EXPECT_EQ(CopiesOf(plan.viewRuns(), ball.get()), 2u);
    EXPECT_EQ(CopiesOf(plan.shadowRuns(), ball.get()), 0u);
    // The unlit copy says so to the shader.
    for (const InstanceRun& run : plan.viewRuns()) {
        if (run.mesh == ball.get()) {
            // The unlit copy was added before the lit one, so it is the first instance of the run;
            // a 0 in the normal's fourth element marks it.
            EXPECT_FLOAT_EQ(plan.instances()[run.first].normal[3], 0.0f);
        }
    }
}

TEST_F(DrawPlanTest, BrokenAndFlattenedMeshesAreNotDrawn) {
    auto broken = std::make_shared<Mesh>();
    broken->positions = {Vec3(0.0f)};
    broken->normals = {Vec3(0, 1, 0)};
    broken->colours = {Color{}};
    broken->indices = {0, 1, 2}; // indices beyond the one vertex
    Add("Broken", broken, Vec3(0, 0, 10), false);
    // A zero scale in y leaves the model matrix without an inverse, so such a copy is dropped.
    Add("Flattened", limb, Vec3(0, 0, 10), false)->gameObject().localScale = Vec3(1, 0, 1);
    // Static, unlike the other two, so it also checks that an empty mesh doesn't bring a merged
    // caster mesh into being.
    Add("Empty", std::make_shared<Mesh>(), Vec3(0, 0, 10), true);
    Gather();
    EXPECT_TRUE(plan.viewRuns().empty());
    EXPECT_TRUE(plan.shadowRuns().empty());
    EXPECT_EQ(plan.staticCasters(), nullptr);
}

} // namespace
