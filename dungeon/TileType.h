#pragma once
// The two cell-kind enumerations of the dungeon floors and the path-finding grids, 32-bit signed as
// scripts see them.
#include <cstdint>

namespace jex {

enum class TileType : std::int32_t {
    Empty = 0,
    Wall = 1,
    Hall = 2,
    Floor = 3,
    Door = 4,
    Item = 5,
    StairsUp = 6,
    StairsDown = 7,
};

enum class MetaType : std::int32_t {
    None = 0,
    Block = 1,
    Sea = 2,
};

// Whether an integer from outside (a script, stored data) names a value of the enumeration.
constexpr bool IsTileType(std::int64_t v) {
    return v >= 0 && v <= 7;
}
constexpr bool IsMetaType(std::int64_t v) {
    return v >= 0 && v <= 2;
}

}  // namespace jex
