// jwc-info: the encoding, header values, counts and extent of a transfer
// file, as text and as JSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Commands.h"
#include "DrawingSummary.h"
#include "TestSupport.h"
#include "ToolCommandTest.h"

namespace {

namespace fs = std::filesystem;

// Checks the command that summarises a transfer file by running it on small files and comparing
// its exit code, its output and its messages with exact text. A test writes its bytes into the
// fixture's folder, or takes a stored data file, passes the path to Run and then reads what Run
// left in printed and messages. Both hold the latest run only, so a test checks them before it
// calls Run again. The text and JSON forms are checked against the same drawing, followed by files
// that lack a paper, scales or entities, files in other encodings, a truncated file and wrong
// arguments.
class InfoCommandTest : public ToolCommandTest<JwcRender::InfoCommand> {
 protected:
  // Returns the path so that a test can both pass it to Run and build the expected output from it.
  // The view carries its own length, so bytes after a NUL are kept when the caller passes a
  // std::string.
  fs::path Write(const char* name, std::string_view bytes) {
    TestSupport::WriteBytes(folder / name, bytes);
    return folder / name;
  }
};

// A header, entities of five kinds on three layers of two groups, a removed
// kind of nothing and an entity that cannot be drawn (zero radius). The
// extent speaks the units of the current group 2 at 1:3; group f's point and
// text at 1:100 lie on paper at 3/100 of their coordinates (the text at
// y = -6 at -0.18).
constexpr std::string_view kDrawing =
    "hq\r\n"
    "file=C:\\jw\\plan.jww\r\n"
    "hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 100\r\n"
    "hzs 420 297\r\n"
    "hp3 1.5 -2\r\n"
    "hp12ln 7 8\r\n"
    "lg2\r\nly5\r\nlc1\r\nlt1\r\n#\r\n"
    " 0 0 10 0\r\n"
    "ci 5 5 2\r\n"
    "ci 5 5 0\r\n"
    "lya\r\n"
    "se 0 20 4 1 0 0 3.141592653589793 0\r\n"
    "lgf\r\nly0\r\n"
    "pt -3 1\r\n"
    "ch 0 -6 1 0 \"ab\r\n";

// The current layer is the first lg and ly pair of the drawing, 2 and 5, although later lines
// switch to layer a and group f. The zero-radius circle still counts, which makes two circles and
// three entities on layer 5. In the extent, -4 and 24 come from the half circle of radius 4 around
// (0, 20), and 10 from the line's end.
TEST_F(InfoCommandTest, TellsHeaderCountsAndExtent) {
  const fs::path in = Write("in.txt", kDrawing);
  ASSERT_EQ(Run({in}), ToolBoundary::kExitDone);
  EXPECT_EQ(messages, "");
  // The whole output is compared, so the order of the lines and the padding of the labels are part
  // of what is tested. Kinds with no entity have no line here.
  EXPECT_EQ(printed, "file        " + in.string() +
                         "\n"
                         "encoding    CP932\n"
                         "drawing     C:\\jw\\plan.jww\n"
                         "scales      1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 100\n"
                         "paper       420 x 297\n"
                         "current     layer group 2, layer 5\n"
                         "point 3     (1.5, -2)\n"
                         "point 12    (7, 8)\n"
                         "entities    6\n"
                         "  line        1\n"
                         "  circle      2\n"
                         "  text        1\n"
                         "  point       1\n"
                         "  solid-se    1\n"
                         "layer       group 2, layer 5: 3\n"
                         "layer       group 2, layer a: 1\n"
                         "layer       group f, layer 0: 2\n"
                         "extent      (-4, -0.18) to (10, 24) in drawing units at 1:3, every "
                         "layer group at its size on paper\n");
}

// A Windows path's backslashes are escaped in JSON.
std::string JsonEscaped(const std::string& text) {
  // Only backslashes are doubled, so C:\jw becomes C:\\jw; a quote or control character in the
  // folder's path would need escaping too.
  std::string out;
  for (char c : text) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// Unlike the text, the JSON lists every kind even at 0 and writes layers and groups as decimal
// numbers: layer a is 10 and group f is 15. mixedScales is true because group 2 is at 1:3 and
// group f at 1:100.
TEST_F(InfoCommandTest, JsonHoldsTheSameForScripts) {
  const fs::path in = Write("in.txt", kDrawing);
  // The option stands before the file here and after it in other tests; both orders must work.
  ASSERT_EQ(Run({"--json", in}), ToolBoundary::kExitDone);
  EXPECT_EQ(
      printed,
      "{\"file\": \"" + JsonEscaped(in.string()) +
          "\", \"encoding\": \"CP932\", \"drawing\": \"C:\\\\jw\\\\plan.jww\", "
          "\"scales\": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 100], "
          "\"scalesGiven\": true, \"paper\": {\"width\": 420, \"height\": 297}, "
          "\"currentLayerGroup\": 2, "
          "\"currentLayer\": 5, \"indicatedPoints\": [{\"number\": 3, \"x\": 1.5, \"y\": -2}, "
          "{\"number\": 12, \"x\": 7, \"y\": 8}], \"entities\": 6, \"perKind\": {\"line\": 1, "
          "\"circle\": 2, \"arc\": 0, \"text\": 1, \"point\": 1, \"mark\": 0, \"dimension\": 0, "
          "\"block\": 0, \"solid-2\": 0, \"solid-3\": 0, \"solid-4\": 0, \"solid-sc\": 0, "
          "\"solid-se\": 1, \"solid-so\": 0, \"solid-sg\": 0}, \"perLayer\": [{\"group\": 2, "
          "\"layer\": 5, \"entities\": 3}, {\"group\": 2, \"layer\": 10, \"entities\": 1}, "
          "{\"group\": 15, \"layer\": 0, \"entities\": 2}], \"extent\": {\"x1\": -4, \"y1\": "
          "-0.18, "
          "\"x2\": 10, \"y2\": 24, \"scale\": 3, \"mixedScales\": true}}\n");
}

// A file without an hzs line names no sheet; the store's A0 is not the file's.
TEST_F(InfoCommandTest, TellsAPaperOnlyWhereTheFileNamesOne) {
  const fs::path in = Write("in.txt", "ci 0 0 1\r\n");
  ASSERT_EQ(Run({in}), ToolBoundary::kExitDone);
  // The line breaks on both sides pin the whole line, so extra words after "none" would fail.
  EXPECT_NE(printed.find("\npaper       none\n"), std::string::npos) << printed;
  ASSERT_EQ(Run({"--json", in}), ToolBoundary::kExitDone);
  EXPECT_NE(printed.find(", \"paper\": null, "), std::string::npos) << printed;
}

// A file without an hs line gives no scales: the store's 1 for every group
// is not the file's, and the summary says so; a file with one does not.
TEST_F(InfoCommandTest, SaysWhereTheFileGivesNoScales) {
  const fs::path none = Write("none.txt", "ci 0 0 1\r\n");
  ASSERT_EQ(Run({none}), ToolBoundary::kExitDone);
  EXPECT_NE(printed.find("\nscales      1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 (none given: the file has "
                         "no hs line)\n"),
            std::string::npos)
      << printed;
  // One circle of radius 1 lies on a single group, so the extent ends at the scale, without the
  // words about layer groups at their size on paper.
  EXPECT_NE(printed.find("\nextent      (-1, -1) to (1, 1) in drawing units at 1:1\n"),
            std::string::npos)
      << printed;
  ASSERT_EQ(Run({"--json", none}), ToolBoundary::kExitDone);
  EXPECT_NE(printed.find("\"scalesGiven\": false"), std::string::npos) << printed;

  // The same sixteen ones as the store's own, but given by the file: the result must depend on the
  // presence of the hs line, not on its values.
  const fs::path given = Write("given.txt", "hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nci 0 0 1\r\n");
  ASSERT_EQ(Run({given}), ToolBoundary::kExitDone);
  // The line break right after the last 1 proves that the note is absent; without it the search
  // would also match the line that carries the note.
  EXPECT_NE(printed.find("\nscales      1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"), std::string::npos)
      << printed;
  ASSERT_EQ(Run({"--json", given}), ToolBoundary::kExitDone);
  EXPECT_NE(printed.find("\"scalesGiven\": true"), std::string::npos) << printed;
}

TEST_F(InfoCommandTest, NamesTheEncodingTheFileAnnounces) {
  struct Row {
    const char* file;
    const char* encoding;
  };
  const std::vector<Row> rows{{"encoding-cp932.txt", "CP932"},
                              {"encoding-utf8-bom.txt", "UTF-8"},
                              {"encoding-utf16le-bom.txt", "UTF-16LE"},
                              {"encoding-utf16be-bom.txt", "UTF-16BE"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    ASSERT_EQ(Run({fs::path(SE2ARC_TEST_DATA_DIR) / row.file, "--json"}), ToolBoundary::kExitDone);
    EXPECT_NE(printed.find(std::string("\"encoding\": \"") + row.encoding + "\""),
              std::string::npos);
    // Every one of them holds the same drawing.
    EXPECT_NE(printed.find("\"entities\": 2,"), std::string::npos) << printed;
  }
}

TEST_F(InfoCommandTest, AnEmptyFileHasNoExtent) {
  const fs::path in = Write("empty.txt", "");
  ASSERT_EQ(Run({in, "--json"}), ToolBoundary::kExitDone);
  EXPECT_NE(printed.find("\"entities\": 0,"), std::string::npos);
  EXPECT_NE(printed.find("\"extent\": null}"), std::string::npos);
}

TEST_F(InfoCommandTest, AFileCutByANulByteIsSummarisedAsFarAsItWasReadAndFails) {
  // The length is given because a plain literal would end at the NUL: 11 bytes of line, the NUL
  // itself and 10 bytes of circle make 22.
  const fs::path in = Write("cut.txt", std::string(" 0 0 10 0\r\n\0ci 5 5 2\r\n", 22));
  EXPECT_EQ(Run({in}), ToolBoundary::kExitFailed);
  // The circle behind the NUL is not counted. The summary is still printed although the exit code
  // says failure.
  EXPECT_NE(printed.find("entities    1\n  line        1\n"), std::string::npos) << printed;
  EXPECT_EQ(messages, "jwc-info: " + in.string() +
                          ": a NUL byte ends the text before the end of the file; the summary "
                          "shows what was read before it\n");
}

TEST_F(InfoCommandTest, UnreadableInputAndWrongArgumentsFail) {
  EXPECT_EQ(Run({folder / "missing.txt"}), ToolBoundary::kExitFailed);
  EXPECT_NE(messages.find("cannot be read"), std::string::npos);
  EXPECT_EQ(printed, "");
  struct Row {
    std::vector<fs::path> args;
    std::string named;  // the message's start after "jwc-info: "
  };
  // No test creates a or b, so a usage exit rather than a failed read shows that the arguments are
  // judged before the file is opened.
  const std::vector<Row> rows{{{}, "IN: missing"},
                              {{"--json"}, "IN: missing"},
                              {{"a", "b"}, "b: one too many"},
                              {{"a", "--xml"}, "--xml: no such option"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.named);
    EXPECT_EQ(Run(row.args), ToolBoundary::kExitUsage);
    EXPECT_TRUE(messages.starts_with("jwc-info: " + row.named)) << messages;
    EXPECT_NE(messages.find("\nusage: jwc-info IN [--json]\nexit codes: 0 summarised,"),
              std::string::npos)
        << messages;
  }
  // Help is a success even without an input file, and goes to the normal output instead of the
  // messages.
  for (const char* help : {"--help", "-h"}) {
    EXPECT_EQ(Run({help}), ToolBoundary::kExitDone);
    EXPECT_TRUE(printed.starts_with("usage: jwc-info IN [--json]\n")) << printed;
    EXPECT_EQ(messages, "");
  }
}

}  // namespace
