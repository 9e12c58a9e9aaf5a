// DiffDrawings: pairing by kind and geometry. One walk along both drawings
// pairs what stands in the same order. A pass then sorts every entity left by
// its kind and its geometry rounded to the tolerance. What stays
// unpaired meets again in buckets of its first two values on a grid twice as
// coarse, shifted by half a cell in each of the four ways, so that two values
// within the tolerance share a bucket in at least one of them even across a
// rounding boundary.
#include "DrawingDiff.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "EntityKinds.h"
#include "MyFunc.h"

namespace JwwGaibu {

namespace {

struct Geometry {
  std::array<double, 9> v{};
  int32_t n = 0;
  void Add(std::initializer_list<double> values) {
    for (double x : values) v[static_cast<std::size_t>(n++)] = x;
  }
};

Geometry GeometryOf(const TJwwEntLine& e) {
  Geometry g;
  g.Add({e.x1, e.y1, e.x2, e.y2});
  return g;
}
Geometry GeometryOf(const TJwwEntCircle& e) {
  Geometry g;
  g.Add({e.cx, e.cy, e.cr});
  return g;
}
Geometry GeometryOf(const TJwwEntArc& e) {
  Geometry g;
  g.Add({e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka});
  return g;
}
Geometry GeometryOf(const TJwwEntText& e) {
  Geometry g;
  g.Add({e.x1, e.y1, e.x2, e.y2});
  return g;
}
Geometry GeometryOf(const TJwwEntPnt& e) {
  Geometry g;
  g.Add({e.px, e.py});
  return g;
}
Geometry GeometryOf(const TJwwEntMark& e) {
  Geometry g;
  g.Add({e.px, e.py, e.bai, e.ang, static_cast<double>(e.cod)});
  return g;
}
Geometry GeometryOf(const TJwwEntDim& e) {
  Geometry g;
  g.Add({e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2});
  return g;
}
Geometry GeometryOf(const TJwwEntBlk& e) {
  Geometry g;
  g.Add({e.px, e.py});
  return g;
}
Geometry GeometryOf(const TJwwEntSld2& e) {
  Geometry g;
  g.Add({e.x1, e.y1, e.x2, e.y2});
  return g;
}
Geometry GeometryOf(const TJwwEntSld3& e) {
  Geometry g;
  g.Add({e.x1, e.y1, e.x2, e.y2, e.x3, e.y3});
  return g;
}
Geometry GeometryOf(const TJwwEntSld4& e) {
  Geometry g;
  g.Add({e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4});
  return g;
}
Geometry GeometryOf(const TJwwEntSldC& e) {
  Geometry g;
  g.Add({e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, static_cast<double>(e.fl)});
  return g;
}
Geometry GeometryOf(const TJwwEntSldD& e) {
  Geometry g;
  g.Add({e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri});
  return g;
}

// The attributes the host keeps for an entity of the kind: what a command
// line gives it. A text's line type, for one, is whatever was in effect and
// means nothing.
struct Look {
  int32_t lgrp = 0, lay = 0, col = 0, ltp = 0, wid = 0, attr = 0, rgb = 0;
  const TJwwEntText* text = nullptr;
};

Look LineLook(const TJwwEntAttr& a) {
  return {a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, a.Attr, 0, nullptr};
}

template <typename Record>
Look LookOf(int32_t kind, const Record& e) {
  if constexpr (std::is_same_v<Record, TJwwEntText>) {
    return {e.att.LGrp, e.att.Lay, e.att.Col, 0, 0, e.att.Attr, 0, &e};
  } else if constexpr (std::is_same_v<Record, TJwwEntDim>) {
    return {e.att.LGrp, e.att.Lay, e.lin.att.Col, e.lin.att.Ltp, e.lin.att.Wid,
            e.att.Attr, 0,         &e.txt};
  } else if constexpr (std::is_same_v<Record, TJwwEntPnt> || std::is_same_v<Record, TJwwEntMark>) {
    return {e.att.LGrp, e.att.Lay, e.att.Col, 0, e.att.Wid, e.att.Attr, 0, nullptr};
  } else if constexpr (requires { e.Color; }) {
    const bool ownColour = e.att.Col == kSolidOwnColour;
    const bool hasWidth = kind == ykSolid2 || kind == ykSolidE;
    return {e.att.LGrp,
            e.att.Lay,
            e.att.Col,
            0,
            hasWidth ? e.att.Wid : 0,
            e.att.Attr,
            ownColour ? e.Color : 0,
            nullptr};
  } else {
    return LineLook(e.att);
  }
}

bool SameText(const TJwwEntText* a, const TJwwEntText* b) {
  if (!a || !b) return a == b;
  return a->no == b->no && a->cc == b->cc && a->cn == b->cn && a->mw == b->mw && a->mh == b->mh &&
         a->md == b->md && a->fo == b->fo && a->st == b->st;
}

bool SameLook(const Look& a, const Look& b) {
  return a.lgrp == b.lgrp && a.lay == b.lay && a.col == b.col && a.ltp == b.ltp && a.wid == b.wid &&
         a.attr == b.attr && a.rgb == b.rgb && SameText(a.text, b.text);
}

struct Entity {
  int32_t kind = 0;
  int32_t position = -1;
  Geometry geometry;
  Look look;
};

// The entity at order position `i`; kind 0 for an entry that names none.
Entity EntityAt(const TJGdata& d, int32_t i) {
  Entity e;
  e.position = i;
  VisitEntry(d, d.EntNo[static_cast<std::size_t>(i)], [&](int32_t kind, const auto& record) {
    e.kind = kind;
    e.geometry = GeometryOf(record);
    e.look = LookOf(kind, record);
  });
  return e;
}

bool Near(const Geometry& a, const Geometry& b, double tolerance) {
  if (a.n != b.n) return false;
  for (int32_t k = 0; k < a.n; ++k) {
    const double x = a.v[static_cast<std::size_t>(k)], y = b.v[static_cast<std::size_t>(k)];
    if (!(std::fabs(x - y) <= tolerance) && x != y) return false;
  }
  return true;
}

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xBF58476D1CE4E5B9ull;
}

int64_t Cell(double v, double size, double shift) {
  const double c = std::floor((v + shift) / size);
  if (!(c > -9.0e18 && c < 9.0e18)) return std::isnan(v) ? 1 : (v > 0 ? 2 : 3);
  return static_cast<int64_t>(c);
}

struct Keyed {
  uint64_t key;
  int32_t index;  // into the side's entity list
  int32_t side;   // 0 before, 1 after
  bool operator<(const Keyed& o) const {
    return key != o.key ? key < o.key : side != o.side ? side < o.side : index < o.index;
  }
};

// Whether order position `i` names an entity.
bool Names(const TJGdata& d, int32_t i) {
  const TJwwEntNo e = d.EntNo[static_cast<std::size_t>(i)];
  bool names = false;
  WithKind(e.yn, [&](auto kind) {
    using Kind = decltype(kind);
    names = e.no >= 0 && e.no < d.*Kind::kCount &&
            static_cast<std::size_t>(e.no) < (d.*Kind::kList).size();
  });
  return names;
}

// The kind and layer of the entity at order position `i`, for counting.
struct Place {
  int32_t kind = 0, lgrp = 0, lay = 0;
};
Place PlaceAt(const TJGdata& d, int32_t i) {
  Place p;
  VisitEntry(d, d.EntNo[static_cast<std::size_t>(i)], [&](int32_t kind, const auto& record) {
    p = {kind, record.att.LGrp, record.att.Lay};
  });
  return p;
}

// Entities are kept as their order positions and looked at in their store
// when needed, so that a million of them cost a few bytes each.
class Pairing {
 public:
  Pairing(const TJGdata& before, const TJGdata& after, double tolerance)
      : store_{&before, &after}, tolerance_(tolerance) {
    for (int s = 0; s < 2; ++s) {
      const int32_t count = static_cast<int32_t>(store_[s]->Order().size());
      positions_[s].reserve(static_cast<std::size_t>(count));
      for (int32_t i = 0; i < count; ++i)
        if (Names(*store_[s], i)) positions_[s].push_back(i);
      partner_[s].assign(positions_[s].size(), -1);
    }
    sameLook_.assign(positions_[1].size(), false);
  }

