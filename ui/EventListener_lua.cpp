/*
 * Exposes EventListener to Lua: the Get lookup in its object and transform forms, the function
 * fields, the handlers and the pass operations. A script fetches a listener, assigns functions to
 * its fields, and may call the handlers itself to run the same path as a real event.
 */
#include "platform/lua/Binding.h"
#include "ui/EventListener.h"
#include "ui/ListenerGet_lua.h"
#include "ui/UIBindings.h"

namespace jex {

namespace {
// The forms with the effect flag; those without come from ListenerGet.
EventListener* GetObject3(engine::SceneObject* o, jexlua::LuaRef target, bool effect) {
    // A function pointer carries no default arguments, so each argument count needs a function of
    // its own in the overload list.
    return EventListener::Get(o, std::move(target), effect);
}
EventListener* GetTransform3(engine::Transform* t, jexlua::LuaRef target, bool effect) {
    return EventListener::Get(t, std::move(target), effect);
}
}  // namespace

void RegisterEventListener(lua_State* L) {
    using G = ListenerGet<EventListener>;
    // The function fields are bound directly, so a newly assigned function is used from the next
    // event on. mTarget and mClickEffect are not bound here; Get sets them.
    jexlua::Class<EventListener, ScriptBehaviourBase>(L, "EventListener")
        .StaticOverloads<&GetObject3, &G::Object2, &G::Object1, &GetTransform3, &G::Transform2,
                         &G::Transform1>("Get")
        .Field<&EventListener::onClick>("onClick")
        .Field<&EventListener::onDown>("onDown")
        .Field<&EventListener::onEnter>("onEnter")
        .Field<&EventListener::onExit>("onExit")
        .Field<&EventListener::onUp>("onUp")
        .Field<&EventListener::onSelect>("onSelect")
        .Field<&EventListener::onUpdateSelect>("onUpdateSelect")
        .Field<&EventListener::onSubmit>("onSubmit")
        .Method<&EventListener::HandleClick>("HandleClick")
        .Method<&EventListener::HandleDown>("HandleDown")
        .Method<&EventListener::HandleEnter>("HandleEnter")
        .Method<&EventListener::HandleExit>("HandleExit")
        .Method<&EventListener::HandleUp>("HandleUp")
        .Method<&EventListener::HandleSelect>("HandleSelect")
        .Method<&EventListener::HandleSubmit>("HandleSubmit")
        .Method<&EventListener::PassPointerDownEvent>("PassPointerDownEvent")
        .Method<&EventListener::PassPointerUpEvent>("PassPointerUpEvent")
        .Method<&EventListener::PassPointerClickEvent>("PassPointerClickEvent");
}

}  // namespace jex
