#include "dungeon/DungeonBindings.h"

namespace jex {

jexlua::RegistrationList DungeonBindList() {
    static const jexlua::RegistrationList list = {
        &RegisterTileType,         &RegisterVector2Int, &RegisterGridTileType, &RegisterDungenonGrid,
        &RegisterDungeonGenerator, &RegisterNode,       &RegisterAStarGrid,    &RegisterAStar,
        &RegisterListNode,         &RegisterListString,
    };
    return list;
}

}  // namespace jex
