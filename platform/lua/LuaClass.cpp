/*
 * Builds the Lua side of a bound C++ type and answers member access on it. BeginClass makes a
 * metatable for the type's objects, holding tables of methods, getters and setters, and a type
 * table under a dotted global name, whose own metatable holds the static getters and setters. Both
 * are kept in the registry under addresses inside the TypeInfo, which is how a lookup reaches a
 * base type. The access closures have the same member tables as upvalues, so a member added later
 * is seen without rebuilding them. Reads try the type's own tables first and then walk
 * TypeInfo::base.
 */
#include "platform/lua/LuaClass.h"

#include "platform/lua/StackCheck.h"

#include <stdexcept>

#include "platform/lua/LuaInternal.h"

namespace jexlua::detail {

namespace {

// Upvalue n of the closure now running, so the number has to match the order in which BeginClass
// pushed the upvalues.
const TypeInfo* InfoUpvalue(lua_State* L, int n) {
    return static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(n)));
}

// Calls the getter or setter on top of the stack with the stack as __index / __newindex got it.
int CallAccessor(lua_State* L, int top) {
    // The accessor is called as a plain C function inside the current frame, which saves a Lua
    // call. It therefore sees the upvalues of the metamethod, not its own, and must not rely on
    // any. The settop drops the leftovers of the lookup, so the accessor finds its arguments from
    // index 1.
    lua_CFunction f = lua_tocfunction(L, -1);
    lua_settop(L, top);
    return f(L);
}

// Looks `key` (at 2) up in a base type's instance table `which` (methods, getters, setters);
// leaves the value on the stack when found.
bool FindInBase(lua_State* L, const TypeInfo* base, const char* which, bool indexer) {
    for (const TypeInfo* b = base; b; b = b->base) {
        // A base that is not registered in this state is skipped, and the walk goes on to its own
        // base.
        if (lua_rawgetp(L, LUA_REGISTRYINDEX, &b->metaKey) != LUA_TTABLE) {
            lua_pop(L, 1);
            continue;
        }
        lua_rawgetp(L, -1, which);
        // The indexer sits in the same table under an address key, so no member name can collide
        // with it.
        if (indexer) {
            lua_rawgetp(L, -1, &kIndexerKey);
        } else {
            lua_pushvalue(L, 2);
            lua_rawget(L, -2);
        }
        if (!lua_isnil(L, -1)) {
            // The stack holds metatable, member table, value. Moving the value into the
            // metatable's slot and popping the table leaves just the value, as the callers expect.
            lua_replace(L, -3);
            lua_pop(L, 1);
            return true;
        }
        lua_pop(L, 3);
    }
    return false;
}

// (object, key); upvalues: methods, getters, TypeInfo.
int InstanceIndex(lua_State* L) {
    // Own members come first, methods before getters. The raw lookups run no metamethods.
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(2)) == LUA_TFUNCTION) return CallAccessor(L, 2);
    lua_settop(L, 2);
    const TypeInfo* info = InfoUpvalue(L, 3);
    // lua_type tells 1 from "1": obj[1] goes to the indexer, while obj["1"] is looked up as a
    // member name.
    if (lua_type(L, 2) != LUA_TSTRING) {
        if (lua_rawgetp(L, lua_upvalueindex(2), &kIndexerKey) == LUA_TFUNCTION ||
            (lua_pop(L, 1), FindInBase(L, info->base, &kGettersKey, true)))
            return CallAccessor(L, 2);
        // No result reads as nil in Lua, so an unknown member is not an error on reading, unlike
        // on writing.
        return 0;
    }
    // Inherited members are remembered in this type's tables once found.
    if (FindInBase(L, info->base, &kMethodsKey, false)) {
        // Once copied, the next access ends at the first lookup. Names that are not found are not
        // remembered and walk the chain again.
        lua_pushvalue(L, 2);
        lua_pushvalue(L, -2);
        lua_rawset(L, lua_upvalueindex(1));
        return 1;
    }
    if (FindInBase(L, info->base, &kGettersKey, false)) {
        lua_pushvalue(L, 2);
        lua_pushvalue(L, -2);
        lua_rawset(L, lua_upvalueindex(2));
        return CallAccessor(L, 2);
    }
    return 0;
}

