#pragma once

#include "platform/game_object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The objects of one scene, and the per-frame passes over their components.
class Scene {
public:
    explicit Scene(std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    bool IsUnloading() const { return unloading_; }

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // "Ground/Pitch/Stumps": the first name is a root object. Inactive objects are found too.
    GameObject* Find(std::string_view path) const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    template <typename T>
    T* FindObjectOfType() const {
        if (unloading_) return nullptr;
        for (Component* c : components_)
            if (auto* typed = dynamic_cast<T*>(c); typed && !c->destroyed_) return typed;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        for (Component* c : components_)
            if (auto* typed = dynamic_cast<T*>(c); typed && !c->destroyed_) found.push_back(typed);
        return found;
    }
    size_t ComponentCount() const { return components_.size(); }
    size_t ObjectCount() const;

    // Frame passes, in the order the engine calls them.
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void StepRoutines();
    // Destroys what was marked for destruction during the frame.
    void SweepDestroyed();
    // Calls OnDestroy on everything and frees it (scene unload).
    void DestroyAll();

    // Moves a root object and its subtree into another scene (objects that live across scene loads).
    void MoveRootTo(GameObject* root, Scene& target);

private:
    friend class GameObject;
    void Register(Component* component);
    void Unregister(Component* component);
    void StartIfNeeded(Component* component);
    // Component::IsActiveAndEnabled, inline for the per-frame passes.
    static bool Active(const Component& c) {
        return c.enabled_ && !c.destroyed_ && c.owner_ && c.owner_->activeInHierarchy();
    }
    void DestroyObjectNow(GameObject* object);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;
    // Beside each entry of components_ (same index, kept in step with it): what the passes learnt they can
    // pass over without reading the component. A started component without a handler of a pass never gets
    // one, and one found without routines has none until some component starts a routine.
    struct PassMarks {
        uint64_t idleAtRoutineEpoch = 0;
        uint8_t skip = 0; // kSkip* bits
    };
    static constexpr uint8_t kSkipFixedUpdate = 1, kSkipUpdate = 2, kSkipLateUpdate = 4;
    std::vector<PassMarks> marks_;
    // Per pass, the indices of the entries not marked as passed over, made again at the start of a pass
    // after a mark was learnt (or, for routines, after any routine started); components registered since
    // are appended. When a pass moves entries (an object moved to another scene) or, for routines, a routine
    // starts while it runs, the pass goes on entry by entry from where it is.
    enum Pass { kFixedUpdatePass, kUpdatePass, kLateUpdatePass, kRoutinePass, kPassCount };
    struct PassList {
        std::vector<size_t> indices;
        bool stale = true;
        uint64_t routineEpoch = 0;
    };
    bool PassesOver(size_t index, Pass pass) const;
    template <typename Visit>
    void RunPass(Pass pass, Visit&& visit);
    void ForgetPassLists();
    PassList passLists_[kPassCount];
    uint64_t layoutVersion_ = 0; // changes whenever entries of components_ move
    bool unloading_ = false;
    bool pendingSweep_ = false;
};

// Scenes by name. A scene is made by its registered builder; loading a scene destroys the one before it, but
// not the objects moved to the persistent scene with DontDestroyOnLoad.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    ~SceneManager();

    void RegisterScene(std::string name, Builder builder);
    bool HasScene(std::string_view name) const;

    // Loads at the end of the current frame (at once when called outside a frame). False if unknown.
    bool LoadScene(std::string_view name);
    // Performs a pending load; the engine calls it at the end of each frame.
    void ApplyPendingLoad();
    const std::string& PendingLoad() const { return pending_; }

    Scene* Active() const { return active_.get(); }
    Scene& Persistent() { return *persistent_; }
    void DontDestroyOnLoad(GameObject* root);

    // Searches the loaded scene, then the persistent one.
    template <typename T>
    T* FindObjectOfType() const {
        if (active_)
            if (T* found = active_->FindObjectOfType<T>()) return found;
        return persistent_->FindObjectOfType<T>();
    }
    GameObject* Find(std::string_view path) const;

    // Called after a scene is unloaded and before the next is built (the UI tree, physics and tweens clear
    // what belonged to it).
    void AddUnloadListener(std::function<void(const std::string& sceneName)> listener);

    void SetInFrame(bool inFrame) { inFrame_ = inFrame; }
    // Destroys the loaded and persistent scenes (engine shutdown).
    void UnloadAll();

    template <typename Fn>
    void ForEachScene(Fn&& fn) {
        if (active_) fn(*active_);
        fn(*persistent_);
    }

private:
    void LoadNow(const std::string& name);

    std::map<std::string, Builder, std::less<>> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::string pending_;
    bool inFrame_ = false;
    std::vector<std::function<void(const std::string&)>> unloadListeners_;
};

// Called for every object just before it is freed (the engine uses it so tweens and other services never
// touch a freed object).
using ObjectDestroyedHook = std::function<void(GameObject&)>;
void SetObjectDestroyedHook(ObjectDestroyedHook hook);

// The scene manager of the running engine (a process-wide one when no engine has set its own).
SceneManager& Scenes();
void SetCurrentSceneManager(SceneManager* manager);

} // namespace platform
