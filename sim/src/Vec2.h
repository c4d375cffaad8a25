/*
 * Plane vector arithmetic with angles in degrees at the interface and radians only inside the
 * trigonometric calls. Directions run from the x axis towards the y axis, and zero vectors get
 * defined results instead of a division by zero.
 */
#ifndef STANDIN_VEC2_H
#define STANDIN_VEC2_H

#include <cmath>

namespace standin {

constexpr double kPi = 3.14159265358979323846;

inline double deg2rad(double d) { return d * kPi / 180.0; }
inline double rad2deg(double r) { return r * 180.0 / kPi; }

// Normalises an angle in degrees to (-180, 180].
inline double normDeg(double a) {
  // NaN and infinity become 0 here, as fmod would give NaN for them.
  if (!std::isfinite(a)) return 0.0;
  a = std::fmod(a, 360.0);
  // fmod leaves a value strictly between -360 and 360, so one correction is enough: 270 becomes
  // -90, and -180 becomes 180.
  if (a > 180.0) a -= 360.0;
  if (a <= -180.0) a += 360.0;
  return a;
}

// A point or vector of the field plane in metres.
struct Vec2 {
  double x = 0.0;
  double y = 0.0;

  constexpr Vec2() = default;
  constexpr Vec2(double px, double py) : x(px), y(py) {}

  static Vec2 polar(double len, double dirDeg) {
    const double r = deg2rad(dirDeg);
    return {len * std::cos(r), len * std::sin(r)};
  }

  double length() const { return std::hypot(x, y); }
  double dirDeg() const { return (x == 0.0 && y == 0.0) ? 0.0 : rad2deg(std::atan2(y, x)); }
  Vec2 rotated(double deg) const {
    const double r = deg2rad(deg);
    const double c = std::cos(r), s = std::sin(r);
    // A positive angle turns x towards y: (1, 0) rotated by 90 gives about (0, 1).
    return {x * c - y * s, x * s + y * c};
  }
  Vec2 withLength(double len) const {
    const double l = length();
    // A zero vector has no direction to keep, so it stays zero whatever len is.
    return l > 0.0 ? Vec2(x * len / l, y * len / l) : Vec2();
  }
  double dist(const Vec2& o) const { return std::hypot(x - o.x, y - o.y); }

  Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(double f) const { return {x * f, y * f}; }
  Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(double f) { x *= f; y *= f; return *this; }
};

}  // namespace standin

#endif
