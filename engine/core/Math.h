/*
 * Provides plain value types whose operations return new values and, apart from the compound
 * assignments and the mutable At, leave their operands alone. Euler angles become a Quaternion,
 * which Matrix4x4::TRS combines with a position and a scale; matrices then multiply together and
 * transform points or directions. Colours pass between a float form for arithmetic and an 8-bit
 * form for storage. Equality operators compare exactly, while Approximately allows for rounding.
 */
#pragma once
// Small value types for positions, colours and transforms. Rotations are Euler angles in degrees,
// applied about z, then x, then y; matrices are column-major (m[column * 4 + row]).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegreesToRadians = kPi / 180.0f;
constexpr float kRadiansToDegrees = 180.0f / kPi;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // There is no check for zero: a zero s gives infinities or NaN.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;
    [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, which is enough for comparing lengths against a squared limit.
    [[nodiscard]] constexpr float SquaredLength() const { return x * x + y * y; }
    [[nodiscard]] static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
    // t is not clamped, so 1.5 lands half the distance beyond b.
    [[nodiscard]] static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    [[nodiscard]] static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    // z may be left out, so {x, y} makes a vector in the z = 0 plane.
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vector2 does not turn into a Vector3 unnoticed.
    constexpr explicit Vector3(Vector2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
    // Drops z.
    [[nodiscard]] constexpr Vector2 XY() const { return {x, y}; }
    [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y + z * z); }
    [[nodiscard]] static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    [[nodiscard]] static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    [[nodiscard]] static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    [[nodiscard]] static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
};

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    constexpr bool operator==(const Vector4&) const = default;
};

struct Color32;

// Linear 0..1 channels.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    // Alpha is scaled along with the other channels: White() * 0.5f is half transparent. Use
    // WithAlpha afterwards to keep a chosen alpha.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Sums may leave the 0..1 range and are not clamped until Color32::FromColor.
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    [[nodiscard]] static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    [[nodiscard]] static constexpr Color White() { return {1, 1, 1, 1}; }
    [[nodiscard]] static constexpr Color Black() { return {0, 0, 0, 1}; }
    [[nodiscard]] static constexpr Color Clear() { return {0, 0, 0, 0}; }
    [[nodiscard]] constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

// 8-bit channels; converts to Color by c / 255.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr bool operator==(const Color32&) const = default;
    [[nodiscard]] static constexpr Color32 White() { return {255, 255, 255, 255}; }
    [[nodiscard]] static constexpr Color32 Black() { return {0, 0, 0, 255}; }
    [[nodiscard]] static constexpr Color32 Clear() { return {0, 0, 0, 0}; }
    [[nodiscard]] constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    // Rounds to nearest and clamps, as an 8-bit texture stores it.
    [[nodiscard]] static Color32 FromColor(Color c) {
        auto channel = [](float v) {
            // Clamping comes first so that the cast cannot wrap: 1.2 becomes 255. 0.5 gives 127.5,
            // which lround takes away from zero to 128. A value made by ToColor comes back
            // unchanged.
            return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        };
        return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
    }
};

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr bool operator==(const Rect&) const = default;
    [[nodiscard]] constexpr float XMax() const { return x + width; }
    [[nodiscard]] constexpr float YMax() const { return y + height; }
    [[nodiscard]] constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    [[nodiscard]] constexpr bool Contains(Vector2 p) const {
        // The lower edges belong to the rectangle and the upper ones do not, so rectangles that
        // share an edge never both contain a point on it. For {0, 0, 10, 10}, (0, 5) is inside and
        // (10, 5) is not. A zero or negative size contains nothing.
        return p.x >= x && p.x < XMax() && p.y >= y && p.y < YMax();
    }
};

