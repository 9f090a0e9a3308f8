/*
 * Provides two- and three-component float vectors, a colour and scalar helpers, all handled by
 * value. Vector2 and Vector3 convert into each other implicitly, so they mix freely in
 * expressions: z becomes 0 on the way up and is dropped on the way down. The Lerp functions clamp
 * t and so stay between their ends, while the LerpUnclamped ones extrapolate. SmoothDamp differs
 * from the other helpers in that it carries state from call to call, in a velocity that the caller
 * stores.
 */
#pragma once
// Small value types and the interpolation helpers the game uses everywhere.
// Angles are in degrees unless a name says otherwise.
#include <algorithm>
#include <cmath>
#include <cstdint>

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are just compared, but the other side must be squared
    // too: (3, 4) gives 25 here and 5 from magnitude.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    /// Unit vector, or zero for a vector too short to normalise.
    Vector2 normalized() const {
        float m = magnitude();
        // (3, 4) becomes (0.6, 0.8). A NaN length fails the comparison and gives zero as well.
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    // For non-zero vectors the result is positive below 90 degrees apart, 0 at a right angle and
    // negative beyond.
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.magnitude(); }
    /// Linear interpolation with t clamped to [0, 1].
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // t outside [0, 1] goes past the ends: from (0, 0) to (10, 0) with t = 1.5 gives (15, 0).
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
    /// Signed angle from a to b in degrees, in (-180, 180].
    static float SignedAngle(Vector2 a, Vector2 b) {
        // atan2 of the cross and dot products needs no unit vectors, since both scale alike. With
        // y up, counterclockwise is positive: right to up gives 90, up to right gives -90. The
        // factor is 180 / pi.
        return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * 57.29577951308232f;
    }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // A zero s gives infinities or NaN; normalized tests the length before it divides.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison by component, without tolerance: results that differ by a rounding error
    // are unequal, and a NaN component makes a vector unequal to itself.
    constexpr bool operator==(const Vector2&) const = default;
};
constexpr Vector2 operator*(float s, Vector2 v) { return {v.x * s, v.y * s}; }

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    // z may be left out, so a flat position can be written with two numbers.
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit as in the engine the game was written for
    // Drops z without a cast, so a Vector3 handed to a Vector2 function is measured in the plane:
    // (3, 4, 12) has length 13, but 5 once converted.
    constexpr operator Vector2() const { return {x, y}; }       // NOLINT

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
};

/// Colour with components in [0, 1].
struct Color {
    // A default Color is opaque white. Nothing in this type clamps the components, so keeping them
    // in range is up to whoever sets them.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // Transparent black, not transparent white: halfway from white to clear is (0.5, 0.5, 0.5,
    // 0.5), darker as well as fainter.
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static Color Lerp(Color p, Color q, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    }
    constexpr bool operator==(const Color&) const = default;
};

/// Scalar helpers named as the game calls them.
namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// lo must not be greater than hi, as std::clamp requires.
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Undoes Lerp: InverseLerp(10, 20, 15) is 0.5, and so is InverseLerp(20, 10, 15). Equal ends give
// 0 instead of a division by zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }  // 0 counts as positive
inline float MoveTowards(float cur, float target, float maxDelta) {
    // Landing on target exactly lets callers compare with ==. With a target of 10 and maxDelta 3,
    // 0 moves to 3 and 9 moves to 10; a negative maxDelta moves away from the target.
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + Sign(target - cur) * maxDelta;
}
/// Critically damped spring towards target; velocity is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
// maxSpeed limits the length of the vector, not each axis. Start velocity at zero and pass the
// same variable on each step of one motion.
Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = INFINITY);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = INFINITY);
}  // namespace Mathf
