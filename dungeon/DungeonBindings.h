#pragma once
// The dungeon's types as scripts know them, in the order the start registers them, and its
// component types.
#include "platform/engine/ComponentTypes.h"
#include "platform/lua/LuaServer.h"

namespace jex {

jexlua::RegistrationList DungeonBindList();
engine::ComponentTypeList DungeonComponentTypes();

// One registration function a type, each beside the class it registers (<Class>_lua.cpp).
void RegisterTileType(lua_State* L);
void RegisterVector2Int(lua_State* L);
void RegisterGridTileType(lua_State* L);
void RegisterDungenonGrid(lua_State* L);
void RegisterDungeonGenerator(lua_State* L);
void RegisterNode(lua_State* L);
void RegisterAStarGrid(lua_State* L);
void RegisterAStar(lua_State* L);
void RegisterListNode(lua_State* L);
void RegisterListString(lua_State* L);

}  // namespace jex
