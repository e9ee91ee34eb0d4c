#include "platform/engine/Perlin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/engine/StaticReset.h"

namespace engine {

namespace {

Perlin::Source g_source;
const bool g_reset = RegisterStaticReset([] { g_source = nullptr; });

// The lattice's permutation, doubled so that corner lookups need no wrap. Shuffled by a fixed
// integer generator of our own (splitmix64), so the field is the same under every standard library.
const std::array<std::uint8_t, 512>& Permutation() {
    static const std::array<std::uint8_t, 512> table = [] {
        std::array<std::uint8_t, 512> p{};
        for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
        std::uint64_t s = 0x6a09e667f3bcc908ull;
        auto next = [&s] {
            std::uint64_t z = (s += 0x9e3779b97f4a7c15ull);
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            return z ^ (z >> 31);
        };
        for (int i = 255; i > 0; --i) std::swap(p[i], p[next() % static_cast<std::uint64_t>(i + 1)]);
        for (int i = 0; i < 256; ++i) p[256 + i] = p[i];
        return p;
    }();
    return table;
}

float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// The dot product of the offset with one of eight gradients: the four diagonals and the four axes.
float Grad(std::uint8_t hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

// A whole number's place on the 256-wide lattice (any float, however large or negative).
int Cell(float whole) {
    double m = std::fmod(static_cast<double>(whole), 256.0);
    if (m < 0) m += 256.0;
    return static_cast<int>(m) & 255;
}

float Field(float x, float y) {
    const auto& p = Permutation();
    const float fx = std::floor(x), fy = std::floor(y);
    const int xi = Cell(fx), yi = Cell(fy);
    const float dx = x - fx, dy = y - fy;
    const float u = Fade(dx), v = Fade(dy);
    const int a = p[xi] + yi, b = p[xi + 1] + yi;
    const float n = Lerp(Lerp(Grad(p[a], dx, dy), Grad(p[b], dx - 1, dy), u),
                         Lerp(Grad(p[a + 1], dx, dy - 1), Grad(p[b + 1], dx - 1, dy - 1), u), v);
    return std::clamp((n + 1) * 0.5f, 0.0f, 1.0f);
}

}  // namespace

float Perlin::Noise(float x, float y) {
    if (g_source) return g_source(x, y);
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    return Field(x, y);
}

void Perlin::SetSource(Source source) {
    g_source = std::move(source);
}

}  // namespace engine
