// jwc-apply: the host's drawing after a command file, and the diff by entity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ApplyCommand.h"
#include "ConvertCommand.h"
#include "CurveSampling.h"
#include "DrawingDiff.h"
#include "EntityKinds.h"
#include "Generator.h"
#include "HostPlay.h"
#include "JwwGaibu.h"
#include "TestSupport.h"
#include "ToolCommandTest.h"

namespace {

namespace fs = std::filesystem;
using JwwGaibu::ApplyCommandFile;
using JwwGaibu::DiffDrawings;
using JwwGaibu::EntityChange;
using JwwGaibu::HostOutcome;
using JwwGaibu::TJGdata;
using TestSupport::WriteBytes;

fs::path DemoFile() {
  return fs::path(SE2ARC_TEST_DATA_DIR) / ".." / ".." / "demo" / "JWC_TEMP.TXT";
}

// A file read as far as it goes (some test files end at a NUL on purpose).
TJGdata Read(const fs::path& file) {
  TJGdata d;
  d.OpenTempFile(file);
  return d;
}

// What a transformation that changes nothing writes: "hd" and the whole
// selection again. Returns what the writer left out.
JwwGaibu::ReemissionReport WriteReemission(const fs::path& selection, const fs::path& commands) {
  TJGdata d = Read(selection);
  d.S_Init();
  d.SendMem(JwwGaibu::kDeleteSelection);
  d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_TRUE(d.SaveTempFile(commands));
  return d.EntAllLeftOut;
}

// Whether the diff holds nothing but removed entities, as many of each kind
// as `leftOut` counts.
bool OnlyLeftOutRemoved(const JwwGaibu::DrawingDiff& diff,
                        const JwwGaibu::ReemissionReport& leftOut) {
  if (diff.Count(EntityChange::Removed) != leftOut.Total()) return false;
  for (int32_t kind = 1; kind <= JwwGaibu::kEntityKindCount; ++kind) {
    int32_t left = 0;
    for (int32_t why = 0; why < JwwGaibu::kLeftOutReasonCount; ++why)
      left += leftOut.Count(kind, static_cast<JwwGaibu::LeftOutReason>(why));
    if (diff.byKind[static_cast<std::size_t>(EntityChange::Removed)]
                   [static_cast<std::size_t>(kind)] != left)
      return false;
  }
  return true;
}

std::string Entries(const TJGdata& before, const TJGdata& after,
                    const JwwGaibu::DrawingDiff& diff) {
  return JwcApply::DiffText(before, after, diff, true);
}

const std::string kSelection =
    "hq\r\nhs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg2\r\nly3\r\nlc4\r\nlt1\r\n#\r\n"
    "lg0\r\nly1\r\nlc2\r\n 0 0 10 0\r\nci 5 5 5\r\n";

class HostPlay : public ::testing::Test {
 protected:
  JwwGaibu::HostPlayResult Play(const std::string& commands) {
    WriteBytes(folder / "sel.txt", kSelection);
    WriteBytes(folder / "cmd.txt", commands);
    selection = Read(folder / "sel.txt");
    return ApplyCommandFile(selection, folder / "cmd.txt");
  }
  TestSupport::TempFolder folder;
  TJGdata selection;
};

TEST_F(HostPlay, HqFirstAndHeChangeNothing) {
  for (const char* commands : {"hq\r\n 0 0 1 1\r\n", "hd\r\n 0 0 1 1\r\nhe no room\r\n"}) {
    const auto played = Play(commands);
    EXPECT_NE(played.outcome, HostOutcome::Drawn) << commands;
    EXPECT_TRUE(DiffDrawings(selection, played.drawing).Empty()) << commands;
  }
  EXPECT_EQ(Play("he no room\r\n").errorText, u" no room");
}

TEST_F(HostPlay, HdRemovesTheSelectionAndLinesDrawWithTheHostsAttributes) {
  // Before any attribute line the host's current ones hold (group 2, layer 3,
  // colour 4); a colour line changes only the colour.
  const auto played = Play("hd\r\n 0 0 10 0\r\nlc6\r\nci 5 5 5\r\n");
  ASSERT_EQ(played.outcome, HostOutcome::Drawn);
  EXPECT_TRUE(played.selectionDeleted);
  const TJGdata& d = played.drawing;
  ASSERT_EQ(d.EntN, 2);
  EXPECT_EQ(d.EntLine[0].att.LGrp, 2);
  EXPECT_EQ(d.EntLine[0].att.Lay, 3);
  EXPECT_EQ(d.EntLine[0].att.Col, 4);
  EXPECT_EQ(d.EntCirc[0].att.LGrp, 2);
  EXPECT_EQ(d.EntCirc[0].att.Col, 6);
  const auto diff = DiffDrawings(selection, d);
  EXPECT_EQ(diff.Count(EntityChange::Changed), 2) << Entries(selection, d, diff);
  EXPECT_EQ(diff.Count(EntityChange::Unchanged), 0);
}

TEST_F(HostPlay, WithoutHdTheSelectionStaysAndBlocksDrawNothing) {
  const auto played = Play("lg0\r\nly1\r\nlc2\r\n 0 0 20 0\r\nBL 0 0 \"door\r\n");
  EXPECT_FALSE(played.selectionDeleted);
  EXPECT_EQ(played.blocksNotRead, 1);
  const auto diff = DiffDrawings(selection, played.drawing);
  EXPECT_EQ(diff.Count(EntityChange::Unchanged), 2);
  EXPECT_EQ(diff.Count(EntityChange::Added), 1);
  ASSERT_EQ(diff.entries.size(), 1u);
  EXPECT_EQ(diff.entries[0].kind, JwwGaibu::ykLine);
}

// Pairs by kind and geometry within the tolerance, across a rounding
// boundary of the tolerance's grid too; outside it they are removed and added.
TEST_F(HostPlay, GeometryPairsWithinTheToleranceOnly) {
  struct Case {
    const char* line;
    EntityChange change;
  };
  const Case cases[] = {
      {" 0 0 10 0", EntityChange::Unchanged},
      {" 0.0000004 0 10 0", EntityChange::Unchanged},
      {" 0.0000005 0.0000005 10.0000004 0", EntityChange::Unchanged},
      {" -0.0000004 0 10 0", EntityChange::Unchanged},
      {" 0.000002 0 10 0", EntityChange::Added},
      {" 0 0 10 0.01", EntityChange::Added},
  };
  for (const Case& c : cases) {
    const auto played =
        Play(std::string("hd\r\nlg0\r\nly1\r\nlc2\r\n") + c.line + "\r\nci 5 5 5\r\n");
    const auto diff = DiffDrawings(selection, played.drawing);
    EXPECT_EQ(diff.Count(c.change), c.change == EntityChange::Unchanged ? 2 : 1)
        << c.line << "\n"
        << Entries(selection, played.drawing, diff);
  }
}

// The demo through the program's own conversion: exactly its three
// circumference solids go, a circle and two arcs come, each on its solid's
// centre line, and nothing else changes.
TEST(HostPlayDemo, ConversionReplacesTheThreeSolidsByCurvesOnTheirCentreLines) {
  TestSupport::TempFolder folder;
  const fs::path converted = folder / "converted.txt";
  std::FILE* err = std::tmpfile();
  ASSERT_EQ(Se2arc::ConvertCommand({DemoFile(), converted}, err), 0);
  std::fclose(err);
  const TJGdata selection = Read(DemoFile());
  auto played = ApplyCommandFile(selection, converted);
  ASSERT_EQ(played.outcome, HostOutcome::Drawn);
  const auto diff = DiffDrawings(selection, played.drawing);
  const std::string text = Entries(selection, played.drawing, diff);
  EXPECT_EQ(diff.Count(EntityChange::Removed), 3) << text;
  EXPECT_EQ(diff.byKind[static_cast<std::size_t>(EntityChange::Removed)][JwwGaibu::ykSolidE], 3);
  EXPECT_EQ(diff.Count(EntityChange::Added), 3) << text;
  EXPECT_EQ(diff.byKind[static_cast<std::size_t>(EntityChange::Added)][JwwGaibu::ykCircle], 1);
  EXPECT_EQ(diff.byKind[static_cast<std::size_t>(EntityChange::Added)][JwwGaibu::ykArc], 2);
  EXPECT_EQ(diff.Count(EntityChange::Changed), 0) << text;
  EXPECT_EQ(diff.Count(EntityChange::Unchanged), selection.EntN - 3) << text;

  // Each added curve against the removed solid it lies closest to, point for
  // point at the same fractions of their length (either way round).
  double largest = 0;
  for (const auto& added : diff.entries) {
    if (added.change != EntityChange::Added) continue;
    const auto curve = CurveSampling::SampleCurve(played.drawing, added.after);
    double best = INFINITY;
    for (int32_t s = 0; s < selection.EntSldEN; ++s) {
      const auto solid = CurveSampling::SampleSolid(selection, s);
      ASSERT_EQ(solid.size(), curve.size());
      double forward = 0, backward = 0;
      for (std::size_t i = 0; i < curve.size(); ++i) {
        const auto& r = solid[solid.size() - 1 - i];
        forward = std::max(forward, std::hypot(curve[i].x - solid[i].x, curve[i].y - solid[i].y));
        backward = std::max(backward, std::hypot(curve[i].x - r.x, curve[i].y - r.y));
      }
      best = std::min({best, forward, backward});
    }
    largest = std::max(largest, best);
  }
  EXPECT_LT(largest, 1E-9);
  std::printf("largest deviation of a converted curve from its solid's centre line: %g\n", largest);
}

struct Drawing {
  const char* name;
  std::string bytes;
  bool generated = false;  // holds solids the writer writes as another kind
};

std::vector<Drawing> Drawings() {
  std::vector<Drawing> drawings;
  const auto generated = [](uint64_t seed, JwcGenerate::FileEncoding encoding) {
    JwcGenerate::GeneratorOptions options;
    options.seed = seed;
    options.entities = 3000;
    options.encoding = encoding;
    return JwcGenerate::GenerateTransferFile(options);
  };
  drawings.push_back({"generated_cp932", generated(7, JwcGenerate::FileEncoding::Cp932), true});
  drawings.push_back(
      {"generated_utf8", generated(8, JwcGenerate::FileEncoding::Utf8WithBom), true});
  for (const char* name :
       {"encoding-cp932.txt", "encoding-utf8-bom.txt", "encoding-utf16le-bom.txt",
        "encoding-utf16be-bom.txt", "every-line-kind.txt", "line-ends.txt"})
    drawings.push_back({name, TestSupport::ReadBytes(fs::path(SE2ARC_TEST_DATA_DIR) / name)});
  drawings.push_back({"demo", TestSupport::ReadBytes(DemoFile())});
  if (TestSupport::HaveHostSamples())
    for (const auto& entry : fs::directory_iterator(TestSupport::HostSamplesFolder()))
      drawings.push_back({"sample", TestSupport::ReadBytes(entry.path())});
  return drawings;
}

// The drawing as a selection file in `folder`: as it is, or for a generated
// one, as the writer wrote it back once.
fs::path SelectionFile(const Drawing& drawing, const TestSupport::TempFolder& folder) {
  WriteBytes(folder / "sel.txt", drawing.bytes);
  if (!drawing.generated) return folder / "sel.txt";
  WriteReemission(folder / "sel.txt", folder / "first.txt");
  return folder / "first.txt";
}

// A transformation that writes everything back unchanged leaves the drawing
// as it was, but for the block references, which no command line makes: on
// what the host writes (samples, the demo, the test files) exactly those are
// removed. The generated files hold four-corner solids with two corners
// 1E-11 apart, which the writer writes as triangles, another kind; there a
// second write of what the first wrote is the drawing again, every entity
// unchanged.
TEST(HostPlayReemission, WritingEverythingBackChangesNothingButBlocks) {
  for (const Drawing& drawing : Drawings()) {
    TestSupport::TempFolder folder;
    const fs::path selectionFile = SelectionFile(drawing, folder);
    const auto leftOut = WriteReemission(selectionFile, folder / "cmd.txt");
    const TJGdata selection = Read(selectionFile);
    const auto played = ApplyCommandFile(selection, folder / "cmd.txt");
    const auto diff = DiffDrawings(selection, played.drawing);
    const int32_t blocks =
        leftOut.Count(JwwGaibu::ykBlock, JwwGaibu::LeftOutReason::BlockReference);
    EXPECT_EQ(leftOut.Total(), blocks) << drawing.name;
    EXPECT_TRUE(OnlyLeftOutRemoved(diff, leftOut)) << drawing.name << "\n"
                                                   << Entries(selection, played.drawing, diff);
    EXPECT_EQ(diff.Count(EntityChange::Unchanged) + blocks,
              static_cast<int64_t>(selection.Order().size()))
        << drawing.name;
  }
}

// A degenerate entity's flag lines ("z1" .. "z5") stay with it: the line
// after a degenerate solid with z1 comes back without z1.
TEST(HostPlayReemission, FlagsOfADegenerateEntityStayWithIt) {
  TestSupport::TempFolder folder;
  WriteBytes(folder / "sel.txt",
             "hq\r\nlg0\r\nly0\r\nlc1\r\nlt1\r\n#\r\nz1\r\nsl 0 0 0 0\r\n"
             " 0 0 10 0\r\n");
  WriteReemission(folder / "sel.txt", folder / "cmd.txt");
  const TJGdata selection = Read(folder / "sel.txt");
  const auto played = ApplyCommandFile(selection, folder / "cmd.txt");
  ASSERT_EQ(played.drawing.EntLineN, 1);
  EXPECT_EQ(played.drawing.EntLine[0].att.Attr, 0);
}

// The result file reads back as the same drawing, settings included.
TEST(HostPlayResultFile, ReadsBackAsTheDrawing) {
  for (const Drawing& drawing : Drawings()) {
    TestSupport::TempFolder folder;
    WriteBytes(folder / "cmd.txt", "lg0\r\nly1\r\nlc3\r\n 1 2 3 4\r\n");
    const TJGdata selection = Read(SelectionFile(drawing, folder));
    auto played = ApplyCommandFile(selection, folder / "cmd.txt");
    TJGdata expected = played.drawing;
    ASSERT_TRUE(JwwGaibu::WriteDrawing(played.drawing, folder / "result.txt"));
    const TJGdata result = Read(folder / "result.txt");
    const auto diff = DiffDrawings(expected, result);
    EXPECT_TRUE(OnlyLeftOutRemoved(diff, played.drawing.EntAllLeftOut))
        << drawing.name << "\n"
        << Entries(expected, result, diff);
    EXPECT_EQ(result.LGrpScale, selection.LGrpScale) << drawing.name;
    EXPECT_EQ(result.Mojisyu, selection.Mojisyu) << drawing.name;
    EXPECT_EQ(result.CurLGrp, 0) << drawing.name;
    EXPECT_EQ(result.CurLay, 1) << drawing.name;
    EXPECT_EQ(result.CurCol, selection.CurCol) << drawing.name;
    EXPECT_EQ(result.ZumenFile, selection.ZumenFile) << drawing.name;
  }
}

using JwcApplyCommand = ToolCommandTest<JwcApply::ApplyCommand>;

TEST_F(JwcApplyCommand, PrintsTheDiffAndWritesTheResult) {
  WriteBytes(folder / "sel.txt", kSelection);
  WriteBytes(folder / "cmd.txt", "hd\r\nlg0\r\nly1\r\nlc2\r\n 0 0 10 0\r\nci 5 5 6\r\n");
  ASSERT_EQ(Run({folder / "sel.txt", folder / "cmd.txt", folder / "out.txt"}), 0) << messages;
  EXPECT_NE(printed.find("- circle 0:1 c2 t1 w0 [5 5 5]\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("+ circle 0:1 c2 t1 w0 [5 5 6]\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("total removed 1 added 1 changed 0 unchanged 1\n"), std::string::npos)
      << printed;
  EXPECT_TRUE(fs::exists(folder / "out.txt"));
  EXPECT_EQ(Run({folder / "sel.txt", folder / "cmd.txt"}), 2);
  EXPECT_EQ(Run({folder / "sel.txt", folder / "cmd.txt", folder / "o.txt", "--tolerance", "x"}), 2);
  EXPECT_EQ(Run({folder / "missing.txt", folder / "cmd.txt", folder / "o.txt"}), 1);
  EXPECT_FALSE(fs::exists(folder / "o.txt"));
}

}  // namespace
