// PNG and PDF pictures: the file's name picks the format, and what is
// written decodes to a picture of the asked size with the drawing in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Commands.h"
#include "PictureFile.h"
#include "TestSupport.h"
#include "ToolCommandTest.h"

#ifdef SE2ARC_HAVE_CAIRO
#include <cairo.h>
#endif

namespace {

namespace fs = std::filesystem;
using JwcRender::PictureFormat;

TEST(PictureFormat, TheOutputsNameChoosesIt) {
  EXPECT_EQ(JwcRender::FormatOf("a.png"), PictureFormat::Png);
  EXPECT_EQ(JwcRender::FormatOf("b/A.PDF"), PictureFormat::Pdf);
  EXPECT_EQ(JwcRender::FormatOf("c.svg"), PictureFormat::Svg);
  EXPECT_EQ(JwcRender::FormatOf("png"), PictureFormat::Svg);
  EXPECT_EQ(JwcRender::FormatOf("-"), PictureFormat::Svg);
}

class PictureCommandTest : public ToolCommandTest<JwcRender::RenderCommand> {
 protected:
  void SetUp() override {
    if (!JwcRender::CanWrite(PictureFormat::Png)) GTEST_SKIP() << "this build writes SVG only";
    // A red square of 100 on a side: with the 5 % margin the picture is 110
    // units across, 220 pixels at --size 220, the square from pixel 10 to 210.
    TestSupport::WriteBytes(folder / "in.txt", "lc10 255\r\nsl 0 0 100 0 100 100 0 100\r\n");
  }
};

#ifdef SE2ARC_HAVE_CAIRO
// A PNG file decoded by cairo.
class Decoded {
 public:
  explicit Decoded(const fs::path& file)
      : surface_(cairo_image_surface_create_from_png(file.c_str())) {}
  ~Decoded() { cairo_surface_destroy(surface_); }
  Decoded(const Decoded&) = delete;
  Decoded& operator=(const Decoded&) = delete;

  bool Valid() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(surface_); }
  int Height() const { return cairo_image_surface_get_height(surface_); }

  uint32_t Pixel(int x, int y) const {
    const unsigned char* row =
        cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    uint32_t argb = 0;
    std::memcpy(&argb, row + 4 * x, 4);
    return argb;
  }

  // The runs of columns (or rows) that hold a pixel other than the white
  // background, each from its first to its last.
  std::vector<std::pair<int, int>> InkRuns(bool rows) const {
    std::vector<bool> inked(static_cast<std::size_t>(rows ? Height() : Width()), false);
    for (int y = 0; y < Height(); ++y) {
      for (int x = 0; x < Width(); ++x) {
        if (Pixel(x, y) != 0xFFFFFFFFu) inked[static_cast<std::size_t>(rows ? y : x)] = true;
      }
    }
    std::vector<std::pair<int, int>> runs;
    for (int at = 0; at < static_cast<int>(inked.size()); ++at) {
      if (!inked[static_cast<std::size_t>(at)]) continue;
      if (!runs.empty() && runs.back().second == at - 1) {
        runs.back().second = at;
      } else {
        runs.push_back({at, at});
      }
    }
    return runs;
  }

 private:
  cairo_surface_t* surface_;
};

TEST_F(PictureCommandTest, PngDecodesToThePictureOfTheAskedSize) {
  ASSERT_EQ(Run({folder / "in.txt", folder / "out.png", "--size", "220"}), ToolBoundary::kExitDone)
      << messages;
  const Decoded png(folder / "out.png");
  ASSERT_TRUE(png.Valid());
  EXPECT_EQ(png.Width(), 220);
  EXPECT_EQ(png.Height(), 220);
  EXPECT_EQ(png.Pixel(110, 110), 0xFFFF0000u);  // inside the square
  EXPECT_EQ(png.Pixel(15, 205), 0xFFFF0000u);
  EXPECT_EQ(png.Pixel(3, 3), 0xFFFFFFFFu);  // the margin
  EXPECT_EQ(png.Pixel(215, 110), 0xFFFFFFFFu);
}

// Texts in PNG pictures, measured in their ink. At 1:100 a text of kind
// "cn0 5 5 0 2" has 5 mm characters: a full-width cell 500 units wide, a
// half-width one 250, both 500 high. The window of 2,000 units from -500 is
// 400 pixels: a half-width cell is 50 pixels, a full-width one 100, and a text
// at the origin starts at column 100 with its base line on row 300.
class PngTextTest : public PictureCommandTest {
 protected:
  static constexpr int kStart = 100, kHalfCell = 50, kBaseLine = 300, kHeight = 100;

  // The spans of columns (or rows) that hold ink, each from its first to its
  // last; nothing when the picture is not drawn.
  std::vector<std::pair<int, int>> InkRuns(const std::string& text, bool rows = false) {
    TestSupport::WriteBytes(
        folder / "text.txt",
        "\xEF\xBB\xBFhs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100\r\n"
        "cn0 5 5 0 2\r\n" +
            text + "\r\n");
    EXPECT_EQ(Run({folder / "text.txt", folder / "text.png", "--size", "400", "--window",
                   "-500,-500,1500,1500", "--margin", "0"}),
              ToolBoundary::kExitDone)
        << messages;
    const Decoded png(folder / "text.png");
    EXPECT_TRUE(png.Valid());
    if (!png.Valid()) return {};
    return png.InkRuns(rows);
  }

