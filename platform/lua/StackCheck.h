#pragma once
// Checks that hand-written code leaves a Lua stack as it promises, whenever assertions are on (as
// every test build and CI's builds have them); in a build without assertions both forms are free.
//
//   int SearchModule(lua_State* L) { ... }            // leaves exactly its results above its arguments
//   lua_pushcfunction(L, Balanced<SearchModule>);
//
//   void PushTwice(lua_State* L) { JEX_LUA_STACK_CHECK(L, 2); ... }   // native code: net effect +2
//
// A stack that drifts is a leak in a loop and a wrong value later, far from its cause: the check
// names the function where it happens and aborts.
#include <exception>

#include "platform/lua/LuaApi.h"

namespace jexlua {

namespace detail {
[[noreturn]] void Unbalanced(const char* where, int expected, int actual);
}  // namespace detail

#ifdef NDEBUG
template <lua_CFunction F>
constexpr lua_CFunction Balanced = F;
#define JEX_LUA_STACK_CHECK(L, delta) ((void)0)
#else
// A lua_CFunction that leaves exactly its n results above its arguments. Holds no C++ object, so
// a Lua error may cross it.
template <lua_CFunction F>
int BalancedFunction(lua_State* L) {
    const int args = lua_gettop(L);
    const int n = F(L);
    if (n < 0 || lua_gettop(L) != args + n) detail::Unbalanced(__PRETTY_FUNCTION__, args + n, lua_gettop(L));
    return n;
}
template <lua_CFunction F>
constexpr lua_CFunction Balanced = &BalancedFunction<F>;

// For native code that works on a stack but is no lua_CFunction (no Lua error may cross it).
class StackCheck {
  public:
    StackCheck(lua_State* L, int delta, const char* where)
        : L_(L), expected_(lua_gettop(L) + delta), where_(where), unwinding_(std::uncaught_exceptions()) {}
    ~StackCheck() {
        if (std::uncaught_exceptions() == unwinding_ && lua_gettop(L_) != expected_)
            detail::Unbalanced(where_, expected_, lua_gettop(L_));
    }
    StackCheck(const StackCheck&) = delete;
    StackCheck& operator=(const StackCheck&) = delete;

  private:
    lua_State* L_;
    int expected_;
    const char* where_;
    int unwinding_;
};
#define JEX_LUA_STACK_CHECK(L, delta) const ::jexlua::StackCheck jex_stack_check_((L), (delta), __func__)
#endif

}  // namespace jexlua
