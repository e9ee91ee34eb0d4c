#pragma once
// Small value types shared by the engine layer and the system.
#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vector2 a, Vector2 b) = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    friend bool operator==(Vector3 a, Vector3 b) = default;
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static Vector3 one() { return {1, 1, 1}; }
};

// Approximate equality of vectors: the squared distance below 1e-10, so that float noise from
// repeated transforms does not count as a change.
inline bool Approximately(Vector2 a, Vector2 b) {
    Vector2 d = a - b;
    return d.x * d.x + d.y * d.y < 9.99999944e-11f;
}
inline bool Approximately(Vector3 a, Vector3 b) {
    Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < 9.99999944e-11f;
}

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    friend bool operator==(Quaternion a, Quaternion b) = default;
    friend Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    Vector3 Rotate(Vector3 v) const {
        // v' = q v q^-1, expanded.
        Vector3 u{x, y, z};
        float s = w;
        auto dot = [](Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
        auto cross = [](Vector3 a, Vector3 b) {
            return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
        };
        return u * (2.0f * dot(u, v)) + v * (s * s - dot(u, u)) + cross(u, v) * (2.0f * s);
    }
    static Quaternion identity() { return {}; }
    // Rotation by Euler angles in degrees (z, then x, then y).
    static Quaternion Euler(float ex, float ey, float ez);

    // Reading rotations back and blending them (Math.cpp, "Euler angles and interpolation").
    // The Euler angles of this rotation in degrees, each in [0, 360), in Euler's convention:
    // Euler(e.x, e.y, e.z) gives this rotation again. When x is at +-90 degrees y and z turn about
    // the same axis; z is then 0.
    Vector3 eulerAngles() const;
    // The inverse of a unit rotation.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    // Spherical interpolation from a to b by t clamped to [0, 1], the short way round.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(Color a, Color b) = default;
    static Color white() { return {1, 1, 1, 1}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(Rect a, Rect b) = default;
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

}  // namespace engine
