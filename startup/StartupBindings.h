#pragma once
// What the start-up folder hands to the script host: its registrations for scripts and its component
// types.
#include "platform/engine/ComponentTypes.h"
#include "platform/lua/LuaServer.h"

namespace jex {

// In the order the start runs them.
jexlua::RegistrationList StartupBindList();
engine::ComponentTypeList StartupComponentTypes();

}  // namespace jex
