/*
 * Decides which colliders touch and answers ray and overlap queries; it detects and reports, and
 * moves no object itself. A collider registers when it awakes and gets a rising serial, and the
 * collider list and the contact list both stay sorted by serial, so lookups are binary searches.
 * Queries and Step() turn a collider's settings and pose into a world-space shape, cached on the
 * collider, and hand it to pairwise overlap or ray tests. Step() compares the pairs touching now
 * with those of the previous step, queues exits and enters, then sends them to components.
 * Handlers may destroy colliders in the middle of this, so events carry serials rather than
 * pointers and are resolved again at delivery.
 */
#include "platform/physics.h"

#include "platform/current.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>

namespace platform {
namespace {
constexpr std::string_view kTag = "physics";
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Guards divisions against vanishing values. It is compared with lengths in some places and with
// squared lengths in others, so the smallest accepted length differs: a segment is treated as a
// point below about 1e-6 units, since its squared length is what is tested.
constexpr float kTiny = 1e-12f;

// ---- Layer names ------------------------------------------------------------------------------------------

std::array<std::string, 32>& LayerNames() {
    // One table for the whole process, built on first use: layer names are shared by all worlds,
    // while the ignored layer pairs belong to one world.
    static std::array<std::string, 32> names;
    return names;
}

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float MaxOf(float a, float b, float c) {
    return std::max(a, std::max(b, c));
}
} // namespace

// ---- Shapes in world space --------------------------------------------------------------------------------

namespace detail {
// The shape of a collider at its object's pose now. False (reported once) when its settings make no shape.
bool ShapeOf(const Collider& collider, WorldShape& out) {
    const GameObject& object = collider.gameObject();
    // The caller may pass a cached shape that was filled before, so every field goes back to its
    // default first and nothing of an earlier pose or size survives.
    out = WorldShape{};
    out.kind = collider.shape();
    if (out.kind == ColliderShape::Plane) {
        out.center = object.Position();
        out.axes[1] = glm::normalize(object.Up());
        // A plane has no size, so its bound is infinite. That is why planes return from this
        // branch, ahead of the finite-bound check at the end, and why the overlap and ray tests
        // keep them away from bounding spheres.
        out.bound = kInfinity;
        if (Finite(out.center) && Finite(out.axes[1])) return true;
        if (!collider.reportedBadShape_)
            LogWarning(kTag, "plane on '", object.name(), "' has a pose that is not finite");
        collider.reportedBadShape_ = true;
        return false;
    }
    const Mat4 m = object.LocalToWorld();
    float scale[3];
    Vec3 axes[3];
    for (int k = 0; k < 3; ++k) {
        const Vec3 column(m[k]);
        // The columns of the world matrix are the object's axes with scale included: the length is
        // the scale and the rest is the direction. An axis scaled to nothing has no direction, so
        // the plain unit axis stands in; dividing would give values that are not finite. The tiny
        // scale itself is kept, so a box simply becomes flat along that axis.
        scale[k] = glm::length(column);
        axes[k] = scale[k] > kTiny ? column / scale[k] : Vec3(k == 0, k == 1, k == 2);
    }
    switch (out.kind) {
    case ColliderShape::Box: {
        const auto& box = static_cast<const BoxCollider&>(collider);
        out.center = Vec3(m * Vec4(box.center, 1.0f));
        for (int k = 0; k < 3; ++k) {
            out.axes[k] = axes[k];
            // Half extents take the absolute size, so a negative size gives the same box as a
            // positive one. With size 2 and scale 3 the half extent is 0.5 * 2 * 3 = 3.
            out.half[k] = 0.5f * std::fabs(box.size[k]) * scale[k];
        }
        out.bound = glm::length(out.half);
        break;
    }
    case ColliderShape::Sphere: {
        const auto& sphere = static_cast<const SphereCollider&>(collider);
        out.center = Vec3(m * Vec4(sphere.center, 1.0f));
        // A sphere stays a sphere under uneven scale: the largest of the three scales applies, so
        // radius 0.5 under scale (1, 2, 1) becomes 1.
        out.radius = std::fabs(sphere.radius) * MaxOf(scale[0], scale[1], scale[2]);
        out.bound = out.radius;
        break;
    }
    case ColliderShape::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        if (capsule.direction < 0 || capsule.direction > 2) {
            if (!collider.reportedBadShape_)
                LogWarning(kTag, "capsule on '", object.name(), "' has direction ", capsule.direction,
                           " (0, 1 or 2); it takes no part");
            collider.reportedBadShape_ = true;
            return false;
        }
        const int d = capsule.direction;
        out.center = Vec3(m * Vec4(capsule.center, 1.0f));
        // The radius follows the larger scale of the two axes across the capsule; for direction 1
        // those are axes 2 and 0.
        out.radius = std::fabs(capsule.radius) * std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]);
        // The height includes both round ends, so the radius is taken off to get the inner
        // segment. Height 2 and radius 0.5 at scale 1 leave a half segment of 0.5 and a bound of
        // 1. When the height is no more than twice the radius the segment shrinks to a point and
        // the capsule acts as a sphere.
        const float halfSegment = std::max(0.0f, 0.5f * std::fabs(capsule.height) * scale[d] - out.radius);
        out.p0 = out.center - axes[d] * halfSegment;
        out.p1 = out.center + axes[d] * halfSegment;
        out.bound = halfSegment + out.radius;
        break;
    }
    case ColliderShape::Plane:
        break;
    }
    if (Finite(out.center) && std::isfinite(out.bound)) return true;
    if (!collider.reportedBadShape_)
        LogWarning(kTag, "collider on '", object.name(),
                   "' has a size or pose that is not finite; it takes no part");
    // Stays set from here on, so a collider with bad settings logs one warning instead of one for
    // each step or query that meets it.
    collider.reportedBadShape_ = true;
    return false;
}

