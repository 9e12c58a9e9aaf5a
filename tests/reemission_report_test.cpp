// What S_EntAll and S_EntAllp tell about the entities they did not write.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EntityKinds.h"
#include "JwwGaibu.h"
#include "TestSupport.h"

namespace {

using namespace JwwGaibu;

// A transfer file with one block reference and each kind of entity the writer
// refuses, between entities it writes.
constexpr char kRefusedEntities[] =
    "hq\r\n"
    " 0 0 10 0\r\n"
    "BL 10 20 part\r\n"
    " 3 3 3 3\r\n"                        // a line of no length
    "ci 0 0 0\r\n"                        // a circle of no radius
    "ci 0 0 5 0 90 0 0\r\n"               // an arc of flatness 0
    "ch 1 1 0 0 \"A\r\n"                  // a text without a direction
    "ch 1 1 1 0 \"   \r\n"                // a text of blanks
    "sl 5 5 5 5\r\n"                      // a two-point solid whose points coincide
    "sl 0 0 1 0 1 1 1 1.00000000001\r\n"  // corners 1e-11 apart: the triangle is written
    "sc 0 0 5 1 0 0 1 7\r\n"              // a code "sc" does not take
    "se 0 0 5 1 0 0 1 5\r\n"              // a code "se" does not take
    "se 0 0 0 1 0 0 1 100\r\n"            // an "se" of no radius
    "so 0 0 5 1 0 0 1 5\r\n"              // inner radius equal to the outer
    "sg 0 0 5 1 0 0 1 6\r\n"              // inner radius beyond the outer
    "ci 0 0 5\r\n"
    "BL 0 0 other\r\n";

struct LeftOut {
  const char* name;
  TJwwKind kind;
  LeftOutReason why;
  int32_t count;
};

const LeftOut kExpected[] = {
    {"block references", ykBlock, LeftOutReason::BlockReference, 2},
    {"line of no length", ykLine, LeftOutReason::Degenerate, 1},
    {"circle of no radius", ykCircle, LeftOutReason::Degenerate, 1},
    {"arc of flatness 0", ykArc, LeftOutReason::Degenerate, 1},
    {"texts", ykText, LeftOutReason::Degenerate, 2},
    {"two-point solid", ykSolid2, LeftOutReason::Degenerate, 1},
    {"sc code", ykSolidC, LeftOutReason::CodeNotTaken, 1},
    {"se code", ykSolidE, LeftOutReason::CodeNotTaken, 1},
    {"se radius", ykSolidE, LeftOutReason::Degenerate, 1},
    {"so inner radius", ykSolidO, LeftOutReason::Degenerate, 1},
    {"sg inner radius", ykSolidG, LeftOutReason::Degenerate, 1},
};

TJGdata ReadRefusedEntities() {
  TestSupport::TempFolder folder;
  const auto file = folder.path() / "JWC_TEMP.TXT";
  TestSupport::WriteBytes(file, kRefusedEntities);
  TJGdata d;
  EXPECT_TRUE(d.OpenTempFile(file));
  d.S_Init();
  return d;
}

void ExpectReport(const ReemissionReport& report) {
  int32_t total = 0;
  for (const LeftOut& e : kExpected) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(report.Count(e.kind, e.why), e.count);
    total += e.count;
  }
  EXPECT_EQ(report.Total(), total) << "nothing else is counted";
  EXPECT_FALSE(report.stoppedByEsc);
}

TEST(ReemissionReport, CountsEachEntityLeftOutByKindAndReason) {
  TJGdata d = ReadRefusedEntities();
  ASSERT_EQ(d.EntN, 16);
  d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  ExpectReport(d.EntAllLeftOut);
  // What was written: the two good entities and the four-point solid's
  // triangle, each after its attribute lines.
  const auto lines = TestSupport::QueuedLines(d);
  int32_t entityLines = 0;
  for (const std::u16string& line : lines) {
    if (line == u"0 0 10 0" || line == u"ci 0 0 5" || line.starts_with(u"sl ")) ++entityLines;
  }
  EXPECT_EQ(entityLines, 3);
}

TEST(ReemissionReport, TheGroupedWalkCountsAlikeAndSeesLinesInsideABlock) {
  TJGdata d = ReadRefusedEntities();
  d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  ExpectReport(d.EntAllLeftOut);

  TJGdata block;
  TestSupport::TempFolder folder;
  const auto file = folder.path() / "JWC_TEMP.TXT";
  TestSupport::WriteBytes(file, "hq\r\npl\r\n 0 0 1 0\r\n 1 0 1 0\r\n 1 0 1 1\r\n#\r\n");
  ASSERT_TRUE(block.OpenTempFile(file));
  block.S_Init();
  block.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(block.EntAllLeftOut.Count(ykLine, LeftOutReason::Degenerate), 1);
  EXPECT_EQ(block.EntAllLeftOut.Total(), 1);
}

TEST(ReemissionReport, OrderEntriesOutsideTheirListAreCountedAsNoRecord) {
  TJGdata d;
  d.A_Circle(0, 0, 1);
  d.SetEntNo(ykCircle, 5);
  d.SetEntNo(ykRemoved, 0);
  d.SetEntNo(99, 0);
  d.S_Init();
  d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(d.EntAllLeftOut.Count(ykCircle, LeftOutReason::NoRecord), 1);
  EXPECT_EQ(d.EntAllLeftOut.Total(), 1) << "removed entries and unknown codes are no entities";
}

TEST(ReemissionReport, EachWalkStartsAFreshReport) {
  TJGdata d = ReadRefusedEntities();
  d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  ASSERT_GT(d.EntAllLeftOut.Total(), 0);
  for (TJwwEntNo& e : d.Order()) {
    if (e.yn != ykLine || e.no != 0) e.yn = ykRemoved;
  }
  d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(d.EntAllLeftOut, ReemissionReport{});

  d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  d.EntAllLeftOut.Add(ykBlock, LeftOutReason::BlockReference);
  d.DataInit();
  EXPECT_EQ(d.EntAllLeftOut, ReemissionReport{});
}

}  // namespace
