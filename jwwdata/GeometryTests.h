// The tests that decide whether an entity is degenerate, shared by the entity
// commands (which skip such an entity when they write it) and the appenders
// (which refuse to add it), with the zero tolerance 1E-10; and the measured
// text of a dimension given without one.
//
// Both sides keep to their own wording, which differs for NaN: a command
// writes an entity only when a test holds ("the radius is above 1E-10"), an
// appender refuses one only when a test holds ("the radius is at most
// 1E-10"). A NaN satisfies neither, so a NaN radius or flatness is skipped by
// the commands and stored by the appenders. Hence the pairs below.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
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

// Mark codes outside -7 .. 11 stand for the host's default mark.
inline int32_t ValidMarkCode(int32_t cod) { return cod < -7 || cod > 11 ? -3 : cod; }

inline bool IsSolidCCode(int32_t cod) { return cod == 0 || cod == 5 || cod == 100 || cod == -1; }
inline bool IsSolidDCode(int32_t cod) { return cod == 0 || cod == 100; }

// The length of the dimension line rounded half up to a multiple of 1E-10, in
// the number form of the command lines. The rounding stays in doubles
// (std::trunc): the quotient of a long line exceeds every integer type, and an
// infinite or NaN length passes through, to be written "INF" or "NAN".
inline std::u16string MeasuredLengthText(double x1, double y1, double x2, double y2) {
  const double length = MyFunc::PointDistance(x1, y1, x2, y2);
  return MyFunc::RealToStrNum(std::trunc(length / kZero + 0.5) * kZero);
}

}  // namespace JwwGaibu::Geometry
