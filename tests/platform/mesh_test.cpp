/*
 * Checks generated meshes on the CPU side: whole triangles, unit normals, winding, bounds, the
 * Valid check and the id and version that tell meshes and their changes apart. The builder table
 * runs one body over several shapes and compares their bounds with corners worked out by hand. The
 * last test picks the view camera from a scene that SceneManager builds from a registered
 * function.
 */
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/scene.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Bounds;
using platform::Color;
using platform::Mesh;
using platform::Vec2;
using platform::Vec3;

struct BuilderCase {
    std::string name;
    // Adds one shape to a mesh that is still empty, so the bounds belong to that shape alone.
    std::function<void(Mesh&)> build;
    Vec3 min;
    Vec3 max;
};

void ExpectNear(const Vec3& actual, const Vec3& expected, const std::string& what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " axis " << i;
}

TEST(MeshTest, EveryBuilderMakesWholeTrianglesWithUnitNormalsInsideItsBounds) {
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    // The corners show what each builder measures from. The box takes its centre and full size, so
    // centre (1, 2, 3) with size (2, 4, 6) runs from 0 to (2, 4, 6). The cylinder takes the middle
    // of its base, so its height of 0.71 goes up from y = 0, while the sphere takes its true
    // centre.
    const std::vector<BuilderCase> cases = {
        {"box", [&](Mesh& m) { m.AddBox(Vec3(1, 2, 3), Vec3(2, 4, 6), red); }, Vec3(0, 0, 0), Vec3(2, 4, 6)},
        {"cylinder", [&](Mesh& m) { m.AddCylinder(Vec3(0, 0, 5), 0.5f, 0.71f, 12, red); },
         Vec3(-0.5f, 0, 4.5f), Vec3(0.5f, 0.71f, 5.5f)},
        {"sphere", [&](Mesh& m) { m.AddSphere(Vec3(0, 1, 0), 0.25f, 8, red); }, Vec3(-0.25f, 0.75f, -0.25f),
         Vec3(0.25f, 1.25f, 0.25f)},
        {"flat rect", [&](Mesh& m) { m.AddFlatRect(-1.525f, 1.525f, -10.06f, 10.06f, 0.01f, red); },
         Vec3(-1.525f, 0.01f, -10.06f), Vec3(1.525f, 0.01f, 10.06f)},
        {"ring",
         [&](Mesh& m) { m.AddFlatRing(Vec2(66, 66), Vec2(70, 70), 0, 0, 2 * platform::kPi, 64, red); },
         Vec3(-70, 0, -70), Vec3(70, 0, 70)},
        {"cone band", [&](Mesh& m) { m.AddConeBand(80, 0, 100, 20, 48, red, true); }, Vec3(-100, 0, -100),
         Vec3(100, 20, 100)},
    };
    for (const BuilderCase& c : cases) {
        Mesh mesh;
        c.build(mesh);
        EXPECT_TRUE(mesh.Valid()) << c.name;
        EXPECT_GT(mesh.TriangleCount(), 0u) << c.name;
        for (const Vec3& n : mesh.normals)
            ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << c.name;
        const Bounds bounds = mesh.ComputeBounds();
        ASSERT_FALSE(bounds.empty) << c.name;
        // Round shapes reach their extremes only at some segments: within a few percent.
        for (int i = 0; i < 3; ++i) {
            // Two percent of the extent, so 2.8 for the ring's 140 units, but at least 0.02 so
            // that flat shapes without height get some slack.
            const float tolerance = 0.02f * std::max(1.0f, std::fabs(c.max[i] - c.min[i]));
            EXPECT_NEAR(bounds.min[i], c.min[i], tolerance) << c.name << " min axis " << i;
            EXPECT_NEAR(bounds.max[i], c.max[i], tolerance) << c.name << " max axis " << i;
        }
    }
}

