// The engine's life-cycle rules: handler order, activation, destruction, scenes, Ref, routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "tests/support/TestEngine.h"

using namespace engine;

namespace {

// The one log that the handlers below write to. The engine calls them with nothing of the test in
// hand, so the log is file-wide, and the order of its entries is what most cases compare.
std::vector<std::string> g_events;

// Records every handler as "<object>.<handler>".
class Recorder : public Component {
    // Goes with JEX_DEFINE_COMPONENT further down, which gives the type the name seen in logged
    // errors, such as "frame handler of Test.Recorder failed".
    JEX_COMPONENT(Recorder)
  public:
    // When set, stands in for the object's name in events, to tell apart two Recorders on one
    // object or to show that a copy got its fields.
    std::string tagName;
    // These let a test act from inside a handler. Each runs after its event was logged, so the
    // event is there even if the callback throws or destroys the object.
    std::function<void(Recorder*)> onFrame;
    std::function<void(Recorder*)> onCreate;
    std::function<void(Recorder*)> onStart;
    std::function<void(Recorder*)> onDestroy;

  protected:
    // Built anew for each event, so a tagName set later changes only the events that follow. It
    // needs the object to be reachable still in OnDestroy.
    std::string Id() const { return (tagName.empty() ? sceneObject()->name() : tagName) + "."; }
    void OnCreate() override {
        g_events.push_back(Id() + "create");
        if (onCreate) onCreate(this);
    }
    void OnEnable() override { g_events.push_back(Id() + "enable"); }
    void OnStart() override {
        g_events.push_back(Id() + "start");
        if (onStart) onStart(this);
    }
    void OnFrame() override {
        g_events.push_back(Id() + "frame");
        if (onFrame) onFrame(this);
    }
    void OnPhysicsStep() override { g_events.push_back(Id() + "physics"); }
    void OnLateFrame() override { g_events.push_back(Id() + "late"); }
    void OnDisable() override { g_events.push_back(Id() + "disable"); }
    void OnDestroy() override {
        g_events.push_back(Id() + "destroy");
        if (onDestroy) onDestroy(this);
    }
    void OnPause(bool p) override { g_events.push_back(Id() + (p ? "pause" : "resume")); }
    void OnQuit() override { g_events.push_back(Id() + "quit"); }
};

void RecorderFields(ComponentType& t) {
    // Declared as a field so that Instantiate carries it over to the copy;
    // InstantiateCopiesTreeAndFields depends on this.
    t.Field("tagName", &Recorder::tagName);
}
JEX_DEFINE_COMPONENT(Recorder, Component, "Test.Recorder", RecorderFields)

class Lifecycle : public jextest::EngineTest {
  protected:
    void SetUp() override {
        // The base comes first so that an engine is running; the log is emptied after it, which
        // drops whatever an earlier teardown may have written.
        EngineTest::SetUp();
        g_events.clear();
    }
    // Returns the events since the last call and leaves the log empty. The clear is needed because
    // a moved-from vector is valid but has no promised content.
    static std::vector<std::string> Take() {
        auto e = std::move(g_events);
        g_events.clear();
        return e;
    }
};

using Events = std::vector<std::string>;

struct Case {
    const char* name;
    std::function<void()> act;  // runs against a fresh engine; events of act are compared
    Events expected;
};

}  // namespace

