#include "platform/engine/Math.h"

#include <algorithm>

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

// Euler angles and interpolation.

namespace {
float Degrees360(float radians) {
    constexpr float kToDeg = 180.0f / 3.14159265358979f;
    float d = std::fmod(radians * kToDeg, 360.0f);
    if (d < 0) d += 360.0f;
    // A value a hair below 0 wraps to 360 in float; the range is [0, 360).
    return d >= 360.0f ? 0.0f : d;
}
}  // namespace

Vector3 Quaternion::eulerAngles() const {
    // Euler builds Ry * Rx * Rz; of its matrix, m12 = -sin(ex), m02 / m22 give ey, m10 / m11 give ez.
    const float n = x * x + y * y + z * z + w * w;
    const float s = n > 0 ? 2.0f / n : 0.0f;
    const float m12 = s * (y * z - w * x);
    const float sinX = std::clamp(-m12, -1.0f, 1.0f);
    const float ex = std::asin(sinX);
    if (std::fabs(sinX) > 0.9999995f) {
        // Gimbal lock: with ez = 0 the first row and the last row's first entry give ey.
        const float m00 = 1 - s * (y * y + z * z);
        const float m20 = s * (x * z - w * y);
        return {Degrees360(ex), Degrees360(std::atan2(-m20, m00)), 0.0f};
    }
    const float m02 = s * (x * z + w * y);
    const float m22 = 1 - s * (x * x + y * y);
    const float m10 = s * (x * y + w * z);
    const float m11 = 1 - s * (x * x + z * z);
    return {Degrees360(ex), Degrees360(std::atan2(m02, m22)), Degrees360(std::atan2(m10, m11))};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (dot < 0) {  // q and -q are one rotation: take the nearer
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa, wb;
    if (dot > 0.9995f) {  // nearly the same: a normalised straight blend is exact enough and stable
        wa = 1 - t;
        wb = t;
    } else {
        const float angle = std::acos(dot);
        const float sinAngle = std::sin(angle);
        wa = std::sin((1 - t) * angle) / sinAngle;
        wb = std::sin(t * angle) / sinAngle;
    }
    Quaternion q{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return len > 0 ? Quaternion{q.x / len, q.y / len, q.z / len, q.w / len} : a;
}

}  // namespace engine
