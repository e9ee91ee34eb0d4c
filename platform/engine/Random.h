#pragma once
// The one random source of the whole system: UI effects, the dungeon generator and everything else
// that draws goes through it, so a seed given at start (scripts: Engine.Random.InitState(seed)) makes
// the same run every time, under every compiler and build.
//
//   engine::Random::InitState(42);
//   int room = engine::Random::Range(0, 4);          // 0..3: the upper bound is excluded
//   float jitter = engine::Random::Range(-1.f, 1.f); // both bounds included
//
// The mapping from raw 32-bit values to ranges is our own (no std::*_distribution, whose results
// differ between standard libraries). Tests replace the source through SetSource to script every
// draw and to see which kind and range each draw asked for.
#include <cstdint>
#include <functional>

namespace engine {

class Random {
  public:
    enum class Kind { Int, Float, Value };

    // What one draw asked for: Int and Float carry their bounds, Value (a float in [0, 1]) 0 and 1.
    struct Draw {
        Kind kind;
        double min;
        double max;
    };

    // Re-seeds the generator; the static reset seeds it with 0.
    static void InitState(std::int32_t seed);

    // An integer in [min, max). An empty range (max <= min) consumes one draw and gives min.
    // The width is computed in 64 bits, so Range(INT32_MIN, INT32_MAX) is sound.
    static int Range(int min, int max);
    // A float in [min, max], both bounds reachable. max <= min consumes one draw and gives min.
    static float Range(float min, float max);
    // A float in [0, 1], both bounds reachable.
    static float value();

    // Test seam. While a source is set, every draw calls it instead of the generator: it receives
    // what the draw asks for and returns the raw 32-bit value the draw maps to its range. An empty
    // function puts the generator back. The static reset clears it.
    using Source = std::function<std::uint32_t(const Draw&)>;
    static void SetSource(Source source);

    // The mappings, exposed so tests can force raw values to their ends.
    static int MapInt(std::uint32_t raw, int min, int max);
    static float MapFloat(std::uint32_t raw, float min, float max);
};

}  // namespace engine
