#pragma once

#include "platform/routine.h"

#include <string_view>

namespace platform {

class GameObject;
class Collider;
struct Collision;

// Behaviour attached to a scene object. The engine calls Start once before the first Update or FixedUpdate,
// Update once per frame, FixedUpdate at 50 steps per second of game time, the physics callbacks after each
// fixed step, OnAnimationEvent when a clip played on the object reaches an event frame, and OnDestroy when
// the object or the component goes (at the end of the frame, or when the scene is unloaded).
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    // Enabled, on an object active in its hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;

    // Runs the routine up to its first wait now, then steps it once per frame after Update. Routines pause
    // while the object is inactive and end with the component.
    RoutineRunner::Id StartRoutine(Routine routine) {
        ++routineEpoch_;
        return routines_.Start(std::move(routine));
    }
    void StopRoutine(RoutineRunner::Id id) { routines_.Stop(id); }
    void StopAllRoutines() { routines_.StopAll(); }
    bool IsRoutineRunning(RoutineRunner::Id id) const { return routines_.IsRunning(id); }

    virtual void Awake() {}
    virtual void Start() {}
    // The bodies of these three only note that the component has none of its own, so that the scene's
    // passes leave it out from then on. An override never calls them.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void FixedUpdate() { noFixedUpdate_ = true; }
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnAnimationEvent(std::string_view /*eventName*/) {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool destroyed_ = false;
    bool noUpdate_ = false, noLateUpdate_ = false, noFixedUpdate_ = false;
    RoutineRunner routines_;
    // Changes whenever any component starts a routine: a component seen without routines stays without
    // them until it does.
    static inline uint64_t routineEpoch_ = 1;
};

} // namespace platform
