// Re-emission of the stored drawing: walks the drawing-order list and queues,
// for every entity, the attribute lines it needs and its entity command, with
// optional overrides of its attributes. Esc held down abandons the output.
//
// The store's fields are public, so an order entry may name an index that its
// kind's list does not hold; such an entry is skipped, never read.
#include <algorithm>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "ListGrowth.h"
#include "MyFunc.h"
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
  auto operator<=>(const BlockLine&) const = default;
};

}  // namespace

// ---------------------------------------------------------------------------
// Emitters, one per kind
// ---------------------------------------------------------------------------

void TJGdata::S_EntLine(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp,
                        int32_t wid) {
  const auto* e = Record(EntLine, EntLineN, n);
  if (!e) return;
  SendLineAttributes(*this, e->att, lgrp, lay, col, ltp, wid);
  S_Attr(e->att.Attr);
  S_Line(e->x1, e->y1, e->x2, e->y2);
}

void TJGdata::S_EntCircle(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp,
                          int32_t wid) {
  const auto* e = Record(EntCirc, EntCircN, n);
  if (!e) return;
  SendLineAttributes(*this, e->att, lgrp, lay, col, ltp, wid);
  S_Attr(e->att.Attr);
  S_Circle(e->cx, e->cy, e->cr);
}

void TJGdata::S_EntArc(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp,
                       int32_t wid) {
  const auto* e = Record(EntArc, EntArcN, n);
  if (!e) return;
  SendLineAttributes(*this, e->att, lgrp, lay, col, ltp, wid);
  S_Attr(e->att.Attr);
  S_Arc(e->cx, e->cy, e->cr, e->sa, e->ea, e->he, e->ka);
}

void TJGdata::S_EntText(int32_t n, int32_t lgrp, int32_t lay, int32_t tcol, int32_t mbs) {
  const auto* e = Record(EntText, EntTextN, n);
  if (!e) return;
  SendLayer(*this, e->att, lgrp, lay);
  SendTextStyle(*this, *e, tcol, mbs);
  S_SharedFont(e->fo);
  S_Attr(e->att.Attr);
  S_Text(e->no, e->x1, e->y1, e->x2, e->y2, e->st);
}

void TJGdata::S_EntPnt(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t wid) {
  const auto* e = Record(EntPnt, EntPntN, n);
  if (!e) return;
  SendLayer(*this, e->att, lgrp, lay);
  S_PCol(Pick(col, e->att.Col), 0);
  S_Wid(Pick(wid, e->att.Wid));
  S_Attr(e->att.Attr);
  S_Ten(e->px, e->py);
}

void TJGdata::S_EntMark(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t wid) {
  const auto* e = Record(EntMark, EntMarkN, n);
  if (!e) return;
  SendLayer(*this, e->att, lgrp, lay);
  S_PCol(Pick(col, e->att.Col), 0);
  S_Wid(Pick(wid, e->att.Wid));
  S_Attr(e->att.Attr);
  S_Mark(e->px, e->py, e->bai, e->ang, e->cod);
}

// A dimension sits on its own layer but is drawn in the colour, line type and
// width of its line part; its flags are its own.
void TJGdata::S_EntDim(int32_t n, int32_t lgrp, int32_t lay, int32_t lcol, int32_t ltp, int32_t wid,
                       int32_t tcol, int32_t mbs) {
  const auto* e = Record(EntDim, EntDimN, n);
  if (!e) return;
  const auto& lin = e->lin;
  const auto& txt = e->txt;
  SendLayer(*this, e->att, lgrp, lay);
  S_Col(Pick(lcol, lin.att.Col), 0);
  S_Ltp(Pick(ltp, lin.att.Ltp), 0);
  S_Wid(Pick(wid, lin.att.Wid));
  SendTextStyle(*this, txt, tcol, mbs);
  S_SharedFont(txt.fo);
  S_Attr(e->att.Attr);
  S_Dim(lin.x1, lin.y1, lin.x2, lin.y2, txt.x1, txt.y1, txt.x2, txt.y2, txt.st);
}

