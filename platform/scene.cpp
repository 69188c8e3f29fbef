/*
 * Runs the per-frame life of game objects and swaps one scene for the next. A Scene owns its
 * object trees through roots_, while components_ is a flat, non-owning list that the passes visit
 * by index, with marks_ beside it at the same indices. A component destroyed on its own or with
 * its object keeps its memory until SweepDestroyed, so pointers stay usable during a pass.
 * SceneManager holds one loaded scene and one persistent scene, and puts off a load requested
 * inside a frame until ApplyPendingLoad.
 */
#include "platform/scene.h"

#include "platform/current.h"
#include "platform/log.h"

#include <algorithm>

namespace platform {
namespace {
constexpr std::string_view kTag = "scene";

// One hook shared by every scene. It is returned by reference so that SetObjectDestroyedHook can
// replace it in place.
ObjectDestroyedHook& DestroyedHook() {
    static ObjectDestroyedHook hook;
    return hook;
}

// Counts the object itself plus its whole subtree: a root with two children, one of which has a
// child, gives 4. Objects marked destroyed still count until the sweep frees them.
size_t CountObjects(const GameObject& object) {
    size_t n = 1;
    for (const auto& child : object.children())
        n += CountObjects(*child);
    return n;
}
} // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    DestroyAll();
}

// The scene keeps ownership and the returned pointer is only borrowed. A parent from another scene
// is ignored and the object becomes a root here, because a tree must not span two scenes.
GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    if (parent && &parent->scene() == this) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    return raw;
}

// "Ground/Pitch" splits into the root name "Ground" and the rest "Pitch", which the root resolves.
// Root names may repeat: if the first "Ground" has no "Pitch", the search goes on to the next one.
GameObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const auto first = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name() != first || root->IsBeingDestroyed()) continue;
        if (slash == std::string_view::npos) return root.get();
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

size_t Scene::ObjectCount() const {
    size_t n = 0;
    for (const auto& root : roots_)
        n += CountObjects(*root);
    return n;
}

// The index goes into every pass list, so a pass that is running reaches the new component too. A
// stale list takes it as well, harmlessly, since it is cleared before its next use.
void Scene::Register(Component* component) {
    components_.push_back(component);
    marks_.push_back({});
    for (PassList& list : passLists_)
        list.indices.push_back(components_.size() - 1);
}

// The entry is nulled, not erased: erasing would shift the later entries away from their marks and
// from the indices held by the pass lists. The sweep closes the gap.
void Scene::Unregister(Component* component) {
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it != components_.end()) *it = nullptr;
    pendingSweep_ = true;
}

void Scene::StartIfNeeded(Component* component) {
    if (component->started_) return;
    // Set before the call, so that Start is not entered again if it leads back here.
    component->started_ = true;
    component->Start();
}

bool Scene::PassesOver(size_t index, Pass pass) const {
    switch (pass) {
    case kFixedUpdatePass:
        return (marks_[index].skip & kSkipFixedUpdate) != 0;
    case kUpdatePass:
        return (marks_[index].skip & kSkipUpdate) != 0;
    case kLateUpdatePass:
        return (marks_[index].skip & kSkipLateUpdate) != 0;
    case kRoutinePass:
        // The mark stores the epoch in which the component was found idle, so a new epoch voids
        // every such mark at once without touching them. Marked at epoch 7, a component is passed
        // over during 7 and visited again at 8.
        return marks_[index].idleAtRoutineEpoch == Component::routineEpoch_;
    case kPassCount:
        break;
    }
    return false;
}

void Scene::ForgetPassLists() {
    // The version tells a pass already under way that its indices no longer fit; the stale flags
    // make later passes rebuild their lists.
    ++layoutVersion_;
    for (PassList& list : passLists_)
        list.stale = true;
}

