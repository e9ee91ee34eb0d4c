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

jexlua::RegistrationList WithDungeonBindings(jexlua::RegistrationList list) {
    const auto dungeon = DungeonBindList();
    list.insert(list.end(), dungeon.begin(), dungeon.end());
    return list;
}

}  // namespace jex
