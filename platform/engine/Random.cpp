#include "platform/engine/Random.h"

#include <cstdint>
#include <utility>

#include "platform/engine/StaticReset.h"

namespace engine {

namespace {

// xoshiro128** (Blackman and Vigna): 128 bits of state, 32-bit output, only shifts, rotations,
// xors and 32-bit multiplications, so every compiler and build gives the same sequence.
struct RandomState {
    std::uint32_t s[4] = {};
    Random::Source source;
};

constexpr std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint32_t Next(std::uint32_t (&s)[4]) {
    const std::uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

// splitmix64 spreads a 32-bit seed over the 128-bit state. Its two outputs come from distinct
// states through a bijection, so they differ and the state is never all zero (xoshiro's one
// forbidden state).
std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

void Seed(RandomState& st, std::int32_t seed) {
    std::uint64_t x = static_cast<std::uint32_t>(seed);
    const std::uint64_t a = SplitMix64(x), b = SplitMix64(x);
    st.s[0] = static_cast<std::uint32_t>(a);
    st.s[1] = static_cast<std::uint32_t>(a >> 32);
    st.s[2] = static_cast<std::uint32_t>(b);
    st.s[3] = static_cast<std::uint32_t>(b >> 32);
}

// Like the rest of the engine's statics, the source is used from the main loop only. A process
// starts as the static reset leaves it: seeded with 0.
RandomState& S() {
    static RandomState st = [] {
        RandomState fresh;
        Seed(fresh, 0);
        return fresh;
    }();
    return st;
}

const bool g_reset = RegisterStaticReset([] {
    RandomState& st = S();
    st.source = nullptr;
    Seed(st, 0);
});

// Every draw takes exactly one raw value, whatever its range (an empty one too): how far a run
// moves the generator depends only on how many draws it made.
std::uint32_t Raw(const Random::Draw& d) {
    RandomState& st = S();
    if (st.source) return st.source(d);
    return Next(st.s);
}

}  // namespace

void Random::InitState(std::int32_t seed) {
    Seed(S(), seed);
}

int Random::Range(int min, int max) {
    return MapInt(Raw({Kind::Int, static_cast<double>(min), static_cast<double>(max)}), min, max);
}

float Random::Range(float min, float max) {
    return MapFloat(Raw({Kind::Float, static_cast<double>(min), static_cast<double>(max)}), min, max);
}

float Random::value() {
    return MapFloat(Raw({Kind::Value, 0.0, 1.0}), 0.f, 1.f);
}

void Random::SetSource(Source source) {
    S().source = std::move(source);
}

// Multiply and shift: raw 0 gives min, raw 2^32-1 gives max-1, with no division and no rejection
// loop (which would take a varying number of raw values per draw). The width, at most 2^32-1,
// and the product, below 2^64, are unsigned 64-bit; each value of the range is hit by
// floor(2^32/width) or one more raw values.
int Random::MapInt(std::uint32_t raw, int min, int max) {
    if (max <= min) return min;
    const std::uint64_t width = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    const std::uint64_t offset = (static_cast<std::uint64_t>(raw) * width) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(offset));
}

// t = raw / (2^32-1) in [0, 1], both ends exact. The lower half interpolates from min and the
// upper half from max, so t = 0 gives min and t = 1 gives max exactly even where min + (max-min)
// would cancel (min = -1e30, max = 1e-30). The clamp keeps the rounding to float inside the range.
float Random::MapFloat(std::uint32_t raw, float min, float max) {
    if (!(max > min)) return min;
    const double lo = min, hi = max, t = raw / 4294967295.0;
    const double d = t < 0.5 ? lo + (hi - lo) * t : hi - (hi - lo) * (1.0 - t);
    const float f = static_cast<float>(d);
    if (f > max) return max;
    if (f < min) return min;
    return f;
}

}  // namespace engine