const WorldShape* CachedShapeOf(const Collider& collider) {
    // Planes are read from the rotations of the chain rather than the matrix: they are few, and made anew.
    if (collider.shape() == ColliderShape::Plane) {
        collider.cachedPoseVersion_ = 0;
        collider.cachedUsable_ = ShapeOf(collider, collider.cachedShape_);
        return collider.cachedUsable_ ? &collider.cachedShape_ : nullptr;
    }
    // Fields the shape kind does not use keep their defaults, so they compare equal next time and
    // cannot cause a rebuild.
    ShapeSettings settings;
    switch (collider.shape()) {
    case ColliderShape::Box: {
        const auto& box = static_cast<const BoxCollider&>(collider);
        settings.center = box.center;
        settings.size = box.size;
        break;
    }
    case ColliderShape::Sphere: {
        const auto& sphere = static_cast<const SphereCollider&>(collider);
        settings.center = sphere.center;
        settings.radius = sphere.radius;
        break;
    }
    case ColliderShape::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        settings.center = capsule.center;
        settings.radius = capsule.radius;
        settings.height = capsule.height;
        settings.direction = capsule.direction;
        break;
    }
    case ColliderShape::Plane:
        break;
    }
    // Compared bit for bit: the same bits make the same shape (a setting that is not a number included).
    const uint64_t version = collider.gameObject().WorldMatrixVersion();
    // Rebuilds when either the object's world matrix version or a setting has changed. The
    // settings are public fields that can be written without notice, so comparing them is the way
    // a change is noticed. An unusable result is cached too, and is not tried again until
    // something changes.
    if (version != collider.cachedPoseVersion_ ||
        std::memcmp(&settings, &collider.cachedSettings_, sizeof settings) != 0) {
        collider.cachedUsable_ = ShapeOf(collider, collider.cachedShape_);
        collider.cachedSettings_ = settings;
        collider.cachedPoseVersion_ = version;
    }
    return collider.cachedUsable_ ? &collider.cachedShape_ : nullptr;
}
} // namespace detail

