#pragma once
// Easing curves for scripted animation: each maps a progress t (not clamped, but by Spring) to a
// value, 0 to 1 over the usual range. They keep the game's own shapes, which differ from the
// textbook ones at the ends (ExpoIn(0) is 2^-10, not 0). Wave and Loop run on the game clock.
//
//   float s = Ease::Spring(elapsed / 0.3f);            // 0 -> 1, overshooting between
//   float a = Ease::Wave(2.0f, 0.4f, 1.0f);            // a sine between 0.4 and 1, period 2 s
//   float x = Ease::Loop(1.5f, 0.0f, 10.0f, 0.25f);    // a ramp 0 -> 10 every 1.5 s, a quarter in
#include "platform/engine/Math.h"

namespace jex {

class Ease {
  public:
    static float Linear(float t);
    static float QuadIn(float t);
    static float QuadOut(float t);
    static float QuadInOut(float t);
    static float CubeIn(float t);
    static float CubeOut(float t);
    static float CubeInOut(float t);
    static float BackIn(float t);
    static float BackOut(float t);
    static float BackInOut(float t);
    static float ExpoIn(float t);
    static float ExpoOut(float t);
    static float ExpoInOut(float t);
    static float SineIn(float t);
    static float SineOut(float t);
    static float SineInOut(float t);
    static float ElasticIn(float t);
    static float ElasticOut(float t);
    static float ElasticInOut(float t);
    // t is clamped to [0, 1]: Spring(0) = 0, Spring(1) = 1.
    static float Spring(float t);

    // A sine between from and to with a period of duration seconds of the game clock, shifted by
    // offsetPercent of a period. A duration of 0 or less has no period: the value is from.
    static float Wave(float duration, float from, float to, float offsetPercent = 0);
    // A ramp from `from` to `to` over each duration seconds of the game clock, shifted by
    // offsetPercent of a period; it falls back to from at each period's end, for to above or below
    // from alike. A duration of 0 or less: from.
    static float Loop(float duration, float from, float to, float offsetPercent = 0);

    // The quadratic curve from form to to with control point off, at t.
    static engine::Vector3 BSplineCurve(engine::Vector3 form, engine::Vector3 to, engine::Vector3 off,
                                        float t);
};

}  // namespace jex
