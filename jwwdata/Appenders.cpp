// Entity appenders: each adds one entity to the stored drawing unless its
// geometry is degenerate (coincident points, no radius, a zero text vector,
// within the tolerance 1e-10). The plain form gives the record the working
// attributes; the form with an explicit TJwwEntAttr overwrites them
// afterwards. Appenders write no command line and never change the working
// fields: the appended entities reach the host only when the drawing is
// written back.
//
// No exception leaves an appender. A count that a caller set outside its
// list is taken as the nearest end of the list, and every allocation comes
// before the record is added, so when memory runs out the call is refused
// as degenerate geometry is, and the store stays as it was.
//
// A real argument that is not finite (NaN, ±inf) is refused as degenerate
// geometry is: the host would read it as 0, and re-emission could not write
// the entity back. The entity commands make their own tests when the
// drawing is written.
#include <array>
#include <cmath>
#include <utility>

#include "DegenerateGeometry.h"
#include "EntityLines.h"
#include "EntityLists.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "TransferFormat.h"

namespace JwwGaibu {

namespace {

using namespace Geometry;
using EntityLines::AllFinite;

// ---------------------------------------------------------------------------
// Geometric tests
// ---------------------------------------------------------------------------

bool AnyTwoCoincide(double x1, double y1, double x2, double y2, double x3, double y3) {
  return SamePoint(x1, y1, x2, y2) || SamePoint(x2, y2, x3, y3) || SamePoint(x3, y3, x1, y1);
}

// The inner radius of "so" and "sg" solids must lie strictly inside the outer
// one, by more than the tolerance.
bool InnerRadiusRejected(double r, double ri) { return ri <= kZero || ri >= r - kZero; }

bool RoundSolidRejected(double ar, double ah) { return TooSmallRadius(ar) || IsZero(ah); }

bool RingSolidRejected(double ar, double ah, double ari) {
  return RoundSolidRejected(ar, ah) || InnerRadiusRejected(ar, ari);
}

// ---------------------------------------------------------------------------
// Replacements
// ---------------------------------------------------------------------------

double OneIfZero(double v) { return IsZero(v) ? 1.0 : v; }

// A line, circle, arc or dimension line cannot show a solid's RGB colour. The
// working colour 10, which a solid read last or a colour chosen for solids
// leaves, gives it the host's current colour instead (colour 1 when that is
// 10 as well), so that it is not written "lc10" and drawn as nothing the
// program meant.
int32_t LineColour(int32_t col, int32_t hostColour) {
  if (col != kSolidOwnColour) return col;
  return hostColour != kSolidOwnColour ? hostColour : 1;
}

// ---------------------------------------------------------------------------
// Appending one record
// ---------------------------------------------------------------------------

// Whether a record was added since the list's count was `before` (taken by
// CountInList). A refused call leaves a wrong count as the caller set it.
template <typename Record>
bool Added(const std::vector<Record>& list, int32_t count, int32_t before) {
  return count == before + 1 && static_cast<std::size_t>(count) <= list.size();
}

// Runs a plain appender and, when it added a record, gives that record `at`.
template <typename Record, typename Append>
bool AppendWithAttr(const TJwwEntAttr& at, std::vector<Record>& list, const int32_t& count,
                    Append&& append) {
  const int32_t before = CountInList(list, count);
  append();
  if (!Added(list, count, before)) return false;
  list[static_cast<std::size_t>(count - 1)].att = at;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Plain appenders: the working attributes
// ---------------------------------------------------------------------------

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) try {
  if (!AllFinite({ax1, ay1, ax2, ay2}) || SamePoint(ax1, ay1, ax2, ay2)) return;
  TJwwEntLine& line = AddEntity(*this, ykLine, EntLine, EntLineN);
  line.att.Col = LineColour(line.att.Col, CurCol);
  line.x1 = ax1;
  line.y1 = ay1;
  line.x2 = ax2;
  line.y2 = ay2;
} catch (...) {
}

void TJGdata::A_Ten(double ax, double ay) try {
  if (!AllFinite({ax, ay})) return;
  TJwwEntPnt& point = AddEntity(*this, ykPoint, EntPnt, EntPntN);
  point.att.Col = w_PtCol;
  point.px = ax;
  point.py = ay;
} catch (...) {
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int32_t acod) try {
  if (!AllFinite({ax, ay, abai, aang})) return;
  TJwwEntMark& mark = AddEntity(*this, ykMark, EntMark, EntMarkN);
  mark.att.Col = w_PtCol;
  mark.px = ax;
  mark.py = ay;
  mark.bai = OneIfZero(abai);
  mark.ang = aang;
  mark.cod = Format::ValidMarkCode(acod);
} catch (...) {
}

void TJGdata::A_Circle(double ax, double ay, double ar) try {
  if (!AllFinite({ax, ay, ar}) || TooSmallRadius(ar)) return;
  TJwwEntCircle& circle = AddEntity(*this, ykCircle, EntCirc, EntCircN);
  circle.att.Col = LineColour(circle.att.Col, CurCol);
  circle.cx = ax;
  circle.cy = ay;
  circle.cr = ar;
} catch (...) {
}

// A zero flatness means a circular arc here, where the arc command would
// refuse it.
void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) try {
  if (!AllFinite({ax, ay, ar, asa, aea, ah, aka}) || TooSmallRadius(ar)) return;
  TJwwEntArc& arc = AddEntity(*this, ykArc, EntArc, EntArcN);
  arc.att.Col = LineColour(arc.att.Col, CurCol);
  arc.cx = ax;
  arc.cy = ay;
  arc.cr = ar;
  arc.sa = asa;
  arc.ea = aea;
  arc.he = OneIfZero(ah);
  arc.ka = aka;
} catch (...) {
}

void TJGdata::A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2,
                     std::u16string_view am) try {
  if (!AllFinite({ax1, ay1, ax2, ay2}) || IsZeroVector(ax2, ay2) || IsBlankText(am)) return;
  // The record is made whole before it is added: `am` may be the text of a
  // record of this very list, which moves when the list grows.
  TJwwEntText text;
  SetEntAttr(text.att);
  text.no = Format::ValidTextCode(ano);
  ApplyTextSettings(text, TextSettings{w_Mbs, w_Mjs, {w_MjsW, w_MjsH, w_MjsD, w_MjsC}, w_Font},
                    Mojisyu);
  text.x1 = ax1;
  text.y1 = ay1;
  text.x2 = ax2;
  text.y2 = ay2;
  text.st = am;
  AddEntity(*this, ykText, EntText, EntTextN) = std::move(text);
} catch (...) {
}

