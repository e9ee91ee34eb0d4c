#pragma once
// The largest grid of cells the dungeon types make. Sizes come from scripts and from stored data;
// their product is taken in 64 bits and checked before any memory is asked for, so that no size pair
// can wrap to a small array that later writes overrun.
#include <cstdint>
#include <string>

namespace jex {

// 16,777,216 cells: 4096 x 4096, a world map far beyond any the game draws, and a path-finding grid
// of that size already takes about a gigabyte.
constexpr std::int64_t kMaxGridCells = std::int64_t{1} << 24;

// Throws std::length_error when x * y exceeds kMaxGridCells; sizes below 1 are left to the caller.
void CheckGridCells(std::int64_t x, std::int64_t y, const char* what);

}  // namespace jex
