// Points along the curves the renderer draws, for comparing two drawings of
// one curve as geometry: a circumference solid's outline against the circle
// or arc the conversion makes of it, or any two curves of the model.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "CurveGeometry.h"
#include "JwwGaibu.h"

namespace CurveSampling {

using JwcRender::EllipticArc;
using JwcRender::Point;

// `intervals` + 1 points from the curve's start to its end.
inline std::vector<Point> Sample(const EllipticArc& arc, int intervals = 360) {
  std::vector<Point> points;
  points.reserve(static_cast<std::size_t>(intervals) + 1);
  for (int i = 0; i <= intervals; ++i) points.push_back(arc.AtFraction(double(i) / intervals));
  return points;
}

// The outline of the store's circumference solid `i`.
inline std::vector<Point> SampleSolid(const JwwGaibu::TJGdata& d, int32_t i) {
  return Sample(JwcRender::OutlineOfCircumferenceSolid(d.EntSldE[static_cast<std::size_t>(i)]));
}

// The curve the order-list entry `i` stands for: a circle or an arc, as the
// renderer strokes it; nothing for any other kind.
inline std::vector<Point> SampleCurve(const JwwGaibu::TJGdata& d, int32_t i) {
  const JwwGaibu::TJwwEntNo e = d.EntNo[static_cast<std::size_t>(i)];
  const auto no = static_cast<std::size_t>(e.no);
  if (e.yn == JwwGaibu::ykCircle) return Sample(JwcRender::StrokeOfCircle(d.EntCirc[no]));
  if (e.yn == JwwGaibu::ykArc) return Sample(JwcRender::StrokeOfArc(d.EntArc[no]));
  return {};
}

inline double DistanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The farthest any point of `from` lies from the polyline through `to`.
inline double OneSidedGap(const std::vector<Point>& from, const std::vector<Point>& to) {
  double gap = 0;
  for (Point p : from) {
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < to.size(); ++i)
      nearest = std::min(nearest, DistanceToSegment(p, to[i - 1], to[i]));
    gap = std::max(gap, nearest);
  }
  return gap;
}

// How far apart two sampled curves lie, whichever way each runs and wherever
// a closed one begins: 0 for the same ground, large when one covers ground
// the other does not (an empty sample is infinitely far).
inline double Gap(const std::vector<Point>& a, const std::vector<Point>& b) {
  if (a.size() < 2 || b.size() < 2) return std::numeric_limits<double>::infinity();
  return std::max(OneSidedGap(a, b), OneSidedGap(b, a));
}

}  // namespace CurveSampling