// A blank value text becomes the measured length of the dimension line; a
// given text is kept exactly, blanks included.
void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, std::u16string_view m) try {
  if (!AllFinite({lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2})) return;
  if (SamePoint(lx1, ly1, lx2, ly2) || IsZeroVector(tx2, ty2)) return;
  // Made whole before it is added, as a text is.
  TJwwEntDim dim;
  dim.txt.st = IsBlankText(m) ? Format::MeasuredLengthText(lx1, ly1, lx2, ly2) : std::u16string(m);
  SetEntAttr(dim.att);
  SetEntAttr(dim.lin.att);
  dim.att.Col = LineColour(dim.att.Col, CurCol);
  dim.lin.att.Col = LineColour(dim.lin.att.Col, CurCol);
  dim.lin.CrvNo = 0;
  dim.lin.x1 = lx1;
  dim.lin.y1 = ly1;
  dim.lin.x2 = lx2;
  dim.lin.y2 = ly2;

  SetEntAttr(dim.txt.att);
  dim.txt.no = Format::kDimensionTextCode;
  ApplyTextSettings(dim.txt, TextSettings{w_Mbs, w_Mjs, {w_MjsW, w_MjsH, w_MjsD, w_MjsC}, w_Font},
                    Mojisyu);
  dim.txt.x1 = tx1;
  dim.txt.y1 = ty1;
  dim.txt.x2 = tx2;
  dim.txt.y2 = ty2;
  AddEntity(*this, ykDim, EntDim, EntDimN) = std::move(dim);
} catch (...) {
}

// Solids carry the line colour in att.Col and the solid colour in Color.
void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) try {
  if (!AllFinite({ax1, ay1, ax2, ay2}) || SamePoint(ax1, ay1, ax2, ay2)) return;
  AddPolygonSolid(*this, w_SlCol, std::array<Corner, 2>{{{ax1, ay1}, {ax2, ay2}}});
} catch (...) {
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) try {
  if (!AllFinite({ax1, ay1, ax2, ay2, ax3, ay3})) return;
  if (AnyTwoCoincide(ax1, ay1, ax2, ay2, ax3, ay3)) return;
  AddPolygonSolid(*this, w_SlCol, std::array<Corner, 3>{{{ax1, ay1}, {ax2, ay2}, {ax3, ay3}}});
} catch (...) {
}

// A quadrilateral with two coincident corners is added as the triangle that
// remains, or not at all.
void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) try {
  if (!AllFinite({ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4})) return;
  const std::array<Corner, 4> p{{{ax1, ay1}, {ax2, ay2}, {ax3, ay3}, {ax4, ay4}}};
  const Solid4Remains remains = RemainsOfSolid4(p);
  if (remains.shape == Solid4Remains::Nothing) return;
  if (remains.shape == Solid4Remains::Triangle) {
    const auto& [a, b, c] = remains.corners;
    return A_Solid3(p[a].x, p[a].y, p[b].x, p[b].y, p[c].x, p[c].y);
  }
  AddPolygonSolid(*this, w_SlCol, p);
} catch (...) {
}

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) try {
  if (!AllFinite({ax, ay, ar, ah, aka, asa, ada})) return;
  if (RoundSolidRejected(ar, ah) || !Format::IsSolidCCode(acod)) return;
  FillArcSolid(AddEntity(*this, ykSolidC, EntSldC, EntSldCN), w_SlCol,
               {ax, ay, ar, ah, aka, asa, ada}, acod);
} catch (...) {
}

