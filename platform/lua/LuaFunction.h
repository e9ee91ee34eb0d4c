#pragma once
// lua_CFunctions generated from native functions at compile time: the function (or member) is a
// template argument, so a call costs the argument conversions and nothing else (no upvalue, no
// heap, no std::function).
//
// Protected<Body> is the only way native code is entered from Lua. It runs Body inside a try block;
// an exception's message is pushed while the handler is in scope, the handler is left (destroying
// every C++ object of the call), and the Lua error is raised from a frame that holds none.
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/lua/LuaCall.h"

namespace jexlua {

template <class... T>
struct TypeList {};

template <class F>
struct Fn;
template <class R, class... A>
struct Fn<R (*)(A...)> {
    using Ret = R;
    using Args = TypeList<A...>;
    using Params = std::tuple<A...>;
    using Class = void;
    static constexpr bool member = false;
    static constexpr std::size_t arity = sizeof...(A);
};
template <class R, class... A>
struct Fn<R (*)(A...) noexcept> : Fn<R (*)(A...)> {};
template <class R, class C, class... A>
struct Fn<R (C::*)(A...)> {
    using Ret = R;
    using Args = TypeList<A...>;
    using Params = std::tuple<A...>;
    using Class = C;
    static constexpr bool member = true;
    static constexpr std::size_t arity = sizeof...(A);
};
template <class R, class C, class... A>
struct Fn<R (C::*)(A...) const> : Fn<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Fn<R (C::*)(A...) noexcept> : Fn<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Fn<R (C::*)(A...) const noexcept> : Fn<R (C::*)(A...)> {};

// Where each parameter's value sits, counted from the first argument.
template <class... Ps>
struct Layout {
    static constexpr int N = sizeof...(Ps);
    static constexpr std::array<int, N + 1> kSlots{Arg<Ps>::slots..., 0};
    static constexpr std::array<bool, N + 1> kOptional{Arg<Ps>::optional..., true};
    static constexpr std::array<int, N + 1> Offsets() {
        std::array<int, N + 1> o{};
        int at = 0;
        for (int i = 0; i < N; ++i) {
            o[i] = at;
            if (kSlots[i] > 0) at += kSlots[i];
        }
        o[N] = at;
        return o;
    }
    static constexpr int Fixed() { return Offsets()[N]; }
    static constexpr bool Varargs() {
        for (int i = 0; i < N; ++i)
            if (kSlots[i] < 0) return true;
        return false;
    }
    // Fixed arguments less the optional ones at the end.
    static constexpr int Required() {
        int n = Fixed();
        for (int i = N - 1; i >= 0; --i) {
            if (kSlots[i] <= 0) continue;
            if (!kOptional[i]) break;
            --n;
        }
        return n;
    }
};

enum class Site { Call, Set };

namespace detail {

template <class P>
using ArgValue = decltype(Arg<P>::Get(std::declval<lua_State*>(), 0));

template <class E, std::size_t I, class Tup>
decltype(auto) Take(Tup& t) {
    if constexpr (std::is_reference_v<E>)
        return std::get<I>(t);
    else
        return std::move(std::get<I>(t));
}

// Raises the error whose message is on top of the stack; never returns.
int RaiseError(lua_State* L, int arg, Site site);
// Throws the "no overload matches" error for a call with n arguments.
[[noreturn]] void NoOverload(lua_State* L, int n);

template <auto F, class Self>
using SelfOf = std::conditional_t<std::is_void_v<Self>, typename Fn<decltype(F)>::Class, Self>;

template <auto F, class Self, class... Ps, std::size_t... I>
int CallWith([[maybe_unused]] lua_State* L, TypeList<Ps...>, std::index_sequence<I...>) {
    using T = Fn<decltype(F)>;
    using R = typename T::Ret;
    constexpr int first = T::member ? 2 : 1;
    [[maybe_unused]] constexpr auto off = Layout<Ps...>::Offsets();
    if constexpr (T::member) {
        using C = typename T::Class;
        using S = SelfOf<F, Self>;
        static_assert(std::is_base_of_v<C, S>, "a method of another class");
        C& self = *ObjectAt<S>(L, 1, false);
        std::tuple<ArgValue<Ps>...> args{Arg<Ps>::Get(L, first + off[I])...};
        if constexpr (std::is_void_v<R>) {
            (self.*F)(Take<ArgValue<Ps>, I>(args)...);
            return 0;
        } else {
            return jexlua::Push(L, (self.*F)(Take<ArgValue<Ps>, I>(args)...));
        }
    } else {
        std::tuple<ArgValue<Ps>...> args{Arg<Ps>::Get(L, first + off[I])...};
        if constexpr (std::is_void_v<R>) {
            F(Take<ArgValue<Ps>, I>(args)...);
            return 0;
        } else {
            return jexlua::Push(L, F(Take<ArgValue<Ps>, I>(args)...));
        }
    }
}

template <auto F, class Self, class... Ps, std::size_t... I>
bool MatchWith(lua_State* L, int n, TypeList<Ps...>, std::index_sequence<I...>) {
    using T = Fn<decltype(F)>;
    using Lay = Layout<Ps...>;
    constexpr int first = T::member ? 2 : 1;
    const int given = n - (first - 1);
    if (given < Lay::Required()) return false;
    if (!Lay::Varargs() && given > Lay::Fixed()) return false;
    if constexpr (T::member)
        if (!IsObject<SelfOf<F, Self>>(L, 1, false)) return false;
    [[maybe_unused]] constexpr auto off = Lay::Offsets();
    return (true && ... && (Arg<Ps>::slots <= 0 || first + off[I] > n || Arg<Ps>::Is(L, first + off[I])));
}

}  // namespace detail

// Calls F with the arguments on the stack (a member function takes its object from argument 1).
// Self: the registered class whose objects the call is made on (void: the member's own class).
template <auto F, class Self = void>
int Call(lua_State* L) {
    using T = Fn<decltype(F)>;
    return detail::CallWith<F, Self>(L, typename T::Args{}, std::make_index_sequence<T::arity>{});
}

template <auto F, class Self = void>
bool Matches(lua_State* L, int n) {
    using T = Fn<decltype(F)>;
    return detail::MatchWith<F, Self>(L, n, typename T::Args{}, std::make_index_sequence<T::arity>{});
}

// The first of Fs whose parameters take the arguments (count, then types) is called.
template <class Self, auto... Fs>
int Overloaded(lua_State* L) {
    const int n = lua_gettop(L);
    int result = 0;
    bool done = false;
    ((!done && Matches<Fs, Self>(L, n) ? (result = Call<Fs, Self>(L), done = true) : false), ...);
    if (!done) detail::NoOverload(L, n);
    return result;
}

template <lua_CFunction Body, Site S = Site::Call>
int Protected(lua_State* L) {
    int arg = 0;
    try {
        return Body(L);
    } catch (const ArgError& e) {
        arg = e.arg();
        lua_pushstring(L, e.what());
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
    } catch (...) {
        lua_pushliteral(L, "unknown native exception");
    }
    return detail::RaiseError(L, arg, S);
}

template <auto F, class Self = void>
constexpr lua_CFunction Function() {
    return &Protected<&Call<F, Self>>;
}

// ---- properties ---------------------------------------------------------------------------------
// Getters run as (object, key), setters as (object, key, value): how __index and __newindex call.

namespace detail {

template <auto G, class Self>
int GetProperty(lua_State* L) {
    using GT = decltype(G);
    Self& self = *ObjectAt<Self>(L, 1, false);
    if constexpr (std::is_member_object_pointer_v<GT>)
        return jexlua::Push(L, self.*G);
    else if constexpr (std::is_member_function_pointer_v<GT>)
        return jexlua::Push(L, (self.*G)());
    else
        return jexlua::Push(L, G(self));
}

template <class M>
struct MemberType;
template <class M, class C>
struct MemberType<M C::*> {
    using type = M;
};

template <auto S, class Self>
int SetProperty(lua_State* L) {
    using ST = decltype(S);
    Self& self = *ObjectAt<Self>(L, 1, false);
    if constexpr (std::is_member_object_pointer_v<ST>) {
        using M = typename MemberType<ST>::type;
        self.*S = Arg<M>::Get(L, 3);
    } else if constexpr (std::is_member_function_pointer_v<ST>) {
        using V = std::tuple_element_t<0, typename Fn<ST>::Params>;
        (self.*S)(Arg<V>::Get(L, 3));
    } else {
        using V = std::tuple_element_t<1, typename Fn<ST>::Params>;
        S(self, Arg<V>::Get(L, 3));
    }
    return 0;
}

template <auto G>
int GetStatic(lua_State* L) {
    using GT = decltype(G);
    if constexpr (std::is_pointer_v<GT> && !std::is_function_v<std::remove_pointer_t<GT>>)
        return jexlua::Push(L, *G);
    else
        return jexlua::Push(L, G());
}

template <auto S>
int SetStatic(lua_State* L) {
    using ST = decltype(S);
    if constexpr (std::is_pointer_v<ST> && !std::is_function_v<std::remove_pointer_t<ST>>) {
        *S = Arg<std::remove_pointer_t<ST>>::Get(L, 3);
    } else {
        using V = std::tuple_element_t<0, typename Fn<ST>::Params>;
        S(Arg<V>::Get(L, 3));
    }
    return 0;
}

// __eq is asked of either operand: operands of another type compare unequal instead of raising.
template <auto F, class Self>
int Equal(lua_State* L) {
    if (!Matches<F, Self>(L, 2)) {
        lua_pushboolean(L, 0);
        return 1;
    }
    return Call<F, Self>(L);
}

template <class T, class... A>
std::shared_ptr<T> MakeShared(A... a) {
    // Aggregates (Vector3, Color, ...) are built with braces: clang 14 has no parenthesised
    // aggregate initialisation.
    if constexpr (std::is_constructible_v<T, A...>)
        return std::make_shared<T>(std::forward<A>(a)...);
    else
        return std::make_shared<T>(T{std::forward<A>(a)...});
}

template <class R, class... A>
void PushNativeFunction(lua_State* L, std::function<R(A...)> f) {
    using F = std::function<R(A...)>;
    void* storage = nullptr;
    Box* b = NewHolder(L, sizeof(F), alignof(F), &storage);
    new (storage) F(std::move(f));
    b->ptr = storage;
    b->destroyValue = [](void* p) { static_cast<F*>(p)->~F(); };
    lua_pushcclosure(L, &Protected<&CallHeld<R, A...>>, 1);
}

}  // namespace detail

}  // namespace jexlua
