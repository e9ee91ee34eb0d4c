#include "platform/engine/Routine.h"

#include "platform/engine/Component.h"
#include "platform/engine/EngineInternal.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

void Routine::WaitAwaiter::await_suspend(Handle) noexcept {
    RoutineState* s = promise->state;
    if (!s) return;
    s->wait = std::move(wait);
    s->waitFrame = Time::frameCount();
    s->waitStart = s->wait.kind == Wait::Kind::SecondsRealtime ? Time::unscaledTime() : Time::time();
}

Routine::WaitAwaiter Routine::promise_type::await_transform(Routine&& nested) {
    RoutineHandle h;
    if (state && state->owner) h = state->owner->StartRoutine(std::move(nested), state->label + "/nested");
    if (!h) return {this, NextFrame()};
    return {this, WaitFor(std::move(h))};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

RoutineState::~RoutineState() {
    if (coro) coro.destroy();
}

void RunRoutineStep(const RoutineHandle& r) {
    if (r->done || !r->coro) return;
    DispatchScope scope;
    r->running = true;
    r->coro.resume();
    r->running = false;
    auto& promise = r->coro.promise();
    if (promise.error) {
        Guarded([&] { std::rethrow_exception(promise.error); },
                [&](const char* why) {
                    Log::Error(FailureText("Routine " + r->label + " ended with an exception", why),
                               r->owner ? r->owner->sceneObject() : nullptr);
                });
        r->stopRequested = true;
    }
    if (r->coro.done() || r->stopRequested) {
        r->done = true;
        auto c = r->coro;
        r->coro = {};
        c.destroy();
    }
}

}  // namespace engine