  void Run() {
    PairInStep();
    const double size = tolerance_ > 0 ? tolerance_ : 1E-300;
    Pass([&](const Entity& e) {
      uint64_t h = Mix(0, static_cast<uint64_t>(e.kind));
      for (int32_t k = 0; k < e.geometry.n; ++k)
        h = Mix(h, static_cast<uint64_t>(
                       Cell(e.geometry.v[static_cast<std::size_t>(k)], size, size / 2)));
      return h;
    });
    for (int shift = 0; shift < 4; ++shift) {
      const double sx = (shift & 1) ? size : 0, sy = (shift & 2) ? size : 0;
      Pass([&](const Entity& e) {
        uint64_t h = Mix(1 + static_cast<uint64_t>(shift), static_cast<uint64_t>(e.kind));
        h = Mix(h, static_cast<uint64_t>(Cell(e.geometry.v[0], 2 * size, sx)));
        return Mix(h, static_cast<uint64_t>(Cell(e.geometry.v[1], 2 * size, sy)));
      });
    }
  }

  std::size_t Size(int s) const { return positions_[s].size(); }
  Entity At(int s, std::size_t i) const { return EntityAt(*store_[s], positions_[s][i]); }
  int32_t Position(int s, std::size_t i) const { return positions_[s][i]; }
  int32_t Partner(int s, std::size_t i) const { return partner_[s][i]; }
  // Whether entity `i` of the second drawing is known to look as its partner.
  bool KnownSame(std::size_t i) const { return sameLook_[i]; }
  Place PlaceOf(int s, std::size_t i) const { return PlaceAt(*store_[s], positions_[s][i]); }

