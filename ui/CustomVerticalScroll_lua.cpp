/*
 * Exposes the list's row operations and two of its settings to Lua. The counters, the pool and
 * itemPrototype are not bound, so scripts work on the rows through these methods.
 */
#include "platform/lua/Binding.h"
#include "ui/CustomVerticalScroll.h"
#include "ui/UIBindings.h"

namespace jex {

void RegisterCustomVerticalScroll(lua_State* L) {
    using S = CustomVerticalScroll;
    jexlua::Class<S, engine::Component>(L, "CustomVerticalScroll")
        .Method<&S::AddLastItem>("AddLastItem")
        .Method<&S::RemoveItemAt>("RemoveItemAt")
        .Method<&S::RemoveFirstItem>("RemoveFirstItem")
        .Method<&S::Clear>("Clear")
        .Method<&S::SetVerticalPosition>("SetVerticalPosition")
        .Method<&S::KeepBottom>("KeepBottom")
        .Field<&S::forceKeepBottom>("forceKeepBottom")
        .Field<&S::grid>("grid");
}

}  // namespace jex
