/*
 * Owns the game objects and takes them through their life: adopted, created, enabled, started, run
 * each frame, destroyed. Step is the heart of it: it switches scene if one is waiting, advances
 * the clock, then runs components, delayed calls, routines and tweens, and destroys what was
 * queued. Destroying has two stages: an object first dies and leaves the registry, and its memory
 * is freed later, when FlushDestroys or Clear empties the graveyards. That gap lets a pass hold
 * raw pointers and test them with IsAlive after each callback.
 */
#include "platform/World.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Clock.h"
#include "platform/ComponentRegistry.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/PrototypeInstantiator.h"

namespace platform {
namespace {
World* g_current = nullptr;

// Runs one callback and logs a std::exception instead of passing it on, so one failing component
// does not stop the pass. Callers set their flags before the call, so a step that failed counts as
// done and is not tried again.
template <class F>
void Guarded(Component* c, const char* step, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(c->TypeName() + "." + step + " failed: " + e.what());
    }
}
}  // namespace

std::string SceneLoad::error() const {
    return error_;
}

World::World() {
    if (g_current) {
        throw std::logic_error("a World already exists; destroy the GameHost first");
    }
    g_current = this;
}

World::~World() {
    // Comes before g_current is reset, so an OnDestroy run from here can still reach
    // World::Current().
    Clear();
    if (g_current == this) {
        g_current = nullptr;
    }
}

World& World::Current() {
    if (!g_current) {
        throw std::logic_error(
            "no World exists: objects live in the one a GameHost (or a test's World) creates");
    }
    return *g_current;
}

bool World::HasCurrent() {
    return g_current != nullptr;
}

void World::Adopt(std::unique_ptr<GameObject> object) {
    GameObject* go = object.get();
    Object::Register(go);
    // Registers just the components that are not alive yet, so one registered earlier is not
    // registered twice.
    for (const auto& c : go->components_) {
        if (!c->IsAlive()) {
            Object::Register(c.get());
        }
    }
    Transform* parent = go->transform().parent();
    // A child takes its parent's scene, so the parent must be set before Adopt, as CreateObject
    // does. A child of a persistent object is therefore persistent too.
    go->scene_ = parent ? parent->gameObject().scene_ : activeScene_;
    objects_.push_back(std::move(object));
}

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(name);
    GameObject* go = owned.get();
    if (parent) {
        go->transform().SetParent(parent, false);
    }
    Adopt(std::move(owned));
    return go;
}

GameObject* World::Instantiate(const Prototype& proto, Transform* parent) {
    auto roots = PrototypeInstantiator(*this).Run(proto, parent);
    // A prototype may build several roots; the caller gets the first, or null if it built none.
    return roots.empty() ? nullptr : roots.front();
}

void World::RunCreate(Component* c) {
    if (c->created_ || !c->IsAlive()) {
        return;
    }
    // Set before the callback, so an OnCreate that leads back here does not run a second time.
    c->created_ = true;
    // The rising number gives components of equal execution order their place in SortedBehaviours:
    // the one created first runs first.
    c->creationSeq_ = ++seq_;
    ComponentRegistry::Get().Stamp(*c);
    Guarded(c, "OnCreate", [&] { c->OnCreate(); });
}

void World::RunEnable(Component* c) {
    // Needs RunCreate first. enabledCalled_ pairs the callbacks: OnEnable does not run twice
    // without an OnDisable between, and RunDisable does nothing unless OnEnable was called.
    if (!c->created_ || !c->enabled_ || c->enabledCalled_ || !c->IsAlive()) {
        return;
    }
    c->enabledCalled_ = true;
    Guarded(c, "OnEnable", [&] { c->OnEnable(); });
}

void World::RunDisable(Component* c) {
    if (!c->enabledCalled_) {
        return;
    }
    c->enabledCalled_ = false;
    Guarded(c, "OnDisable", [&] { c->OnDisable(); });
}