 private:
  // A drawing written back keeps its order but for what was taken out or
  // put in: one walk along both pairs every entity that stands where its
  // twin does, skipping those of the first drawing that do not, and leaves
  // the rest to the buckets.
  void PairInStep() {
    const auto twins = [&](const Entity& b, const Entity& a) {
      return a.kind == b.kind && Near(b.geometry, a.geometry, tolerance_) &&
             SameLook(b.look, a.look);
    };
    if (Size(1) == 0) return;
    std::size_t j = 0;
    Entity next = At(1, 0);
    for (std::size_t i = 0; i < Size(0); ++i) {
      const Entity b = At(0, i);
      if (!twins(b, next)) {
        // One entity put in here, or this one taken out.
        if (j + 1 >= Size(1)) continue;
        const Entity after = At(1, j + 1);
        if (!twins(b, after)) continue;
        ++j;
      }
      partner_[0][i] = static_cast<int32_t>(j);
      partner_[1][j] = static_cast<int32_t>(i);
      sameLook_[j] = true;
      if (++j == Size(1)) return;
      next = At(1, j);
    }
  }

  template <typename KeyOf>
  void Pass(KeyOf&& keyOf) {
    std::vector<Keyed> keyed;
    for (int s = 0; s < 2; ++s)
      for (std::size_t i = 0; i < Size(s); ++i)
        if (partner_[s][i] < 0) keyed.push_back({keyOf(At(s, i)), static_cast<int32_t>(i), s});
    if (keyed.empty()) return;
    std::sort(keyed.begin(), keyed.end());
    std::size_t start = 0;
    while (start < keyed.size()) {
      std::size_t end = start;
      while (end < keyed.size() && keyed[end].key == keyed[start].key) ++end;
      PairGroup(std::span(keyed).subspan(start, end - start));
      start = end;
    }
  }

