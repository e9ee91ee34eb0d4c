#include "dungeon/Vector2Int.h"

#include <fmt/format.h>

namespace jex {

engine::Vector2 Vector2Int::ToVector2() const {
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Out of line: g++ 12 with the sanitizers warns, wrongly, of the absent side's fields where this is
// inlined next to a std::nullopt.
bool op_Equality(const std::optional<Vector2Int>& a, const std::optional<Vector2Int>& b) {
    return a == b;
}

std::string Vector2Int::ToString() const {
    return fmt::format("({0}, {1})", x, y);
}

}  // namespace jex
