/*
 * Converts between C++ types and Lua stack slots, choosing the conversion at compile time from the
 * C++ type. Outgoing values enter at `Push`, which decays the type and hands over to `Stack<D>`,
 * or to `PushEngine` for raw engine pointers; containers call `Push` again for their elements.
 * Incoming values enter at `Arg<P>`, which forwards to `Stack<D>::Get` for ordinary values and to
 * `detail::ObjectAt` for registered classes held in a `Box`. `Is` looks mainly at the Lua type and
 * can be stricter or looser than `Get`, so a successful `Is` does not rule out an ArgError from
 * the `Get` that follows.
 */
#pragma once
// Conversions between native values and the Lua stack.
//
//   Push(L, v)          pushes v, returns how many values (a std::tuple gives one per element)
//   Arg<P>::Get(L, i)   reads the value at i as a parameter of type P; throws ArgError
//   Arg<P>::Is(L, i)    whether Get would accept it (overload resolution)
//
// bool, integers (Lua integers; a float with an integral value is accepted), floating point, enums
// (as integers), std::string / std::string_view / const char* (any bytes), std::vector<uint8_t>
// (a Lua string), nullptr (nil), std::optional<T> (nil for none), std::vector<T> (sequence),
// std::map / std::unordered_map (table), std::tuple / std::pair (several results), LuaRef (any
// value), std::function (a Lua function, through a registry reference), TypeArg, VarArgs, lua_State*
// (the calling thread; takes no argument), void* (a light userdata; null is nil), and registered
// classes:
//   engine objects (engine::Object subclasses) cross as T* or engine::Ref<T>; a null or destroyed
//   object crosses as nil. Plain objects cross as std::shared_ptr<T>, or by value (the userdata holds
//   a copy). Parameters T& / const T& / T take any of them; T* also takes nil (and a destroyed
//   engine object reads as null there).
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/lua/LuaCore.h"
#include "platform/lua/LuaRef.h"

