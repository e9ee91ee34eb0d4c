#pragma once
// A stateless view of the engine's one random source; each call is exactly one draw from it.
#include <span>
#include <vector>

#include "platform/engine/Random.h"

namespace jex {

class RandomX {
  public:
    // An integer in [min, max); an empty range gives what the engine gives.
    int Next(int min, int max) const { return engine::Random::Range(min, max); }
    int Next(int max) const { return engine::Random::Range(0, max); }
    // Floats include both bounds.
    float Next(float max) const { return engine::Random::Range(0.f, max); }
    float Next(float min, float max) const { return engine::Random::Range(min, max); }
    template <class T>
    const T& Next(std::span<const T> values) const {
        return values[static_cast<std::size_t>(Next(static_cast<int>(values.size())))];
    }
    template <class T>
    const T& Next(const std::vector<T>& values) const {
        return Next(std::span<const T>(values));
    }
};

}  // namespace jex
