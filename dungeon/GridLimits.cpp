/*
 * Rejects a grid size by throwing when both sides are at least 1 and their product passes the
 * shared limit.
 */
#include "dungeon/GridLimits.h"

#include <fmt/format.h>

#include <stdexcept>

namespace jex {

void CheckGridCells(std::int64_t x, std::int64_t y, const char* what) {
    if (x >= 1 && y >= 1 && x * y > kMaxGridCells)
        throw std::length_error(fmt::format("{0} of {1} x {2} cells is larger than the limit of {3} cells",
                                            what, x, y, kMaxGridCells));
}

}  // namespace jex
