#pragma once
// The binding layer over Lua 5.4: include this to register types and to call into scripts.
#include "platform/lua/LuaClass.h"
#include "platform/lua/LuaServer.h"
