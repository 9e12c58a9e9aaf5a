// The outline of an elliptic arc as the host draws it, for tests that compare
// two descriptions of one curve by their points: a circumference solid and
// the arc converted from it, or a drawn outline and the arc it stands for.
//
// An outline is the ellipse of radius r along its own x axis and r × flatness
// along its y axis, turned by the tilt about its centre, traced counter-
// clockwise from the start angle over the sweep. Angles are the ellipse's
// parameter angles (the angles on the circle before it is flattened) in
// radians; both the solid and the arc give theirs in that sense.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "JwwGaibu.h"

namespace ArcOutline {

inline constexpr double kFullTurn = 2 * std::numbers::pi;

struct Point {
  double x = 0;
  double y = 0;
};

struct Outline {
  double cx = 0;
  double cy = 0;
  double r = 0;
  double flatness = 1;
  double tilt = 0;   // radians
  double start = 0;  // radians
  double sweep = 0;  // radians, 0 to a full turn, counter-clockwise
};

// A solid spans `da` from `sa`; a negative span runs clockwise, so the same
// points are covered counter-clockwise from sa + da. A span beyond a full
// turn covers the full turn.
inline Outline OfSolid(const JwwGaibu::TJwwEntSldC& s) {
  const double start = s.da < 0 ? s.sa + s.da : s.sa;
  return {s.cx, s.cy, s.cr, s.he, s.ka, start, std::min(std::fabs(s.da), kFullTurn)};
}

// An arc runs counter-clockwise from sa to ea, in degrees; an end a whole
// number of turns after a different start closes the full turn.
inline Outline OfArc(const JwwGaibu::TJwwEntArc& a) {
  const double toRadians = std::numbers::pi / 180.0;
  double sweep = std::fmod(a.ea - a.sa, 360.0);
  if (sweep < 0) sweep += 360.0;
  if (sweep == 0 && a.ea != a.sa) sweep = 360.0;
  return {a.cx, a.cy, a.cr, a.he, a.ka * toRadians, a.sa * toRadians, sweep * toRadians};
}

// The point at parameter angle `angle` of the outline's whole ellipse.
inline Point OnEllipse(const Outline& o, double angle) {
  const double u = o.r * std::cos(angle);
  const double v = o.r * o.flatness * std::sin(angle);
  return {o.cx + u * std::cos(o.tilt) - v * std::sin(o.tilt),
          o.cy + u * std::sin(o.tilt) + v * std::cos(o.tilt)};
}

// `count` points (at least two) from the start to the end, evenly in angle.
inline std::vector<Point> Samples(const Outline& o, int count) {
  std::vector<Point> points;
  for (int i = 0; i < count; ++i)
    points.push_back(OnEllipse(o, o.start + o.sweep * i / (count - 1)));
  return points;
}

// Whether `p` lies on the outline: on its ellipse within `tolerance`
// (a length) and inside its angular range within `tolerance` / r.
inline bool Contains(const Outline& o, Point p, double tolerance) {
  const double dx = p.x - o.cx;
  const double dy = p.y - o.cy;
  const double u = dx * std::cos(o.tilt) + dy * std::sin(o.tilt);
  const double v = -dx * std::sin(o.tilt) + dy * std::cos(o.tilt);
  const double angle = std::atan2(v / o.flatness, u);
  const Point nearest = OnEllipse(o, angle);
  if (std::hypot(p.x - nearest.x, p.y - nearest.y) > tolerance) return false;
  double offset = std::fmod(angle - o.start, kFullTurn);
  if (offset < 0) offset += kFullTurn;
  const double slack = tolerance / o.r;
  return offset <= o.sweep + slack || offset >= kFullTurn - slack;
}

// Whether every one of `count` samples of `a` lies on `b`.
inline bool LiesOn(const Outline& a, const Outline& b, int count, double tolerance) {
  const std::vector<Point> points = Samples(a, count);
  return std::all_of(points.begin(), points.end(),
                     [&](const Point& p) { return Contains(b, p, tolerance); });
}

// Whether two outlines are the same curve: each one's points lie on the
// other, so they cover the same angular range.
inline bool SameCurve(const Outline& a, const Outline& b, int count, double tolerance) {
  return LiesOn(a, b, count, tolerance) && LiesOn(b, a, count, tolerance);
}

}  // namespace ArcOutline
