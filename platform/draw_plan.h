#pragma once

#include "platform/math.h"
#include "platform/mesh.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

class MeshRenderer;
class SceneManager;

// The six planes of a view volume, each facing inwards (a point p is inside a plane when
// dot(plane.xyz, p) + plane.w >= 0).
struct Frustum {
    std::array<Vec4, 6> planes{};

    // From a perspective or orthographic view-projection whose clip depth runs from -1 to 1.
    static Frustum FromMatrix(const Mat4& viewProjection);
    // False only when the box lies wholly outside one plane: a box near a corner may pass though it is
    // outside, which costs one needless draw and never a missing one.
    bool Overlaps(const Bounds& box) const;
};

// The box round a local box once moved by `model` (its eight corners transformed).
Bounds TransformBounds(const Bounds& local, const Mat4& model);

// One drawn copy of a mesh, as the GPU reads it: the world matrix, the three columns of the normal matrix
// (the first column's w carries 1 for a lit copy, 0 for one shown in its own colours) and the tint.
struct MeshInstance {
    std::array<float, 16> model{};
    std::array<float, 12> normal{};
    std::array<float, 4> tint{};
};
static_assert(sizeof(MeshInstance) == 32 * sizeof(float));

// A mesh drawn once for `count` consecutive instances from `first`.
struct InstanceRun {
    const Mesh* mesh = nullptr;
    uint32_t first = 0;
    uint32_t count = 0;
};

// What the 3D view draws in a frame, arranged so that a renderer needs one call per mesh, not one per
// object: the players' limbs share a few meshes, so a whole side is drawn in a call per body part.
//
// Renderers marked static (the stadium, the boards, the pitch) are merged into a few meshes in world space,
// their tints baked into the vertex colours, and merged again only when one of them changes (moved,
// recoloured, shown or hidden, given another mesh). The static meshes that cast shadows are kept apart, so
// that the sun's map takes them in one call.
//
// Copies outside the view are left out of the view's runs; casters outside the sun's volume out of the
// shadow runs. The plan reads the scenes only: it holds no GPU objects and runs headless.
class DrawPlan {
public:
    DrawPlan();
    ~DrawPlan();
    DrawPlan(DrawPlan&&) noexcept;
    DrawPlan& operator=(DrawPlan&&) noexcept;

    // Gathers every enabled mesh renderer on an active object of the loaded and persistent scenes.
    void Gather(SceneManager& scenes, const Frustum& view, const Frustum& light);

    // Every instance of the frame: the view's runs index the first part, the shadow runs the rest.
    const std::vector<MeshInstance>& instances() const { return instances_; }
    // The view's draws: one run per moving mesh, then the static merged meshes.
    const std::vector<InstanceRun>& viewRuns() const { return viewRuns_; }
    // Moving shadow casters, one run per mesh.
    const std::vector<InstanceRun>& shadowRuns() const { return shadowRuns_; }
    // The merged static shadow casters, drawn with the identity instance at index 0; null when none.
    const Mesh* staticCasters() const;
    // Changes whenever the static meshes are merged anew.
    uint64_t staticVersion() const { return staticVersion_; }

    // Copies the view left out this frame, and static renderers merged.
    int culled() const { return culled_; }
    int staticRenderers() const { return staticCount_; }

private:
    struct Item;
    struct StaticBatch;

    void MergeStatic(std::vector<Item> items);
    const Bounds& LocalBounds(const Mesh& mesh);

    std::vector<MeshInstance> instances_;
    std::vector<InstanceRun> viewRuns_;
    std::vector<InstanceRun> shadowRuns_;
    std::vector<Item> moving_;
    std::vector<Item> statics_;
    // Lit and casting, lit only, unlit: the merged static meshes.
    std::array<std::unique_ptr<Mesh>, 3> staticMeshes_;
    uint64_t staticSignature_ = 0;
    uint64_t staticVersion_ = 0;
    int culled_ = 0;
    int staticCount_ = 0;

    struct CachedBounds {
        uint32_t version = 0;
        Bounds bounds;
    };
    std::unordered_map<uint64_t, CachedBounds> bounds_;
};

} // namespace platform
