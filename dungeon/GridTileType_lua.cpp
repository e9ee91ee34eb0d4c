/*
 * Binds the tile grid to Lua as GridTileType, so scripts can create, size, read and write one.
 * Tile values arrive as 64-bit integers and pass through TileTypeFromScript before the grid sees
 * them, which is why SetSize and SetItem have wrappers while the other members are bound directly.
 */
#include "dungeon/DungeonBindings.h"
#include "dungeon/Grid.h"
#include "dungeon/ScriptKinds.h"
#include "platform/lua/Binding.h"

namespace jex {

namespace {
using G = Grid<TileType>;
void SetSize(G& g, std::int32_t x, std::int32_t y, std::int64_t defaultValue) {
    g.SetSize(x, y, TileTypeFromScript(defaultValue));
}
// Virtual: a dungeon grid keeps its pools up to date.
void SetItem(G& g, std::int32_t x, std::int32_t y, std::int64_t value) {
    g.SetItem(x, y, TileTypeFromScript(value));
}
}  // namespace

void RegisterGridTileType(lua_State* L) {
    jexlua::Class<G>(L, "GridTileType")
        .Constructor<>()
        .Method<&SetSize>("SetSize")
        .Method<&G::Clear>("Clear")
        .Method<&G::GetItem>("GetItem")
        .Method<&SetItem>("SetItem")
        .Method<&G::IsInBounds>("IsInBounds")
        .Property<&G::Count>("Count")
        .Property<&G::SizeX>("SizeX")
        .Property<&G::SizeY>("SizeY");
}

}  // namespace jex
