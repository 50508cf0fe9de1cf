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
#include "platform/Scheduler.h"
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
    std::vector<std::string> templates_;
    // The scene's templates and the assets they name, made by the worker; the scene keeps
    // them once it is switched to.
    std::vector<std::shared_ptr<const void>> held_;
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
    // Calls f(T*) for each component FindAll would list, in the same order, without
    // making the list (per-frame walks). f must not create or destroy objects.
    template <class T, class F>
    void ForEach(F&& f, bool includeInactive = false) const {
        for (const auto& go : objects_) {
            if (go->destroying_ || (!includeInactive && !go->IsActiveInTree())) {
                continue;
            }
            for (const auto& c : go->components()) {
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
                    f(t);
                }
            }
        }
    }
    // An active object by name (first in creation order), or a path "Canvas/Top/Level".
    GameObject* Find(const std::string& nameOrPath) const;
    // Every object, active or not, by name.
    GameObject* FindIncludingInactive(const std::string& name) const;
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const { return objects_.size() - buried_; }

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
    // Scenes switched to since start.
    uint64_t scenesLoaded() const { return scenesLoaded_; }
    // Templates that a scene brings in later (its level, its popups), asked when its background
    // load starts: the load parses them and makes their art, and the scene keeps that until
    // the next switch.
    std::function<std::vector<std::string>(const std::string& scene)> sceneTemplates;
    // Asked each frame before an allowed background load switches; false holds the switch.
    std::function<bool()> readyToSwitch;

    // One frame of the loop, in this order: the main-thread queue, a pending scene switch,
    // the input, the clock, OnStart then OnFrame of each component, delayed calls, routines,
    // tweens, and the destroys of the frame. The host draws after it.
    void Step(float deltaTime, float realDeltaTime);
    void SendPause(bool paused);
    void SendFocus(bool focused);
    void SendQuit();

    // Routines, delayed calls and tweens, owned by components. All of them wait on the frame
    // clock (platform/Clock.h), which only Step advances; work from other threads comes in
    // through the main-thread queue (platform/MainThread.h), which is not timed.
    void AddRoutine(Component* owner, Routine routine);
    void StopRoutines(Component* owner);
    void AddCallLater(Component* owner, std::function<void()> fn, float seconds);
    void CancelCallLaters(Component* owner);
    void AddTween(std::shared_ptr<Tween> tween);
    size_t RoutineCount() const { return routines_.size(); }
    // Every delay of game time: the delayed calls and the timed action queue's lane.
    Scheduler& scheduler() { return scheduler_; }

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

    void SwitchTo(const std::string& name, std::shared_ptr<const Prototype> proto,
                  std::vector<std::shared_ptr<const void>> held = {});
    void RunStartsAndFrames();
    void RunCallLaters();
    void RunRoutines();
    void RunTweens(float dt, float realDt);
    void FlushDestroys();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void Bury(GameObject* go);
    void CompactObjects();
    const std::vector<Component*>& SortedBehaviours();
    template <class F>
    void ForEachActiveComponent(F&& f);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    // Destroyed objects keep their slot in objects_ (marked destroying, no longer alive) until
    // CompactObjects moves them all to the graveyard in one pass.
    size_t buried_ = 0;
    // The behaviours of the last frame in run order, and what they were made from: a frame
    // whose candidates match the last one's reuses the order without sorting.
    struct BehaviourKey {
        Component* component;
        uint64_t creationSeq;
        bool operator==(const BehaviourKey&) const = default;
    };
    std::vector<BehaviourKey> behaviourKeys_;
    std::vector<BehaviourKey> lastBehaviourKeys_;
    std::vector<Component*> behaviours_;
    // Scratch lists reused from frame to frame.
    std::vector<std::shared_ptr<Tween>> tweensRunning_;
    std::vector<Object*> destroyingNow_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<Object*> pendingDestroy_;
    std::vector<RoutineEntry> routines_;
    Scheduler scheduler_;
    std::vector<std::shared_ptr<Tween>> tweens_;
    std::string activeScene_;
    uint64_t scenesLoaded_ = 0;
    std::string pendingScene_;
    std::shared_ptr<const Prototype> pendingProto_;
    std::vector<std::shared_ptr<const void>> sceneHeld_;
    std::shared_ptr<SceneLoad> backgroundLoad_;
    std::unique_ptr<TaskRunner> loader_;
    uint64_t seq_ = 0;
    bool waitForBackgroundLoads_ = false;
    friend class GameObject;
    friend class PrototypeInstantiator;
};

template <class T>
T* PrototypeRef<T>::Instantiate(Transform* parent) const {
    if (!*this) {
        return nullptr;
    }
    const std::shared_ptr<const Prototype> p = proto ? proto : Prototypes::Load(path);
    if constexpr (!std::is_same_v<T, GameObject>) {
        CheckTemplateRoot(*p, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
    }
    GameObject* root = World::Current().Instantiate(*p, parent);
    if constexpr (std::is_same_v<T, GameObject>) {
        return root;
    } else {
        return root ? root->GetComponent<T>() : nullptr;
    }
}

}  // namespace platform
