#pragma once
// The system's own types, gathered from every folder: the registrations for scripts in the order
// the start runs them, and the component types.
#include "platform/lua/LuaServer.h"

namespace jex {

class BindCustom {
  public:
    static jexlua::RegistrationList GetBindList();
    // Makes every component type of the engine and the system known to the registry by name. Once
    // per process, before the first frame: the player, the tests, the benchmarks and the fuzz
    // targets call it. Later calls do nothing.
    static void RegisterComponentTypes();
};

}  // namespace jex
