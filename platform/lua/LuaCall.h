#pragma once
// Calls from native code into Lua: LuaRef's call and conversion templates, and LuaDelegate, the
// callable that a std::function holds when a script gives a function for it.
//
// Every call runs protected with a message handler that records the Lua traceback; a failure comes
// back as a CallResult (TryCall) or is logged as an engine error with the traceback (Call, Invoke).
// Calls run on the state's main thread.
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/lua/LuaStack.h"

namespace jexlua {

namespace detail {
// Makes room for n values and pushes the message handler; returns the top below it.
int BeginCall(lua_State* L, int n);
// Takes the first result (or the error) off the stack and restores it to base.
CallResult FinishCall(lua_State* L, int base, int status);
void LogFailure(const CallResult& r);
CallResult NilCall();
CallResult ClosedCall();
void LogBadResult(const std::exception& e);
}  // namespace detail

// The fast path for a function called with one argument many times a frame (a script component's
// per-frame event: the function and its table are kept as registry references of L). Calls fn(arg)
// protected, with the traceback handler, dropping any result; returns nothing on success and the
// failure otherwise. The stack is as it was either way.
std::optional<CallResult> CallRegistryFunction(lua_State* L, int fnRef, int argRef);

// The registered type table of a type name, as scripts' type arguments carry it (TypeArg::info is
// null when no type of that name is registered in L).
TypeArg TypeArgOf(lua_State* L, std::string name);

template <class Sig>
struct LuaDelegate;

template <class R, class... A>
struct LuaDelegate<R(A...)> {
    LuaRef fn;
    R operator()(A... args) const { return fn.template Invoke<R>(std::forward<A>(args)...); }
};

template <class... A>
CallResult LuaRef::TryCall(A&&... args) const {
    if (!cell_) return detail::NilCall();
    lua_State* L = state();
    if (!L) return detail::ClosedCall();
    int base = detail::BeginCall(L, static_cast<int>(sizeof...(A)) + 1);
    Push(L);
    int n = 0;
    try {
        ((n += jexlua::Push(L, std::forward<A>(args))), ...);
    } catch (...) {
        lua_settop(L, base);
        throw;
    }
    return detail::FinishCall(L, base, lua_pcall(L, n, 1, base + 1));
}

template <class... A>
LuaRef LuaRef::Call(A&&... args) const {
    CallResult r = TryCall(std::forward<A>(args)...);
    if (!r.ok()) detail::LogFailure(r);
    return std::move(r.value);
}

template <class R, class... A>
R LuaRef::Invoke(A&&... args) const {
    if constexpr (std::is_void_v<R>) {
        CallResult r = TryCall(std::forward<A>(args)...);
        if (!r.ok()) detail::LogFailure(r);
    } else {
        CallResult r = TryCall(std::forward<A>(args)...);
        if (!r.ok()) {
            detail::LogFailure(r);
            return R();
        }
        try {
            return r.value.template As<R>();
        } catch (const std::exception& e) {
            detail::LogBadResult(e);
            return R();
        }
    }
}

template <class T>
T LuaRef::As() const {
    lua_State* L = state();
    if (!L) {
        if constexpr (std::is_same_v<T, LuaRef>)
            return *this;
        else if constexpr (std::is_constructible_v<T, std::nullopt_t>)
            return T(std::nullopt);
        else if constexpr (std::is_constructible_v<T, std::nullptr_t>)
            return T(nullptr);
        else
            throw ArgError(0, "value expected, got nil");
    }
    Push(L);
    try {
        T v = detail::ValueAt<T>(L, lua_gettop(L));
        lua_pop(L, 1);
        return v;
    } catch (...) {
        lua_pop(L, 1);
        throw;
    }
}

template <class V>
void LuaRef::RawSet(std::string_view key, V&& value) const {
    lua_State* L = state();
    if (!L) return;
    lua_checkstack(L, 3);
    Push(L);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        throw std::logic_error("RawSet on a value that is no table");
    }
    lua_pushlstring(L, key.data(), key.size());
    try {
        jexlua::Push(L, std::forward<V>(value));
    } catch (...) {
        lua_pop(L, 2);
        throw;
    }
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

namespace detail {

template <class F, class... A, std::size_t... I>
int CallFunctor(lua_State* L, const F& f, std::index_sequence<I...>) {
    using R = std::invoke_result_t<const F&, A...>;
    std::tuple<decltype(Arg<A>::Get(L, 0))...> args{Arg<A>::Get(L, static_cast<int>(I) + 1)...};
    if constexpr (std::is_void_v<R>) {
        f(std::get<I>(args)...);
        return 0;
    } else {
        return jexlua::Push(L, f(std::get<I>(args)...));
    }
}

template <class R, class... A>
int CallHeld(lua_State* L) {
    Box* b = ToBox(L, lua_upvalueindex(1));
    const auto& f = *static_cast<const std::function<R(A...)>*>(b->ptr);
    return CallFunctor<std::function<R(A...)>, A...>(L, f, std::index_sequence_for<A...>{});
}

}  // namespace detail

}  // namespace jexlua