// The passes index the list, not iterate it: a handler may add components (appended, and reached in the same
// pass, after their Start) and removal only happens in the sweep. Entries marked as passed over are left out
// of the pass's list; the rest are visited in the same order as a walk over every entry would visit them.
template <typename Visit>
void Scene::RunPass(Pass pass, Visit&& visit) {
    PassList& list = passLists_[pass];
    if (list.stale || (pass == kRoutinePass && list.routineEpoch != Component::routineEpoch_)) {
        list.indices.clear();
        for (size_t i = 0; i < components_.size(); ++i)
            if (components_[i] && !PassesOver(i, pass)) list.indices.push_back(i);
        list.stale = false;
        list.routineEpoch = Component::routineEpoch_;
    }
    const uint64_t layout = layoutVersion_;
    const uint64_t epoch = Component::routineEpoch_;
    // The size is read again each round and the index is copied out first, because the visit may
    // append to this list and reallocate it.
    for (size_t k = 0; k < list.indices.size(); ++k) {
        size_t i = list.indices[k];
        visit(i);
        // From here the list can't be trusted to be complete. With the list 0, 2, 5 and a routine
        // started during 2, the walk goes on with 3, 4, 5, since 3 or 4 may be the one that now
        // has a routine.
        if (layoutVersion_ != layout || (pass == kRoutinePass && Component::routineEpoch_ != epoch)) {
            for (++i; i < components_.size(); ++i)
                if (!PassesOver(i, pass)) visit(i);
            return;
        }
    }
}

// A started component without a handler of the pass is marked and passed over from then on: for it the pass
// would do nothing.
void Scene::RunFixedUpdate() {
    RunPass(kFixedUpdatePass, [this](size_t i) {
        Component* c = components_[i];
        if (!c) return;
        // The started_ test matters: passing over a component that has not started could cost it
        // its Start.
        if (c->noFixedUpdate_ && c->started_) {
            marks_[i].skip |= kSkipFixedUpdate;
            // Affects the next pass only; the current one finishes with the list it has.
            passLists_[kFixedUpdatePass].stale = true;
            return;
        }
        if (!Active(*c)) return;
        StartIfNeeded(c);
        // Checked again because Start may have disabled or destroyed the component.
        if (Active(*c)) c->FixedUpdate();
    });
}

void Scene::RunUpdate() {
    RunPass(kUpdatePass, [this](size_t i) {
        Component* c = components_[i];
        if (!c) return;
        if (c->noUpdate_ && c->started_) {
            marks_[i].skip |= kSkipUpdate;
            passLists_[kUpdatePass].stale = true;
            return;
        }
        if (!Active(*c)) return;
        StartIfNeeded(c);
        if (Active(*c)) c->Update();
    });
}

void Scene::RunLateUpdate() {
    RunPass(kLateUpdatePass, [this](size_t i) {
        Component* c = components_[i];
        if (!c) return;
        if (c->noLateUpdate_) { // only ever learnt by a started component
            marks_[i].skip |= kSkipLateUpdate;
            passLists_[kLateUpdatePass].stale = true;
            return;
        }
        // This pass never calls Start. A component added during it waits for a fixed update or
        // update to start it before it gets its first LateUpdate.
        if (c->started_ && Active(*c)) c->LateUpdate();
    });
}

// A component without routines is passed over: outside its own step a runner holds no stopped routine, so
// its step would find nothing to run or to sweep.
void Scene::StepRoutines() {
    RunPass(kRoutinePass, [this](size_t i) {
        Component* c = components_[i];
        if (!c) return;
        if (c->routines_.Count() == 0) {
            marks_[i].idleAtRoutineEpoch = Component::routineEpoch_;
            passLists_[kRoutinePass].stale = true;
            return;
        }
        // An inactive component keeps its routines, but they stand still until it is active again.
        if (Active(*c)) c->routines_.Step();
    });
}

