#include "dungeon/DungeonBindings.h"

#include "dungeon/RoomGeneratorProd.h"

namespace jex {

jexlua::RegistrationList DungeonBindList() {
    static const jexlua::RegistrationList list = {
        &RegisterTileType,         &RegisterVector2Int, &RegisterGridTileType, &RegisterDungenonGrid,
        &RegisterDungeonGenerator, &RegisterNode,       &RegisterAStarGrid,    &RegisterAStar,
        &RegisterListNode,         &RegisterListString,
    };
    return list;
}

// The room-scatter generator is a component that templates may carry; scripts do not reach it.
engine::ComponentTypeList DungeonComponentTypes() {
    return {&RoomGeneratorProd::StaticType};
}

}  // namespace jex
