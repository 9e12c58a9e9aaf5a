// Pictures laid out on paper: --paper shows the sheet of the "hzs" line
// (millimetres, centred on the drawing's origin, at the scale of the shown
// layer groups) and draws its edge; --dpi sizes the picture at so many pixels
// to the inch on paper. Every expected number is worked out from the file's
// numbers, not taken from the renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "Commands.h"
#include "DrawingExtent.h"
#include "JwwGaibu.h"
#include "Paper.h"
#include "PictureFile.h"
#include "TestSupport.h"
#include "ToolCommandTest.h"

#ifdef SE2ARC_HAVE_CAIRO
#include <cairo.h>
#endif

namespace {

namespace fs = std::filesystem;
using JwcRender::Box;
using TestSupport::ReadBytes;
using TestSupport::WriteBytes;

// Sixteen layer-group scales, all `scale` but group 1 at `group1`.
std::string Scales(int scale, int group1) {
  std::string line = "hs";
  for (int g = 0; g < 16; ++g) {
    line += ' ';
    line += std::to_string(g == 1 ? group1 : scale);
  }
  line += "\r\n";
  return line;
}

// Reads `lines` as jwc-render does, with the sheet size unknown until a line
// gives it.
JwwGaibu::TJGdata ReadPaper(const std::string& lines) {
  TestSupport::TempFolder folder;
  WriteBytes(folder / "in.txt", lines);
  JwwGaibu::TJGdata d;
  JwcRender::ForgetSheetSize(d);
  EXPECT_TRUE(d.OpenTempFile(folder / "in.txt"));
  return d;
}

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
  double line = 0;  // the width of the line drawn along it, if any
};

std::optional<Rect> Match(const std::string& svg, const std::regex& pattern) {
  std::smatch match;
  if (!std::regex_search(svg, match, pattern)) return std::nullopt;
  return Rect{std::stod(match[1]), std::stod(match[2]), std::stod(match[3]), std::stod(match[4])};
}

#define NUMBER "([-0-9.e]+)"
std::optional<Rect> ViewBoxOf(const std::string& svg) {
  static const std::regex pattern("viewBox=\"" NUMBER " " NUMBER " " NUMBER " " NUMBER "\"");
  return Match(svg, pattern);
}

// The sheet's edge: the one rectangle that is not filled, drawn within the
// sheet, so that the outer side of its line is the sheet's edge.
std::optional<Rect> SheetFrameOf(const std::string& svg) {
  static const std::regex pattern(
      "<rect x=\"" NUMBER "\" y=\"" NUMBER "\" width=\"" NUMBER "\" height=\"" NUMBER
      "\" fill=\"none\" stroke=\"#808080\" stroke-width=\"" NUMBER "\"");
  std::smatch match;
  if (!std::regex_search(svg, match, pattern)) return std::nullopt;
  const double line = std::stod(match[5]);
  return Rect{std::stod(match[1]) - line / 2, std::stod(match[2]) - line / 2,
              std::stod(match[3]) + line, std::stod(match[4]) + line, line};
}

#undef NUMBER

void ExpectRect(const std::optional<Rect>& got, const Rect& expected, const char* what) {
  ASSERT_TRUE(got) << what;
  // The sheets here are exact at the precision the picture writes (a
  // hundredth of a pixel or finer): the tolerance only covers reading the
  // decimals back. A frame's line (a hairline, a pixel or more) lies half
  // its width within the sheet, at that precision too.
  const double tolerance = std::max(1e-2, got->line / 100);
  const auto close = [tolerance](double a, double b) {
    return std::fabs(a - b) <= tolerance + std::fabs(b) * 1e-9;
  };
  EXPECT_TRUE(close(got->x, expected.x) && close(got->y, expected.y) &&
              close(got->width, expected.width) && close(got->height, expected.height))
      << what << ": got " << got->x << " " << got->y << " " << got->width << " " << got->height
      << ", expected " << expected.x << " " << expected.y << " " << expected.width << " "
      << expected.height;
}

