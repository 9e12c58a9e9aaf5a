// Re-emission of the stored drawing: walks the drawing-order list and queues,
// for every entity, the attribute lines it needs and its entity command, with
// optional overrides of its attributes. Esc held down abandons the output.
//
// The store's fields are public, so an order entry may name an index that its
// kind's list does not hold; such an entry is skipped, never read.
#include "Reemission.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "EntityKinds.h"
#include "EntityLines.h"
#include "JwwGaibu.h"
#include "ListGrowth.h"
#include "MyFunc.h"
#include "StoreAccess.h"
#include "TransferFormat.h"

namespace JwwGaibu {

namespace {

// The keyboard is polled before every hundredth entity only: polling is a
// system call, and a held key is still seen within a hundred entities.
constexpr int32_t kEscTestInterval = 100;

constexpr int32_t kOwnValue = -1;
using Format::kSolidColourCode;

bool EscTestDue(int32_t position) { return position % kEscTestInterval == 0; }

// Layer group and layer: the override when it names one of the sixteen.
int32_t PickLayer(int32_t arg, int32_t own) { return Format::IsLayerNumber(arg) ? arg : own; }

// Every other attribute: -1 keeps the entity's own value.
int32_t Pick(int32_t arg, int32_t own) { return arg == kOwnValue ? own : arg; }

template <typename T>
const T* Record(const std::vector<T>& list, int32_t count, int32_t n) {
  if (n < 0 || n >= count || static_cast<std::size_t>(n) >= list.size()) return nullptr;
  return &list[static_cast<std::size_t>(n)];
}

// The order positions in use: the count, but never beyond the list.
int32_t OrderCount(const std::vector<TJwwEntNo>& order, int32_t count) {
  return static_cast<int32_t>(std::min(static_cast<std::size_t>(std::max(count, 0)), order.size()));
}

// Room in the queue's index for a walk's lines before it starts. A queue
// count that a caller set beyond the list counts as the list's length.
void ReserveQueue(LineQueue& mem, int32_t queued, int32_t entities) {
  mem.reserve(ListGrowth::SlotsForWalk(static_cast<std::size_t>(CountInList(mem, queued)),
                                       static_cast<std::size_t>(entities)));
}

void SendLayer(TJGdata& d, const TJwwEntAttr& att, int32_t lgrp, int32_t lay) {
  d.S_LGrp(PickLayer(lgrp, att.LGrp));
  d.S_Lay(PickLayer(lay, att.Lay));
}

// Layer group, layer, colour, line type and width of a line, circle or arc.
void SendLineAttributes(TJGdata& d, const TJwwEntAttr& att, int32_t lgrp, int32_t lay, int32_t col,
                        int32_t ltp, int32_t wid) {
  SendLayer(d, att, lgrp, lay);
  d.S_Col(Pick(col, att.Col), 0);
  d.S_Ltp(Pick(ltp, att.Ltp), 0);
  d.S_Wid(Pick(wid, att.Wid));
}

// A text colour override also switches the text to the free size, keeping
// its own character sizes. The font follows (S_SharedFont), written by the
// store itself.
void SendTextStyle(TJGdata& d, const TJwwEntText& txt, int32_t tcol, int32_t mbs) {
  if (tcol == kOwnValue) {
    d.S_Mjs(txt.cn, txt.mw, txt.mh, txt.md, txt.att.Col, 0);
  } else {
    d.S_Mjs(0, txt.mw, txt.mh, txt.md, tcol, 0);
  }
  d.S_Mbs(Pick(mbs, txt.cc));
}

// Solids take a line colour, or colour 10 with an RGB value: their own
// `Color`, or the override's `scol` when the override asks for colour 10.
void SendSolidColour(TJGdata& d, const TJwwEntAttr& att, int32_t color, int32_t col, int32_t scol) {
  if (col == kOwnValue) {
    if (att.Col == kSolidColourCode) return d.S_SCol(color);
    return d.S_Col(att.Col, 0);
  }
  if (col == kSolidColourCode) return d.S_SCol(scol);
  d.S_Col(col, 0);
}

template <typename Solid>
void SendSolidAttributes(TJGdata& d, const Solid& s, int32_t lgrp, int32_t lay, int32_t col,
                         int32_t scol) {
  SendLayer(d, s.att, lgrp, lay);
  SendSolidColour(d, s.att, s.Color, col, scol);
}

// One line of a polyline block waiting for the second pass of S_EntAllp.
struct BlockLine {
  int32_t crvNo = 0;
  int32_t position = 0;
  int32_t choice = 0;  // its overrides, in the walk's own list
  auto operator<=>(const BlockLine&) const = default;
};

// ---------------------------------------------------------------------------
// Emitters, one per kind
// ---------------------------------------------------------------------------
//
// Each queues the attribute lines of one record, with the overrides that its
// kind takes, and then its entity line. It returns why it wrote no entity
// line, or nothing when it wrote one; the attribute lines before it stay.

using Outcome = std::optional<LeftOutReason>;

// The overrides a1 .. a8 of S_EntAll, and a replacement for the string of a
// text or the value of a dimension (none: their own).
struct Overrides {
  int32_t lgrp, lay, col, ltp, wid, tcol, mbs, scol;
  const std::u16string* text = nullptr;
};

Overrides OverridesOf(const EntityChoice& c) {
  return {c.lgrp, c.lay, c.col, c.ltp, c.wid, c.tcol, c.mbs, c.scol, c.text ? &*c.text : nullptr};
}

std::u16string_view TextOf(const TJwwEntText& txt, const Overrides& o) {
  if (o.text) return *o.text;
  return txt.st;
}

// Runs the entity command and tells why it queued no line, if it did not.
// The commands refuse degenerate geometry and codes they do not take, to
// keep a program from making such an entity; one that is in the store came
// from the host (the appenders refuse it too), so `asRead` queues it as the
// host wrote it. Only a value that is not finite, which no host writes and
// none would read back, leaves the entity out.
template <typename Command, typename AsRead>
Outcome Written(TJGdata& d, std::initializer_list<double> values, Command&& command,
                AsRead&& asRead) {
  const int32_t before = d.t_MemN;
  command();
  if (d.t_MemN != before) return std::nullopt;
  if (!EntityLines::AllFinite(values)) return LeftOutReason::Degenerate;
  asRead();
  return std::nullopt;
}

template <TJwwKind Code>
using Kind = EntityKind<Code>;

Outcome Emit(Kind<ykLine>, TJGdata& d, const TJwwEntLine& e, const Overrides& o) {
  SendLineAttributes(d, e.att, o.lgrp, o.lay, o.col, o.ltp, o.wid);
  d.S_Attr(e.att.Attr);
  return Written(
      d, {e.x1, e.y1, e.x2, e.y2}, [&] { d.S_Line(e.x1, e.y1, e.x2, e.y2); },
      [&] { EntityLines::Straight(d, e.x1, e.y1, e.x2, e.y2); });
}

Outcome Emit(Kind<ykCircle>, TJGdata& d, const TJwwEntCircle& e, const Overrides& o) {
  SendLineAttributes(d, e.att, o.lgrp, o.lay, o.col, o.ltp, o.wid);
  d.S_Attr(e.att.Attr);
  return Written(
      d, {e.cx, e.cy, e.cr}, [&] { d.S_Circle(e.cx, e.cy, e.cr); },
      [&] { EntityLines::Circle(d, e.cx, e.cy, e.cr); });
}

Outcome Emit(Kind<ykArc>, TJGdata& d, const TJwwEntArc& e, const Overrides& o) {
  SendLineAttributes(d, e.att, o.lgrp, o.lay, o.col, o.ltp, o.wid);
  d.S_Attr(e.att.Attr);
  return Written(
      d, {e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka},
      [&] { d.S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka); },
      [&] { EntityLines::Arc(d, e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka); });
}

Outcome Emit(Kind<ykText>, TJGdata& d, const TJwwEntText& e, const Overrides& o) {
  SendLayer(d, e.att, o.lgrp, o.lay);
  SendTextStyle(d, e, o.tcol, o.mbs);
  StoreAccess(d).S_SharedFont(e.fo);
  d.S_Attr(e.att.Attr);
  return Written(
      d, {e.x1, e.y1, e.x2, e.y2}, [&] { d.S_Text(e.no, e.x1, e.y1, e.x2, e.y2, TextOf(e, o)); },
      [&] { EntityLines::Text(d, e.no, e.x1, e.y1, e.x2, e.y2, TextOf(e, o)); });
}

Outcome Emit(Kind<ykPoint>, TJGdata& d, const TJwwEntPnt& e, const Overrides& o) {
  SendLayer(d, e.att, o.lgrp, o.lay);
  d.S_PCol(Pick(o.col, e.att.Col), 0);
  d.S_Wid(Pick(o.wid, e.att.Wid));
  d.S_Attr(e.att.Attr);
  return Written(
      d, {e.px, e.py}, [&] { d.S_Ten(e.px, e.py); }, [] {});
}

Outcome Emit(Kind<ykMark>, TJGdata& d, const TJwwEntMark& e, const Overrides& o) {
  SendLayer(d, e.att, o.lgrp, o.lay);
  d.S_PCol(Pick(o.col, e.att.Col), 0);
  d.S_Wid(Pick(o.wid, e.att.Wid));
  d.S_Attr(e.att.Attr);
  return Written(
      d, {e.px, e.py, e.bai, e.ang}, [&] { d.S_Mark(e.px, e.py, e.bai, e.ang, e.cod); }, [] {});
}

// A dimension sits on its own layer but is drawn in the colour, line type and
// width of its line part; its flags are its own.
Outcome Emit(Kind<ykDim>, TJGdata& d, const TJwwEntDim& e, const Overrides& o) {
  const auto& lin = e.lin;
  const auto& txt = e.txt;
  SendLayer(d, e.att, o.lgrp, o.lay);
  d.S_Col(Pick(o.col, lin.att.Col), 0);
  d.S_Ltp(Pick(o.ltp, lin.att.Ltp), 0);
  d.S_Wid(Pick(o.wid, lin.att.Wid));
  SendTextStyle(d, txt, o.tcol, o.mbs);
  StoreAccess(d).S_SharedFont(txt.fo);
  d.S_Attr(e.att.Attr);
  return Written(
      d, {lin.x1, lin.y1, lin.x2, lin.y2, txt.x1, txt.y1, txt.x2, txt.y2},
      [&] {
        d.S_Dim(lin.x1, lin.y1, lin.x2, lin.y2, txt.x1, txt.y1, txt.x2, txt.y2, TextOf(txt, o));
      },
      [&] {
        EntityLines::Dim(d, lin.x1, lin.y1, lin.x2, lin.y2, txt.x1, txt.y1, txt.x2, txt.y2,
                         TextOf(txt, o));
      });
}

// The host reads no block reference back: it has no command that makes one.
Outcome Emit(Kind<ykBlock>, TJGdata&, const TJwwEntBlk&, const Overrides&) {
  return LeftOutReason::BlockReference;
}

Outcome Emit(Kind<ykSolid2>, TJGdata& d, const TJwwEntSld2& e, const Overrides& o) {
  SendSolidAttributes(d, e, o.lgrp, o.lay, o.col, o.scol);
  d.S_Wid(Pick(o.wid, e.att.Wid));
  d.S_Attr(e.att.Attr);
  return Written(
      d, {e.x1, e.y1, e.x2, e.y2}, [&] { d.S_Solid2(e.x1, e.y1, e.x2, e.y2); },
      [&] {
        EntityLines::PolygonSolid(d, {e.x1, e.y1, e.x2, e.y2});
      });
}

Outcome Emit(Kind<ykSolid3>, TJGdata& d, const TJwwEntSld3& e, const Overrides& o) {
  SendSolidAttributes(d, e, o.lgrp, o.lay, o.col, o.scol);
  d.S_Attr(e.att.Attr);
  return Written(
      d, {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3},
      [&] { d.S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3); },
      [&] {
        EntityLines::PolygonSolid(d, {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3});
      });
}