// Queues the object for FlushDestroys at the end of the frame. It stays alive until then, but a
// GameObject is marked at once, so the Find methods and later component passes skip it. Queuing it
// twice does no harm, since DestroyAtOnce ignores what is already dead.
void World::Destroy(Object* object) {
    if (!object || !object->IsAlive()) {
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        go->destroying_ = true;
    }
    pendingDestroy_.push_back(object);
}

void World::DestroyAtOnce(Object* object) {
    if (!object || !object->IsAlive()) {
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(c);
    }
}

void World::DestroyComponentNow(Component* c) {
    if (!c->IsAlive()) {
        return;
    }
    RunDisable(c);
    c->destroyed_ = true;
    if (c->created_) {
        Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    // Both match entries by the component's Id, so they come before Unregister.
    StopRoutines(c);
    CancelCallLaters(c);
    Object::Unregister(c);
    auto& comps = c->owner_->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
    if (it != comps.end()) {
        // Parked rather than freed, because a running pass may still hold a pointer to it.
        componentGraveyard_.push_back(std::move(*it));
        comps.erase(it);
    }
}

void World::DestroyNow(GameObject* go) {
    if (!go->IsAlive()) {
        return;
    }
    go->destroying_ = true;
    // Children first, as the platform tears a tree down from its leaves.
    std::vector<Transform*> kids = go->transform().children();
    // Walks a copy, since each child detaches itself from this parent as it is destroyed.
    for (Transform* k : kids) {
        DestroyNow(&k->gameObject());
    }
    std::vector<Component*> comps;
    for (const auto& c : go->components_) {
        comps.push_back(c.get());
    }
    // Every component gets OnDisable before the first OnDestroy runs, so OnDisable can still use
    // its sibling components. The list is a copy because callbacks may change components_.
    for (Component* c : comps) {
        RunDisable(c);
    }
    for (Component* c : comps) {
        c->destroyed_ = true;
        if (c->created_) {
            Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
        }
        StopRoutines(c);
        CancelCallLaters(c);
        Object::Unregister(c);
    }
    go->transform().Detach();
    Object::Unregister(go);
    Bury(go);
}

void World::Bury(GameObject* /*go*/) {
    // The object stays in its slot, dead and marked destroying, which every walk of objects_
    // skips; finding and erasing it here would make tearing down a scene quadratic.
    ++buried_;
}

// Moves the living objects forward in their old order and the dead ones to the graveyard: from A,
// dead, C it leaves A, C. It shifts slots, so it must not run while something walks objects_.
void World::CompactObjects() {
    if (buried_ == 0) {
        return;
    }
    size_t keep = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i]->IsAlive()) {
            if (keep != i) {
                objects_[keep] = std::move(objects_[i]);
            }
            ++keep;
        } else {
            graveyard_.push_back(std::move(objects_[i]));
        }
    }
    objects_.resize(keep);
    buried_ = 0;
}

void World::KeepAcrossScenes(GameObject* object) {
    if (!object) {
        return;
    }
    // Marks the whole tree from its root, because SwitchTo decides by the root's scene: a marked
    // child under an unmarked root would be destroyed with it.
    Transform* root = object->transform().root();
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject().scene_ = kPersistentScene;
        for (Transform* c : t->children()) {
            stack.push_back(c);
        }
    }
}

