/*
 * Gives scripts the class JexLuaCoroutine, a component whose one method bound here is ExecuteWhen.
 */
#include "platform/lua/Binding.h"
#include "script/JexGameManager.h"
#include "script/ScriptBindings.h"

namespace jex {

void RegisterJexLuaCoroutine(lua_State* L) {
    jexlua::Class<JexLuaCoroutine, engine::Component>(L, "JexLuaCoroutine")
        .Method<&JexLuaCoroutine::ExecuteWhen>("ExecuteWhen");
}

}  // namespace jex
