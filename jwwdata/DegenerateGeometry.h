// Predicates that decide whether an entity's geometry is degenerate, shared
// by the entity commands (which skip such an entity when they write it) and
// the appenders (which refuse to add it), with the zero tolerance 1E-10; and
// what is left of a four-point solid with coinciding corners.
//
// Both sides keep to their own wording, which differs for NaN: a command
// writes an entity only when a predicate holds ("the radius is above
// 1E-10"), an appender refuses one only when a predicate holds ("the radius
// is at most 1E-10"). A NaN satisfies neither, so a NaN radius or flatness is
// skipped by the commands and stored by the appenders. Hence the pairs below.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "MyFunc.h"

namespace JwwGaibu::Geometry {

inline constexpr double kZero = 1E-10;

// Strictly closer than the tolerance in both coordinates. NaN is never close.
inline bool SamePoint(double x1, double y1, double x2, double y2) {
  return std::fabs(x1 - x2) < kZero && std::fabs(y1 - y2) < kZero;
}

// Signed on purpose: a negative radius counts as no radius at all.
inline bool HasRadius(double r) { return r > kZero; }
inline bool TooSmallRadius(double r) { return r <= kZero; }

// For flatness, scale and vector components.
inline bool IsNonZero(double v) { return std::fabs(v) > kZero; }
inline bool IsZero(double v) { return std::fabs(v) <= kZero; }

inline bool IsZeroVector(double x, double y) { return IsZero(x) && IsZero(y); }

// A text of nothing but spaces, ideographic spaces and control characters.
inline bool IsBlankText(std::u16string_view text) { return MyFunc::RemoveSpaces(text).empty(); }

// ---------------------------------------------------------------------------
// Four-point solids
// ---------------------------------------------------------------------------

struct Corner {
  double x = 0, y = 0;
};

// What remains of a four-point solid: all four corners, a triangle of three
// of them, or nothing worth drawing.
struct Solid4Remains {
  enum Shape { Quadrilateral, Triangle, Nothing } shape = Quadrilateral;
  std::array<int32_t, 3> corners{};  // the triangle's corners, 0-based
};

// The first coincidence found decides: a corner that repeats its neighbour is
// dropped and the rest becomes a triangle; a corner that repeats the opposite
// one leaves no area worth keeping.
inline Solid4Remains RemainsOfSolid4(const std::array<Corner, 4>& p) {
  const auto same = [&p](int a, int b) { return SamePoint(p[a].x, p[a].y, p[b].x, p[b].y); };
  using R = Solid4Remains;
  if (same(0, 1)) return {R::Triangle, {0, 2, 3}};
  if (same(2, 0)) return {R::Nothing};
  if (same(3, 0)) return {R::Triangle, {0, 1, 2}};
  if (same(2, 1)) return {R::Triangle, {0, 1, 3}};
  if (same(3, 1)) return {R::Nothing};
  if (same(3, 2)) return {R::Triangle, {0, 1, 2}};
  return {};
}

}  // namespace JwwGaibu::Geometry