namespace jexlua {

// Callable that wraps a script function in its `fn` member. `Stack<std::function>` below both
// creates it and recognises it, so it must be a complete type wherever that conversion is
// instantiated.
template <class Sig>
struct LuaDelegate;

namespace detail {
// Marks class types that have a conversion of their own. Without its entry a std::vector parameter
// would satisfy `UserType`, and `Arg` would look for a userdata instead of a table. A class given
// a new `Stack` specialization that is not a userdata needs an entry here too.
template <class T>
struct HasOwnConversion : std::false_type {};
template <class C, class Tr, class A>
struct HasOwnConversion<std::basic_string<C, Tr, A>> : std::true_type {};
template <class C, class Tr>
struct HasOwnConversion<std::basic_string_view<C, Tr>> : std::true_type {};
template <class T, class A>
struct HasOwnConversion<std::vector<T, A>> : std::true_type {};
template <class T>
struct HasOwnConversion<std::optional<T>> : std::true_type {};
template <class S>
struct HasOwnConversion<std::function<S>> : std::true_type {};
template <class T>
struct HasOwnConversion<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct HasOwnConversion<engine::Ref<T>> : std::true_type {};
template <class... T>
struct HasOwnConversion<std::tuple<T...>> : std::true_type {};
template <class A, class B>
struct HasOwnConversion<std::pair<A, B>> : std::true_type {};
template <class K, class V, class C, class A>
struct HasOwnConversion<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct HasOwnConversion<std::unordered_map<K, V, H, E, A>> : std::true_type {};
template <>
struct HasOwnConversion<LuaRef> : std::true_type {};
template <>
struct HasOwnConversion<TypeArg> : std::true_type {};
template <>
struct HasOwnConversion<VarArgs> : std::true_type {};
}  // namespace detail

// A class that crosses as a userdata.
template <class T>
concept UserType = std::is_class_v<T> && !detail::HasOwnConversion<T>::value;
// Decides how a class crosses: engine objects go as a pointer whose `alive()` is checked, other
// classes as a shared_ptr or a copy. T must be complete here, because std::is_base_of needs its
// definition.
template <class T>
concept EngineType = UserType<T> && std::is_base_of_v<engine::Object, T>;

// Left undefined on purpose of the language rule that an incomplete type cannot be used: a type
// without a specialization fails to compile instead of crossing in some default way.
template <class T>
struct Stack;
template <class P>
struct Arg;

// Declared ahead of the containers because they call it as `jexlua::Push`, and a qualified name
// must already be declared where the template is written.
template <class V>
int Push(lua_State* L, V&& v);

// ---- objects ------------------------------------------------------------------------------------

namespace detail {

// The registered type of p's dynamic type when that is registered, else T's.
template <class T>
std::pair<const TypeInfo*, void*> Resolve(T* p) {
    // `p` must not be null, since typeid of a dereferenced null pointer throws. When a Derived
    // held as Base* has a registered type, that type is returned with the address of the complete
    // object, which dynamic_cast to void* yields; under multiple inheritance this can differ from
    // `p`. An unregistered dynamic type falls through to T with `p` unchanged, so type and address
    // match in both cases.
    if constexpr (std::is_polymorphic_v<T>) {
        const std::type_info& dyn = typeid(*p);
        if (dyn != typeid(T))
            if (const TypeInfo* d = FindDynamicType(dyn))
                return {d, const_cast<void*>(dynamic_cast<const volatile void*>(p))};
    }
    return {&TypeOf<std::remove_cv_t<T>>(), const_cast<void*>(static_cast<const volatile void*>(p))};
}

template <class T>
void PushEngine(lua_State* L, T* p) {
    // The check has to come before `Resolve`, which dereferences the pointer.
    if (!p || !p->alive()) {
        lua_pushnil(L);
        return;
    }
    auto [type, ptr] = Resolve(p);
    // Passes two addresses: the engine::Object base, and `ptr`, which belongs to `type`. They may
    // differ when engine::Object is not the first base. Constness is dropped, so a const object
    // reaches scripts like any other.
    PushEngineObject(L, const_cast<engine::Object*>(static_cast<const engine::Object*>(p)), type, ptr);
}

template <class T>
void PushShared(lua_State* L, std::shared_ptr<T> sp) {
    if (!sp) {
        lua_pushnil(L);
        return;
    }
    auto [type, ptr] = Resolve(sp.get());
    const void* identity = ptr;
    // Identity is the address of the complete object, so one object pushed through two different
    // bases gets the same identity. `ptr` alone would not give that when the dynamic type is
    // unregistered, because it then points at the base subobject.
    if constexpr (std::is_polymorphic_v<T>)
        identity = dynamic_cast<const void*>(static_cast<const T*>(sp.get()));
    // Casting the shared_ptr to void keeps its control block, so the userdata shares ownership and
    // the original deleter still runs.
    PushSharedObject(L, std::const_pointer_cast<void>(std::static_pointer_cast<const void>(sp)), type, ptr,
                     identity);
}

// Builds a T directly inside the userdata's memory. The type is `TypeOf<T>()` without a `Resolve`,
// because the object constructed here is exactly a T.
template <class T, class V>
void PushValue(lua_State* L, V&& v) {
    void* storage = nullptr;
    Box* b = NewValueBox(L, &TypeOf<T>(), sizeof(T), alignof(T), &storage);
    new (storage) T(std::forward<V>(v));
    // The pointer and destructor are set after the constructor has returned, so a copy that throws
    // does not leave a destructor recorded for an object that was not built.
    b->ptr = storage;
    b->destroyValue = [](void* p) { static_cast<T*>(p)->~T(); };
}

// Reads a boxed object as a T. With `nullable`, nil, a missing argument and a destroyed object
// give null; without it each of them throws, so the result can be dereferenced. The code relies on
// `ThrowExpected` not returning: `b` and `p` are used right after those checks.
template <class T>
T* ObjectAt(lua_State* L, int idx, bool nullable) {
    Box* b = ToBox(L, idx);
    if (!b) {
        if (nullable && lua_isnoneornil(L, idx)) return nullptr;
        ThrowExpected(L, idx, TypeName(&TypeOf<T>()));
    }
    void* p = CastBox(b, &TypeOf<T>());
    if (!p) ThrowExpected(L, idx, TypeName(&TypeOf<T>()));
    // Checked after the type, so a destroyed object of the wrong class is reported as a type
    // mismatch even when `nullable` is set.
    if (!b->alive()) {
        if (nullable) return nullptr;
        ThrowDestroyed(b);
    }
    return static_cast<T*>(p);
}

// Does not look at `alive()`: a destroyed object still selects its overload, and `ObjectAt` then
// turns it into null or an error about the destroyed object.
template <class T>
bool IsObject(lua_State* L, int idx, bool nullable) {
    if (nullable && lua_isnoneornil(L, idx)) return true;
    Box* b = ToBox(L, idx);
    return b && CastBox(b, &TypeOf<T>());
}

}  // namespace detail

// Has no `Get` or `Is`; registered classes are read through `Arg<P>`, which can return a reference
// to the boxed object instead of a copy.
template <UserType T>
struct Stack<T> {
    static int Push(lua_State* L, const T& v) {
        // An engine object is pushed by its address, so scripts work on the object itself; any
        // other class is copied into the userdata.
        if constexpr (EngineType<T>)
            detail::PushEngine(L, &v);
        else
            detail::PushValue<T>(L, v);
        return 1;
    }
    static int Push(lua_State* L, T&& v) requires(!EngineType<T>) {
        detail::PushValue<T>(L, std::move(v));
        return 1;
    }
};

template <class T>
struct Stack<std::shared_ptr<T>> {
    using U = std::remove_cv_t<T>;
    static int Push(lua_State* L, const std::shared_ptr<T>& p) {
        // For engine objects only the raw pointer crosses; the shared_ptr's ownership is not
        // handed to Lua.
        if constexpr (EngineType<U>)
            detail::PushEngine(L, p.get());
        else
            detail::PushShared(L, p);
        return 1;
    }
    static std::shared_ptr<T> Get(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return nullptr;
        detail::Box* b = detail::ToBox(L, idx);
        void* p = b ? detail::CastBox(b, &TypeOf<U>()) : nullptr;
        // A value stored inside its userdata is refused even if its class matches, because there
        // is no shared owner to hand out.
        if (!p || !b->shared()) ThrowExpected(L, idx, std::string("shared ") + TypeName(&TypeOf<U>()));
        // Aliasing constructor: the result shares ownership with `keep` but points at `p`, the
        // address that `CastBox` gave for U.
        return std::shared_ptr<T>(b->keep, static_cast<T*>(p));
    }
    static bool Is(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return true;
        detail::Box* b = detail::ToBox(L, idx);
        return b && b->shared() && detail::CastBox(b, &TypeOf<U>());
    }
};

template <class T>
struct Stack<engine::Ref<T>> {
    static int Push(lua_State* L, const engine::Ref<T>& r) {
        detail::PushEngine(L, r.get());
        return 1;
    }
    // Reads as nullable, so nil and a destroyed object both come back as an empty reference.
    static engine::Ref<T> Get(lua_State* L, int idx) {
        return engine::Ref<T>(detail::ObjectAt<T>(L, idx, true));
    }
    static bool Is(lua_State* L, int idx) { return detail::IsObject<T>(L, idx, true); }
};

// ---- scalars ------------------------------------------------------------------------------------

template <>
struct Stack<bool> {
    static int Push(lua_State* L, bool v) {
        lua_pushboolean(L, v);
        return 1;
    }
    static bool Get(lua_State* L, int idx) {
        int t = lua_type(L, idx);
        // Nil and a missing argument read as false, but a number or string is refused instead of
        // following Lua's truthiness. `Is` is stricter and takes just a real boolean, so nil does
        // not select a bool overload.
        if (t != LUA_TBOOLEAN && t != LUA_TNIL && t != LUA_TNONE) ThrowExpected(L, idx, "boolean");
        return lua_toboolean(L, idx);
    }
    static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TBOOLEAN; }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct Stack<T> {
    static int Push(lua_State* L, T v) {
        lua_pushinteger(L, static_cast<lua_Integer>(v));
        return 1;
    }
    static T Get(lua_State* L, int idx) {
        int isnum = 0;
        // Lua's own conversion also takes numeric strings, so 7, 7.0 and "7" all read as 7. A
        // float such as 3.5 fails and gets its own message, because "number expected" would be
        // misleading for it.
        lua_Integer v = lua_tointegerx(L, idx, &isnum);
        if (!isnum) {
            if (lua_type(L, idx) == LUA_TNUMBER) throw ArgError(idx, "number has no integer representation");
            ThrowExpected(L, idx, "number");
        }
        // Rejects values that the cast below would silently change: 200 for an int8_t (at most
        // 127), or -1 for a uint8_t. 64-bit types are not checked. A signed one holds every
        // lua_Integer, and an unsigned one takes the bits as they are: 18446744073709551615 is
        // pushed as -1 and read back as the original value.
        if constexpr (sizeof(T) < sizeof(lua_Integer) || std::is_unsigned_v<T>) {
            if constexpr (std::is_signed_v<T>) {
                if (v < lua_Integer(std::numeric_limits<T>::min()) ||
                    v > lua_Integer(std::numeric_limits<T>::max()))
                    throw ArgError(idx, "integer out of range");
            } else if constexpr (sizeof(T) < sizeof(lua_Integer)) {
                if (v < 0 || v > lua_Integer(std::numeric_limits<T>::max()))
                    throw ArgError(idx, "integer out of range");
            }
        }
        return static_cast<T>(v);
    }
    // Refuses numeric strings although `Get` converts them, so "7" does not select an integer
    // overload. The range is not tested: 300 matches a uint8_t parameter, and `Get` then throws.
    static bool Is(lua_State* L, int idx) {
        if (lua_type(L, idx) != LUA_TNUMBER) return false;
        int isnum = 0;
        lua_tointegerx(L, idx, &isnum);
        return isnum;
    }
};

template <class T>
requires std::is_floating_point_v<T>
struct Stack<T> {
    static int Push(lua_State* L, T v) {
        lua_pushnumber(L, static_cast<lua_Number>(v));
        return 1;
    }
    static T Get(lua_State* L, int idx) {
        int isnum = 0;
        lua_Number v = lua_tonumberx(L, idx, &isnum);
        if (!isnum) ThrowExpected(L, idx, "number");
        return static_cast<T>(v);
    }
    // Integers match too: 3 fits both this and an integer overload, while 3.5 fits this one alone.
    static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TNUMBER; }
};

