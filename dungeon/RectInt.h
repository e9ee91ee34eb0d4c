#pragma once
// An integer rectangle. Its cells are X .. X+Width-1 by Y .. Y+Height-1; the two tests below count
// the far edges as well, each as its comment says.
#include <cstdint>

#include "dungeon/Vector2Int.h"

namespace jex {

struct RectInt {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    constexpr RectInt() = default;
    constexpr RectInt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
        : X(x), Y(y), Width(w), Height(h) {}

    constexpr std::int32_t Right() const { return WrapAdd(X, Width); }
    constexpr std::int32_t Bottom() const { return WrapAdd(Y, Height); }
    // Rectangles that touch or stand side by side intersect: one free column or row must lie between.
    constexpr bool IntersectsWith(const RectInt& r) const {
        return !(r.Right() < X || Right() < r.X || r.Bottom() < Y || Bottom() < r.Y);
    }
    // The far edges are inside: one column and one row beyond the rectangle's cells.
    constexpr bool Contains(std::int32_t x, std::int32_t y) const {
        return X <= x && x <= Right() && Y <= y && y <= Bottom();
    }
    constexpr bool Contains(const Vector2Int& p) const { return Contains(p.x, p.y); }
};

}  // namespace jex
