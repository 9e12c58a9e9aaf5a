// Entity commands: the line (three for a dimension) with which the host draws
// one entity, and the polyline groups. Each command tests its values first
// and writes nothing for a degenerate entity or a value that is not finite
// (NaN or ±inf, which the host would read as 0); otherwise the values pass
// through unchanged, in the number forms of the command lines.
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "DegenerateGeometry.h"
#include "EntityLines.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "TransferFormat.h"

namespace JwwGaibu {

namespace {

using namespace Geometry;
using EntityLines::AllFinite;

bool IsRingInside(double r, double ri) { return HasRadius(ri) && ri < r - kZero; }

// The segments in use: the count, but never beyond the buffer (the fields are
// public and a caller may have set them apart).
std::size_t UsedSegments(const std::vector<TJwwPLine>& buffer, int32_t count) {
  return std::min(static_cast<std::size_t>(std::max(count, 0)), buffer.size());
}

}  // namespace

// ---------------------------------------------------------------------------
// Lines, points, marks, circles and arcs
// ---------------------------------------------------------------------------

void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
  if (!AllFinite({x1, y1, x2, y2}) || SamePoint(x1, y1, x2, y2)) return;
  EntityLines::Straight(*this, x1, y1, x2, y2);
}

void TJGdata::S_Ten(double x, double y) {
  if (!AllFinite({x, y})) return;
  CommandLine(Format::Keyword::kPoint).Real(x).Real(y).SendTo(*this);
}

void TJGdata::S_Mark(double x, double y, double bai, double ang, int32_t cod) {
  if (!AllFinite({x, y, bai, ang})) return;
  cod = Format::ValidMarkCode(cod);
  if (!IsNonZero(bai)) bai = 1;
  CommandLine(Format::Keyword::kPoint).Reals({x, y, bai, ang}).Int(cod).SendTo(*this);
}

void TJGdata::S_Circle(double x, double y, double r) {
  if (!AllFinite({x, y, r}) || !HasRadius(r)) return;
  EntityLines::Circle(*this, x, y, r);
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
  if (!AllFinite({x, y, r, sa, ea, h, ka}) || !HasRadius(r) || !IsNonZero(h)) return;
  EntityLines::Arc(*this, x, y, r, sa, ea, h, ka);
}

// ---------------------------------------------------------------------------
// Texts and dimensions
// ---------------------------------------------------------------------------

void TJGdata::S_Text(int32_t no, double x1, double y1, double x2, double y2,
                     std::u16string_view m) {
  if (!AllFinite({x1, y1, x2, y2}) || IsZeroVector(x2, y2) || IsBlankText(m)) return;
  EntityLines::Text(*this, no, x1, y1, x2, y2, m);
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, std::u16string_view m) {
  if (!AllFinite({lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2})) return;
  if (SamePoint(lx1, ly1, lx2, ly2) || IsZeroVector(tx2, ty2)) return;
  std::u16string measured;
  if (IsBlankText(m)) {
    measured = Format::MeasuredLengthText(lx1, ly1, lx2, ly2);
    m = measured;
  }
  EntityLines::Dim(*this, lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m);
}

// ---------------------------------------------------------------------------
// Solids
// ---------------------------------------------------------------------------

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
  if (!AllFinite({x1, y1, x2, y2}) || SamePoint(x1, y1, x2, y2)) return;
  EntityLines::PolygonSolid(*this, {x1, y1, x2, y2});
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
  if (!AllFinite({x1, y1, x2, y2, x3, y3})) return;
  if (SamePoint(x1, y1, x2, y2) || SamePoint(x2, y2, x3, y3) || SamePoint(x3, y3, x1, y1)) return;
  EntityLines::PolygonSolid(*this, {x1, y1, x2, y2, x3, y3});
}

// A quadrilateral with two coincident corners is written as the triangle
// that remains, or not at all.
void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4) {
  if (!AllFinite({x1, y1, x2, y2, x3, y3, x4, y4})) return;
  const std::array<Corner, 4> p{{{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}}};
  const Solid4Remains remains = RemainsOfSolid4(p);
  if (remains.shape == Solid4Remains::Nothing) return;
  if (remains.shape == Solid4Remains::Triangle) {
    const auto& [a, b, c] = remains.corners;
    return S_Solid3(p[a].x, p[a].y, p[b].x, p[b].y, p[c].x, p[c].y);
  }
  EntityLines::PolygonSolid(*this, {x1, y1, x2, y2, x3, y3, x4, y4});
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
  if (!AllFinite({x, y, r, h, ka, sa, da})) return;
  if (!HasRadius(r) || !IsNonZero(h) || !Format::IsSolidCCode(cod)) return;
  EntityLines::SolidC(*this, x, y, r, h, ka, sa, da, cod);
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
  if (!AllFinite({x, y, r, h, ka, sa, da})) return;
  if (!HasRadius(r) || !IsNonZero(h) || !Format::IsSolidDCode(cod)) return;
  EntityLines::SolidE(*this, x, y, r, h, ka, sa, da, cod);
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  if (!AllFinite({x, y, r, h, ka, sa, da, ri})) return;
  if (!HasRadius(r) || !IsRingInside(r, ri) || !IsNonZero(h)) return;
  EntityLines::SolidO(*this, x, y, r, h, ka, sa, da, ri);
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  if (!AllFinite({x, y, r, h, ka, sa, da, ri})) return;
  if (!HasRadius(r) || !IsRingInside(r, ri) || !IsNonZero(h)) return;
  EntityLines::SolidG(*this, x, y, r, h, ka, sa, da, ri);
}

// ---------------------------------------------------------------------------
// Polyline groups: the straight lines between "pl" and "#" are one polyline
// ---------------------------------------------------------------------------

void TJGdata::S_PLineStart() { SendMem(std::u16string(Format::Keyword::kPolylineStart)); }

void TJGdata::S_PLineEnd() { SendMem(std::u16string(Format::Keyword::kPolylineEnd)); }

// A single segment needs no group; a degenerate segment inside a group is
// dropped by S_Line while the brackets stay.
void TJGdata::S_PLine() {
  const auto count = UsedSegments(t_PLine, t_PLineN);
  if (count == 0) return;
  if (count == 1) {
    const auto& seg = t_PLine.front();
    return S_Line(seg.x1, seg.y1, seg.x2, seg.y2);
  }
  S_PLineStart();
  for (std::size_t i = 0; i < count; ++i) {
    const auto& seg = t_PLine[i];
    S_Line(seg.x1, seg.y1, seg.x2, seg.y2);
  }
  S_PLineEnd();
}

void TJGdata::S_PLineReset() {
  t_PLine = {};
  t_PLineN = 0;
}

// The buffer grows by exactly one segment, so its length equals its count.
void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
  t_PLine.resize(UsedSegments(t_PLine, t_PLineN));
  t_PLine.push_back(TJwwPLine{px1, py1, px2, py2});
  t_PLineN = static_cast<int32_t>(t_PLine.size());
}

}  // namespace JwwGaibu
