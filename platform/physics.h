#pragma once

#include "platform/component.h"
#include "platform/math.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Small, deterministic collision queries and contact callbacks. There is no dynamics: nothing here moves an
// object. The game moves its kinematic colliders (fielders, the bat and pads, trigger volumes) and the ball
// itself, and asks the world questions:
//
//     RaycastHit hit;
//     if (Physics().Linecast(ballBefore, ballNow, LayerBit(kGround) | LayerBit(kStumps), hit)) { ... }
//
// Shapes are read from their objects' world transforms at the moment of each query, so a query made right
// after moving an object sees the new pose. Step() (once per fixed step, after FixedUpdate) compares the
// pairs that touch now with those that touched at the previous step and calls the components of both objects.
namespace platform {

class GameObject;
class PhysicsWorld;
class Collider;
enum class ColliderShape { Plane, Box, Sphere, Capsule };
namespace detail {
struct WorldShape {
    ColliderShape kind = ColliderShape::Sphere;
    Vec3 center{0.0f}; // sphere and box centre, capsule midpoint, a point of a plane
    Vec3 axes[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)}; // box axes; a plane's normal is axes[1]
    Vec3 half{0.0f};                                              // box half extents
    Vec3 p0{0.0f};                                                // capsule segment
    Vec3 p1{0.0f};
    float radius = 0.0f;
    float bound = 0.0f; // radius of a sphere around `center` holding the shape (infinite for a plane)
};
// A collider's settings that its world shape is made from, besides its object's pose.
struct ShapeSettings {
    Vec3 center{0.0f};
    Vec3 size{0.0f};
    float radius = 0.0f;
    float height = 0.0f;
    int direction = 0;
};
bool ShapeOf(const Collider& collider, WorldShape& out);
// The shape as ShapeOf gives it, kept while the object's world matrix and the settings are unchanged; null
// when the collider makes no shape.
const WorldShape* CachedShapeOf(const Collider& collider);
} // namespace detail

// ---- Layers -----------------------------------------------------------------------------------------------

// A mask has one bit per layer (0-31). A layer outside that range has no bit and matches no mask.
constexpr uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? (1u << layer) : 0u;
}

struct LayerMask {
    static constexpr uint32_t kNone = 0u;
    static constexpr uint32_t kAll = 0xFFFFFFFFu;
    // Every layer but the given one.
    static constexpr uint32_t AllBut(int layer) { return kAll & ~LayerBit(layer); }
};

// Names of the game's layers, process-wide. LayerFromName gives -1 for a name never set.
void SetLayerName(int layer, std::string name);
int LayerFromName(std::string_view name);
const std::string& LayerName(int layer);
// Bits of the named layers; unknown names are reported and contribute nothing.
uint32_t LayerMaskFromNames(std::initializer_list<std::string_view> names);

// ---- Geometry of queries ----------------------------------------------------------------------------------

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f}; // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Whether a query also reports trigger volumes.
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f}; // unit normal of the surface that was hit, facing the ray
    float distance = 0.0f;
};

// A touch between two solid colliders, as seen by one of them: `collider` is the receiving object's own
// collider, `otherCollider` the one it touched. `normal` is unit length and points from the other collider
// toward the receiving one (the way the receiver would be pushed out); `point` is an approximate point of
// contact (exact for spheres and capsules, the middle of the overlap region for boxes).
struct Collision {
    Collider* collider = nullptr;
    Collider* otherCollider = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
};

// ---- Colliders --------------------------------------------------------------------------------------------

// A collision shape on its object. It joins the current physics world when added and leaves it when it or its
// object is destroyed. It takes part in queries and contacts only while it is enabled, its object is active
// in the hierarchy and not being destroyed. Its layer is its object's layer.
//
// Contacts: a pair is considered only when at least one of the two is marked `isKinematicBody` (mark every
// collider the game moves). Static scenery never reports against static scenery, and colliders on the same
// object never pair. A pair where either is a trigger gives OnTriggerEnter/OnTriggerExit; two solid ones give
// OnCollisionEnter. Planes never pair with planes.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    // Moved by the game (fielders, bat, pads, moving trigger volumes): pairs with it are checked every step.
    bool isKinematicBody = false;

    ColliderShape shape() const { return shape_; }
    int layer() const;
    // Registered with a world, enabled, and on an active object that is not being destroyed.
    bool TakesPart() const;
    PhysicsWorld* world() const { return world_; }

    // Registration with the current world; a subclass cannot replace them.
    void Awake() final;
    void OnDestroy() final;

protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}

private:
    friend class PhysicsWorld;
    friend bool detail::ShapeOf(const Collider& collider, detail::WorldShape& out);
    friend const detail::WorldShape* detail::CachedShapeOf(const Collider& collider);
    ColliderShape shape_;
    PhysicsWorld* world_ = nullptr;
    uint64_t serial_ = 0;
    mutable bool reportedBadShape_ = false;
    // The last world shape and what it was made from (the object's world matrix version, 0 for none yet).
    mutable detail::WorldShape cachedShape_;
    mutable detail::ShapeSettings cachedSettings_;
    mutable uint64_t cachedPoseVersion_ = 0;
    mutable bool cachedUsable_ = false;
};

