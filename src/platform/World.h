#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Prototype.h"
#include "platform/Routine.h"
#include "platform/TaskRunner.h"
#include "platform/Tween.h"

namespace platform {

constexpr const char* kPersistentScene = "Persistent";

// A scene prepared off the frame (a task runner); the switch waits for AllowActivation().
class SceneLoad {
public:
    float progress() const { return progress_.load(); }
    bool IsDone() const { return done_.load(); }
    void AllowActivation() { allowed_ = true; }
    bool activationAllowed() const { return allowed_.load(); }
    const std::string& sceneName() const { return name_; }
    // Set when preparing failed; the old scene stays.
    std::string error() const;

private:
    friend class World;
    std::string name_;
    std::atomic<float> progress_{0};
    std::atomic<bool> ready_{false};  // parsed, waiting for activation
    std::atomic<bool> done_{false};   // switched (or failed)
    std::atomic<bool> allowed_{false};
    std::shared_ptr<const Prototype> proto_;
    std::string error_;
};

// Owns every object and runs the frame loop. One world is current at a time.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    GameObject* CreateObject(const std::string& name = "GameObject", Transform* parent = nullptr);
    // Copies a parsed template (or every root of a scene file) into the loaded scene.
    GameObject* Instantiate(const Prototype& proto, Transform* parent = nullptr);
    // Deferred to the end of the frame.
    void Destroy(Object* object);
    // Now: references test as missing at once; memory is freed at the end of the frame.
    void DestroyAtOnce(Object* object);
    // Marks the object's root to survive scene loads.
    void KeepAcrossScenes(GameObject* object);

    // Live components of a type in the loaded scenes, in creation order.
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& go : objects_) {
            if (go->destroying_ || (!includeInactive && !go->IsActiveInTree())) {
                continue;
            }
            for (const auto& c : go->components()) {
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
                    out.push_back(t);
                }
            }
        }
        return out;
    }
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        auto all = FindAll<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    // An active object by name (first in creation order), or a path "Canvas/Top/Level".
    GameObject* Find(const std::string& nameOrPath) const;
    // Every object, active or not, by name.
    GameObject* FindIncludingInactive(const std::string& name) const;
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const { return objects_.size(); }

    // Takes effect at the start of the next frame. Throws ContentError for a bad file.
    void LoadScene(const std::string& name);
    std::shared_ptr<SceneLoad> LoadSceneInBackground(const std::string& name);
    // Fixed-step headless runs wait for a background load once its switch is allowed, so that
    // the switch comes at the same game time on every run.
    void SetWaitForBackgroundLoads(bool wait) { waitForBackgroundLoads_ = wait; }
    // Loads a scene now (the host's first scene, tests).
    void LoadSceneNow(const std::string& name);
    const std::string& ActiveSceneName() const { return activeScene_; }
    // Called with the new scene's name after each switch.
    std::function<void(const std::string&)> onSceneLoaded;

    // One frame of the loop (phases 1 to 9; the host draws after it).
    void Step(float deltaTime, float realDeltaTime);
    void SendPause(bool paused);
    void SendFocus(bool focused);
    void SendQuit();
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Runs right after the input phase, before any frame step (the UI's pointer handling).
    void AddInputHook(std::function<void()> hook) { inputHooks_.push_back(std::move(hook)); }

    // Routines, delayed calls and tweens, owned by components.
    void AddRoutine(Component* owner, Routine routine);
    void StopRoutines(Component* owner);
    void AddCallLater(Component* owner, std::function<void()> fn, float seconds);
    void CancelCallLaters(Component* owner);
    void AddTween(std::shared_ptr<Tween> tween);
    size_t RoutineCount() const { return routines_.size(); }

    // Destroys everything, persistent objects included (test reset, shutdown).
    void Clear();

    // Lifecycle plumbing used by GameObject and the instantiator.
    void Adopt(std::unique_ptr<GameObject> object);
    void RunCreate(Component* c);
    void RunEnable(Component* c);
    void RunDisable(Component* c);

private:
    struct RoutineEntry {
        ObjectId owner;
        Routine::Handle handle;
    };
    struct Delayed {
        ObjectId owner;
        float due;
        uint64_t seq;
        std::function<void()> fn;
    };

    void SwitchTo(const std::string& name, std::shared_ptr<const Prototype> proto);
    void RunStartsAndFrames();
    void RunCallLaters();
    void RunRoutines();
    void RunTweens(float dt, float realDt);
    void FlushDestroys();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void Bury(GameObject* go);
    std::vector<Component*> SortedBehaviours();
    template <class F>
    void ForEachActiveComponent(F&& f);

    std::vector<std::function<void()>> inputHooks_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<Object*> pendingDestroy_;
    std::vector<RoutineEntry> routines_;
    std::vector<Delayed> delayed_;
    std::vector<std::shared_ptr<Tween>> tweens_;
    std::string activeScene_;
    std::string pendingScene_;
    std::shared_ptr<SceneLoad> backgroundLoad_;
    std::unique_ptr<TaskRunner> loader_;
    uint64_t seq_ = 0;
    uint64_t delayedSeq_ = 0;
    bool quitRequested_ = false;
    bool waitForBackgroundLoads_ = false;
    friend class GameObject;
    friend class SceneInstantiator;
};

template <class T>
T* PrototypeRef<T>::Instantiate(Transform* parent) const {
    if (!proto) {
        return nullptr;
    }
    GameObject* root = World::Current().Instantiate(*proto, parent);
    if constexpr (std::is_same_v<T, GameObject>) {
        return root;
    } else {
        return root ? root->GetComponent<T>() : nullptr;
    }
}

}  // namespace platform
