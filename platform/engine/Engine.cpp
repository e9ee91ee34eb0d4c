// The frame: Engine::Step and its passes, hooks, posted work and platform messages.
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "platform/engine/EngineInternal.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Overlay.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/Wakeup.h"

namespace engine {

EngineState& State() {
    static EngineState s;
    return s;
}

namespace {
// Ends a routine that is not running (its wait failed).
void EndRoutine(RoutineState& r) {
    r.done = true;
    if (r.coro) {
        auto c = r.coro;
        r.coro = {};
        c.destroy();
    }
}

// Polls the routine's enumerator once; a throw ends the routine, logged as a failing step is.
bool EnumeratorDone(RoutineState& r) {
    if (!r.wait.enumerator) return true;
    bool more = true;
    Guarded([&] { more = r.wait.enumerator->MoveNext(); },
            [&](const char* why) {
                Log::Error(FailureText("Routine " + r.label + " ended: the work it waited on failed", why),
                           r.owner ? r.owner->sceneObject() : nullptr);
                EndRoutine(r);
            });
    return !r.done && !more;
}

bool WaitOver(RoutineState& r, const EngineState& st) {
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
        case Wait::Kind::Enumerator:
            return EnumeratorDone(r);
        case Wait::Kind::EndOfFrame:
        case Wait::Kind::PhysicsStep:
            return false;
    }
    return false;
}

// Resumes the routines (existing now) for which ready() holds. ready may run outside code (an
// enumerator's MoveNext) that starts routines, so the list is walked by index.
template <class Ready>
void ResumeRoutines(Ready ready) {
    auto& st = State();
    std::vector<RoutineHandle> batch;
    for (std::size_t i = 0, n = st.routines.size(); i < n; ++i) {
        RoutineHandle r = st.routines[i];
        if (r->done || r->running) continue;
        if (!r->owner) {
            r->done = true;  // its component is gone: nothing to poll or resume
            continue;
        }
        if (ready(*r)) batch.push_back(std::move(r));
    }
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

}  // namespace

// ---- pass lists --------------------------------------------------------------------------------
//
// Each pass that runs a handler (start, physics step, frame, late frame, overlay, pause, quit)
// goes over a list of the components that belong in it: live, started (unstarted for the start
// pass; either for pause and quit), and of a class that overrides the handler without having made
// it quiet for now. A frame so costs in proportion to the handlers it runs, not to the components
// there are: a Transform is in no list but the start list, a script without per-frame events in
// none of the frame's. The lists are kept so because a pass must call whom, and in the order, a
// walk over every object would:
// - Order. Items are sorted by creation order: the object's creation sequence, then the
//   component's (both from one counter, taken when each is made; neither changes). A component
//   that joins late, being enabled again or given a script that has the event, is merged into its
//   place rather than appended, so each pass goes in creation order of objects and list order of
//   components.
// - Whom a pass calls. A pass goes over the list as it stood when the pass began and calls each
//   item still live at its turn. A component that joins during the pass waits in `joined` and is
//   merged before the list's next pass, so it is not called in this one (a component added during
//   a step is not called in it); one disabled or destroyed during the pass is passed by on its live
//   flag. Items are neither erased nor inserted while a pass goes through them (running), and
//   nothing is freed while any pass runs (DispatchScope), so an item never points at freed memory.
// - Leaving is lazy. Disabling, starting (for the start list) and a change of what is quiet only
//   mark the lists a component is in (its listed_ bits) dirty; a list drops whoever no longer
//   belongs when it is next brought up to date: before its next pass, and for all lists before the
//   graveyard frees components. A scene load that destroys a thousand objects costs one sweep per
//   list, not a thousand erasures, and a component disabled and enabled again before the sweep
//   keeps its entry (the listed_ bit keeps it from being listed twice).
// - The layer watch. A script's frame handler has a check that must run even without on_frame
//   (moving to or from the hide layer calls on_disable or on_enable), yet has nothing to do in a
//   frame in which the object's layer is what it was at the handler's last run. The frame list's
//   entries hold the object and that layer, so the pass compares the two from the entry and its
//   object alone and reaches the component (a virtual call and its cache lines) only when the
//   layer moved: of a thousand such scripts of which a hundred have on_frame, the frame pass calls
//   a hundred handlers and reads nine hundred layers. The layer is a plain field that scripts and
//   the system write directly, so it is read, not announced.
// - In the steady state, with nobody joining or leaving, bringing a list up to date is two tests.
// Where this differs from a walk over every object: a component live and started when a pass
// begins, but not listed for it (its script had no such event), that gains the handler during
// that pass (another component's handler loads it a new script) is called from the next pass on.

namespace {
constexpr std::uint8_t Bit(Pass p) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(p));
}
// The handler that a pass runs (the start pass runs every component's), in the order of Pass.
constexpr std::uint8_t kHandlerOf[kPassCount] = {0,
                                                 Component::kPhysicsStep,
                                                 Component::kFrame,
                                                 Component::kLateFrame,
                                                 Component::kOverlay,
                                                 Component::kPause,
                                                 Component::kQuit};