// An infinite plane through the object's position, facing the object's up. The half-space below it is solid:
// rays from below pass through, and anything below counts as touching it.
class PlaneCollider final : public Collider {
public:
    PlaneCollider() : Collider(ColliderShape::Plane) {}
};

// A box of `size` around `center` (both in the object's local space), turned with the object and scaled by
// its lossy scale.
class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    Vec3 center{0.0f};
    Vec3 size{1.0f};
};

// A sphere around `center`; the radius is scaled by the largest axis of the lossy scale.
class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    Vec3 center{0.0f};
    float radius = 0.5f;
};

// A capsule along the local axis `direction` (0 x, 1 y, 2 z): `height` is end to end including the round
// caps (never less than two radii). The height is scaled by the scale along the axis, the radius by the
// larger of the other two.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    Vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

// ---- The world --------------------------------------------------------------------------------------------

// Colliders in registration order, and the pairs that touched at the last step.
//
// Callbacks of Step() go to every active and enabled component of each object: the trigger's object gets
// OnTriggerEnter(the other collider) and the other object gets OnTriggerEnter(the trigger). Exits of a step
// come before its enters, each group in registration order of the pairs, so the same inputs always give the
// same callbacks in the same order.
//
// Leaving: every OnTriggerEnter is followed by exactly one OnTriggerExit for each side still there to hear
// it. When a collider is disabled or its object deactivated or destroyed, the next Step() ends its pairs with
// OnTriggerExit to the components that are still active and enabled (a destroyed or inactive object's
// components hear nothing; the other side does). If the collider is freed before another step, the exit is
// called from its OnDestroy instead. Nothing is called for objects of a scene being unloaded.
//
// Handlers may destroy objects, disable colliders, add colliders or move things: a collider added during a
// step takes part from the next one, and a pair whose collider went away is skipped.
class PhysicsWorld {
public:
    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    // Nearest hit along the ray within maxDistance, on the layers of layerMask. A ray starting inside a solid
    // (or below a plane) does not hit that collider. The direction need not be unit length, but not zero.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& out, QueryTriggers triggers = QueryTriggers::Ignore) const;
    bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& out,
                 QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Every hit (one per collider), nearest first; ties keep registration order.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       uint32_t layerMask,
                                       QueryTriggers triggers = QueryTriggers::Ignore) const;
    // The segment from `from` to `to`: the ball's probe from its previous position to its new one.
    bool Linecast(const Vec3& from, const Vec3& to, uint32_t layerMask, RaycastHit& out,
                  QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Colliders that touch the sphere, in registration order.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                         QueryTriggers triggers = QueryTriggers::Ignore) const;

    // Finds pairs that started or stopped touching and calls their components. Once per fixed step.
    void Step();

    // Pairs of these layers are never checked by Step() (queries are filtered by their masks instead).
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool IsLayerCollisionIgnored(int layerA, int layerB) const;

    // Forgets every collider and contact without calling anything (the layer settings stay). Colliders that
    // still exist take no further part. Colliders leave by themselves when destroyed, so unloading a scene
    // needs no Clear().
    void Clear();

    size_t ColliderCount() const;
    size_t ContactCount() const { return contacts_.size(); }

private:
    friend class Collider;
    struct Entry {
        Collider* collider; // null once unregistered, until the list is compacted
        uint64_t serial;
    };
    struct Contact {
        uint64_t a; // the lower serial
        uint64_t b;
        bool trigger;
        bool announced; // its enter callbacks have started
    };
    enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter };
    struct Event {
        EventKind kind;
        uint64_t a;
        uint64_t b;
        Vec3 point;
        Vec3 normal; // from b toward a
        bool done;
    };

    void Register(Collider* collider);
    void Unregister(Collider* collider, bool notify);
    Collider* Find(uint64_t serial) const;
    Contact* FindContact(uint64_t a, uint64_t b, bool trigger);
    void Compact();
    void Dispatch(const Event& event);
    // Calls every active and enabled component of the receiver's object. Both sides are found by serial, but
    // for `leaving`: a collider on its way out, already unregistered, passed as it is.
    void CallTrigger(bool enter, uint64_t receiver, uint64_t other, Collider* leaving);
    void CallCollision(uint64_t receiver, uint64_t other, const Vec3& point, const Vec3& normal);

    std::vector<Entry> colliders_;  // in registration (serial) order
    std::vector<Contact> contacts_; // sorted by (a, b)
    std::vector<Event> events_;     // of the step being dispatched
    uint64_t nextSerial_ = 1;
    bool stepping_ = false;
    bool holes_ = false;
    uint32_t ignoredLayers_[32] = {};
};

// The physics world of the running engine (a process-wide one when no engine has set its own).
PhysicsWorld& Physics();
void SetCurrentPhysicsWorld(PhysicsWorld* world);

} // namespace platform