template <class T>
requires std::is_enum_v<T>
struct Stack<T> {
    using I = std::underlying_type_t<T>;
    static int Push(lua_State* L, T v) { return Stack<I>::Push(L, static_cast<I>(v)); }
    // Any integer that the underlying type accepts is cast; it is not checked against the declared
    // enumerators.
    static T Get(lua_State* L, int idx) { return static_cast<T>(Stack<I>::Get(L, idx)); }
    static bool Is(lua_State* L, int idx) { return Stack<I>::Is(L, idx); }
};

// Has no `Get`, so nullptr can be pushed as an argument or result but not declared as a parameter
// type.
template <>
struct Stack<std::nullptr_t> {
    static int Push(lua_State* L, std::nullptr_t) {
        lua_pushnil(L);
        return 1;
    }
};

// A native address that scripts only hold and hand back, as a light userdata; null crosses as nil.
template <>
struct Stack<void*> {
    static int Push(lua_State* L, void* p) {
        // A light userdata holding a null address would count as true in a script's `if`; nil lets
        // the usual test work.
        if (p)
            lua_pushlightuserdata(L, p);
        else
            lua_pushnil(L);
        return 1;
    }
    static void* Get(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return nullptr;
        // Full userdata are refused, so a boxed object cannot be passed where a bare address is
        // expected.
        if (lua_type(L, idx) != LUA_TLIGHTUSERDATA) ThrowExpected(L, idx, "light userdata");
        return lua_touserdata(L, idx);
    }
    static bool Is(lua_State* L, int idx) {
        return lua_isnoneornil(L, idx) || lua_type(L, idx) == LUA_TLIGHTUSERDATA;
    }
};

