// The command line of each entity, built from its values without any test:
// the entity commands send them once their geometry has passed, and the
// re-emission sends them for an entity the host wrote that the commands
// refuse, so that it goes back as it came. Only finite values make a line
// the host reads; AllFinite says whether a line may be built at all.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "CommandLine.h"
#include "JwwGaibu.h"
#include "TransferFormat.h"

namespace JwwGaibu::EntityLines {

namespace Keyword = Format::Keyword;

// NaN and ±inf have no form the host reads: it would take them as 0.
inline bool AllFinite(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// The straight line has no keyword: it is its four coordinates.
inline void Straight(TJGdata& d, double x1, double y1, double x2, double y2) {
  CommandLine().Reals({x1, y1, x2, y2}).SendTo(d);
}

inline void Circle(TJGdata& d, double x, double y, double r) {
  CommandLine(Keyword::kCircle).Real(x).Real(y).Real(r).SendTo(d);
}

inline void Arc(TJGdata& d, double x, double y, double r, double sa, double ea, double h,
                double ka) {
  CommandLine(Keyword::kCircle).Reals({x, y, r, sa, ea, h, ka}).SendTo(d);
}

inline void Text(TJGdata& d, int32_t no, double x1, double y1, double x2, double y2,
                 std::u16string_view m) {
  CommandLine(Format::TextKeyword(no)).Reals({x1, y1, x2, y2}).Text(m).SendTo(d);
}

// The three lines of a dimension: its keyword, its line, its value.
inline void Dim(TJGdata& d, double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                double tx2, double ty2, std::u16string_view m) {
  d.SendMem(std::u16string(Keyword::kDimension));
  Straight(d, lx1, ly1, lx2, ly2);
  Text(d, Format::kDimensionTextCode, tx1, ty1, tx2, ty2, m);
}

// "sl" with two, three or four corners.
inline void PolygonSolid(TJGdata& d, std::initializer_list<double> corners) {
  CommandLine(Keyword::kPolygonSolid).Reals(corners).SendTo(d);
}

inline void SolidC(TJGdata& d, double x, double y, double r, double h, double ka, double sa,
                   double da, int32_t cod) {
  CommandLine(Keyword::kSolidC).Reals({x, y, r, h, ka, sa, da}).Int(cod).SendTo(d);
}

inline void SolidE(TJGdata& d, double x, double y, double r, double h, double ka, double sa,
                   double da, int32_t cod) {
  CommandLine(Keyword::kSolidE).Reals({x, y, r, h, ka, sa, da}).Int(cod).SendTo(d);
}

inline void SolidO(TJGdata& d, double x, double y, double r, double h, double ka, double sa,
                   double da, double ri) {
  CommandLine(Keyword::kSolidO).Reals({x, y, r, h, ka, sa, da, ri}).SendTo(d);
}

inline void SolidG(TJGdata& d, double x, double y, double r, double h, double ka, double sa,
                   double da, double ri) {
  CommandLine(Keyword::kSolidG).Reals({x, y, r, h, ka, sa, da, ri}).SendTo(d);
}

}  // namespace JwwGaibu::EntityLines
