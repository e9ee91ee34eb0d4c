#pragma once
// What the audio subsystem hands to the script host: its registrations for scripts and its component
// types.
#include "platform/engine/ComponentTypes.h"
#include "platform/lua/LuaServer.h"

namespace jex {

// In the order the start runs them.
jexlua::RegistrationList AudioBindList();
engine::ComponentTypeList AudioComponentTypes();

}  // namespace jex
