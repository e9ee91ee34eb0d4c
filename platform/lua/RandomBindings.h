#pragma once
// Engine.Random as scripts know it: InitState(seed), Range(min, max) and the read-only value.
struct lua_State;

namespace jexlua {

void RegisterEngineRandom(lua_State* L);

}  // namespace jexlua
