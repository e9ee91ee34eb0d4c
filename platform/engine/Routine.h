#pragma once
// Routines: C++20 coroutines that the engine steps once per frame, each owned by a component.
//
//   Routine Blink(Lamp* self) {
//       while (true) { self->Toggle(); co_await WaitForSeconds(0.5); }
//   }
//   lamp->StartRoutine(Blink(lamp));
//
// Waits: nullptr or NextFrame() (one frame), WaitForSeconds (scaled), WaitForSecondsRealtime
// (unscaled), WaitForEndOfFrame, WaitForPhysicsStep, an AsyncOperationPtr, an EnumeratorPtr (polled
// once a frame until its MoveNext() is false), a RoutineHandle, or a Routine (started on the same
// component, then waited for).
#include <coroutine>
#include <exception>
#include <memory>
#include <string>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Enumerator.h"
#include "platform/engine/Object.h"

namespace engine {

class Component;
struct RoutineState;
using RoutineHandle = std::shared_ptr<RoutineState>;

// One wait instruction, as a value: what a routine (or a script's routine) yields.
struct Wait {
    enum class Kind {
        Frame,
        Seconds,
        SecondsRealtime,
        EndOfFrame,
        PhysicsStep,
        Operation,
        Routine,
        Enumerator
    };
    Kind kind = Kind::Frame;
    double seconds = 0;
    AsyncOperationPtr operation;
    RoutineHandle routine;
    EnumeratorPtr enumerator;
};

inline Wait NextFrame() {
    return {};
}
inline Wait WaitForSeconds(double s) {
    Wait w;
    w.kind = Wait::Kind::Seconds;
    w.seconds = s;
    return w;
}
inline Wait WaitForSecondsRealtime(double s) {
    Wait w;
    w.kind = Wait::Kind::SecondsRealtime;
    w.seconds = s;
    return w;
}
inline Wait WaitForEndOfFrame() {
    Wait w;
    w.kind = Wait::Kind::EndOfFrame;
    return w;
}
inline Wait WaitForPhysicsStep() {
    Wait w;
    w.kind = Wait::Kind::PhysicsStep;
    return w;
}
inline Wait WaitFor(AsyncOperationPtr op) {
    Wait w;
    w.kind = Wait::Kind::Operation;
    w.operation = std::move(op);
    return w;
}
inline Wait WaitFor(RoutineHandle r) {
    Wait w;
    w.kind = Wait::Kind::Routine;
    w.routine = std::move(r);
    return w;
}
inline Wait WaitFor(EnumeratorPtr e) {
    Wait w;
    w.kind = Wait::Kind::Enumerator;
    w.enumerator = std::move(e);
    return w;
}

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        promise_type* promise;
        Wait wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;  // set when the routine is started
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        WaitAwaiter await_transform(Wait w) { return {this, std::move(w)}; }
        WaitAwaiter await_transform(std::nullptr_t) { return {this, NextFrame()}; }
        WaitAwaiter await_transform(AsyncOperationPtr op) { return {this, WaitFor(std::move(op))}; }
        WaitAwaiter await_transform(RoutineHandle r) { return {this, WaitFor(std::move(r))}; }
        WaitAwaiter await_transform(EnumeratorPtr e) { return {this, WaitFor(std::move(e))}; }
        WaitAwaiter await_transform(Routine&& nested);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine frame over to the caller (the scheduler).
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(h_); }

  private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

// What the scheduler knows of one started routine; a RoutineHandle keeps it readable after the end.
struct RoutineState {
    Routine::Handle coro;
    Ref<Component> owner;
    Wait wait;
    std::int64_t waitFrame = 0;  // frame count when the current wait began
    double waitStart = 0;        // clock reading when the current wait began
    bool done = false;           // ended, by itself or by a stop
    bool running = false;        // inside its step right now
    bool stopRequested = false;  // stop asked while running
    std::string label;           // for log lines

    ~RoutineState();
};

}  // namespace engine
