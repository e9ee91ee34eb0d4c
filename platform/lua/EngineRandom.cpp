#include "platform/lua/EngineBindingsInternal.h"

#include <stdexcept>
#include <string>

#include "platform/engine/Random.h"
#include "platform/lua/Binding.h"

namespace jexlua {

namespace {

using engine::Random;

// Range(min, max) draws an integer (max excluded) when both arguments are Lua integers and a float
// (both bounds included) otherwise: 2.0 is a float here, though an int parameter would take it,
// so the overload is chosen by the subtype rather than by the binding layer's conversions.
int RandomRange(lua_State* L) {
    if (int n = lua_gettop(L); n != 2)
        throw std::invalid_argument("Engine.Random.Range takes (min, max), got " + std::to_string(n) +
                                    (n == 1 ? " argument" : " arguments"));
    if (lua_isinteger(L, 1) && lua_isinteger(L, 2))
        return Push(L, Random::Range(Arg<int>::Get(L, 1), Arg<int>::Get(L, 2)));
    return Push(L, Random::Range(Arg<float>::Get(L, 1), Arg<float>::Get(L, 2)));
}

}  // namespace

void RegisterEngineRandom(lua_State* L) {
    Class<Random>(L, "Engine.Random")
        .Static<&Random::InitState>("InitState")
        .RawStatic<&Protected<&RandomRange>>("Range")
        .StaticProperty<&Random::value>("value");
}

}  // namespace jexlua
