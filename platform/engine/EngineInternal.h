#pragma once
// State of the one engine instance, shared by the engine's own sources.
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"

namespace engine {

struct EngineState {
    // Every object, in creation order; dead ones are dropped when no step is running.
    std::vector<std::unique_ptr<SceneObject>> objects;
    std::vector<SceneObject*> withDeadComponents;
    bool graveyardDirty = false;
    int depth = 0;  // > 0 while a step or handler runs: nothing is freed then
    // Counts the changes of any component's live or started flag, which change nowhere but in the
    // handlers (EngineAccess). While it stands still, a snapshot (Engine.cpp) lists the same
    // components in the same order: components and objects are only ever appended, a new component
    // is not live until it is enabled, and a component or object is disabled before it is destroyed
    // and before it is freed.
    std::uint64_t liveGeneration = 1;
    std::uint64_t nextSeq = 1;

    struct Pending {
        Ref<Object> target;
        double due;
    };
    std::vector<Pending> deferred;

    std::vector<RoutineHandle> routines;

    // Clocks.
    double dt = 0, unscaledDt = 0, time = 0, unscaledTime = 0;
    double scale = 1, pendingScale = 1;
    std::int64_t frame = 0;
    std::int64_t physicsSteps = 0;
    bool inPhysics = false;
    bool paused = false;

    struct Hook {
        int id;
        Engine::Stage stage;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks;
    int nextHookId = 1;

    std::mutex postMutex;
    std::vector<std::function<void()>> posted;
    struct Message {
        std::string object, method, arg;
    };
    std::vector<Message> messages;

    std::map<std::string, SceneManager::Builder> builders;
    SceneManager::Provider provider;
    std::string pendingScene;
    std::vector<std::shared_ptr<AsyncOperation>> pendingSceneOps;
    std::string activeScene = "empty";

    Engine::IdleWaiter idleWaiter;
};

EngineState& State();

// Handlers guarded so that one failing component never stops the frame.
struct EngineAccess {
    static void Create(Component* c);
    static void Enable(Component* c);
    static void Disable(Component* c);
    static void StartHandler(Component* c);
    static void Call(Component* c, void (Component::*fn)(), const char* what);
    static void Pause(Component* c, bool p);
    static void RefreshActivation(SceneObject* o);
    static void DestroyObjectNow(SceneObject* o);
    static void DestroyComponentNow(Component* c);
    static void FlushGraveyard();
    static void StopRoutinesOf(Component* c);
    static std::vector<std::unique_ptr<Component>>& Components(SceneObject* o) { return o->components_; }
};

// Depth guard: nothing is freed while one is alive.
struct DispatchScope {
    DispatchScope() { ++State().depth; }
    ~DispatchScope() {
        if (--State().depth == 0 && State().graveyardDirty) EngineAccess::FlushGraveyard();
    }
};

// The one catch policy of every engine pass (handlers, hooks, platform messages, posted work,
// scene builders, routines): f runs, and whatever it throws is caught, so that no failure leaves
// Engine::Step. report(why) logs it; why is the exception's text, or null for a throw of anything
// that is no std::exception.
template <class F, class Report>
void Guarded(F&& f, Report&& report) {
    try {
        f();
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report(nullptr);
    }
}
// "<head>", or "<head>: <why>" when there is a why.
std::string FailureText(std::string head, const char* why);
// "<what> of <type> failed[: <why>]", on the component's object.
void LogHandlerFailure(Component* c, const char* what, const char* why);
void RunRoutineStep(const RoutineHandle& r);
// The frame's scene step: the pending load, if any.
void LoadPendingScene();
// Forgets the frame's kept component lists (their components are about to be freed).
void ForgetSnapshots();
void ResetEngineState();

}  // namespace engine
