#pragma once
// What the channel subsystem hands to the script host: its registrations for scripts and its component
// types.
#include "platform/engine/ComponentTypes.h"
#include "platform/lua/LuaServer.h"

namespace jex {

// In the order the start runs them.
jexlua::RegistrationList ChannelBindList();
engine::ComponentTypeList ChannelComponentTypes();

// One registration function a type, each beside the type it registers (<Type>_lua.cpp).
void RegisterJexSDKManager(lua_State* L);
void RegisterLoginPlatform(lua_State* L);
void RegisterChannelRoleInfo(lua_State* L);
// Direct pay, share and tracking.
void RegisterPaySDKManager(lua_State* L);
void RegisterPayType(lua_State* L);
void RegisterSharedSDKManager(lua_State* L);
void RegisterSharePlatform(lua_State* L);
void RegisterTrackingUtil(lua_State* L);
// The channel plug-ins.
void RegisterChannelOrderInfo(lua_State* L);

}  // namespace jex