Outcome Emit(Kind<ykSolid4>, TJGdata& d, const TJwwEntSld4& e, const Overrides& o) {
  SendSolidAttributes(d, e, o.lgrp, o.lay, o.col, o.scol);
  d.S_Attr(e.att.Attr);
  return Written(
      d, {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4},
      [&] { d.S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4); },
      [&] {
        EntityLines::PolygonSolid(d, {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4});
      });
}

Outcome Emit(Kind<ykSolidC>, TJGdata& d, const TJwwEntSldC& e, const Overrides& o) {
  SendSolidAttributes(d, e, o.lgrp, o.lay, o.col, o.scol);
  d.S_Attr(e.att.Attr);
  return Written(
      d, {e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da},
      [&] { d.S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl); },
      [&] { EntityLines::SolidC(d, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl); });
}

Outcome Emit(Kind<ykSolidE>, TJGdata& d, const TJwwEntSldC& e, const Overrides& o) {
  SendSolidAttributes(d, e, o.lgrp, o.lay, o.col, o.scol);
  d.S_Wid(Pick(o.wid, e.att.Wid));
  d.S_Attr(e.att.Attr);
  return Written(
      d, {e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da},
      [&] { d.S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl); },
      [&] { EntityLines::SolidE(d, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl); });
}

Outcome Emit(Kind<ykSolidO>, TJGdata& d, const TJwwEntSldD& e, const Overrides& o) {
  SendSolidAttributes(d, e, o.lgrp, o.lay, o.col, o.scol);
  d.S_Attr(e.att.Attr);
  return Written(
      d, {e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri},
      [&] { d.S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri); },
      [&] { EntityLines::SolidO(d, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri); });
}