// The scale that turns paper millimetres into drawing units: the one the
// shown layer groups share, else the current layer group's.
TEST(PaperScale, IsTheShownGroupsSharedScaleElseTheCurrentGroups) {
  struct Row {
    const char* what;
    std::string lines;
    std::vector<int> hiddenGroups;
    double scale;
    int32_t group;
    bool current;
    std::vector<int32_t> others;
  };
  const std::vector<Row> rows{
      {"no scales", " 0 0 10 0\r\n", {}, 1, 0, false, {}},
      {"the shown group's", Scales(100, 50) + " 0 0 10 0\r\n", {}, 100, 0, false, {}},
      // The current layer group 0 is at 1:100, the drawing on group 1 at 1:50.
      {"a shown group other than the current",
       Scales(100, 50) + "lg0\r\nlg1\r\n 0 0 10 0\r\n",
       {},
       50,
       1,
       false,
       {}},
      {"groups of one scale",
       Scales(100, 100) + "lg1\r\n 0 0 1 0\r\nlg3\r\n 0 0 1 0\r\n",
       {},
       100,
       1,
       false,
       {}},
      {"mixed, the current group's",
       Scales(100, 50) + "lg0\r\n 0 0 10 0\r\nlg1\r\n 0 0 10 0\r\n",
       {},
       100,
       0,
       true,
       {1}},
      {"mixed with another current group",
       Scales(100, 50) + "lg1\r\nlg0\r\n 0 0 10 0\r\nlg1\r\n 0 0 10 0\r\n",
       {},
       50,
       1,
       true,
       {0}},
      {"the hidden group does not count",
       Scales(100, 50) + "lg0\r\n 0 0 10 0\r\nlg1\r\n 0 0 10 0\r\n",
       {0},
       50,
       1,
       false,
       {}},
      {"nothing shown, the current group's", Scales(100, 50) + "lg1\r\n", {}, 50, 1, true, {}},
      {"a negative scale is its size",
       "hs -200 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\n 0 0 1 0\r\n",
       {},
       200,
       0,
       false,
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const JwwGaibu::TJGdata d = ReadPaper(row.lines);
    JwcRender::LayerFilter filter;
    for (const int g : row.hiddenGroups) {
      for (int layer = 0; layer < 16; ++layer) filter.hidden[std::size_t(g * 16 + layer)] = true;
    }
    const JwcRender::PaperScale paper = JwcRender::PaperScaleOf(d, filter);
    EXPECT_EQ(paper.scale, row.scale);
    EXPECT_EQ(paper.layerGroup, row.group);
    EXPECT_EQ(paper.current, row.current);
    EXPECT_EQ(paper.others, row.others);
  }
}

// The sheet is centred on the origin, W by H millimetres times the scale.
TEST(PaperSheet, LiesAroundTheOriginAtTheScale) {
  struct Row {
    const char* lines;
    double scale;
    std::optional<Box> sheet;
  };
  const std::vector<Row> rows{
      {"hzs 420 297\r\n", 100, Box{-21000, -14850, 21000, 14850}},
      {"hzs 210 297\r\n", 1, Box{-105, -148.5, 105, 148.5}},
      {"hzs 1189 841 5\r\n", 0.5, Box{-297.25, -210.25, 297.25, 210.25}},
      {"", 100, std::nullopt},                  // no sheet
      {"hzs 420\r\n", 100, std::nullopt},       // one value is no sheet line
      {"hzs 0 297\r\n", 100, std::nullopt},     // a side of 0
      {"hzs -420 297\r\n", 100, std::nullopt},  // a negative side
      {"hzs A3 x\r\n", 100, std::nullopt},      // words read as 0
      {"hzs 420 297\r\n", 0, std::nullopt},     // a scale of 0
      {"hzs 1e99 297\r\n", 1e3, std::nullopt},  // beyond 1e100 units
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.lines << " at " << row.scale);
    const JwwGaibu::TJGdata d = ReadPaper(row.lines);
    const std::optional<Box> sheet = JwcRender::SheetInDrawing(d, row.scale);
    ASSERT_EQ(sheet.has_value(), row.sheet.has_value());
    if (!sheet) continue;
    EXPECT_EQ(sheet->x1, row.sheet->x1);
    EXPECT_EQ(sheet->y1, row.sheet->y1);
    EXPECT_EQ(sheet->x2, row.sheet->x2);
    EXPECT_EQ(sheet->y2, row.sheet->y2);
  }
  EXPECT_FALSE(JwcRender::SheetSizeGiven(ReadPaper(" 0 0 1 0\r\n")));
  EXPECT_TRUE(JwcRender::SheetSizeGiven(ReadPaper("hzs 0 0\r\n")));
}

