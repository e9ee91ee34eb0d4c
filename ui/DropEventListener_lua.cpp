#include "platform/engine/Transform.h"
#include "platform/lua/Binding.h"
#include "ui/DropEventListener.h"
#include "ui/UIBindings.h"

namespace jex {

using engine::SceneObject;
using engine::Transform;
using jexlua::LuaRef;

namespace {
DropEventListener* GetObject2(SceneObject* o, LuaRef target) {
    return DropEventListener::Get(o, std::move(target));
}
DropEventListener* GetObject1(SceneObject* o) {
    return DropEventListener::Get(o);
}
DropEventListener* GetTransform2(Transform* t, LuaRef target) {
    return DropEventListener::Get(t, std::move(target));
}
DropEventListener* GetTransform1(Transform* t) {
    return DropEventListener::Get(t);
}
}  // namespace

void RegisterDropEventListener(lua_State* L) {
    jexlua::Class<DropEventListener, engine::Component>(L, "DropEventListener")
        .StaticOverloads<&GetObject2, &GetObject1, &GetTransform2, &GetTransform1>("Get")
        .Field<&DropEventListener::onPointerEnter>("onPointerEnter")
        .Field<&DropEventListener::onPointerExit>("onPointerExit")
        .Field<&DropEventListener::onDrop>("onDrop")
        .Method<&DropEventListener::HandleDrop>("HandleDrop")
        .Method<&DropEventListener::HandlePointerEnter>("HandlePointerEnter")
        .Method<&DropEventListener::HandlePointerExit>("HandlePointerExit");
}

}  // namespace jex
