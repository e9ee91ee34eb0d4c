/*
 * Turns native objects into Lua userdata and reports native failures as Lua errors. A value
 * reaches Lua as a Box carrying a type, a pointer and whatever keeps the target alive; its
 * metatable comes from the registry, which must already hold it. Engine and shared objects also
 * pass through a registry cache, so pushing the same object again can return the same userdata.
 * The rest walks dotted paths, captures tracebacks, words argument errors and converts type
 * arguments. Type records are shared by the process under a mutex, while metatables and the cache
 * belong to one Lua state.
 */
#include "platform/lua/LuaCore.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/lua/LuaFunction.h"
#include "platform/lua/LuaInternal.h"
#include "platform/lua/StackCheck.h"

namespace jexlua {

namespace detail {
// Ends the process, because a wrong stack count means later index arithmetic would read the wrong
// values.
void Unbalanced(const char* where, int expected, int actual) {
    std::fprintf(stderr, "Lua stack unbalanced in %s: %d values expected, %d found\n", where, expected,
                 actual);
    std::abort();
}
}  // namespace detail

namespace detail {
// The code here uses the addresses of these variables as raw table keys and does not read their
// values. Distinct variables have distinct addresses, so the keys collide neither with each other
// nor with a script's string keys. A separate copy per source file would have its own address, and
// lookups would miss.
const char kBoxTag = 0;
const char kCacheKey = 0;
const char kHolderMetaKey = 0;
const char kTracebackKey = 0;
const char kTypeKey = 0;
const char kMethodsKey = 0;
const char kGettersKey = 0;
const char kSettersKey = 0;
const char kStaticGettersKey = 0;
const char kStaticSettersKey = 0;
const char kIndexerKey = 0;
}  // namespace detail

// The result points into the record's own name, so it lasts only as long as that name is
// unchanged. A null record and an empty name give the same fallback text.
const char* TypeName(const TypeInfo* t) {
    return t && !t->name.empty() ? t->name.c_str() : "unregistered type";
}

// A component attached to a scene object goes by that object's name; a detached one falls through
// to its own.
const std::string& ObjectName(const engine::Object& o) {
    if (auto* c = dynamic_cast<const engine::Component*>(&o))
        if (const engine::SceneObject* owner = c->sceneObject()) return owner->name();
    return o.name();
}

// Names a box by its registered type instead of plain "userdata": a UI.Dialog passed for a string
// reads "string expected, got UI.Dialog". A box without a type counts as a native function.
std::string Expected(lua_State* L, int idx, std::string_view what) {
    std::string got;
    if (detail::Box* b = detail::ToBox(L, idx))
        got = b->type ? TypeName(b->type) : "native function";
    else
        got = luaL_typename(L, idx);
    return std::string(what) + " expected, got " + got;
}

void ThrowExpected(lua_State* L, int idx, std::string_view what) {
    throw ArgError(idx, Expected(L, idx, what));
}

BadArgument::BadArgument(std::string_view function, std::string_view argument, std::string_view expected,
                         std::string_view got)
    : LuaException("bad argument '" + std::string(argument) + "' to '" + std::string(function) + "' (" +
                   std::string(expected) + " expected, got " + std::string(got) + ")") {}

namespace detail {

// For callers that cannot go on without the handle: a reference cannot be null, so a missing
// handle throws here.
StateHandle& CheckedHandleOf(lua_State* L) {
    StateHandle* h = HandleOf(L);
    if (!h) throw std::logic_error("a Lua state that no LuaServer made");
    return *h;
}

void ThrowDestroyed(const Box* b) {
    throw LuaException(std::string("attempt to use a destroyed ") + TypeName(b->type));
}

namespace {

// Type records are process-wide, like the types themselves; registrations may run from any state.
std::mutex g_dynamicMutex;
// Callers must hold g_dynamicMutex while they use the returned map. Being a local static, it is
// built on first use, so registrations during static initialization find it ready.
std::unordered_map<std::type_index, const TypeInfo*>& DynamicTypes() {
    static std::unordered_map<std::type_index, const TypeInfo*> m;
    return m;
}

// Leaves the metatable of `type`, or of its nearest base registered in this state, on the stack,
// adjusting type and ptr to it.
bool PushMetatable(lua_State* L, const TypeInfo*& type, void*& ptr) {
    // Works on a copy, so that type and ptr change only together and only on success; on failure
    // both keep the caller's values and the stack is as before.
    void* p = ptr;
    for (const TypeInfo* t = type; t; t = t->base) {
        if (lua_rawgetp(L, LUA_REGISTRYINDEX, &t->metaKey) == LUA_TTABLE) {
            type = t;
            ptr = p;
            return true;
        }
        // rawgetp pushes a value even when the key is absent, so each miss must be popped before
        // the next base is tried.
        lua_pop(L, 1);
        if (!t->toBase) break;
        // The pointer moves with the type, since a base subobject may lie at another address than
        // the derived object. Without a conversion the walk must stop.
        p = t->toBase(p);
    }
    return false;
}

[[noreturn]] void ThrowUnregistered(const TypeInfo* type) {
    throw std::runtime_error(std::string("no Lua type is registered for ") + TypeName(type));
}

void CheckStack(lua_State* L, int n) {
    if (!lua_checkstack(L, n)) throw std::runtime_error("Lua stack overflow");
}

}  // namespace

void RegisterDynamicType(const std::type_info& t, const TypeInfo* info) {
    std::lock_guard lock(g_dynamicMutex);
    // Registering the same C++ type again replaces its record.
    DynamicTypes()[std::type_index(t)] = info;
}

const TypeInfo* FindDynamicType(const std::type_info& t) noexcept {
    std::lock_guard lock(g_dynamicMutex);
    auto& m = DynamicTypes();
    auto it = m.find(std::type_index(t));
    return it == m.end() ? nullptr : it->second;
}

// Pushes exactly one userdata. While it works, top + 1 holds the metatable and top + 2 the cache;
// the result finally takes the metatable's slot and settop drops the rest.
void PushEngineObject(lua_State* L, engine::Object* obj, const TypeInfo* type, void* ptr) {
    CheckStack(L, 5);
    const int top = lua_gettop(L);
    if (!PushMetatable(L, type, ptr)) ThrowUnregistered(type);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kCacheKey);
    const auto id = static_cast<lua_Integer>(obj->instanceId());
    engine::ObjectHandle* handle = obj->handle().get();
    if (lua_rawgeti(L, top + 2, id) == LUA_TUSERDATA) {
        Box* b = ToBox(L, -1);
        // An id match alone is not enough: the cached box must also have the type resolved just
        // now and the same handle. Otherwise a new box replaces the cache entry, and BoxEq still
        // finds two boxes on one handle equal.
        if (b && b->type == type && b->handle == handle) {
            lua_replace(L, top + 1);
            lua_settop(L, top + 1);
            return;
        }
    }
    lua_pop(L, 1);
    Box* b = new (lua_newuserdatauv(L, sizeof(Box), 0)) Box();
    b->type = type;
    b->ptr = ptr;
    b->handle = handle;
    // Shares ownership of the handle, not of the engine object. The object may be destroyed while
    // scripts hold the box; the handle then remains, and its null ptr tells them so.
    b->keep = obj->handle();
    lua_pushvalue(L, top + 1);
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_rawseti(L, top + 2, id);
    lua_replace(L, top + 1);
    lua_settop(L, top + 1);
}

// Follows the slot layout of PushEngineObject, but the box owns the object itself through keep.
// The cache key is the identity pointer as light userdata, which cannot clash with the integer ids
// of engine objects.
void PushSharedObject(lua_State* L, std::shared_ptr<void> keep, const TypeInfo* type, void* ptr,
                      const void* identity) {
    CheckStack(L, 5);
    const int top = lua_gettop(L);
    if (!PushMetatable(L, type, ptr)) ThrowUnregistered(type);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kCacheKey);
    if (lua_rawgetp(L, top + 2, identity) == LUA_TUSERDATA) {
        Box* b = ToBox(L, -1);
        // One identity can be pushed as different types or with a different adjusted pointer, so
        // both must match before the userdata is reused. On a hit the passed keep is simply
        // released on return.
        if (b && b->type == type && b->ptr == ptr && b->shared()) {
            lua_replace(L, top + 1);
            lua_settop(L, top + 1);
            return;
        }
    }
    lua_pop(L, 1);
    Box* b = new (lua_newuserdatauv(L, sizeof(Box), 0)) Box();
    b->type = type;
    b->ptr = ptr;
    b->keep = std::move(keep);
    lua_pushvalue(L, top + 1);
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, top + 2, identity);
    lua_replace(L, top + 1);
    lua_settop(L, top + 1);
}

