#include "platform/engine/Math.h"

namespace engine {

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    constexpr float kDeg = 3.14159265358979f / 180.0f;
    auto axis = [](float deg, float ax, float ay, float az) {
        float h = deg * kDeg * 0.5f;
        float s = std::sin(h);
        return Quaternion{ax * s, ay * s, az * s, std::cos(h)};
    };
    return axis(ey, 0, 1, 0) * axis(ex, 1, 0, 0) * axis(ez, 0, 0, 1);
}

}  // namespace engine
