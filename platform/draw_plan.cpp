#include "platform/draw_plan.h"

#include "platform/game_object.h"
#include "platform/hash.h"
#include "platform/mesh_renderer.h"
#include "platform/scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace platform {

Frustum Frustum::FromMatrix(const Mat4& m) {
    // Rows of the matrix (glm stores columns): each plane is the last row plus or minus another.
    const auto row = [&m](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const Vec4 x = row(0), y = row(1), z = row(2), w = row(3);
    Frustum f;
    f.planes = {w + x, w - x, w + y, w - y, w + z, w - z};
    for (Vec4& plane : f.planes) {
        const float length = glm::length(Vec3(plane));
        if (length > 0.0f) plane /= length;
    }
    return f;
}

bool Frustum::Overlaps(const Bounds& box) const {
    if (box.empty) return false;
    for (const Vec4& plane : planes) {
        // The box's corner furthest along the plane's normal.
        const Vec3 far(plane.x >= 0.0f ? box.max.x : box.min.x, plane.y >= 0.0f ? box.max.y : box.min.y,
                       plane.z >= 0.0f ? box.max.z : box.min.z);
        if (glm::dot(Vec3(plane), far) + plane.w < 0.0f) return false;
    }
    return true;
}

Bounds TransformBounds(const Bounds& local, const Mat4& model) {
    Bounds world;
    if (local.empty) return world;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p((corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
                     (corner & 4) ? local.max.z : local.min.z);
        world.Add(Vec3(model * Vec4(p, 1.0f)));
    }
    return world;
}

namespace {

enum StaticKind { kStaticCasters = 0, kStaticLit = 1, kStaticUnlit = 2 };

// The signature only has to change when anything in it does.
template <typename T>
uint64_t MixValue(uint64_t hash, const T& value) {
    return Fnv1a(&value, sizeof value, hash);
}

MeshInstance MakeInstance(const Mat4& model, const glm::mat3& normal, const Color& tint, bool lit) {
    MeshInstance instance;
    std::memcpy(instance.model.data(), &model[0][0], sizeof(float) * 16);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            instance.normal[static_cast<size_t>(c * 4 + r)] = normal[c][r];
    instance.normal[3] = lit ? 1.0f : 0.0f;
    instance.tint = {tint.r, tint.g, tint.b, tint.a};
    return instance;
}

} // namespace

struct DrawPlan::Item {
    const MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    Mat4 model{1.0f};
    glm::mat3 normal{1.0f};
    Color tint;
    // The mesh's box in the world, worked out once for the culling and the merge's order.
    Bounds world;
    bool lit = true;
    bool casts = true;
};

DrawPlan::DrawPlan() = default;
DrawPlan::~DrawPlan() = default;
DrawPlan::DrawPlan(DrawPlan&&) noexcept = default;
DrawPlan& DrawPlan::operator=(DrawPlan&&) noexcept = default;

const Mesh* DrawPlan::staticCasters() const {
    const Mesh* mesh = staticMeshes_[kStaticCasters].get();
    return mesh && !mesh->indices.empty() ? mesh : nullptr;
}

const Bounds& DrawPlan::LocalBounds(const Mesh& mesh) {
    // Meshes come and go with scenes; a cache grown past any ground's count starts again.
    if (bounds_.size() > 4096) bounds_.clear();
    auto [it, added] = bounds_.try_emplace(mesh.id());
    if (added || it->second.version != mesh.version()) {
        it->second.version = mesh.version();
        it->second.bounds = mesh.ComputeBounds();
    }
    return it->second.bounds;
}

void DrawPlan::MergeStatic(std::vector<Item> items) {
    // Highest first: the layers laid on the ground (the creases on the pitch on the square on the
    // outfield) then hide what lies under them from the depth test before it is shaded, which a phone's
    // fill rate feels over the whole pitch.
    for (Item& item : items)
        item.world = TransformBounds(LocalBounds(*item.mesh), item.model);
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.world.max.y > b.world.max.y; });
    for (auto& mesh : staticMeshes_) {
        if (!mesh) mesh = std::make_unique<Mesh>();
        mesh->positions.clear();
        mesh->normals.clear();
        mesh->colours.clear();
        mesh->indices.clear();
        mesh->MarkChanged();
    }
    for (const Item& item : items) {
        const StaticKind kind = !item.lit ? kStaticUnlit : item.casts ? kStaticCasters : kStaticLit;
        Mesh& into = *staticMeshes_[kind];
        const auto base = static_cast<uint32_t>(into.positions.size());
        const Mesh& from = *item.mesh;
        for (size_t i = 0; i < from.positions.size(); ++i) {
            into.positions.push_back(Vec3(item.model * Vec4(from.positions[i], 1.0f)));
            const Vec3 n = item.normal * from.normals[i];
            const float length = glm::length(n);
            into.normals.push_back(length > 0.0f ? n / length : n);
            const Color& c = from.colours[i];
            into.colours.push_back(
                {c.r * item.tint.r, c.g * item.tint.g, c.b * item.tint.b, c.a * item.tint.a});
        }
        for (const uint32_t index : from.indices)
            into.indices.push_back(base + index);
    }
    ++staticVersion_;
}

