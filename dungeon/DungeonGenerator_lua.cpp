/*
 * Lets scripts construct a DungeonGenerator and call Generate; the separate algorithm methods are
 * not bound.
 */
#include "dungeon/DungeonBindings.h"
#include "dungeon/DungeonGenerator.h"
#include "platform/lua/Binding.h"

namespace jex {

void RegisterDungeonGenerator(lua_State* L) {
    jexlua::Class<DungeonGenerator>(L, "DungeonGenerator")
        .Constructor<>()
        .Method<&DungeonGenerator::Generate>("Generate");
}

}  // namespace jex
