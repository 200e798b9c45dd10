/*
 * Small value types made of plain floats, with no shared state and no ownership. Vectors carry
 * positions and scales, a Quat carries a rotation, and Mat4::trs joins the three into the matrix
 * that scene objects chain from parent to child. The inline arithmetic does not check its divisors
 * or interpolation factors, so that is left to the caller. Equality compares floats exactly, and
 * the setters in object.cpp rely on it to skip writes that change nothing.
 */
#pragma once
// Vectors, quaternions, affine matrices and colours.
// Rotations follow one convention everywhere: Euler angles in degrees, applied to a
// vector z first, then x, then y (q = qy * qx * qz).
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
  // t is not clamped: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
  static constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like a UI position
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
  static constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters: x cross y gives +z, y cross x gives -z. decompose uses that sign to detect a
  // mirrored matrix.
  static constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  // HSV (each 0..1) to RGB, alpha 1.
  static Color fromHSV(float h, float s, float v);
  // RGB to HSV (each 0..1).
  static void toHSV(Color c, float& h, float& s, float& v);
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {0, 0, 0, 1}; }
  static Quat axisAngle(Vec3 axis, float degrees);
  // Euler angles in degrees, z applied first, then x, then y.
  static Quat euler(Vec3 degrees);
  static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
  // Euler angles in degrees, each in [0, 360).
  Vec3 eulerAngles() const;
  // The right-hand rotation applies first, so a parent's rotation goes on the left, as in
  // SceneObject::worldRotation.
  Quat operator*(const Quat& o) const;
  Vec3 rotate(Vec3 v) const;
  Quat normalized() const;
  float lengthSquared() const { return x * x + y * y + z * z + w * w; }
  Quat inverse() const;
  static float dot(const Quat& a, const Quat& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static Quat slerp(const Quat& a, const Quat& b, float t);
  // Compares components, not rotations: q and -q turn a vector the same way but are unequal here.
  constexpr bool operator==(const Quat&) const = default;
};

// A 4x4 matrix, row-major, acting on column vectors (p' = M p).
struct Mat4 {
  // The default is the identity, which is why identity() can return an empty initializer.
  // Translation sits in the last column, m[0][3] to m[2][3].
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static Mat4 identity() { return {}; }
  static Mat4 translation(Vec3 t);
  static Mat4 rotation(const Quat& q);
  static Mat4 scaling(Vec3 s);
  static Mat4 trs(Vec3 t, const Quat& r, Vec3 s);
  // With column vectors, a * b applies b first, so world matrices are built as parent * child.
  Mat4 operator*(const Mat4& o) const;
  Vec3 transformPoint(Vec3 p) const;
  Vec3 transformVector(Vec3 v) const;
  // Inverse of an affine matrix (last row 0 0 0 1); identity when singular.
  Mat4 inverseAffine() const;
  Vec3 translationPart() const { return {m[0][3], m[1][3], m[2][3]}; }
};

// NaN fails both comparisons and comes back unchanged.
inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Expects lo <= hi. The low bound is tested first, so with lo = 5 and hi = 3 a value of 4 gives 5,
// while 6 gives 3.
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float lerpf(float a, float b, float t) { return a + (b - a) * t; }
// Shortest signed difference b - a in degrees, in (-180, 180].
float deltaAngle(float a, float b);

}  // namespace engine
