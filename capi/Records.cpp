// The entity records copied out in bulk: a run of one kind's counted entries
// in one call, as the C structs of se2arc.h.
#include <cstring>
#include <string>

#include "Drawing.h"
#include "MyFunc.h"

using Se2arcC::Fail;
using Se2arcC::Guarded;
using Se2arcC::NoHandle;
using namespace JwwGaibu;

namespace {

se2arc_attributes Attributes(const TJwwEntAttr& a) {
  return {a.IPNo, a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, a.Attr};
}

se2arc_line LineRecord(const TJwwEntLine& e) {
  return {Attributes(e.att), e.CrvNo, e.x1, e.y1, e.x2, e.y2};
}

// A text record with its font and content taken from the pool at `slot`.
se2arc_text TextRecord(const TJwwEntText& e, const Se2arcC::TextPool& pool, std::size_t slot) {
  const std::size_t font = pool.starts[slot], text = pool.starts[slot + 1];
  const std::size_t end = pool.starts[slot + 2];
  return {Attributes(e.att),
          e.no,
          e.cc,
          e.cn,
          e.mw,
          e.mh,
          e.md,
          e.x1,
          e.y1,
          e.x2,
          e.y2,
          pool.bytes.data() + font,
          text - font - 1,
          pool.bytes.data() + text,
          end - text - 1};
}

// Puts each text of `texts` into the pool, NUL after each, and the end of the
// last as a last start.
template <typename Texts>
void FillPool(Se2arcC::TextPool& pool, std::size_t textsPerRecord, int32_t count, Texts texts) {
  pool.valid = false;
  pool.bytes.clear();
  pool.starts.clear();
  pool.starts.reserve(static_cast<std::size_t>(count) * textsPerRecord + 1);
  for (int32_t i = 0; i < count; ++i) {
    texts(i, [&](std::u16string_view text) {
      pool.starts.push_back(pool.bytes.size());
      MyFunc::AppendUtf8(pool.bytes, text);
      pool.bytes.push_back('\0');
    });
  }
  pool.starts.push_back(pool.bytes.size());
  pool.valid = true;
}

const Se2arcC::TextPool& TextsOf(const se2arc_drawing& d) {
  if (d.texts.valid) return d.texts;
  const TJGdata& s = *d.store;
  FillPool(d.texts, 2, CountInList(s.EntText, s.EntTextN), [&](int32_t i, auto add) {
    const TJwwEntText& e = s.EntText[static_cast<std::size_t>(i)];
    add(e.fo.str());
    add(e.st);
  });
  return d.texts;
}

const Se2arcC::TextPool& DimTextsOf(const se2arc_drawing& d) {
  if (d.dims.valid) return d.dims;
  const TJGdata& s = *d.store;
  FillPool(d.dims, 2, CountInList(s.EntDim, s.EntDimN), [&](int32_t i, auto add) {
    const TJwwEntText& e = s.EntDim[static_cast<std::size_t>(i)].txt;
    add(e.fo.str());
    add(e.st);
  });
  return d.dims;
}

const Se2arcC::TextPool& BlockNamesOf(const se2arc_drawing& d) {
  if (d.blocks.valid) return d.blocks;
  const TJGdata& s = *d.store;
  FillPool(d.blocks, 1, CountInList(s.EntBlk, s.EntBlkN),
           [&](int32_t i, auto add) { add(s.EntBlk[static_cast<std::size_t>(i)].nam); });
  return d.blocks;
}

// The records first .. first + n - 1 of `list` (counted by `count`), each
// made by `convert(entry, index)`, into `out`.
template <typename Record, typename Entry, typename Convert>
int CopyRun(const se2arc_drawing* d, const std::vector<Entry>& list, int32_t count, int32_t first,
            int32_t n, void* out, std::size_t recordSize, Convert convert) {
  if (recordSize != sizeof(Record)) return Fail(d, SE2ARC_MISUSE, "record size is not the kind's");
  const int32_t counted = CountInList(list, count);
  if (first < 0 || n < 0 || first > counted || n > counted - first)
    return Fail(d, SE2ARC_MISUSE, "records out of the kind's count");
  if (n > 0 && out == nullptr) return Fail(d, SE2ARC_MISUSE, "no place for the records");
  auto* records = static_cast<Record*>(out);
  for (int32_t i = 0; i < n; ++i) {
    const auto index = static_cast<std::size_t>(first + i);
    records[i] = convert(list[index], index);
  }
  return SE2ARC_OK;
}

se2arc_solid_arc SolidArcRecord(const TJwwEntSldC& e) {
  return {Attributes(e.att), e.Color, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl};
}

se2arc_solid_ring SolidRingRecord(const TJwwEntSldD& e) {
  return {Attributes(e.att), e.Color, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri};
}

int CopyRecords(const se2arc_drawing& d, int32_t kind, int32_t first, int32_t n, void* out,
                std::size_t size) {
  const TJGdata& s = *d.store;
  switch (kind) {
    case ykLine:
      return CopyRun<se2arc_line>(&d, s.EntLine, s.EntLineN, first, n, out, size,
                                  [](const TJwwEntLine& e, std::size_t) { return LineRecord(e); });
    case ykCircle:
      return CopyRun<se2arc_circle>(&d, s.EntCirc, s.EntCircN, first, n, out, size,
                                    [](const TJwwEntCircle& e, std::size_t) {
                                      return se2arc_circle{Attributes(e.att), e.cx, e.cy, e.cr};
                                    });
    case ykArc:
      return CopyRun<se2arc_arc>(
          &d, s.EntArc, s.EntArcN, first, n, out, size, [](const TJwwEntArc& e, std::size_t) {
            return se2arc_arc{Attributes(e.att), e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka};
          });
    case ykText: {
      const Se2arcC::TextPool& pool = TextsOf(d);
      return CopyRun<se2arc_text>(
          &d, s.EntText, s.EntTextN, first, n, out, size,
          [&](const TJwwEntText& e, std::size_t i) { return TextRecord(e, pool, 2 * i); });
    }
    case ykPoint:
      return CopyRun<se2arc_point>(&d, s.EntPnt, s.EntPntN, first, n, out, size,
                                   [](const TJwwEntPnt& e, std::size_t) {
                                     return se2arc_point{Attributes(e.att), e.px, e.py};
                                   });
    case ykMark:
      return CopyRun<se2arc_mark>(
          &d, s.EntMark, s.EntMarkN, first, n, out, size, [](const TJwwEntMark& e, std::size_t) {
            return se2arc_mark{Attributes(e.att), e.px, e.py, e.bai, e.ang, e.cod};
          });
    case ykDim: {
      const Se2arcC::TextPool& pool = DimTextsOf(d);
      return CopyRun<se2arc_dim>(
          &d, s.EntDim, s.EntDimN, first, n, out, size, [&](const TJwwEntDim& e, std::size_t i) {
            return se2arc_dim{Attributes(e.att), LineRecord(e.lin), TextRecord(e.txt, pool, 2 * i)};
          });
    }
    case ykBlock: {
      const Se2arcC::TextPool& pool = BlockNamesOf(d);
      return CopyRun<se2arc_block>(
          &d, s.EntBlk, s.EntBlkN, first, n, out, size, [&](const TJwwEntBlk& e, std::size_t i) {
            const std::size_t start = pool.starts[i];
            return se2arc_block{Attributes(e.att), e.px, e.py, pool.bytes.data() + start,
                                pool.starts[i + 1] - start - 1};
          });
    }
    case ykSolid2:
      return CopyRun<se2arc_solid2>(
          &d, s.EntSld2, s.EntSld2N, first, n, out, size, [](const TJwwEntSld2& e, std::size_t) {
            return se2arc_solid2{Attributes(e.att), e.Color, e.x1, e.y1, e.x2, e.y2};
          });
    case ykSolid3:
      return CopyRun<se2arc_solid3>(
          &d, s.EntSld3, s.EntSld3N, first, n, out, size, [](const TJwwEntSld3& e, std::size_t) {
            return se2arc_solid3{Attributes(e.att), e.Color, e.x1, e.y1, e.x2, e.y2, e.x3, e.y3};
          });
    case ykSolid4:
      return CopyRun<se2arc_solid4>(
          &d, s.EntSld4, s.EntSld4N, first, n, out, size, [](const TJwwEntSld4& e, std::size_t) {
            return se2arc_solid4{
                Attributes(e.att), e.Color, e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4};
          });
    case ykSolidC:
      return CopyRun<se2arc_solid_arc>(
          &d, s.EntSldC, s.EntSldCN, first, n, out, size,
          [](const TJwwEntSldC& e, std::size_t) { return SolidArcRecord(e); });
    case ykSolidE:
      return CopyRun<se2arc_solid_arc>(
          &d, s.EntSldE, s.EntSldEN, first, n, out, size,
          [](const TJwwEntSldC& e, std::size_t) { return SolidArcRecord(e); });
    case ykSolidO:
      return CopyRun<se2arc_solid_ring>(
          &d, s.EntSldO, s.EntSldON, first, n, out, size,
          [](const TJwwEntSldD& e, std::size_t) { return SolidRingRecord(e); });
    case ykSolidG:
      return CopyRun<se2arc_solid_ring>(
          &d, s.EntSldG, s.EntSldGN, first, n, out, size,
          [](const TJwwEntSldD& e, std::size_t) { return SolidRingRecord(e); });
    default:
      return Fail(&d, SE2ARC_MISUSE, "no such kind");
  }
}

int32_t CountOf(const TJGdata& s, int32_t kind) {
  switch (kind) {
    case ykLine:
      return CountInList(s.EntLine, s.EntLineN);
    case ykCircle:
      return CountInList(s.EntCirc, s.EntCircN);
    case ykArc:
      return CountInList(s.EntArc, s.EntArcN);
    case ykText:
      return CountInList(s.EntText, s.EntTextN);
    case ykPoint:
      return CountInList(s.EntPnt, s.EntPntN);
    case ykMark:
      return CountInList(s.EntMark, s.EntMarkN);
    case ykDim:
      return CountInList(s.EntDim, s.EntDimN);
    case ykBlock:
      return CountInList(s.EntBlk, s.EntBlkN);
    case ykSolid2:
      return CountInList(s.EntSld2, s.EntSld2N);
    case ykSolid3:
      return CountInList(s.EntSld3, s.EntSld3N);
    case ykSolid4:
      return CountInList(s.EntSld4, s.EntSld4N);
    case ykSolidC:
      return CountInList(s.EntSldC, s.EntSldCN);
    case ykSolidE:
      return CountInList(s.EntSldE, s.EntSldEN);
    case ykSolidO:
      return CountInList(s.EntSldO, s.EntSldON);
    case ykSolidG:
      return CountInList(s.EntSldG, s.EntSldGN);
    default:
      return 0;
  }
}

struct KindNames {
  const char* keyword;
  const char* name;
};

// Indexed by kind; entry 0 is the removed entry's.
constexpr KindNames kKindNames[SE2ARC_KIND_COUNT] = {
    {"", ""},           {"", "line"},       {"ci", "circle"},   {"ci", "arc"},
    {"ch", "text"},     {"pt", "point"},    {"pt", "mark"},     {"msg", "dimension"},
    {"BL", "block"},    {"sl", "solid-2"},  {"sl", "solid-3"},  {"sl", "solid-4"},
    {"sc", "solid-sc"}, {"se", "solid-se"}, {"so", "solid-so"}, {"sg", "solid-sg"},
};

}  // namespace