GameObject* World::Find(const std::string& nameOrPath) const {
    // A bare name matches at any depth, and the first active object in the order of objects_ wins.
    if (nameOrPath.find('/') == std::string::npos) {
        for (const auto& go : objects_) {
            if (go->name == nameOrPath && !go->destroying_ && go->IsActiveInTree()) {
                return go.get();
            }
        }
        return nullptr;
    }
    // A path from a root: "Canvas/Top/Level".
    std::vector<std::string> parts;
    size_t start = 0;
    // The test is <= so that a trailing slash gives an empty last part: "A/" becomes "A" and "". A
    // leading slash gives an empty first part, which matches just a root with an empty name.
    while (start <= nameOrPath.size()) {
        size_t slash = nameOrPath.find('/', start);
        parts.push_back(nameOrPath.substr(
            start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    // Roots may share a name, so when the path fails under one, the next is tried.
    for (GameObject* root : RootObjects()) {
        if (root->name != parts[0]) {
            continue;
        }
        Transform* t = &root->transform();
        for (size_t i = 1; t && i < parts.size(); ++i) {
            t = t->Find(parts[i]);
        }
        if (t && t->gameObject().IsActiveInTree()) {
            return &t->gameObject();
        }
    }
    return nullptr;
}

GameObject* World::FindIncludingInactive(const std::string& name) const {
    for (const auto& go : objects_) {
        if (go->name == name && !go->destroying_) {
            return go.get();
        }
    }
    return nullptr;
}

// Returns a new list, so callers can destroy the roots while they walk it.
std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& go : objects_) {
        if (!go->transform().parent() && !go->destroying_) {
            out.push_back(go.get());
        }
    }
    return out;
}

void World::LoadScene(const std::string& name) {
    // The file is read here, but the switch waits for the next Step. If loading throws,
    // pendingScene_ is untouched and no switch is queued; a second call before that Step replaces
    // the first.
    pendingProto_ = Prototypes::Load("scenes/" + name + ".json");
    pendingScene_ = name;
}

std::shared_ptr<SceneLoad> World::LoadSceneInBackground(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->name_ = name;
    if (!loader_) {
        loader_ = TaskRunner::Create("scene load");
    }
    // Waits for an earlier load to end before replacing it. That one then never switches, because
    // Step looks at backgroundLoad_ alone.
    loader_->Finish();
    backgroundLoad_ = load;
    if (sceneTemplates) {
        // Asked here, on the calling thread; the task just reads the resulting list.
        load->templates_ = sceneTemplates(name);
    }
    // The task holds its own reference, so the load outlives a caller that drops the returned
    // pointer.
    loader_->Post([load] {
        load->progress_ = 0.1f;
        try {
            load->proto_ = Prototypes::Load("scenes/" + load->name_ + ".json");
            AssetLoads assets;
            CollectAssets(*load->proto_, assets);
            for (const std::string& path : load->templates_) {
                auto proto = Prototypes::Load(path);
                CollectAssets(*proto, assets);
                load->held_.push_back(std::move(proto));
            }
            load->held_.reserve(load->held_.size() + assets.size());
            for (size_t i = 0; i < assets.size(); ++i) {
                load->held_.push_back(assets[i]());
                // Assets fill the range from 0.1 to 0.9: with four of them it reads 0.3, 0.5, 0.7,
                // 0.9. With none the loop is skipped, so nothing is divided by zero.
                load->progress_ = 0.1f + 0.8f * float(i + 1) / float(assets.size());
            }
            load->progress_ = 0.9f;
        } catch (const std::exception& e) {
            load->error_ = e.what();
            load->held_.clear();
        }
        // Set last, after success and failure alike, because Step reads the error, the prototype
        // and the held assets once it sees this.
        load->ready_ = true;
    });
    return load;
}

void World::LoadSceneNow(const std::string& name) {
    // Switches inside this call, not at the next Step. The file is loaded before SwitchTo starts,
    // so a load that throws leaves the old scene standing.
    SwitchTo(name, Prototypes::Load("scenes/" + name + ".json"));
}

// Held assets stay referenced by this argument while the new scene is built, and replace the old
// scene's afterwards, so an asset that both scenes use is not dropped in between.
void World::SwitchTo(const std::string& name, std::shared_ptr<const Prototype> proto,
                     std::vector<std::shared_ptr<const void>> held) {
    for (GameObject* root : RootObjects()) {
        if (root->scene_ != kPersistentScene) {
            DestroyNow(root);
        }
    }
    // The old scene's objects are dead now; persistent ones still waiting for their destroy stay
    // queued.
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                         [](Object* o) { return !o->IsAlive(); }),
                          pendingDestroy_.end());
    CompactObjects();
    // Must come before Instantiate, because Adopt stamps each new root with activeScene_.
    activeScene_ = name;
    Instantiate(*proto, nullptr);
    // What the old scene alone used goes now (with the objects buried this frame).
    sceneHeld_ = std::move(held);
    ++scenesLoaded_;
    Log::Info("Scene loaded: " + name);
    if (onSceneLoaded) {
        onSceneLoaded(name);
    }
}

