// The frame: Engine::Step and its passes, hooks, posted work and platform messages.
#include "platform/engine/Engine.h"

#include <algorithm>
#include <array>
#include <thread>

#include "platform/engine/EngineInternal.h"
#include "platform/engine/Log.h"
#include "platform/engine/Overlay.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"

namespace engine {

EngineState& State() {
    static EngineState s;
    return s;
}

namespace {
bool WaitOver(const RoutineState& r, const EngineState& st) {
    if (st.frame <= r.waitFrame) return false;
    switch (r.wait.kind) {
        case Wait::Kind::Frame:
            return true;
        case Wait::Kind::Seconds:
            return st.time >= r.waitStart + r.wait.seconds;
        case Wait::Kind::SecondsRealtime:
            return st.unscaledTime >= r.waitStart + r.wait.seconds;
        case Wait::Kind::Operation:
            return !r.wait.operation || r.wait.operation->isDone();
        case Wait::Kind::Routine:
            return !r.wait.routine || r.wait.routine->done;
        case Wait::Kind::EndOfFrame:
        case Wait::Kind::PhysicsStep:
            return false;
    }
    return false;
}

// Resumes the routines (existing now) for which ready() holds.
template <class Ready>
void ResumeRoutines(Ready ready) {
    auto& st = State();
    std::vector<RoutineHandle> batch;
    for (auto& r : st.routines)
        if (!r->done && !r->running && ready(*r)) batch.push_back(r);
    for (auto& r : batch) {
        if (r->done) continue;
        if (!r->owner) {
            r->done = true;
            continue;
        }
        RunRoutineStep(r);
    }
}

void PruneRoutines() {
    std::erase_if(State().routines, [](const RoutineHandle& r) { return r->done; });
}

// ---- steps -------------------------------------------------------------------------------------

// Every live component at one moment (or the started ones, or the unstarted ones), in creation
// order of objects and list order of components. Snapshots are taken several times a frame; the
// last list of each kind is kept and handed out again while no live or started flag has changed
// since it was made. A list in use by a running pass is never changed: a new one replaces it.
class Snapshot {
  public:
    enum class Which { Live, Started, Unstarted };
    explicit Snapshot(Which which) {
        Cached& cache = Cache()[static_cast<std::size_t>(which)];
        if (!cache.list || cache.generation != State().liveGeneration) {
            std::shared_ptr<std::vector<Component*>> list;
            if (cache.list && cache.list.use_count() == 1)
                list = std::move(cache.list);  // nobody is going through it: its buffer is reused
            else
                list = std::make_shared<std::vector<Component*>>();
            list->clear();
            for (auto& o : State().objects) {
                if (!o->alive()) continue;
                for (auto& c : EngineAccess::Components(o.get())) {
                    // A Transform has no handlers: every object has one, so passing it by halves the walk.
                    if (c.get() == o->transform() && which != Which::Unstarted) continue;
                    if (c->isLive() && (which == Which::Live || c->started() == (which == Which::Started)))
                        list->push_back(c.get());
                }
            }
            cache.list = std::move(list);
            cache.generation = State().liveGeneration;
        }
        list_ = cache.list;
    }

    auto begin() const { return list_->begin(); }
    auto end() const { return list_->end(); }
    std::size_t size() const { return list_->size(); }
    Component* operator[](std::size_t i) const { return (*list_)[i]; }

    // Forgets the kept lists (their components are about to be freed).
    static void Clear() {
        for (auto& c : Cache()) c = {};
    }