// ---- strings and bytes --------------------------------------------------------------------------

namespace detail {
// The type is checked first because lua_tolstring returns null for types it cannot convert. A
// number is accepted and replaced in its stack slot by its string (12 becomes "12"), which matters
// to code that still needs the original value, such as a lua_next loop.
inline std::string_view StringAt(lua_State* L, int idx) {
    int t = lua_type(L, idx);
    if (t != LUA_TSTRING && t != LUA_TNUMBER) ThrowExpected(L, idx, "string");
    std::size_t len = 0;
    const char* s = lua_tolstring(L, idx, &len);
    return {s, len};
}
}  // namespace detail

template <>
struct Stack<std::string> {
    static int Push(lua_State* L, const std::string& s) {
        lua_pushlstring(L, s.data(), s.size());
        return 1;
    }
    static std::string Get(lua_State* L, int idx) { return std::string(detail::StringAt(L, idx)); }
    // Numbers pass `Get` but not this test, so overloads taking a number and a string stay
    // distinguishable.
    static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
};

// Points into the Lua string: valid while that value is on the stack (during the call).
template <>
struct Stack<std::string_view> {
    static int Push(lua_State* L, std::string_view s) {
        lua_pushlstring(L, s.data(), s.size());
        return 1;
    }
    static std::string_view Get(lua_State* L, int idx) { return detail::StringAt(L, idx); }
    static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
};

