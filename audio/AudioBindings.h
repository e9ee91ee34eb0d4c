#pragma once
// What the audio subsystem hands to the script host: its registrations for scripts and its component
// types.
#include "platform/engine/ComponentTypes.h"
#include "platform/lua/LuaServer.h"

namespace jex {

// In the order the start runs them.
jexlua::RegistrationList AudioBindList();
engine::ComponentTypeList AudioComponentTypes();

// One registration function a type, each beside the class it registers (<Class>_lua.cpp).
void RegisterSoundManager(lua_State* L);
void RegisterSMSound(lua_State* L);
void RegisterMicrophoneManager(lua_State* L);

}  // namespace jex