using PaperCommandTest = ToolCommandTest<JwcRender::RenderCommand>;

// The picture is the sheet with the margin around it, whatever the drawing's
// extent, and its edge is drawn.
TEST_F(PaperCommandTest, ThePictureFramesTheSheet) {
  struct Row {
    const char* what;
    std::string lines;
    std::vector<fs::path> options;
    double width, height, scale;  // the sheet in millimetres, and its scale
    double margin;                // share of the sheet's longer side
    std::string message;          // on stderr after the file's name
  };
  const std::vector<Row> rows{
      {"A3 at 1:100",
       Scales(100, 100) + "hzs 420 297\r\n 0 0 1000 500\r\n",
       {},
       420,
       297,
       100,
       0.05,
       ""},
      {"A4 upright, the drawing's group at 1:50",
       Scales(100, 50) + "hzs 210 297\r\nlg0\r\nlg1\r\n -100 -100 100 100\r\n",
       {},
       210,
       297,
       50,
       0.05,
       ""},
      {"a drawing larger than the sheet",
       "hzs 297 210\r\n -1000000 0 1000000 0\r\n",
       {},
       297,
       210,
       1,
       0.05,
       ""},
      {"no margin",
       Scales(200, 200) + "hzs 594 420\r\n 0 0 1 0\r\n",
       {"--margin", "0"},
       594,
       420,
       200,
       0,
       ""},
      {"groups of two scales, at the current one's",
       Scales(100, 50) + "hzs 420 297\r\nlg0\r\n 0 0 10 0\r\nlg1\r\n 0 0 10 0\r\n",
       {"--margin", "10"},
       420,
       297,
       100,
       0.1,
       ": layer groups of several scales, each drawn at its size on paper; the picture's units "
       "are those of 1:100, the scale of layer group 0 (the current one)\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WriteBytes(folder / "in.txt", row.lines);
    std::vector<fs::path> args{folder / "in.txt", "-", "--paper"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    ASSERT_EQ(Run(args), ToolBoundary::kExitDone) << messages;
    EXPECT_EQ(messages, row.message.empty() ? "" : "jwc-render: " + args[0].string() + row.message);
    const double w = row.width * row.scale;
    const double h = row.height * row.scale;
    const double m = std::max(w, h) * row.margin;
    ExpectRect(SheetFrameOf(printed), {-w / 2, -h / 2, w, h}, "frame");
    ExpectRect(ViewBoxOf(printed), {-w / 2 - m, -h / 2 - m, w + 2 * m, h + 2 * m}, "viewBox");
  }
}

// What cannot be laid out on paper is refused before anything is written.
TEST_F(PaperCommandTest, WithoutPaperNothingIsWritten) {
  struct Row {
    const char* what;
    std::string lines;
    std::vector<fs::path> options;
    std::string message;  // after the file's name
  };
  const std::vector<Row> rows{
      {"no sheet line",
       Scales(100, 100) + " 0 0 10 0\r\n",
       {"--paper"},
       ": gives no paper size (an hzs line, which the host writes when the batch file says REM "
       "#zs)\n"},
      {"a sheet line of one value",
       "hzs 420\r\n 0 0 10 0\r\n",
       {"--paper"},
       ": gives no paper size (an hzs line, which the host writes when the batch file says REM "
       "#zs)\n"},
      {"a side of 0",
       "hzs 0 297\r\n 0 0 10 0\r\n",
       {"--paper"},
       ": hzs 0 297 is not a paper size at 1:1\n"},
      {"a scale of 0",
       "hs 0 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nhzs 420 297\r\n 0 0 10 0\r\n",
       {"--paper"},
       ": layer group 0 is at the scale 0, which gives paper no size\n"},
      {"a scale of 0 for --dpi",
       "hs 0 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\n 0 0 10 0\r\n",
       {"--dpi", "300"},
       ": layer group 0 is at the scale 0, which gives paper no size\n"},
      // A0 with its margin is 1307.9 by 959.9 mm.
      {"too many pixels",
       Scales(100, 100) + "hzs 1189 841\r\n 0 0 10 0\r\n",
       {"--paper", "--dpi", "2400"},
       ": at 2400 dpi the picture would be 123581 x 90699 pixels; its longer side must come to 16 "
       "to 30000\n"},
      // 11 by 1.1 mm at 1:1.
      {"too few pixels",
       " 0 0 10 0\r\n",
       {"--dpi", "10"},
       ": at 10 dpi the picture would be 4 x 0 pixels; its longer side must come to 16 to 30000\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WriteBytes(folder / "in.txt", row.lines);
    std::vector<fs::path> args{folder / "in.txt", folder / "out.svg"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    EXPECT_EQ(Run(args), ToolBoundary::kExitUsage);
    EXPECT_EQ(messages, "jwc-render: " + args[0].string() + row.message);
    EXPECT_FALSE(fs::exists(folder / "out.svg"));
  }
  // A file that cannot be read fails as it does without --paper.
  EXPECT_EQ(Run({folder / "missing.txt", folder / "out.svg", "--paper", "--dpi", "300"}),
            ToolBoundary::kExitFailed);
  EXPECT_EQ(messages, "jwc-render: " + (folder / "missing.txt").string() +
                          ": no such file; nothing written\n");
  EXPECT_FALSE(fs::exists(folder / "out.svg"));
}

// N pixels to the inch: a paper millimetre is N / 25.4 pixels, and a drawing
// unit 1 / S millimetre at the scale S.
struct DpiRow {
  const char* what;
  std::string lines;
  std::vector<fs::path> options;
  int width, height;                         // pixels
  const char *widthOnPaper, *heightOnPaper;  // millimetres, as the SVG says them
};

std::vector<DpiRow> DpiRows() {
  return {
      // 420 by 297 mm at 100 dpi: 1653.5 and 1169.3 pixels.
      {"A3, no margin",
       Scales(100, 100) + "hzs 420 297\r\n 0 0 10 0\r\n",
       {"--paper", "--margin", "0", "--dpi", "100"},
       1654,
       1169,
       "420mm",
       "297mm"},
      // 462 by 339 mm with the margin, at 50 dpi: 909.4 and 667.3.
      {"A3 with its margin",
       Scales(100, 100) + "hzs 420 297\r\n 0 0 10 0\r\n",
       {"--paper", "--dpi", "50"},
       909,
       667,
       "462mm",
       "339mm"},
      // A square of 100 with its margin is 110 units, 11 mm at 1:10.
      {"the extent",
       Scales(10, 10) + "sl 0 0 100 0 100 100 0 100\r\n",
       {"--dpi", "254"},
       110,
       110,
       "11mm",
       "11mm"},
      {"a window at 1:1",
       " 0 0 10 0\r\n",
       {"--window", "0,0,254,127", "--margin", "0", "--dpi", "100"},
       1000,
       500,
       "254mm",
       "127mm"},
  };
}

// An SVG picture with a size on paper says it in millimetres, so that a
// document places it at that size.
TEST_F(PaperCommandTest, DpiGivesTheSvgPictureItsSizeOnPaper) {
  for (const DpiRow& row : DpiRows()) {
    SCOPED_TRACE(row.what);
    WriteBytes(folder / "in.txt", row.lines);
    std::vector<fs::path> args{folder / "in.txt", "-"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    ASSERT_EQ(Run(args), ToolBoundary::kExitDone) << messages;
    EXPECT_NE(printed.find(std::string(" width=\"") + row.widthOnPaper + "\" height=\"" +
                           row.heightOnPaper + "\""),
              std::string::npos)
        << printed.substr(0, 200);
  }
}

#ifdef SE2ARC_HAVE_CAIRO
// The resolution a PNG file gives in its pHYs chunk, in pixels to the metre
// across and down; -1, -1 when it gives none in metres.
std::pair<long, long> PixelsPerMetre(const std::string& png) {
  const std::size_t at = png.find("pHYs");
  if (at == std::string::npos || at < 4 || png.size() < at + 4 + 9) return {-1, -1};
  const auto word = [&png](std::size_t i) {
    long value = 0;
    for (std::size_t k = 0; k < 4; ++k)
      value = value * 256 + static_cast<unsigned char>(png[i + k]);
    return value;
  };
  if (word(at - 4) != 9 || png[at + 12] != 1) return {-1, -1};
  return {word(at + 4), word(at + 8)};
}

TEST_F(PaperCommandTest, DpiSizesThePng) {
  for (const DpiRow& row : DpiRows()) {
    SCOPED_TRACE(row.what);
    WriteBytes(folder / "in.txt", row.lines);
    std::vector<fs::path> args{folder / "in.txt", folder / "out.png"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    ASSERT_EQ(Run(args), ToolBoundary::kExitDone) << messages;
    cairo_surface_t* png = cairo_image_surface_create_from_png((folder / "out.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), row.width);
    EXPECT_EQ(cairo_image_surface_get_height(png), row.height);
    cairo_surface_destroy(png);
    // The file says its resolution (pHYs: pixels to the metre), so that a
    // program that places or prints it gives it its size on paper.
    const double dpi = std::stod(std::next(std::ranges::find(row.options, "--dpi"))->string());
    EXPECT_EQ(PixelsPerMetre(ReadBytes(folder / "out.png")),
              std::pair(std::lround(dpi / 0.0254), std::lround(dpi / 0.0254)));
  }
}
// Layer groups of different scales lie side by side as on the host's sheet:
// a square of 10,000 at 1:100 and one of 2,000 at 1:20 are both 100 mm, at
// 100 dpi 393.7 pixels, and the 1:100 square's right edge (-50 mm) is 100 mm
// from the 1:20 square's left edge (50 mm). With and without the sheet.
TEST_F(PaperCommandTest, GroupsOfDifferentScalesLieOnThePaperAtTheirSize) {
  WriteBytes(folder / "in.txt", Scales(100, 20) +
                                    "hzs 420 297\r\nlg0\r\nlc10 255\r\n"
                                    "sl -15000 -5000 -5000 -5000 -5000 5000 -15000 5000\r\n"
                                    "lg1\r\nsl 1000 -1000 3000 -1000 3000 1000 1000 1000\r\n");
  const double square = 100 / 25.4 * 100;
  for (const bool paper : {false, true}) {
    SCOPED_TRACE(paper ? "--paper" : "the extent");
    std::vector<fs::path> args{folder / "in.txt", folder / "out.png", "--dpi", "100"};
    if (paper) args.push_back("--paper");
    ASSERT_EQ(Run(args), ToolBoundary::kExitDone) << messages;
    cairo_surface_t* png = cairo_image_surface_create_from_png((folder / "out.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    // The red runs of the middle row, through both squares.
    const int width = cairo_image_surface_get_width(png);
    const int row = cairo_image_surface_get_height(png) / 2;
    const unsigned char* pixels =
        cairo_image_surface_get_data(png) + row * cairo_image_surface_get_stride(png);
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < width; ++x) {
      uint32_t argb = 0;
      std::memcpy(&argb, pixels + 4 * x, 4);
      if (argb != 0xFFFF0000u) continue;
      if (!runs.empty() && runs.back().second == x - 1) {
        runs.back().second = x;
      } else {
        runs.push_back({x, x});
      }
    }
    cairo_surface_destroy(png);
    ASSERT_EQ(runs.size(), 2u);
    for (const auto& [first, last] : runs) EXPECT_NEAR(last - first + 1, square, 2);
    EXPECT_NEAR(runs[1].first - runs[0].second - 1, square, 2);
  }
}

// A layer group at 1:50 beside the current one at 1:100 has its coordinates
// and lengths doubled, and nothing else: every kind of entity there is drawn
// as the same entity with twice its numbers in a group at 1:100, its sizes on
// paper (line widths, texts, marks) the same.
TEST_F(PaperCommandTest, AGroupAtHalfTheScaleIsDrawnWithItsLengthsDoubled) {
  struct Row {
    const char* halfScale;     // in the group at 1:50
    const char* doubledAtOne;  // the same with its lengths doubled, at 1:100
  };
  const std::vector<Row> rows{
      {" 1 2 3 4", " 2 4 6 8"},
      {"ci 1 2 3", "ci 2 4 6"},
      {"ci 1 2 3 10 80 0.5 30", "ci 2 4 6 10 80 0.5 30"},
      {"cn2\r\ncc4\r\nch 1 2 30 4 \"ab", "cn2\r\ncc4\r\nch 2 4 60 8 \"ab"},
      {"pt 1 2", "pt 2 4"},
      {"pt 1 2 1.5 45 3", "pt 2 4 1.5 45 3"},
      {"msg\r\n 1 2 30 4\r\ncs 10 3 20 0 \"12", "msg\r\n 2 4 60 8\r\ncs 20 6 40 0 \"12"},
      {"BL 1 2 b", "BL 2 4 b"},
      {"lc10 255\r\nsl 1 2 3 4", "lc10 255\r\nsl 2 4 6 8"},
      {"lc10 255\r\nsl 1 2 3 4 5 7", "lc10 255\r\nsl 2 4 6 8 10 14"},
      {"lc10 255\r\nsl 1 2 3 4 5 7 0 6", "lc10 255\r\nsl 2 4 6 8 10 14 0 12"},
      {"sc 1 2 3 0.5 0.1 0.2 1.5 0", "sc 2 4 6 0.5 0.1 0.2 1.5 0"},
      {"se 1 2 3 0.5 0.1 0.2 1.5 0", "se 2 4 6 0.5 0.1 0.2 1.5 0"},
      {"so 1 2 3 0.5 0.1 0.2 1.5 1", "so 2 4 6 0.5 0.1 0.2 1.5 2"},
      {"sg 1 2 3 1 0 0 6.28318530717959 1", "sg 2 4 6 1 0 0 6.28318530717959 2"},
  };
  const std::string current = "lg0\r\n 0 0 10 0\r\nlg1\r\nlw30\r\n";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.halfScale);
    WriteBytes(folder / "in.txt", Scales(100, 50) + current + row.halfScale + "\r\n");
    ASSERT_EQ(Run({folder / "in.txt", "-"}), ToolBoundary::kExitDone) << messages;
    const std::string halfScale = printed;
    WriteBytes(folder / "in.txt", Scales(100, 100) + current + row.doubledAtOne + "\r\n");
    ASSERT_EQ(Run({folder / "in.txt", "-"}), ToolBoundary::kExitDone) << messages;
    EXPECT_EQ(halfScale, printed);
  }
}

// A command file carries no scales: drawn alone, every layer group is at
// 1:1, and a note says so. With --scales-from it takes the scales of the
// selection it answers and is drawn as that selection is: its lines at their
// width at 1:100, its group at 1:50 at its size beside the other. The
// selection lies on layer group 1, while the command file's first line
// makes group 0 its current one: the host's current group is the
// selection's.
TEST_F(PaperCommandTest, ACommandFileIsDrawnAtTheSelectionsScales) {
  const std::string entities =
      "lg0\r\nlw50\r\n 0 0 1000 0\r\nlg1\r\n 0 0 1000 500\r\nlc10 255\r\n"
      "sl 0 0 100 0 100 100 0 100\r\n";
  WriteBytes(folder / "selection.txt", "hq\r\n" + Scales(100, 50) + "lg1\r\nly0\r\n" + entities);
  WriteBytes(folder / "commands.txt", "hd\r\n" + entities);
  ASSERT_EQ(Run({folder / "selection.txt", "-"}), ToolBoundary::kExitDone) << messages;
  const std::string selection = printed;

  ASSERT_EQ(Run({folder / "commands.txt", "-"}), ToolBoundary::kExitDone) << messages;
  EXPECT_NE(printed, selection);
  EXPECT_NE(messages.find("is a command file, which gives no layer-group scales"),
            std::string::npos)
      << messages;

  ASSERT_EQ(Run({folder / "commands.txt", "-", "--scales-from", folder / "selection.txt"}),
            ToolBoundary::kExitDone)
      << messages;
  EXPECT_EQ(printed, selection);
  EXPECT_EQ(messages.find("is a command file"), std::string::npos) << messages;

  // A file to take the scales from that gives none is refused.
  EXPECT_EQ(Run({folder / "commands.txt", "-", "--scales-from", folder / "commands.txt"}),
            ToolBoundary::kExitUsage);
  EXPECT_NE(messages.find("gives no layer-group scales"), std::string::npos) << messages;
  EXPECT_EQ(Run({folder / "commands.txt", "-", "--scales-from", folder / "missing.txt"}),
            ToolBoundary::kExitFailed);
}

// With --dpi a dash has its size on paper: line type 3 is a dash of 2 mm and
// a gap of 0.75 mm, at 300 dpi 23.6 and 8.9 pixels, whatever the scale.
TEST_F(PaperCommandTest, DashesHaveTheirSizeOnPaper) {
  WriteBytes(folder / "in.txt", Scales(100, 100) + "lt3\r\n 0 0 10000 0\r\n");
  ASSERT_EQ(Run({folder / "in.txt", folder / "out.png", "--dpi", "300"}), ToolBoundary::kExitDone)
      << messages;
  cairo_surface_t* png = cairo_image_surface_create_from_png((folder / "out.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  // The inked runs of the row that holds the most ink: the line's.
  std::vector<std::pair<int, int>> runs;
  for (int row = 0; row < cairo_image_surface_get_height(png); ++row) {
    const unsigned char* pixels =
        cairo_image_surface_get_data(png) + row * cairo_image_surface_get_stride(png);
    std::vector<std::pair<int, int>> found;
    int inked = 0;
    for (int x = 0; x < cairo_image_surface_get_width(png); ++x) {
      uint32_t argb = 0;
      std::memcpy(&argb, pixels + 4 * x, 4);
      if (argb == 0xFFFFFFFFu) continue;
      ++inked;
      if (!found.empty() && found.back().second == x - 1) {
        found.back().second = x;
      } else {
        found.push_back({x, x});
      }
    }
    const auto count = [](const auto& r) {
      int n = 0;
      for (const auto& [a, b] : r) n += b - a + 1;
      return n;
    };
    if (inked > count(runs)) runs = found;
  }
  cairo_surface_destroy(png);
  // 100 mm hold 36 whole patterns of 2.75 mm.
  ASSERT_GE(runs.size(), 36u);
  const double dash = 2 / 25.4 * 300, gap = 0.75 / 25.4 * 300;
  for (std::size_t i = 0; i + 1 < 36; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(runs[i].second - runs[i].first + 1, dash, 1.5);
    EXPECT_NEAR(runs[i + 1].first - runs[i].second - 1, gap, 1.5);
  }
}
#endif

// A PDF is vector drawing: with --dpi its page is as large as the picture
// on paper, whatever N.
TEST_F(PaperCommandTest, DpiMakesAPdfPageThePapersSize) {
  if (!JwcRender::CanWrite(JwcRender::PictureFormat::Pdf))
    GTEST_SKIP() << "this build writes SVG only";
  WriteBytes(folder / "in.txt", Scales(100, 100) + "hzs 420 297\r\n 0 0 10 0\r\n");
  for (const char* dpi : {"72", "300"}) {
    SCOPED_TRACE(dpi);
    ASSERT_EQ(
        Run({folder / "in.txt", folder / "out.pdf", "--paper", "--margin", "0", "--dpi", dpi}),
        ToolBoundary::kExitDone)
        << messages;
    const std::string pdf = ReadBytes(folder / "out.pdf");
    std::smatch match;
    ASSERT_TRUE(
        std::regex_search(pdf, match, std::regex("/MediaBox \\[ 0 0 ([0-9.]+) ([0-9.]+) \\]")));
    // 420 by 297 mm are 1190.55 by 841.89 points; the picture rounds to
    // whole pixels, half a pixel at 72 dpi is half a point.
    EXPECT_NEAR(std::stod(match[1]), 420 / 25.4 * 72, 0.5);
    EXPECT_NEAR(std::stod(match[2]), 297 / 25.4 * 72, 0.5);
  }
}

class HostPaperTest : public PaperCommandTest {
 protected:
  void SetUp() override {
    if (!TestSupport::HaveHostSamples()) GTEST_SKIP() << TestSupport::kNoHostSamples;
  }
};

// The host wrote these files for batch files that did not ask for the sheet.
TEST_F(HostPaperTest, FilesWithoutASheetAreRefused) {
  for (const char* name : {"host-10.3.6-one-line.cp932.txt", "host-coordinate-file.cp932.txt",
                           "host-coordinate-file-2.cp932.txt"}) {
    SCOPED_TRACE(name);
    const fs::path in = TestSupport::HostSamplesFolder() / name;
    EXPECT_EQ(Run({in, folder / "out.svg", "--paper"}), ToolBoundary::kExitUsage);
    EXPECT_EQ(messages, "jwc-render: " + in.string() +
                            ": gives no paper size (an hzs line, which the host writes when the "
                            "batch file says REM #zs)\n");
  }
}

// The host's transfer file at 1:100, with the sheet line that the host
// writes after the scales for a batch file with REM #zs: its drawing, a line
// 100 mm long through the origin, lies on every sheet from A4 to A0.
TEST_F(HostPaperTest, TheSheetHoldsTheHostsDrawing) {
  const std::string bytes =
      ReadBytes(TestSupport::HostSamplesFolder() / "host-10.3.6-one-line.cp932.txt");
  const std::size_t at = bytes.find("\r\nhcw ");
  ASSERT_NE(at, std::string::npos);
  const fs::path in = folder / "JWC_TEMP.TXT";
  for (const auto& [width, height] :
       {std::pair{297, 210}, {420, 297}, {594, 420}, {841, 594}, {1189, 841}}) {
    SCOPED_TRACE(width);
    WriteBytes(in, bytes.substr(0, at) + "\r\nhzs " + std::to_string(width) + " " +
                       std::to_string(height) + bytes.substr(at));
    ASSERT_EQ(Run({in, "-", "--paper"}), ToolBoundary::kExitDone) << messages;
    EXPECT_EQ(messages, "");
    JwwGaibu::TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(in));
    ASSERT_EQ(d.LGrpScale[0], 100);
    const std::optional<Rect> frame = SheetFrameOf(printed);
    ExpectRect(frame, {-width * 50.0, -height * 50.0, width * 100.0, height * 100.0}, "frame");
    const std::optional<Box> extent = JwcRender::ExtentOf(d);
    ASSERT_TRUE(frame && extent);
    EXPECT_LE(frame->x, extent->x1);
    EXPECT_GE(frame->x + frame->width, extent->x2);
    EXPECT_LE(-frame->y - frame->height, extent->y1);
    EXPECT_GE(-frame->y, extent->y2);
  }
}

}  // namespace