template <>
struct Stack<const char*> {
    static int Push(lua_State* L, const char* s) {
        if (s)
            lua_pushstring(L, s);
        else
            lua_pushnil(L);
        return 1;
    }
    // Nil reads as null. The pointer refers to Lua's own string and is valid while that value
    // stays on the stack; with embedded zeros, C string functions see the text up to the first
    // one.
    static const char* Get(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return nullptr;
        return detail::StringAt(L, idx).data();
    }
    static bool Is(lua_State* L, int idx) {
        return lua_type(L, idx) == LUA_TSTRING || lua_isnoneornil(L, idx);
    }
};

// Bytes cross as a Lua string (any bytes, zeros included).
template <>
struct Stack<std::vector<std::uint8_t>> {
    static int Push(lua_State* L, const std::vector<std::uint8_t>& b) {
        lua_pushlstring(L, reinterpret_cast<const char*>(b.data()), b.size());
        return 1;
    }
    static std::vector<std::uint8_t> Get(lua_State* L, int idx) {
        // Stricter than the text conversions: a number is refused instead of being turned into its
        // decimal digits.
        if (lua_type(L, idx) != LUA_TSTRING) ThrowExpected(L, idx, "string");
        std::size_t len = 0;
        auto* s = reinterpret_cast<const std::uint8_t*>(lua_tolstring(L, idx, &len));
        return std::vector<std::uint8_t>(s, s + len);
    }
    static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
};

// ---- containers ---------------------------------------------------------------------------------

namespace detail {
// A parameter of type P read as a stored value (objects are copied).
template <class T>
T ValueAt(lua_State* L, int idx) {
    // Uses `Arg<T>` and not `Stack<T>`, because registered classes and pointers to them have a
    // reader only in `Arg`. For a class this gives a reference, which the T(...) copies.
    return T(Arg<T>::Get(L, idx));
}
}  // namespace detail

template <class T>
struct Stack<std::optional<T>> {
    static int Push(lua_State* L, const std::optional<T>& v) {
        if (!v) {
            lua_pushnil(L);
            return 1;
        }
        // If the contained value itself crosses as nil, such as a null pointer, scripts cannot
        // tell it from an empty optional, and it reads back as nullopt.
        return jexlua::Push(L, *v);
    }
    static std::optional<T> Get(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return std::nullopt;
        return detail::ValueAt<T>(L, idx);
    }
    static bool Is(lua_State* L, int idx) { return lua_isnoneornil(L, idx) || Arg<T>::Is(L, idx); }
};