void World::Step(float deltaTime, float realDeltaTime) {
    MainThread::Drain();

    // With this flag set, the frame waits for the loader, so the switch does not depend on how
    // fast the disk is. A load that is not yet allowed to switch is not waited for.
    if (waitForBackgroundLoads_ && pendingScene_.empty() && backgroundLoad_ &&
        !backgroundLoad_->done_ && backgroundLoad_->allowed_ && loader_) {
        loader_->Finish();
    }
    // A scene asked for with LoadScene goes first; a finished background load waits for a later
    // frame.
    if (!pendingScene_.empty()) {
        std::string name;
        // Name and prototype are taken out before the switch, so a LoadScene called while the new
        // scene is built is kept for the next frame.
        name.swap(pendingScene_);
        auto proto = std::move(pendingProto_);
        SwitchTo(name, proto ? proto : Prototypes::Load("scenes/" + name + ".json"));
    } else if (backgroundLoad_ && backgroundLoad_->ready_ && !backgroundLoad_->done_) {
        // A local reference keeps this load alive if the new scene starts another background load
        // and replaces the member.
        auto load = backgroundLoad_;
        if (!load->error_.empty()) {
            // A broken scene file stops the run like a broken first scene does.
            load->done_ = true;
            throw ContentError(load->error_);
        } else if (load->allowed_ && (!readyToSwitch || readyToSwitch())) {
            // The ready flag is set inside the task, so this waits for the task itself to end
            // before its data is moved out.
            loader_->Finish();
            SwitchTo(load->name_, std::move(load->proto_), std::move(load->held_));
            load->progress_ = 1.f;
            load->done_ = true;
        }
    }

    Input::BeginFrame();

    ++Clock::frameCount;
    Clock::deltaTime = deltaTime;
    // Game time advances before the passes, so a delayed call that falls due in this frame runs in
    // this frame.
    Clock::AdvanceGameTime(deltaTime);
    Clock::realDeltaTime = realDeltaTime;
    Clock::realTime += realDeltaTime;

    RunStartsAndFrames();
    RunCallLaters();
    RunRoutines();
    RunTweens(deltaTime, realDeltaTime);
    // Comes after the passes, because it frees memory that their lists may still point to.
    FlushDestroys();
    // What this frame queued for the network and the disk goes now, in one piece.
    MainThread::HandOver();
}

// Gathers the enabled components of active objects and sorts again just when that set has changed.
// The result is a reference to a member that the next call may rewrite, so use it for one pass.
const std::vector<Component*>& World::SortedBehaviours() {
    behaviourKeys_.clear();
    for (const auto& go : objects_) {
        if (go->destroying_ || !go->IsActiveInTree()) {
            continue;
        }
        for (const auto& c : go->components_) {
            if (c->enabled_ && c->created_ && c->IsAlive()) {
                // The creation number is part of the key because a new component can get the
                // address of a freed one; the pointer alone would then look unchanged.
                behaviourKeys_.push_back({c.get(), c->creationSeq_});
            }
        }
    }
    if (behaviourKeys_ == lastBehaviourKeys_) {
        return behaviours_;
    }
    behaviourKeys_.swap(lastBehaviourKeys_);
    behaviours_.clear();
    for (const BehaviourKey& k : lastBehaviourKeys_) {
        behaviours_.push_back(k.component);
    }
    // Creation numbers are unique, so this order is total and a plain sort is stable.
    std::sort(behaviours_.begin(), behaviours_.end(), [](const Component* a, const Component* b) {
        // The lower execution order runs first, whatever the age: order -5 with number 9 comes
        // before order 0 with number 2. A component without a type counts as 0.
        const int oa = a->type_ ? a->type_->executionOrder : 0;
        const int ob = b->type_ ? b->type_->executionOrder : 0;
        return oa != ob ? oa < ob : a->creationSeq_ < b->creationSeq_;
    });
    return behaviours_;
}

