/*
 * Turns a Lua stack value into display text according to its actual type, so a string of digits is
 * copied unchanged and not formatted as a number.
 */
#include "ui/ScriptValueText.h"

#include "platform/lua/LuaCore.h"
#include "ui/CompositeFormat.h"

namespace jex {

std::string ScriptValueText(lua_State* L, int idx) {
    switch (lua_type(L, idx)) {
        case LUA_TSTRING: {
            std::size_t n = 0;
            // Taking the length from Lua keeps zero bytes inside the string.
            const char* s = lua_tolstring(L, idx, &n);
            return std::string(s, n);
        }
        case LUA_TBOOLEAN:
            return lua_toboolean(L, idx) ? "True" : "False";
        case LUA_TNUMBER:
            if (lua_isinteger(L, idx)) return std::to_string(lua_tointeger(L, idx));
            return NumberText(static_cast<double>(lua_tonumber(L, idx)));
        default:
            return jexlua::detail::SafeToString(L, idx);
    }
}

}  // namespace jex
