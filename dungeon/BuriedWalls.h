#pragma once
// The rule by which the floors drop rock that no one can see: a Wall cell whose eight neighbours are
// all Wall or beyond the map's edge.
#include <cstdint>
#include <vector>

#include "dungeon/Direction.h"
#include "dungeon/TileType.h"
#include "dungeon/Vector2Int.h"

namespace jex {

// The buried cells of a width x height floor, row by row; at(x, y) reads a cell inside it. The
// caller writes them afterwards, so that each cell is judged by the floor as it was.
template <class Read>
std::vector<Vector2Int> BuriedWalls(std::int32_t width, std::int32_t height, Read at) {
    std::vector<Vector2Int> buried;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            if (at(x, y) != TileType::Wall) continue;
            bool allWall = true;
            for (const auto& d : Direction::ALL) {
                const Vector2Int n = Vector2Int(x, y) + d;
                const bool inside = n.x >= 0 && n.y >= 0 && n.x < width && n.y < height;
                if (inside && at(n.x, n.y) != TileType::Wall) {
                    allWall = false;
                    break;
                }
            }
            if (allWall) buried.emplace_back(x, y);
        }
    return buried;
}

}  // namespace jex