// Integer rectangle, for pixel regions such as dirty texture areas.
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr bool operator==(const RectInt&) const = default;
    [[nodiscard]] constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] constexpr RectInt Union(const RectInt& o) const {
        // An empty operand is ignored; otherwise a default rectangle would stretch the result to
        // the origin. This lets a caller start from an empty region and accumulate.
        if (IsEmpty()) return o;
        if (o.IsEmpty()) return *this;
        const int left = std::min(x, o.x), bottom = std::min(y, o.y);
        const int right = std::max(x + width, o.x + o.width), top = std::max(y + height, o.y + o.height);
        // {2, 2, 4, 4} and {10, 0, 2, 3} span 2 to 12 and 0 to 6, giving {2, 0, 10, 6}.
        return {left, bottom, right - left, top - bottom};
    }
};

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    [[nodiscard]] static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    // Hamilton product, where order matters: a * b rotates by b first and then by a.
    [[nodiscard]] constexpr Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // This is the conjugate, which equals the inverse only for a unit quaternion. Euler and
    // products of unit quaternions meet that, apart from rounding.
    [[nodiscard]] constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    // Expects a unit quaternion. Computes q * v * inverse(q) with two cross products instead of
    // two full quaternion products.
    [[nodiscard]] Vector3 Rotate(Vector3 v) const {
        const Vector3 u{x, y, z};
        const auto cross = [](Vector3 a, Vector3 b) {
            return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
        };
        // For 90 degrees about z and v = (1, 0, 0), t is (0, 1.414, 0). Then t * w adds (0, 1, 0)
        // and cross(u, t) adds (-1, 0, 0), giving (0, 1, 0).
        const Vector3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
    // Degrees; z first, then x, then y.
    [[nodiscard]] static Quaternion Euler(Vector3 degrees) {
        const auto axis = [](float angle, int which) {
            // A quaternion stores the sine and cosine of half the angle, so 90 degrees about z
            // becomes z = w = 0.707.
            const float half = angle * kDegreesToRadians * 0.5f;
            Quaternion q{0, 0, 0, std::cos(half)};
            (which == 0 ? q.x : which == 1 ? q.y : q.z) = std::sin(half);
            return q;
        };
        // The rightmost factor acts first, so this order must stay in step with ToEuler.
        return axis(degrees.y, 1) * axis(degrees.x, 0) * axis(degrees.z, 2);
    }
    // Degrees in [0, 360), the inverse of Euler for the z-x-y order.
    [[nodiscard]] Vector3 ToEuler() const {
        // Sine of the x angle. The clamp keeps rounding from pushing it past 1, where asin would
        // give NaN.
        const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
        float ex, ey, ez;
        // Within about 0.26 degrees of straight up or down, the y and z angles turn about the same
        // line and cannot be told apart. The whole turn is then given to y: Euler({90, 30, 10})
        // comes back as (90, 20, 0), which is the same rotation.
        if (std::fabs(sinX) > 0.99999f) {
            ex = std::copysign(90.0f, sinX);
            ey =
                std::atan2(2.0f * (x * z - w * y) * -1.0f, 1.0f - 2.0f * (y * y + z * z)) * kRadiansToDegrees;
            ez = 0.0f;
        } else {
            ex = std::asin(sinX) * kRadiansToDegrees;
            ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * kRadiansToDegrees;
            ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * kRadiansToDegrees;
        }
        const auto wrap = [](float a) {
            // fmod keeps the sign of its input, so -90 stays -90 and the next line makes it 270.
            float r = std::fmod(a, 360.0f);
            if (r < 0) r += 360.0f;
            // Rounding noise just below zero would otherwise read as nearly 360: -0.0001 becomes
            // 359.9999 and is returned as 0.
            if (r >= 359.9995f) r = 0.0f;
            return r;
        };
        return {wrap(ex), wrap(ey), wrap(ez)};
    }
};

struct Matrix4x4 {
    // Starts as the identity. The translation sits in m[12] to m[14].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    [[nodiscard]] static constexpr Matrix4x4 Identity() { return {}; }
    [[nodiscard]] constexpr float& At(int row, int column) { return m[column * 4 + row]; }
    [[nodiscard]] constexpr float At(int row, int column) const { return m[column * 4 + row]; }

