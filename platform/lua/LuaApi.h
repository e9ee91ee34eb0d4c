#pragma once
// Debian's Lua is built as C: its errors are longjmps, so no C++ object may be live in a frame that
// a Lua error can cross. LuaFunction.h's wrappers keep to that rule.
extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}