Outcome Emit(Kind<ykSolidG>, TJGdata& d, const TJwwEntSldD& e, const Overrides& o) {
  SendSolidAttributes(d, e, o.lgrp, o.lay, o.col, o.scol);
  d.S_Attr(e.att.Attr);
  return Written(
      d, {e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri},
      [&] { d.S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri); },
      [&] { EntityLines::SolidG(d, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri); });
}

// Queues one order entry with its overrides; true when its entity line was
// written. An entity left out is counted in `leftOut`; removed entries and
// codes of no kind are no entity and are passed over without a word.
bool EmitEntry(TJGdata& d, const TJwwEntNo& e, const Overrides& o, ReemissionReport& leftOut) {
  bool written = false;
  WithKind(e.yn, [&](auto kind) {
    using Kind = decltype(kind);
    const auto records = CountedEntries<Kind::kKind>(d);
    if (e.no < 0 || static_cast<std::size_t>(e.no) >= records.size())
      return leftOut.Add(Kind::kKind, LeftOutReason::NoRecord);
    const Outcome outcome = Emit(kind, d, records[static_cast<std::size_t>(e.no)], o);
    if (outcome) return leftOut.Add(Kind::kKind, *outcome);
    written = true;
  });
  return written;
}

// A line, opening or continuing polyline block `crv` (0: none open); true
// when its line was written. The group's "pl" follows the first line's
// attribute lines, since the host ends a group at an attribute line; its
// flags "z1".."z5" belong inside. The group closes with "#" unless the entry
// at pos + 1 is the next line of the same block.
bool EmitLineP(TJGdata& d, int32_t n, int32_t pos, int32_t& crv, const Overrides& o,
               ReemissionReport& leftOut) {
  const auto* e = Record(d.EntLine, d.EntLineN, n);
  if (!e) {
    leftOut.Add(ykLine, LeftOutReason::NoRecord);
    return false;
  }
  SendLineAttributes(d, e->att, o.lgrp, o.lay, o.col, o.ltp, o.wid);
  if (e->CrvNo > 0 && e->CrvNo != crv) {
    d.S_PLineStart();
    crv = e->CrvNo;
  }
  d.S_Attr(e->att.Attr);
  const Outcome outcome = Written(
      d, {e->x1, e->y1, e->x2, e->y2}, [&] { d.S_Line(e->x1, e->y1, e->x2, e->y2); },
      [&] { EntityLines::Straight(d, e->x1, e->y1, e->x2, e->y2); });
  if (outcome) leftOut.Add(ykLine, *outcome);

  const int64_t next = int64_t{pos} + 1;
  const bool nextIsOrderEntry = next >= 0 && next < OrderCount(d.EntNo, d.EntN);
  const TJwwEntLine* nextLine = nullptr;
  if (nextIsOrderEntry && d.EntNo[static_cast<std::size_t>(next)].yn == ykLine)
    nextLine = Record(d.EntLine, d.EntLineN, d.EntNo[static_cast<std::size_t>(next)].no);
  const bool continues = nextLine && crv > 0 && nextLine->CrvNo == crv;
  if (!continues) {
    if (crv > 0) d.S_PLineEnd();
    crv = 0;
  }
  return !outcome;
}