template <class T, class A>
struct Stack<std::vector<T, A>> {
    static int Push(lua_State* L, const std::vector<T, A>& v) {
        lua_createtable(L, static_cast<int>(v.size()), 0);
        lua_Integer i = 0;
        for (const auto& e : v) {
            // The cast to T matters for std::vector<bool>, whose elements may be proxy objects in
            // some standard libraries: `Push` then sees a bool.
            jexlua::Push(L, static_cast<const T&>(e));
            // The value is on top and the table just below it, so an element must push exactly one
            // value. Indices start at 1. An element that crosses as nil leaves a hole, and the
            // length read back may then stop before it.
            lua_rawseti(L, -2, ++i);
        }
        return 1;
    }
    static std::vector<T, A> Get(lua_State* L, int idx) {
        // Made absolute because each element pushed below would shift a negative index: -1 would
        // mean the element instead of the table.
        idx = lua_absindex(L, idx);
        if (lua_type(L, idx) != LUA_TTABLE) ThrowExpected(L, idx, "table");
        std::vector<T, A> out;
        // Raw length, so a `__len` metamethod is not consulted; keys outside 1..n are ignored.
        auto n = static_cast<lua_Integer>(lua_rawlen(L, idx));
        out.reserve(static_cast<std::size_t>(n));
        for (lua_Integer i = 1; i <= n; ++i) {
            lua_rawgeti(L, idx, i);
            try {
                out.push_back(detail::ValueAt<T>(L, -1));
            } catch (const ArgError& e) {
                // Rethrown against the table's own argument index, since the element was read at
                // -1, which means nothing to the caller. Reading {1, "x"} as integers reports "bad
                // element #2: ..." for that argument; nested containers add one such prefix per
                // level.
                throw ArgError(idx, "bad element #" + std::to_string(i) + ": " + e.what());
            }
            lua_pop(L, 1);
        }
        return out;
    }
    // Elements are not inspected, so overloads taking different vectors or maps all match the same
    // table.
    static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TTABLE; }
};

namespace detail {
// Shared by the ordered and unordered maps; it needs just `key_type`, `mapped_type`, `size` and
// `emplace` from M.
template <class M>
struct MapStack {
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    static int Push(lua_State* L, const M& m) {
        lua_createtable(L, 0, static_cast<int>(m.size()));
        for (const auto& [k, v] : m) {
            jexlua::Push(L, k);
            jexlua::Push(L, v);
            // Key and value lie above the table, hence -3, and both must push exactly one value. A
            // value that crosses as nil leaves its entry out of the table.
            lua_rawset(L, -3);
        }
        return 1;
    }
    static M Get(lua_State* L, int idx) {
        idx = lua_absindex(L, idx);
        if (lua_type(L, idx) != LUA_TTABLE) ThrowExpected(L, idx, "table");
        M out;
        // A nil key starts the traversal; after that, lua_next needs the previous key on top of
        // the stack, unchanged.
        lua_pushnil(L);
        while (lua_next(L, idx)) {
            lua_pushvalue(L, -2);  // converting the key itself could turn it into a string
            try {
                // The stack is now key, value, key copy: the copy is at -1 and the value at -2.
                // emplace keeps the first entry when two Lua keys convert to the same K, for
                // example 1 and "1" with string keys, and lua_next's order does not say which
                // comes first.
                out.emplace(ValueAt<K>(L, -1), ValueAt<V>(L, -2));
            } catch (const ArgError& e) {
                throw ArgError(idx, std::string("bad entry: ") + e.what());
            }
            // Drops the copy and the value but leaves the original key for the next lua_next.
            lua_pop(L, 2);
        }
        return out;
    }
    static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TTABLE; }
};
}  // namespace detail

template <class K, class V, class C, class A>
struct Stack<std::map<K, V, C, A>> : detail::MapStack<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct Stack<std::unordered_map<K, V, H, E, A>> : detail::MapStack<std::unordered_map<K, V, H, E, A>> {};