  static void ExpectWithin(std::pair<int, int> run, int from, int to, const char* what) {
    // A pixel either way for the glyphs' antialiased edges.
    EXPECT_GE(run.first, from - 1) << what;
    EXPECT_LE(run.second, to + 1) << what;
  }
};

// Each half-width letter or digit stands in its own cell, apart from its
// neighbours: the ink falls into one separate run per character, each within
// its cell. A proportional font squeezed into the text's length would run
// them into each other ("HHHH" as a fence).
TEST_F(PngTextTest, HalfWidthCharactersKeepToTheirCells) {
  for (const char* text : {"HHHH", "WWW1", "5000", "MMMM", "ABCD", "0W0W"}) {
    SCOPED_TRACE(text);
    const auto runs = InkRuns(std::string("ch 0 0 1000 0 \"") + text);
    ASSERT_EQ(runs.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      ExpectWithin(runs[static_cast<std::size_t>(i)], kStart + i * kHalfCell,
                   kStart + (i + 1) * kHalfCell, "cell");
    }
  }
}

// Every space keeps its cell: half-width (a half cell) and full-width
// (U+3000, a full cell), at either end and in runs.
TEST_F(PngTextTest, SpacesKeepTheirCells) {
  struct Row {
    const char* name;
    const char* line;
    std::vector<std::pair<int, int>> cells;  // the cells of the inked characters
  };
  const std::vector<Row> rows{
      {"leading half-width", "ch 0 0 1000 0 \"  AB", {{200, 250}, {250, 300}}},
      {"trailing half-width", "ch 0 0 1000 0 \"AB  ", {{100, 150}, {150, 200}}},
      {"a run inside", "ch 0 0 1000 0 \"A  B", {{100, 150}, {250, 300}}},
      {"leading full-width", "ch 0 0 1000 0 \"\u3000\u6f22", {{200, 300}}},
      {"trailing full-width", "ch 0 0 1000 0 \"\u6f22\u3000", {{100, 200}}},
      {"full-width between", "ch 0 0 1500 0 \"A\u3000\u3000B", {{100, 150}, {350, 400}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string line = row.line;
    // The escapes stand for UTF-8 in the file.
    for (const auto& [escape, utf8] :
         {std::pair<std::string, std::string>{"\\u3000", "\xE3\x80\x80"},
          {"\\u6f22", "\xE6\xBC\xA2"}}) {
      for (std::size_t at = line.find(escape); at != std::string::npos; at = line.find(escape))
        line.replace(at, escape.size(), utf8);
    }
    const auto runs = InkRuns(line);
    ASSERT_FALSE(runs.empty());
    ASSERT_GE(runs.size(), row.cells.size());
    ExpectWithin({runs.front().first, runs.front().second}, row.cells.front().first,
                 row.cells.front().second, "first inked character");
    ExpectWithin({runs.back().first, runs.back().second}, row.cells.back().first,
                 row.cells.back().second, "last inked character");
  }
}

// A glyph's em box stands on the text's base line: a kanji's ink lies above
// it and within the text's height, where the host's frame around the text is.
TEST_F(PngTextTest, AKanjiStandsAboveTheBaseLine) {
  const auto runs = InkRuns("ch 0 0 500 0 \"\xE6\xBC\xA2", true);
  ASSERT_FALSE(runs.empty());
  const std::pair<int, int> ink{runs.front().first, runs.back().second};
  ExpectWithin(ink, kBaseLine - kHeight, kBaseLine, "rows");
  // And it fills most of that height, so it is drawn at its size.
  EXPECT_GT(ink.second - ink.first, kHeight * 3 / 4);
}

// A text that runs up the picture: its cells run along its rows.
TEST_F(PngTextTest, ARotatedTextKeepsItsCells) {
  const auto runs = InkRuns("ch 0 0 0 1000 \"HHHH", true);
  ASSERT_EQ(runs.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    // Up the picture: the first cell is the lowest.
    ExpectWithin(runs[static_cast<std::size_t>(3 - i)], kBaseLine - (i + 1) * kHalfCell,
                 kBaseLine - i * kHalfCell, "cell");
  }
}

// At --margin 0 the sheet's edge is the picture's edge: each of its four
// sides shows, within the picture, along the whole side. A sheet of 100 by 50
// millimetres at 1:1 drawn 200 pixels across.
TEST_F(PictureCommandTest, TheSheetsFourEdgesShowWithoutAMargin) {
  TestSupport::WriteBytes(folder / "sheet.txt", "hzs 100 50\r\n 0 0 10 10\r\n");
  ASSERT_EQ(Run({folder / "sheet.txt", folder / "sheet.png", "--paper", "--margin", "0", "--size",
                 "200"}),
            ToolBoundary::kExitDone)
      << messages;
  const Decoded png(folder / "sheet.png");
  ASSERT_TRUE(png.Valid());
  ASSERT_EQ(png.Width(), 200);
  ASSERT_EQ(png.Height(), 100);
  struct Side {
    const char* name;
    int x, y, dx, dy, length;
  };
  const int right = png.Width() - 1, bottom = png.Height() - 1;
  for (const Side& side :
       {Side{"top", 0, 0, 1, 0, png.Width()}, Side{"bottom", 0, bottom, 1, 0, png.Width()},
        Side{"left", 0, 0, 0, 1, png.Height()}, Side{"right", right, 0, 0, 1, png.Height()}}) {
    int inked = 0;
    for (int at = 0; at < side.length; ++at) {
      if (png.Pixel(side.x + at * side.dx, side.y + at * side.dy) != 0xFFFFFFFFu) ++inked;
    }
    EXPECT_EQ(inked, side.length) << side.name;
  }
}

// A line whose ends coincide is drawn as a dot, as wide as the line and at
// least as a point is: a drawing of one such line is not a blank picture.
TEST_F(PictureCommandTest, ALineOfNoLengthShowsAsADot) {
  for (const char* line : {" 5 5 5 5", "lw50\r\n 5 5 5 5"}) {
    SCOPED_TRACE(line);
    TestSupport::WriteBytes(folder / "dot.txt", std::string(line) + "\r\n");
    ASSERT_EQ(Run({folder / "dot.txt", folder / "dot.png", "--size", "100"}),
              ToolBoundary::kExitDone)
        << messages;
    const Decoded png(folder / "dot.png");
    ASSERT_TRUE(png.Valid());
    EXPECT_FALSE(png.InkRuns(true).empty());
    EXPECT_NE(png.Pixel(50, 50), 0xFFFFFFFFu);
  }
}

// A dashed line with a width keeps its gaps: round ends as wide as the line
// would close gaps narrower than it. Three lines 0.5 mm wide (lw50, at 1:1
// half a unit), dotted, dashed and chained, in a window of 40 by 20 units
// drawn 400 pixels across: 5 pixels wide, with gaps of 3 pixels.
TEST_F(PictureCommandTest, AWideDashedLineKeepsItsGaps) {
  TestSupport::WriteBytes(folder / "dashed.txt",
                          "lw50\r\nlt2\r\n 0 5 40 5\r\nlt3\r\n 0 0 40 0\r\nlt5\r\n 0 -5 40 -5\r\n");
  ASSERT_EQ(Run({folder / "dashed.txt", folder / "dashed.png", "--size", "400", "--window",
                 "0,-10,40,10", "--margin", "0"}),
            ToolBoundary::kExitDone)
      << messages;
  const Decoded png(folder / "dashed.png");
  ASSERT_TRUE(png.Valid());
  struct Case {
    const char* lineType;
    int row;     // the line's middle
    int period;  // pixels from one dash to the next
  };
  for (const Case& c : {Case{"lt2", 50, 6}, Case{"lt3", 100, 11}, Case{"lt5", 150, 22}}) {
    // Every gap along the middle of the line shows the background.
    int gaps = 0;
    for (int x = 1; x < png.Width(); ++x) {
      if (png.Pixel(x, c.row) == 0xFFFFFFFFu && png.Pixel(x - 1, c.row) != 0xFFFFFFFFu) ++gaps;
    }
    EXPECT_GE(gaps, png.Width() / c.period - 2) << c.lineType;
  }
  // The SVG picture cuts the dashes of a line wider than a hairline square.
  ASSERT_EQ(Run({folder / "dashed.txt", folder / "dashed.svg", "--size", "400", "--window",
                 "0,-10,40,10", "--margin", "0"}),
            ToolBoundary::kExitDone);
  const std::string svg = TestSupport::ReadBytes(folder / "dashed.svg");
  std::size_t dashed = 0, square = 0;
  for (std::size_t at = svg.find("stroke-dasharray"); at != std::string::npos;
       at = svg.find("stroke-dasharray", at + 1)) {
    ++dashed;
    const std::size_t element = svg.rfind("<path", at);
    if (svg.find("stroke-linecap=\"butt\"", element) < at) ++square;
  }
  EXPECT_EQ(dashed, 3u);
  EXPECT_EQ(square, dashed);
}

#endif

TEST_F(PictureCommandTest, PdfIsOnePageOfThePicturesSize) {
  ASSERT_EQ(Run({folder / "in.txt", folder / "out.pdf", "--size", "220"}), ToolBoundary::kExitDone)
      << messages;
  const std::string pdf = TestSupport::ReadBytes(folder / "out.pdf");
  EXPECT_TRUE(pdf.starts_with("%PDF-")) << pdf.substr(0, 20);
  // 220 pixels at 96 to the inch are 165 points.
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 165 165 ]"), std::string::npos);
  EXPECT_NE(pdf.find("/Count 1\n"), std::string::npos);
}

TEST_F(PictureCommandTest, AnUnwritablePictureFails) {
  EXPECT_EQ(Run({folder / "in.txt", folder / "no" / "such.png"}), ToolBoundary::kExitFailed);
  EXPECT_NE(messages.find("cannot be written"), std::string::npos);
}

}  // namespace
