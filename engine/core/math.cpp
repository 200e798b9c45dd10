/*
 * Converts colours between RGB and HSV and does the arithmetic of quaternions, affine matrices and
 * angles. Rotations are given in degrees, hue as a fraction of a turn. Matrices act on column
 * vectors with the translation in the fourth column, so in a product of matrices or quaternions
 * the right factor applies first. Euler angles are read back through the rotation matrix, which
 * must match the order in which Quat::euler composes them. Zero-length axes and quaternions, and
 * near-singular matrices, give the identity instead of dividing by zero.
 */
#include "engine/core/math.h"

#include <algorithm>

namespace engine {

// Hue wraps, so 1.25 equals 0.25, while saturation and value are clamped. For (0.25, 1, 1), h6 is
// 1.5, the sector 1 and f 0.5, which gives the colour (0.5, 1, 0).
Color Color::fromHSV(float h, float s, float v) {
  h = h - std::floor(h);
  s = clamp01(s);
  v = clamp01(v);
  float h6 = h * 6.0f;
  // A tiny negative hue can round up to exactly 1 when wrapped; the modulo then sends sector 6
  // back to 0.
  int i = static_cast<int>(std::floor(h6)) % 6;
  float f = h6 - std::floor(h6);
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p, 1};
    case 1:
      return {q, v, p, 1};
    case 2:
      return {p, v, t, 1};
    case 3:
      return {p, q, v, 1};
    case 4:
      return {t, p, v, 1};
    default:
      return {v, p, q, 1};
  }
}

// Hue comes out in 0..1. When red is largest and green is below blue, 6 is added to keep it
// positive: (1, 0, 0.5) gives 5.5 / 6, about 0.917. Greys have no hue and report 0.
void Color::toHSV(Color c, float& h, float& s, float& v) {
  float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  v = mx;
  float d = mx - mn;
  s = mx > 0 ? d / mx : 0;
  if (d <= 0) {
    h = 0;
    return;
  }
  if (mx == c.r)
    h = (c.g - c.b) / d + (c.g < c.b ? 6 : 0);
  else if (mx == c.g)
    h = (c.b - c.r) / d + 2;
  else
    h = (c.r - c.g) / d + 4;
  h /= 6;
}

Quat Quat::axisAngle(Vec3 axis, float degrees) {
  float len = axis.length();
  if (len <= 0) return identity();
  axis = axis / len;
  float half = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::euler(Vec3 d) {
  Quat qx = axisAngle({1, 0, 0}, d.x);
  Quat qy = axisAngle({0, 1, 0}, d.y);
  Quat qz = axisAngle({0, 0, 1}, d.z);
  // Turns about z first, then x, then y; eulerAngles depends on this order.
  return qy * qx * qz;
}

static float wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f) a -= 360.0f;
  // Keep tiny negative zero and rounding noise tidy.
  if (std::fabs(a) < 1e-4f || std::fabs(a - 360.0f) < 1e-4f) a = 0;
  return a;
}