    // The right operand is applied first: (a * b) moves a point by b and then by a. The result is
    // built in a separate matrix, so either operand may be the one later assigned to.
    [[nodiscard]] constexpr Matrix4x4 operator*(const Matrix4x4& o) const {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, c);
                r.At(row, c) = sum;
            }
        return r;
    }
    [[nodiscard]] constexpr Vector3 MultiplyPoint(Vector3 p) const {
        const float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
        // Divides by w for projective matrices. When w is 0 the coordinates are returned undivided
        // instead of becoming infinite.
        const float inv = w != 0.0f ? 1.0f / w : 1.0f;
        return {(At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3)) * inv,
                (At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3)) * inv,
                (At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)) * inv};
    }
    // For directions and offsets: the translation column is left out and there is no division by
    // w. Scale still applies, so the length may change.
    [[nodiscard]] constexpr Vector3 MultiplyVector(Vector3 v) const {
        return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
                At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
                At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
    }
    // The first three columns are the rotated axes, each stretched by its own scale, so a point is
    // scaled, then rotated, then moved. With position (5, 0, 0), 90 degrees about z and scale 2,
    // the point (1, 0, 0) goes to (5, 2, 0).
    [[nodiscard]] static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
        const Vector3 ax = rotation.Rotate({1, 0, 0}) * scale.x;
        const Vector3 ay = rotation.Rotate({0, 1, 0}) * scale.y;
        const Vector3 az = rotation.Rotate({0, 0, 1}) * scale.z;
        Matrix4x4 r;
        r.m[0] = ax.x;
        r.m[1] = ax.y;
        r.m[2] = ax.z;
        r.m[3] = 0;
        r.m[4] = ay.x;
        r.m[5] = ay.y;
        r.m[6] = ay.z;
        r.m[7] = 0;
        r.m[8] = az.x;
        r.m[9] = az.y;
        r.m[10] = az.z;
        r.m[11] = 0;
        r.m[12] = position.x;
        r.m[13] = position.y;
        r.m[14] = position.z;
        r.m[15] = 1;
        return r;
    }
    // Maps the box to -1..1 on each axis, so the two bounds of each pair must differ. With left 0
    // and right 800, x = 0 gives -1 and x = 800 gives 1.
    [[nodiscard]] static constexpr Matrix4x4 Orthographic(float left, float right, float bottom, float top,
                                                          float nearPlane, float farPlane) {
        // The elements not assigned below keep their identity values, including the 1 in the last
        // row that keeps w at 1.
        Matrix4x4 r;
        r.At(0, 0) = 2.0f / (right - left);
        r.At(1, 1) = 2.0f / (top - bottom);
        // The minus sign makes the view look along negative z: z = -nearPlane maps to -1 and z =
        // -farPlane to 1.
        r.At(2, 2) = -2.0f / (farPlane - nearPlane);
        r.At(0, 3) = -(right + left) / (right - left);
        r.At(1, 3) = -(top + bottom) / (top - bottom);
        r.At(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
        return r;
    }
    // General inverse (cofactors); a singular matrix gives the identity.
    [[nodiscard]] Matrix4x4 Inverse() const;
};

enum class HexDigits { LongOnly, ShortOrLong };
// Hex digits of a colour without the '#': RRGGBB or RRGGBBAA, and RGB or RGBA (each digit doubled)
// when short forms are accepted. Anything else gives nothing.
[[nodiscard]] std::optional<Color32> ParseHexColor(std::string_view digits,
                                                   HexDigits accepted = HexDigits::LongOnly);

[[nodiscard]] inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Like the vector versions, this does not clamp t, whereas InverseLerp limits its result to 0..1.
[[nodiscard]] inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
[[nodiscard]] inline float InverseLerp(float a, float b, float v) {
    // Equal bounds return 0 rather than dividing by zero. Reversed bounds work: InverseLerp(10, 0,
    // 2.5) is -7.5 / -10 = 0.75.
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
[[nodiscard]] inline bool Approximately(float a, float b) {
    // The tolerance is a millionth of the larger magnitude, so 1000 and 1000.0005 match within
    // 0.001, but 0 and 1e-7 do not. The tiny floor keeps the tolerance above zero; without it the
    // strict comparison would report 0 and 0 as different.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.17549435e-38f * 8.0f);
}

}  // namespace engine
