#pragma once

#include "platform/math.h"
#include "platform/ui.h"

#include <cstdint>
#include <vector>

namespace platform {

// Axis-aligned box of a mesh's positions; empty until a point is added.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    bool empty = true;

    void Add(const Vec3& point);
    Vec3 Size() const { return empty ? Vec3(0.0f) : max - min; }
    Vec3 Centre() const { return empty ? Vec3(0.0f) : (min + max) * 0.5f; }
};

// Triangles made in code: one position, normal and colour per vertex, counter-clockwise seen from outside
// in a right-handed frame (the renderer draws both faces, so winding only matters for the normals).
// Each mesh has a process-wide id that the renderer keys its GPU copy on, so a mesh freed and another made
// at the same address is never drawn with the old buffers; changing a mesh after it was first drawn needs
// MarkChanged().
class Mesh {
public:
    Mesh();

    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Color> colours;
    std::vector<uint32_t> indices;

    uint64_t id() const { return id_; }
    uint32_t version() const { return version_; }
    void MarkChanged() { ++version_; }

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    Bounds ComputeBounds() const;
    // True when the arrays agree: as many normals and colours as positions, whole triangles, every index in
    // range. The renderer skips a mesh that is not.
    bool Valid() const;

    // Builders: each appends to the mesh, so one mesh can hold a whole part of a scene.
    // A box of `size` centred on `centre`, its faces flat-shaded.
    void AddBox(const Vec3& centre, const Vec3& size, Color colour);
    // An upright cylinder standing on `base`, capped at both ends.
    void AddCylinder(const Vec3& base, float radius, float height, int segments, Color colour);
    // A sphere of latitude and longitude bands.
    void AddSphere(const Vec3& centre, float radius, int bands, Color colour);
    // A flat quad facing up (+y) at height `y` over the rectangle [x0, x1] x [z0, z1].
    void AddFlatRect(float x0, float x1, float z0, float z1, float y, Color colour);
    // A flat ring facing up at height `y` between two ellipses centred on the origin, from angle a0 to a1
    // (radians, measured from +z towards +x); radii are (x, z) semi-axes.
    void AddFlatRing(Vec2 inner, Vec2 outer, float y, float a0, float a1, int segments, Color colour);
    // A band of a cone round the y axis: the ring of `bottomRadius` at `bottomY` joined to the ring of
    // `topRadius` at `topY`, facing the axis when `facingIn` (terraces seen from the middle).
    void AddConeBand(float bottomRadius, float bottomY, float topRadius, float topY, int segments,
                     Color colour, bool facingIn);
    // One flat quad a-b-c-d with the given normal.
    void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal,
                 Color colour);

private:
    uint32_t AddVertex(const Vec3& position, const Vec3& normal, Color colour);

    uint64_t id_;
    uint32_t version_ = 0;
};

} // namespace platform
