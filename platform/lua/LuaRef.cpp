/*
 * Keeps Lua values reachable from native code by parking them in registry slots, and pushes them
 * back onto the main thread's stack whenever they are read, compared or called. Every read first
 * asks state() for that thread, so a null reference or a closed state yields an empty answer
 * without touching Lua. Calls share one path: BeginCall puts the message handler down and returns
 * the old stack top, the caller pushes function and arguments and runs lua_pcall, and FinishCall
 * turns the outcome into a CallResult and restores that top. The chunk and registration code of
 * LuaServer relies on the same pair.
 */
#include "platform/lua/LuaRef.h"

#include "platform/lua/StackCheck.h"

#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/lua/LuaCall.h"
#include "platform/lua/LuaInternal.h"

namespace jexlua {

std::string LuaError::Describe() const {
    return traceback.empty() ? message : message + "\n" + traceback;
}

// The copy made by lua_pushvalue is what luaL_ref pops, so the value at idx stays where it was.
// The cell shares ownership of the state handle, which lets a reference outlive the server and
// still find out that the state is closed.
LuaRef LuaRef::FromStack(lua_State* L, int idx) {
    if (lua_isnoneornil(L, idx)) return {};
    auto& handle = detail::CheckedHandleOf(L);
    lua_pushvalue(L, idx);
    LuaRef r;
    r.cell_ = std::make_shared<detail::RefCell>(handle.shared_from_this(), luaL_ref(L, LUA_REGISTRYINDEX));
    return r;
}

LuaRef LuaRef::Pop(lua_State* L) {
    LuaRef r = FromStack(L, -1);
    lua_pop(L, 1);
    return r;
}

int LuaRef::type() const {
    lua_State* L = state();
    if (!L) return LUA_TNIL;
    int t = lua_rawgeti(L, LUA_REGISTRYINDEX, cell_->ref);
    lua_pop(L, 1);
    return t;
}

// L may be a coroutine, because the registry is shared by all threads of a state. A slot number
// means nothing in another state, hence the handle comparison before the lookup.
void LuaRef::Push(lua_State* L) const {
    if (isNull()) {
        lua_pushnil(L);
        return;
    }
    if (detail::HandleOf(L) != cell_->state.get())
        throw std::logic_error("a LuaRef pushed onto another Lua state");
    lua_rawgeti(L, LUA_REGISTRYINDEX, cell_->ref);
}

// Copies of one reference share a cell and match at once. Separate references to the same table
// hold different slots, so both values are pushed and compared raw, without running __eq.
// References whose states have closed count as null and therefore equal each other.
bool operator==(const LuaRef& a, const LuaRef& b) {
    if (a.cell_ == b.cell_) return true;
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn) return an && bn;
    if (a.cell_->state != b.cell_->state) return false;
    lua_State* L = a.state();
    if (!lua_checkstack(L, 2)) return false;
    a.Push(L);
    b.Push(L);
    bool eq = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return eq;
}

std::string LuaRef::ToString() const {
    lua_State* L = state();
    if (!L) return "nil";
    Push(L);
    std::string s = detail::SafeToString(L, -1);
    lua_pop(L, 1);
    return s;
}

std::string LuaRef::TypeName() const {
    lua_State* L = state();
    if (!L) return "nil";
    Push(L);
    std::string name;
    // A box with no registered type is reported as a native function; a value that is no box falls
    // back to Lua's own type name.
    if (detail::Box* b = detail::ToBox(L, -1))
        name = std::string(b->alive() ? "" : "destroyed ") +
               (b->type ? jexlua::TypeName(b->type) : "native function");
    else
        name = luaL_typename(L, -1);
    lua_pop(L, 1);
    return name;
}

bool IsNull(const LuaRef& v) {
    lua_State* L = v.state();
    if (!L) return true;
    if (v.type() != LUA_TUSERDATA) return false;
    v.Push(L);
    const detail::Box* b = detail::ToBox(L, -1);
    const bool dead = b && !b->alive();
    lua_pop(L, 1);
    return dead;
}

namespace {
// t[k] with the metamethods, run protected: (t, k) -> t[k].
int GetOne(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_gettable(L, 1);
    return 1;
}

// Leaves t[key] on the stack (true), or the error of the lookup (false).
bool PushField(lua_State* L, const LuaRef& t, std::string_view key) {
    lua_pushcfunction(L, Balanced<GetOne>);
    t.Push(L);
    lua_pushlstring(L, key.data(), key.size());
    return lua_pcall(L, 2, 1, 0) == LUA_OK;
}
}  // namespace

LuaRef LuaRef::Get(std::string_view key) const {
    lua_State* L = state();
    if (!L || !lua_checkstack(L, 4)) return {};
    if (!PushField(L, *this, key)) {
        engine::Log::Error("Lua: reading field " + std::string(key) +
                           " failed: " + detail::SafeToString(L, -1));
        lua_pop(L, 1);
        return {};
    }
    return Pop(L);
}

