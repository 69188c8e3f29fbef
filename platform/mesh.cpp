/*
 * Builds triangle meshes from simple shapes and finds the camera to view a scene with. The
 * builders share one step that adds an entry to each of the three vertex arrays, then append
 * indices counted from where their own vertices began, so they can be called in any sequence on
 * one mesh. Angles run from +z towards +x. Bounds and validity are read from the arrays at the
 * call, with nothing cached.
 */
#include "platform/mesh.h"

#include "platform/camera.h"
#include "platform/mesh_renderer.h"
#include "platform/scene.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform {
namespace {

// Counts up from 1, so 0 is not handed out until the 64-bit counter wraps. Relaxed order is
// enough: threads need distinct numbers, and no other data is published through the counter.
uint64_t NextMeshId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Vec3 Around(float radius, float angle, float y) {
    return Vec3(std::sin(angle) * radius, y, std::cos(angle) * radius);
}

} // namespace

void Bounds::Add(const Vec3& point) {
    // The first point replaces the zero corners instead of widening them. Otherwise points at x =
    // 5 and x = 7 would give a box from 0 to 7 rather than 5 to 7.
    if (empty) {
        min = max = point;
        empty = false;
        return;
    }
    min = glm::min(min, point);
    max = glm::max(max, point);
}

Mesh::Mesh() : id_(NextMeshId()) {}

Bounds Mesh::ComputeBounds() const {
    Bounds bounds;
    for (const Vec3& p : positions)
        bounds.Add(p);
    return bounds;
}

bool Mesh::Valid() const {
    // Sizes are compared first because the index check below measures against positions alone. An
    // empty mesh passes: all sizes are 0 and there is no index to fail.
    if (normals.size() != positions.size() || colours.size() != positions.size()) return false;
    if (indices.size() % 3 != 0) return false;
    const size_t count = positions.size();
    return std::all_of(indices.begin(), indices.end(), [count](uint32_t i) { return i < count; });
}

uint32_t Mesh::AddVertex(const Vec3& position, const Vec3& normal, Color colour) {
    positions.push_back(position);
    normals.push_back(normal);
    colours.push_back(colour);
    return static_cast<uint32_t>(positions.size() - 1);
}