// (object, key, value); upvalues: setters, getters, TypeInfo.
int InstanceNewIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TFUNCTION) return CallAccessor(L, 3);
    lua_settop(L, 3);
    const TypeInfo* info = InfoUpvalue(L, 3);
    if (lua_type(L, 2) != LUA_TSTRING) {
        if (lua_rawgetp(L, lua_upvalueindex(1), &kIndexerKey) == LUA_TFUNCTION ||
            (lua_pop(L, 1), FindInBase(L, info->base, &kSettersKey, true)))
            return CallAccessor(L, 3);
        return luaL_error(L, "%s cannot be indexed with a %s", TypeName(info), luaL_typename(L, 2));
    }
    // Inherited setters are remembered in the same way as inherited getters.
    if (FindInBase(L, info->base, &kSettersKey, false)) {
        lua_pushvalue(L, 2);
        lua_pushvalue(L, -2);
        lua_rawset(L, lua_upvalueindex(1));
        return CallAccessor(L, 3);
    }
    lua_pushvalue(L, 2);
    // Reached only when no setter exists. A getter under this name, own or inherited, makes the
    // error "read-only"; otherwise the name is reported as unknown. The pop removes the nil before
    // the base search.
    bool readable = lua_rawget(L, lua_upvalueindex(2)) != LUA_TNIL ||
                    (lua_pop(L, 1), FindInBase(L, info->base, &kGettersKey, false));
    if (readable) return luaL_error(L, "%s.%s is read-only", TypeName(info), lua_tostring(L, 2));
    return luaL_error(L, "%s has no field or property '%s'", TypeName(info), lua_tostring(L, 2));
}

// Static members of base types, through the base type tables: 1 with a value on the stack,
// 2 with a static getter on it, 0 when there is none.
int FindStaticInBase(lua_State* L, const TypeInfo* base) {
    for (const TypeInfo* b = base; b; b = b->base) {
        if (lua_rawgetp(L, LUA_REGISTRYINDEX, &b->tableKey) != LUA_TTABLE) {
            lua_pop(L, 1);
            continue;
        }
        lua_pushvalue(L, 2);
        // A raw read, so the base table's own __index does not run and this loop alone controls
        // the walk.
        if (lua_rawget(L, -2) != LUA_TNIL) {
            lua_remove(L, -2);
            return 1;
        }
        lua_pop(L, 1);
        // Static getters live in the type table's metatable, not in the table itself, so that they
        // are run and not returned as functions.
        if (lua_getmetatable(L, -1)) {
            lua_rawgetp(L, -1, &kStaticGettersKey);
            lua_pushvalue(L, 2);
            if (lua_rawget(L, -2) == LUA_TFUNCTION) {
                // Puts the getter in the type table's slot, then drops the metatable and the
                // getter table above it.
                lua_replace(L, -4);
                lua_pop(L, 2);
                return 2;
            }
            lua_pop(L, 3);
        }
        lua_pop(L, 1);
    }
    return 0;
}

// (type table, key); upvalues: static getters, TypeInfo.
int StaticIndex(lua_State* L) {
    // Lua gets here only for keys absent from the type table, so plain static functions are served
    // without this call.
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TFUNCTION) return CallAccessor(L, 2);
    lua_settop(L, 2);
    switch (FindStaticInBase(L, InfoUpvalue(L, 2)->base)) {
        case 1:
            return 1;
        case 2:
            return CallAccessor(L, 2);
        default:
            return 0;
    }
}

// (type table, key, value); upvalues: static setters, static getters, TypeInfo.
int StaticNewIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TFUNCTION) return CallAccessor(L, 3);
    lua_settop(L, 3);
    lua_pushvalue(L, 2);
    // A static getter without a setter marks a read-only property; without this check the rawset
    // below would store a field that hides the getter.
    if (lua_rawget(L, lua_upvalueindex(2)) != LUA_TNIL)
        return luaL_error(L, "%s.%s is read-only", TypeName(InfoUpvalue(L, 3)), lua_tostring(L, 2));
    lua_settop(L, 3);
    lua_rawset(L, 1);  // scripts may add their own fields to a type table
    return 0;
}

