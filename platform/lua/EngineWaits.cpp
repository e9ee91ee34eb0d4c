/*
 * Lets scripts create the engine's wait values and turns whatever a script hands over as a wait
 * back into an engine::Wait. RegisterEngineWaits publishes the factories and the types that can be
 * waited on, and WaitFromLua does the conversion, so a new kind of awaitable needs an entry in
 * both.
 */
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Enumerator.h"
#include "platform/lua/Binding.h"
#include "platform/lua/EngineBindings.h"
#include "platform/lua/EngineBindingsInternal.h"

namespace jexlua {

namespace {
using namespace engine;

// Type tables only: calling one makes the same wait value as Engine.Wait's function of that name.
struct WaitForSecondsType {};
struct WaitForSecondsRealtimeType {};
struct WaitForEndOfFrameType {};
struct WaitForPhysicsStepType {};

// Binding a getter in place of the field keeps scripts from setting done themselves.
bool RoutineDone(const RoutineState& r) {
    return r.done;
}
}  // namespace

void RegisterEngineWaits(lua_State* L) {
    Class<Wait>(L, "Engine.Wait")
        .Static<&NextFrame>("NextFrame")
        .Static<&WaitForSeconds>("Seconds")
        .Static<&WaitForSecondsRealtime>("SecondsRealtime")
        .Static<&WaitForEndOfFrame>("EndOfFrame")
        .Static<&WaitForPhysicsStep>("PhysicsStep");
    // The usual spellings: Engine.WaitForSeconds(1) makes the same value.
    Class<WaitForSecondsType>(L, "Engine.WaitForSeconds").Factory<&WaitForSeconds>();
    Class<WaitForSecondsRealtimeType>(L, "Engine.WaitForSecondsRealtime").Factory<&WaitForSecondsRealtime>();
    Class<WaitForEndOfFrameType>(L, "Engine.WaitForEndOfFrame").Factory<&WaitForEndOfFrame>();
    Class<WaitForPhysicsStepType>(L, "Engine.WaitForPhysicsStep").Factory<&WaitForPhysicsStep>();
    // Scripts may tune priority and allowSceneActivation, but can only read the progress of the
    // operation.
    Class<AsyncOperation>(L, "Engine.AsyncOperation")
        .Property<&AsyncOperation::isDone>("isDone")
        .Property<&AsyncOperation::progress>("progress")
        .Field<&AsyncOperation::priority>("priority")
        .Field<&AsyncOperation::allowSceneActivation>("allowSceneActivation");
    Class<RoutineState>(L, "Engine.Routine").Property<&RoutineDone>("done");
    // The base of the types whose objects routines poll (the asset bundle manager's operations).
    Class<Enumerator>(L, "Engine.Enumerator").Method<&Enumerator::MoveNext>("MoveNext");
}

// Accepts nil, a ready Wait, an async operation, a routine or an enumerator. Nil means waiting for
// the next frame.
engine::Wait WaitFromLua(const LuaRef& ins, std::string_view function, std::string_view argument) {
    if (IsNull(ins)) return engine::NextFrame();
    lua_State* L = ins.state();
    ins.Push(L);
    engine::Wait w;
    // A mismatch is only noted here and thrown after the pop, so the pushed value does not stay on
    // the stack.
    bool found = true;
    // A Wait is copied out of its Lua object. The branches after it take shared pointers, so the
    // wait shares ownership of what it polls.
    if (detail::IsObject<engine::Wait>(L, -1, false))
        w = *detail::ObjectAt<engine::Wait>(L, -1, false);
    else if (detail::IsObject<engine::AsyncOperation>(L, -1, false))
        w = engine::WaitFor(Stack<std::shared_ptr<engine::AsyncOperation>>::Get(L, -1));
    else if (detail::IsObject<engine::RoutineState>(L, -1, false))
        w = engine::WaitFor(Stack<std::shared_ptr<engine::RoutineState>>::Get(L, -1));
    else if (Stack<std::shared_ptr<engine::Enumerator>>::Is(L, -1))
        w = engine::WaitFor(Stack<std::shared_ptr<engine::Enumerator>>::Get(L, -1));
    else
        found = false;
    lua_pop(L, 1);
    // The message carries the caller's function and argument names and the type that was actually
    // given.
    if (!found) throw BadArgument(function, argument, "wait instruction or nil", ins.TypeName());
    return w;
}

}  // namespace jexlua