void TJGdata::S_EntSld2(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t scol,
                        int32_t wid) {
  const auto* e = Record(EntSld2, EntSld2N, n);
  if (!e) return;
  SendSolidAttributes(*this, *e, lgrp, lay, col, scol);
  S_Wid(Pick(wid, e->att.Wid));
  S_Attr(e->att.Attr);
  S_Solid2(e->x1, e->y1, e->x2, e->y2);
}

void TJGdata::S_EntSld3(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t scol) {
  const auto* e = Record(EntSld3, EntSld3N, n);
  if (!e) return;
  SendSolidAttributes(*this, *e, lgrp, lay, col, scol);
  S_Attr(e->att.Attr);
  S_Solid3(e->x1, e->y1, e->x2, e->y2, e->x3, e->y3);
}

void TJGdata::S_EntSld4(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t scol) {
  const auto* e = Record(EntSld4, EntSld4N, n);
  if (!e) return;
  SendSolidAttributes(*this, *e, lgrp, lay, col, scol);
  S_Attr(e->att.Attr);
  S_Solid4(e->x1, e->y1, e->x2, e->y2, e->x3, e->y3, e->x4, e->y4);
}

void TJGdata::S_EntSldC(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t scol) {
  const auto* e = Record(EntSldC, EntSldCN, n);
  if (!e) return;
  SendSolidAttributes(*this, *e, lgrp, lay, col, scol);
  S_Attr(e->att.Attr);
  S_SolidC(e->cx, e->cy, e->cr, e->he, e->ka, e->sa, e->da, e->fl);
}

void TJGdata::S_EntSldE(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t scol,
                        int32_t wid) {
  const auto* e = Record(EntSldE, EntSldEN, n);
  if (!e) return;
  SendSolidAttributes(*this, *e, lgrp, lay, col, scol);
  S_Wid(Pick(wid, e->att.Wid));
  S_Attr(e->att.Attr);
  S_SolidD(e->cx, e->cy, e->cr, e->he, e->ka, e->sa, e->da, e->fl);
}

void TJGdata::S_EntSldO(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t scol) {
  const auto* e = Record(EntSldO, EntSldON, n);
  if (!e) return;
  SendSolidAttributes(*this, *e, lgrp, lay, col, scol);
  S_Attr(e->att.Attr);
  S_SolidO(e->cx, e->cy, e->cr, e->he, e->ka, e->sa, e->da, e->ri);
}

void TJGdata::S_EntSldG(int32_t n, int32_t lgrp, int32_t lay, int32_t col, int32_t scol) {
  const auto* e = Record(EntSldG, EntSldGN, n);
  if (!e) return;
  SendSolidAttributes(*this, *e, lgrp, lay, col, scol);
  S_Attr(e->att.Attr);
  S_SolidG(e->cx, e->cy, e->cr, e->he, e->ka, e->sa, e->da, e->ri);
}

// A line, opening or continuing polyline block `crv` (0: none open). The
// group's "pl" follows the first line's attribute lines, since the host ends
// a group at an attribute line; its flags "z1".."z5" belong inside. The
// group closes with "#" unless the entry at pos + 1 is the next line of the
// same block.
void TJGdata::S_EntLineP(int32_t n, int32_t pos, int32_t& crv, int32_t lgrp, int32_t lay,
                         int32_t col, int32_t ltp, int32_t wid) {
  const auto* e = Record(EntLine, EntLineN, n);
  if (!e) return;
  SendLineAttributes(*this, e->att, lgrp, lay, col, ltp, wid);
  if (e->CrvNo > 0 && e->CrvNo != crv) {
    S_PLineStart();
    crv = e->CrvNo;
  }
  S_Attr(e->att.Attr);
  S_Line(e->x1, e->y1, e->x2, e->y2);

  const int64_t next = int64_t{pos} + 1;
  const bool nextIsOrderEntry = next >= 0 && next < OrderCount(EntNo, EntN);
  const TJwwEntLine* nextLine = nullptr;
  if (nextIsOrderEntry && EntNo[static_cast<std::size_t>(next)].yn == ykLine)
    nextLine = Record(EntLine, EntLineN, EntNo[static_cast<std::size_t>(next)].no);
  const bool continues = nextLine && crv > 0 && nextLine->CrvNo == crv;
  if (continues) return;
  if (crv > 0) S_PLineEnd();
  crv = 0;
}

