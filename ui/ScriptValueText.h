#pragma once
// The text of a script value where the localised texts show one: strings as they are, integers in
// decimal, other numbers as NumberText gives them ("5" for 5.0), booleans as "True" / "False",
// anything else as tostring gives it.
#include <string>

#include "platform/lua/LuaApi.h"

namespace jex {

std::string ScriptValueText(lua_State* L, int idx);

}  // namespace jex