// Goes to the circumference solids, the list the conversion run turns into
// circles and arcs.
void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) try {
  if (!AllFinite({ax, ay, ar, ah, aka, asa, ada})) return;
  if (RoundSolidRejected(ar, ah) || !Format::IsSolidDCode(acod)) return;
  FillArcSolid(AddEntity(*this, ykSolidE, EntSldE, EntSldEN), w_SlCol,
               {ax, ay, ar, ah, aka, asa, ada}, acod);
} catch (...) {
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) try {
  if (!AllFinite({ax, ay, ar, ah, aka, asa, ada, ari})) return;
  if (RingSolidRejected(ar, ah, ari)) return;
  FillArcSolid(AddEntity(*this, ykSolidO, EntSldO, EntSldON), w_SlCol,
               {ax, ay, ar, ah, aka, asa, ada}, ari);
} catch (...) {
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) try {
  if (!AllFinite({ax, ay, ar, ah, aka, asa, ada, ari})) return;
  if (RingSolidRejected(ar, ah, ari)) return;
  FillArcSolid(AddEntity(*this, ykSolidG, EntSldG, EntSldGN), w_SlCol,
               {ax, ay, ar, ah, aka, asa, ada}, ari);
} catch (...) {
}

// ---------------------------------------------------------------------------
// Overloads with an explicit attribute record: the plain appender, then `at`
// over the attributes of the record it added (all seven fields, IPNo too).
// ---------------------------------------------------------------------------

void TJGdata::A_Line(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2) {
  AppendWithAttr(at, EntLine, EntLineN, [&] { A_Line(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Ten(TJwwEntAttr at, double ax, double ay) {
  AppendWithAttr(at, EntPnt, EntPntN, [&] { A_Ten(ax, ay); });
}

void TJGdata::A_Mark(TJwwEntAttr at, double ax, double ay, double abai, double aang, int32_t acod) {
  AppendWithAttr(at, EntMark, EntMarkN, [&] { A_Mark(ax, ay, abai, aang, acod); });
}

void TJGdata::A_Circle(TJwwEntAttr at, double ax, double ay, double ar) {
  AppendWithAttr(at, EntCirc, EntCircN, [&] { A_Circle(ax, ay, ar); });
}

void TJGdata::A_Arc(TJwwEntAttr at, double ax, double ay, double ar, double asa, double aea,
                    double ah, double aka) {
  AppendWithAttr(at, EntArc, EntArcN, [&] { A_Arc(ax, ay, ar, asa, aea, ah, aka); });
}

// The text's colour becomes at.Col whatever its kind.
void TJGdata::A_Text(TJwwEntAttr at, int32_t ano, double ax1, double ay1, double ax2, double ay2,
                     std::u16string_view am) {
  AppendWithAttr(at, EntText, EntTextN, [&] { A_Text(ano, ax1, ay1, ax2, ay2, am); });
}

// `at` goes into all three attribute blocks; the value text of a table kind
// then takes that kind's colour back, since the host draws it in that colour.
void TJGdata::A_Dim(TJwwEntAttr at, double lx1, double ly1, double lx2, double ly2, double tx1,
                    double ty1, double tx2, double ty2, std::u16string_view m) {
  const bool added = AppendWithAttr(at, EntDim, EntDimN,
                                    [&] { A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m); });
  if (!added) return;
  TJwwEntDim& dim = EntDim[static_cast<std::size_t>(EntDimN - 1)];
  dim.lin.att = at;
  dim.txt.att = at;
  if (Format::IsTableKind(dim.txt.cn))
    dim.txt.att.Col = Mojisyu[static_cast<std::size_t>(dim.txt.cn)].MjsC;
}

void TJGdata::A_Solid2(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2) {
  AppendWithAttr(at, EntSld2, EntSld2N, [&] { A_Solid2(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Solid3(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2, double ax3,
                       double ay3) {
  AppendWithAttr(at, EntSld3, EntSld3N, [&] { A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3); });
}

// A four-point solid that falls back to a triangle is still what the caller
// asked for, so the triangle takes `at` as well.
void TJGdata::A_Solid4(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2, double ax3,
                       double ay3, double ax4, double ay4) {
  const int32_t trianglesBefore = CountInList(EntSld3, EntSld3N);
  const bool added = AppendWithAttr(at, EntSld4, EntSld4N,
                                    [&] { A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4); });
  if (added || !Added(EntSld3, EntSld3N, trianglesBefore)) return;
  EntSld3[static_cast<std::size_t>(EntSld3N - 1)].att = at;
}

void TJGdata::A_SolidC(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, int32_t acod) {
  AppendWithAttr(at, EntSldC, EntSldCN, [&] { A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidD(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, int32_t acod) {
  AppendWithAttr(at, EntSldE, EntSldEN, [&] { A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidO(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, double ari) {
  AppendWithAttr(at, EntSldO, EntSldON, [&] { A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari); });
}

void TJGdata::A_SolidG(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, double ari) {
  AppendWithAttr(at, EntSldG, EntSldGN, [&] { A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari); });
}

}  // namespace JwwGaibu