namespace {
using detail::CachedShapeOf;
using detail::WorldShape;

// ---- Closest points ---------------------------------------------------------------------------------------

Vec3 ClosestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment without length has no direction to project on, so its first end is the answer;
    // this also avoids dividing by zero.
    if (len2 <= kTiny) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Clamps the point's coordinate along each box axis to the half extents. With half extents (1, 1,
// 1) the local point (3, 0.5, -2) gives (1, 0.5, -1). A point inside the box comes back as itself,
// up to rounding, and SphereBoxTouch relies on that to recognise a centre that is inside.
Vec3 ClosestOnBox(const Vec3& p, const WorldShape& box) {
    const Vec3 d = p - box.center;
    Vec3 q = box.center;
    for (int k = 0; k < 3; ++k)
        q += box.axes[k] * std::clamp(glm::dot(d, box.axes[k]), -box.half[k], box.half[k]);
    return q;
}

// Closest points of segments p1-q1 and p2-q2.
void ClosestSegmentSegment(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, Vec3& c1,
                           Vec3& c2) {
    // Writes the points as p1 + d1 * s and p2 + d2 * t and finds the s and t in [0, 1] that bring
    // them closest. A segment of no length is handled as a point, because its squared length would
    // otherwise be a divisor.
    const Vec3 d1 = q1 - p1;
    const Vec3 d2 = q2 - p2;
    const Vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= kTiny && e <= kTiny) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel segments: any s will do, start from the first end.
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            // The best t for the chosen s. If it falls off the second segment it is held at that
            // end and s is solved again for that end; keeping the old s could give a point that is
            // not the closest. For (0,0,0)-(4,0,0) and (1,1,0)-(1,3,0), s is 0.25 and t is -0.5,
            // held at 0, and s comes out at 0.25 again: the points are (1,0,0) and (1,1,0).
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// ---- Overlap of two shapes: the normal points from the second shape toward the first ---------------------

struct Touching {
    Vec3 point{0.0f};
    // Unit length. The upward default is also the direction SpheresTouch falls back on when two
    // centres coincide.
    Vec3 normal{0.0f, 1.0f, 0.0f};
};

bool SpheresTouch(const Vec3& c1, float r1, const Vec3& c2, float r2, Touching& out) {
    const Vec3 d = c1 - c2;
    const float dist2 = glm::dot(d, d);
    const float sum = r1 + r2;
    // Compares squares, so a miss costs no square root. Spheres that just meet count as touching.
    if (dist2 > sum * sum) return false;
    const float dist = std::sqrt(dist2);
    out.normal = dist > 1e-6f ? d / dist : Vec3(0, 1, 0);
    // Halfway between the two facing surface points. For unit spheres at x = 0 and x = 1.5 the
    // normal is -x, the surface points are x = 1 and x = 0.5, and the contact point is x = 0.75.
    out.point = 0.5f * ((c1 - out.normal * r1) + (c2 + out.normal * r2));
    return true;
}

bool SphereBoxTouch(const Vec3& c, float r, const WorldShape& box, Touching& out) {
    const Vec3 q = ClosestOnBox(c, box);
    const Vec3 d = c - q;
    const float dist2 = glm::dot(d, d);
    if (dist2 > r * r) return false;
    // With the centre outside, the line from the nearest box point to the centre is the normal.
    // When the two practically coincide that line has no usable direction, and the faces have to
    // decide instead.
    if (dist2 > 1e-12f) {
        out.normal = d / std::sqrt(dist2);
        out.point = q;
        return true;
    }
    // The centre is inside the box: out through the nearest face.
    const Vec3 local = c - box.center;
    int best = 0;
    float bestDepth = kInfinity;
    for (int k = 0; k < 3; ++k) {
        // Depth below the pair of faces on this axis; the smallest depth is the shortest way out.
        // In a box of half extents (1, 1, 1), a centre at local (0.8, 0, 0) has depths 0.2, 1 and
        // 1, so the normal is +x and the contact point lies on the face at x = 1.
        const float depth = box.half[k] - std::fabs(glm::dot(local, box.axes[k]));
        if (depth < bestDepth) {
            bestDepth = depth;
            best = k;
        }
    }
    const float side = glm::dot(local, box.axes[best]) >= 0.0f ? 1.0f : -1.0f;
    out.normal = box.axes[best] * side;
    out.point = c + out.normal * bestDepth;
    return true;
}

bool CapsuleBoxTouch(const WorldShape& capsule, const WorldShape& box, Touching& out) {
    // The distance from a point of the segment to the box is convex along the segment, so a golden-section
    // search finds the point of the segment nearest the box.
    auto distance2 = [&](float t) {
        const Vec3 p = glm::mix(capsule.p0, capsule.p1, t);
        const Vec3 d = p - ClosestOnBox(p, box);
        return glm::dot(d, d);
    };
    constexpr float kRatio = 0.618033988749895f;
    float lo = 0.0f;
    float hi = 1.0f;
    float x1 = hi - kRatio * (hi - lo);
    float x2 = lo + kRatio * (hi - lo);
    float f1 = distance2(x1);
    float f2 = distance2(x2);
    for (int i = 0; i < 40; ++i) {
        // Drops the part of the interval that cannot hold the minimum. The golden ratio lets one
        // of the two inner samples serve again, so a round costs one new distance. On a tie the
        // lower part is kept, so equally near points drift toward p0.
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kRatio * (hi - lo);
            f1 = distance2(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kRatio * (hi - lo);
            f2 = distance2(x2);
        }
    }
    // Forty rounds shrink the interval to about 4e-9 of the segment, which is finer than a float
    // can use. The capsule is then a sphere at the point found, so the normal and contact point
    // follow the sphere's rules.
    return SphereBoxTouch(glm::mix(capsule.p0, capsule.p1, 0.5f * (lo + hi)), capsule.radius, box, out);
}

// Half the length of the box's shadow on a unit axis. Two boxes are apart along an axis when the
// distance between their centres exceeds the sum of their two values.
float BoxExtentAlong(const WorldShape& box, const Vec3& axis) {
    return box.half.x * std::fabs(glm::dot(box.axes[0], axis)) +
           box.half.y * std::fabs(glm::dot(box.axes[1], axis)) +
           box.half.z * std::fabs(glm::dot(box.axes[2], axis));
}

// Separating axes: the 3 + 3 face normals and the 9 edge cross products.
bool BoxesTouch(const WorldShape& a, const WorldShape& b, Touching& out) {
    const Vec3 between = a.center - b.center;
    float leastOverlap = kInfinity;
    Vec3 leastAxis(0, 1, 0);
    auto test = [&](Vec3 axis) {
        const float len2 = glm::dot(axis, axis);
        if (len2 < 1e-8f) return true; // parallel edges: the face axes decide
        // Cross products of tilted edges are shorter than 1. Without unit length the overlaps of
        // different axes could not be compared when picking the least one.
        axis /= std::sqrt(len2);
        const float reach = BoxExtentAlong(a, axis) + BoxExtentAlong(b, axis);
        const float distance = std::fabs(glm::dot(between, axis));
        if (distance > reach) return false;
        // The axis with the least overlap becomes the normal, turned to point from b toward a. For
        // unit cubes whose centres are 0.8 apart along x, the overlap is 0.2 on x and 1 on y and
        // z, so the normal lies along x.
        if (reach - distance < leastOverlap) {
            leastOverlap = reach - distance;
            leastAxis = glm::dot(between, axis) >= 0.0f ? axis : -axis;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(a.axes[i]) || !test(b.axes[i])) return false;
    // Face axes alone miss boxes that pass each other edge to edge, so the nine edge pairs are
    // tested too. Leaving at the first gap is enough to prove that the boxes are apart.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(glm::cross(a.axes[i], b.axes[j]))) return false;
    out.normal = leastAxis;
    // Alternating projections onto two convex sets that meet settle on a point common to both.
    Vec3 p = 0.5f * (a.center + b.center);
    // The last projection is onto a, so the reported point lies in a and, after six rounds, in or
    // near b.
    for (int i = 0; i < 6; ++i)
        p = ClosestOnBox(ClosestOnBox(p, b), a);
    out.point = p;
    return true;
}

// The plane is a solid half space: a shape counts as touching when its lowest part is on or below
// the surface, however deep it has sunk. The contact point is the lowest centre, end or corner
// dropped straight onto the surface.
bool PlaneTouch(const WorldShape& shape, const WorldShape& plane, Touching& out) {
    const Vec3 n = plane.axes[1];
    auto height = [&](const Vec3& p) { return glm::dot(p - plane.center, n); };
    Vec3 deepest = shape.center;
    float reach = 0.0f;
    switch (shape.kind) {
    case ColliderShape::Sphere:
        deepest = shape.center;
        reach = shape.radius;
        break;
    case ColliderShape::Capsule: {
        const float h0 = height(shape.p0);
        const float h1 = height(shape.p1);
        // A capsule lying level touches along its whole length, so its middle is used; otherwise
        // rounding would make the contact jump between the two ends.
        deepest = std::fabs(h0 - h1) < 1e-6f ? shape.center : (h0 < h1 ? shape.p0 : shape.p1);
        reach = shape.radius;
        break;
    }
    case ColliderShape::Box:
        deepest = shape.center;
        // Steps along each axis in the direction that goes down, which ends at the lowest corner.
        // That corner is on the surface of the box, so reach stays 0.
        for (int k = 0; k < 3; ++k)
            deepest -= shape.axes[k] * (shape.half[k] * (glm::dot(shape.axes[k], n) >= 0 ? 1.0f : -1.0f));
        break;
    case ColliderShape::Plane:
        return false;
    }
    const float h = height(deepest);
    if (h > reach) return false;
    out.normal = n;
    out.point = deepest - n * h;
    return true;
}

// Orders the kinds so that Touch handles a pair in one order only. A new kind needs a place here
// as well as in the switches of Touch.
int Rank(ColliderShape kind) {
    switch (kind) {
    case ColliderShape::Sphere:
        return 0;
    case ColliderShape::Capsule:
        return 1;
    case ColliderShape::Box:
        return 2;
    case ColliderShape::Plane:
        return 3;
    }
    return 3;
}

bool Touch(const WorldShape& s1, const WorldShape& s2, Touching& out) {
    if (Rank(s1.kind) > Rank(s2.kind)) {
        // One swap puts the pair in rank order, so the recursion goes no deeper. The swapped
        // call's normal points toward s2, and turning it round keeps the promise that it points
        // from the second shape toward the first.
        if (!Touch(s2, s1, out)) return false;
        out.normal = -out.normal;
        return true;
    }
    // Planes go first because the bounding sphere test means nothing for them: their bound is
    // infinite.
    if (s2.kind == ColliderShape::Plane) return PlaneTouch(s1, s2, out);
    // Cheap rejection by the bounding spheres.
    const Vec3 between = s1.center - s2.center;
    const float reach = s1.bound + s2.bound;
    if (glm::dot(between, between) > reach * reach) return false;

    switch (s1.kind) {
    case ColliderShape::Sphere:
        switch (s2.kind) {
        case ColliderShape::Sphere:
            return SpheresTouch(s1.center, s1.radius, s2.center, s2.radius, out);
        case ColliderShape::Capsule:
            // A capsule is a sphere swept along its segment, so it is enough to test against the
            // sphere at the segment point nearest the other centre.
            return SpheresTouch(s1.center, s1.radius, ClosestOnSegment(s1.center, s2.p0, s2.p1), s2.radius,
                                out);
        case ColliderShape::Box:
            return SphereBoxTouch(s1.center, s1.radius, s2, out);
        default:
            return false;
        }
    case ColliderShape::Capsule:
        if (s2.kind == ColliderShape::Capsule) {
            Vec3 c1, c2;
            ClosestSegmentSegment(s1.p0, s1.p1, s2.p0, s2.p1, c1, c2);
            return SpheresTouch(c1, s1.radius, c2, s2.radius, out);
        }
        return s2.kind == ColliderShape::Box && CapsuleBoxTouch(s1, s2, out);
    case ColliderShape::Box:
        return s2.kind == ColliderShape::Box && BoxesTouch(s1, s2, out);
    case ColliderShape::Plane:
        return false;
    }
    return false;
}

// ---- Rays (direction of unit length) ----------------------------------------------------------------------

struct RayHit {
    float t = 0.0f;
    Vec3 normal{0.0f};
};

// Entry into a sphere; none when the origin is inside.
bool RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r, RayHit& hit) {
    const Vec3 m = o - c;
    const float b = glm::dot(m, d);
    const float k = glm::dot(m, m) - r * r;
    if (k < 0.0f || b > 0.0f) return false; // inside, or outside and moving away
    // With a unit direction the entry is at -b - sqrt(disc). From 5 units in front of the centre
    // of a unit sphere, b is -5, k is 24 and disc is 1, which gives t = 4. A negative disc means
    // the line misses.
    const float disc = b * b - k;
    if (disc < 0.0f) return false;
    hit.t = std::max(0.0f, -b - std::sqrt(disc));
    const Vec3 n = o + d * hit.t - c;
    const float len = glm::length(n);
    hit.normal = len > kTiny ? n / len : -d;
    return true;
}

// Cuts the ray with the pair of faces on each axis and keeps the latest entry and the earliest
// exit; the ray hits when the entry comes no later than the exit. An origin inside the box gives
// no hit, as with the sphere and the capsule.
bool RayBox(const Vec3& o, const Vec3& d, const WorldShape& box, RayHit& hit) {
    const Vec3 rel = o - box.center;
    float tEnter = -kInfinity;
    float tLeave = kInfinity;
    int enterAxis = -1;
    float enterSide = 1.0f;
    for (int k = 0; k < 3; ++k) {
        const float start = glm::dot(rel, box.axes[k]);
        const float speed = glm::dot(d, box.axes[k]);
        const float h = box.half[k];
        if (std::fabs(speed) < 1e-9f) {
            // Moving parallel to these faces, the ray either stays between them throughout or can
            // never get there; dividing by the speed would be meaningless.
            if (start < -h || start > h) return false;
            continue;
        }
        float t1 = (-h - start) / speed;
        float t2 = (h - start) / speed;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tEnter) {
            // The axis entered last is the face really hit. From x = -5 moving along +x toward
            // half extent 1, the entry is 4, the exit is 6 and the normal is -x, against the
            // motion.
            tEnter = t1;
            enterAxis = k;
            enterSide = speed > 0.0f ? -1.0f : 1.0f;
        }
        tLeave = std::min(tLeave, t2);
        if (tEnter > tLeave) return false;
    }
    if (enterAxis < 0 || tEnter < 0.0f) return false; // starts inside, or the box is behind
    hit.t = tEnter;
    hit.normal = box.axes[enterAxis] * enterSide;
    return true;
}

