// Texts at the size the host draws them: the height, width and spacing of a
// text kind are paper millimetres, drawn at the scale of the text, and the
// text's vector holds its drawn length and direction. Every expected size
// here is worked out from the file's numbers, not taken from the renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "DrawingExtent.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "SvgRenderer.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using JwcRender::Box;

// What the picture says of one text element: where it stands, its height and
// where each character's cell starts along it, in drawing units.
struct DrawnText {
  double x = 0, y = 0, fontSize = 0;
  std::vector<double> cells;
  std::string content;
};

double Attribute(const std::string& element, const char* name) {
  const std::regex pattern(std::string(" ") + name + "=\"([-0-9.e]+)\"");
  std::smatch match;
  if (!std::regex_search(element, match, pattern)) return std::nan("");
  return std::stod(match[1]);
}

std::vector<double> Numbers(const std::string& element, const char* name) {
  const std::regex pattern(std::string(" ") + name + "=\"([-0-9.e ]+)\"");
  std::smatch match;
  std::vector<double> numbers;
  if (!std::regex_search(element, match, pattern)) return numbers;
  std::istringstream list(match[1]);
  for (double v = 0; list >> v;) numbers.push_back(v);
  return numbers;
}

// A text stands at its transform's translation, sized in pixels that its
// transform's scale turns into drawing units (across the text, then up).
std::vector<DrawnText> TextsOf(const std::string& svg) {
  std::vector<DrawnText> texts;
  const std::regex element("<text([^>]*)>([^<]*)</text>");
  const std::regex place(
      "transform=\"translate\\(([-0-9.e]+) ([-0-9.e]+)\\).* scale\\(([0-9.e]+)(?: "
      "([0-9.e]+))?\\)\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element);
       it != std::sregex_iterator(); ++it) {
    const std::string attributes = (*it)[1];
    std::smatch match;
    if (!std::regex_search(attributes, match, place)) {
      ADD_FAILURE() << "a text without its place: " << attributes;
      continue;
    }
    const double across = std::stod(match[3]);
    const double up = match[4].matched ? std::stod(match[4]) : across;
    DrawnText text{std::stod(match[1]), -std::stod(match[2]),
                   Attribute(attributes, "font-size") * up, Numbers(attributes, "x"), (*it)[2]};
    for (double& cell : text.cells) cell *= across;
    texts.push_back(text);
  }
  return texts;
}

JwwGaibu::TJGdata Read(const fs::path& file) {
  JwwGaibu::TJGdata d;
  EXPECT_TRUE(d.OpenTempFile(file)) << file;
  return d;
}

// Reads a file given in UTF-8 (written with its byte-order mark).
JwwGaibu::TJGdata ReadText(const std::string& utf8) {
  TestSupport::TempFolder folder;
  TestSupport::WriteBytes(folder / "in.txt", "\xEF\xBB\xBF" + utf8);
  return Read(folder / "in.txt");
}

// The picture rounds its numbers to a hundredth of a pixel.
void ExpectClose(double got, double expected, const char* what, double pixel = 1) {
  EXPECT_NEAR(got, expected, pixel / 100 + std::fabs(expected) * 1e-9) << what;
}

void ExpectCells(const std::vector<double>& got, const std::vector<double>& expected,
                 double pixel = 1) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) ExpectClose(got[i], expected[i], "cell", pixel);
}