void Mesh::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal,
                   Color colour) {
    // Four vertices of its own, even where quads meet, keep the given normal constant over the
    // face. With i = 8 the triangles are 8, 9, 10 and 8, 10, 11, split along a-c.
    const uint32_t i = AddVertex(a, normal, colour);
    AddVertex(b, normal, colour);
    AddVertex(c, normal, colour);
    AddVertex(d, normal, colour);
    indices.insert(indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void Mesh::AddBox(const Vec3& centre, const Vec3& size, Color colour) {
    const Vec3 h = size * 0.5f;
    const Vec3 lo = centre - h;
    const Vec3 hi = centre + h;
    // +x, -x, +y, -y, +z, -z.
    AddQuad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {1, 0, 0},
            colour);
    AddQuad({lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}, {-1, 0, 0},
            colour);
    AddQuad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {0, 1, 0},
            colour);
    AddQuad({lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {0, -1, 0},
            colour);
    AddQuad({hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, {0, 0, 1},
            colour);
    AddQuad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, {0, 0, -1},
            colour);
}

void Mesh::AddCylinder(const Vec3& base, float radius, float height, int segments, Color colour) {
    segments = std::max(segments, 3);
    const float step = 2.0f * kPi / static_cast<float>(segments);
    // Caps and side meet at the same points but need different normals, so they share no vertices.
    // Eight segments give 2 + 8 * 8 = 66 vertices and 32 triangles.
    const uint32_t topCentre = AddVertex(base + Vec3(0, height, 0), {0, 1, 0}, colour);
    const uint32_t bottomCentre = AddVertex(base, {0, -1, 0}, colour);
    for (int s = 0; s < segments; ++s) {
        const float a0 = step * static_cast<float>(s);
        const float a1 = step * static_cast<float>(s + 1);
        const Vec3 p0 = base + Around(radius, a0, 0.0f);
        const Vec3 p1 = base + Around(radius, a1, 0.0f);
        const Vec3 up(0, height, 0);
        const uint32_t i = AddVertex(p0, Around(1.0f, a0, 0.0f), colour);
        AddVertex(p1, Around(1.0f, a1, 0.0f), colour);
        AddVertex(p1 + up, Around(1.0f, a1, 0.0f), colour);
        AddVertex(p0 + up, Around(1.0f, a0, 0.0f), colour);
        indices.insert(indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
        const uint32_t t = AddVertex(p0 + up, {0, 1, 0}, colour);
        AddVertex(p1 + up, {0, 1, 0}, colour);
        indices.insert(indices.end(), {topCentre, t, t + 1});
        const uint32_t b = AddVertex(p0, {0, -1, 0}, colour);
        AddVertex(p1, {0, -1, 0}, colour);
        indices.insert(indices.end(), {bottomCentre, b + 1, b});
    }
}

void Mesh::AddSphere(const Vec3& centre, float radius, int bands, Color colour) {
    bands = std::max(bands, 3);
    const int rings = bands;
    const int sectors = bands * 2;
    const auto first = static_cast<uint32_t>(positions.size());
    // Both loops run one past the end: the last column repeats the first so the seam closes, and
    // each pole is a whole row of coinciding points. With bands = 3 that is 4 rows of 7, or 28
    // vertices.
    for (int r = 0; r <= rings; ++r) {
        const float polar = kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= sectors; ++s) {
            const float azimuth = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sectors);
            const Vec3 n(std::sin(polar) * std::sin(azimuth), std::cos(polar),
                         std::sin(polar) * std::cos(azimuth));
            AddVertex(centre + n * radius, n, colour);
        }
    }
    const auto row = static_cast<uint32_t>(sectors + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
        for (uint32_t s = 0; s < static_cast<uint32_t>(sectors); ++s) {
            const uint32_t a = first + r * row + s;
            const uint32_t b = a + row;
            indices.insert(indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
}

void Mesh::AddFlatRect(float x0, float x1, float z0, float z1, float y, Color colour) {
    AddQuad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, {0, 1, 0}, colour);
}

void Mesh::AddFlatRing(Vec2 inner, Vec2 outer, float y, float a0, float a1, int segments, Color colour) {
    segments = std::max(segments, 1);
    const float step = (a1 - a0) / static_cast<float>(segments);
    for (int s = 0; s < segments; ++s) {
        const float b0 = a0 + step * static_cast<float>(s);
        const float b1 = b0 + step;
        const auto at = [y](Vec2 radii, float angle) {
            return Vec3(std::sin(angle) * radii.x, y, std::cos(angle) * radii.y);
        };
        AddQuad(at(inner, b0), at(outer, b0), at(outer, b1), at(inner, b1), {0, 1, 0}, colour);
    }
}

void Mesh::AddConeBand(float bottomRadius, float bottomY, float topRadius, float topY, int segments,
                       Color colour, bool facingIn) {
    segments = std::max(segments, 3);
    const float step = 2.0f * kPi / static_cast<float>(segments);
    // The slope's normal in the (radial, y) plane, pointing away from the axis; flipped to face in.
    Vec2 slope(topRadius - bottomRadius, topY - bottomY);
    // Turning (dr, dy) a quarter clockwise gives (dy, -dr). From radius 10 at height 0 to radius
    // 14 at height 3 the slope is (4, 3) and the result (0.6, -0.8); facing in it is (-0.6, 0.8),
    // up and towards the axis.
    Vec2 outward = glm::normalize(Vec2(slope.y, -slope.x));
    if (facingIn) outward = -outward;
    for (int s = 0; s < segments; ++s) {
        const float a0 = step * static_cast<float>(s);
        const float a1 = a0 + step;
        const Vec3 n = Around(outward.x, (a0 + a1) * 0.5f, outward.y);
        AddQuad(Around(bottomRadius, a0, bottomY), Around(bottomRadius, a1, bottomY),
                Around(topRadius, a1, topY), Around(topRadius, a0, topY), n, colour);
    }
}

Camera* FindViewCamera(SceneManager& scenes) {
    Camera* found = nullptr;
    scenes.ForEachScene([&found](Scene& scene) {
        // Returning from the callback ends one scene's visit, not the walk, so this test keeps a
        // camera found in an earlier scene from being replaced.
        if (found) return;
        for (Camera* camera : scene.FindObjectsOfType<Camera>())
            if (camera->IsActiveAndEnabled()) {
                found = camera;
                return;
            }
    });
    return found;
}

} // namespace platform