TEST(MeshTest, BoxFacesPointOutwards) {
    Mesh mesh;
    mesh.AddBox(Vec3(0), Vec3(2), Color{});
    // Every face's normal points from the centre towards the face's vertices, and each triangle winds
    // counter-clockwise around it seen from outside.
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vec3 a = mesh.positions[mesh.indices[t]];
        const Vec3 b = mesh.positions[mesh.indices[t + 1]];
        const Vec3 c = mesh.positions[mesh.indices[t + 2]];
        const Vec3 n = mesh.normals[mesh.indices[t]];
        // The box is centred on the origin, so the middle of a triangle, taken as a vector, is
        // also the direction from the centre out to it.
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f), 0.0f);
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << "triangle " << t / 3;
    }
}

// Each copy breaks one rule: an index equal to the vertex count is already one too far, the index
// count must be a multiple of three, and each vertex needs a colour.
TEST(MeshTest, ValidRejectsMismatchedArraysAndIndicesOutOfRange) {
    Mesh mesh;
    mesh.AddBox(Vec3(0), Vec3(1), Color{});
    ASSERT_TRUE(mesh.Valid());
    Mesh badIndex = mesh;
    badIndex.indices.back() = static_cast<uint32_t>(badIndex.positions.size());
    EXPECT_FALSE(badIndex.Valid());
    Mesh partial = mesh;
    partial.indices.pop_back();
    EXPECT_FALSE(partial.Valid());
    Mesh noColours = mesh;
    noColours.colours.pop_back();
    EXPECT_FALSE(noColours.Valid());
    EXPECT_TRUE(Bounds{}.empty);
    EXPECT_EQ(Mesh{}.ComputeBounds().Size(), Vec3(0.0f));
}

TEST(MeshTest, IdsAreUniqueAndChangesAreCounted) {
    Mesh a;
    Mesh b;
    EXPECT_NE(a.id(), b.id());
    const uint32_t before = a.version();
    a.MarkChanged();
    EXPECT_NE(a.version(), before);
    // A copy is drawn from the GPU copy of the original until it changes; a fresh mesh never is.
    auto fresh = std::make_unique<Mesh>();
    // Kept because the mesh is about to be freed: a later mesh may reuse its memory but must not
    // reuse its id.
    const uint64_t freed = fresh->id();
    fresh.reset();
    EXPECT_NE(Mesh{}.id(), freed);
}

TEST(MeshTest, ViewCameraIsTheFirstActiveEnabledOne) {
    platform::SceneManager scenes;
    scenes.RegisterScene("View", [](platform::Scene& scene) {
        // Hidden sits on an object that is made inactive and Off is a disabled component, so
        // Broadcast is the first in creation order that qualifies, with Spare behind it.
        scene.CreateObject("Hidden")->AddComponent<platform::Camera>();
        scene.CreateObject("Off")->AddComponent<platform::Camera>()->SetEnabled(false);
        scene.CreateObject("Broadcast")->AddComponent<platform::Camera>();
        scene.CreateObject("Spare")->AddComponent<platform::Camera>();
        scene.Find("Hidden")->SetActive(false);
        auto* pitch = scene.CreateObject("Pitch");
        pitch->AddComponent<platform::MeshRenderer>(std::make_shared<Mesh>(), Color{});
    });
    // Registering a scene does not build it, so there is no camera to find until LoadScene.
    EXPECT_EQ(platform::FindViewCamera(scenes), nullptr);
    ASSERT_TRUE(scenes.LoadScene("View"));
    platform::Camera* camera = platform::FindViewCamera(scenes);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject().name(), "Broadcast");
    camera->gameObject().SetActive(false);
    ASSERT_NE(platform::FindViewCamera(scenes), nullptr);
    EXPECT_EQ(platform::FindViewCamera(scenes)->gameObject().name(), "Spare");
    ExpectNear(scenes.Active()->Find("Pitch")->Position(), Vec3(0), "pitch");
}

} // namespace