bool IsEntity(const TJwwEntNo& e) {
  return WithKind(e.yn, [](auto) {});
}

void CountDropped(SelectionReport& report, const TJwwEntNo& e) {
  if (IsEntity(e)) ++report.dropped[static_cast<std::size_t>(e.yn)];
}

// ---------------------------------------------------------------------------
// The walks over the order list
// ---------------------------------------------------------------------------
//
// `choose(entry)` gives each entity's EntityChoice, once per entry and in
// order; it may return a reference or a value.

// Every entity in its place in the order list, polyline lines on their own.
template <typename Choose>
SelectionReport WalkInOrder(TJGdata& d, Choose&& choose) {
  SelectionReport report;
  const int32_t count = OrderCount(d.EntNo, d.EntN);
  ReserveQueue(d.t_Mem, d.t_MemN, count);
  if (d.Zusun) d.SendMem(std::u16string(Format::Keyword::kZusun));
  for (int32_t i = 0; i < count; ++i) {
    if (EscTestDue(i) && MyFunc::EscKeyDown()) {
      d.StopJwwGaibu();
      report.leftOut.stoppedByEsc = true;
      break;
    }
    const TJwwEntNo& e = d.EntNo[static_cast<std::size_t>(i)];
    auto&& choice = choose(e);
    if (choice.drop) {
      CountDropped(report, e);
      continue;
    }
    if (EmitEntry(d, e, OverridesOf(choice), report.leftOut)) ++report.written;
  }
  // Restores the host's own layer, also after a stop.
  d.S_LGrp(d.CurLGrp);
  d.S_Lay(d.CurLay);
  return report;
}

