// The easing curves at their end points and the points where the game's shapes part from the
// textbook ones, the clocked curves on stepped frames, and the quadratic curve.
#include "ui/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/engine/StaticReset.h"
#include "tests/support/TestEngine.h"

using jex::Ease;

namespace {

// The fixture supplies Step, which moves the game clock for the wave and loop cases; the other
// curves depend on their arguments alone.
class EaseTest : public jextest::EngineTest {};

// The exponential curves stop this far short of their ends, about 0.00098. The table's tolerance
// of 1e-6 is far smaller, so a curve that was snapped to exactly 0 or 1 would fail.
const float kExpoFloor = std::pow(2.0f, -10.0f);
// 0.925 / 0.3 is 3 full turns and a twelfth; the twelfth is 30 degrees, whose sine is 0.5, hence
// the factor. An elastic curve misses one of its ends by this much, and the in-out form by half of
// it.
const float kElasticTail = 0.5f * std::pow(2.0f, -10.0f);  // 2^-10 * sin(0.925 * 2pi / 0.3)

TEST_F(EaseTest, CurvesAtTheirEndsAndTurningPoints) {
    struct Case {
        const char* name;
        float (*curve)(float);
        float t;
        float expected;
    };
    // Middle values tell a curve from its neighbours, since many share the same ends. CubeInOut at
    // 0.75 is 1 - 4 * 0.25^3 = 0.9375, and BackIn at 0.5 is 0.25 * (1.35079 - 1.70158), about
    // -0.088.
    const std::vector<Case> cases = {
        {"Linear", &Ease::Linear, 0.3f, 0.3f},
        {"QuadIn", &Ease::QuadIn, 2, 4},  // not clamped
        {"QuadIn", &Ease::QuadIn, 0.5f, 0.25f},
        {"QuadOut", &Ease::QuadOut, 0, 0},
        {"QuadOut", &Ease::QuadOut, 0.5f, 0.75f},
        {"QuadInOut", &Ease::QuadInOut, 0.5f, 0.5f},
        {"QuadInOut", &Ease::QuadInOut, 0.25f, 0.125f},
        {"QuadInOut", &Ease::QuadInOut, 1, 1},
        {"CubeIn", &Ease::CubeIn, 0.5f, 0.125f},
        {"CubeOut", &Ease::CubeOut, 1, 1},
        {"CubeInOut", &Ease::CubeInOut, 0.5f, 0.5f},
        {"CubeInOut", &Ease::CubeInOut, 0.75f, 0.9375f},
        {"BackIn", &Ease::BackIn, 0, 0},
        {"BackIn", &Ease::BackIn, 1, 1},
        {"BackIn", &Ease::BackIn, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},  // below 0
        {"BackOut", &Ease::BackOut, 0, 0},
        {"BackOut", &Ease::BackOut, 1, 1},
        {"BackInOut", &Ease::BackInOut, 0.5f, 0.5f},
        {"BackInOut", &Ease::BackInOut, 1, 1},
        {"ExpoIn", &Ease::ExpoIn, 0, kExpoFloor},  // not 0
        {"ExpoIn", &Ease::ExpoIn, 1, 1},
        {"ExpoOut", &Ease::ExpoOut, 0, 0},
        {"ExpoOut", &Ease::ExpoOut, 1, 1 - kExpoFloor},  // not 1
        {"ExpoInOut", &Ease::ExpoInOut, 0, kExpoFloor / 2},
        {"ExpoInOut", &Ease::ExpoInOut, 0.5f, 0.5f},
        {"ExpoInOut", &Ease::ExpoInOut, 1, 1 - kExpoFloor / 2},
        {"SineIn", &Ease::SineIn, 0, 0},
        {"SineIn", &Ease::SineIn, 1, 1},
        {"SineOut", &Ease::SineOut, 1, 1},
        {"SineInOut", &Ease::SineInOut, 0, 0},
        {"SineInOut", &Ease::SineInOut, 0.5f, 0.5f},
        {"SineInOut", &Ease::SineInOut, 1, 1},
        {"ElasticOut", &Ease::ElasticOut, 0, 0},
        {"ElasticOut", &Ease::ElasticOut, 1, 1 + kElasticTail},
        {"ElasticIn", &Ease::ElasticIn, 0, -kElasticTail},
        {"ElasticIn", &Ease::ElasticIn, 1, 1},
        {"ElasticInOut", &Ease::ElasticInOut, 0, -kElasticTail / 2},
        {"ElasticInOut", &Ease::ElasticInOut, 0.5f, 0.5f},
        {"ElasticInOut", &Ease::ElasticInOut, 1, 1 + kElasticTail / 2},
        {"Spring", &Ease::Spring, 0, 0},
        {"Spring", &Ease::Spring, 1, 1},
        {"Spring", &Ease::Spring, -1, 0},  // clamped
        {"Spring", &Ease::Spring, 2, 1},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve(c.t), c.expected, 1e-6f) << c.name << "(" << c.t << ")";

    // The spring overshoots 1 on its way.
    float peak = 0;
    // The sum of float steps may not land on 1 exactly, which does no harm here: the table checks
    // the end, and this loop only looks for the highest sample.
    for (float t = 0; t <= 1; t += 0.01f) peak = std::max(peak, Ease::Spring(t));
    EXPECT_GT(peak, 1.05f);
}

TEST_F(EaseTest, WaveAndLoopRunOnTheGameClock) {
    struct Case {
        const char* what;
        double clock;
        // A callable rather than a value, so that the curve reads the clock when the loop calls
        // it, after the frames have been stepped.
        std::function<float()> curve;
        float expected;
    };
    // A wave swings about the middle of its two bounds: from 4 to 2 it starts at 3 and reaches 2
    // after a quarter period. The shift is a fraction of the period, not seconds: Loop(2, 0, 10,
    // 0.5f) at 0.5 s is at 0.25 + 0.5 = 0.75 of its way, so 7.5. A period of 0 or less gives the
    // first bound, whatever the shift.
    const std::vector<Case> cases = {
        {"wave at rest", 0, [] { return Ease::Wave(1, 0, 2); }, 1},
        {"wave a quarter on", 0.25, [] { return Ease::Wave(1, 0, 2); }, 2},
        {"wave three quarters on", 0.75, [] { return Ease::Wave(1, 0, 2); }, 0},
        {"wave shifted a quarter", 0, [] { return Ease::Wave(1, 0, 2, 0.25f); }, 2},
        {"wave downward", 0.25, [] { return Ease::Wave(1, 4, 2); }, 2},
        {"wave without a period", 0.25, [] { return Ease::Wave(0, 3, 5); }, 3},
        {"wave with a negative period", 0.25, [] { return Ease::Wave(-1, 3, 5, 0.5f); }, 3},
        {"loop at its start", 0, [] { return Ease::Loop(2, 0, 10); }, 0},
        {"loop a quarter on", 0.5, [] { return Ease::Loop(2, 0, 10); }, 2.5f},
        {"loop wrapped", 2.5, [] { return Ease::Loop(2, 0, 10); }, 2.5f},
        {"loop downward", 0.5, [] { return Ease::Loop(2, 10, 0); }, 7.5f},
        {"loop shifted half", 0.5, [] { return Ease::Loop(2, 0, 10, 0.5f); }, 7.5f},
        {"loop downward shifted", 0.5, [] { return Ease::Loop(2, 10, 0, 0.5f); }, 2.5f},
        {"loop without a period", 0.5, [] { return Ease::Loop(0, 3, 5); }, 3},
        {"loop with a negative period", 0.5, [] { return Ease::Loop(-2, 3, 5); }, 3},
    };
    // Follows the engine's clock by hand, so it has to change together with each Step and each
    // reset.
    double clock = 0;
    for (const Case& c : cases) {
        // Frames of 0.25 s bring the clock forward; a case earlier than the clock starts afresh.
        if (c.clock < clock) {
            engine::ResetStatics();
            clock = 0;
        }
        // Clock values in the table must be multiples of 0.25, which add up exactly in binary; 0.3
        // would be evaluated at 0.5.
        while (clock < c.clock) {
            Step(1, 0.25);
            clock += 0.25;
        }
        EXPECT_NEAR(c.curve(), c.expected, 1e-5f) << c.what;
    }
}

TEST_F(EaseTest, BSplineCurveRunsFromFormToToBentByOff) {
    const engine::Vector3 form{0, 0, 0}, to{4, 0, 8}, off{2, 6, -4};
    EXPECT_EQ(Ease::BSplineCurve(form, to, off, 0), form);
    EXPECT_EQ(Ease::BSplineCurve(form, to, off, 1), to);
    // The weights at the middle are 1/4, 1/2 and 1/4, so off acts as a control point in its own
    // right and the curve does not pass through it: here the result is (2, 3, 0).
    EXPECT_EQ(Ease::BSplineCurve(form, to, off, 0.5f), (form + off * 2 + to) * 0.25f);
}

}  // namespace