// T(...) is T.New(...).
int TypeCall(lua_State* L) {
    lua_pushliteral(L, "New");
    // The raw lookup ignores base types, so a derived type without its own New cannot be
    // constructed through its base's.
    if (lua_rawget(L, 1) != LUA_TFUNCTION) return luaL_error(L, "%s has no constructor", OwnerName(L, 1));
    // New takes the type table's place at index 1. For T(3, 4) the stack becomes New, 3, 4, and
    // the top of 3 minus 1 gives two arguments.
    lua_replace(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// The function is pushed before table is used, so table has to be an absolute index.
void SetField(lua_State* L, int table, const char* name, lua_CFunction f) {
    lua_pushcfunction(L, f);
    lua_setfield(L, table, name);
}

}  // namespace

// Walks a dotted path from the globals, creating missing tables, and leaves the last one on the
// stack. Raw access keeps type tables along the path from running their metamethods. A failure
// removes what was pushed, though tables already created for earlier parts stay.
void PushNamespace(lua_State* L, std::string_view path) {
    if (path.empty()) throw std::invalid_argument("empty Lua name");
    lua_pushglobaltable(L);
    std::size_t at = 0;
    // The <= is what catches a trailing dot: for "A." the second round starts at 2, equal to the
    // size, and finds an empty part. For "Engine.Time" it ends at 12, past the size of 11.
    while (at <= path.size()) {
        std::size_t dot = path.find('.', at);
        if (dot == std::string_view::npos) dot = path.size();
        std::string_view part = path.substr(at, dot - at);
        if (part.empty()) {
            lua_pop(L, 1);
            throw std::invalid_argument("bad Lua name '" + std::string(path) + "'");
        }
        lua_pushlstring(L, part.data(), part.size());
        int t = lua_rawget(L, -2);
        if (t == LUA_TNIL) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushlstring(L, part.data(), part.size());
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        } else if (t != LUA_TTABLE) {
            lua_pop(L, 2);
            throw std::invalid_argument("cannot register '" + std::string(path) + "': '" + std::string(part) +
                                        "' is a " + lua_typename(L, t));
        }
        // Drops the parent, so only one table is held at a time.
        lua_remove(L, -2);
        at = dot + 1;
    }
}

