/*
 * Returns the engine to its starting state and then runs the resets that other code registered.
 * Objects go first, while the rest of the state still exists for their handlers, and the queues
 * and clocks are cleared afterwards.
 */
#include "platform/engine/StaticReset.h"

#include <functional>
#include <mutex>
#include <vector>

#include "platform/engine/EngineInternal.h"
#include "platform/engine/Log.h"
#include "platform/engine/Overlay.h"

namespace engine {

namespace {
// A function-local static is built on first use, so static initialisers in other files can
// register in any order.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

bool RegisterStaticReset(std::function<void()> fn) {
    Resets().push_back(std::move(fn));
    return true;
}

void ResetEngineState() {
    auto& st = State();
    {
        DispatchScope scope;
        // Roots are collected first, so destruction does not run during the walk over st.objects.
        std::vector<SceneObject*> roots;
        for (auto& o : st.objects)
            if (o->alive() && !o->transform()->parent()) roots.push_back(o.get());
        for (auto* o : roots) EngineAccess::DestroyObjectNow(o);
    }
    for (auto& r : st.routines) {
        r->done = true;
        if (r->coro) {
            auto c = r->coro;
            // The handle is emptied before the frame is destroyed, so the routine never holds a
            // dangling one while the frame's locals are destructed.
            r->coro = {};
            c.destroy();
        }
    }
    st.routines.clear();
    st.deferred.clear();
    ClearPassLists();
    st.objects.clear();
    st.withDeadComponents.clear();
    st.graveyardDirty = false;
    st.dt = st.unscaledDt = st.time = st.unscaledTime = 0;
    st.scale = st.pendingScale = 1;
    st.frame = 0;
    st.physicsSteps = 0;
    st.inPhysics = false;
    st.paused = false;
    st.hooks.clear();
    {
        std::lock_guard lock(st.postMutex);
        st.posted.clear();
        st.messages.clear();
    }
    st.builders.clear();
    st.provider = nullptr;
    st.pendingScene.clear();
    st.pendingSceneOps.clear();
    st.activeScene = "empty";
    st.idleWaiter = nullptr;
}

void ResetStatics() {
    ResetEngineState();
    for (auto& r : Resets()) r();
    // Cleared last, which also drops anything the registered resets wrote.
    Overlay::Clear();
    Log::Clear();
}

}  // namespace engine
