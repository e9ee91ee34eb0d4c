#pragma once
// LuaRef: a native handle on one Lua value (a registry reference). Copies share the reference.
// Two LuaRefs are equal when they refer to the same value (raw identity: the same table, the same
// function, the same userdata). Once the state is closed every LuaRef of it reads as null, and
// releasing one then is a no-op.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lua/LuaCore.h"

namespace jexlua {

struct LuaError {
    std::string message;    // the error as Lua gives it, position prefix included
    std::string source;     // that prefix ("game/ui/main.lua:12: "), or empty
    std::string traceback;  // "stack traceback:\n\t..." or empty
    // message, then the traceback on the next line: the form the layer logs.
    std::string Describe() const;
};

struct CallResult;

namespace detail {
struct RefCell {
    std::shared_ptr<StateHandle> state;
    int ref = LUA_NOREF;
    RefCell(std::shared_ptr<StateHandle> s, int r) : state(std::move(s)), ref(r) {}
    RefCell(const RefCell&) = delete;
    ~RefCell() {
        if (state->L) luaL_unref(state->L, LUA_REGISTRYINDEX, ref);
    }
};
}  // namespace detail

class LuaRef {
  public:
    LuaRef() = default;
    LuaRef(std::nullptr_t) {}

    // The value at idx (nil gives a null reference). L may be any thread of the state.
    static LuaRef FromStack(lua_State* L, int idx);
    // The value on top of the stack, which is popped.
    static LuaRef Pop(lua_State* L);

    // True when there is no value (nil), or its state has been closed.
    bool isNull() const { return !cell_ || !cell_->state->L; }
    explicit operator bool() const { return !isNull(); }
    int type() const;  // LUA_TNIL when null
    bool isFunction() const { return type() == LUA_TFUNCTION; }
    bool isTable() const { return type() == LUA_TTABLE; }
    // The state's main thread, or null when closed or null.
    lua_State* state() const { return isNull() ? nullptr : cell_->state->L; }
    std::uint64_t generation() const { return cell_ ? cell_->state->generation : 0; }
    // The registry slot behind the value (LUA_NOREF when null), for hot paths that keep it beside the
    // LuaRef that owns it and check the state's generation themselves.
    int registryRef() const { return isNull() ? LUA_NOREF : cell_->ref; }

    // Pushes the value (nil when null) onto L, a thread of the same state.
    void Push(lua_State* L) const;

    friend bool operator==(const LuaRef& a, const LuaRef& b);

    // The value converted to T (throws ArgError when it is no T).
    template <class T>
    T As() const;
    // The value as Lua's tostring would show it for strings and numbers; other values by kind.
    std::string ToString() const;
    // What the value is, for messages: "nil", "number", "table", a registered type's name
    // ("Engine.SceneObject"), "destroyed Engine.SceneObject" for an object that has died.
    std::string TypeName() const;

    // t[key] through metamethods (protected: a failing __index is logged and gives null).
    LuaRef Get(std::string_view key) const;
    // t[key] as a script sees it, through __index, unlogged: null when the value cannot be indexed
    // or the lookup raises (a strict class table raises for every name it lacks).
    LuaRef TryGet(std::string_view key) const;
    LuaRef RawGet(std::string_view key) const;
    LuaRef RawGet(lua_Integer key) const;
    template <class V>
    void RawSet(std::string_view key, V&& value) const;
    // The number of elements of a sequence (raw length).
    std::size_t Length() const;

    // Calls the value with native arguments and returns its first result; a failure is logged as an
    // engine error with the Lua traceback and gives null.
    template <class... A>
    LuaRef Call(A&&... args) const;
    // Same without logging: the failure comes back in the result.
    template <class... A>
    CallResult TryCall(A&&... args) const;
    LuaRef CallList(const std::vector<LuaRef>& args) const;
    CallResult TryCallList(const std::vector<LuaRef>& args) const;
    // Calls and converts the first result to R (void: no result); a failure is logged and gives R{}.
    template <class R = void, class... A>
    R Invoke(A&&... args) const;

  private:
    std::shared_ptr<detail::RefCell> cell_;
};

// True for nil and for a destroyed object, as scripts' IsNull(x): what counts as null.
bool IsNull(const LuaRef& v);

// The outcome of a call from native code into Lua.
struct CallResult {
    // Missing: DoFile found no module of that name; Closed: the state is gone.
    enum class Status { Ok, Failed, Missing, Closed };
    Status status = Status::Closed;
    LuaRef value;  // the first result
    LuaError error;
    bool ok() const { return status == Status::Ok; }
    explicit operator bool() const { return ok(); }
};

}  // namespace jexlua