Vec3 Quat::eulerAngles() const {
  Mat4 r = Mat4::rotation(normalized());
  // Rounding can push this element slightly past 1, where asin would return NaN.
  float m12 = clampf(r.m[1][2], -1.0f, 1.0f);
  float ax = std::asin(-m12);
  float ay, az;
  if (std::fabs(m12) < 0.99999f) {
    ay = std::atan2(r.m[0][2], r.m[2][2]);
    az = std::atan2(r.m[1][0], r.m[1][1]);
  } else {
    // With x near ±90 degrees, y and z turn about the same axis and only their combination is
    // known, so z is set to 0 and y takes the whole turn.
    ay = std::atan2(-r.m[2][0], r.m[0][0]);
    az = 0;
  }
  return {wrap360(ax * kRad2Deg), wrap360(ay * kRad2Deg), wrap360(az * kRad2Deg)};
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expects a unit quaternion; another length would distort the result.
Vec3 Quat::rotate(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = Vec3::cross(u, v) * 2.0f;
  return v + t * w + Vec3::cross(u, t);
}

Quat Quat::normalized() const {
  float l = std::sqrt(lengthSquared());
  if (l <= 0) return identity();
  return {x / l, y / l, z / l, w / l};
}

Quat Quat::inverse() const {
  // Dividing by the squared length makes this correct for non-unit quaternions too.
  float l = lengthSquared();
  if (l <= 0) return identity();
  return {-x / l, -y / l, -z / l, w / l};
}

Quat Quat::slerp(const Quat& a, const Quat& bIn, float t) {
  Quat b = bIn;
  float d = dot(a, b);
  // q and -q are the same rotation; flipping one takes the shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Below about 1.8 degrees between the quaternions the sine nears zero, so a normalized linear
  // blend replaces the division. This also keeps a dot product rounded above 1 away from acos.
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
           a.w + (b.w - a.w) * t};
    return r.normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Mat4 Mat4::translation(Vec3 t) {
  Mat4 r;
  r.m[0][3] = t.x;
  r.m[1][3] = t.y;
  r.m[2][3] = t.z;
  return r;
}

Mat4 Mat4::rotation(const Quat& q) {
  Mat4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.m[0][0] = 1 - 2 * (yy + zz);
  r.m[0][1] = 2 * (xy - wz);
  r.m[0][2] = 2 * (xz + wy);
  r.m[1][0] = 2 * (xy + wz);
  r.m[1][1] = 1 - 2 * (xx + zz);
  r.m[1][2] = 2 * (yz - wx);
  r.m[2][0] = 2 * (xz - wy);
  r.m[2][1] = 2 * (yz + wx);
  r.m[2][2] = 1 - 2 * (xx + yy);
  return r;
}

Mat4 Mat4::scaling(Vec3 s) {
  Mat4 r;
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  r.m[2][2] = s.z;
  return r;
}

Mat4 Mat4::trs(Vec3 t, const Quat& q, Vec3 s) {
  // Scaling the rotation's columns equals translation * rotation * scaling without the two matrix
  // products.
  Mat4 r = rotation(q);
  for (int i = 0; i < 3; ++i) {
    r.m[i][0] *= s.x;
    r.m[i][1] *= s.y;
    r.m[i][2] *= s.z;
  }
  r.m[0][3] = t.x;
  r.m[1][3] = t.y;
  r.m[2][3] = t.z;
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[i][k] * o.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vec3 Mat4::transformVector(Vec3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Mat4 Mat4::inverseAffine() const {
  float a = m[0][0], b = m[0][1], c = m[0][2];
  float d = m[1][0], e = m[1][1], f = m[1][2];
  float g = m[2][0], h = m[2][1], i = m[2][2];
  float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  // A uniform scale of 0.0001 has a determinant of about 1e-12, so smaller ones return the
  // identity, which callers cannot tell from a real result.
  if (std::fabs(det) < 1e-12f) return identity();
  float inv = 1.0f / det;
  Mat4 r;
  r.m[0][0] = (e * i - f * h) * inv;
  r.m[0][1] = (c * h - b * i) * inv;
  r.m[0][2] = (b * f - c * e) * inv;
  r.m[1][0] = (f * g - d * i) * inv;
  r.m[1][1] = (a * i - c * g) * inv;
  r.m[1][2] = (c * d - a * f) * inv;
  r.m[2][0] = (d * h - e * g) * inv;
  r.m[2][1] = (b * g - a * h) * inv;
  r.m[2][2] = (a * e - b * d) * inv;
  // The inverse translation is the original one passed through the inverted 3x3 part and negated.
  Vec3 t = translationPart();
  for (int row = 0; row < 3; ++row)
    r.m[row][3] = -(r.m[row][0] * t.x + r.m[row][1] * t.y + r.m[row][2] * t.z);
  return r;
}

// The signed shortest turn from a to b, in (-180, 180]: from 350 to 10 the difference is -340,
// which becomes 20.
float deltaAngle(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace engine