bool RayCapsule(const Vec3& o, const Vec3& d, const WorldShape& capsule, RayHit& hit) {
    const Vec3 nearest = o - ClosestOnSegment(o, capsule.p0, capsule.p1);
    const float r = capsule.radius;
    // Checked for the whole capsule up front: an origin inside the middle part can be outside both
    // end spheres, whose far surfaces would otherwise be reported from within.
    if (glm::dot(nearest, nearest) < r * r) return false;
    bool found = false;
    RayHit candidate;
    if (RaySphere(o, d, capsule.p0, r, candidate)) {
        hit = candidate;
        found = true;
    }
    if (RaySphere(o, d, capsule.p1, r, candidate) && (!found || candidate.t < hit.t)) {
        hit = candidate;
        found = true;
    }
    // The side of the cylinder between the two end centres.
    const Vec3 axis = capsule.p1 - capsule.p0;
    const float axis2 = glm::dot(axis, axis);
    if (axis2 > kTiny) {
        const Vec3 m = o - capsule.p0;
        const float md = glm::dot(m, axis);
        const float nd = glm::dot(d, axis);
        const float mn = glm::dot(m, d);
        // The quadratic for an endless cylinder round the axis, multiplied by the squared axis
        // length so the axis needs no normalising. A ray parallel to the axis makes this term
        // vanish and can only enter through the end spheres.
        const float a = axis2 - nd * nd;
        const float k = glm::dot(m, m) - r * r;
        const float c = axis2 * k - md * md;
        const float b = axis2 * mn - nd * md;
        const float disc = b * b - a * c;
        if (a > kTiny * axis2 && disc >= 0.0f) {
            const float t = (-b - std::sqrt(disc)) / a;
            // Position of the hit along the axis, scaled by axis2: 0 is p0 and axis2 is p1. Hits
            // beyond either end lie on the endless cylinder but not on the capsule, where the end
            // spheres answer.
            const float along = md + t * nd;
            if (t >= 0.0f && along >= 0.0f && along <= axis2 && (!found || t < hit.t)) {
                const Vec3 p = o + d * t;
                const Vec3 n = p - (capsule.p0 + axis * (along / axis2));
                const float len = glm::length(n);
                hit.t = t;
                hit.normal = len > kTiny ? n / len : -d;
                found = true;
            }
        }
    }
    return found;
}