LuaRef LuaRef::TryGet(std::string_view key) const {
    lua_State* L = state();
    if (!L || !lua_checkstack(L, 4)) return {};
    if (!PushField(L, *this, key)) {
        lua_pop(L, 1);
        return {};
    }
    return Pop(L);
}

LuaRef LuaRef::RawGet(std::string_view key) const {
    lua_State* L = state();
    if (!L || !lua_checkstack(L, 3)) return {};
    Push(L);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return {};
    }
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, -2);
    // Pop takes the field and leaves the table on top, which the next line removes.
    LuaRef r = Pop(L);
    lua_pop(L, 1);
    return r;
}

LuaRef LuaRef::RawGet(lua_Integer key) const {
    lua_State* L = state();
    if (!L || !lua_checkstack(L, 3)) return {};
    Push(L);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return {};
    }
    lua_rawgeti(L, -1, key);
    LuaRef r = Pop(L);
    lua_pop(L, 1);
    return r;
}

std::size_t LuaRef::Length() const {
    lua_State* L = state();
    if (!L) return 0;
    Push(L);
    std::size_t n = lua_rawlen(L, -1);
    lua_pop(L, 1);
    return n;
}

// A reference that never held a value fails with Lua's "nil value" message, while one whose state
// has closed reports Closed. With two arguments and base 0, the handler is in slot 1, the function
// in 2 and the arguments in 3 and 4; the single result or error then replaces slots 2 to 4.
CallResult LuaRef::TryCallList(const std::vector<LuaRef>& args) const {
    if (!cell_) return detail::NilCall();
    lua_State* L = state();
    if (!L) return detail::ClosedCall();
    int base = detail::BeginCall(L, static_cast<int>(args.size()) + 1);
    Push(L);
    try {
        for (const auto& a : args) a.Push(L);
    } catch (...) {
        // Push throws for an argument from another state; the handler, the function and the
        // arguments already pushed must go before the exception leaves.
        lua_settop(L, base);
        throw;
    }
    return detail::FinishCall(L, base, lua_pcall(L, static_cast<int>(args.size()), 1, base + 1));
}

LuaRef LuaRef::CallList(const std::vector<LuaRef>& args) const {
    CallResult r = TryCallList(args);
    if (!r.ok()) detail::LogFailure(r);
    return std::move(r.value);
}

// Success is the empty optional, so a CallResult is built only for a failure. Both ways out bring
// the stack back to base.
std::optional<CallResult> CallRegistryFunction(lua_State* L, int fnRef, int argRef) {
    JEX_LUA_STACK_CHECK(L, 0);
    int base = detail::BeginCall(L, 2);
    lua_rawgeti(L, LUA_REGISTRYINDEX, fnRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, argRef);
    int status = lua_pcall(L, 1, 0, base + 1);
    if (status == LUA_OK) {
        lua_settop(L, base);
        return std::nullopt;
    }
    return detail::FinishCall(L, base, status);
}

TypeArg TypeArgOf(lua_State* L, std::string name) {
    TypeArg arg{nullptr, std::move(name)};
    auto& types = detail::CheckedHandleOf(L).typesByName;
    if (auto it = types.find(arg.name); it != types.end()) arg.info = it->second;
    return arg;
}

namespace detail {

// n is the number of slots the caller will push. The handler lands at base + 1, the index callers
// must hand to lua_pcall.
int BeginCall(lua_State* L, int n) {
    if (!lua_checkstack(L, n + 3)) throw std::runtime_error("Lua stack overflow");
    int base = lua_gettop(L);
    lua_pushcfunction(L, Balanced<MessageHandler>);
    return base;
}

CallResult FinishCall(lua_State* L, int base, int status) {
    CallResult r;
    if (status == LUA_OK) {
        r.status = CallResult::Status::Ok;
        r.value = LuaRef::FromStack(L, -1);
    } else {
        r.status = CallResult::Status::Failed;
        // Testing the exact type keeps numbers out: error(42) gets the generic text instead of
        // being converted.
        if (lua_type(L, -1) == LUA_TSTRING) {
            std::size_t len = 0;
            const char* s = lua_tolstring(L, -1, &len);
            r.error.message.assign(s, len);
        } else {
            r.error.message = status == LUA_ERRMEM ? "not enough memory" : "(error object is not a string)";
        }
        r.error.source = SourceOf(r.error.message);
        r.error.traceback = TakeTraceback(L);
    }
    // This must come after the result or message has been copied out, since it drops them along
    // with the handler.
    lua_settop(L, base);
    return r;
}

void LogFailure(const CallResult& r) {
    // Missing and Closed pass silently; TryDoFile has already logged a missing module itself.
    if (r.status == CallResult::Status::Failed) engine::Log::Error(r.error.Describe());
}

CallResult NilCall() {
    CallResult r;
    r.status = CallResult::Status::Failed;
    r.error.message = "attempt to call a nil value";
    return r;
}

CallResult ClosedCall() {
    return CallResult{};
}

void LogBadResult(const std::exception& e) {
    engine::Log::Error(std::string("Lua: unexpected result of a call: ") + e.what());
}

}  // namespace detail

}  // namespace jexlua
