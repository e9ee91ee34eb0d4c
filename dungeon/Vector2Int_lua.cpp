/*
 * Exposes the integer point type to Lua, with its constructors, fields, methods and operators.
 * Addition, subtraction and multiplication share one wrapper between the named static and the
 * metamethod, so both spellings give the same result, while equality has separate wrappers.
 */
#include <optional>

#include "dungeon/DungeonBindings.h"
#include "dungeon/Vector2Int.h"
#include "platform/lua/Binding.h"

namespace jex {

namespace {
using P = Vector2Int;
bool EqualsPoint(const P& self, const P& other) {
    return self.Equals(other);
}
// Anything that is no point (nil included) is unequal.
bool EqualsOther(const P&, jexlua::LuaRef) {
    return false;
}
bool Eq(const std::optional<P>& a, const std::optional<P>& b) {
    return op_Equality(a, b);
}
bool Ne(const std::optional<P>& a, const std::optional<P>& b) {
    return !op_Equality(a, b);
}
// Lua consults __eq only for two tables or two userdata, never for nil, so plain references do
// here where Eq takes optionals.
bool MetaEq(const P& a, const P& b) {
    return a == b;
}
P Add(const P& a, const P& b) {
    return a + b;
}
P Sub(const P& a, const P& b) {
    return a - b;
}
// Lua passes operands in written order, so p * 3 fits this signature and 3 * p does not.
P Mul(const P& a, std::int32_t b) {
    return a * b;
}
}  // namespace

void RegisterVector2Int(lua_State* L) {
    jexlua::Class<P>(L, "Vector2Int")
        .Constructors<jexlua::Ctor<>, jexlua::Ctor<std::int32_t, std::int32_t>>()
        .Field<&P::x>("x")
        .Field<&P::y>("y")
        .Method<&P::ToVector2>("ToVector2")
        .Method<&P::ToString>("ToString")
        .Method<&P::GetHashCode>("GetHashCode")
        .Overloads<&EqualsPoint, &EqualsOther>("Equals")
        .Static<&Eq>("op_Equality")
        .Static<&Ne>("op_Inequality")
        .Static<&Add>("op_Addition")
        .Static<&Sub>("op_Subtraction")
        .Static<&Mul>("op_Multiply")
        .Meta<&MetaEq>("__eq")
        .Meta<&Add>("__add")
        .Meta<&Sub>("__sub")
        .Meta<&Mul>("__mul")
        .Meta<&P::ToString>("__tostring");
}

}  // namespace jex