// Planes are hit only from above, moving down into them.
bool RayPlane(const Vec3& o, const Vec3& d, const WorldShape& plane, RayHit& hit) {
    const Vec3 n = plane.axes[1];
    const float height = glm::dot(o - plane.center, n);
    const float speed = glm::dot(d, n);
    // An origin below the surface, or a ray moving level or upward, does not hit. Otherwise the
    // distance is height over falling speed: from height 3 at speed -0.5 it is 6.
    if (height < 0.0f || speed > -1e-9f) return false;
    hit.t = height / -speed;
    hit.normal = n;
    return true;
}

bool RayShape(const Vec3& o, const Vec3& d, float maxDistance, const WorldShape& shape, RayHit& hit) {
    if (shape.kind != ColliderShape::Plane) {
        // Rejection by the bounding sphere.
        const Vec3 m = o - shape.center;
        // The same equation as for a sphere, but an origin inside the bound must pass, because the
        // shape itself may still lie ahead. The test also drops shapes whose bound starts beyond
        // maxDistance, so a shorter distance from the caller saves exact tests.
        const float b = glm::dot(m, d);
        const float k = glm::dot(m, m) - shape.bound * shape.bound;
        if (k > 0.0f && b > 0.0f) return false;
        const float disc = b * b - k;
        if (disc < 0.0f || -b - std::sqrt(disc) > maxDistance) return false;
    }
    bool found = false;
    switch (shape.kind) {
    case ColliderShape::Sphere:
        found = RaySphere(o, d, shape.center, shape.radius, hit);
        break;
    case ColliderShape::Box:
        found = RayBox(o, d, shape, hit);
        break;
    case ColliderShape::Capsule:
        found = RayCapsule(o, d, shape, hit);
        break;
    case ColliderShape::Plane:
        found = RayPlane(o, d, shape, hit);
        break;
    }
    return found && hit.t <= maxDistance;
}

bool PassesFilter(const Collider& collider, uint32_t layerMask, QueryTriggers triggers) {
    if ((LayerBit(collider.layer()) & layerMask) == 0) return false;
    if (collider.isTrigger && triggers == QueryTriggers::Ignore) return false;
    // Asked last, after the cheap layer and trigger tests. Colliders without a world, or on
    // inactive or disabled objects, drop out of queries here.
    return collider.TakesPart();
}

// Checks a ray's arguments and makes its direction unit length.
bool PrepareRay(const Vec3& origin, const Vec3& direction, float maxDistance, Vec3& unit) {
    // The shape tests rely on a unit direction, and it makes hit distances world units whatever
    // the length passed in. An infinite maxDistance is allowed. A negative one finds nothing and
    // is not logged, while bad vectors are.
    const float len = glm::length(direction);
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || len <= kTiny) {
        LogWarning(kTag, "ray with a bad origin or direction ignored");
        return false;
    }
    unit = direction / len;
    return maxDistance >= 0.0f;
}
} // namespace

// ---- Layers -----------------------------------------------------------------------------------------------

void SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= 32) {
        LogWarning(kTag, "layer ", layer, " is outside 0-31; name '", name, "' ignored");
        return;
    }
    LayerNames()[static_cast<size_t>(layer)] = std::move(name);
}

int LayerFromName(std::string_view name) {
    // Layers without a name hold an empty string, so searching for one would return the first
    // unnamed layer. When two layers share a name the lowest number wins.
    if (name.empty()) return -1;
    const auto& names = LayerNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& LayerName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < 32 ? LayerNames()[static_cast<size_t>(layer)] : none;
}

uint32_t LayerMaskFromNames(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = LayerFromName(name);
        if (layer < 0) LogWarning(kTag, "no layer named '", name, "'");
        // An unknown name is logged and adds no bit, so the mask still works for the names that
        // were found.
        mask |= LayerBit(layer);
    }
    return mask;
}

// ---- Collider ---------------------------------------------------------------------------------------------

Collider::~Collider() {
    // The quiet way out, without exit events: the derived part of the collider is already
    // destroyed here, so it must not be handed to handlers. After OnDestroy the world pointer is
    // null and nothing is left to do.
    if (world_) world_->Unregister(this, false);
}

int Collider::layer() const {
    // Read from the object at each call, so a changed layer takes effect at the next query or
    // step.
    return gameObject().layer;
}

bool Collider::TakesPart() const {
    return world_ && IsActiveAndEnabled();
}

void Collider::Awake() {
    Physics().Register(this);
}

void Collider::OnDestroy() {
    // The collider is still whole here, so its partners can be told about the pairs that end.
    if (world_) world_->Unregister(this, true);
}

// ---- World ------------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::~PhysicsWorld() {
    // Colliders may outlive the world. Clearing their world pointers keeps their own teardown from
    // calling into a destroyed world.
    Clear();
    CurrentInstance<PhysicsWorld>::Forget(this);
}

void PhysicsWorld::Register(Collider* collider) {
    // Registering twice is harmless, and a collider stays in its first world until it is
    // unregistered.
    if (collider->world_) return;
    if (!stepping_) Compact();
    collider->world_ = this;
    // Serials only grow and new entries go to the end, so the list stays sorted. Find, Unregister
    // and the pair order in Step depend on that. A serial is not reused, so an event that names a
    // dead collider cannot reach a newer one.
    collider->serial_ = nextSerial_++;
    colliders_.push_back({collider, collider->serial_});
}