// Works from the leaves up: the children are finished before the object's own components, and the
// hook comes last. Nothing is freed here; the caller does that afterwards. The loops use indices
// because an OnDestroy handler may add to these vectors.
void Scene::DestroyObjectNow(GameObject* object) {
    for (size_t i = 0; i < object->children_.size(); ++i)
        DestroyObjectNow(object->children_[i].get());
    for (size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        c->destroyed_ = true;
        // Stopped before OnDestroy, so that no routine goes on against a component that has
        // already cleaned up.
        c->routines_.StopAll();
        c->OnDestroy();
    }
    if (DestroyedHook()) DestroyedHook()(*object);
}

void Scene::SweepDestroyed() {
    if (!pendingSweep_) return;
    // Cleared before the handlers run, so that a request they raise is kept for the next sweep.
    pendingSweep_ = false;

    // OnDestroy of everything marked first, so handlers still see whole objects; then free.
    struct Sweeper {
        Scene& scene;
        void CallOnDestroy(GameObject& object) {
            if (object.destroyed_) {
                scene.DestroyObjectNow(&object);
                // DestroyObjectNow has covered the whole subtree, so going further down would call
                // OnDestroy twice.
                return;
            }
            for (auto& c : object.components_)
                if (c->destroyed_) {
                    c->routines_.StopAll();
                    c->OnDestroy();
                }
            for (size_t i = 0; i < object.children_.size(); ++i)
                CallOnDestroy(*object.children_[i]);
        }
        // Surviving objects lose their destroyed components and are searched further down;
        // destroyed ones go as whole trees. Unregister must come before each erase, or components_
        // would keep pointers to freed components.
        void Free(std::vector<std::unique_ptr<GameObject>>& list) {
            for (auto& object : list) {
                if (object->destroyed_) continue;
                auto& comps = object->components_;
                for (auto& c : comps)
                    if (c->destroyed_) scene.Unregister(c.get());
                comps.erase(std::remove_if(comps.begin(), comps.end(), [](auto& c) { return c->destroyed_; }),
                            comps.end());
                Free(object->children_);
            }
            for (auto& object : list)
                if (object->destroyed_) UnregisterTree(*object);
            list.erase(std::remove_if(list.begin(), list.end(), [](auto& o) { return o->destroyed_; }),
                       list.end());
        }
        void UnregisterTree(GameObject& object) {
            for (auto& c : object.components_)
                scene.Unregister(c.get());
            for (auto& child : object.children_)
                UnregisterTree(*child);
        }
    } sweeper{*this};

    for (size_t i = 0; i < roots_.size(); ++i)
        sweeper.CallOnDestroy(*roots_[i]);
    sweeper.Free(roots_);
    // Closes the gaps in place and moves each mark with its component: A, null, B becomes A, B
    // with kept at 2.
    size_t kept = 0;
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]) {
            components_[kept] = components_[i];
            marks_[kept++] = marks_[i];
        }
    components_.resize(kept);
    marks_.resize(kept);
    ForgetPassLists();
}

void Scene::DestroyAll() {
    if (roots_.empty() && components_.empty()) return;
    // While this is set, FindObjectOfType returns null, so OnDestroy handlers don't pick up
    // objects that are on their way out.
    unloading_ = true;
    // The size is read each round, so a root created by an OnDestroy handler is destroyed as well.
    for (size_t i = 0; i < roots_.size(); ++i) {
        roots_[i]->MarkDestroyed();
        DestroyObjectNow(roots_[i].get());
    }
    components_.clear();
    marks_.clear();
    ForgetPassLists();
    roots_.clear();
    unloading_ = false;
}