TEST_F(Lifecycle, HandlerOrderTable) {
    // The "--" entries are pushed by the cases themselves, to show which events came before,
    // between or after steps. Steps of 0.01 s matter for the physics entries: one physics step is
    // due for each 0.02 s accrued, so it shows up in the second 0.01 s frame.
    const Case cases[] = {
        {"create and enable at once, start and frames on the next step",
         [] {
             auto* o = SceneObject::Create("a");
             o->AddComponent<Recorder>();
             g_events.push_back("--");
             Engine::Step(0.01);
         },
         {"a.create", "a.enable", "--", "a.start", "a.frame", "a.late"}},
        {"physics steps run as accrued (0.05 s = two 0.02 steps)",
         [] {
             SceneObject::Create("a")->AddComponent<Recorder>();
             Engine::Step(0.05);
         },
         {"a.create", "a.enable", "a.start", "a.physics", "a.physics", "a.frame", "a.late"}},
        {"no physics at time scale 0",
         [] {
             // Physics time accrues from scaled time, so at scale 0 none falls due, while start,
             // frame and late handlers still run.
             Time::SetTimeScale(0);
             SceneObject::Create("a")->AddComponent<Recorder>();
             Engine::Step(0.05);
         },
         {"a.create", "a.enable", "a.start", "a.frame", "a.late"}},
        {"inactive object: nothing until activated, then create+enable at once",
         [] {
             auto* o = SceneObject::Create("a");
             // Deactivated before the component is added, otherwise AddComponent would run create
             // and enable at once.
             o->SetActive(false);
             o->AddComponent<Recorder>();
             Engine::Step(0.01);
             g_events.push_back("--");
             o->SetActive(true);
             // No step lies between on and off, so the component is enabled and disabled again
             // without having started.
             o->SetActive(false);
         },
         {"--", "a.create", "a.enable", "a.disable"}},
        {"parents before children on activation",
         [] {
             auto* p = SceneObject::Create("p");
             // c is active itself but inactive through p. On activation p gets both create and
             // enable before c gets either.
             p->SetActive(false);
             auto* c = SceneObject::Create("c", p->transform());
             p->AddComponent<Recorder>();
             c->AddComponent<Recorder>();
             p->SetActive(true);
         },
         {"p.create", "p.enable", "c.create", "c.enable"}},
        {"disabled component: created, not enabled, not started; enable later",
         [] {
             auto* o = SceneObject::Create("a");
             o->SetActive(false);
             auto* r = o->AddComponent<Recorder>();
             // Disabled while the object is still inactive, so that activation finds it disabled:
             // it brings create but holds back enable, and the step after brings no start.
             r->setEnabled(false);
             o->SetActive(true);
             Engine::Step(0.01);
             g_events.push_back("--");
             r->setEnabled(true);
             // The physics entry comes from accrual across frames: 0.01 s from the step before,
             // when the component was disabled, and 0.01 s from this one make the 0.02 s of one
             // step.
             Engine::Step(0.01);
         },
         {"a.create", "--", "a.enable", "a.start", "a.physics", "a.frame", "a.late"}},
        {"deferred destroy: live through the frame, then disable+destroy",
         [] {
             auto* o = SceneObject::Create("a");
             auto* r = o->AddComponent<Recorder>();
             // Destroy only marks the object. It still gets its late handler in this frame, and
             // disable and destroy follow before the step returns, so nothing is logged after the
             // marker.
             r->onFrame = [](Recorder* self) { Destroy(self->sceneObject()); };
             Engine::Step(0.01);
             g_events.push_back("--");
             Engine::Step(0.01);
         },
         {"a.create", "a.enable", "a.start", "a.frame", "a.late", "a.disable", "a.destroy", "--"}},
        {"destroy after t seconds of scaled time",
         [] {
             auto* o = SceneObject::Create("a");
             o->AddComponent<Recorder>();
             // Due at 0.025 s: the frames end at 0.01, 0.02 and 0.03, so it goes in the third,
             // again after the late handlers. The physics step falls in the second frame, at 0.02
             // s.
             Destroy(o, 0.025);
             Engine::Step(0.01);
             g_events.push_back("--");
             Engine::Step(0.01);
             g_events.push_back("--");
             Engine::Step(0.01);
         },
         {"a.create", "a.enable", "a.start", "a.frame", "a.late", "--", "a.physics", "a.frame", "a.late",
          "--", "a.frame", "a.late", "a.disable", "a.destroy"}},
        {"object made in a frame handler starts next frame",
         [] {
             auto* o = SceneObject::Create("a");
             auto* r = o->AddComponent<Recorder>();
             r->onFrame = [](Recorder* self) {
                 self->onFrame = nullptr;
                 // b is created and enabled right here, inside a's handler, so both events stand
                 // before a.late. It has not started yet and is left out of this frame's late
                 // pass; its start comes first thing in the next step.
                 SceneObject::Create("b")->AddComponent<Recorder>();
             };
             Engine::Step(0.01);
             g_events.push_back("--");
             Engine::Step(0.01);
         },
         {"a.create", "a.enable", "a.start", "a.frame", "b.create", "b.enable", "a.late", "--", "b.start",
          "a.physics", "b.physics", "a.frame", "b.frame", "a.late", "b.late"}},
        {"pause, resume and quit",
         [] {
             SceneObject::Create("a")->AddComponent<Recorder>();
             Engine::SetPaused(true);
             // The second call changes nothing and so logs nothing; only a change of state reaches
             // the handlers.
             Engine::SetPaused(true);
             Engine::SetPaused(false);
             Engine::Shutdown();
         },
         {"a.create", "a.enable", "a.pause", "a.resume", "a.quit", "a.disable", "a.destroy"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // googletest sets the fixture up once for the whole table, so each case gets its fresh
        // engine by hand. The order fits the framework's own calls: the first TearDown answers its
        // SetUp, and its final TearDown answers the last SetUp here.
        TearDown();
        SetUp();
        c.act();
        EXPECT_EQ(Take(), c.expected);
    }
}

TEST_F(Lifecycle, RefReadsNullAfterDestruction) {
    auto* o = SceneObject::Create("a");
    auto* r = o->AddComponent<Recorder>();
    Ref<SceneObject> ro(o);
    Ref<Recorder> rr(r);
    // Only the component is destroyed; the object and its Ref must come through the step
    // untouched.
    Destroy(r);
    EXPECT_TRUE(rr);  // deferred: still there until the frame's destruction step
    Step();
    EXPECT_FALSE(rr);
    EXPECT_TRUE(ro);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    // At once, with no step: the Ref and the lookup by path both lose the object before the next
    // line.
    DestroyImmediate(o);
    EXPECT_FALSE(ro);
    EXPECT_EQ(SceneObject::Find("/a"), nullptr);
}

TEST_F(Lifecycle, DestroyImmediateInsideHandlerFreesAfterReturn) {
    auto* o = SceneObject::Create("a");
    auto* r = o->AddComponent<Recorder>();
    bool sawNull = false;
    r->onFrame = [&](Recorder* self) {
        Ref<Recorder> me(self);
        DestroyImmediate(self->sceneObject());
        // The Ref made before the call already reads null inside the same handler, although the
        // component's memory is still there.
        sawNull = !me;
        // Still safe to touch our own members: memory lives until the step returns.
        self->tagName = "x";
    };
    Step();
    EXPECT_TRUE(sawNull);
    // disable and destroy follow the frame event directly and there is no a.late: the object
    // leaves the frame at the point of the call.
    EXPECT_EQ(Take(), (Events{"a.create", "a.enable", "a.start", "a.frame", "a.disable", "a.destroy"}));
}

TEST_F(Lifecycle, SceneLoadDestroysWhatIsNotKept) {
    auto* kept = SceneObject::Create("kept");
    kept->AddComponent<Recorder>();
    kept->DontDestroyOnLoad();
    // Never marked itself; it survives the load because it hangs under a kept root.
    auto* child = SceneObject::Create("keptChild", kept->transform());
    auto* gone = SceneObject::Create("gone");
    gone->AddComponent<Recorder>();
    SceneManager::RegisterBuilder("level", [] { SceneObject::Create("fresh")->AddComponent<Recorder>(); });
    Ref<SceneObject> rk(kept), rc(child), rg(gone);
    // A load is only a request until the next step, which is why a second one can replace it.
    // "empty" has no builder, yet it leaves no trace since it is never carried out.
    SceneManager::LoadScene("empty");
    SceneManager::LoadScene("level");  // last request wins
    // Drops the events of the setup, so the log starts with the load.
    Take();
    Step();
    EXPECT_TRUE(rk);
    EXPECT_TRUE(rc);
    EXPECT_FALSE(rg);
    EXPECT_EQ(SceneManager::activeSceneName(), "level");
    auto ev = Take();
    // Only the first four are compared: the old scene is gone before the builder makes the new
    // one. Start and frame events of kept and fresh come after these.
    EXPECT_EQ(std::vector<std::string>(ev.begin(), ev.begin() + 4),
              (Events{"gone.disable", "gone.destroy", "fresh.create", "fresh.enable"}));
    // Lists roots only, so keptChild is not an entry of its own.
    ASSERT_EQ(SceneManager::KeptRoots().size(), 1u);
    EXPECT_EQ(SceneManager::KeptRoots()[0], kept);
    EXPECT_NE(SceneObject::Find("/fresh"), nullptr);
}

TEST_F(Lifecycle, AsyncSceneLoadCompletesInThatFrame) {
    // The builder may be empty, but the name has to be known: "nowhere", which has none, ends in
    // an error below.
    SceneManager::RegisterBuilder("level", [] {});
    auto op = SceneManager::LoadSceneAsync("level");
    EXPECT_FALSE(op->isDone());
    Step();
    EXPECT_TRUE(op->isDone());
    SceneManager::LoadScene("nowhere");
    Step();
    EXPECT_TRUE(Logged(LogType::Error, "nowhere"));
    // A failed load leaves the active scene name as it was.
    EXPECT_EQ(SceneManager::activeSceneName(), "level");
}

TEST_F(Lifecycle, FindByPath) {
    auto* a = SceneObject::Create("a");
    auto* b = SceneObject::Create("b", a->transform());
    auto* c = SceneObject::Create("c", b->transform());
    EXPECT_EQ(SceneObject::Find("/a"), a);
    EXPECT_EQ(SceneObject::Find("/a/b/c"), c);
    // Without a leading slash the path may begin at an object that is not top-level; with one it
    // is anchored at the top, so "/b" finds nothing.
    EXPECT_EQ(SceneObject::Find("b/c"), c);
    EXPECT_EQ(SceneObject::Find("/b"), nullptr);  // not top-level
    EXPECT_EQ(a->transform()->Find("b/c"), c->transform());
    // A transform's Find goes down by direct children, one per path part, so the grandchild c
    // needs "b/c".
    EXPECT_EQ(a->transform()->Find("c"), nullptr);
    // SceneObject::Find passes inactive objects by, even with the right full path.
    b->SetActive(false);
    EXPECT_EQ(SceneObject::Find("/a/b"), nullptr);
}

TEST_F(Lifecycle, InstantiateCopiesTreeAndFields) {
    auto* a = SceneObject::Create("a");
    a->layer = 5;
    a->AddComponent<Recorder>()->tagName = "orig";
    auto* kid = SceneObject::Create("kid", a->transform());
    kid->transform()->localPosition = {1, 2, 3};
    // Drops the original's events, so that only those of the copy are compared.
    Take();
    auto* copy = SceneObject::Instantiate(*a);
    EXPECT_EQ(copy->name(), "a(Clone)");
    EXPECT_EQ(copy->layer, 5);
    ASSERT_NE(copy->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Recorder>()->tagName, "orig");
    // Only the root of the copy gets "(Clone)"; the child keeps its plain name and is found by it.
    auto* kidCopy = copy->transform()->Find("kid");
    ASSERT_NE(kidCopy, nullptr);
    EXPECT_EQ(kidCopy->localPosition, (Vector3{1, 2, 3}));
    // The fields are copied before create runs: had they come later, the first event would read
    // "a(Clone).create".
    EXPECT_EQ(Take(), (Events{"orig.create", "orig.enable"}));
}

TEST_F(Lifecycle, PlatformMessagesReachOnlyDeclaredReceivers) {
    // Two components of the same type share the object, and each declares a different message, so
    // delivery must go by the declared name and not by object or type alone.
    auto* root = SceneObject::Create("_Singleton_");
    auto* r1 = root->AddComponent<Recorder>();
    auto* r2 = root->AddComponent<Recorder>();
    std::vector<std::string> got;
    r1->DeclareMessage("SpeechResult", std::function<void(const std::string&)>(
                                           [&](const std::string& s) { got.push_back("r1:" + s); }));
    r2->DeclareMessage("Ping", std::function<void()>([&] { got.push_back("r2:ping"); }));
    Engine::PostPlatformMessage("_Singleton_", "SpeechResult", "hello");
    // The receiver takes no argument, so the text is dropped and the call still goes through.
    Engine::PostPlatformMessage("_Singleton_", "Ping", "ignored");
    Engine::PostPlatformMessage("_Singleton_", "Nobody", "x");
    EXPECT_TRUE(got.empty());  // only on the main loop's next input step
    Step();
    // Delivered in the order posted. The message that nobody declared only leaves a warning and
    // does not disturb the others.
    EXPECT_EQ(got, (std::vector<std::string>{"r1:hello", "r2:ping"}));
    EXPECT_TRUE(Logged(LogType::Warning, "Nobody"));
}

// ---- routines ----------------------------------------------------------------------------------

namespace {
// Writes one entry, then waits, n times over. The number after @ is the frame in which that part
// ran. The parameters are copied into the coroutine, but out is a pointer, so the vector must
// outlive the routine.
Routine Ticks(std::vector<std::string>* out, Wait w, int n) {
    for (int i = 0; i < n; ++i) {
        out->push_back("tick" + std::to_string(i) + "@" + std::to_string(Time::frameCount()));
        co_await w;
    }
    // Reached after the n-th wait, so "end" also measures the last wait. With n = 0 it is the only
    // entry.
    out->push_back("end@" + std::to_string(Time::frameCount()));
}
}  // namespace

TEST_F(Lifecycle, RoutineWaitsTable) {
    struct RCase {
        const char* name;
        Wait wait;
        double scale;
        int frames;
        std::vector<std::string> expected;
    };
    // tick0@0 is written inside StartRoutine, before any step. At 0.01 s a frame, a wait of 0.025
    // s is over in frame 3 (0.03 s); the next one counts from there, 0.03 + 0.025 = 0.055, and
    // ends in frame 6. Physics steps fall due at 0.02 and 0.04 s, hence frames 2 and 4.
    const RCase cases[] = {
        {"one frame", NextFrame(), 1, 3, {"tick0@0", "tick1@1", "end@2"}},
        {"scaled seconds", WaitForSeconds(0.025), 1, 6, {"tick0@0", "tick1@3", "end@6"}},
        {"scaled seconds stand still at scale 0", WaitForSeconds(0.025), 0, 10, {"tick0@0"}},
        {"unscaled seconds run at scale 0",
         WaitForSecondsRealtime(0.025),
         0,
         6,
         {"tick0@0", "tick1@3", "end@6"}},
        {"zero seconds is the next frame", WaitForSeconds(0), 1, 2, {"tick0@0", "tick1@1", "end@2"}},
        {"end of frame", WaitForEndOfFrame(), 1, 2, {"tick0@0", "tick1@1", "end@2"}},
        {"physics step", WaitForPhysicsStep(), 1, 4, {"tick0@0", "tick1@2", "end@4"}},
        {"physics step never comes at scale 0", WaitForPhysicsStep(), 0, 5, {"tick0@0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<std::string> out;
        auto* host = SceneObject::Create("host")->AddComponent<Recorder>();
        // Set after SetUp has made the fresh engine and before the routine starts, so the first
        // wait already runs under this scale.
        Time::SetTimeScale(c.scale);
        auto h = host->StartRoutine(Ticks(&out, c.wait, 2));
        ASSERT_TRUE(h);
        Step(c.frames, 0.01);
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(Lifecycle, RoutineStopsWithComponentOrObject) {
    struct SCase {
        const char* name;
        std::function<void(Recorder*)> stop;
    };
    const SCase cases[] = {
        {"component destroyed", [](Recorder* r) { DestroyImmediate(r); }},
        {"object deactivated", [](Recorder* r) { r->sceneObject()->SetActive(false); }},
        {"parent deactivated",
         [](Recorder* r) { r->sceneObject()->transform()->parent()->sceneObject()->SetActive(false); }},
        {"stop all", [](Recorder* r) { r->StopAllRoutines(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<std::string> out;
        auto* parent = SceneObject::Create("p");
        auto* host = SceneObject::Create("host", parent->transform())->AddComponent<Recorder>();
        // A hundred rounds, far more than the steps taken, so that only the stop can end it.
        auto h = host->StartRoutine(Ticks(&out, NextFrame(), 100));
        Step(2);
        // The handle must read done right after the stop, without a step, and must still be
        // readable when the component that started the routine has been destroyed.
        c.stop(host);
        EXPECT_TRUE(h->done);
        Step(3);
        // One tick on starting and one for each of the two steps; the three steps after the stop
        // add none.
        EXPECT_EQ(out.size(), 3u);
    }
}

TEST_F(Lifecycle, RoutinesRunWhileComponentDisabled) {
    std::vector<std::string> out;
    auto* host = SceneObject::Create("host")->AddComponent<Recorder>();
    // Disabling takes away the component's frame handlers, not its routines. Only an inactive
    // object stops them, as the table above shows.
    host->setEnabled(false);
    host->StartRoutine(Ticks(&out, NextFrame(), 2));
    Step(2);
    EXPECT_EQ(out, (std::vector<std::string>{"tick0@0", "tick1@1", "end@2"}));
}

TEST_F(Lifecycle, RoutineRefusedOnInactiveObject) {
    std::vector<std::string> out;
    auto* o = SceneObject::Create("sleepy");
    auto* host = o->AddComponent<Recorder>();
    o->SetActive(false);
    // The handle is empty and so is out: calling Ticks runs none of its body, and a refused
    // routine does not get even its first part.
    EXPECT_FALSE(host->StartRoutine(Ticks(&out, NextFrame(), 2)));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(Logged(LogType::Error, "sleepy"));
}

TEST_F(Lifecycle, RoutineEndedAtOnceStillGivesHandle) {
    std::vector<std::string> out;
    auto* host = SceneObject::Create("host")->AddComponent<Recorder>();
    // With n = 0 the body ends inside StartRoutine. The caller still gets a handle, already done,
    // so an empty handle means refused and not finished.
    auto h = host->StartRoutine(Ticks(&out, NextFrame(), 0));
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->done);
    EXPECT_EQ(out, (std::vector<std::string>{"end@0"}));
}

namespace {
Routine Thrower() {
    // The wait puts the throw into a later step, where the engine resumes the routine, and not
    // into StartRoutine.
    co_await NextFrame();
    throw std::runtime_error("kaboom");
}
Routine Outer(std::vector<std::string>* out, Recorder* host) {
    out->push_back("outer-start");
    // The nested routine starts in the same frame, so tick0 is also at 0. It ends in frame 2, and
    // the outer one goes on a frame later, in frame 3.
    co_await Ticks(out, NextFrame(), 2);
    out->push_back("outer-after-nested@" + std::to_string(Time::frameCount()));
    auto op = std::make_shared<AsyncOperation>();
    // The posted work holds the operation by shared pointer, so it lives until it is marked done.
    // Posted in frame 3, it runs in the next step, and the wait below ends in frame 4.
    Engine::Post([op] { op->MarkDone(); });
    co_await op;
    out->push_back("op-done@" + std::to_string(Time::frameCount()));
    (void)host;
}
// Takes a pointer to the handle because the handle does not exist yet: the first round runs inside
// StartRoutine, before the caller has assigned the result. That is why it stops itself in round 2
// and not in round 1.
Routine SelfStopper(Recorder* host, RoutineHandle* self, int* steps) {
    for (;;) {
        ++*steps;
        // Does not cut the running code off; the routine goes on to its next wait and is not
        // resumed from there.
        if (*steps == 2) host->StopRoutine(*self);
        co_await NextFrame();
    }
}
}  // namespace

TEST_F(Lifecycle, RoutineNestingOperationsAndErrors) {
    std::vector<std::string> out;
    auto* host = SceneObject::Create("host")->AddComponent<Recorder>();
    host->StartRoutine(Outer(&out, host));
    auto bad = host->StartRoutine(Thrower(), "thrower");
    // Outer needs four frames; the extra ones show that nothing more is written once both routines
    // are over.
    Step(6);
    EXPECT_EQ(out, (std::vector<std::string>{"outer-start", "tick0@0", "tick1@1", "end@2",
                                             "outer-after-nested@3", "op-done@4"}));
    EXPECT_TRUE(bad->done);
    EXPECT_TRUE(Logged(LogType::Error, "kaboom"));

    int steps = 0;
    RoutineHandle self;
    self = host->StartRoutine(SelfStopper(host, &self, &steps));
    // Without the stop the count would be 5: one round on starting and one for each step.
    Step(4);
    EXPECT_EQ(steps, 2);  // the stop from inside took effect when that step returned
    EXPECT_TRUE(self->done);
}

TEST_F(Lifecycle, DeferredDestructionRunsBeforeEndOfFrameRoutines) {
    std::vector<std::string> out;
    auto* host = SceneObject::Create("host")->AddComponent<Recorder>();
    auto* victim = SceneObject::Create("victim");
    Ref<SceneObject> rv(victim);
    // The lambda captures nothing and gets pointers as parameters, because a coroutine keeps
    // copies of its parameters but not of the captures, which would go with the lambda object.
    auto probe = [](std::vector<std::string>* o, Ref<SceneObject>* v) -> Routine {
        co_await WaitForEndOfFrame();
        o->push_back(*v ? "alive" : "gone");
    };
    host->StartRoutine(probe(&out, &rv));
    Destroy(victim);
    Step();
    // The routine was started before Destroy was called and still finds the object gone: within
    // the frame, deferred destruction comes first and end-of-frame waits after it.
    EXPECT_EQ(out, (std::vector<std::string>{"gone"}));
}

TEST_F(Lifecycle, ClocksAndTimeScale) {
    Step(1, 0.5);
    EXPECT_DOUBLE_EQ(Time::time(), 0.5);
    Time::SetTimeScale(0.5);
    EXPECT_DOUBLE_EQ(Time::time(), 0.5);  // counts from the next step
    // One real second at scale 0.5 adds 0.5 to the scaled clock, 0.5 + 0.5 = 1.0, and the full
    // second to the unscaled one, 0.5 + 1.0 = 1.5.
    Step(1, 1.0);
    EXPECT_DOUBLE_EQ(Time::time(), 1.0);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 1.5);
    EXPECT_DOUBLE_EQ(Time::deltaTime(), 0.5);
    EXPECT_DOUBLE_EQ(Time::unscaledDeltaTime(), 1.0);
    EXPECT_EQ(Time::frameCount(), 2);
}

namespace {
class ContactProbe : public Component {
    JEX_COMPONENT(ContactProbe)
  public:
    // A list for each probe, not the shared log, since two probes sit on one object and would
    // write the same names.
    std::vector<std::string> got;

  protected:
    void OnTriggerEnter(Collider& o) override { got.push_back("enter:" + o.sceneObject()->name()); }
    void OnCollisionStay(Collision& c) override {
        got.push_back("stay:" + c.collider->sceneObject()->name());
    }
    // Writes source and destination width in this order; the test uses different sizes so that
    // swapped arguments would show.
    void OnRenderImage(RenderTexture& s, RenderTexture& d) override {
        got.push_back("image:" + std::to_string(s.width) + ">" + std::to_string(d.width));
    }
};
JEX_DEFINE_COMPONENT(ContactProbe, Component, "Test.ContactProbe", nullptr)
}  // namespace

TEST_F(Lifecycle, ContactHooksReachLiveComponents) {
    auto* target = SceneObject::Create("target");
    auto* live = target->AddComponent<ContactProbe>();
    auto* off = target->AddComponent<ContactProbe>();
    off->setEnabled(false);
    auto* other = SceneObject::Create("rock")->AddComponent<Collider>();
    Collision hit;
    hit.collider = other;
    RenderTexture src(64, 64), dst(32, 32);
    // No step is run: these calls hand the contacts straight to the target's components, so the
    // list follows the order of the calls.
    physics_test::TriggerEnter(target, other);
    physics_test::CollisionStay(target, &hit);
    physics_test::RenderImage(target, &src, &dst);
    EXPECT_EQ(live->got, (std::vector<std::string>{"enter:rock", "stay:rock", "image:64>32"}));
    // Sits on the same object as live and differs only in being disabled, which keeps all three
    // hooks from it.
    EXPECT_TRUE(off->got.empty());
}

TEST_F(Lifecycle, AFailingHandlerIsLoggedAndTheFrameGoesOn) {
    auto* a = SceneObject::Create("a")->AddComponent<Recorder>();
    SceneObject::Create("b")->AddComponent<Recorder>();
    a->onFrame = [](Recorder*) { throw std::runtime_error("frame broke"); };
    // Gets the start events out of the way. Frames of 0.001 s stay well below the 0.02 s of a
    // physics step, so no physics events mix in.
    Step(1, 0.001);
    Take();
    Step(1, 0.001);
    // a.frame is logged before the throw. That b.frame follows shows that the pass goes on, and
    // a.late that the failing component is not shut out of later passes.
    EXPECT_EQ(Take(), (Events{"a.frame", "b.frame", "a.late", "b.late"}));
    EXPECT_TRUE(Logged(LogType::Error, "frame handler of Test.Recorder failed: frame broke"));
}

TEST_F(Lifecycle, ALongFrameCatchesUpAtMostTheCapOfPhysicsStepsAndDropsTheRest) {
    SceneObject::Create("a")->AddComponent<Recorder>();
    Step(1, 0.001);
    // Each call empties the log, so it counts only the physics steps since the call before.
    auto physicsSteps = [] {
        auto e = Take();
        return std::count(e.begin(), e.end(), "a.physics");
    };
    // Called for its side effect: it throws away the events of the first frame.
    physicsSteps();
    Engine::Step(0.02 * (Time::maxPhysicsSteps - 1));  // below the cap nothing is dropped
    Engine::Step(0.02);
    // Both frames together owe exactly the cap. The 0.001 s left from the first frame keeps
    // rounding from losing a step.
    EXPECT_EQ(physicsSteps(), Time::maxPhysicsSteps);
    // An hour owes 180,000 steps; 1e12 s more than any run could work off.
    for (double dt : {3600.0, 1e12}) {
        SCOPED_TRACE(dt);
        Engine::Step(dt);
        ASSERT_EQ(physicsSteps(), Time::maxPhysicsSteps);  // without the cap, 1e12 s would never end
        Engine::Step(0.02);                                // the surplus is gone: this frame owes one step
        EXPECT_EQ(physicsSteps(), 1);
    }
}

namespace {
Routine ThrowsAnInt() {
    co_await NextFrame();
    // An int has no std::exception base, so a handler that catches only that type would let it
    // through.
    throw 42;
}

class ThrowsOnContact : public Component {
    JEX_COMPONENT(ThrowsOnContact)
    void OnTriggerEnter(Collider&) override { throw 42; }
};
JEX_DEFINE_COMPONENT(ThrowsOnContact, Component, "Test.ThrowsOnContact", nullptr)
}  // namespace

// A throw of something that is no std::exception, from any pass: one error line, and the frame runs
// on to its late-frame handlers and its end-of-frame routines.
TEST_F(Lifecycle, AThrowOfAnyKindFromAnyPassIsLoggedAndTheFrameGoesOn) {
    // plant runs between two steps and sets up one failure for the second; logged is the whole
    // error line expected from it.
    struct TCase {
        const char* name;
        std::function<void(Recorder* witness)> plant;
        const char* logged;
    };
    // The lines end at "failed" or "an exception", with no text after them: an int carries no
    // message, unlike the runtime_error that gave "failed: frame broke" above.
    const TCase cases[] = {
        {"touch hook", [](Recorder*) { Engine::AddHook(Engine::Stage::Touch, [] { throw 42; }); },
         "Engine hook failed"},
        {"draw hook", [](Recorder*) { Engine::AddHook(Engine::Stage::Draw, [] { throw 42; }); },
         "Engine hook failed"},
        {"platform message",
         [](Recorder* w) {
             w->DeclareMessage("Boom", std::function<void()>([] { throw 42; }));
             Engine::PostPlatformMessage("w", "Boom", "");
         },
         "Platform message Boom failed"},
        {"posted work", [](Recorder*) { Engine::Post([] { throw 42; }); }, "Posted work failed"},
        {"scene builder",
         [](Recorder*) {
             // This load destroys what is not kept, which is why the witness is marked with
             // DontDestroyOnLoad below.
             SceneManager::RegisterBuilder("level", [] { throw 42; });
             SceneManager::LoadScene("level");
         },
         "Scene 'level' failed to build"},
        {"scene provider",
         [](Recorder*) {
             // The provider is asked for a scene name that has no registered builder; here it
             // fails before giving one, and the line logged is the same as for a failing builder.
             SceneManager::SetProvider([](const std::string&) -> SceneManager::Builder { throw 42; });
             SceneManager::LoadScene("elsewhere");
         },
         "Scene 'elsewhere' failed to build"},
        {"routine", [](Recorder* w) { w->StartRoutine(ThrowsAnInt(), "thrower"); },
         "Routine thrower ended with an exception"},
        {"contact handler",
         [](Recorder*) {
             auto* target = SceneObject::Create("target");
             target->AddComponent<ThrowsOnContact>();
             auto* rock = SceneObject::Create("rock")->AddComponent<Collider>();
             // The contact is sent from an input hook so that it arrives during the step under
             // test; called straight from plant it would fail outside the frame.
             Engine::AddHook(Engine::Stage::Input, [=] { physics_test::TriggerEnter(target, rock); });
         },
         "trigger enter of Test.ThrowsOnContact failed"},
        {"frame handler", [](Recorder* w) { w->onFrame = [](Recorder*) { throw 42; }; },
         "frame handler of Test.Recorder failed"},
        {"destroy handler",
         [](Recorder*) {
             auto* doomed = SceneObject::Create("doomed")->AddComponent<Recorder>();
             // Fails in the deferred destruction, which comes after the late handlers but before
             // the end-of-frame routines, so frameEnds shows whether the frame got past it.
             doomed->onDestroy = [](Recorder*) { throw 42; };
             doomed->sceneObject()->DontDestroyOnLoad();
             Destroy(doomed->sceneObject());
         },
         "destroy handler of Test.Recorder failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto* witness = SceneObject::Create("w")->AddComponent<Recorder>();
        witness->sceneObject()->DontDestroyOnLoad();
        int frameEnds = 0;
        // Takes the counter as a parameter and captures nothing, since the lambda object is gone
        // after this statement while the coroutine lives on.
        witness->StartRoutine([](int* ends) -> Routine {
            for (;;) {
                co_await WaitForEndOfFrame();
                ++*ends;
            }
        }(&frameEnds));
        // A frame without failure, to get the witness started; its events and its count are
        // dropped before the one that is measured.
        Step(1, 0.001);
        c.plant(witness);
        Take();
        frameEnds = 0;
        Step(1, 0.001);
        auto events = Take();
        // Searches for the one entry instead of comparing the whole log, because the other events
        // differ from case to case.
        EXPECT_NE(std::find(events.begin(), events.end(), "w.late"), events.end());
        EXPECT_EQ(frameEnds, 1);
        // Compares the full list of error lines, so a failure logged twice, or a second error
        // caused by the first, fails the case.
        EXPECT_EQ(Lines(LogType::Error), (std::vector<std::string>{c.logged}));
    }
}

// ---- the pass lists ----------------------------------------------------------------------------

namespace {
// Overrides only the late-frame handler.
class LateOnly : public Component {
    JEX_COMPONENT(LateOnly)
  protected:
    // A suffix of its own, so that the entry can be told from Recorder's ".late".
    void OnLateFrame() override { g_events.push_back(sceneObject()->name() + ".late-only"); }
};
JEX_DEFINE_COMPONENT(LateOnly, Component, "Test.LateOnly", nullptr)

// Inherits the late-frame handler and adds a frame handler of its own.
class LateAndFrame : public LateOnly {
    JEX_COMPONENT(LateAndFrame)
  protected:
    void OnFrame() override { g_events.push_back(sceneObject()->name() + ".frame-too"); }
};
// Names LateOnly as the base, matching the C++ base, where the late handler comes from.
JEX_DEFINE_COMPONENT(LateAndFrame, LateOnly, "Test.LateAndFrame", nullptr)

class PlainProbe : public Component {
    JEX_COMPONENT(PlainProbe)
};
JEX_DEFINE_COMPONENT(PlainProbe, Component, "Test.PlainProbe", nullptr)
}  // namespace

TEST_F(Lifecycle, ComponentsAreListedForTheHandlersTheyOverride) {
    auto* late = SceneObject::Create("b")->AddComponent<LateOnly>();
    auto* both = SceneObject::Create("c")->AddComponent<LateAndFrame>();
    // The set must hold exactly the overridden handlers, with inherited overrides counted:
    // LateAndFrame has both though it writes only OnFrame itself.
    EXPECT_EQ(late->overriddenHandlers(), Component::kLateFrame);
    EXPECT_EQ(both->overriddenHandlers(), Component::kLateFrame | Component::kFrame);
    EXPECT_EQ(SceneObject::Create("d")->AddComponent<PlainProbe>()->overriddenHandlers(), 0);
    SceneObject::Create("e")->AddComponent<Recorder>();
    Take();
    Step(1, 0.001);
    // Within each pass the order is that of creation, b, c, e, whatever the type. b is missing
    // from the frame pass, and d, which overrides nothing, from both.
    EXPECT_EQ(Take(), (Events{"e.start", "c.frame-too", "e.frame", "b.late-only", "c.late-only", "e.late"}));
}

// Who a pass calls, and in which order, when components join and leave the lists: each case sets
// up objects a, b, c (one Recorder each, created in that order) and acts on them; the events of
// the frame after are compared.
TEST_F(Lifecycle, PassListsKeepCreationOrderAndTheWalksRules) {
    struct LCase {
        const char* name;
        std::function<void(std::vector<Recorder*>& r)> act;
        Events expected;
    };
    // Keeps only the entries of the two passes compared; starts, enables and disables caused by
    // the cases would otherwise clutter the lists.
    auto frameOnly = [](Events e) {
        Events out;
        for (auto& x : e)
            if (x.ends_with(".frame") || x.ends_with(".late")) out.push_back(x);
        return out;
    };
    // The expected lists follow two rules. Who may be called is settled when a pass begins, so one
    // enabled during the frame pass waits for the late pass. Whether it is live is asked again at
    // its turn, so one disabled or destroyed before that is passed by, while one switched off and
    // on again is still called.
    const LCase cases[] = {
        {"enabled again: back in its creation-order place",
         [](std::vector<Recorder*>& r) {
             r[1]->setEnabled(false);
             // A whole frame passes without b, so enabling it afterwards is a true return and not
             // a change undone before any pass saw it.
             Engine::Step(0.001);
             r[1]->setEnabled(true);
         },
         {"a.frame", "b.frame", "c.frame", "a.late", "b.late", "c.late"}},
        {"object activated again: the same",
         [](std::vector<Recorder*>& r) {
             r[0]->sceneObject()->SetActive(false);
             Engine::Step(0.001);
             r[0]->sceneObject()->SetActive(true);
         },
         {"a.frame", "b.frame", "c.frame", "a.late", "b.late", "c.late"}},
        {"a component added to an older object goes before the younger objects",
         [](std::vector<Recorder*>& r) {
             // The component is the newest of all but sits on the oldest object, so it must be
             // placed by its object and not by its own age.
             r[0]->sceneObject()->AddComponent<Recorder>()->tagName = "a2";
             Engine::Step(0.001);  // a2 starts
         },
         {"a.frame", "a2.frame", "b.frame", "c.frame", "a.late", "a2.late", "b.late", "c.late"}},
        {"disabled and destroyed during the frame pass: passed by in it and after",
         [](std::vector<Recorder*>& r) {
             r[0]->onFrame = [b = r[1], c = r[2]](Recorder* self) {
                 self->onFrame = nullptr;
                 DestroyImmediate(b);
                 c->setEnabled(false);
             };
         },
         {"a.frame", "a.late"}},
        {"disabled and enabled again during the pass: still called in it",
         [](std::vector<Recorder*>& r) {
             r[0]->onFrame = [c = r[2]](Recorder* self) {
                 self->onFrame = nullptr;
                 c->setEnabled(false);
                 c->setEnabled(true);
             };
         },
         {"a.frame", "b.frame", "c.frame", "a.late", "b.late", "c.late"}},
        {"enabled during the frame pass: not called in it, called in the late-frame pass",
         [](std::vector<Recorder*>& r) {
             r[2]->setEnabled(false);
             // c misses a full frame first, so it is certainly off when the compared frame begins.
             Engine::Step(0.001);
             r[0]->onFrame = [c = r[2]](Recorder* self) {
                 self->onFrame = nullptr;
                 c->setEnabled(true);
             };
         },
         {"a.frame", "b.frame", "a.late", "b.late", "c.late"}},
        {"destroyed by a later component's handler after its turn: called once",
         [](std::vector<Recorder*>& r) {
             r[2]->onFrame = [a = r[0]](Recorder* self) {
                 self->onFrame = nullptr;
                 DestroyImmediate(a->sceneObject());
             };
         },
         {"a.frame", "b.frame", "c.frame", "b.late", "c.late"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<Recorder*> r;
        for (const char* n : {"a", "b", "c"}) r.push_back(SceneObject::Create(n)->AddComponent<Recorder>());
        // Lets all three start, so that the cases act on components already in the passes.
        Step(1, 0.001);
        c.act(r);
        // Drops what the case logged itself, including the frames it ran, and leaves only the
        // frame that follows.
        Take();
        Step(1, 0.001);
        EXPECT_EQ(frameOnly(Take()), c.expected);
    }
}

namespace {
// A frame handler with work only when the object's layer changes, as a script's hide-layer check.
class LayerFollower : public Component {
    JEX_COMPONENT(LayerFollower)
  public:
    // With true the frame handler is called only when the object's layer differs from what it was
    // at the last turn; with false it is not called at all.
    void Quiet(bool onLayerChange) { SetQuietHandlers(kFrame, onLayerChange); }

  protected:
    void OnFrame() override {
        // Writes the layer seen at the turn, so the test can check when the handler ran and also
        // on which value.
        g_events.push_back(sceneObject()->name() + ".frame@" + std::to_string(sceneObject()->layer));
    }
};
JEX_DEFINE_COMPONENT(LayerFollower, Component, "Test.LayerFollower", nullptr)
}  // namespace

TEST_F(Lifecycle, AFrameHandlerWithWorkOnlyOnALayerChange) {
    // a is created before f, so its handler runs earlier in the same pass; a case below needs that
    // to change f's layer just before f's turn.
    auto* a = SceneObject::Create("a")->AddComponent<Recorder>();
    auto* f = SceneObject::Create("f")->AddComponent<LayerFollower>();
    f->Quiet(true);
    Take();
    Step(1, 0.001);
    EXPECT_EQ(Take(), (Events{"a.start", "a.frame", "f.frame@0", "a.late"}));  // its first turn
    // Two frames with the layer untouched: a runs in both and f in neither.
    Step(2, 0.001);
    EXPECT_EQ(Take(), (Events{"a.frame", "a.late", "a.frame", "a.late"}));
    f->sceneObject()->layer = 8;
    Step(1, 0.001);
    EXPECT_EQ(Take(), (Events{"a.frame", "f.frame@8", "a.late"}));
    // A change made earlier in the same pass is seen at its turn; a change and back between two
    // passes is none.
    a->onFrame = [f](Recorder* self) {
        self->onFrame = nullptr;
        f->sceneObject()->layer = 5;
    };
    Step(1, 0.001);
    EXPECT_EQ(Take(), (Events{"a.frame", "f.frame@5", "a.late"}));
    f->sceneObject()->layer = 9;
    // Back at 5, the value of f's last turn. What counts is the layer at the turn, not how often
    // it was set.
    f->sceneObject()->layer = 5;
    Step(1, 0.001);
    EXPECT_EQ(Take(), (Events{"a.frame", "a.late"}));
    // Made quiet without the layer, it leaves the pass; given the layer back, it has its turn again.
    f->Quiet(false);
    // A true change, 5 to 8, which would have brought a turn under Quiet(true); here it must not.
    f->sceneObject()->layer = 8;
    Step(1, 0.001);
    EXPECT_EQ(Take(), (Events{"a.frame", "a.late"}));
    f->Quiet(true);
    Step(1, 0.001);
    EXPECT_EQ(Take(), (Events{"a.frame", "f.frame@8", "a.late"}));
    // A disabled one does not see the change it missed until it runs.
    f->setEnabled(false);
    f->sceneObject()->layer = 5;
    // A frame passes while f is disabled and the layer has gone from 8 to 5. The change must not
    // be used up by it, so that f still gets its turn after being enabled.
    Step(1, 0.001);
    f->setEnabled(true);
    // Drops a's events of the missed frame; only the frame after enabling is compared.
    Take();
    Step(1, 0.001);
    EXPECT_EQ(Take(), (Events{"a.frame", "f.frame@5", "a.late"}));
}
