// Re-emission of the stored drawing: the lines of every kind, the overrides,
// attribute suppression across entities, the Esc stop, broken order entries,
// and the grouped variant against a literal rendering of its two passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "EscKeyProbe.h"
#include "JwwGaibu.h"
#include "ListGrowth.h"
#include "MyFunc.h"
#include "TJGdataProbe.h"
#include "TestSupport.h"

namespace JwwGaibu {
namespace {

using Lines = std::vector<std::u16string>;

using TestSupport::QueuedLines;

// Replaces the Esc key for one test and restores the real key afterwards.
class EscKey {
 public:
  explicit EscKey(std::function<bool()> probe) { MyFunc::SetEscKeyProbe(std::move(probe)); }
  ~EscKey() { MyFunc::SetEscKeyProbe({}); }
  EscKey(const EscKey&) = delete;
  EscKey& operator=(const EscKey&) = delete;
};

// Appends a record to its kind's list and to the order list, as the reader does.
template <typename T>
void Add(TJGdata& d, int32_t kind, std::vector<T>& list, int32_t& count, T record) {
  d.SetEntNo(kind, count);
  AddByGrowthRule(list, count) = std::move(record);
}

TJwwEntAttr Attr(int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid, int32_t bits) {
  return TJwwEntAttr{0, lgrp, lay, col, ltp, wid, bits};
}

TJwwEntLine Line(TJwwEntAttr att, double x1, double y1, double x2, double y2, int32_t crv = 0) {
  return TJwwEntLine{att, crv, x1, y1, x2, y2};
}

TJwwEntText Text(TJwwEntAttr att, int32_t no, int32_t cn, int32_t cc, std::u16string st) {
  TJwwEntText t;
  t.att = att;
  t.no = no;
  t.cc = cc;
  t.cn = cn;
  t.mw = 2.5;
  t.mh = 3;
  t.md = 0.5;
  t.x1 = 1;
  t.y1 = 2;
  t.x2 = 1;
  t.fo = u"<F>";
  t.st = std::move(st);
  return t;
}

// Layer group 2, layer 3 throughout, which is also the host's current layer,
// so that no closing lines follow the entity's own.
const TJwwEntAttr kOwn = Attr(2, 3, 5, 2, 4, 1);

void AddOneOfKind(TJGdata& d, int32_t kind) {
  switch (kind) {
    case ykLine:
      return Add(d, kind, d.EntLine, d.EntLineN, Line(kOwn, 0, 0, 10, 0));
    case ykCircle:
      return Add(d, kind, d.EntCirc, d.EntCircN, TJwwEntCircle{kOwn, 1, 2, 3});
    case ykArc:
      return Add(d, kind, d.EntArc, d.EntArcN, TJwwEntArc{kOwn, 1, 2, 3, 0, 90, 1, 0});
    case ykText:
      return Add(d, kind, d.EntText, d.EntTextN, Text(Attr(2, 3, 6, 2, 4, 2), 1, 3, 4, u"T"));
    case ykPoint:
      return Add(d, kind, d.EntPnt, d.EntPntN, TJwwEntPnt{Attr(2, 3, 7, 2, 4, 1), 1, 2});
    case ykMark:
      return Add(d, kind, d.EntMark, d.EntMarkN,
                 TJwwEntMark{Attr(2, 3, 7, 2, 4, 1), 1, 2, 2, 0, 3});
    case ykDim: {
      TJwwEntDim dim;
      dim.att = Attr(2, 3, 9, 9, 9, 16);
      dim.lin = Line(kOwn, 0, 0, 3, 4);
      dim.txt = Text(Attr(2, 3, 6, 1, 0, 0), 2, 0, 0, u"");
      return Add(d, kind, d.EntDim, d.EntDimN, dim);
    }
    case ykBlock:
      return Add(d, kind, d.EntBlk, d.EntBlkN, TJwwEntBlk{kOwn, 1, 2, u"B"});
    case ykSolid2:
      return Add(d, kind, d.EntSld2, d.EntSld2N,
                 TJwwEntSld2{Attr(2, 3, 5, 2, 4, 0), 0, 0, 0, 1, 0});
    case ykSolid3:
      return Add(d, kind, d.EntSld3, d.EntSld3N,
                 TJwwEntSld3{Attr(2, 3, 10, 2, 4, 0), 255, 0, 0, 1, 0, 1, 1});
    case ykSolid4:
      return Add(d, kind, d.EntSld4, d.EntSld4N,
                 TJwwEntSld4{Attr(2, 3, 5, 2, 4, 0), 0, 0, 0, 1, 0, 1, 1, 0, 1});
    case ykSolidC:
      return Add(d, kind, d.EntSldC, d.EntSldCN,
                 TJwwEntSldC{Attr(2, 3, 5, 2, 4, 0), 0, 0, 0, 5, 1, 0, 0, 1, 100});
    case ykSolidE:
      return Add(d, kind, d.EntSldE, d.EntSldEN,
                 TJwwEntSldC{Attr(2, 3, 5, 2, 4, 0), 0, 0, 0, 5, 1, 0, 0, 1, 0});
    case ykSolidO:
      return Add(d, kind, d.EntSldO, d.EntSldON,
                 TJwwEntSldD{Attr(2, 3, 5, 2, 4, 0), 0, 0, 0, 5, 1, 0, 0, 1, 2});
    case ykSolidG:
      return Add(d, kind, d.EntSldG, d.EntSldGN,
                 TJwwEntSldD{Attr(2, 3, 10, 2, 4, 0), 65536, 0, 0, 5, 1, 0, 0, 1, 2});
    default:
      return d.SetEntNo(kind, 0);
  }
}

// A store ready for writing: the host's layer is 2/3 and it passed widths.
class Reemission : public ::testing::Test {
 protected:
  Reemission() {
    d.WidF = true;
    d.CurLGrp = 2;
    d.CurLay = 3;
    d.S_Init();
  }
  ~Reemission() override { MyFunc::SetEscKeyProbe({}); }

