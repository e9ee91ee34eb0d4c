#pragma once
// An integer cell point with value equality. A value type: where an operation may answer with no
// point at all it answers std::optional<Vector2Int>.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Math.h"

namespace jex {

// Arithmetic on outside values wraps as 32-bit arithmetic does, without signed overflow.
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

struct Vector2Int {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}

    engine::Vector2 ToVector2() const;
    // "(3, -1)"
    std::string ToString() const;
    constexpr bool Equals(const Vector2Int& o) const { return x == o.x && y == o.y; }
    constexpr std::int32_t GetHashCode() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(WrapMul(x, 397)) ^
                                         static_cast<std::uint32_t>(y));
    }

    friend constexpr bool operator==(const Vector2Int&, const Vector2Int&) = default;
    friend constexpr Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) {
        return {WrapAdd(a.x, b.x), WrapAdd(a.y, b.y)};
    }
    friend constexpr Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) {
        return {WrapSub(a.x, b.x), WrapSub(a.y, b.y)};
    }
    friend constexpr Vector2Int operator*(const Vector2Int& a, std::int32_t b) {
        return {WrapMul(a.x, b), WrapMul(a.y, b)};
    }
};

// The comparisons with the absent point that the generators use.
// Both absent, or both present and equal.
bool op_Equality(const std::optional<Vector2Int>& a, const std::optional<Vector2Int>& b);

}  // namespace jex

template <>
struct std::hash<jex::Vector2Int> {
    std::size_t operator()(const jex::Vector2Int& v) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(v.GetHashCode()));
    }
};