  // Pairs within one bucket: equal attributes first, then any, each in
  // drawing order.
  void PairGroup(std::span<const Keyed> group) {
    const auto afterStart =
        std::find_if(group.begin(), group.end(), [](const Keyed& k) { return k.side == 1; });
    const std::span<const Keyed> before(group.begin(), afterStart);
    const std::span<const Keyed> after(afterStart, group.end());
    if (before.empty() || after.empty()) return;
    for (bool sameLookOnly : {true, false}) {
      for (const Keyed& b : before) {
        if (partner_[0][static_cast<std::size_t>(b.index)] >= 0) continue;
        const Entity eb = At(0, static_cast<std::size_t>(b.index));
        for (const Keyed& a : after) {
          if (partner_[1][static_cast<std::size_t>(a.index)] >= 0) continue;
          const Entity ea = At(1, static_cast<std::size_t>(a.index));
          if (ea.kind != eb.kind || !Near(eb.geometry, ea.geometry, tolerance_)) continue;
          if (sameLookOnly && !SameLook(eb.look, ea.look)) continue;
          partner_[0][static_cast<std::size_t>(b.index)] = a.index;
          partner_[1][static_cast<std::size_t>(a.index)] = b.index;
          sameLook_[static_cast<std::size_t>(a.index)] = sameLookOnly;
          break;
        }
      }
    }
  }

  std::array<const TJGdata*, 2> store_;
  std::array<std::vector<int32_t>, 2> positions_;
  std::array<std::vector<int32_t>, 2> partner_;
  std::vector<bool> sameLook_;
  double tolerance_;
};

void Count(DrawingDiff& diff, EntityChange change, const Place& p) {
  const auto c = static_cast<std::size_t>(change);
  ++diff.byKind[c][static_cast<std::size_t>(p.kind)];
  if (p.lgrp >= 0 && p.lgrp < 16 && p.lay >= 0 && p.lay < 16)
    ++diff.byLayer[c][static_cast<std::size_t>(p.lgrp * 16 + p.lay)];
}

}  // namespace

DrawingDiff DiffDrawings(const TJGdata& before, const TJGdata& after, double tolerance) {
  DrawingDiff diff;
  diff.tolerance = tolerance;
  Pairing pairing(before, after, tolerance);
  pairing.Run();
  for (std::size_t i = 0; i < pairing.Size(0); ++i) {
    if (pairing.Partner(0, i) >= 0) continue;
    const Place was = pairing.PlaceOf(0, i);
    diff.entries.push_back({EntityChange::Removed, was.kind, pairing.Position(0, i), -1});
    Count(diff, EntityChange::Removed, was);
  }
  for (std::size_t i = 0; i < pairing.Size(1); ++i) {
    const Place now = pairing.PlaceOf(1, i);
    const int32_t partner = pairing.Partner(1, i);
    if (partner < 0) {
      diff.entries.push_back({EntityChange::Added, now.kind, -1, pairing.Position(1, i)});
      Count(diff, EntityChange::Added, now);
      continue;
    }
    if (pairing.KnownSame(i)) {
      Count(diff, EntityChange::Unchanged, now);
      continue;
    }
    const auto old = static_cast<std::size_t>(partner);
    diff.entries.push_back(
        {EntityChange::Changed, now.kind, pairing.Position(0, old), pairing.Position(1, i)});
    Count(diff, EntityChange::Changed, now);
  }
  return diff;
}

std::string DescribeEntity(const TJGdata& d, int32_t position) {
  const Entity e = EntityAt(d, position);
  if (e.kind == 0) return "nothing";
  std::string out(KindName(e.kind));
  const auto field = [&out](char lead, int32_t value) {
    out += lead;
    out += std::to_string(value);
  };
  field(' ', e.look.lgrp);
  field(':', e.look.lay);
  out += " c";
  out += std::to_string(e.look.col);
  if (e.look.rgb) {
    out += " rgb";
    out += std::to_string(e.look.rgb);
  }
  if (e.kind != ykText && e.kind != ykPoint && e.kind != ykMark) {
    out += " t";
    out += std::to_string(e.look.ltp);
  }
  out += " w";
  out += std::to_string(e.look.wid);
  if (e.look.attr) {
    out += " z";
    out += std::to_string(e.look.attr);
  }
  out += " [";
  for (int32_t k = 0; k < e.geometry.n; ++k) {
    if (k) out += ' ';
    MyFunc::AppendRealNum(out, e.geometry.v[static_cast<std::size_t>(k)]);
  }
  out += ']';
  if (e.look.text) {
    out += " cn";
    out += std::to_string(e.look.text->cn);
    out += " \"";
    MyFunc::AppendUtf8(out, e.look.text->st);
  }
  return out;
}

}  // namespace JwwGaibu
