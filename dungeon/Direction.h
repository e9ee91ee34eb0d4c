#pragma once
// The neighbour offset tables and the arc test over the ring ALL.
#include <array>
#include <span>

#include "dungeon/Vector2Int.h"

namespace jex {

class Direction {
  public:
    // Left, up, right, down: also the order of the random walk's direction chances.
    static constexpr std::array<Vector2Int, 4> CARDINAL{{{-1, 0}, {0, -1}, {1, 0}, {0, 1}}};
    // Clockwise from straight up: the ring of the arc test.
    static constexpr std::array<Vector2Int, 8> ALL{
        {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
    static constexpr std::array<Vector2Int, 4> INTERCARDINAL{{{-1, 1}, {1, -1}, {-1, -1}, {1, 1}}};

    // Whether the directions form one unbroken run around ALL (false for fewer than two).
    static bool ByPass(std::span<const Vector2Int> wrapper_dirs);
};

}  // namespace jex