void PhysicsWorld::Unregister(Collider* collider, bool notify) {
    if (collider->world_ != this) return;
    // Cleared before any handler runs: TakesPart() is false from now on, and a second Unregister
    // returns at the top.
    collider->world_ = nullptr;
    const uint64_t serial = collider->serial_;
    auto slot = std::lower_bound(colliders_.begin(), colliders_.end(), serial,
                                 [](const Entry& e, uint64_t s) { return e.serial < s; });
    if (slot != colliders_.end() && slot->serial == serial) {
        // The slot is emptied rather than erased, so the other entries keep their places. Loops
        // over the list must skip null colliders until Compact() runs.
        slot->collider = nullptr;
        holes_ = true;
    }

    // Its pairs end now. Trigger pairs that were announced (or owed an exit by this step) end with an exit
    // for both sides, in pair order; its own object hears it only if that object is not going too.
    std::vector<std::pair<uint64_t, uint64_t>> ended;
    for (const Contact& c : contacts_)
        if ((c.a == serial || c.b == serial) && c.trigger && c.announced) ended.emplace_back(c.a, c.b);
    contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                   [serial](const Contact& c) { return c.a == serial || c.b == serial; }),
                    contacts_.end());
    for (Event& e : events_) {
        if (e.done || (e.a != serial && e.b != serial)) continue;
        if (e.kind == EventKind::TriggerExit) ended.emplace_back(e.a, e.b);
        // Keeps the delivery loop in Step from sending this event later. A pending enter is
        // dropped silently, since nobody has heard of that pair yet; a pending exit moves to the
        // local list and is sent below.
        e.done = true;
    }
    if (!notify) return;
    // Works on a local copy because the handlers may themselves destroy colliders and so change
    // the contacts and events. The leaving collider is passed along because Find() no longer
    // returns it.
    for (const auto& [a, b] : ended) {
        CallTrigger(false, a, b, collider);
        CallTrigger(false, b, a, collider);
    }
}

Collider* PhysicsWorld::Find(uint64_t serial) const {
    auto it = std::lower_bound(colliders_.begin(), colliders_.end(), serial,
                               [](const Entry& e, uint64_t s) { return e.serial < s; });
    return it != colliders_.end() && it->serial == serial ? it->collider : nullptr;
}

PhysicsWorld::Contact* PhysicsWorld::FindContact(uint64_t a, uint64_t b, bool trigger) {
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), std::make_pair(a, b),
                               [](const Contact& c, const std::pair<uint64_t, uint64_t>& key) {
                                   return c.a != key.first ? c.a < key.first : c.b < key.second;
                               });
    // A pair whose trigger state differs counts as another contact, so an event does not match a
    // contact of the other type.
    return it != contacts_.end() && it->a == a && it->b == b && it->trigger == trigger ? &*it : nullptr;
}

void PhysicsWorld::Compact() {
    if (!holes_) return;
    // Keeps the order of the remaining entries, as the binary searches need.
    colliders_.erase(
        std::remove_if(colliders_.begin(), colliders_.end(), [](const Entry& e) { return !e.collider; }),
        colliders_.end());
    holes_ = false;
}

size_t PhysicsWorld::ColliderCount() const {
    return static_cast<size_t>(std::count_if(colliders_.begin(), colliders_.end(),
                                             [](const Entry& e) { return e.collider != nullptr; }));
}

void PhysicsWorld::Clear() {
    for (Entry& e : colliders_)
        if (e.collider) e.collider->world_ = nullptr;
    colliders_.clear();
    contacts_.clear();
    // Marked rather than removed, because a handler may call this while Step is still walking the
    // list. Contacts are dropped without exit events.
    for (Event& e : events_)
        e.done = true;
    holes_ = false;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) {
        LogWarning(kTag, "layer pair ", layerA, ", ", layerB, " is outside 0-31");
        return;
    }
    // Written into both layers' rows so that the answer is the same in either order. It takes
    // effect at the next step: a trigger pair already touching is then no longer found and gets
    // its exit.
    auto set = [ignore](uint32_t& bits, int layer) {
        bits = ignore ? bits | LayerBit(layer) : bits & ~LayerBit(layer);
    };
    set(ignoredLayers_[layerA], layerB);
    set(ignoredLayers_[layerB], layerA);
}

bool PhysicsWorld::IsLayerCollisionIgnored(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= 32) return false;
    return (ignoredLayers_[layerA] & LayerBit(layerB)) != 0;
}

// ---- Queries ----------------------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& out, QueryTriggers triggers) const {
    // Reset first, so a miss or a rejected ray leaves no earlier hit in the result.
    out = RaycastHit{};
    Vec3 d;
    if (!PrepareRay(origin, direction, maxDistance, d)) return false;
    float best = maxDistance;
    bool found = false;
    RayHit hit;
    const GameObject::FrozenTransforms frozen;
    for (const Entry& e : colliders_) {
        if (!e.collider || !PassesFilter(*e.collider, layerMask, triggers)) continue;
        const WorldShape* shape = CachedShapeOf(*e.collider);
        if (!shape) continue;
        // Strictly nearer: of two at the same distance the first registered wins.
        if (RayShape(origin, d, best, *shape, hit) && (!found || hit.t < best)) {
            // The nearest hit so far becomes the reach for the colliders that follow, so farther
            // ones are mostly rejected by their bounding spheres.
            best = hit.t;
            found = true;
            out.collider = e.collider;
            out.distance = hit.t;
            out.normal = hit.normal;
        }
    }
    if (found) out.point = origin + d * out.distance;
    return found;
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& out,
                           QueryTriggers triggers) const {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, out, triggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggers triggers) const {
    std::vector<RaycastHit> hits;
    Vec3 d;
    if (!PrepareRay(origin, direction, maxDistance, d)) return hits;
    RayHit hit;
    const GameObject::FrozenTransforms frozen;
    for (const Entry& e : colliders_) {
        if (!e.collider || !PassesFilter(*e.collider, layerMask, triggers)) continue;
        const WorldShape* shape = CachedShapeOf(*e.collider);
        if (shape && RayShape(origin, d, maxDistance, *shape, hit))
            hits.push_back({e.collider, origin + d * hit.t, hit.normal, hit.t});
    }
    // Sorted nearest first. The stable sort leaves hits at equal distance in registration order,
    // so results repeat from run to run.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool PhysicsWorld::Linecast(const Vec3& from, const Vec3& to, uint32_t layerMask, RaycastHit& out,
                            QueryTriggers triggers) const {
    const Vec3 span = to - from;
    const float length = glm::length(span);
    // Written as a negated comparison so that a length that is not a number also lands here.
    if (!(length > kTiny)) {
        out = RaycastHit{};
        return false; // the ball did not move: nothing new to find
    }
    return Raycast(from, span, length, layerMask, out, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) const {
    std::vector<Collider*> found;
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) {
        LogWarning(kTag, "overlap sphere with a bad centre or radius ignored");
        return found;
    }
    // The query is an ordinary sphere shape run through the same overlap test as the contacts, so
    // both agree on what touches; a radius of 0 tests a single point. Results come in registration
    // order.
    WorldShape probe;
    probe.kind = ColliderShape::Sphere;
    probe.center = center;
    probe.radius = radius;
    probe.bound = radius;
    Touching touching;
    const GameObject::FrozenTransforms frozen;
    for (const Entry& e : colliders_) {
        if (!e.collider || !PassesFilter(*e.collider, layerMask, triggers)) continue;
        const WorldShape* shape = CachedShapeOf(*e.collider);
        if (shape && Touch(probe, *shape, touching)) found.push_back(e.collider);
    }
    return found;
}

