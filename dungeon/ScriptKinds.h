#pragma once
// Cell kinds as scripts give them: integers, checked against their enumeration.
#include <cstdint>

#include "dungeon/TileType.h"

namespace jex {

// std::invalid_argument for a value outside the enumeration.
TileType TileTypeFromScript(std::int64_t v);
MetaType MetaTypeFromScript(std::int64_t v);

}  // namespace jex