TEST(TextSize, HandMadeTextsAreDrawnAtTheirScale) {
  struct Row {
    const char* name;
    std::string file;
    double height;              // drawn, in drawing units
    std::vector<double> cells;  // where each character's cell starts along the text
    Box box;                    // where the whole text stands
  };
  constexpr const char* k100 =
      "hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100\r\n";
  const std::vector<Row> rows{
      // Four half-width characters 5 mm wide are 10 mm long; at 1:100 the
      // vector says 1000 and the height is 500.
      {"free size at 1:100",
       std::string(k100) + "cn0 5 5 0 2\r\nch 0 0 1000 0 \"ABCD\r\n",
       500,
       {0, 250, 500, 750},
       {0, 0, 1000, 500}},
      // Two full-width characters 4 mm wide with 1 mm between them are 9 mm:
      // the vector of 450 says 1:50, so the 3 mm height is 150 high.
      {"text kind, vector up",
       "hch 3 3 3 3 3 3 3 3 3 3\r\nhcw 4 4 4 4 4 4 4 4 4 4\r\n"
       "hcd 1 1 1 1 1 1 1 1 1 1\r\ncn3\r\nch 10 20 0 450 \"円周\r\n",
       150,
       {0, 250},
       {-140, 20, 10, 470}},
      // Without a vector the layer group's scale alone sizes the text.
      {"no vector",
       "hs 1 1 20 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg2\r\ncn0 2 3 0 1\r\n"
       "ch 0 0 0 0 \"ab\r\n",
       60,
       {0, 20},
       {0, 0, 40, 60}},
      // A dimension's value at 1:50: "100" is 7.5 mm of 5 mm characters.
      {"dimension value",
       "cn0 5 5 0 2\r\nmsg\r\n 0 0 1000 0\r\ncs 400 10 375 0 \"100\r\n",
       250,
       {0, 125, 250},
       {0, 0, 1000, 260}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const JwwGaibu::TJGdata d = ReadText(row.file);
    const std::vector<DrawnText> texts = TextsOf(JwcRender::RenderSvgText(d));
    ASSERT_EQ(texts.size(), 1u);
    ExpectClose(texts[0].fontSize, row.height, "height");
    ExpectCells(texts[0].cells, row.cells);
    const std::optional<Box> extent = JwcRender::ExtentOf(d);
    ASSERT_TRUE(extent);
    ExpectClose(extent->x1, row.box.x1, "left");
    ExpectClose(extent->y1, row.box.y1, "bottom");
    ExpectClose(extent->x2, row.box.x2, "right");
    ExpectClose(extent->y2, row.box.y2, "top");
  }
}

// Every text stands at its own height, however many heights there are.
TEST(TextSize, EveryHeightIsDrawnAsItIs) {
  // A line 10,000 long frames the picture: 11,000 units on 1024 pixels. The
  // texts, drawn at 1:1 without a vector, run from about 10 to 20 pixels.
  const double pixel = 11000.0 / 1024;
  std::string file = " 0 0 10000 0\r\n";
  std::vector<double> heights;
  for (int i = 0; i <= 200; ++i) {
    const double height = pixel * (10 + i * 0.05);
    heights.push_back(height);
    file += "cn0 " + std::to_string(height) + " " + std::to_string(height) + " 0 1\r\n";
    file += "ch " + std::to_string(i * 40) + " 0 0 0 \"A\r\n";
  }
  const JwwGaibu::TJGdata d = ReadText(file);
  const std::string svg = JwcRender::RenderSvgText(d);
  ASSERT_NE(svg.find("viewBox=\"-500 "), std::string::npos) << svg.substr(0, 300);
  const std::vector<DrawnText> texts = TextsOf(svg);
  ASSERT_EQ(texts.size(), heights.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectClose(texts[i].fontSize, std::stod(std::to_string(heights[i])), "height", pixel);
  }
}

class HostSampleTexts : public TestSupport::HostSamplesTest {};

// The coordinate file was drawn at 1:200: its free-size texts are 200 times
// their paper height, and every text is as long as its vector: its last cell
// ends there, full-width cells `mw` wide and half-width ones half that, with
// `md` between them, all at the vector's scale.
TEST_F(HostSampleTexts, StandAtTheHostsSize) {
  const JwwGaibu::TJGdata d =
      Read(TestSupport::HostSamplesFolder() / "host-coordinate-file-2.cp932.txt");
  const std::vector<DrawnText> texts = TextsOf(JwcRender::RenderSvgText(d));
  ASSERT_EQ(texts.size(), static_cast<std::size_t>(d.EntTextN));
  ASSERT_EQ(texts.size(), 43u);
  // The picture is about 107,000 units wide at 1024 pixels.
  const double pixel = 105;
  int freeSize = 0;
  for (int32_t i = 0; i < d.EntTextN; ++i) {
    const JwwGaibu::TJwwEntText& t = d.EntText[static_cast<std::size_t>(i)];
    SCOPED_TRACE(texts[static_cast<std::size_t>(i)].content);
    const DrawnText& drawn = texts[static_cast<std::size_t>(i)];
    double paper = 0, last = 0;
    for (char16_t c : t.st) {
      last = MyFunc::IsHalfWidthChar(c) ? t.mw / 2 : t.mw;
      paper += last + t.md;
    }
    paper -= t.md;
    const double scale = std::hypot(t.x2, t.y2) / paper;
    ASSERT_FALSE(drawn.cells.empty());
    ExpectClose(drawn.cells.front(), 0, "first cell", pixel);
    ExpectClose(drawn.cells.back() + last * scale, std::hypot(t.x2, t.y2), "length", pixel);
    ExpectClose(drawn.x, t.x1, "x", pixel);
    ExpectClose(drawn.y, t.y1, "y", pixel);
    if (t.cn == 0) {
      ExpectClose(drawn.fontSize, 200 * t.mh, "height", pixel);
      ++freeSize;
    }
  }
  EXPECT_EQ(freeSize, 21);
  // The longest text runs from x 13,120.55 over 56,000, past every line.
  const std::optional<Box> extent = JwcRender::ExtentOf(d);
  ASSERT_TRUE(extent);
  EXPECT_NEAR(extent->x2, 13120.5509998811 + 56000, 1e-6);
}

}  // namespace
