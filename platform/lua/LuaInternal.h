#pragma once
// Shared by the layer's own sources only.
#include <string>

#include "platform/lua/LuaCore.h"

namespace jexlua::detail {

// Registry and metatable keys (their addresses are the keys).
extern const char kCacheKey;       // registry: weak-valued table, object identity -> userdata
extern const char kHolderMetaKey;  // registry: metatable of internal holders
extern const char kTracebackKey;   // registry: traceback of the last failed call from native code
extern const char kTypeKey;        // metatables: lightuserdata TypeInfo*
extern const char kMethodsKey;     // instance metatable: methods table
extern const char kGettersKey;     // instance metatable: getters table
extern const char kSettersKey;     // instance metatable: setters table
extern const char kStaticGettersKey;
extern const char kStaticSettersKey;
extern const char kIndexerKey;  // getters / setters tables: indexer function

int BoxGc(lua_State* L);
int BoxEq(lua_State* L);
int BoxToString(lua_State* L);

// The position prefix of a Lua error message ("chunk:12: "), or empty.
std::string SourceOf(const std::string& message);
// The registered name of the object or type table at idx, or its Lua type name.
const char* OwnerName(lua_State* L, int idx);

}  // namespace jexlua::detail
