#include "platform/engine/Transform.h"
#include "platform/lua/Binding.h"
#include "ui/EventListener.h"
#include "ui/UIBindings.h"

namespace jex {

using engine::SceneObject;
using engine::Transform;
using jexlua::LuaRef;

namespace {
EventListener* GetObject3(SceneObject* o, LuaRef target, bool effect) {
    return EventListener::Get(o, std::move(target), effect);
}
EventListener* GetObject2(SceneObject* o, LuaRef target) {
    return EventListener::Get(o, std::move(target));
}
EventListener* GetObject1(SceneObject* o) {
    return EventListener::Get(o);
}
EventListener* GetTransform3(Transform* t, LuaRef target, bool effect) {
    return EventListener::Get(t, std::move(target), effect);
}
EventListener* GetTransform2(Transform* t, LuaRef target) {
    return EventListener::Get(t, std::move(target));
}
EventListener* GetTransform1(Transform* t) {
    return EventListener::Get(t);
}
}  // namespace

void RegisterEventListener(lua_State* L) {
    jexlua::Class<EventListener, ScriptBehaviourBase>(L, "EventListener")
        .StaticOverloads<&GetObject3, &GetObject2, &GetObject1, &GetTransform3, &GetTransform2,
                         &GetTransform1>("Get")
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
