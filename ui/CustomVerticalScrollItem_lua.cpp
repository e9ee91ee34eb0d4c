/*
 * Lets Lua register a fill function on a row view. The function and its optional target are
 * wrapped in the std::any and std::function that the C++ item stores, and unpacked again at each
 * fill.
 */
#include "platform/lua/Binding.h"
#include "ui/CustomVerticalScrollItem.h"
#include "ui/UIBindings.h"

namespace jex {

namespace {
using Item = CustomVerticalScrollItem;

// fn(target, index) when a target is registered, else fn(index); a failure is logged with its
// traceback and the list goes on.
void RegisterLua(Item& item, jexlua::LuaRef target, jexlua::LuaRef fn) {
    if (fn && !fn.isFunction())
        throw jexlua::BadArgument("CustomVerticalScrollItem.RegisterLua", "fn", "function", fn.TypeName());
    std::any held;
    if (target) held = target;
    // Stays empty without fn, and UpdateItem then skips the fill.
    Item::UpdateCallback call;
    if (fn)
        call = [fn](const std::any& t, std::int32_t index) {
            // The pointer form of any_cast gives null for an empty target instead of throwing,
            // which leads to the call with the index alone.
            auto* ref = std::any_cast<jexlua::LuaRef>(&t);
            if (ref && !jexlua::IsNull(*ref))
                fn.Call(*ref, index);
            else
                fn.Call(index);
        };
    item.RegisterLua(std::move(held), std::move(call));
}
}  // namespace

void RegisterCustomVerticalScrollItem(lua_State* L) {
    jexlua::Class<Item, engine::Component>(L, "CustomVerticalScrollItem")
        .Method<&RegisterLua>("RegisterLua")
        .Method<&Item::SetUpdateCount>("SetUpdateCount")
        .Method<&Item::Reset>("Reset")
        .Method<&Item::GetSize>("GetSize")
        .Method<&Item::SetPosition>("SetPosition")
        .Method<&Item::UpdateItem>("UpdateItem");
}

}  // namespace jex
