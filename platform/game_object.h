#pragma once

#include "platform/component.h"
#include "platform/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

class Scene;

// A named object of a scene: a local transform under an optional parent, an active flag, a layer (0-31) for
// physics masks, and components. Children and components are owned by the object.
class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Scene& scene() const { return *scene_; }

    int layer = 0;
    std::string tag;

    // Activation: an object is active in the hierarchy when it and all its parents are active.
    void SetActive(bool active) {
        if (active != active_) ++structureVersion_;
        active_ = active;
    }
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const {
        return activeFromVersion_ == structureVersion_ ? activeInHierarchy_ : FindActiveInHierarchy();
    }

    // Changes whenever any object is activated or deactivated, moved to another parent or destroyed, so that
    // what depends only on the shape of the scene graph can be kept until it does.
    static uint64_t StructureVersion() { return structureVersion_; }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* CreateChild(std::string name);
    // Moves this object under `newParent` (nullptr: the scene root), keeping its world pose by default.
    void SetParent(GameObject* newParent, bool keepWorldPose = true);
    GameObject* FindChild(std::string_view name) const;
    // Path of child names below this object, "Umpire/Hand".
    GameObject* Find(std::string_view path) const;
    std::string Path() const;

    // Local transform.
    Vec3 localPosition{0.0f};
    Quat localRotation = kIdentityQuat;
    Vec3 localScale{1.0f};

    // World transform.
    Mat4 LocalToWorld() const;
    // Brings the world matrix up to date and tells which one it is: the same number means the same matrix
    // (what is made from it can be kept), a new one that it was computed anew.
    uint64_t WorldMatrixVersion() const {
        WorldMatrix();
        return worldVersion_;
    }
    // While one lives, no transform changes (a physics query, which runs no game code): an object's world
    // matrix, once checked, is not checked again, so a parent shared by many colliders is compared once.
    class FrozenTransforms {
    public:
        FrozenTransforms() : outer_(frozenEpoch_) { frozenEpoch_ = ++lastFrozenEpoch_; }
        ~FrozenTransforms() { frozenEpoch_ = outer_; }
        FrozenTransforms(const FrozenTransforms&) = delete;
        FrozenTransforms& operator=(const FrozenTransforms&) = delete;

    private:
        uint64_t outer_;
    };
    Vec3 Position() const;
    void SetPosition(const Vec3& world);
    Quat Rotation() const;
    void SetRotation(const Quat& world);
    Vec3 LossyScale() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;
    Vec3 Forward() const { return TransformDirection(Vec3(0, 0, 1)); }
    Vec3 Right() const { return TransformDirection(Vec3(1, 0, 0)); }
    Vec3 Up() const { return TransformDirection(Vec3(0, 1, 0)); }
    void LookAt(const Vec3& worldTarget, const Vec3& up = Vec3(0, 1, 0));

    // Components.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroyed_) return typed;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : children_)
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    void RemoveComponent(Component* component);

    // Marks this object and its children for destruction at the end of the frame.
    void Destroy();
    bool IsBeingDestroyed() const { return destroyed_; }

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    void MarkDestroyed();

    // The world matrix as last computed and what it was computed from, reused while the local transform,
    // the parent and the parent's matrix are unchanged (most objects are asked for their pose far more
    // often than they move). `worldVersion_` changes whenever the matrix is computed anew.
    const Mat4& WorldMatrix() const;
    mutable Mat4 world_{1.0f};
    mutable Vec3 worldFromPosition_{0.0f}, worldFromScale_{0.0f};
    mutable Quat worldFromRotation_{kIdentityQuat};
    mutable const GameObject* worldFromParent_ = nullptr;
    mutable uint64_t worldFromParentVersion_ = 0;
    mutable uint64_t worldVersion_ = 0; // 0: never computed
    mutable uint64_t checkedInFrozenEpoch_ = 0;
    static inline uint64_t frozenEpoch_ = 0, lastFrozenEpoch_ = 0; // 0: transforms may change

    bool FindActiveInHierarchy() const;
    static inline uint64_t structureVersion_ = 1;
    mutable uint64_t activeFromVersion_ = 0; // activeInHierarchy() as of this structure version
    mutable bool activeInHierarchy_ = false;

    Scene* scene_;
    std::string name_;
    bool active_ = true;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace platform
