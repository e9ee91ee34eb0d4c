/*
 * Registers DungenonGrid for Lua as a class derived from Grid<TileType>, with its pool updates and
 * random draws. The calls go straight to the members except for UpdateBoxSlotsWaitingFor, whose
 * wrapper narrows what scripts may pass.
 */
#include <stdexcept>

#include "dungeon/DungenonGrid.h"
#include "dungeon/DungeonBindings.h"
#include "platform/lua/Binding.h"

namespace jex {

namespace {
// Pools are made only by the generators: scripts may ask for the square lattice (nil) alone.
void UpdateBoxSlotsWaitingFor(DungenonGrid& g, jexlua::LuaRef collect) {
    if (!collect.isNull())
        throw std::invalid_argument("box pools are made by the generators; scripts pass nil");
    // Still raises std::invalid_argument outside square mode, so a script calls SetSquare(true)
    // first.
    g.UpdateBoxSlotsWaitingFor(nullptr);
}
}  // namespace

void RegisterDungenonGrid(lua_State* L) {
    // The base type comes earlier in DungeonBindList than this class.
    jexlua::Class<DungenonGrid, Grid<TileType>>(L, "DungenonGrid")
        .Constructor<>()
        .Method<&DungenonGrid::SetSquare>("SetSquare")
        .Method<&UpdateBoxSlotsWaitingFor>("UpdateBoxSlotsWaitingFor")
        .Method<&DungenonGrid::UpdateEmptySlots>("UpdateEmptySlots")
        .Method<&DungenonGrid::RandomBoxSlots>("RandomBoxSlots")
        .Method<&DungenonGrid::RandomMonsterSlot>("RandomMonsterSlot")
        .Method<&DungenonGrid::RandomTeleportSlot>("RandomTeleportSlot")
        .Method<&DungenonGrid::RandomOneEmptySlot>("RandomOneEmptySlot")
        .Method<&DungenonGrid::RandomPassableSlot>("RandomPassableSlot")
        .Method<&DungenonGrid::RemoveExtraWalls>("RemoveExtraWalls");
}

}  // namespace jex