constexpr std::uint8_t HandlerOf(Pass p) {
    return kHandlerOf[static_cast<std::size_t>(p)];
}
PassList& ListOf(Pass p) {
    return State().passes[static_cast<std::size_t>(p)];
}
constexpr std::int64_t kUnseenLayer = std::numeric_limits<std::int64_t>::min();

}  // namespace

bool EngineAccess::Before(const Component* a, const Component* b) {
    std::uint64_t oa = a->object_->seq_, ob = b->object_->seq_;
    return oa != ob ? oa < ob : a->seq_ < b->seq_;
}

bool EngineAccess::Belongs(const Component* c, Pass p) {
    if (!c->live_) return false;
    if (p == Pass::Start) return !c->started_;
    std::uint8_t handlers = c->overridden_ & ~c->quiet_;
    if (c->frameOnLayerChange_) handlers |= c->overridden_ & Component::kFrame;
    if (!(handlers & HandlerOf(p))) return false;
    return c->started_ || p == Pass::Pause || p == Pass::Quit;
}

bool EngineAccess::FrameOnLayerChangeOnly(const Component* c) {
    return (c->quiet_ & Component::kFrame) && c->frameOnLayerChange_;
}

void EngineAccess::Join(Component* c) {
    if (!c->live_) return;
    for (std::size_t i = 0; i < kPassCount; ++i) {
        auto p = static_cast<Pass>(i);
        if (!(c->listed_ & Bit(p)) && Belongs(c, p)) {
            c->listed_ |= Bit(p);
            ListOf(p).joined.push_back(c);
        }
    }
}

void EngineAccess::Rewatch(Component* c) {
    if (!(c->listed_ & Bit(Pass::Frame))) return;  // one that joins starts unseen anyway
    auto& items = ListOf(Pass::Frame).items;
    auto it = std::lower_bound(items.begin(), items.end(), c,
                               [](const PassEntry& e, const Component* x) { return Before(e.component, x); });
    if (it != items.end() && it->component == c) it->seenLayer = kUnseenLayer;
}

void EngineAccess::Left(Component* c) {
    for (std::size_t i = 0; i < kPassCount; ++i)
        if (c->listed_ & Bit(static_cast<Pass>(i))) ListOf(static_cast<Pass>(i)).dirty = true;
}

void EngineAccess::Prepare(Pass p) {
    PassList& l = ListOf(p);
    if (l.running || (!l.dirty && l.joined.empty())) return;
    if (l.dirty) {
        auto gone = [p](Component* c) {
            if (Belongs(c, p)) return false;
            c->listed_ &= static_cast<std::uint8_t>(~Bit(p));
            return true;
        };
        std::erase_if(l.items, [&](PassEntry& e) {
            bool watch = FrameOnLayerChangeOnly(e.component);
            // The layer is only followed while watched: one that starts watching starts unseen.
            if (watch && !e.onLayerChange) e.seenLayer = kUnseenLayer;
            e.onLayerChange = watch;
            return gone(e.component);
        });
        std::erase_if(l.joined, gone);
        l.dirty = false;
    }
    if (!l.joined.empty()) {
        auto before = [](const PassEntry& a, const PassEntry& b) { return Before(a.component, b.component); };
        auto mid = static_cast<std::ptrdiff_t>(l.items.size());
        // Not seen yet: the frame handler's first run in the list is not left out.
        for (Component* c : l.joined)
            l.items.push_back({c, c->object_, kUnseenLayer, FrameOnLayerChangeOnly(c)});
        std::sort(l.items.begin() + mid, l.items.end(), before);
        std::inplace_merge(l.items.begin(), l.items.begin() + mid, l.items.end(), before);
        l.joined.clear();
    }
}