// ---- Contacts ---------------------------------------------------------------------------------------------

void PhysicsWorld::Step() {
    // A nested step would overwrite the event list and the shared scratch lists while the outer
    // step is still using them.
    if (stepping_) {
        LogWarning(kTag, "Step() called from a physics callback; ignored");
        return;
    }
    stepping_ = true;
    Compact();

    // Only a pair with a kinematic side can touch, and pairs of ignored layers are never checked, so a
    // collider's activity and pose are read only once it is paired with one (and then once per step): most
    // colliders of a scene are static and never are.
    struct Proxy {
        const GameObject* object = nullptr; // null once unregistered
        int layer = 0;
        bool kinematic = false;
        int state = 0; // 0 not read yet, 1 takes part with a usable shape (in `shapes`), -1 does not
    };
    std::vector<WorldShape> shapes; // sized at the first pair that is checked
    // Scratch lists kept between steps, so that a step allocates nothing (steps never overlap: see above).
    static std::vector<Proxy> proxies;
    static std::vector<size_t> kinematic;
    // Colliders' layers and kinematic marks are plain fields, so they are read anew at every step; the
    // proxies are only filled in when some kinematic collider can pair at all.
    kinematic.clear();
    uint32_t layersPresent = 0;
    bool layerOutOfRange = false; // such a layer has no bit, and its pairs are never ignored
    for (size_t i = 0; i < colliders_.size(); ++i) {
        const Collider* c = colliders_[i].collider;
        if (!c) continue;
        const uint32_t bit = LayerBit(c->gameObject().layer);
        layersPresent |= bit;
        layerOutOfRange = layerOutOfRange || bit == 0;
        if (c->isKinematicBody) kinematic.push_back(i);
    }
    // A kinematic collider whose layer ignores every layer present pairs with nothing: it is left out.
    const auto pairsWithNothing = [&](size_t i) {
        const int layer = colliders_[i].collider->gameObject().layer;
        // The range flag is tested first because it also guards the array index: once it is false,
        // every layer present is within 0-31. The collider's own layer is among those present, so
        // one that can still meet its own layer is kept.
        return !layerOutOfRange && (layersPresent & ~ignoredLayers_[layer]) == 0;
    };
    kinematic.erase(std::remove_if(kinematic.begin(), kinematic.end(), pairsWithNothing), kinematic.end());
    proxies.clear();
    // Without a kinematic collider that can pair, the proxies stay empty and no pair is tested.
    // The comparison below still runs and ends the pairs of the previous step.
    if (!kinematic.empty()) {
        proxies.assign(colliders_.size(), Proxy{});
        for (size_t i = 0; i < colliders_.size(); ++i) {
            const Collider* c = colliders_[i].collider;
            if (!c) continue;
            Proxy& p = proxies[i];
            p.object = &c->gameObject();
            p.layer = p.object->layer;
        }
        for (const size_t i : kinematic)
            proxies[i].kinematic = true;
    }
    const auto usable = [&](size_t i) {
        // Works out activity and shape at the first pair that asks and remembers both answers.
        // Later pairs in this step then see the same shape, and an unusable collider is not tried
        // again.
        Proxy& p = proxies[i];
        if (p.state == 0) {
            if (shapes.empty()) shapes.resize(proxies.size());
            const WorldShape* shape =
                colliders_[i].collider->TakesPart() ? CachedShapeOf(*colliders_[i].collider) : nullptr;
            if (shape) shapes[i] = *shape;
            p.state = shape ? 1 : -1;
        }
        return p.state > 0;
    };
    std::vector<Contact> now;
    std::vector<Touching> where;
    const auto consider = [&](size_t i, size_t j) {
        const Proxy& a = proxies[i];
        const Proxy& b = proxies[j];
        // The cheap tests come before any pose is read. Colliders of one object never touch each
        // other.
        if (!b.object || a.object == b.object || IsLayerCollisionIgnored(a.layer, b.layer)) return;
        if (!usable(i) || !usable(j)) return;
        Touching t;
        if (!Touch(shapes[i], shapes[j], t)) return;
        const bool trigger = colliders_[i].collider->isTrigger || colliders_[j].collider->isTrigger;
        // Kept in step with the list of touch points: the same index in both describes the same
        // pair.
        now.push_back({colliders_[i].serial, colliders_[j].serial, trigger, false});
        where.push_back(t);
    };
    // The pairs (i < j) with a kinematic side, in (i, j) order: registration order is serial order, so the
    // pairs touching now come out in (a, b) serial order.
    for (size_t i = 0; i < proxies.size(); ++i) {
        if (!proxies[i].object) continue;
        if (proxies[i].kinematic) {
            for (size_t j = i + 1; j < proxies.size(); ++j)
                consider(i, j);
        } else {
            // The kinematic list is in rising order, so the search starts at the first kinematic
            // collider after i. With four colliders of which number 2 is kinematic, the pairs are
            // (0, 2), (1, 2) and (2, 3), each once.
            for (auto k = std::upper_bound(kinematic.begin(), kinematic.end(), i); k != kinematic.end(); ++k)
                consider(i, *k);
        }
    }

    // Compare with the last step: exits first, then enters.
    events_.clear();
    std::vector<Event> enters;
    // The trigger flag is part of the key, so switching isTrigger during a touch ends one contact
    // and starts another.
    auto key = [](const Contact& c) { return std::make_tuple(c.a, c.b, c.trigger); };
    size_t i = 0;
    size_t j = 0;
    // Walks two sorted lists side by side. If the trigger pairs were (1, 2) and (1, 3) and are now
    // (1, 3) and (2, 3), then (1, 2) gets an exit, (1, 3) goes on without an event and (2, 3) gets
    // an enter.
    while (i < contacts_.size() || j < now.size()) {
        if (j == now.size() || (i < contacts_.size() && key(contacts_[i]) < key(now[j]))) {
            const Contact& gone = contacts_[i++];
            // Solid contacts end without an event; they just leave the list.
            if (gone.trigger) events_.push_back({EventKind::TriggerExit, gone.a, gone.b, {}, {}, false});
        } else if (i == contacts_.size() || key(now[j]) < key(contacts_[i])) {
            const Contact& fresh = now[j];
            const Touching& t = where[j++];
            enters.push_back({fresh.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, fresh.a,
                              fresh.b, t.point, t.normal, false});
        } else {
            now[j++].announced = contacts_[i++].announced;
        }
    }
    events_.insert(events_.end(), enters.begin(), enters.end());
    // Swapped in before anything is sent, so that Dispatch and Unregister work on the new pairs
    // while handlers run.
    contacts_.swap(now);

    // Handlers may end pairs or free colliders: each event is looked up again as it is sent.
    for (size_t k = 0; k < events_.size(); ++k) {
        if (events_[k].done) continue;
        // Set before sending: if the handler destroys one of the two colliders, Unregister then
        // does not collect this same exit and send it again.
        events_[k].done = true;
        const Event event = events_[k];
        Dispatch(event);
    }
    events_.clear();
    stepping_ = false;
}

