/*
 * Holds the parts of a component that deal with the engine: its enabled state, its quiet handlers
 * and its routines. Changes of state are passed on through EngineAccess, while routines go into
 * the engine's shared list and are stepped from there.
 */
#include "platform/engine/Component.h"

#include <algorithm>

#include "platform/engine/EngineInternal.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace engine {

const ComponentType* Component::StaticType() {
    static const ComponentType* t = [] {
        auto* type = new ComponentType("Engine.Component", nullptr);
        ComponentRegistry::Add(type);
        return type;
    }();
    return t;
}

Transform* Component::transform() const {
    return object_ ? object_->transform() : nullptr;
}

void Component::SetQuietHandlers(std::uint8_t quiet, bool frameOnLayerChange) {
    if (quiet == quiet_ && frameOnLayerChange == frameOnLayerChange_) return;
    quiet_ = quiet;
    frameOnLayerChange_ = frameOnLayerChange;
    EngineAccess::Left(this);  // the lists it is in look at it again: it may have left some
    EngineAccess::Join(this);
    EngineAccess::Rewatch(this);
}

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // The flag is stored regardless, but handlers wait until the component has been created and
    // are not run during destruction.
    if (!object_ || !alive() || destroying_ || !created_) return;
    if (e && object_->activeInHierarchy())
        EngineAccess::Enable(this);
    else if (!e)
        EngineAccess::Disable(this);
}

RoutineHandle Component::StartRoutine(Routine r, std::string label) {
    if (!r) return nullptr;
    if (!object_ || !alive() || destroying_ || !object_->activeInHierarchy()) {
        Log::Error("Routine '" + label + "' couldn't be started because the object '" +
                       (object_ ? object_->name() : std::string()) + "' is inactive!",
                   object_);
        return nullptr;
    }
    auto h = std::make_shared<RoutineState>();
    h->coro = r.Release();
    h->coro.promise().state = h.get();
    h->owner = this;
    h->label = std::move(label);
    State().routines.push_back(h);
    // The handle is listed and fully filled in first, since this step runs the routine's own code,
    // which may already stop it.
    RunRoutineStep(h);
    return h;
}

void Component::StopRoutine(const RoutineHandle& h) {
    if (!h || h->done) return;
    if (h->owner.get() != this) return;
    // A coroutine must not be destroyed while it executes, so a routine that is stopped from
    // inside its own step is only marked.
    if (h->running) {
        h->stopRequested = true;
        return;
    }
    h->done = true;
    if (h->coro) {
        auto c = h->coro;
        // The handle is cleared before the destroy, because destructors of the routine's locals
        // run there and must not find a dying coroutine in it.
        h->coro = {};
        c.destroy();
    }
}

void Component::StopAllRoutines() {
    EngineAccess::StopRoutinesOf(this);
}

}  // namespace engine
