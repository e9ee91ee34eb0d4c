/*
 * Computes easing values from plain formulas, without stored state. Most Out curves are their In
 * curve turned around, 1 - In(1 - t), and the InOut curves of those families join a half-size In
 * to a half-size Out at 0.5. Wave and Loop take their progress from the game clock through Phase,
 * so equal arguments give equal values within a frame.
 */
#include "ui/Ease.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"

namespace jex {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

// Where the clock stands in the period of a timed curve, shifted by offsetPercent of it.
double Phase(float duration, float offsetPercent) {
    return (engine::Time::time() + static_cast<double>(duration) * offsetPercent) / duration;
}
}  // namespace

float Ease::Linear(float t) {
    return t;
}
float Ease::QuadIn(float t) {
    return t * t;
}
float Ease::QuadOut(float t) {
    return 1 - (1 - t) * (1 - t);
}
// At t = 0.75 the second half gives 0.5 + (1 - QuadIn(0.5)) / 2 = 0.875.
float Ease::QuadInOut(float t) {
    if (t <= 0.5f) return QuadIn(2 * t) / 2;
    return 0.5f + (1 - QuadIn(2 - 2 * t)) / 2;
}
float Ease::CubeIn(float t) {
    return t * t * t;
}
float Ease::CubeOut(float t) {
    return 1 - CubeIn(1 - t);
}
float Ease::CubeInOut(float t) {
    if (t <= 0.5f) return CubeIn(2 * t) / 2;
    return 0.5f + (1 - CubeIn(2 - 2 * t)) / 2;
}
// Negative until t passes 1.70158 / 2.70158, about 0.63: BackIn(0.5) is about -0.088.
float Ease::BackIn(float t) {
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}
float Ease::BackOut(float t) {
    return 1 - BackIn(1 - t);
}
float Ease::BackInOut(float t) {
    if (t <= 0.5f) return BackIn(2 * t) / 2;
    return 0.5f + (1 - BackIn(2 - 2 * t)) / 2;
}
float Ease::ExpoIn(float t) {
    return std::pow(2.0f, 10 * (t - 1));
}
float Ease::ExpoOut(float t) {
    return 1 - ExpoIn(1 - t);
}
float Ease::ExpoInOut(float t) {
    if (t < 0.5f) return ExpoIn(2 * t) / 2;
    return 0.5f + (1 - ExpoIn(2 - 2 * t)) / 2;
}
float Ease::SineIn(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float Ease::SineOut(float t) {
    return std::sin(t * kPi / 2);
}
float Ease::SineInOut(float t) {
    return 0.5f - std::cos(t * kPi) / 2;
}
// The quarter-period shift makes the sine -1 at t = 0, so the curve starts at 0; at t = 1 it is
// still about 0.0005 above 1.
float Ease::ElasticOut(float t) {
    return 1 + std::pow(2.0f, -10 * t) * std::sin((t - kElasticPeriod / 4) * 2 * kPi / kElasticPeriod);
}
float Ease::ElasticIn(float t) {
    return 1 - ElasticOut(1 - t);
}
float Ease::ElasticInOut(float t) {
    if (t <= 0.5f) return (1 - ElasticOut(1 - 2 * t)) / 2;
    return 0.5f + ElasticOut(2 * t - 1) / 2;
}
float Ease::Spring(float t) {
    // Without the clamp a t above 1 would raise a negative base to the power 2.2, which is NaN.
    const float c = std::clamp(t, 0.0f, 1.0f);
    return (1 + 1.2f * (1 - c)) * (c + std::pow(1 - c, 2.2f) * std::sin(kPi * c * (0.2f + 2.5f * c * c * c)));
}

float Ease::Wave(float duration, float from, float to, float offsetPercent) {
    // Written as a negation so that a NaN duration also returns from.
    if (!(duration > 0)) return from;
    const float h = (to - from) / 2;
    return from + h +
           h * static_cast<float>(std::sin(2 * 3.14159265358979323846 * Phase(duration, offsetPercent)));
}

float Ease::Loop(float duration, float from, float to, float offsetPercent) {
    if (!(duration > 0)) return from;
    const double phase = Phase(duration, offsetPercent);
    // floor keeps the fraction in 0 to 1 for negative phases too: -0.25 becomes 0.75.
    return from + (to - from) * static_cast<float>(phase - std::floor(phase));
}

engine::Vector3 Ease::BSplineCurve(engine::Vector3 form, engine::Vector3 to, engine::Vector3 off, float t) {
    const float u = 1 - t;
    return form * (u * u) + off * (2 * t * u) + to * (t * t);
}

}  // namespace jex
