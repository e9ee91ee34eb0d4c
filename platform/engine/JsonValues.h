#pragma once
// The engine's value types as JSON, for serialised fields of components and templates: vectors,
// quaternions, colours and rectangles are arrays of numbers ([x, y, z], [x, y, z, w], [r, g, b, a],
// [x, y, width, height]). A value of another shape, or a number that is not finite, throws
// std::invalid_argument, which a template load reports.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/Math.h"

namespace engine {

namespace detail {
// The n finite numbers of an array of exactly n.
void ReadNumbers(const nlohmann::json& j, float* out, std::size_t n, const char* what);

// A value of N floats made from such an array, its members in order.
template <class T, std::size_t N>
T FromNumbers(const nlohmann::json& j, const char* what) {
    float f[N];
    ReadNumbers(j, f, N, what);
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return T{f[I]...};
    }
    (std::make_index_sequence<N>{});
}
}  // namespace detail

inline void to_json(nlohmann::json& j, const Vector2& v) {
    j = {v.x, v.y};
}
inline void from_json(const nlohmann::json& j, Vector2& v) {
    v = detail::FromNumbers<Vector2, 2>(j, "a vector of 2");
}
inline void to_json(nlohmann::json& j, const Vector3& v) {
    j = {v.x, v.y, v.z};
}
inline void from_json(const nlohmann::json& j, Vector3& v) {
    v = detail::FromNumbers<Vector3, 3>(j, "a vector of 3");
}
inline void to_json(nlohmann::json& j, const Quaternion& q) {
    j = {q.x, q.y, q.z, q.w};
}
inline void from_json(const nlohmann::json& j, Quaternion& q) {
    q = detail::FromNumbers<Quaternion, 4>(j, "a quaternion");
}
inline void to_json(nlohmann::json& j, const Color& c) {
    j = {c.r, c.g, c.b, c.a};
}
inline void from_json(const nlohmann::json& j, Color& c) {
    c = detail::FromNumbers<Color, 4>(j, "a colour");
}
inline void to_json(nlohmann::json& j, const Rect& r) {
    j = {r.x, r.y, r.width, r.height};
}
inline void from_json(const nlohmann::json& j, Rect& r) {
    r = detail::FromNumbers<Rect, 4>(j, "a rectangle");
}

}  // namespace engine