void World::RunStartsAndFrames() {
    const std::vector<Component*>& list = SortedBehaviours();
    // The list holds raw pointers for this pass only: destroyed components are parked until the
    // end of the frame, and their Id tells whether they are still alive.
    for (Component* c : list) {
        // Checked again for each component, since an earlier OnStart in this loop may have
        // destroyed or disabled it.
        if (c->IsAlive() && !c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            Guarded(c, "OnStart", [&] { c->OnStart(); });
        }
    }
    // A second loop, so every OnStart of this pass has run before the first OnFrame. A component
    // created during the pass is not in the list and starts in the next frame.
    for (Component* c : list) {
        if (c->IsAlive() && c->started_ && c->isActiveAndEnabled()) {
            Guarded(c, "OnFrame", [&] { c->OnFrame(); });
        }
    }
}

void World::AddCallLater(Component* owner, std::function<void()> fn, float seconds) {
    // The empty lane is the world's own, which RunCallLaters runs. The delay counts in game time.
    scheduler_.Add({}, owner->Id(), Clock::gameTime, seconds, std::move(fn));
}

void World::CancelCallLaters(Component* owner) {
    scheduler_.Cancel(owner->Id());
}

void World::RunCallLaters() {
    scheduler_.RunDue({}, Clock::gameTime, [](ObjectId ownerId, std::function<void()>& fn) {
        // The cast relies on AddCallLater taking only components as owners. The owner just has to
        // be alive: its delayed calls run even while it is disabled or inactive.
        if (auto* owner = static_cast<Component*>(Object::LookUp(ownerId))) {
            Guarded(owner, "delayed call", [&] { fn(); });
        }
    });
}

void World::AddRoutine(Component* owner, Routine routine) {
    // Release hands over the coroutine, so from here the world must destroy it.
    Routine::Handle h = routine.Release();
    if (!h) {
        return;
    }
    // Runs the routine up to its first wait right away, within the caller's call. One that
    // finishes without waiting is destroyed below and never enters the list.
    h.resume();
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            Log::Error(owner->TypeName() + " routine failed: " + e.what());
        }
    }
    if (h.done()) {
        h.destroy();
        return;
    }
    routines_.push_back({owner->Id(), h});
}

void World::StopRoutines(Component* owner) {
    const ObjectId id = owner->Id();
    for (auto& r : routines_) {
        if (r.owner == id && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    }
    std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

void World::RunRoutines() {
    // The count is fixed at the start, so routines added during this pass are first resumed in the
    // next frame.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        RoutineEntry& r = routines_[i];
        if (!r.handle) {
            continue;
        }
        auto* owner = static_cast<Component*>(Object::LookUp(r.owner));
        // An inactive object ends its routines for good; they do not resume when it becomes active
        // again. Disabling just the component does not stop them.
        if (!owner || !owner->gameObject().IsActiveInTree()) {
            r.handle.destroy();
            r.handle = {};
            continue;
        }
        auto& promise = r.handle.promise();
        // An empty condition means the routine waits for one frame only.
        if (promise.ready && !promise.ready()) {
            continue;
        }
        // Cleared before resuming, so that an old condition does not also hold up the routine's
        // next wait.
        promise.ready = nullptr;
        // Copied out, because the entry reference may dangle once resume adds routines and the
        // vector grows.
        Routine::Handle h = r.handle;
        h.resume();
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& e) {
                Log::Error(owner->TypeName() + " routine failed: " + e.what());
            }
        }
        if (h.done()) {
            h.destroy();
            // The vector may have grown during resume; find the entry again.
            for (auto& e : routines_) {
                if (e.handle == h) {
                    e.handle = {};
                }
            }
        }
    }
    std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