// First every entity that is not a block line, in order; then each polyline
// block as one "pl" .. "#" group, blocks by ascending number and their lines
// in order. The block lines are gathered in the first pass and sorted once,
// so the second pass costs no more than the sort, however large or sparse
// the block numbers are. A dropped block line is not gathered, so the group
// closes at the last line that stays.
template <typename Choose>
SelectionReport WalkGrouped(TJGdata& d, Choose&& choose) {
  SelectionReport report;
  const int32_t count = OrderCount(d.EntNo, d.EntN);
  ReserveQueue(d.t_Mem, d.t_MemN, count);
  if (d.Zusun) d.SendMem(std::u16string(Format::Keyword::kZusun));
  std::vector<BlockLine> blockLines;
  std::vector<Overrides> blockLineOverrides;  // beside blockLines, before the sort
  bool stopped = false;
  int32_t cur = 0;

  for (int32_t i = 0; i < count; ++i) {
    if (EscTestDue(i) && MyFunc::EscKeyDown()) {
      stopped = true;
      break;
    }
    const auto& e = d.EntNo[static_cast<std::size_t>(i)];
    auto&& choice = choose(e);
    if (choice.drop) {
      CountDropped(report, e);
      continue;
    }
    Overrides overrides = OverridesOf(choice);
    if (e.yn != ykLine) {
      if (EmitEntry(d, e, overrides, report.leftOut)) ++report.written;
      continue;
    }
    const auto* line = Record(d.EntLine, d.EntLineN, e.no);
    if (!line) {
      report.leftOut.Add(ykLine, LeftOutReason::NoRecord);
      continue;
    }
    if (line->CrvNo > 0) {
      overrides.text = nullptr;  // a line has none, and the choice is gone by the second pass
      blockLines.push_back(
          BlockLine{line->CrvNo, i, static_cast<int32_t>(blockLineOverrides.size())});
      blockLineOverrides.push_back(overrides);
    } else if (EmitLineP(d, e.no, i, cur, overrides, report.leftOut)) {
      ++report.written;
    }
  }

  std::sort(blockLines.begin(), blockLines.end());
  for (auto first = blockLines.begin(); !stopped && first != blockLines.end();) {
    // Polled once per block: a long drawing can still be abandoned between blocks.
    if (MyFunc::EscKeyDown()) {
      stopped = true;
      break;
    }
    const auto last = std::find_if(first, blockLines.end(),
                                   [&](const BlockLine& b) { return b.crvNo != first->crvNo; });
    cur = 0;
    for (auto it = first; it != last; ++it) {
      // EmitLineP looks at pos + 1: the next line of this block, or past the
      // end of the order list for the block's last line, which closes it.
      const auto next = it + 1;
      const int32_t pos = next != last ? next->position - 1 : count;
      const auto& o = blockLineOverrides[static_cast<std::size_t>(it->choice)];
      if (EmitLineP(d, d.EntNo[static_cast<std::size_t>(it->position)].no, pos, cur, o,
                    report.leftOut))
        ++report.written;
    }
    first = last;
  }

  if (stopped) d.StopJwwGaibu();
  report.leftOut.stoppedByEsc = stopped;
  d.S_LGrp(d.CurLGrp);
  d.S_Lay(d.CurLay);
  return report;
}