namespace {
Box* NewBoxWithRoom(lua_State* L, std::size_t size, std::size_t align, void** storage) {
    // Reaching an aligned address takes at most align - 1 bytes of padding, so one extra align is
    // enough for over-aligned types.
    std::size_t room = sizeof(Box) + size + (align > alignof(std::max_align_t) ? align : 0);
    auto* mem = static_cast<char*>(lua_newuserdatauv(L, room, 0));
    Box* b = new (mem) Box();
    std::size_t at = sizeof(Box);
    auto addr = reinterpret_cast<std::uintptr_t>(mem) + at;
    // For example, with align 32 and an address of 40 after the Box, 40 % 32 is 8, so at grows by
    // 24 and the value starts at 64.
    if (addr % align) at += align - addr % align;
    *storage = mem + at;
    return b;
}
}  // namespace

// Leaves a box with room for a value on the stack; constructing that value in storage is left to
// the caller, and ptr and destroyValue are not set here. There is no fallback to a base metatable,
// as there is for objects pushed by pointer.
Box* NewValueBox(lua_State* L, const TypeInfo* type, std::size_t size, std::size_t align, void** storage) {
    CheckStack(L, 3);
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &type->metaKey) != LUA_TTABLE) {
        lua_pop(L, 1);
        ThrowUnregistered(type);
    }
    Box* b = NewBoxWithRoom(L, size, align, storage);
    b->type = type;
    // Puts the box below the metatable, which setmetatable then pops, so only the box remains.
    lua_insert(L, -2);
    lua_setmetatable(L, -2);
    return b;
}

