#pragma once
// State of the one engine instance, shared by the engine's own sources.
#include <array>
#include <chrono>
#include <cstdint>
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

// The passes that go over lists of the components that have work in them (see the note in
// Engine.cpp): the start pass, the frame's handler passes, pause and quit.
enum class Pass : std::uint8_t { Start, PhysicsStep, Frame, LateFrame, Overlay, Pause, Quit };
inline constexpr std::size_t kPassCount = 7;

struct PassEntry {
    Component* component;
    // The frame pass only: the object's layer when the frame handler last ran, and whether the
    // handler has work only when that layer changes.
    const SceneObject* object;
    std::int64_t seenLayer;
    bool onLayerChange;
};

struct PassList {
    std::vector<PassEntry> items;    // in creation order; may hold components that have left it
    std::vector<Component*> joined;  // joined since the list was last brought up to date
    bool dirty = false;              // a component in items or joined has left since then
    int running = 0;                 // passes going through items now: it is not changed meanwhile
};

struct EngineState {
    // Every object, in creation order; dead ones are dropped when no step is running.
    std::vector<std::unique_ptr<SceneObject>> objects;
    std::vector<SceneObject*> withDeadComponents;
    bool graveyardDirty = false;
    int depth = 0;              // > 0 while a step or handler runs: nothing is freed then
    std::uint64_t nextSeq = 1;  // creation order of objects, and of components within an object
    std::array<PassList, kPassCount> passes;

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

struct TreeCopy;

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
    // Gives c to o as its last component, in its creation-order place.
    static Component* Adopt(SceneObject* o, std::unique_ptr<Component> c);
    // Copies src's tree (under parent when given) into tc; no handler runs (SceneObject.cpp).
    static SceneObject* CopyTree(const SceneObject& src, Transform* parent, bool cloneName, TreeCopy& tc);

    // The pass lists (Engine.cpp). Join puts c in every list it now belongs to; Left marks the lists
    // it is in for a look, as it may have left some.
    static bool Belongs(const Component* c, Pass p);
    // Creation order: the object's, then the component's within it.
    static bool Before(const Component* a, const Component* b);
    static bool FrameOnLayerChangeOnly(const Component* c);
    // c's frame handler runs at its next turn in the frame pass, whatever the layer.
    static void Rewatch(Component* c);
    static void Join(Component* c);
    static void Left(Component* c);
    // Brings the list of p up to date (unless a pass is going through it).
    static void Prepare(Pass p);
    static void PrepareAll();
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
// Empties the pass lists (their components are about to be freed).
void ClearPassLists();
void ResetEngineState();

}  // namespace engine
