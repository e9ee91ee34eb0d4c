/*
 * Exposes the scroll view to Lua, where a script can set endDragCallback or call HandleEndDrag
 * itself.
 */
#include "platform/lua/Binding.h"
#include "ui/CustomScrollRect.h"
#include "ui/UIBindings.h"

namespace jex {

void RegisterCustomScrollRect(lua_State* L) {
    jexlua::Class<CustomScrollRect, engine::ScrollRect>(L, "CustomScrollRect")
        .Field<&CustomScrollRect::endDragCallback>("endDragCallback")
        .Method<&CustomScrollRect::HandleEndDrag>("HandleEndDrag");
}

}  // namespace jex