// Makes a box that is given no type; the naming functions call a box with a null type a "native
// function". The holder metatable must be in the registry before the first call.
Box* NewHolder(lua_State* L, std::size_t size, std::size_t align, void** storage) {
    CheckStack(L, 3);
    Box* b = NewBoxWithRoom(L, size, align, storage);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kHolderMetaKey);
    lua_setmetatable(L, -2);
    return b;
}

int BoxGc(lua_State* L) {
    Box* b = ToBox(L, 1);
    if (!b) return 0;
    auto destroy = b->destroyValue;
    void* p = b->ptr;
    // Tag and destroyValue are cleared before destroy runs, so a destructor that re-enters Lua
    // finds no value left here to destroy twice. The value goes before the Box, whose memory Lua
    // frees itself.
    b->tag = nullptr;
    b->destroyValue = nullptr;
    if (destroy && p) destroy(p);
    b->~Box();
    return 0;
}

int BoxEq(lua_State* L) {
    Box* a = ToBox(L, 1);
    Box* b = ToBox(L, 2);
    // Engine objects compare by handle, so two boxes of one destroyed object stay equal. Others
    // compare by address, and a null pointer equals nothing, not even itself.
    bool eq = a && b && (a->handle ? a->handle == b->handle : a->ptr && a->ptr == b->ptr);
    lua_pushboolean(L, eq);
    return 1;
}

int BoxToString(lua_State* L) {
    Box* b = ToBox(L, 1);
    if (!b) {
        lua_pushstring(L, luaL_typename(L, 1));
        return 1;
    }
    if (b->handle) {
        if (!b->handle->ptr)
            lua_pushliteral(L, "null");
        else
            lua_pushfstring(L, "%s (%s)", ObjectName(*b->handle->ptr).c_str(), TypeName(b->type));
        return 1;
    }
    lua_pushfstring(L, "%s: %p", b->type ? TypeName(b->type) : "native function", b->ptr);
    return 1;
}

namespace {
// Takes (start, path) and follows each dotted key with gettable, so metatables such as those of
// static properties apply. "UI.Dialog" reads start["UI"], then ["Dialog"]; an empty path returns
// start itself.
int WalkPath(lua_State* L) {
    std::size_t len = 0;
    const char* path = lua_tolstring(L, 2, &len);
    const char* end = path + len;
    constexpr int kAt = 3;  // the value the walk has reached, above the two arguments
    lua_pushvalue(L, 1);
    while (path < end) {
        const char* dot = path;
        while (dot < end && *dot != '.') ++dot;
        int t = lua_type(L, kAt);
        // Only the value about to be indexed is checked. A missing step gives nil instead of an
        // error, while the last value may be of any type.
        if (t != LUA_TTABLE && t != LUA_TUSERDATA) {
            lua_pushnil(L);
            lua_replace(L, kAt);
            return 1;
        }
        lua_pushlstring(L, path, static_cast<std::size_t>(dot - path));
        lua_gettable(L, kAt);
        lua_replace(L, kAt);
        path = dot < end ? dot + 1 : end;
    }
    return 1;
}
}  // namespace

