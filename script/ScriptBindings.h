#pragma once
// What the script host's own folder registers for scripts, and its component types.
#include "platform/engine/ComponentTypes.h"
#include "platform/lua/LuaServer.h"

namespace jex {

// In the order the start runs them.
jexlua::RegistrationList ScriptBindList();
engine::ComponentTypeList ScriptComponentTypes();

// One registration function a type, each beside the class it registers (<Class>_lua.cpp).
void RegisterScriptBehaviourBase(lua_State* L);
void RegisterScriptBehaviour(lua_State* L);
void RegisterScriptCameraBehaviour(lua_State* L);
void RegisterJexLuaManager(lua_State* L);
void RegisterJexSingleton(lua_State* L);
void RegisterJexGameManager(lua_State* L);
void RegisterJexLuaCoroutine(lua_State* L);
void RegisterNativeManager(lua_State* L);

}  // namespace jex
