// What the reader and the appenders share when they add an entity: the one
// sequence that adds a record, the filling of solid records, and the text
// settings a new text takes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "DegenerateGeometry.h"
#include "JwwGaibu.h"
#include "ListGrowth.h"
#include "MyFunc.h"
#include "TransferFormat.h"

namespace JwwGaibu {

// The order-list entry first (it names the index the record is about to
// get), then the record by the growth rule, zeroed, with the working
// attributes. Both lists have room before either changes, so that when
// memory runs out nothing is added at all.
template <typename T>
T& AddEntity(TJGdata& d, TJwwKind kind, std::vector<T>& list, int32_t& count) {
  const int32_t index = CountInList(list, count);
  ListGrowth::PrepareStep(list, index);
  ListGrowth::PrepareStep(d.EntNo, CountInList(d.EntNo, d.EntN));
  d.SetEntNo(kind, index);
  T& entity = AddByGrowthRule(list, count);
  d.SetEntAttr(entity.att);
  return entity;
}

// Adds an "sl" solid of two, three or four corners, kept in their order, to
// the list of its corner count, with the solid colour `color`.
inline void AddPolygonSolid(TJGdata& d, int32_t color, std::span<const Geometry::Corner> p) {
  switch (p.size()) {
    case 2: {
      auto& s = AddEntity(d, ykSolid2, d.EntSld2, d.EntSld2N);
      s.Color = color;
      s.x1 = p[0].x, s.y1 = p[0].y, s.x2 = p[1].x, s.y2 = p[1].y;
      return;
    }
    case 3: {
      auto& s = AddEntity(d, ykSolid3, d.EntSld3, d.EntSld3N);
      s.Color = color;
      s.x1 = p[0].x, s.y1 = p[0].y, s.x2 = p[1].x, s.y2 = p[1].y, s.x3 = p[2].x, s.y3 = p[2].y;
      return;
    }
    default: {
      auto& s = AddEntity(d, ykSolid4, d.EntSld4, d.EntSld4N);
      s.Color = color;
      s.x1 = p[0].x, s.y1 = p[0].y, s.x2 = p[1].x, s.y2 = p[1].y;
      s.x3 = p[2].x, s.y3 = p[2].y, s.x4 = p[3].x, s.y4 = p[3].y;
      return;
    }
  }
}

// The values that "sc", "se", "so" and "sg" solids share, in the order of
// their lines.
struct ArcSolidValues {
  double cx, cy, cr, he, ka, sa, da;
};

// "sc" and "se" solids end with their code, "so" and "sg" with their second
// radius.
inline void FillArcSolid(TJwwEntSldC& s, int32_t color, const ArcSolidValues& v, int32_t fl) {
  s.Color = color;
  s.cx = v.cx, s.cy = v.cy, s.cr = v.cr, s.he = v.he, s.ka = v.ka, s.sa = v.sa, s.da = v.da;
  s.fl = fl;
}

inline void FillArcSolid(TJwwEntSldD& s, int32_t color, const ArcSolidValues& v, double ri) {
  s.Color = color;
  s.cx = v.cx, s.cy = v.cy, s.cr = v.cr, s.he = v.he, s.ka = v.ka, s.sa = v.sa, s.da = v.da;
  s.ri = ri;
}

// The working text settings in force for a new text or dimension value.
struct TextSettings {
  int32_t basePoint;
  int32_t kind;
  TJwwMojisyu freeSize;
  const SharedText& font;  // shared by the new text, not copied
};

// Kinds 1 to 10 take their sizes and colour from the text-kind table, every
// other kind the free size. The colour replaces the line colour that
// SetEntAttr put into att.
inline void ApplyTextSettings(TJwwEntText& text, const TextSettings& s,
                              const std::array<TJwwMojisyu, 11>& table) {
  text.cc = s.basePoint;
  text.cn = s.kind;
  const TJwwMojisyu& size =
      Format::IsTableKind(s.kind) ? table[static_cast<std::size_t>(s.kind)] : s.freeSize;
  text.mw = size.MjsW;
  text.mh = size.MjsH;
  text.md = size.MjsD;
  text.att.Col = size.MjsC;
  text.fo = s.font;
}

}  // namespace JwwGaibu
