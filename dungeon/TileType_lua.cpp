/*
 * Turns integers from scripts into TileType and MetaType values and gives Lua the TileType names.
 * The converters test the whole 64-bit value before narrowing it, so 4294967297 throws instead of
 * wrapping to 1 (Wall).
 */
#include <fmt/format.h>

#include <stdexcept>

#include "dungeon/DungeonBindings.h"
#include "dungeon/ScriptKinds.h"
#include "platform/lua/Binding.h"

namespace jex {

TileType TileTypeFromScript(std::int64_t v) {
    if (!IsTileType(v))
        throw std::invalid_argument(fmt::format("{0} is no TileType (0 Empty .. 7 StairsDown)", v));
    return static_cast<TileType>(v);
}

MetaType MetaTypeFromScript(std::int64_t v) {
    if (!IsMetaType(v))
        throw std::invalid_argument(fmt::format("{0} is no MetaType (0 None, 1 Block, 2 Sea)", v));
    return static_cast<MetaType>(v);
}

void RegisterTileType(lua_State* L) {
    // This table, the enumeration and the bound 7 in IsTileType change together: a kind 8 missing
    // from the bound would throw in TileTypeFromScript.
    jexlua::Enum<TileType>(L, "TileType",
                           {{"Empty", TileType::Empty},
                            {"Wall", TileType::Wall},
                            {"Hall", TileType::Hall},
                            {"Floor", TileType::Floor},
                            {"Door", TileType::Door},
                            {"Item", TileType::Item},
                            {"StairsUp", TileType::StairsUp},
                            {"StairsDown", TileType::StairsDown}});
}

}  // namespace jex