// Does nothing unless the object is a root of this scene and the target is a different one.
void Scene::MoveRootTo(GameObject* root, Scene& target) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [root](const auto& p) { return p.get() == root; });
    if (it == roots_.end() || &target == this) return;
    // Ownership is taken out first; erasing the entry while it still held the object would free
    // it.
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots_.erase(it);
    struct Mover {
        Scene& from;
        Scene& to;
        void Move(GameObject& object) {
            object.scene_ = &to;
            for (auto& c : object.components_) {
                auto pos = std::find(from.components_.begin(), from.components_.end(), c.get());
                PassMarks marks;
                if (pos != from.components_.end()) {
                    const auto index = pos - from.components_.begin();
                    // What was learnt stays true in the new scene, as the routine epoch is shared
                    // by all scenes.
                    marks = from.marks_[static_cast<size_t>(index)];
                    from.components_.erase(pos);
                    from.marks_.erase(from.marks_.begin() + index);
                }
                to.components_.push_back(c.get());
                to.marks_.push_back(marks);
            }
            for (auto& child : object.children_)
                Move(*child);
        }
    } mover{*this, target};
    mover.Move(*owned);
    ForgetPassLists();
    target.ForgetPassLists();
    target.roots_.push_back(std::move(owned));
}

// ----------------------------------------------------------------------------------------------------------

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("Persistent")) {}

SceneManager::~SceneManager() {
    // Done here explicitly because the members would otherwise be destroyed in reverse order, the
    // persistent scene before the loaded one.
    UnloadAll();
}

void SceneManager::RegisterScene(std::string name, Builder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

// During a frame, true means only that the load is accepted. A second request in the same frame
// replaces the first, while an unknown name leaves the earlier request standing.
bool SceneManager::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        LogError(kTag, "no scene named '", name, "'");
        return false;
    }
    pending_ = std::string(name);
    if (!inFrame_) ApplyPendingLoad();
    return true;
}

void SceneManager::ApplyPendingLoad() {
    if (pending_.empty()) return;
    std::string name;
    // Emptied before loading, so that a request made by a handler or builder during the load is
    // not wiped out afterwards.
    name.swap(pending_);
    LoadNow(name);
}

void SceneManager::LoadNow(const std::string& name) {
    if (active_) {
        // Copied, since the scene that owns the name is gone by the time the listeners get it.
        const std::string oldName = active_->name();
        active_->DestroyAll();
        active_.reset();
        for (auto& listener : unloadListeners_)
            listener(oldName);
    }
    // Made active before the builder runs, so that code called from the builder finds the new
    // scene through Active.
    active_ = std::make_unique<Scene>(name);
    LogInfo(kTag, "loading scene ", name);
    auto it = builders_.find(name);
    if (it != builders_.end()) it->second(*active_);
}

void SceneManager::DontDestroyOnLoad(GameObject* root) {
    if (!root || !active_ || &root->scene() != active_.get()) return;
    // Only roots can be moved, so passing "Ground/Pitch" keeps the whole of "Ground" alive.
    while (root->parent())
        root = root->parent();
    active_->MoveRootTo(root, *persistent_);
}

GameObject* SceneManager::Find(std::string_view path) const {
    if (active_)
        if (GameObject* found = active_->Find(path)) return found;
    return persistent_->Find(path);
}

void SceneManager::AddUnloadListener(std::function<void(const std::string&)> listener) {
    unloadListeners_.push_back(std::move(listener));
}

// Unload listeners are not called here. The persistent scene is emptied but stays in place, and
// the pending name is cleared last so that a load requested by an OnDestroy handler is dropped
// too.
void SceneManager::UnloadAll() {
    if (active_) {
        active_->DestroyAll();
        active_.reset();
    }
    if (persistent_) persistent_->DestroyAll();
    pending_.clear();
}

// Replaces the previous hook; an empty one turns the notification off.
void SetObjectDestroyedHook(ObjectDestroyedHook hook) {
    DestroyedHook() = std::move(hook);
}

void SetCurrentSceneManager(SceneManager* manager) {
    CurrentInstance<SceneManager>::Set(manager);
}

SceneManager& Scenes() {
    return CurrentInstance<SceneManager>::Get();
}

} // namespace platform
