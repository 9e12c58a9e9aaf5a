// The curves of the drawing as one model: an arc of an ellipse given by its
// centre, its radius along its own x axis, its flatness (the ratio of the
// radius along its own y axis to that radius) and its tilt. A parameter t
// gives the point (r cos t, r·flatness·sin t) turned by the tilt about the
// centre; an arc runs counter-clockwise from its start parameter over its
// sweep. Circles, arcs and every circular solid are read into this model, so
// the pictures of a solid and of the curve converted from it can be compared
// as geometry.
#pragma once

#include <numbers>

#include "JwwGaibu.h"

namespace JwcRender {

inline constexpr double kFullTurn = 2 * std::numbers::pi;

struct Point {
  double x = 0, y = 0;
};

struct EllipticArc {
  double cx = 0, cy = 0;
  double r = 0;              // radius along the ellipse's own x axis
  double flatness = 1;       // radius along its own y axis divided by r
  double tilt = 0;           // radians, counter-clockwise
  double start = 0;          // parameter of the first point, radians
  double sweep = kFullTurn;  // radians, 0 < sweep <= 2π

  bool IsFull() const;
  Point At(double t) const;  // the point of parameter t
  Point Start() const { return At(start); }
  Point End() const { return At(start + sweep); }
  // The point `fraction` (0 .. 1) of the way along the sweep.
  Point AtFraction(double fraction) const { return At(start + fraction * sweep); }
};

// A full circle of the given centre and radius.
EllipticArc StrokeOfCircle(const JwwGaibu::TJwwEntCircle& circle);

// An arc read from the file: angles in degrees, counter-clockwise from `sa`
// to `ea`. An end that comes round to the start (a difference of 0 or a
// whole turn) draws the whole ellipse.
EllipticArc StrokeOfArc(const JwwGaibu::TJwwEntArc& arc);

// The curve along which an "sc" solid lies: code 100 is the whole
// ellipse; otherwise angles in radians, from `sa` over `da`, a negative span
// covering the same ground from sa + da back to sa.
EllipticArc OutlineOfSolid(const JwwGaibu::TJwwEntSldC& solid);

// Whether the area of an "sc" solid, along its curve `outline`, closes
// through its centre: a sector. Code 5 is the segment between the arc and
// its chord, and the whole ellipse needs no centre.
bool IsSector(const JwwGaibu::TJwwEntSldC& solid, const EllipticArc& outline);

// The curve along which a circumference solid ("se") lies: the circle or the
// arc the conversion makes of it, so that a picture before the conversion
// and one after it agree.
EllipticArc OutlineOfCircumferenceSolid(const JwwGaibu::TJwwEntSldC& solid);

// The outer (radius `cr`) or inner (radius `ri`) curve of a ring solid.
EllipticArc OutlineOfRing(const JwwGaibu::TJwwEntSldD& ring, bool inner);

// Whether a ring solid has an inner curve; without one it is the sector (or
// the whole area) of its outer curve.
bool HasInnerCurve(const JwwGaibu::TJwwEntSldD& ring);

// Smallest box around the arc's points.
struct Box {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
Box BoundsOf(const EllipticArc& arc);

}  // namespace JwcRender
