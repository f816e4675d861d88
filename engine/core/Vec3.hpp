#pragma once
// World-space vectors and colours, in scene units; x right, y up, z away from the camera.

#include <cmath>

namespace engine {

struct Vec3 {
    float x = 0, y = 0, z = 0;

    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    friend constexpr bool operator==(Vec3 a, Vec3 b) = default;
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
};

/// 8-bit RGBA.
struct Color {
    unsigned char r = 255, g = 255, b = 255, a = 255;
    friend constexpr bool operator==(Color, Color) = default;
};

} // namespace engine
