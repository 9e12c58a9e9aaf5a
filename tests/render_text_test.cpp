// Texts at the size the host draws them: the height, width and spacing of a
// text kind are paper millimetres, drawn at the scale of the text, and the
// text's vector holds its drawn length and direction. Every expected size
// here is worked out from the file's numbers, not taken from the renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "DrawingExtent.h"
#include "JwwGaibu.h"
#include "SvgRenderer.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using JwcRender::Box;

// What the picture says of one text element.
struct DrawnText {
  double x = 0, y = 0, fontSize = 0, length = 0;
  std::string content;
};

double Attribute(const std::string& element, const char* name) {
  const std::regex pattern(std::string(" ") + name + "=\"([-0-9.e]+)\"");
  std::smatch match;
  if (!std::regex_search(element, match, pattern)) return std::nan("");
  return std::stod(match[1]);
}

// A text stands at its transform's translation, sized in pixels that its
// transform's scale turns into drawing units.
std::vector<DrawnText> TextsOf(const std::string& svg) {
  std::vector<DrawnText> texts;
  const std::regex element("<text([^>]*)>([^<]*)</text>");
  const std::regex place(
      "transform=\"translate\\(([-0-9.e]+) ([-0-9.e]+)\\).* scale\\(([0-9.e]+)\\)\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element);
       it != std::sregex_iterator(); ++it) {
    const std::string attributes = (*it)[1];
    std::smatch match;
    if (!std::regex_search(attributes, match, place)) {
      ADD_FAILURE() << "a text without its place: " << attributes;
      continue;
    }
    const double scale = std::stod(match[3]);
    texts.push_back({std::stod(match[1]), -std::stod(match[2]),
                     Attribute(attributes, "font-size") * scale,
                     Attribute(attributes, "textLength") * scale, (*it)[2]});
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

// Font sizes stand on a ladder of 32 steps to each doubling, a step at least
// a quarter pixel: within a 64th of the height or an eighth of a pixel.
void ExpectHeight(double got, double expected, double pixel = 1) {
  EXPECT_NEAR(got, expected, std::max(std::fabs(expected) / 64, pixel / 8) + pixel / 100)
      << "height";
}

TEST(TextSize, HandMadeTextsAreDrawnAtTheirScale) {
  struct Row {
    const char* name;
    std::string file;
    double height, length;  // drawn, in drawing units
    Box box;                // where the whole text stands
  };
  constexpr const char* k100 =
      "hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100\r\n";
  const std::vector<Row> rows{
      // Four half-width characters 5 mm wide are 10 mm long; at 1:100 the
      // vector says 1000 and the height is 500.
      {"free size at 1:100",
       std::string(k100) + "cn0 5 5 0 2\r\nch 0 0 1000 0 \"ABCD\r\n",
       500,
       1000,
       {0, 0, 1000, 500}},
      // Two full-width characters 4 mm wide with 1 mm between them are 9 mm:
      // the vector of 450 says 1:50, so the 3 mm height is 150 high.
      {"text kind, vector up",
       "hch 3 3 3 3 3 3 3 3 3 3\r\nhcw 4 4 4 4 4 4 4 4 4 4\r\n"
       "hcd 1 1 1 1 1 1 1 1 1 1\r\ncn3\r\nch 10 20 0 450 \"円周\r\n",
       150,
       450,
       {-140, 20, 10, 470}},
      // Without a vector the layer group's scale alone sizes the text.
      {"no vector",
       "hs 1 1 20 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg2\r\ncn0 2 3 0 1\r\n"
       "ch 0 0 0 0 \"ab\r\n",
       60,
       40,
       {0, 0, 40, 60}},
      // A dimension's value at 1:50: "100" is 7.5 mm of 5 mm characters.
      {"dimension value",
       "cn0 5 5 0 2\r\nmsg\r\n 0 0 1000 0\r\ncs 400 10 375 0 \"100\r\n",
       250,
       375,
       {0, 0, 1000, 260}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const JwwGaibu::TJGdata d = ReadText(row.file);
    const std::vector<DrawnText> texts = TextsOf(JwcRender::RenderSvgText(d));
    ASSERT_EQ(texts.size(), 1u);
    ExpectHeight(texts[0].fontSize, row.height);
    ExpectClose(texts[0].length, row.length, "length");
    const std::optional<Box> extent = JwcRender::ExtentOf(d);
    ASSERT_TRUE(extent);
    ExpectClose(extent->x1, row.box.x1, "left");
    ExpectClose(extent->y1, row.box.y1, "bottom");
    ExpectClose(extent->x2, row.box.x2, "right");
    ExpectClose(extent->y2, row.box.y2, "top");
  }
}

// A text engine prepares a font for every distinct size (librsvg took twenty
// minutes over 10,000 texts of as many sizes), so that texts of nearby
// heights share a few sizes; each still stands at its height.
TEST(TextSize, NearbyHeightsShareAFewFontSizes) {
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
  std::set<double> sizes;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectHeight(texts[i].fontSize, std::stod(std::to_string(heights[i])), pixel);
    sizes.insert(texts[i].fontSize);
  }
  EXPECT_LE(sizes.size(), 40u);
}

class HostSampleTexts : public TestSupport::HostSamplesTest {};

// The coordinate file was drawn at 1:200: its free-size texts are 200 times
// their paper height, and every text is as long as its vector.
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
    ExpectClose(drawn.length, std::hypot(t.x2, t.y2), "length", pixel);
    ExpectClose(drawn.x, t.x1, "x", pixel);
    ExpectClose(drawn.y, t.y1, "y", pixel);
    if (t.cn == 0) {
      ExpectHeight(drawn.fontSize, 200 * t.mh, pixel);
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