  private:
    struct Cached {
        std::shared_ptr<std::vector<Component*>> list;
        std::uint64_t generation = 0;
    };
    static std::array<Cached, 3>& Cache() {
        static std::array<Cached, 3> cache;
        return cache;
    }
    std::shared_ptr<const std::vector<Component*>> list_;
};

template <class F>
void ForLive(const Snapshot& snap, F&& f) {
    for (auto* c : snap)
        if (c->alive() && c->isLive()) f(c);
}

// Runs handler fn of every component of snap still live, each guarded as EngineAccess::Call guards
// it; the loop runs inside one guard that picks up after a failing handler. The live flag alone
// decides: a destroyed component was disabled first, and nothing is freed while a pass runs.
void Dispatch(const Snapshot& snap, void (Component::*fn)(), const char* what) {
    std::size_t i = 0;
    while (i < snap.size())
        Guarded(
            [&] {
                for (; i < snap.size(); ++i) {
                    Component* c = snap[i];
                    if (c->isLive()) (c->*fn)();
                }
            },
            [&](const char* why) { LogHandlerFailure(snap[i++], what, why); });
}

void RunHooks(Engine::Stage stage) {
    std::vector<std::function<void()>> fns;
    for (auto& h : State().hooks)
        if (h.stage == stage) fns.push_back(h.fn);
    for (auto& f : fns)
        Guarded(f, [](const char* why) { Log::Error(FailureText("Engine hook failed", why)); });
}

void DeliverMessages() {
    auto& st = State();
    std::vector<EngineState::Message> msgs;
    {
        std::lock_guard lock(st.postMutex);
        msgs.swap(st.messages);
    }
    for (auto& m : msgs) {
        SceneObject* target = nullptr;
        for (auto& o : st.objects)
            if (o->alive() && !o->transform()->parent() && o->name() == m.object) {
                target = o.get();
                break;
            }
        if (!target) {
            Log::Warning("Platform message " + m.method + " for missing object " + m.object);
            continue;
        }
        std::vector<Component*> receivers;
        for (auto& c : EngineAccess::Components(target))
            if (c->alive() && c->FindMessage(m.method)) receivers.push_back(c.get());
        if (receivers.empty())
            Log::Warning("Platform message " + m.method + " has no receiver on " + m.object);
        for (auto* c : receivers) {
            if (!c->alive()) continue;
            const auto* h = c->FindMessage(m.method);
            if (!h) continue;
            Guarded(
                [&] {
                    if (auto* withArg = std::get_if<std::function<void(const std::string&)>>(h))
                        (*withArg)(m.arg);
                    else
                        std::get<std::function<void()>> (*h)();
                },
                [&](const char* why) {
                    Log::Error(FailureText("Platform message " + m.method + " failed", why), target);
                });
        }
    }
}

void RunPosted() {
    auto& st = State();
    std::vector<std::function<void()>> fns;
    {
        std::lock_guard lock(st.postMutex);
        fns.swap(st.posted);
    }
    for (auto& f : fns)
        Guarded(f, [](const char* why) { Log::Error(FailureText("Posted work failed", why)); });
}

void RunDeferredDestructions() {
    auto& st = State();
    // Handlers may ask for more destructions; those that are due go in this same step.
    for (int guard = 0; guard < 64; ++guard) {
        std::vector<EngineState::Pending> due;
        auto it = std::stable_partition(st.deferred.begin(), st.deferred.end(),
                                        [&](const EngineState::Pending& p) { return p.due > st.time; });
        due.assign(std::make_move_iterator(it), std::make_move_iterator(st.deferred.end()));
        st.deferred.erase(it, st.deferred.end());
        if (due.empty()) break;
        for (auto& p : due) DestroyImmediate(p.target.get());
    }
    std::erase_if(st.deferred, [](const EngineState::Pending& p) { return !p.target; });
}
}  // namespace

void ForgetSnapshots() {
    Snapshot::Clear();
}

void Engine::Step(double dt) {
    auto& st = State();
    DispatchScope scope;
    if (dt < 0) dt = 0;

    // Clocks.
    st.scale = st.pendingScale;
    ++st.frame;
    st.unscaledDt = dt;
    st.dt = dt * st.scale;
    st.unscaledTime += dt;
    st.time += st.dt;

    // Input.
    RunHooks(Stage::Touch);
    DeliverMessages();
    RunHooks(Stage::Input);
    RunPosted();

    LoadPendingScene();

    // A started component never goes back to unstarted, so only the unstarted ones are listed.
    for (auto* c : Snapshot(Snapshot::Which::Unstarted))
        if (c->alive() && c->isLive() && !c->started()) EngineAccess::StartHandler(c);

    // Physics: fixed steps of scaled time, as many as have accrued up to the cap; the rest is dropped.
    auto due = [&] { return st.scale > 0 && (st.physicsSteps + 1) * Time::fixedDeltaTime <= st.time + 1e-9; };
    for (int n = 0; n < Time::maxPhysicsSteps && due(); ++n) {
        ++st.physicsSteps;
        st.inPhysics = true;
        Dispatch(Snapshot(Snapshot::Which::Started), &Component::OnPhysicsStep, "physics handler");
        st.inPhysics = false;
        std::vector<RoutineHandle> waiting;
        for (auto& r : st.routines)
            if (!r->done && r->wait.kind == Wait::Kind::PhysicsStep) waiting.push_back(r);
        for (auto& r : waiting)
            if (!r->done && !r->running && r->wait.kind == Wait::Kind::PhysicsStep) RunRoutineStep(r);
    }
    if (st.scale <= 0 || due())
        st.physicsSteps = static_cast<std::int64_t>((st.time + 1e-9) / Time::fixedDeltaTime);

    Dispatch(Snapshot(Snapshot::Which::Started), &Component::OnFrame, "frame handler");

    ResumeRoutines([&](const RoutineState& r) { return WaitOver(r, st); });

    Dispatch(Snapshot(Snapshot::Which::Started), &Component::OnLateFrame, "late-frame handler");

    RunHooks(Stage::Layout);
    Overlay::Clear();
    RunHooks(Stage::Draw);
    Dispatch(Snapshot(Snapshot::Which::Started), &Component::OnOverlay, "overlay handler");

    RunDeferredDestructions();

    // End of frame: only routines that were waiting before this step began.
    std::vector<RoutineHandle> eof;
    for (auto& r : st.routines)
        if (!r->done && r->wait.kind == Wait::Kind::EndOfFrame) eof.push_back(r);
    for (auto& r : eof)
        if (!r->done && !r->running && r->wait.kind == Wait::Kind::EndOfFrame && r->waitFrame <= st.frame)
            RunRoutineStep(r);

    PruneRoutines();
    Prefs::Save();
}

void Engine::SetPaused(bool paused) {
    auto& st = State();
    if (st.paused == paused) return;
    st.paused = paused;
    DispatchScope scope;
    ForLive(Snapshot(Snapshot::Which::Live), [&](Component* c) { EngineAccess::Pause(c, paused); });
}

void Engine::Shutdown() {
    auto& st = State();
    {
        DispatchScope scope;
        Dispatch(Snapshot(Snapshot::Which::Live), &Component::OnQuit, "quit handler");
        std::vector<SceneObject*> roots;
        for (auto& o : st.objects)
            if (o->alive() && !o->transform()->parent()) roots.push_back(o.get());
        for (auto* o : roots) EngineAccess::DestroyObjectNow(o);
    }
    PruneRoutines();
    Prefs::Save();
}

void Engine::PostPlatformMessage(const std::string& object, const std::string& method,
                                 const std::string& arg) {
    auto& st = State();
    std::lock_guard lock(st.postMutex);
    st.messages.push_back({object, method, arg});
}

int Engine::AddHook(Stage stage, std::function<void()> fn) {
    auto& st = State();
    int id = st.nextHookId++;
    st.hooks.push_back({id, stage, std::move(fn)});
    return id;
}

void Engine::RemoveHook(int id) {
    std::erase_if(State().hooks, [id](const EngineState::Hook& h) { return h.id == id; });
}

void Engine::Post(std::function<void()> fn) {
    auto& st = State();
    std::lock_guard lock(st.postMutex);
    st.posted.push_back(std::move(fn));
}

void Engine::SetIdleWaiter(IdleWaiter w) {
    State().idleWaiter = std::move(w);
}

void Engine::WaitUntil(std::chrono::steady_clock::time_point deadline) {
    if (State().idleWaiter)
        State().idleWaiter(deadline);
    else
        std::this_thread::sleep_until(deadline);
}

}  // namespace engine
