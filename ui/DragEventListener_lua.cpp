/*
 * Makes the drag listener usable from Lua, where a script calls Get and then stores its functions
 * in the three fields.
 */
#include "platform/lua/Binding.h"
#include "ui/DragEventListener.h"
#include "ui/ListenerGet_lua.h"
#include "ui/UIBindings.h"

namespace jex {

void RegisterDragEventListener(lua_State* L) {
    using G = ListenerGet<DragEventListener>;
    // mTarget is not bound as a field: a script sets the receiver through Get's second argument.
    jexlua::Class<DragEventListener, engine::Component>(L, "DragEventListener")
        .StaticOverloads<&G::Object2, &G::Object1, &G::Transform2, &G::Transform1>("Get")
        .Field<&DragEventListener::onBeginDrag>("onBeginDrag")
        .Field<&DragEventListener::onDrag>("onDrag")
        .Field<&DragEventListener::onEndDrag>("onEndDrag")
        .Method<&DragEventListener::HandleBeginDrag>("HandleBeginDrag")
        .Method<&DragEventListener::HandleDrag>("HandleDrag")
        .Method<&DragEventListener::HandleEndDrag>("HandleEndDrag");
}

}  // namespace jex
