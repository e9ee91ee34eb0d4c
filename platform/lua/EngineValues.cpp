/*
 * Gives Lua the engine's small math values (vectors, quaternions, colours and rectangles) with
 * constructors, fields, operators and printing. The operators are function templates instantiated
 * for each type, and printing goes through a Describe specialization per type.
 * RegisterEngineValues then picks for each type only the operators that it supports.
 */
#include <fmt/format.h>

#include "platform/engine/Math.h"
#include "platform/lua/Binding.h"
#include "platform/lua/EngineBindingsInternal.h"

namespace jexlua {

namespace {
using namespace engine;

// The operators are hidden friends, which cannot be named: one wrapper each serves every value type.
template <class V>
V Add(const V& a, const V& b) {
    return a + b;
}
template <class V>
V Sub(const V& a, const V& b) {
    return a - b;
}
// S is separate from V because vectors are scaled by a float while quaternions multiply by another
// quaternion. Lua passes operands in written order, so the value has to stand on the left: v * 2
// fits these parameters.
template <class V, class S>
V Mul(const V& a, const S& s) {
    return a * s;
}
template <class V>
bool Eq(const V& a, const V& b) {
    return a == b;
}

// Declared without a general body: binding a type that has no specialization fails at link time.
// Specializations have to come before their use in RegisterEngineValues.
template <class V>
std::string Describe(const V& v);
// (1, 2.5) prints as "(1.00, 2.50)". Values that differ by less than the shown decimals can print
// alike and still compare unequal.
template <>
std::string Describe(const Vector2& v) {
    return fmt::format("({:.2f}, {:.2f})", v.x, v.y);
}
template <>
std::string Describe(const Vector3& v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}
// The order is x, y, z, w: a quaternion with only w set to 1 ends in "1.00000)".
template <>
std::string Describe(const Quaternion& q) {
    return fmt::format("({:.5f}, {:.5f}, {:.5f}, {:.5f})", q.x, q.y, q.z, q.w);
}
template <>
std::string Describe(const Color& c) {
    return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
}
}  // namespace

void RegisterEngineValues(lua_State* L) {
    Class<Vector2>(L, "Engine.Vector2")
        .Constructors<Ctor<>, Ctor<float, float>>()
        .Field<&Vector2::x>("x")
        .Field<&Vector2::y>("y")
        .Property<&Vector2::magnitude>("magnitude")
        .Meta<&Add<Vector2>>("__add")
        .Meta<&Sub<Vector2>>("__sub")
        .Meta<&Mul<Vector2, float>>("__mul")
        .Meta<&Eq<Vector2>>("__eq")
        .Meta<&Describe<Vector2>>("__tostring");
    // Also takes two numbers, leaving z to the native constructor. one is bound as a function, so
    // scripts call it.
    Class<Vector3>(L, "Engine.Vector3")
        .Constructors<Ctor<>, Ctor<float, float>, Ctor<float, float, float>>()
        .Field<&Vector3::x>("x")
        .Field<&Vector3::y>("y")
        .Field<&Vector3::z>("z")
        .Property<&Vector3::magnitude>("magnitude")
        .Static<&Vector3::one>("one")
        .Meta<&Add<Vector3>>("__add")
        .Meta<&Sub<Vector3>>("__sub")
        .Meta<&Mul<Vector3, float>>("__mul")
        .Meta<&Eq<Vector3>>("__eq")
        .Meta<&Describe<Vector3>>("__tostring");
    Class<Quaternion>(L, "Engine.Quaternion")
        .Constructors<Ctor<>, Ctor<float, float, float, float>>()
        .Field<&Quaternion::x>("x")
        .Field<&Quaternion::y>("y")
        .Field<&Quaternion::z>("z")
        .Field<&Quaternion::w>("w")
        .Static<&Quaternion::identity>("identity")
        .Static<&Quaternion::Euler>("Euler")
        .Meta<&Mul<Quaternion, Quaternion>>("__mul")
        .Meta<&Eq<Quaternion>>("__eq")
        .Meta<&Describe<Quaternion>>("__tostring");
    // Takes three or four components and has no arithmetic, only comparison and printing.
    Class<Color>(L, "Engine.Color")
        .Constructors<Ctor<>, Ctor<float, float, float>, Ctor<float, float, float, float>>()
        .Field<&Color::r>("r")
        .Field<&Color::g>("g")
        .Field<&Color::b>("b")
        .Field<&Color::a>("a")
        .Static<&Color::white>("white")
        .Static<&Color::black>("black")
        .Static<&Color::clear>("clear")
        .Meta<&Eq<Color>>("__eq")
        .Meta<&Describe<Color>>("__tostring");
    // Has no operators or Describe of its own, so the defaults that BeginClass installs for __eq
    // and __tostring remain in place.
    Class<Rect>(L, "Engine.Rect")
        .Constructors<Ctor<>, Ctor<float, float, float, float>>()
        .Field<&Rect::x>("x")
        .Field<&Rect::y>("y")
        .Field<&Rect::width>("width")
        .Field<&Rect::height>("height");
}

}  // namespace jexlua
