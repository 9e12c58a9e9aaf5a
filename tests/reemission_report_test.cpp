// What S_EntAll and S_EntAllp write back of the host's own entities that
// the entity commands refuse, and what they tell about those they leave out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "EntityKinds.h"
#include "JwwGaibu.h"
#include "TestSupport.h"

namespace {

using namespace JwwGaibu;

// Entities the host wrote that the entity commands refuse, since a program
// should not make them. Re-emission writes each back as the host wrote it:
// after "hd" anything not written is gone from the drawing.
struct HostOwn {
  const char* name;
  const char* line;       // as the host wrote it
  const char16_t* again;  // as re-emission writes it
};

const HostOwn kHostOwn[] = {
    {"line of no length", " 3 3 3 3", u"3 3 3 3"},
    {"circle of no radius", "ci 0 0 0", u"ci 0 0 0"},
    {"arc of flatness 0", "ci 0 0 5 0 90 0 0", u"ci 0 0 5 0 90 0 0"},
    {"text without a direction", "ch 1 1 0 0 \"A", u"ch 1 1 0 0 \"A"},
    {"text of blanks", "ch 1 1 1 0 \"   ", u"ch 1 1 1 0 \"   "},
    {"two-point solid whose points coincide", "sl 5 5 5 5", u"sl 5 5 5 5"},
    // The reader merges corners closer than 1e-12 only; these are 1e-11 apart.
    {"three-point solid with two corners 1e-11 apart", "sl 0 0 1 0 1E-11 0", u"sl 0 0 1 0 1E-11 0"},
    {"four-point solid with opposite corners 1e-11 apart", "sl 0 0 1 0 1E-11 0 0 1",
     u"sl 0 0 1 0 1E-11 0 0 1"},
    {"sc code 7", "sc 0 0 5 1 0 0 1 7", u"sc 0 0 5 1 0 0 1 7"},
    {"se code 5", "se 0 0 5 1 0 0 1 5", u"se 0 0 5 1 0 0 1 5"},
    {"se code -1", "se 0 0 5 1 0 0 1 -1", u"se 0 0 5 1 0 0 1 -1"},
    {"se of no radius", "se 0 0 0 1 0 0 1 100", u"se 0 0 0 1 0 0 1 100"},
    {"so inner radius equal to the outer", "so 0 0 5 1 0 0 1 5", u"so 0 0 5 1 0 0 1 5"},
    {"so inner radius beyond the outer", "so 0 0 5 1 0 0 6.25 100", u"so 0 0 5 1 0 0 6.25 100"},
    {"sg inner radius beyond the outer", "sg 0 0 5 1 0 0 1 6", u"sg 0 0 5 1 0 0 1 6"},
    {"dimension of no length", "msg\r\n 2 2 2 2\r\ncs 2 2 1 0 \"0", u"cs 2 2 1 0 \"0"},
};

// Each of them between two entities the commands write, and two block
// references, which no command makes.
std::string TransferFile() {
  std::string file = "hq\r\n 0 0 10 0\r\nBL 10 20 part\r\n";
  for (const HostOwn& e : kHostOwn) file += std::string(e.line) + "\r\n";
  return file + "ci 0 0 5\r\nBL 0 0 other\r\n";
}

TJGdata ReadHostOwn() {
  TestSupport::TempFolder folder;
  const auto file = folder.path() / "JWC_TEMP.TXT";
  TestSupport::WriteBytes(file, TransferFile());
  TJGdata d;
  EXPECT_TRUE(d.OpenTempFile(file));
  d.S_Init();
  return d;
}

void ExpectOnlyBlocksLeftOut(const ReemissionReport& report) {
  EXPECT_EQ(report.Count(ykBlock, LeftOutReason::BlockReference), 2);
  EXPECT_EQ(report.Total(), 2) << "nothing else is left out";
  EXPECT_FALSE(report.stoppedByEsc);
}

void ExpectEachWrittenBack(const TJGdata& d) {
  const auto lines = TestSupport::QueuedLines(d);
  for (const HostOwn& e : kHostOwn) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::u16string(e.again)), 1);
  }
}

TEST(ReemissionReport, WritesBackWhatTheHostWroteAndLeavesOutOnlyBlockReferences) {
  TJGdata d = ReadHostOwn();
  ASSERT_EQ(d.EntN, static_cast<int32_t>(std::size(kHostOwn)) + 4);
  d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  ExpectOnlyBlocksLeftOut(d.EntAllLeftOut);
  ExpectEachWrittenBack(d);
}

TEST(ReemissionReport, TheGroupedWalkWritesBackAlikeAndKeepsADegenerateLineInItsBlock) {
  TJGdata d = ReadHostOwn();
  d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  ExpectOnlyBlocksLeftOut(d.EntAllLeftOut);
  ExpectEachWrittenBack(d);

  TJGdata block;
  TestSupport::TempFolder folder;
  const auto file = folder.path() / "JWC_TEMP.TXT";
  TestSupport::WriteBytes(file, "hq\r\npl\r\n 0 0 1 0\r\n 1 0 1 0\r\n 1 0 1 1\r\n#\r\n");
  ASSERT_TRUE(block.OpenTempFile(file));
  block.S_Init();
  block.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(block.EntAllLeftOut.Total(), 0);
  const auto lines = TestSupport::QueuedLines(block);
  const std::vector<std::u16string> group(std::find(lines.begin(), lines.end(), u"pl"),
                                          std::find(lines.begin(), lines.end(), u"#") + 1);
  EXPECT_EQ(group, (std::vector<std::u16string>{u"pl", u"0 0 1 0", u"1 0 1 0", u"1 0 1 1", u"#"}));
}

// A value that is not finite never comes from the host's file; the host
// would read it as 0. Such a record, set by hand, is left out and counted.
TEST(ReemissionReport, ARecordWithAValueThatIsNotFiniteIsLeftOutAsDegenerate) {
  TJGdata d;
  d.A_Circle(0, 0, 1);
  d.A_Line(0, 0, 1, 0);
  d.A_Solid2(0, 0, 1, 1);
  d.Circles()[0].cr = std::numeric_limits<double>::quiet_NaN();
  d.Lines()[0].x2 = std::numeric_limits<double>::infinity();
  d.Solids2()[0].x1 = -std::numeric_limits<double>::infinity();
  d.S_Init();
  d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(d.EntAllLeftOut.Count(ykCircle, LeftOutReason::Degenerate), 1);
  EXPECT_EQ(d.EntAllLeftOut.Count(ykLine, LeftOutReason::Degenerate), 1);
  EXPECT_EQ(d.EntAllLeftOut.Count(ykSolid2, LeftOutReason::Degenerate), 1);
  for (const std::u16string& line : TestSupport::QueuedLines(d)) {
    EXPECT_EQ(line.find(u"NAN"), std::u16string::npos) << "no line holds NAN or INF";
    EXPECT_EQ(line.find(u"INF"), std::u16string::npos);
  }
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
  TJGdata d = ReadHostOwn();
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