// Creates or reopens a type and leaves seven tables on the stack: metatable, methods, getters,
// setters, type table, static getters, static setters. The state keeps the address of info in the
// registry, in closures and in typesByName, so info must neither move nor die while the state is
// in use.
void BeginClass(lua_State* L, TypeInfo& info, std::string_view name, const TypeInfo* base,
                void* (*toBase)(void*), bool engineObject, const std::type_info* dynamicType) {
    if (!lua_checkstack(L, 16)) throw std::runtime_error("Lua stack overflow");
    auto& handle = CheckedHandleOf(L);
    info.name = std::string(name);
    info.base = base;
    info.toBase = toBase;
    info.engineObject = engineObject;
    if (dynamicType) RegisterDynamicType(*dynamicType, &info);
    handle.typesByName[info.name] = &info;

    const int top = lua_gettop(L);
    void* infoPtr = &info;
    // A type registered before keeps its metatable, so objects that already exist gain the members
    // added this time.
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &info.metaKey) == LUA_TTABLE) {
        lua_rawgetp(L, top + 1, &kMethodsKey);
        lua_rawgetp(L, top + 1, &kGettersKey);
        lua_rawgetp(L, top + 1, &kSettersKey);
    } else {
        lua_pop(L, 1);
        lua_createtable(L, 0, 16);  // metatable
        lua_newtable(L);            // methods
        lua_newtable(L);            // getters
        lua_newtable(L);            // setters
        const int mt = top + 1;
        lua_pushvalue(L, top + 2);
        lua_rawsetp(L, mt, &kMethodsKey);
        lua_pushvalue(L, top + 3);
        lua_rawsetp(L, mt, &kGettersKey);
        lua_pushvalue(L, top + 4);
        lua_rawsetp(L, mt, &kSettersKey);
        lua_pushlightuserdata(L, infoPtr);
        lua_rawsetp(L, mt, &kTypeKey);
        lua_pushstring(L, info.name.c_str());
        lua_setfield(L, mt, "__name");
        // The upvalue order here has to match what InstanceIndex reads; the same holds for the
        // other closures below.
        lua_pushvalue(L, top + 2);
        lua_pushvalue(L, top + 3);
        lua_pushlightuserdata(L, infoPtr);
        lua_pushcclosure(L, Balanced<InstanceIndex>, 3);
        lua_setfield(L, mt, "__index");
        lua_pushvalue(L, top + 4);
        lua_pushvalue(L, top + 3);
        lua_pushlightuserdata(L, infoPtr);
        lua_pushcclosure(L, Balanced<InstanceNewIndex>, 3);
        lua_setfield(L, mt, "__newindex");
        SetField(L, mt, "__gc", BoxGc);
        SetField(L, mt, "__eq", BoxEq);
        SetField(L, mt, "__tostring", BoxToString);
        lua_pushvalue(L, mt);
        lua_rawsetp(L, LUA_REGISTRYINDEX, &info.metaKey);
    }

    PushNamespace(L, name);
    const int tt = top + 5;
    bool ours = false;
    if (lua_getmetatable(L, tt)) {
        // The table counts as this type's only if its metatable carries the same TypeInfo address.
        // A plain table, such as one created for a longer name, keeps its entries and is given the
        // metatable below.
        ours = lua_rawgetp(L, -1, &kTypeKey) == LUA_TLIGHTUSERDATA && lua_touserdata(L, -1) == infoPtr;
        lua_pop(L, 1);
        if (ours) {
            lua_rawgetp(L, -1, &kStaticGettersKey);
            lua_rawgetp(L, -2, &kStaticSettersKey);
            // Removes the metatable, so that both paths end with the static tables directly above
            // the type table.
            lua_remove(L, -3);
        } else {
            lua_pop(L, 1);
        }
    }
    if (!ours) {
        lua_createtable(L, 0, 8);  // the type table's metatable
        lua_newtable(L);           // static getters
        lua_newtable(L);           // static setters
        const int tmt = top + 6;
        lua_pushlightuserdata(L, infoPtr);
        lua_rawsetp(L, tmt, &kTypeKey);
        lua_pushvalue(L, top + 7);
        lua_rawsetp(L, tmt, &kStaticGettersKey);
        lua_pushvalue(L, top + 8);
        lua_rawsetp(L, tmt, &kStaticSettersKey);
        lua_pushvalue(L, top + 7);
        lua_pushlightuserdata(L, infoPtr);
        lua_pushcclosure(L, Balanced<StaticIndex>, 2);
        lua_setfield(L, tmt, "__index");
        lua_pushvalue(L, top + 8);
        lua_pushvalue(L, top + 7);
        lua_pushlightuserdata(L, infoPtr);
        lua_pushcclosure(L, Balanced<StaticNewIndex>, 3);
        lua_setfield(L, tmt, "__newindex");
        SetField(L, tmt, "__call", TypeCall);
        lua_pushvalue(L, tmt);
        lua_setmetatable(L, tt);
        lua_remove(L, tmt);
    }
    lua_pushvalue(L, tt);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &info.tableKey);
}

// The function gets its script name as upvalue 1: "Engine.Input.GetTouch" for a member, but just
// "Engine.Vector2" for New, since scripts construct by calling the type. The raw write bypasses
// StaticNewIndex, and table must be an absolute index.
void SetFunction(lua_State* L, int table, const char* name, lua_CFunction f, const TypeInfo& owner) {
    lua_pushstring(L, name);
    if (std::string_view(name) == "New")
        lua_pushstring(L, owner.name.c_str());
    else
        lua_pushfstring(L, "%s.%s", owner.name.c_str(), name);
    lua_pushcclosure(L, f, 1);
    lua_rawset(L, table);
}

void SetIndexer(lua_State* L, int table, lua_CFunction f) {
    lua_pushcfunction(L, f);
    lua_rawsetp(L, table, &kIndexerKey);
}

// Guards the entries that member access, collection and type naming rest on. __eq and __tostring
// are not in the list, so a type may supply its own in place of BoxEq and BoxToString.
void CheckMetaName(const char* name) {
    static const char* const reserved[] = {"__index", "__newindex",  "__gc",
                                           "__name",  "__metatable", "__mode"};
    for (const char* r : reserved)
        if (std::string_view(name) == r)
            throw std::invalid_argument(std::string(name) + " belongs to the binding layer");
}

}  // namespace jexlua::detail
