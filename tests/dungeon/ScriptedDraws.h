#pragma once
// Scripts the engine's random source: every draw is checked against the next expected one (its kind
// and range) and answers the value the test chose; draws past the script, or with no script at all,
// come from a fixed generator of the test's own. Every draw is recorded.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/engine/Random.h"

namespace jextest {

struct DrawSeen {
    engine::Random::Kind kind;
    double min;
    double max;
    friend bool operator==(const DrawSeen&, const DrawSeen&) = default;
};

std::string Describe(const DrawSeen& d);
inline DrawSeen IntDraw(double min, double max) {
    return {engine::Random::Kind::Int, min, max};
}
inline DrawSeen FloatDraw(double min, double max) {
    return {engine::Random::Kind::Float, min, max};
}

// The raw value from which the engine's mapping gives `value` for an integer draw in [min, max), and
// for a float draw the smallest raw value that maps to at least `value`. Found by bisection over the
// mapping itself, so the tests do not depend on how the engine maps raw values.
std::uint32_t RawForInt(int min, int max, int value);
std::uint32_t RawForFloat(float min, float max, float value);

class ScriptedDraws {
  public:
    explicit ScriptedDraws(std::uint32_t seed = 12345);
    ~ScriptedDraws();
    ScriptedDraws(const ScriptedDraws&) = delete;

    // The next draw must be an integer draw over [min, max); it answers value.
    ScriptedDraws& Int(int min, int max, int value);
    ScriptedDraws& Float(float min, float max, float value);
    // The next draw must be of this kind and range; it answers from the free generator.
    ScriptedDraws& Any(DrawSeen expected);

    const std::vector<DrawSeen>& seen() const { return seen_; }
    std::size_t pending() const { return script_.size(); }
    // Draws that did not match the script, described for a failure message.
    const std::vector<std::string>& mismatches() const { return mismatches_; }

  private:
    struct Expected {
        DrawSeen draw;
        bool fixed;
        std::uint32_t raw;
    };
    std::uint32_t Next(const engine::Random::Draw& d);

    std::deque<Expected> script_;
    std::vector<DrawSeen> seen_;
    std::vector<std::string> mismatches_;
    std::uint64_t state_;
};

}  // namespace jextest
