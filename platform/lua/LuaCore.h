#pragma once
// The binding layer's core: type records, the userdata box that carries a native object into Lua,
// the per-state handle, and the exceptions that conversions throw.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "platform/engine/Object.h"
#include "platform/lua/LuaApi.h"

namespace jexlua {

class LuaServer;

// One per C++ type that has been registered (process-wide; each state holds its own tables for it).
struct TypeInfo {
    // Their addresses key the type's instance metatable and its type table in each state's registry.
    char metaKey = 0;
    char tableKey = 0;
    std::string name;
    const TypeInfo* base = nullptr;
    void* (*toBase)(void*) = nullptr;  // this type's pointer -> its base's pointer
    bool engineObject = false;
};

template <class T>
TypeInfo& TypeOf() {
    static TypeInfo info;
    return info;
}

const char* TypeName(const TypeInfo* t);

// The name scripts know an engine object by, in its `name` and in tostring alike: a component goes
// by its object's name.
const std::string& ObjectName(const engine::Object& o);

// Thrown by conversions of argument `arg`; the wrappers turn it into Lua's "bad argument #n" error.
class ArgError : public std::runtime_error {
  public:
    ArgError(int arg, const std::string& what) : std::runtime_error(what), arg_(arg) {}
    int arg() const { return arg_; }

  private:
    int arg_;
};

// Raised to the calling script as a Lua error with this message (and the script's position).
class LuaException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An argument that a native function cannot use, found by the function itself (not by a conversion),
// named by the function and the parameter: "bad argument 'func' to 'ScriptBehaviourBase.LuaInvoke'
// (function expected, got number)".
class BadArgument : public LuaException {
  public:
    BadArgument(std::string_view function, std::string_view argument, std::string_view expected,
                std::string_view got);
};

// "number expected, got string": the text of a conversion failure of the value at idx.
std::string Expected(lua_State* L, int idx, std::string_view what);
[[noreturn]] void ThrowExpected(lua_State* L, int idx, std::string_view what);

namespace detail {

// Shared by a state and every reference into it: L becomes null when the state is closed, so
// references outliving it read as null.
struct StateHandle : std::enable_shared_from_this<StateHandle> {
    lua_State* L = nullptr;
    std::uint64_t generation = 0;
    LuaServer* server = nullptr;
    std::unordered_map<std::string, const TypeInfo*> typesByName;
};

// Any thread of a state carries its handle in the extra space (threads copy the main thread's).
inline StateHandle* HandleOf(lua_State* L) {
    return *static_cast<StateHandle**>(lua_getextraspace(L));
}
// Throws when L was not made by a LuaServer.
StateHandle& CheckedHandleOf(lua_State* L);

extern const char kBoxTag;

// A native object as a Lua userdata. Engine objects are held weakly through their handle (the box
// reads as dead once the object is destroyed); plain objects are kept alive by `keep` or stored in
// the userdata itself (values), after the box.
struct Box {
    const char* tag = &kBoxTag;
    const TypeInfo* type = nullptr;  // null for internal holders (native function closures)
    void* ptr = nullptr;             // the object, as `type`
    engine::ObjectHandle* handle = nullptr;
    std::shared_ptr<void> keep;
    void (*destroyValue)(void*) = nullptr;

    bool alive() const { return handle == nullptr || handle->ptr != nullptr; }
    bool shared() const { return keep && handle == nullptr; }
};

inline Box* ToBox(lua_State* L, int idx) noexcept {
    if (lua_type(L, idx) != LUA_TUSERDATA || lua_rawlen(L, idx) < sizeof(Box)) return nullptr;
    auto* b = static_cast<Box*>(lua_touserdata(L, idx));
    return b->tag == &kBoxTag ? b : nullptr;
}

// The box's object as `want` (walking the base chain), or null when it is not one.
inline void* CastBox(const Box* b, const TypeInfo* want) noexcept {
    void* p = b->ptr;
    for (const TypeInfo* t = b->type; t; t = t->base) {
        if (t == want) return p;
        if (!t->toBase) return nullptr;
        p = t->toBase(p);
    }
    return nullptr;
}

[[noreturn]] void ThrowDestroyed(const Box* b);

void RegisterDynamicType(const std::type_info& t, const TypeInfo* info);
const TypeInfo* FindDynamicType(const std::type_info& t) noexcept;

// Pushes an engine object (alive, non-null): the cached userdata when there is one.
void PushEngineObject(lua_State* L, engine::Object* obj, const TypeInfo* type, void* ptr);
// Pushes a shared object (non-null), cached by its identity (the most-derived address).
void PushSharedObject(lua_State* L, std::shared_ptr<void> keep, const TypeInfo* type, void* ptr,
                      const void* identity);
// A new userdata box for a value of `type` with room for it after the box; returns that room.
// The caller constructs the value there and then sets box->ptr and box->destroyValue.
Box* NewValueBox(lua_State* L, const TypeInfo* type, std::size_t size, std::size_t align, void** storage);
// Same, for internal holders (no Lua type; only collected).
Box* NewHolder(lua_State* L, std::size_t size, std::size_t align, void** storage);

// Pushes t[path] for a dotted path, through metamethods, in protected mode; nil when missing.
// Returns false (and pushes the message) when a metamethod raised an error.
bool PushPath(lua_State* L, int tableIdx, std::string_view path);

// The message handler of every call from native code: turns the error into a string and keeps
// the traceback in the registry for TakeTraceback.
int MessageHandler(lua_State* L);
std::string TakeTraceback(lua_State* L);

// A printable form of any value that runs no script code.
std::string SafeToString(lua_State* L, int idx);

}  // namespace detail

// A type given from Lua: a registered type table, or a type name.
struct TypeArg {
    const TypeInfo* info = nullptr;  // null for a name that no registered type has
    std::string name;
};

// The remaining arguments of a call, for functions that take any number of them.
class VarArgs {
  public:
    VarArgs(lua_State* L, int first, int count) : L_(L), first_(first), count_(count) {}
    int size() const { return count_; }
    int index(int i) const { return first_ + i; }
    int type(int i) const { return lua_type(L_, first_ + i); }
    lua_State* state() const { return L_; }
    std::string ToString(int i) const { return detail::SafeToString(L_, first_ + i); }
    template <class T>
    decltype(auto) Get(int i) const;

  private:
    lua_State* L_;
    int first_;
    int count_;
};

}  // namespace jexlua
