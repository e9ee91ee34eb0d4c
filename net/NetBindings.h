#pragma once
// What the game server connection hands to the script host: its registrations for scripts and its
// component types.
#include "platform/engine/ComponentTypes.h"
#include "platform/lua/LuaServer.h"

namespace jex {

// In the order the start runs them.
jexlua::RegistrationList NetBindList();
engine::ComponentTypeList NetComponentTypes();

// One registration function a type, each beside the class it registers (<Class>_lua.cpp).
void RegisterJexGameClient(lua_State* L);
void RegisterPacketUtil(lua_State* L);
void RegisterPbprocApi(lua_State* L);

}  // namespace jex
