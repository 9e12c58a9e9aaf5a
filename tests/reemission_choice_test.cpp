// Re-emission with a choice per entity: the same queue as S_EntAll where the
// choice keeps everything, each entity's own overrides, drops that queue
// nothing, and a report that accounts for every entity of the order list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EntityKinds.h"
#include "JwwGaibu.h"
#include "Reemission.h"
#include "TestSupport.h"

namespace JwwGaibu {
namespace {

using Lines = std::vector<std::u16string>;
using TestSupport::QueuedLines;

const std::filesystem::path kData = SE2ARC_TEST_DATA_DIR;

// A file of every line kind the reader takes, polyline groups included, and
// a block reference.
TJGdata EveryKind() {
  TJGdata d;
  EXPECT_TRUE(d.OpenTempFile(kData / "every-line-kind.txt"));
  d.S_Init();
  return d;
}

int32_t EntityCount(const TJGdata& d) {
  int32_t n = 0;
  for (const TJwwEntNo& e : d.Order()) n += WithKind(e.yn, [](auto) {}) ? 1 : 0;
  return n;
}

void ExpectAccountsForAll(const TJGdata& d, const SelectionReport& r) {
  EXPECT_EQ(r.written + r.Dropped() + r.leftOut.Total(), EntityCount(d));
  EXPECT_EQ(d.EntAllLeftOut, r.leftOut);
}

TEST(ReemitSelection, WithoutAChooserQueuesExactlyWhatS_EntAllQueues) {
  for (const bool grouped : {false, true}) {
    SCOPED_TRACE(grouped ? "S_EntAllp" : "S_EntAll");
    TJGdata byCall = EveryKind();
    TJGdata byChoice = byCall;
    grouped ? byCall.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0)
            : byCall.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    const SelectionReport report = ReemitSelection(byChoice, {}, grouped);
    EXPECT_EQ(QueuedLines(byChoice), QueuedLines(byCall));
    EXPECT_EQ(report.leftOut, byCall.EntAllLeftOut);
    EXPECT_EQ(report.leftOut.Count(ykBlock, LeftOutReason::BlockReference), 1);
    ExpectAccountsForAll(byChoice, report);

    TJGdata keepAll = EveryKind();
    ReemitSelection(
        keepAll, [](const TJwwEntNo&) { return EntityChoice{}; }, grouped);
    EXPECT_EQ(QueuedLines(keepAll), QueuedLines(byCall)) << "a chooser that keeps everything";
  }
}

TEST(ReemitSelection, TheSameChoiceForEveryEntityIsS_EntAllWithThoseOverrides) {
  EntityChoice choice;
  choice.lgrp = 3;
  choice.lay = 4;
  choice.col = 10;
  choice.ltp = 2;
  choice.wid = 5;
  choice.tcol = 6;
  choice.mbs = 4;
  choice.scol = 0x123456;
  for (const bool grouped : {false, true}) {
    SCOPED_TRACE(grouped ? "S_EntAllp" : "S_EntAll");
    TJGdata byCall = EveryKind();
    TJGdata byChoice = byCall;
    grouped ? byCall.S_EntAllp(3, 4, 10, 2, 5, 6, 4, 0x123456)
            : byCall.S_EntAll(3, 4, 10, 2, 5, 6, 4, 0x123456);
    ReemitSelection(
        byChoice, [&](const TJwwEntNo&) { return choice; }, grouped);
    EXPECT_EQ(QueuedLines(byChoice), QueuedLines(byCall));
  }
}

// Two circles and a text: the first circle dropped, the second recoloured,
// the text's string replaced.
TEST(ReemitSelection, EachEntityTakesItsOwnChoice) {
  TJGdata d;
  d.A_Circle(0, 0, 1);
  d.A_Circle(0, 0, 2);
  d.A_Mjs(1, 0, 0, 0, 0, 0);
  d.A_Text(0, 0, 0, 1, 0, u"old");
  d.S_Init();
  const SelectionReport report = ReemitSelection(
      d,
      [](const TJwwEntNo& e) {
        EntityChoice c;
        if (e.yn == ykCircle && e.no == 0) c.drop = true;
        if (e.yn == ykCircle && e.no == 1) c.col = 5;
        if (e.yn == ykText) c.text = u"new";
        return c;
      },
      false);
  const Lines lines = QueuedLines(d);
  const auto has = [&](std::u16string_view line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_FALSE(has(u"ci 0 0 1"));
  EXPECT_TRUE(has(u"ci 0 0 2"));
  EXPECT_TRUE(has(u"lc5"));
  EXPECT_TRUE(has(u"ch 0 0 1 0 \"new"));
  EXPECT_FALSE(has(u"ch 0 0 1 0 \"old"));
  EXPECT_EQ(report.written, 2);
  EXPECT_EQ(report.dropped[ykCircle], 1);
  EXPECT_EQ(report.Dropped(), 1);
  EXPECT_TRUE(report.Whole());
  ExpectAccountsForAll(d, report);
}

// A dropped entity queues none of its attribute lines either: dropping every
// entity leaves only what S_EntAll writes around the entities.
TEST(ReemitSelection, ADroppedEntityQueuesNothing) {
  for (const bool grouped : {false, true}) {
    SCOPED_TRACE(grouped ? "grouped" : "in order");
    TJGdata d = EveryKind();
    TJGdata empty = d;
    empty.DataInit();
    empty.Zusun = d.Zusun;
    empty.CurLGrp = d.CurLGrp;
    empty.CurLay = d.CurLay;
    empty.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    const SelectionReport report = ReemitSelection(
        d,
        [](const TJwwEntNo&) {
          EntityChoice c;
          c.drop = true;
          return c;
        },
        grouped);
    EXPECT_EQ(QueuedLines(d), QueuedLines(empty));
    EXPECT_EQ(report.written, 0);
    EXPECT_EQ(report.Dropped(), EntityCount(d));
    EXPECT_EQ(report.dropped[ykBlock], 1) << "a dropped block reference is no loss";
    EXPECT_TRUE(report.Whole());
  }
}

// A polyline block whose middle or last line is dropped stays one group that
// is closed after the last line that stays.
TEST(ReemitSelection, DroppingLinesOfAPolylineKeepsItsGroupClosed) {
  TestSupport::TempFolder folder;
  const auto file = folder.path() / "JWC_TEMP.TXT";
  TestSupport::WriteBytes(file, "hq\r\npl\r\n 0 0 1 0\r\n 1 0 1 1\r\n 1 1 0 1\r\n#\r\n");
  struct Case {
    int32_t dropped;
    Lines expected;
  };
  const Case cases[] = {
      {1, {u"pl", u"0 0 1 0", u"1 1 0 1", u"#"}},
      {2, {u"pl", u"0 0 1 0", u"1 0 1 1", u"#"}},
      {0, {u"pl", u"1 0 1 1", u"1 1 0 1", u"#"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dropped);
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(file));
    d.S_Init();
    const SelectionReport report = ReemitSelection(
        d,
        [&](const TJwwEntNo& e) {
          EntityChoice choice;
          choice.drop = e.no == c.dropped;
          return choice;
        },
        true);
    Lines entityLines;
    for (const std::u16string& line : QueuedLines(d)) {
      if (line == u"pl" || line == u"#" || (!line.empty() && line[0] >= u'0' && line[0] <= u'9'))
        entityLines.push_back(line);
    }
    EXPECT_EQ(entityLines, c.expected);
    EXPECT_EQ(report.written, 2);
    EXPECT_EQ(report.dropped[ykLine], 1);
  }
}

}  // namespace
}  // namespace JwwGaibu
