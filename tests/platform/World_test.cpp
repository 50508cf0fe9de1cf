/*
 * Runs a real world under the test host and checks what components may rely on: the order of
 * lifecycle steps, deferred and immediate destruction, references that go missing, routines,
 * delayed calls, tweens, posted work and transforms. Most cases build objects, step a number of
 * frames or seconds, and compare what was recorded with the exact order expected. The recording
 * components write into one global list, which SetUp empties, and tests clear it again when only
 * the later steps matter. Time moves only when the host is stepped.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "platform/Clock.h"
#include "platform/ComponentRegistry.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/World.h"
#include "support/TestHost.h"

namespace {
// Shared by the recorders, the routines and the posted work, so the order between them can be
// compared too.
std::vector<std::string> g_events;
// Read by a Recorder while it is being constructed; empty except around an AddComponent call.
std::string g_nextLabel;

// Records every lifecycle step it sees, tagged with its label.
class Recorder : public platform::Component {
public:
    // Taken at construction because OnCreate and OnEnable can run inside AddComponent, before the
    // caller has the pointer and could set a label.
    std::string label = g_nextLabel;
    platform::ObjectRef<platform::GameObject> other;
    static void Describe(platform::FieldTable<Recorder>& t) {
        t.Field("label", &Recorder::label);
        t.Field("other", &Recorder::other);
    }
    void OnCreate() override { g_events.push_back(label + ".create"); }
    void OnEnable() override { g_events.push_back(label + ".enable"); }
    void OnDisable() override { g_events.push_back(label + ".disable"); }
    void OnStart() override { g_events.push_back(label + ".start"); }
    void OnFrame() override { g_events.push_back(label + ".frame"); }
    void OnDestroy() override { g_events.push_back(label + ".destroy"); }
};
// A type of its own, because the execution order is registered per type.
class EarlyRecorder : public Recorder {};
// Never registered: its failures are logged under its C++ name.
class Unregistered : public platform::Component {
public:
    // The throw must not leave the frame step: the world logs it and carries on.
    void OnFrame() override { throw std::runtime_error("boom"); }
};

class WorldTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        RegisterTestComponent<Recorder>("TestRecorder");
        // The lower number runs first, so -500 goes ahead of the plain recorder.
        RegisterTestComponent<EarlyRecorder>("TestEarlyRecorder", -500);
        g_events.clear();
        StartEmpty();
    }
    platform::World& world() { return host->world(); }
    // The object is made active or inactive before the component is added, since that decides
    // whether create and enable run right here. The label is set just before the addition and
    // cleared after it, so that no later recorder picks it up.
    Recorder* Make(const std::string& label, bool active = true) {
        auto* go = world().CreateObject(label);
        go->SetActive(active);
        g_nextLabel = label;
        auto* r = go->AddComponent<Recorder>();
        g_nextLabel.clear();
        return r;
    }
};

TEST_F(WorldTest, LifecycleRunsInOrderAndStartPrecedesFirstFrame) {
    Make("a");
    // Create and enable have already run inside AddComponent. Start waits for the first frame and
    // runs only once.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.create", "a.enable"}));
    g_events.clear();
    host->StepFrames(2);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.start", "a.frame", "a.frame"}));
}

TEST_F(WorldTest, ExecutionOrderThenCreationOrder) {
    // "late" is added first, so creation order alone would put it in front. The expected list also
    // shows that both starts run before either frame step.
    auto* go = world().CreateObject("x");
    g_nextLabel = "late";
    go->AddComponent<Recorder>();
    g_nextLabel = "early";
    go->AddComponent<EarlyRecorder>();
    g_nextLabel.clear();
    g_events.clear();
    host->StepFrames(1);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"early.start", "late.start", "early.frame", "late.frame"}));
}

TEST_F(WorldTest, InactiveObjectCreatesOnFirstActivation) {
    Recorder* r = Make("a", false);
    // A component on an inactive object is not even created: OnCreate waits for the first
    // activation.
    EXPECT_TRUE(g_events.empty());
    r->gameObject().SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.create", "a.enable"}));
    r->gameObject().SetActive(false);
    EXPECT_EQ(g_events.back(), "a.disable");
}

TEST_F(WorldTest, DeactivatingParentDisablesChildrenButNotInactiveOnes) {
    Recorder* parent = Make("p");
    Recorder* child = Make("c");
    Recorder* sleeping = Make("s");
    child->transform().SetParent(&parent->transform());
    sleeping->transform().SetParent(&parent->transform());
    sleeping->gameObject().SetActive(false);
    // Drops the steps from the set-up, among them the disable that "s" got when it was put to
    // sleep.
    g_events.clear();
    parent->gameObject().SetActive(false);
    // The parent goes before its child. "s" was already disabled and is not told a second time.
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.disable", "c.disable"}));
    EXPECT_FALSE(child->gameObject().IsActiveInTree());
}

TEST_F(WorldTest, DestroyIsDeferredAndReferencesGoMissing) {
    Recorder* r = Make("a");
    platform::ObjectRef<Recorder> ref(r);
    platform::ObjectRef<platform::GameObject> goRef(&r->gameObject());
    host->StepFrames(1);
    g_events.clear();
    world().Destroy(&r->gameObject());
    EXPECT_TRUE(ref);  // still there until the end of the frame
    host->StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    // A destroyed object gets no more frame steps, even in the frame it goes away.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.disable", "a.destroy"}));
}

TEST_F(WorldTest, AReferenceToADestroyedObjectStaysMissingWhenItsSlotIsReused) {
    Recorder* a = Make("a");
    // The ids are copied now, as "a" may not be touched once it is destroyed.
    const std::vector<platform::ObjectId> oldIds = {a->gameObject().Id(), a->Id()};
    world().DestroyAtOnce(&a->gameObject());
    // Freed slots go to the next objects made; only the generation tells them apart.
    Recorder* b = Make("b");
    const std::vector<platform::Object*> fresh = {&b->gameObject(), b};
    int reused = 0;
    for (platform::ObjectId old : oldIds) {
        EXPECT_EQ(platform::Object::LookUp(old), nullptr);
        for (platform::Object* o : fresh) {
            // Adds one for every new object that sits in one of the old slots. Index and
            // generation together make the id, so the old id must find nothing even though its
            // slot is in use.
            reused += o->Id().index == old.index;
        }
    }
    // Without a reused slot the lookups above would pass and prove nothing.
    ASSERT_GT(reused, 0) << "the test needs a reused slot";
    for (platform::Object* o : fresh) {
        EXPECT_EQ(platform::Object::LookUp(o->Id()), o);
    }
}

TEST_F(WorldTest, AComponentTypeRegisteredTwiceIsRefused) {
    auto& registry = platform::ComponentRegistry::Get();
    // By a second name for the same class, and by the same name for another class.
    EXPECT_THROW(registry.Register<Recorder>("TestRecorderAgain"), std::logic_error);
    struct Other : platform::Component {};
    EXPECT_THROW(registry.Register<Other>("TestRecorder"), std::logic_error);
    // A refused registration leaves no trace, neither under the new name nor under the new type.
    EXPECT_EQ(registry.Find("TestRecorderAgain"), nullptr);
    EXPECT_EQ(registry.Find(std::type_index(typeid(Other))), nullptr);
}

TEST_F(WorldTest, DestroyAtOnceDuringFrameIsSafe) {
    // b destroys a in the middle of the frame pass; a must not run afterwards.
    Recorder* a = Make("a");
    struct Killer : platform::Component {
        platform::ObjectRef<platform::GameObject> victim;
        // The object goes while the world is still walking its components for this frame.
        void OnFrame() override { platform::World::Current().DestroyAtOnce(victim.Get()); }
    };
    auto* k = world().CreateObject("k")->AddComponent<Killer>();
    k->victim = &a->gameObject();
    host->StepFrames(1);
    g_events.clear();
    host->StepFrames(1);
    EXPECT_TRUE(std::find(g_events.begin(), g_events.end(), "a.frame") == g_events.end() ||
                g_events.front() == "a.frame");
    EXPECT_EQ(world().Find("a"), nullptr);
}

TEST_F(WorldTest, RoutinesWaitForGameRealAndFrames) {
    struct R : platform::Component {
        std::vector<std::string>* log = &g_events;
        // Each co_await hands control back to the world, which resumes the routine from a later
        // frame step once the wait is over. The log therefore shows how far the routine has come.
        platform::Routine Run() {
            log->push_back("begin");
            co_await platform::NextFrame();
            log->push_back("next");
            co_await platform::Seconds(0.5f);
            log->push_back("half");
            co_await platform::RealSeconds(0.5f);
            log->push_back("real");
        }
    };
    auto* r = world().CreateObject("r")->AddComponent<R>();
    r->StartRoutine(r->Run());
    // The part before the first co_await runs inside StartRoutine, without any frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"begin"}));
    host->StepFrames(1);
    EXPECT_EQ(g_events.back(), "next");
    // The half second counts from "next": 0.45 is short of it, and 0.45 + 0.1 = 0.55 is past it.
    host->StepSeconds(0.45f);
    EXPECT_EQ(g_events.back(), "next");
    host->StepSeconds(0.1f);
    EXPECT_EQ(g_events.back(), "half");
    // Stepping the host moves real time along as well, so the real wait of 0.5 ends within these
    // 0.6 seconds.
    host->StepSeconds(0.6f);
    EXPECT_EQ(g_events.back(), "real");
    EXPECT_EQ(world().RoutineCount(), 0u);
}

TEST_F(WorldTest, RoutineEndsWithItsComponent) {
    struct R : platform::Component {
        platform::Routine Run() {
            while (true) {
                g_events.push_back("tick");
                co_await platform::NextFrame();
            }
        }
    };
    auto* r = world().CreateObject("r")->AddComponent<R>();
    r->StartRoutine(r->Run());
    world().Destroy(&r->gameObject());
    host->StepFrames(3);
    EXPECT_EQ(world().RoutineCount(), 0u);
    // One tick comes from StartRoutine. Since Destroy is deferred, one more may come in the frame
    // that removes the object, but none after it.
    EXPECT_LE(g_events.size(), 2u);
}

TEST_F(WorldTest, WorkPostedFromAnotherThreadRunsFirstInTheNextFrame) {
    Make("a");
    host->StepFrames(1);
    g_events.clear();
    std::thread::id ranOn;
    std::thread([&] {
        platform::MainThread::Post([&] {
            ranOn = std::this_thread::get_id();
            g_events.push_back("posted");
            // Posted while draining: waits for the next frame.
            platform::MainThread::Post([] { g_events.push_back("posted.later"); });
        });
    }).join();
    // The thread has been joined, so the work is surely posted, and yet it has not run: Post only
    // queues.
    EXPECT_TRUE(g_events.empty());
    host->StepFrames(1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(g_events, (std::vector<std::string>{"posted", "a.frame"}));
    host->StepFrames(1);
    // Posted work comes before the component frames, in the first frame as in the second.
    EXPECT_EQ(g_events, (std::vector<std::string>{"posted", "a.frame", "posted.later", "a.frame"}));
}

TEST_F(WorldTest, CallLaterRunsAfterGameSecondsAndNotAfterDestroy) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    int runs = 0;
    a->CallLater([&] { ++runs; }, 0.5f);
    // Adds 10 where the other adds 1, so the sum tells which call ran: 11 would mean that the
    // destroyed one did too.
    b->CallLater([&] { runs += 10; }, 0.5f);
    world().Destroy(&b->gameObject());
    host->StepSeconds(0.4f);
    EXPECT_EQ(runs, 0);
    host->StepSeconds(0.2f);
    EXPECT_EQ(runs, 1);
}

// A delayed call that queues itself again at no delay runs once a frame, not over and over
// in the same frame.
TEST_F(WorldTest, ACallLaterQueuedByACallLaterWaitsForTheNextFrame) {
    Recorder* a = Make("a");
    int runs = 0;
    // The function is a named variable so that it can queue itself by reference; it has to outlive
    // the frames stepped below. The cap of 100 makes a world that drains such calls in one frame
    // fail the count instead of hanging.
    std::function<void()> again = [&] {
        if (++runs < 100) {
            a->CallLater(again, 0);
        }
    };
    a->CallLater(again, 0);
    host->StepFrames(3);
    EXPECT_EQ(runs, 3);
}

TEST_F(WorldTest, TweenReachesTargetAndCanBeAwaited) {
    float value = 0;
    auto t = platform::Tween::Start(0, 0.98f, 1.0f, [&](float v) { value = v; });
    host->StepSeconds(0.5f);
    // Halfway, linear would give 0.49 and stay below the bound, while out-quad gives 0.98 * (1 -
    // 0.25) = 0.735.
    EXPECT_GT(value, 0.5f);  // out-quad is ahead of linear at the half
    EXPECT_FALSE(t->IsDone());
    host->StepSeconds(0.6f);
    // 1.1 seconds have passed for a tween of 1.0, and the value rests on the target and does not
    // overshoot.
    EXPECT_FLOAT_EQ(value, 0.98f);
    EXPECT_TRUE(t->IsDone());
}

TEST_F(WorldTest, FindAllSkipsInactiveUnlessAsked) {
    Make("a");
    Make("b", false);
    EXPECT_EQ(world().FindAll<Recorder>().size(), 1u);
    EXPECT_EQ(world().FindAll<Recorder>(true).size(), 2u);
}

TEST_F(WorldTest, TransformComposesParents) {
    auto* p = world().CreateObject("p");
    auto* c = world().CreateObject("c", &p->transform());
    p->transform().localPosition = {1, 2, 0};
    p->transform().localRotation = 90;
    p->transform().localScale = {2, 2, 1};
    c->transform().localPosition = {1, 0, 5};
    // The child's (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and moved by (1,
    // 2) to (1, 4). Another order of these steps would give another point. Depth is scaled by 1
    // and stays 5.
    const auto w = c->transform().position();
    EXPECT_NEAR(w.x, 1, 1e-5);
    EXPECT_NEAR(w.y, 4, 1e-5);
    EXPECT_NEAR(w.z, 5, 1e-5);
    // SetPosition takes world coordinates and has to work back through the parent: world (0, 0)
    // becomes local (-1, 0.5) here.
    c->transform().SetPosition({0, 0, 0});
    const auto back = c->transform().position();
    EXPECT_NEAR(back.x, 0, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);
}

TEST_F(WorldTest, SiblingOrder) {
    auto* p = world().CreateObject("p");
    auto* a = world().CreateObject("a", &p->transform());
    auto* b = world().CreateObject("b", &p->transform());
    // "a" moves from index 0 to 1 and "b" closes the gap.
    a->transform().SetAsLastSibling();
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(b->transform().GetSiblingIndex(), 0);
    // Find accepts a path of names, with slashes between parent and child.
    EXPECT_EQ(world().Find("p/a"), a);
}

TEST_F(WorldTest, ASecondWorldOrNoneIsAnErrorThatSaysWhatToDo) {
    try {
        platform::World second;
        ADD_FAILURE() << "a second world was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "a World already exists; destroy the GameHost first");
    }
    // The failed attempt must not have taken the place of the running world.
    EXPECT_EQ(&platform::World::Current(), &world());
    StopGame();
    try {
        platform::World::Current();
        ADD_FAILURE() << "a world without a host";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("GameHost"), std::string::npos) << e.what();
    }
}

TEST_F(WorldTest, AFailingUnregisteredComponentIsLoggedByItsReadableName) {
    world().CreateObject("x")->AddComponent<Unregistered>();
    host->StepFrames(1);
    EXPECT_TRUE(platform::Log::ContainsError("Unregistered.OnFrame failed: boom"));
    EXPECT_FALSE(platform::Log::ContainsError("anonymous")) << "the namespace noise stays out";
    // The mangled form puts the length before the name, and "Unregistered" has 12 letters.
    EXPECT_FALSE(platform::Log::ContainsError("12Unregistered")) << "not the mangled name";
}

}  // namespace
