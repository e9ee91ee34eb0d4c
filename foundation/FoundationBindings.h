#pragma once
// What foundation hands to the script host: its registrations for scripts and its component types.
#include "platform/engine/ComponentTypes.h"
#include "platform/lua/LuaServer.h"

namespace jex {

// In the order the start runs them. CurrentBundleVersion is apart: it closes the system's list.
jexlua::RegistrationList FoundationBindList();
engine::ComponentTypeList FoundationComponentTypes();

// One registration function a type, each beside the class it registers (<Class>_lua.cpp).
void RegisterJexDebug(lua_State* L);
void RegisterLoggerHelper(lua_State* L);
void RegisterFPS(lua_State* L);
void RegisterObjectPool(lua_State* L);
void RegisterFileUtil(lua_State* L);
void RegisterPathUtil(lua_State* L);
void RegisterGameUtil(lua_State* L);
void RegisterCurrentBundleVersion(lua_State* L);
// Small containers and cached component lookups.
void RegisterCacheBehaviour(lua_State* L);

// Cipher helpers.
void RegisterRSAHelper(lua_State* L);

}  // namespace jex
