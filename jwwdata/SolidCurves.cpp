#include "SolidCurves.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace JwwGaibu {

namespace {

constexpr double kFlatnessTolerance = 1e-10;
constexpr int32_t kFullCircleCode = 100;
constexpr int32_t kSecondLineColour = 2;
constexpr int32_t kSolidLineType = 1;

// Multiply first, then divide: the order decides the last bit of the result,
// and with it the digits written for the arc.
double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// The solid's RGB colour has no counterpart on a curve: arbitrary colour
// becomes line colour 2, the line type solid, and no attribute bits stay.
TJwwEntAttr CurveAttributes(TJwwEntAttr att) {
  if (att.Col == kSolidOwnColour) att.Col = kSecondLineColour;
  att.Ltp = kSolidLineType;
  att.Attr = 0;
  return att;
}

}  // namespace

TJwwEntArc ArcFromSolid(const TJwwEntSldC& solid) {
  TJwwEntArc arc;
  arc.att = CurveAttributes(solid.att);
  arc.cx = solid.cx;
  arc.cy = solid.cy;
  arc.cr = solid.cr;
  arc.sa = Degrees(solid.sa);
  arc.ea = Degrees(solid.sa) + Degrees(solid.da);
  arc.he = solid.he;
  arc.ka = Degrees(solid.ka);
  // The host draws an arc counter-clockwise from its start to its end; a
  // solid with a negative span runs clockwise from its start, so the same
  // curve starts where the solid's span ends.
  if (solid.da < 0) std::swap(arc.sa, arc.ea);
  return arc;
}

TJwwEntCircle CircleFromSolid(const TJwwEntSldC& solid) {
  return TJwwEntCircle{CurveAttributes(solid.att), solid.cx, solid.cy, solid.cr};
}

bool BecomesCircle(const TJwwEntSldC& solid) {
  return solid.fl == kFullCircleCode && std::fabs(solid.he - 1.0) <= kFlatnessTolerance;
}

}  // namespace JwwGaibu
