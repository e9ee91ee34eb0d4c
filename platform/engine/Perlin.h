#pragma once
// Smooth 2D gradient noise for effects that wander (the shaker's walk), as scripts and effects expect
// it: values of about 0 to 1 (clamped to that), 0.5 on every whole-number point, the same field in
// every run and build.
//
//   float n = engine::Perlin::Noise(x + step, y);   // neighbouring points give neighbouring values
//
// Tests replace the field through SetSource to steer what an effect reads.
#include <functional>

namespace engine {

class Perlin {
  public:
    static float Noise(float x, float y);

    // Test seam: while set, Noise calls it instead. An empty function puts the field back; the static
    // reset clears it.
    using Source = std::function<float(float x, float y)>;
    static void SetSource(Source source);
};

}  // namespace engine