// Several results: what a native function with out parameters returns.
template <class... T>
struct Stack<std::tuple<T...>> {
    template <class Tup>
    static int Push(lua_State* L, Tup&& t) {
        int n = 0;
        // The comma fold runs left to right, so the first element becomes the first result. The
        // count is summed from `Push`, not taken from the tuple's size: an empty tuple gives 0 and
        // a nested tuple is spread into the outer one.
        std::apply([L, &n](auto&&... e) { ((n += jexlua::Push(L, std::forward<decltype(e)>(e))), ...); },
                   std::forward<Tup>(t));
        return n;
    }
};
template <class A, class B>
struct Stack<std::pair<A, B>> {
    template <class P>
    static int Push(lua_State* L, P&& p) {
        // `p` is forwarded twice, but each expression moves from just one member, so `second` is
        // still intact on the next line.
        int n = jexlua::Push(L, std::forward<P>(p).first);
        return n + jexlua::Push(L, std::forward<P>(p).second);
    }
};

// ---- references, types, functions ---------------------------------------------------------------

template <>
struct Stack<LuaRef> {
    static int Push(lua_State* L, const LuaRef& r) {
        r.Push(L);
        return 1;
    }
    static LuaRef Get(lua_State* L, int idx) { return LuaRef::FromStack(L, idx); }
    // Matches any value, nil and missing arguments included, so a LuaRef parameter does not help
    // to tell overloads apart.
    static bool Is(lua_State*, int) { return true; }
};

template <>
struct Stack<TypeArg> {
    static int Push(lua_State* L, const TypeArg& t);
    static TypeArg Get(lua_State* L, int idx);
    static bool Is(lua_State* L, int idx);
};

namespace detail {
// Native callables pushed as Lua functions: the holder is the closure's upvalue.
template <class R, class... A>
int CallHeld(lua_State* L);
// Takes the function by value, because the Lua closure may outlive the caller's copy.
template <class R, class... A>
void PushNativeFunction(lua_State* L, std::function<R(A...)> f);
}  // namespace detail

template <class R, class... A>
struct Stack<std::function<R(A...)>> {
    using F = std::function<R(A...)>;
    static int Push(lua_State* L, const F& f) {
        if (!f)
            lua_pushnil(L);
        else if (auto* d = f.template target<LuaDelegate<R(A...)>>())
            d->fn.Push(L);  // the script's own function comes back as itself
        else
            detail::PushNativeFunction<R, A...>(L, f);
        return 1;
    }
    static F Get(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return {};
        // Just real functions are accepted; a table with a `__call` metamethod is refused. Nil
        // gives an empty std::function, which the receiver must test before calling.
        if (lua_type(L, idx) != LUA_TFUNCTION) ThrowExpected(L, idx, "function");
        return LuaDelegate<R(A...)>{LuaRef::FromStack(L, idx)};
    }
    static bool Is(lua_State* L, int idx) {
        return lua_isnoneornil(L, idx) || lua_type(L, idx) == LUA_TFUNCTION;
    }
};

// ---- Push ---------------------------------------------------------------------------------------

template <class V>
int Push(lua_State* L, V&& v) {
    using D = std::decay_t<V>;
    // Pointers to classes are handled here since `Stack` has no specialization for them. The
    // assertion rejects plain classes because a raw pointer carries neither ownership nor an
    // `alive()` check, so the userdata could outlast the object.
    if constexpr (std::is_pointer_v<D> && UserType<std::remove_cv_t<std::remove_pointer_t<D>>>) {
        static_assert(EngineType<std::remove_cv_t<std::remove_pointer_t<D>>>,
                      "plain objects cross into Lua as std::shared_ptr or by value, not by raw pointer");
        detail::PushEngine(L, v);
        return 1;
    } else if constexpr (std::is_same_v<D, char*>) {
        // A writable char array decays to char*, which has no `Stack` of its own; string literals
        // already decay to const char*.
        return Stack<const char*>::Push(L, v);
    } else {
        // Forwarding keeps rvalues as rvalues, so a temporary object is moved into its userdata
        // instead of copied.
        return Stack<D>::Push(L, std::forward<V>(v));
    }
}

