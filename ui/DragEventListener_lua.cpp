#include "platform/engine/Transform.h"
#include "platform/lua/Binding.h"
#include "ui/DragEventListener.h"
#include "ui/UIBindings.h"

namespace jex {

using engine::SceneObject;
using engine::Transform;
using jexlua::LuaRef;

namespace {
DragEventListener* GetObject2(SceneObject* o, LuaRef target) {
    return DragEventListener::Get(o, std::move(target));
}
DragEventListener* GetObject1(SceneObject* o) {
    return DragEventListener::Get(o);
}
DragEventListener* GetTransform2(Transform* t, LuaRef target) {
    return DragEventListener::Get(t, std::move(target));
}
DragEventListener* GetTransform1(Transform* t) {
    return DragEventListener::Get(t);
}
}  // namespace

void RegisterDragEventListener(lua_State* L) {
    jexlua::Class<DragEventListener, engine::Component>(L, "DragEventListener")
        .StaticOverloads<&GetObject2, &GetObject1, &GetTransform2, &GetTransform1>("Get")
        .Field<&DragEventListener::onBeginDrag>("onBeginDrag")
        .Field<&DragEventListener::onDrag>("onDrag")
        .Field<&DragEventListener::onEndDrag>("onEndDrag")
        .Method<&DragEventListener::HandleBeginDrag>("HandleBeginDrag")
        .Method<&DragEventListener::HandleDrag>("HandleDrag")
        .Method<&DragEventListener::HandleEndDrag>("HandleEndDrag");
}

}  // namespace jex