bool PushPath(lua_State* L, int tableIdx, std::string_view path) {
    // The pushes below would shift a relative index.
    tableIdx = lua_absindex(L, tableIdx);
    CheckStack(L, 4);
    lua_pushcfunction(L, Balanced<WalkPath>);
    lua_pushvalue(L, tableIdx);
    lua_pushlstring(L, path.data(), path.size());
    // The walk may run __index metamethods that raise, hence the protected call. One value is left
    // either way: the result on true, the error on false. A path that leads nowhere is true with
    // nil.
    return lua_pcall(L, 2, 1, 0) == LUA_OK;
}

// Message handler for a protected call: it runs before the stack unwinds, while the failing frames
// can still be listed. It can return only the message, so the traceback waits in the registry for
// TakeTraceback.
int MessageHandler(lua_State* L) {
    if (lua_type(L, 1) != LUA_TSTRING) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) {
            lua_replace(L, 1);
        } else {
            lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
            lua_replace(L, 1);
        }
    }
    // Also drops a non-string result that __tostring may have left.
    lua_settop(L, 1);
    // Level 1 leaves this handler out of the trace.
    luaL_traceback(L, L, nullptr, 1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kTracebackKey);
    lua_pushvalue(L, 1);  // the message, as the result above the argument
    return 1;
}

std::string TakeTraceback(lua_State* L) {
    std::string out;
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kTracebackKey) == LUA_TSTRING) {
        std::size_t len = 0;
        const char* s = lua_tolstring(L, -1, &len);
        out.assign(s, len);
    }
    lua_pop(L, 1);
    // Clears the slot, so that a later error that skips the handler, as running out of memory
    // does, is not reported with this trace. With nothing stored the result is empty.
    lua_pushnil(L);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kTracebackKey);
    return out;
}

// Returns the position prefix of a message's first line, or an empty string. In "a.lua:12: oops"
// the colon at 5 is followed by digits up to 8, where the second colon stands; with the space, the
// first 10 characters are returned. A colon without digits and a closing colon, as in a drive
// letter, is passed over.
std::string SourceOf(const std::string& m) {
    for (std::size_t i = 0; i < m.size() && m[i] != '\n'; ++i) {
        if (m[i] != ':') continue;
        std::size_t j = i + 1;
        while (j < m.size() && std::isdigit(static_cast<unsigned char>(m[j]))) ++j;
        if (j > i + 1 && j < m.size() && m[j] == ':') {
            std::size_t end = j + 1;
            if (end < m.size() && m[end] == ' ') ++end;
            return m.substr(0, end);
        }
    }
    return {};
}

// Runs no __tostring metamethod, so no script code can run or fail while a value is being
// described. Leaves the stack as it found it.
std::string SafeToString(lua_State* L, int idx) {
    idx = lua_absindex(L, idx);
    switch (lua_type(L, idx)) {
        case LUA_TNONE:
        case LUA_TNIL:
            return "nil";
        case LUA_TBOOLEAN:
            return lua_toboolean(L, idx) ? "true" : "false";
        case LUA_TNUMBER:
        case LUA_TSTRING: {
            lua_pushvalue(L, idx);  // tolstring turns a number into a string in place
            std::size_t len = 0;
            const char* s = lua_tolstring(L, -1, &len);
            std::string out(s, len);
            lua_pop(L, 1);
            return out;
        }
        case LUA_TUSERDATA:
            if (Box* b = ToBox(L, idx)) {
                if (b->handle) return b->handle->ptr ? ObjectName(*b->handle->ptr) : "null";
                char buf[32];
                std::snprintf(buf, sizeof buf, ": %p", b->ptr);
                return std::string(b->type ? TypeName(b->type) : "native function") + buf;
            }
            [[fallthrough]];
        default: {
            char buf[32];
            std::snprintf(buf, sizeof buf, ": %p", lua_topointer(L, idx));
            return std::string(luaL_typename(L, idx)) + buf;
        }
    }
}

// Recognizes both an instance, by its box, and a type table, by the record its metatable keeps
// under kTypeKey; anything else gets Lua's type name.
const char* OwnerName(lua_State* L, int idx) {
    if (Box* b = ToBox(L, idx)) return TypeName(b->type);
    if (lua_getmetatable(L, idx)) {
        const TypeInfo* t = nullptr;
        if (lua_rawgetp(L, -1, &kTypeKey) == LUA_TLIGHTUSERDATA)
            t = static_cast<const TypeInfo*>(lua_touserdata(L, -1));
        lua_pop(L, 2);
        if (t) return TypeName(t);
    }
    return luaL_typename(L, idx);
}

