/*
 * Keeps the tree of scene objects and works out each one's world pose and active state from its
 * local values and its parents. The local transform is the stored pose; setters of world values
 * convert through the parent first. World matrices are reused while their inputs compare equal,
 * activity while the shared structure version stands. Destroy and RemoveComponent only set flags
 * and ask the scene for a sweep, so objects stay allocated until then.
 */
#include "platform/game_object.h"

#include "platform/scene.h"

#include <algorithm>

namespace platform {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() {
    ++structureVersion_;
}

// Climbs the parents until one is inactive and keeps the answer for the current structure version.
// That version starts at 1 and the kept one at 0, so the first question is always worked out.
bool GameObject::FindActiveInHierarchy() const {
    bool active = true;
    for (const GameObject* o = this; o && active; o = o->parent_)
        active = o->active_;
    activeInHierarchy_ = active;
    activeFromVersion_ = structureVersion_;
    return active;
}

GameObject* GameObject::CreateChild(std::string name) {
    return scene_->CreateObject(std::move(name), this);
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    for (const GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return; // never under its own subtree
    // Read before the links change, because afterwards both would be worked out through the new
    // parent.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();

    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    // Ownership is taken out before the erase, which would otherwise delete this object.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    ++structureVersion_;
    (newParent ? newParent->children_ : scene_->roots_).push_back(std::move(self));
    // Only position and rotation are restored; localScale stays, so the world scale can change. At
    // world x 5, under an unrotated, unscaled parent at x 2, localPosition.x becomes 3.
    if (keepWorldPose) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& child : children_)
        if (child->name_ == name && !child->destroyed_) return child.get();
    return nullptr;
}

// Empty parts are skipped, so "A//B" finds the same as "A/B" and an empty path gives this object.
// A part without a match ends the walk with nullptr.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const auto part = path.substr(0, slash);
        current = part.empty() ? current : current->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Mat4 GameObject::LocalToWorld() const {
    return WorldMatrix();
}

const Mat4& GameObject::WorldMatrix() const {
    // Versions are unique across objects, so a parent replaced by another never matches a stale version.
    static uint64_t lastVersion = 0;
    if (frozenEpoch_ != 0 && checkedInFrozenEpoch_ == frozenEpoch_) return world_;
    checkedInFrozenEpoch_ = frozenEpoch_;
    // The parent is brought up to date first, since its version is compared just below; a change
    // far up thus reaches every object beneath it when asked.
    const Mat4* parentWorld = parent_ ? &parent_->WorldMatrix() : nullptr;
    const uint64_t parentVersion = parent_ ? parent_->worldVersion_ : 0;
    if (worldVersion_ != 0 && worldFromParent_ == parent_ && worldFromParentVersion_ == parentVersion &&
        worldFromPosition_ == localPosition && worldFromRotation_ == localRotation &&
        worldFromScale_ == localScale)
        return world_;
    const Mat4 local = glm::translate(Mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                       glm::scale(Mat4(1.0f), localScale);
    world_ = parentWorld ? *parentWorld * local : local;
    worldFromParent_ = parent_;
    worldFromParentVersion_ = parentVersion;
    worldFromPosition_ = localPosition;
    worldFromRotation_ = localRotation;
    worldFromScale_ = localScale;
    worldVersion_ = ++lastVersion;
    return world_;
}

Vec3 GameObject::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void GameObject::SetPosition(const Vec3& world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quat GameObject::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation : localRotation;
}

void GameObject::SetRotation(const Quat& world) {
    localRotation = parent_ ? glm::inverse(parent_->Rotation()) * world : world;
}

Vec3 GameObject::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale : localScale;
}

Vec3 GameObject::TransformPoint(const Vec3& local) const {
    return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}

Vec3 GameObject::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(LocalToWorld()) * Vec4(world, 1.0f));
}

// Rotates only: scale and position are left out, so a unit vector keeps its length.
Vec3 GameObject::TransformDirection(const Vec3& local) const {
    return Rotation() * local;
}

void GameObject::LookAt(const Vec3& worldTarget, const Vec3& up) {
    const Vec3 direction = worldTarget - Position();
    // A target this close gives no usable direction to normalize, so the rotation is kept.
    if (glm::length(direction) < 1e-6f) return;
    // Our objects face +z; quatLookAtLH builds exactly that frame.
    SetRotation(glm::quatLookAtLH(glm::normalize(direction), up));
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    // Owner, list and scene are all set before Awake runs, so Awake can already reach its object
    // and be found by GetComponent.
    scene_->Register(raw);
    raw->Awake();
}

void GameObject::RemoveComponent(Component* component) {
    if (!component || component->owner_ != this || component->destroyed_) return;
    component->destroyed_ = true;
    scene_->pendingSweep_ = true;
}

void GameObject::MarkDestroyed() {
    ++structureVersion_;
    destroyed_ = true;
    for (auto& c : components_)
        c->destroyed_ = true;
    for (auto& child : children_)
        child->MarkDestroyed();
}

void GameObject::Destroy() {
    if (destroyed_) return;
    MarkDestroyed();
    scene_->pendingSweep_ = true;
}

} // namespace platform