void DrawPlan::Gather(SceneManager& scenes, const Frustum& view, const Frustum& light) {
    moving_.clear();
    statics_.clear();
    uint64_t signature = kFnv1aOffset;
    scenes.ForEachScene([&](Scene& scene) {
        for (const MeshRenderer* renderer : scene.FindObjectsOfType<MeshRenderer>()) {
            const Mesh* mesh = renderer->mesh();
            if (!mesh || mesh->indices.empty() || !renderer->IsActiveAndEnabled()) continue;
            if (!mesh->Valid()) continue;
            Item item;
            item.renderer = renderer;
            item.mesh = mesh;
            item.model = renderer->gameObject().LocalToWorld();
            const glm::mat3 linear(item.model);
            const float det = glm::determinant(linear);
            if (!(std::fabs(det) > 1e-12f) || !std::isfinite(det)) continue; // flattened to nothing
            item.normal = glm::transpose(glm::inverse(linear));
            item.tint = renderer->colour();
            item.lit = renderer->lit();
            item.casts = item.lit && renderer->castsShadow();
            if (renderer->isStatic()) {
                signature = MixValue(signature, renderer);
                signature = MixValue(signature, mesh->id());
                signature = MixValue(signature, mesh->version());
                signature = MixValue(signature, item.model);
                signature = MixValue(signature, item.tint);
                signature =
                    MixValue(signature, static_cast<int>(item.lit) * 2 + static_cast<int>(item.casts));
                statics_.push_back(item);
            } else {
                item.world = TransformBounds(LocalBounds(*mesh), item.model);
                moving_.push_back(item);
            }
        }
    });
    staticCount_ = static_cast<int>(statics_.size());
    if (signature != staticSignature_ || staticVersion_ == 0) {
        staticSignature_ = signature;
        MergeStatic(statics_);
    }

    instances_.clear();
    viewRuns_.clear();
    shadowRuns_.clear();
    culled_ = 0;
    // The identity copies the merged static meshes are drawn with: lit, then unlit.
    instances_.push_back(MakeInstance(Mat4(1.0f), glm::mat3(1.0f), Color{}, true));
    instances_.push_back(MakeInstance(Mat4(1.0f), glm::mat3(1.0f), Color{}, false));

    // One run per mesh; the order within a mesh is the scene's, so a frame is drawn the same way each time.
    std::stable_sort(moving_.begin(), moving_.end(),
                     [](const Item& a, const Item& b) { return a.mesh->id() < b.mesh->id(); });
    const auto addRuns = [&](std::vector<InstanceRun>& runs, auto&& keep) {
        for (const Item& item : moving_) {
            if (!keep(item)) continue;
            const auto index = static_cast<uint32_t>(instances_.size());
            instances_.push_back(MakeInstance(item.model, item.normal, item.tint, item.lit));
            if (!runs.empty() && runs.back().mesh == item.mesh &&
                runs.back().first + runs.back().count == index)
                ++runs.back().count;
            else
                runs.push_back({item.mesh, index, 1u});
        }
    };
    // The players first, as they stand in front of the ground, and the sky last, behind everything: the
    // depth test then spares the pixels they hide.
    addRuns(viewRuns_, [&](const Item& item) {
        const bool inside = view.Overlaps(item.world);
        if (!inside) ++culled_;
        return inside;
    });
    for (int kind : {kStaticCasters, kStaticLit, kStaticUnlit}) {
        const Mesh* mesh = staticMeshes_[static_cast<size_t>(kind)].get();
        if (mesh && !mesh->indices.empty()) viewRuns_.push_back({mesh, kind == kStaticUnlit ? 1u : 0u, 1u});
    }
    addRuns(shadowRuns_, [&](const Item& item) { return item.casts && light.Overlaps(item.world); });
}

} // namespace platform