extern "C" {

int32_t se2arc_count(const se2arc_drawing* d, int32_t kind) {
  return d == nullptr ? 0 : CountOf(*d->store, kind);
}

const char* se2arc_kind_keyword(int32_t kind) {
  return kind > 0 && kind < SE2ARC_KIND_COUNT ? kKindNames[kind].keyword : "";
}

const char* se2arc_kind_name(int32_t kind) {
  return kind > 0 && kind < SE2ARC_KIND_COUNT ? kKindNames[kind].name : "";
}

int se2arc_records(const se2arc_drawing* d, int32_t kind, int32_t first, int32_t count, void* out,
                   size_t record_size) {
  if (d == nullptr) return NoHandle();
  return Guarded(d, [&] { return CopyRecords(*d, kind, first, count, out, record_size); });
}

int32_t se2arc_order_count(const se2arc_drawing* d) {
  return d == nullptr ? 0 : CountInList(d->store->EntNo, d->store->EntN);
}

int se2arc_order(const se2arc_drawing* d, int32_t first, int32_t count, se2arc_entity* out) {
  if (d == nullptr) return NoHandle();
  const TJGdata& s = *d->store;
  return CopyRun<se2arc_entity>(d, s.EntNo, s.EntN, first, count, out, sizeof(se2arc_entity),
                                [](const TJwwEntNo& e, std::size_t) {
                                  return se2arc_entity{e.yn, e.no};
                                });
}

}  // extern "C"