  // Sends layer group 2, layer 3 and the colour, line type, width, text
  // style, font and point colour of the entities of AddOneOfKind, so that
  // only changes show; then empties the queue, keeping that record.
  void SettleAttributes() {
    d.S_LGrp(2);
    d.S_Lay(3);
    d.S_Col(5, 0);
    d.S_Ltp(2, 0);
    d.S_Wid(4);
    d.S_Mjs(3, 0, 0, 0, 0, 0);
    d.S_Mbs(4);
    d.S_Font(u"<F>");
    d.S_PCol(7, 0);
    d.StopJwwGaibu();
  }

  TJGdata d;
};

TEST_F(Reemission, EveryKindWritesItsAttributeStepsThenItsEntity) {
  struct Case {
    int32_t kind;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {ykLine, {u"lg2", u"ly3", u"lc5", u"lt2", u"lw4", u"z1", u"0 0 10 0"}},
      {ykCircle, {u"lg2", u"ly3", u"lc5", u"lt2", u"lw4", u"z1", u"ci 1 2 3"}},
      {ykArc, {u"lg2", u"ly3", u"lc5", u"lt2", u"lw4", u"z1", u"ci 1 2 3 0 90 1 0"}},
      {ykText, {u"lg2", u"ly3", u"cn3", u"cc4", u"cn\"$<F>", u"z2", u"cv 1 2 1 0 \"T"}},
      {ykPoint, {u"lg2", u"ly3", u"pn7", u"lw4", u"z1", u"pt 1 2"}},
      {ykMark, {u"lg2", u"ly3", u"pn7", u"lw4", u"z1", u"pt 1 2 2 0 3"}},
      // Layer and flags from the dimension, colour, line type and width from
      // its line, the free text size in the colour of its text.
      {ykDim,
       {u"lg2", u"ly3", u"lc5", u"lt2", u"lw4", u"cn0 2.5 3 0.5 6", u"cc0", u"cn\"$<F>", u"z5",
        u"msg", u"0 0 3 4", u"cs 1 2 1 0 \"5"}},
      // A kind that writes nothing leaves the must-send flags of S_Init set,
      // so only the closing layer-group and layer lines are written.
      {ykBlock, {u"lg2", u"ly3"}},
      {ykSolid2, {u"lg2", u"ly3", u"lc5", u"lw4", u"sl 0 0 1 0"}},
      {ykSolid3, {u"lg2", u"ly3", u"lc10 255", u"sl 0 0 1 0 1 1"}},
      {ykSolid4, {u"lg2", u"ly3", u"lc5", u"sl 0 0 1 0 1 1 0 1"}},
      {ykSolidC, {u"lg2", u"ly3", u"lc5", u"sc 0 0 5 1 0 0 1 100"}},
      {ykSolidE, {u"lg2", u"ly3", u"lc5", u"lw4", u"se 0 0 5 1 0 0 1 0"}},
      {ykSolidO, {u"lg2", u"ly3", u"lc5", u"so 0 0 5 1 0 0 1 2"}},
      {ykSolidG, {u"lg2", u"ly3", u"lc10 65536", u"sg 0 0 5 1 0 0 1 2"}},
      {ykRemoved, {u"lg2", u"ly3"}},
      {16, {u"lg2", u"ly3"}},
      {-1, {u"lg2", u"ly3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    TJGdata store = d;
    AddOneOfKind(store, c.kind);
    store.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    EXPECT_EQ(QueuedLines(store), c.lines);
  }
}

TEST_F(Reemission, OverridesReplaceTheEntitysOwnValues) {
  SettleAttributes();
  struct Case {
    const char* name;
    int32_t kind;
    std::array<int32_t, 8> a;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {"colour 10 on a line",
       ykLine,
       {-1, -1, 10, -1, -1, -1, -1, 255},
       {u"lc10", u"z1", u"0 0 10 0"}},
      {"colour 10 on a point",
       ykPoint,
       {-1, -1, 10, -1, -1, -1, -1, 255},
       {u"pn10", u"z1", u"pt 1 2"}},
      {"colour 10 with RGB 255 on a solid",
       ykSolid2,
       {-1, -1, 10, -1, -1, -1, -1, 255},
       {u"lc10 255", u"sl 0 0 1 0"}},
      {"colour 10 on a dimension",
       ykDim,
       {-1, -1, 10, -1, -1, -1, -1, 255},
       {u"lc10", u"cn0 2.5 3 0.5 6", u"cc0", u"z5", u"msg", u"0 0 3 4", u"cs 1 2 1 0 \"5"}},
      {"own colour 10 of a solid writes its RGB value",
       ykSolid3,
       {-1, -1, -1, -1, -1, -1, -1, 0},
       {u"lc10 255", u"sl 0 0 1 0 1 1"}},
      {"colour 3 on a solid of colour 10",
       ykSolid3,
       {-1, -1, 3, -1, -1, -1, -1, 77},
       {u"lc3", u"sl 0 0 1 0 1 1"}},
      {"layer group 16 keeps the own",
       ykCircle,
       {16, -1, -1, -1, -1, -1, -1, 0},
       {u"z1", u"ci 1 2 3"}},
      {"layer group 5, layer 15",
       ykCircle,
       {5, 15, -1, -1, -1, -1, -1, 0},
       {u"lg5", u"lyF", u"z1", u"ci 1 2 3", u"lg2", u"ly3"}},
      {"layer -2 keeps the own", ykCircle, {-1, -2, -1, -1, -1, -1, -1, 0}, {u"z1", u"ci 1 2 3"}},
      {"line type and width",
       ykArc,
       {-1, -1, -1, 7, 9, -1, -1, 0},
       {u"lt7", u"lw9", u"z1", u"ci 1 2 3 0 90 1 0"}},
      {"text colour 5 switches to the free size",
       ykText,
       {-1, -1, -1, -1, -1, 5, 2, 0},
       {u"cn0 2.5 3 0.5 5", u"cc2", u"z2", u"cv 1 2 1 0 \"T"}},
      {"width on a solid without width step",
       ykSolid4,
       {-1, -1, -1, -1, 9, -1, -1, 0},
       {u"sl 0 0 1 0 1 1 0 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata store = d;
    AddOneOfKind(store, c.kind);
    const auto& a = c.a;
    store.S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    EXPECT_EQ(QueuedLines(store), c.lines);
  }
}

TEST_F(Reemission, AttributeLinesStandOnlyWhereAValueChanges) {
  Add(d, ykLine, d.EntLine, d.EntLineN, Line(Attr(2, 3, 5, 2, 4, 1), 0, 0, 1, 0));
  Add(d, ykLine, d.EntLine, d.EntLineN, Line(Attr(2, 3, 5, 2, 4, 0), 1, 0, 2, 0));
  Add(d, ykBlock, d.EntBlk, d.EntBlkN, TJwwEntBlk{kOwn, 0, 0, u"B"});
  Add(d, ykLine, d.EntLine, d.EntLineN, Line(Attr(2, 3, 6, 2, 4, 8), 2, 0, 3, 0));
  Add(d, ykLine, d.EntLine, d.EntLineN, Line(Attr(0, 3, 6, 2, 4, 0), 3, 0, 4, 0));
  d.Zusun = true;
  d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(QueuedLines(d),
            (Lines{u"bz", u"lg2", u"ly3", u"lc5", u"lt2", u"lw4", u"z1", u"0 0 1 0", u"1 0 2 0",
                   u"lc6", u"z4", u"2 0 3 0", u"lg0", u"ly3", u"3 0 4 0", u"lg2", u"ly3"}));
}

TEST_F(Reemission, EmptyOrderListWritesBzAndTheHostsLayerWithoutTestingEsc) {
  int calls = 0;
  EscKey esc([&] { return ++calls, false; });
  d.Zusun = true;
  d.CurLGrp = 10;
  d.CurLay = 0;
  d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(QueuedLines(d), (Lines{u"bz", u"lgA", u"ly0"}));
  d.StopJwwGaibu();
  d.S_Init();
  d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(QueuedLines(d), (Lines{u"bz", u"lgA", u"ly0"}));
  EXPECT_EQ(calls, 0);
}

TEST_F(Reemission, EscIsTestedBeforeEveryHundredthEntityOnly) {
  for (int i = 0; i < 250; ++i)
    Add(d, ykLine, d.EntLine, d.EntLineN, Line(Attr(2, 3, 5, 2, 4, 0), i, 0, i + 1, 0));
  SettleAttributes();
  const TJGdata settled = d;
  // Each line writes one line, so the queue's length tells the position.
  std::vector<int32_t> seenAt;
  EscKey esc([&] { return seenAt.push_back(d.t_MemN), false; });

  d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(seenAt, (std::vector<int32_t>{0, 100, 200}));
  EXPECT_EQ(d.t_MemN, 250);

  seenAt.clear();
  d = settled;
  d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(seenAt, (std::vector<int32_t>{0, 100, 200}));
  EXPECT_EQ(d.t_MemN, 250);
}

TEST_F(Reemission, EscHeldFromTheStartLeavesOnlyTheHostsLayer) {
  for (int kind = ykLine; kind <= ykSolidG; ++kind) AddOneOfKind(d, kind);
  d.CurLGrp = 12;
  d.CurLay = 4;
  EscKey esc([] { return true; });
  for (const bool grouped : {false, true}) {
    SCOPED_TRACE(grouped);
    TJGdata store = d;
    store.SendMem(u"hd");
    if (grouped) {
      store.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
    } else {
      store.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    }
    EXPECT_EQ(QueuedLines(store), (Lines{u"lgC", u"ly4"}));
  }
}

TEST_F(Reemission, EscLaterDiscardsEverythingAndKeepsTheWriterRecord) {
  for (int i = 0; i < 150; ++i)
    Add(d, ykLine, d.EntLine, d.EntLineN, Line(Attr(2, 3, 5, 2, 4, 0), i, 0, i + 1, 0));
  int calls = 0;
  EscKey esc([&] { return ++calls == 2; });
  d.SendMem(u"hd");
  d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  // Layer group 2 and layer 3 were written before the stop: nothing to restore.
  EXPECT_EQ(QueuedLines(d), Lines{});
  EXPECT_TRUE(d.t_Mem.empty());

  calls = 0;
  d.CurLay = 7;
  d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(QueuedLines(d), (Lines{u"ly7"}));
}

TEST_F(Reemission, BrokenOrderEntriesAreSkipped) {
  Add(d, ykCircle, d.EntCirc, d.EntCircN, TJwwEntCircle{kOwn, 1, 2, 3});
  d.SetEntNo(ykLine, 7);    // beyond the count
  d.SetEntNo(ykLine, -1);   // negative
  d.SetEntNo(ykCircle, 1);  // one past the last
  d.SetEntNo(ykText, 0);    // a kind with an empty list
  d.SetEntNo(ykDim, INT32_MAX);
  d.EntN = 5000;  // more entries than the list holds
  for (const bool grouped : {false, true}) {
    SCOPED_TRACE(grouped);
    TJGdata store = d;
    if (grouped) {
      store.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
    } else {
      store.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    }
    EXPECT_EQ(QueuedLines(store),
              (Lines{u"lg2", u"ly3", u"lc5", u"lt2", u"lw4", u"z1", u"ci 1 2 3"}));
  }

  // A block line whose follower entry is broken still closes its group.
  TJGdata store = d;
  store.EntN = 0;
  Add(store, ykLine, store.EntLine, store.EntLineN, Line(kOwn, 0, 0, 1, 0, 1));
  store.SetEntNo(ykLine, 99);
  store.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(QueuedLines(store),
            (Lines{u"lg2", u"ly3", u"lc5", u"lt2", u"lw4", u"pl", u"z1", u"0 0 1 0", u"#"}));
}

// ---------------------------------------------------------------------------
// Grouped variant
// ---------------------------------------------------------------------------

TEST_F(Reemission, GroupedBlockLinesFollowTheOtherEntities) {
  // Lines of block 1 at positions 0, 2 and 3, a circle at position 1.
  Add(d, ykLine, d.EntLine, d.EntLineN, Line(Attr(2, 3, 5, 2, 4, 1), 0, 0, 1, 0, 1));
  Add(d, ykCircle, d.EntCirc, d.EntCircN, TJwwEntCircle{Attr(2, 3, 6, 2, 4, 0), 1, 2, 3});
  Add(d, ykLine, d.EntLine, d.EntLineN, Line(Attr(2, 3, 5, 2, 4, 0), 1, 0, 1, 1, 1));
  Add(d, ykLine, d.EntLine, d.EntLineN, Line(Attr(2, 3, 5, 3, 4, 0), 1, 1, 0, 1, 1));
  // A free line is written in the first pass, without brackets.
  Add(d, ykLine, d.EntLine, d.EntLineN, Line(Attr(2, 3, 6, 2, 4, 0), 5, 5, 6, 6));
  d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(QueuedLines(d),
            (Lines{u"lg2", u"ly3", u"lc6", u"lt2", u"lw4", u"ci 1 2 3", u"5 5 6 6", u"lc5", u"pl",
                   u"z1", u"0 0 1 0", u"1 0 1 1", u"lt3", u"1 1 0 1", u"#"}));
}

TEST_F(Reemission, GroupedBlocksAreOrderedByNumberAndTestEscOncePerBlock) {
  const int32_t numbers[] = {INT32_MAX, 7, 2, 7, 2};
  for (int i = 0; i < 5; ++i)
    Add(d, ykLine, d.EntLine, d.EntLineN, Line(Attr(2, 3, 5, 2, 4, 0), i, 0, i + 1, 0, numbers[i]));
  SettleAttributes();
  const TJGdata settled = d;
  int calls = 0;
  EscKey esc([&] { return ++calls, false; });
  d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(QueuedLines(d), (Lines{u"pl", u"2 0 3 0", u"4 0 5 0", u"#", u"pl", u"1 0 2 0",
                                   u"3 0 4 0", u"#", u"pl", u"0 0 1 0", u"#"}));
  EXPECT_EQ(calls, 1 + 3);

  // A stop between blocks discards the blocks written so far.
  d = settled;
  calls = 0;
  EscKey stopAtSecondBlock([&] { return ++calls == 3; });
  d.SendMem(u"hd");
  d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(QueuedLines(d), Lines{});
}

// The grouped walk as its rule reads: the second pass runs over every block
// number from 1 to the largest, scans the whole order list for each, and
// looks ahead for the next line of the same block.
void LiteralGroupedWalk(TJGdata& d, const std::array<int32_t, 8>& a) {
  TJGdataProbe in(d);
  const auto isLineOf = [&](int32_t i, int32_t c) {
    const auto& e = d.EntNo[static_cast<std::size_t>(i)];
    return e.yn == ykLine && d.EntLine[static_cast<std::size_t>(e.no)].CrvNo == c;
  };
  if (d.Zusun) d.SendMem(u"bz");
  int32_t cur = 0, maxc = 0;
  bool stopped = false;
  for (int32_t i = 0; i < d.EntN; ++i) {
    if (i % 100 == 0 && MyFunc::EscKeyDown()) {
      stopped = true;
      break;
    }
    const auto& e = d.EntNo[static_cast<std::size_t>(i)];
    if (e.yn == ykLine) {
      const int32_t crvNo = d.EntLine[static_cast<std::size_t>(e.no)].CrvNo;
      if (crvNo > 0) {
        maxc = std::max(maxc, crvNo);
      } else {
        in.S_EntLineP(e.no, i, cur, a[0], a[1], a[2], a[3], a[4]);
      }
      continue;
    }
    in.S_EntOne(e, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
  }
  if (!stopped) {
    for (int32_t c = 1; c <= maxc; ++c) {
      if (MyFunc::EscKeyDown()) {
        stopped = true;
        break;
      }
      cur = 0;
      for (int32_t i = 0; i < d.EntN; ++i) {
        if (!isLineOf(i, c)) continue;
        int32_t k = i + 1;
        while (k < d.EntN && !isLineOf(k, c)) ++k;
        const int32_t pos = k < d.EntN ? k - 1 : d.EntN + 1;
        in.S_EntLineP(d.EntNo[static_cast<std::size_t>(i)].no, pos, cur, a[0], a[1], a[2], a[3],
                      a[4]);
      }
    }
  }
  if (stopped) d.StopJwwGaibu();
  d.S_LGrp(d.CurLGrp);
  d.S_Lay(d.CurLay);
}

TEST(ReemissionGrouped, MatchesTheLiteralWalkOnRandomOrderLists) {
  std::mt19937 rng(20261217);
  const auto pick = [&](std::initializer_list<int32_t> values) {
    std::uniform_int_distribution<std::size_t> index(0, values.size() - 1);
    return *(values.begin() + index(rng));
  };
  const auto randomAttr = [&] {
    return Attr(pick({0, 1}), pick({0, 2, 15}), pick({1, 2, 10}), pick({1, 2}), pick({0, 3}),
                pick({0, 0, 1, 8, 24}));
  };
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    TJGdata d;
    d.WidF = pick({0, 1}) != 0;
    d.Zusun = pick({0, 1}) != 0;
    d.CurLGrp = pick({0, 1});
    d.CurLay = pick({0, 5});
    std::uniform_int_distribution<int> size(0, round < 20 ? 8 : 260);
    const int count = size(rng);
    for (int i = 0; i < count; ++i) {
      const double x = i;
      switch (pick({1, 1, 1, 1, 2, 5, 9, 0, 8})) {
        case 1: {
          // Block numbers with gaps, lines outside any block, and a few
          // degenerate lines whose brackets must still be written.
          const int32_t crv = pick({0, 0, 1, 2, 3, 5, 9, 30});
          const double length = pick({1, 1, 1, 0});
          Add(d, ykLine, d.EntLine, d.EntLineN,
              TJwwEntLine{randomAttr(), crv, x, 0, x + length, 0});
          break;
        }
        case 2:
          Add(d, ykCircle, d.EntCirc, d.EntCircN, TJwwEntCircle{randomAttr(), x, 0, 1});
          break;
        case 5:
          Add(d, ykPoint, d.EntPnt, d.EntPntN, TJwwEntPnt{randomAttr(), x, 0});
          break;
        case 9:
          Add(d, ykSolid2, d.EntSld2, d.EntSld2N, TJwwEntSld2{randomAttr(), 99, x, 0, x, 1});
          break;
        default:
          d.SetEntNo(pick({0, 8}), 0);
          break;
      }
    }
    const std::array<int32_t, 8> a = pick({0, 1, 2}) == 0
                                         ? std::array<int32_t, 8>{-1, -1, -1, -1, -1, -1, -1, 0}
                                         : std::array<int32_t, 8>{pick({-1, 3}),
                                                                  pick({-1, 4}),
                                                                  pick({-1, 10, 6}),
                                                                  pick({-1, 2}),
                                                                  pick({-1, 1}),
                                                                  -1,
                                                                  -1,
                                                                  255};
    d.S_Init();
    TJGdata literal = d;
    LiteralGroupedWalk(literal, a);
    d.S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    ASSERT_EQ(QueuedLines(d), QueuedLines(literal));
  }
}

// The reader takes two corners as one within 1e-12, the writer within 1E-10:
// a solid read with two corners 1e-11 apart keeps its four corners in the
// store and goes back to the host as the triangle that remains.
TEST(ReemissionOfARead, CornersWithinTheWritersToleranceGoBackAsATriangle) {
  TJGdata d;
  TJGdataProbe(d).ParseTempLine(u"sl 0 0 1E-11 0 10 0 10 10");
  ASSERT_EQ(d.EntSld4N, 1);
  d.S_Init();
  d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  const Lines lines = QueuedLines(d);
  EXPECT_NE(std::find(lines.begin(), lines.end(), u"sl 0 0 10 0 10 10"), lines.end());
}

}  // namespace
}  // namespace JwwGaibu
