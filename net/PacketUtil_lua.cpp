#include "net/NetBindings.h"
#include "net/PacketUtil.h"
#include "platform/lua/Binding.h"

namespace jex {

namespace {

// A table with one entry per asset of the bundle, or nil when the bundle cannot be loaded. An asset
// that is not text is false rather than nil, so that # and ipairs see every entry.
int GetAllProtoBytes(lua_State* L) {
    auto all = PacketUtil::GetAllProtoBytes(jexlua::Arg<std::string>::Get(L, 1));
    if (!all) {
        lua_pushnil(L);
        return 1;
    }
    lua_createtable(L, static_cast<int>(all->size()), 0);
    lua_Integer i = 0;
    for (const auto& bytes : *all) {
        if (bytes)
            lua_pushlstring(L, reinterpret_cast<const char*>(bytes->data()), bytes->size());
        else
            lua_pushboolean(L, 0);
        lua_rawseti(L, -2, ++i);
    }
    return 1;
}

}  // namespace

void RegisterPacketUtil(lua_State* L) {
    jexlua::Class<PacketUtil>(L, "PacketUtil")
        .Static<&PacketUtil::GetProtoBytes>("GetProtoBytes")
        .RawStatic<&jexlua::Protected<&GetAllProtoBytes>>("GetAllProtoBytes");
}

}  // namespace jex
