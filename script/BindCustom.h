#pragma once
// The registrations of the system's own types, in the order the start runs them.
#include "platform/lua/LuaServer.h"

namespace jex {

class BindCustom {
  public:
    static jexlua::RegistrationList GetBindList();
};

// One registration function a type, each beside the class it registers (<Class>_lua.cpp).
void RegisterJexDebug(lua_State* L);
void RegisterLoggerHelper(lua_State* L);
void RegisterFPS(lua_State* L);
void RegisterFileUtil(lua_State* L);
void RegisterPathUtil(lua_State* L);
void RegisterGameUtil(lua_State* L);
void RegisterScriptBehaviourBase(lua_State* L);
void RegisterScriptBehaviour(lua_State* L);
void RegisterScriptCameraBehaviour(lua_State* L);
void RegisterJexLuaManager(lua_State* L);
void RegisterJexSingleton(lua_State* L);
void RegisterJexGameManager(lua_State* L);
void RegisterJexLuaCoroutine(lua_State* L);
void RegisterCurrentBundleVersion(lua_State* L);

}  // namespace jex
