#include "dungeon/Vector2Int.h"

#include <fmt/format.h>

namespace jex {

engine::Vector2 Vector2Int::ToVector2() const {
    return {static_cast<float>(x), static_cast<float>(y)};
}

std::string Vector2Int::ToString() const {
    return fmt::format("({0}, {1})", x, y);
}

}  // namespace jex
