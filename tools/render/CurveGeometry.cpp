#include "CurveGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "SolidCurves.h"

namespace JwcRender {

namespace {

constexpr double kTurnDegrees = 360.0;
// Spans this close to nothing or to a whole turn count as a whole turn: the
// angles of the file carry 15 digits, so a full circle written as 0 to 360
// degrees or 0 to 6.28318530717959 radians must not become a sliver.
constexpr double kWholeTurnSlackDegrees = 1e-9;
constexpr int32_t kFullCircleCode = 100;
constexpr int32_t kSegmentCode = 5;
// An inner radius no larger than this is none.
constexpr double kNoRadius = 1e-10;

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

EllipticArc Ellipse(double cx, double cy, double r, double flatness, double tilt) {
  EllipticArc arc;
  arc.cx = cx;
  arc.cy = cy;
  arc.r = r;
  arc.flatness = flatness;
  arc.tilt = tilt;
  return arc;
}

// Start and sweep from a signed span in radians.
void SetSpan(EllipticArc& arc, double start, double span) {
  const double magnitude = std::fabs(span);
  if (magnitude >= kFullTurn - Radians(kWholeTurnSlackDegrees) ||
      magnitude <= Radians(kWholeTurnSlackDegrees)) {
    arc.start = start;
    arc.sweep = kFullTurn;
    return;
  }
  arc.start = span >= 0 ? start : start + span;
  arc.sweep = magnitude;
}

}  // namespace

bool EllipticArc::IsFull() const { return sweep >= kFullTurn; }

Point EllipticArc::At(double t) const {
  const double u = r * std::cos(t);
  const double v = r * flatness * std::sin(t);
  const double c = std::cos(tilt);
  const double s = std::sin(tilt);
  return {cx + u * c - v * s, cy + u * s + v * c};
}

EllipticArc StrokeOfCircle(const JwwGaibu::TJwwEntCircle& circle) {
  return Ellipse(circle.cx, circle.cy, circle.cr, 1.0, 0.0);
}

EllipticArc StrokeOfArc(const JwwGaibu::TJwwEntArc& a) {
  EllipticArc arc = Ellipse(a.cx, a.cy, a.cr, a.he, Radians(a.ka));
  double span = std::fmod(a.ea - a.sa, kTurnDegrees);
  if (span < 0) span += kTurnDegrees;
  if (span >= kTurnDegrees - kWholeTurnSlackDegrees) span = 0;
  SetSpan(arc, Radians(a.sa), Radians(span));
  return arc;
}

EllipticArc OutlineOfSolid(const JwwGaibu::TJwwEntSldC& solid) {
  EllipticArc arc = Ellipse(solid.cx, solid.cy, solid.cr, solid.he, solid.ka);
  if (solid.fl == kFullCircleCode) {
    arc.start = solid.sa;
    return arc;
  }
  SetSpan(arc, solid.sa, solid.da);
  return arc;
}

bool IsSector(const JwwGaibu::TJwwEntSldC& solid, const EllipticArc& outline) {
  return !outline.IsFull() && solid.fl != kSegmentCode;
}

EllipticArc OutlineOfCircumferenceSolid(const JwwGaibu::TJwwEntSldC& solid) {
  if (JwwGaibu::BecomesCircle(solid)) return StrokeOfCircle(JwwGaibu::CircleFromSolid(solid));
  return StrokeOfArc(JwwGaibu::ArcFromSolid(solid));
}

EllipticArc OutlineOfRing(const JwwGaibu::TJwwEntSldD& ring, bool inner) {
  EllipticArc arc = Ellipse(ring.cx, ring.cy, inner ? ring.ri : ring.cr, ring.he, ring.ka);
  SetSpan(arc, ring.sa, ring.da);
  return arc;
}

bool HasInnerCurve(const JwwGaibu::TJwwEntSldD& ring) { return ring.ri > kNoRadius; }

Box BoundsOf(const EllipticArc& arc) {
  // The extremes in x and in y lie at the arc's ends or at the parameters
  // where the derivative of x or of y vanishes.
  const double c = std::cos(arc.tilt);
  const double s = std::sin(arc.tilt);
  const double tx = std::atan2(-arc.flatness * s, c);
  const double ty = std::atan2(arc.flatness * c, s);
  const std::array<double, 4> extremes{tx, tx + std::numbers::pi, ty, ty + std::numbers::pi};

  const Point first = arc.Start();
  Box box{first.x, first.y, first.x, first.y};
  const auto include = [&box](Point p) {
    box.x1 = std::min(box.x1, p.x);
    box.y1 = std::min(box.y1, p.y);
    box.x2 = std::max(box.x2, p.x);
    box.y2 = std::max(box.y2, p.y);
  };
  include(arc.End());
  for (double t : extremes) {
    double offset = std::fmod(t - arc.start, kFullTurn);
    if (offset < 0) offset += kFullTurn;
    if (arc.IsFull() || offset <= arc.sweep) include(arc.At(t));
  }
  return box;
}

}  // namespace JwcRender