void EngineAccess::PrepareAll() {
    for (std::size_t i = 0; i < kPassCount; ++i) {
        assert(!ListOf(static_cast<Pass>(i)).running);
        Prepare(static_cast<Pass>(i));
    }
}

void ClearPassLists() {
    for (auto& l : State().passes) {
        l.items.clear();  // a pass going through it (a reset from inside a handler) ends there
        l.joined.clear();
        l.dirty = false;
    }
}

namespace {
// Calls f on every component of p's list still live at its turn.
template <class F>
void ForEachListed(Pass p, F&& f) {
    EngineAccess::Prepare(p);
    PassList& l = ListOf(p);
    ++l.running;
    for (std::size_t i = 0; i < l.items.size(); ++i)
        if (l.items[i].component->isLive()) f(l.items[i].component);
    --l.running;
}

// Runs handler fn of p's list as ForEachListed goes, each guarded as EngineAccess::Call guards it;
// the loop runs inside one guard that picks up after a failing handler. The frame pass reads each
// object layer of an entry whose handler has work only on a layer change, and passes it by, without
// a look at the component, while the layer is the one it saw; other entries never read the layer.
void Dispatch(Pass p, void (Component::*fn)(), const char* what) {
    EngineAccess::Prepare(p);
    PassList& l = ListOf(p);
    ++l.running;
    std::size_t i = 0;
    while (i < l.items.size())
        Guarded(
            [&] {
                if (p == Pass::Frame) {
                    for (; i < l.items.size(); ++i) {
                        PassEntry& e = l.items[i];
                        Component* c = e.component;
                        if (e.onLayerChange) {
                            std::int64_t layer = e.object->layer;
                            if (layer == e.seenLayer || !c->isLive()) continue;
                            e.seenLayer = layer;
                        } else if (!c->isLive()) {
                            continue;
                        }
                        (c->*fn)();
                    }
                } else {
                    for (; i < l.items.size(); ++i) {
                        Component* c = l.items[i].component;
                        if (c->isLive()) (c->*fn)();
                    }
                }
            },
            [&](const char* why) { LogHandlerFailure(l.items[i++].component, what, why); });
    --l.running;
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
            if (o->alive() && !o->transform()->parent() && o->name() == m.object && !o->isPrototype()) {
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
    Input::BeginFrame();
    RunHooks(Stage::Touch);
    DeliverMessages();
    RunHooks(Stage::Input);
    RunPosted();

    LoadPendingScene();

    ForEachListed(Pass::Start, [](Component* c) {
        if (!c->started()) EngineAccess::StartHandler(c);
    });

    // Physics: fixed steps of scaled time, as many as have accrued up to the cap; the rest is dropped.
    auto due = [&] { return st.scale > 0 && (st.physicsSteps + 1) * Time::fixedDeltaTime <= st.time + 1e-9; };
    for (int n = 0; n < Time::maxPhysicsSteps && due(); ++n) {
        ++st.physicsSteps;
        st.inPhysics = true;
        Dispatch(Pass::PhysicsStep, &Component::OnPhysicsStep, "physics handler");
        st.inPhysics = false;
        std::vector<RoutineHandle> waiting;
        for (auto& r : st.routines)
            if (!r->done && r->wait.kind == Wait::Kind::PhysicsStep) waiting.push_back(r);
        for (auto& r : waiting)
            if (!r->done && !r->running && r->wait.kind == Wait::Kind::PhysicsStep) RunRoutineStep(r);
    }
    if (st.scale <= 0 || due())
        st.physicsSteps = static_cast<std::int64_t>((st.time + 1e-9) / Time::fixedDeltaTime);

    Dispatch(Pass::Frame, &Component::OnFrame, "frame handler");

    ResumeRoutines([&](RoutineState& r) { return WaitOver(r, st); });

    Dispatch(Pass::LateFrame, &Component::OnLateFrame, "late-frame handler");

    RunHooks(Stage::Layout);
    Overlay::Clear();
    RunHooks(Stage::Draw);
    Dispatch(Pass::Overlay, &Component::OnOverlay, "overlay handler");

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
    ForEachListed(Pass::Pause, [&](Component* c) { EngineAccess::Pause(c, paused); });
}

void Engine::Shutdown() {
    auto& st = State();
    {
        DispatchScope scope;
        Dispatch(Pass::Quit, &Component::OnQuit, "quit handler");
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
        Wakeup::SleepUntil(deadline);  // a raised wake-up (a signal) ends the wait at once
}

}  // namespace engine