// ---------------------------------------------------------------------------
// The walks over the order list
// ---------------------------------------------------------------------------

void TJGdata::S_EntOne(const TJwwEntNo& e, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                       int32_t a5, int32_t a6, int32_t a7, int32_t a8) {
  switch (e.yn) {
    case ykLine:
      return S_EntLine(e.no, a1, a2, a3, a4, a5);
    case ykCircle:
      return S_EntCircle(e.no, a1, a2, a3, a4, a5);
    case ykArc:
      return S_EntArc(e.no, a1, a2, a3, a4, a5);
    case ykText:
      return S_EntText(e.no, a1, a2, a6, a7);
    case ykPoint:
      return S_EntPnt(e.no, a1, a2, a3, a5);
    case ykMark:
      return S_EntMark(e.no, a1, a2, a3, a5);
    case ykDim:
      return S_EntDim(e.no, a1, a2, a3, a4, a5, a6, a7);
    case ykSolid2:
      return S_EntSld2(e.no, a1, a2, a3, a8, a5);
    case ykSolid3:
      return S_EntSld3(e.no, a1, a2, a3, a8);
    case ykSolid4:
      return S_EntSld4(e.no, a1, a2, a3, a8);
    case ykSolidC:
      return S_EntSldC(e.no, a1, a2, a3, a8);
    case ykSolidE:
      return S_EntSldE(e.no, a1, a2, a3, a8, a5);
    case ykSolidO:
      return S_EntSldO(e.no, a1, a2, a3, a8);
    case ykSolidG:
      return S_EntSldG(e.no, a1, a2, a3, a8);
    default:
      return;  // removed entries, block references (the host reads none back), unknown kinds
  }
}

void TJGdata::S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                       int32_t a7, int32_t a8) {
  const int32_t count = OrderCount(EntNo, EntN);
  ReserveQueue(t_Mem, t_MemN, count);
  if (Zusun) SendMem(std::u16string(Format::Keyword::kZusun));
  for (int32_t i = 0; i < count; ++i) {
    if (EscTestDue(i) && MyFunc::EscKeyDown()) {
      StopJwwGaibu();
      break;
    }
    S_EntOne(EntNo[static_cast<std::size_t>(i)], a1, a2, a3, a4, a5, a6, a7, a8);
  }
  // Restores the host's own layer, also after a stop.
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
}

// First every entity that is not a block line, in order; then each polyline
// block as one "pl" .. "#" group, blocks by ascending number and their lines
// in order. The block lines are gathered in the first pass and sorted once,
// so the second pass costs no more than the sort, however large or sparse
// the block numbers are.
void TJGdata::S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                        int32_t a7, int32_t a8) {
  const int32_t count = OrderCount(EntNo, EntN);
  ReserveQueue(t_Mem, t_MemN, count);
  if (Zusun) SendMem(std::u16string(Format::Keyword::kZusun));
  std::vector<BlockLine> blockLines;
  bool stopped = false;
  int32_t cur = 0;

  for (int32_t i = 0; i < count; ++i) {
    if (EscTestDue(i) && MyFunc::EscKeyDown()) {
      stopped = true;
      break;
    }
    const auto& e = EntNo[static_cast<std::size_t>(i)];
    if (e.yn != ykLine) {
      S_EntOne(e, a1, a2, a3, a4, a5, a6, a7, a8);
      continue;
    }
    const auto* line = Record(EntLine, EntLineN, e.no);
    if (!line) continue;
    if (line->CrvNo > 0) {
      blockLines.push_back(BlockLine{line->CrvNo, i});
    } else {
      S_EntLineP(e.no, i, cur, a1, a2, a3, a4, a5);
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
      // S_EntLineP looks at pos + 1: the next line of this block, or past the
      // end of the order list for the block's last line, which closes it.
      const auto next = it + 1;
      const int32_t pos = next != last ? next->position - 1 : count;
      S_EntLineP(EntNo[static_cast<std::size_t>(it->position)].no, pos, cur, a1, a2, a3, a4, a5);
    }
    first = last;
  }

  if (stopped) StopJwwGaibu();
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
}

void TJGdata::StopJwwGaibu() {
  t_Mem = {};
  t_MemN = 0;
}

}  // namespace JwwGaibu
