// PNG and PDF pictures: the file's name picks the format, and what is
// written decodes to a picture of the asked size with the drawing in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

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

  // The lowest and the highest column (or row) that holds a pixel other
  // than the white background; -1 for none.
  std::pair<int, int> InkSpan(bool rows) const {
    int lowest = -1, highest = -1;
    for (int y = 0; y < Height(); ++y) {
      for (int x = 0; x < Width(); ++x) {
        if (Pixel(x, y) == 0xFFFFFFFFu) continue;
        const int at = rows ? y : x;
        if (lowest < 0 || at < lowest) lowest = at;
        highest = std::max(highest, at);
      }
    }
    return {lowest, highest};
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

// A PNG's text spans the length the host draws it at, whatever the font's own
// width: four half-width characters 5 mm wide at 1:100 are 1,000 units long
// (the sans-serif font draws them about 1,400 long), two 10 mm wide ones are
// 1,000 as well (the font: about 600). The window of 2,000 units is 400
// pixels, so each text runs 200 pixels from pixel 100.
TEST_F(PictureCommandTest, PngTextsSpanTheirDrawnLength) {
  const auto inkOf = [this](const std::string& text, bool rows) {
    TestSupport::WriteBytes(
        folder / "text.txt",
        "hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100\r\n" + text);
    EXPECT_EQ(Run({folder / "text.txt", folder / "text.png", "--size", "400", "--window",
                   "-500,-500,1500,1500", "--margin", "0"}),
              ToolBoundary::kExitDone)
        << messages;
    const Decoded png(folder / "text.png");
    EXPECT_TRUE(png.Valid());
    return png.Valid() ? png.InkSpan(rows) : std::pair{-1, -1};
  };
  struct Row {
    const char* name;
    const char* text;
    bool upright;  // the vector points up: the text runs up the picture's rows
  };
  const Row rows[] = {
      {"characters as wide as high", "cn0 5 5 0 2\r\nch 0 0 1000 0 \"ABCD\r\n", false},
      {"wide characters", "cn0 10 5 0 2\r\nch 0 0 1000 0 \"ab\r\n", false},
      {"running up", "cn0 5 5 0 2\r\nch 0 0 0 1000 \"ABCD\r\n", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto [lowest, highest] = inkOf(row.text, row.upright);
    // The glyphs' side bearings, stretched with wide glyphs, leave up to ten
    // pixels at either end.
    EXPECT_NEAR(lowest, 100, 10);
    EXPECT_NEAR(highest, 300, 10);
  }
  // Leading spaces keep their room: the host starts the ink two cells of 50
  // pixels in. The font's spaces are narrower than its letters, which takes
  // the ink a little further left; collapsed, it would start at 100.
  const auto [lowest, highest] = inkOf("cn0 5 5 0 2\r\nch 0 0 1000 0 \"  AB\r\n", false);
  EXPECT_GT(lowest, 150);
  EXPECT_NEAR(highest, 300, 10);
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