void World::AddTween(std::shared_ptr<Tween> tween) {
    tweens_.push_back(std::move(tween));
}

void World::RunTweens(float dt, float realDt) {
    // Tweens may start tweens; those run from the next frame on.
    tweensRunning_ = tweens_;
    for (auto& t : tweensRunning_) {
        if (t->IsDone()) {
            continue;
        }
        // A tween with no owner runs on; one whose owner has died is killed, which just marks it
        // done.
        if (t->owner && !Object::LookUp(t->owner)) {
            t->Kill();
            continue;
        }
        try {
            t->Step(t->realTime ? realDt : dt);
        } catch (const std::exception& e) {
            Log::Error(std::string("Tween failed: ") + e.what());
            t->Kill();
        }
    }
    tweensRunning_.clear();
    // Erases from tweens_ itself, not the copy, so tweens started during the pass stay for the
    // next frame.
    std::erase_if(tweens_, [](const auto& t) { return t->IsDone(); });
}

void World::FlushDestroys() {
    // Swapped out first, so a Destroy called from an OnDestroy goes into the other list and waits
    // for the next frame.
    destroyingNow_.swap(pendingDestroy_);
    for (Object* o : destroyingNow_) {
        DestroyAtOnce(o);
    }
    destroyingNow_.clear();
    // Moves the dead objects into the graveyard, which is then emptied.
    CompactObjects();
    graveyard_.clear();
    componentGraveyard_.clear();
}

template <class F>
void World::ForEachActiveComponent(F&& f) {
    // Works on a snapshot, because callbacks may create or destroy objects. Unlike
    // SortedBehaviours it includes disabled components, so those get pause, focus and quit calls
    // too.
    std::vector<Component*> list;
    for (const auto& go : objects_) {
        if (go->destroying_ || !go->IsActiveInTree()) {
            continue;
        }
        for (const auto& c : go->components_) {
            if (c->created_ && c->IsAlive()) {
                list.push_back(c.get());
            }
        }
    }
    for (Component* c : list) {
        if (c->IsAlive()) {
            f(c);
        }
    }
}

void World::SendPause(bool paused) {
    ForEachActiveComponent(
        [&](Component* c) { Guarded(c, "OnPause", [&] { c->OnPause(paused); }); });
}

void World::SendFocus(bool focused) {
    ForEachActiveComponent(
        [&](Component* c) { Guarded(c, "OnFocus", [&] { c->OnFocus(focused); }); });
}

void World::SendQuit() {
    ForEachActiveComponent([&](Component* c) { Guarded(c, "OnQuit", [&] { c->OnQuit(); }); });
}

void World::Clear() {
    if (loader_) {
        // A load still running is finished before its results and the held assets are dropped.
        loader_->Finish();
    }
    backgroundLoad_.reset();
    pendingProto_.reset();
    sceneHeld_.clear();
    for (GameObject* root : RootObjects()) {
        DestroyNow(root);
    }
    // Anything left (objects marked for destroy mid-frame, or made by an OnDestroy) goes too.
    for (bool again = true; again;) {
        again = false;
        // Goes by index because an OnDestroy may add objects and move the vector's storage. Passes
        // repeat until one finds nothing alive.
        for (size_t i = 0; i < objects_.size(); ++i) {
            if (objects_[i]->IsAlive()) {
                DestroyNow(objects_[i].get());
                again = true;
            }
        }
    }
    CompactObjects();
    pendingDestroy_.clear();
    // Destroys the coroutines that are still suspended; dropping a handle alone would leak them.
    for (auto& r : routines_) {
        if (r.handle) {
            r.handle.destroy();
        }
    }
    routines_.clear();
    scheduler_.Clear();
    tweens_.clear();
    // Freed after the routines, delayed calls and tweens, whose captured values may still point to
    // these objects while they are destroyed.
    graveyard_.clear();
    componentGraveyard_.clear();
    pendingScene_.clear();
    activeScene_.clear();
}

}  // namespace platform