namespace {
// The full name of the running registered function (its upvalue, see SetFunction), or null.
const char* RegisteredName(lua_State* L) {
    return lua_type(L, lua_upvalueindex(1)) == LUA_TSTRING ? lua_tostring(L, lua_upvalueindex(1)) : nullptr;
}

// luaL_argerror with the registered name: Lua's own name of the call is "?" for a function called
// from C (a constructor through its type table, pcall(f, ...)) and only the last key otherwise.
int RaiseArgError(lua_State* L, int arg, const char* message) {
    const char* name = RegisteredName(L);
    if (!name) return luaL_argerror(L, arg, message);
    lua_Debug ar;
    if (lua_getstack(L, 0, &ar) && lua_getinfo(L, "n", &ar) && ar.namewhat &&
        std::string_view(ar.namewhat) == "method") {
        // Called as obj:f(...): the object is not counted, as Lua counts.
        if (--arg == 0) return luaL_error(L, "calling '%s' on bad self (%s)", name, message);
    }
    return luaL_error(L, "bad argument #%d to '%s' (%s)", arg, name, message);
}
}  // namespace

// Expects the message on top of the stack and does not return. It keeps only raw pointers into Lua
// strings, because lua_error may leave by a jump that runs no destructors.
int RaiseError(lua_State* L, int arg, Site site) {
    if (site == Site::Set && arg > 0) {
        // The value of a property assignment, (object, key, value): name the property.
        const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "[]";
        lua_pushfstring(L, "invalid value for %s.%s (%s)", OwnerName(L, 1), key, lua_tostring(L, -1));
        // The old message is removed only after the new one has been formatted from it, since it
        // must stay on the stack while its text is read.
        lua_remove(L, -2);
    } else if (arg > 0) {
        return RaiseArgError(L, arg, lua_tostring(L, -1));
    }
    // Puts the caller's source position in front of the message. The argument branch has already
    // left by then, as luaL_error adds the position itself.
    luaL_where(L, 1);
    lua_insert(L, -2);
    lua_concat(L, 2);
    return lua_error(L);
}

// Lists all n arguments, including the object of a method call, for example "no overload of
// 'UI.Dialog.SetText' takes (UI.Dialog, number)".
void NoOverload(lua_State* L, int n) {
    lua_Debug ar;
    std::string name = "?";
    if (const char* registered = RegisteredName(L))
        name = registered;
    else if (lua_getstack(L, 0, &ar) && lua_getinfo(L, "n", &ar) && ar.name)
        name = ar.name;
    std::string args;
    for (int i = 1; i <= n; ++i) {
        if (i > 1) args += ", ";
        Box* b = ToBox(L, i);
        args += b ? (b->type ? TypeName(b->type) : "native function") : luaL_typename(L, i);
    }
    throw LuaException("no overload of '" + name + "' takes (" + args + ")");
}

}  // namespace detail

// ---- TypeArg ------------------------------------------------------------------------------------

int Stack<TypeArg>::Push(lua_State* L, const TypeArg& t) {
    // A type registered in this state goes to Lua as its type table; otherwise the nil just read
    // is popped and the name is pushed, so exactly one value results.
    if (t.info && lua_rawgetp(L, LUA_REGISTRYINDEX, &t.info->tableKey) == LUA_TTABLE) return 1;
    if (t.info) lua_pop(L, 1);
    lua_pushlstring(L, t.name.data(), t.name.size());
    return 1;
}

// Accepts a name or a type table. An unknown name is no error: it returns with a null info, so
// callers must check info before using it.
TypeArg Stack<TypeArg>::Get(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TSTRING) {
        TypeArg t;
        t.name = lua_tostring(L, idx);
        auto& types = detail::CheckedHandleOf(L).typesByName;
        if (auto it = types.find(t.name); it != types.end()) t.info = it->second;
        return t;
    }
    if (lua_type(L, idx) == LUA_TTABLE && lua_getmetatable(L, idx)) {
        const TypeInfo* info = nullptr;
        if (lua_rawgetp(L, -1, &detail::kTypeKey) == LUA_TLIGHTUSERDATA)
            info = static_cast<const TypeInfo*>(lua_touserdata(L, -1));
        // Removes the key's value and the metatable together, before either outcome.
        lua_pop(L, 2);
        if (info) return TypeArg{info, info->name};
    }
    ThrowExpected(L, idx, "type");
}

// Accepts any string, known as a type or not, just as Get does, so overload choice and conversion
// agree on names.
bool Stack<TypeArg>::Is(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TSTRING) return true;
    if (lua_type(L, idx) != LUA_TTABLE || !lua_getmetatable(L, idx)) return false;
    bool is = lua_rawgetp(L, -1, &detail::kTypeKey) == LUA_TLIGHTUSERDATA;
    lua_pop(L, 2);
    return is;
}

}  // namespace jexlua