void PhysicsWorld::Dispatch(const Event& event) {
    if (event.kind == EventKind::TriggerExit) {
        // A side that is gone resolves to nothing and its call returns at once. Unregister has
        // already told the partner in that case.
        CallTrigger(false, event.a, event.b, nullptr);
        CallTrigger(false, event.b, event.a, nullptr);
        return;
    }
    const bool trigger = event.kind == EventKind::TriggerEnter;
    Contact* contact = FindContact(event.a, event.b, trigger);
    if (!contact) return; // ended by a handler before it was announced
    // A handler earlier in this step may have destroyed or disabled one of the two: then the pair is
    // forgotten unannounced, so nobody hears an enter from something gone, nor later an exit without its
    // enter.
    const Collider* a = Find(event.a);
    const Collider* b = Find(event.b);
    if (!a || !b || !a->TakesPart() || !b->TakesPart()) {
        // Forgetting the pair also means that, if the collider is enabled again while still
        // touching, the next step sees a new pair and sends the enter then.
        contacts_.erase(contacts_.begin() + (contact - contacts_.data()));
        return;
    }
    // Set before the handlers are called, so a collider destroyed by one of them ends this pair
    // with an exit.
    contact->announced = true;
    if (trigger) {
        CallTrigger(true, event.a, event.b, nullptr);
        CallTrigger(true, event.b, event.a, nullptr);
    } else {
        // The normal points from b toward a, so each receiver gets it pointing toward its own side
        // and away from the partner.
        CallCollision(event.a, event.b, event.point, event.normal);
        CallCollision(event.b, event.a, event.point, -event.normal);
    }
}

void PhysicsWorld::CallTrigger(bool enter, uint64_t receiver, uint64_t other, Collider* leaving) {
    auto resolve = [&](uint64_t serial) {
        // A collider being unregistered is no longer found by serial, so it is matched by hand;
        // this lets both sides still name it in their exit.
        return leaving && leaving->serial_ == serial ? leaving : Find(serial);
    };
    // Both sides are looked up again before every call: a handler may free either.
    for (size_t i = 0;; ++i) {
        Collider* self = resolve(receiver);
        Collider* partner = resolve(other);
        if (!self || !partner) return;
        GameObject& object = self->gameObject();
        // Stops for a scene that is unloading, whose objects are going away. The component count
        // is read again each round because a handler may add or remove components.
        if (object.scene().IsUnloading() || i >= object.components().size()) return;
        Component* component = object.components()[i].get();
        if (!component->IsActiveAndEnabled()) continue;
        if (enter)
            component->OnTriggerEnter(*partner);
        else
            component->OnTriggerExit(*partner);
    }
}

void PhysicsWorld::CallCollision(uint64_t receiver, uint64_t other, const Vec3& point, const Vec3& normal) {
    // Follows the same rules as CallTrigger: both colliders are looked up anew for each component,
    // and disabled components are passed over. There is no leaving collider to match, as solid
    // contacts have no exit.
    for (size_t i = 0;; ++i) {
        Collider* self = Find(receiver);
        Collider* partner = Find(other);
        if (!self || !partner) return;
        GameObject& object = self->gameObject();
        if (object.scene().IsUnloading() || i >= object.components().size()) return;
        Component* component = object.components()[i].get();
        if (!component->IsActiveAndEnabled()) continue;
        component->OnCollisionEnter(Collision{self, partner, point, normal});
    }
}

// ---- The current world ------------------------------------------------------------------------------------

void SetCurrentPhysicsWorld(PhysicsWorld* world) {
    // Affects colliders that awake afterwards; those already registered stay in the world they
    // joined.
    CurrentInstance<PhysicsWorld>::Set(world);
}

PhysicsWorld& Physics() {
    return CurrentInstance<PhysicsWorld>::Get();
}

} // namespace platform