// ---- parameters ---------------------------------------------------------------------------------

// slots: how many Lua values the parameter takes (lua_State*: none; VarArgs: the rest, marked -1).
// optional: may be left out at the end of a call.
template <class P>
struct Arg {
    using D = std::remove_cvref_t<P>;
    static constexpr int slots = 1;
    static constexpr bool optional = false;
    // References and const are stripped, so a `const std::string&` parameter is read as a
    // std::string returned by value.
    static D Get(lua_State* L, int idx) { return Stack<D>::Get(L, idx); }
    static bool Is(lua_State* L, int idx) { return Stack<D>::Is(L, idx); }
};

template <class T>
struct Arg<std::optional<T>> {
    static constexpr int slots = 1;
    static constexpr bool optional = true;
    static std::optional<T> Get(lua_State* L, int idx) { return Stack<std::optional<T>>::Get(L, idx); }
    static bool Is(lua_State* L, int idx) { return Stack<std::optional<T>>::Is(L, idx); }
};
// `Arg` is matched on the exact parameter type. Without this the primary template would take the
// reference form and `optional` would be false, so the argument could not be left out.
template <class T>
struct Arg<const std::optional<T>&> : Arg<std::optional<T>> {};

template <class P>
requires UserType<std::remove_cvref_t<P>>
struct Arg<P> {
    using U = std::remove_cvref_t<P>;
    static constexpr int slots = 1;
    static constexpr bool optional = false;
    // Refers to the object in its box, without a copy, so a T& parameter changes what the script
    // holds. Dereferencing is fine because `ObjectAt` throws instead of returning null when not
    // nullable.
    static U& Get(lua_State* L, int idx) { return *detail::ObjectAt<U>(L, idx, false); }
    static bool Is(lua_State* L, int idx) { return detail::IsObject<U>(L, idx, false); }
};

template <class T>
requires UserType<std::remove_cv_t<T>>
struct Arg<T*> {
    using U = std::remove_cv_t<T>;
    static constexpr int slots = 1;
    // Nil is accepted as a value, yet the parameter is not marked as one that may be left out.
    static constexpr bool optional = false;
    static U* Get(lua_State* L, int idx) { return detail::ObjectAt<U>(L, idx, true); }
    static bool Is(lua_State* L, int idx) { return detail::IsObject<U>(L, idx, true); }
};

template <>
struct Arg<const char*> {
    static constexpr int slots = 1;
    static constexpr bool optional = false;
    static const char* Get(lua_State* L, int idx) { return Stack<const char*>::Get(L, idx); }
    static bool Is(lua_State* L, int idx) { return Stack<const char*>::Is(L, idx); }
};

template <>
struct Arg<lua_State*> {
    // Takes no Lua value, so parameters after it do not move: in (int, lua_State*, int) the
    // integers are Lua arguments 1 and 2.
    static constexpr int slots = 0;
    static constexpr bool optional = true;
    static lua_State* Get(lua_State* L, int) { return L; }
    static bool Is(lua_State*, int) { return true; }
};

template <>
struct Arg<VarArgs> {
    static constexpr int slots = -1;
    static constexpr bool optional = true;
    static VarArgs Get(lua_State* L, int idx) {
        int top = lua_gettop(L);
        // Counts from `idx` to the top: with 5 values and idx 3 that is 3. With 2 values and idx 3
        // nothing was passed, and the test keeps the count at 0.
        return VarArgs(L, idx, top >= idx ? top - idx + 1 : 0);
    }
    static bool Is(lua_State*, int) { return true; }
};
template <>
struct Arg<const VarArgs&> : Arg<VarArgs> {};

// Defined here because it needs the `Arg` specializations above. `i` counts from 0, so Get(0)
// reads the slot `first_`. decltype(auto) preserves the reference that `Arg` returns for
// registered classes; plain auto would copy the object.
template <class T>
decltype(auto) VarArgs::Get(int i) const {
    return Arg<T>::Get(L_, first_ + i);
}

}  // namespace jexlua
