/*
 * Makes the drop listener usable from Lua, where a script calls Get and then stores its functions
 * in the three fields.
 */
#include "platform/lua/Binding.h"
#include "ui/DropEventListener.h"
#include "ui/ListenerGet_lua.h"
#include "ui/UIBindings.h"

namespace jex {

// The enter and exit handlers are bound under their public names; the event system's own overrides
// are private and forward to them.
void RegisterDropEventListener(lua_State* L) {
    using G = ListenerGet<DropEventListener>;
    jexlua::Class<DropEventListener, engine::Component>(L, "DropEventListener")
        .StaticOverloads<&G::Object2, &G::Object1, &G::Transform2, &G::Transform1>("Get")
        .Field<&DropEventListener::onPointerEnter>("onPointerEnter")
        .Field<&DropEventListener::onPointerExit>("onPointerExit")
        .Field<&DropEventListener::onDrop>("onDrop")
        .Method<&DropEventListener::HandleDrop>("HandleDrop")
        .Method<&DropEventListener::HandlePointerEnter>("HandlePointerEnter")
        .Method<&DropEventListener::HandlePointerExit>("HandlePointerExit");
}

}  // namespace jex
