#pragma once
// What the channel subsystem hands to the script host: its registrations for scripts and its component
// types.
#include "platform/engine/ComponentTypes.h"
#include "platform/lua/LuaServer.h"

namespace jex {

// In the order the start runs them.
jexlua::RegistrationList ChannelBindList();
engine::ComponentTypeList ChannelComponentTypes();

}  // namespace jex