// The fixed overrides of S_EntAll as one choice for every entity.
EntityChoice ChoiceOf(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                      int32_t a7, int32_t a8) {
  EntityChoice choice;
  choice.lgrp = a1;
  choice.lay = a2;
  choice.col = a3;
  choice.ltp = a4;
  choice.wid = a5;
  choice.tcol = a6;
  choice.mbs = a7;
  choice.scol = a8;
  return choice;
}

template <typename Walk>
void RunWalk(TJGdata& d, Walk&& walk) {
  // A fresh report also when the walk throws midway.
  d.EntAllLeftOut = {};
  d.EntAllLeftOut = walk().leftOut;
}

}  // namespace

void TJGdata::S_EntLineP(int32_t n, int32_t pos, int32_t& crv, int32_t lgrp, int32_t lay,
                         int32_t col, int32_t ltp, int32_t wid) {
  EmitLineP(*this, n, pos, crv, Overrides{lgrp, lay, col, ltp, wid, -1, -1, 0}, EntAllLeftOut);
}

void TJGdata::S_EntOne(const TJwwEntNo& e, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                       int32_t a5, int32_t a6, int32_t a7, int32_t a8) {
  EmitEntry(*this, e, Overrides{a1, a2, a3, a4, a5, a6, a7, a8}, EntAllLeftOut);
}

void TJGdata::S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                       int32_t a7, int32_t a8) {
  const EntityChoice all = ChoiceOf(a1, a2, a3, a4, a5, a6, a7, a8);
  RunWalk(*this, [&] {
    return WalkInOrder(*this, [&](const TJwwEntNo&) -> const EntityChoice& { return all; });
  });
}

void TJGdata::S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                        int32_t a7, int32_t a8) {
  const EntityChoice all = ChoiceOf(a1, a2, a3, a4, a5, a6, a7, a8);
  RunWalk(*this, [&] {
    return WalkGrouped(*this, [&](const TJwwEntNo&) -> const EntityChoice& { return all; });
  });
}

void TJGdata::StopJwwGaibu() {
  t_Mem = {};
  t_MemN = 0;
}

SelectionReport ReemitSelection(TJGdata& d, const EntityChooser& choose, bool keepPolylines) {
  const EntityChoice keep;
  const auto choice = [&](const TJwwEntNo& e) { return choose ? choose(e) : keep; };
  SelectionReport report;
  RunWalk(d, [&] {
    report = keepPolylines ? WalkGrouped(d, choice) : WalkInOrder(d, choice);
    return report;
  });
  return report;
}

ReemissionReport CannotBeWrittenBack(const TJGdata& d) {
  ReemissionReport report;
  for (const TJwwEntNo& e : d.Order()) {
    WithKind(e.yn, [&](auto kind) {
      using Kind = decltype(kind);
      if (e.no < 0 || e.no >= static_cast<int32_t>(CountedEntries<Kind::kKind>(d).size()))
        return report.Add(e.yn, LeftOutReason::NoRecord);
      if (e.yn == ykBlock) report.Add(e.yn, LeftOutReason::BlockReference);
    });
  }
  return report;
}

}  // namespace JwwGaibu
