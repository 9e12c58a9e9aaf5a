// PNG and PDF pictures: the file's name picks the format, and what is
// written decodes to a picture of the asked size with the drawing in it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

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
TEST_F(PictureCommandTest, PngDecodesToThePictureOfTheAskedSize) {
  ASSERT_EQ(Run({folder / "in.txt", folder / "out.png", "--size", "220"}), JwcRender::kCommandDone)
      << messages;
  cairo_surface_t* png = cairo_image_surface_create_from_png((folder / "out.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 220);
  EXPECT_EQ(cairo_image_surface_get_height(png), 220);
  const auto pixel = [png](int x, int y) {
    const unsigned char* row =
        cairo_image_surface_get_data(png) + y * cairo_image_surface_get_stride(png);
    uint32_t argb = 0;
    std::memcpy(&argb, row + 4 * x, 4);
    return argb;
  };
  EXPECT_EQ(pixel(110, 110), 0xFFFF0000u);  // inside the square
  EXPECT_EQ(pixel(15, 205), 0xFFFF0000u);
  EXPECT_EQ(pixel(3, 3), 0xFFFFFFFFu);  // the margin
  EXPECT_EQ(pixel(215, 110), 0xFFFFFFFFu);
  cairo_surface_destroy(png);
}
#endif

TEST_F(PictureCommandTest, PdfIsOnePageOfThePicturesSize) {
  ASSERT_EQ(Run({folder / "in.txt", folder / "out.pdf", "--size", "220"}), JwcRender::kCommandDone)
      << messages;
  const std::string pdf = TestSupport::ReadBytes(folder / "out.pdf");
  EXPECT_TRUE(pdf.starts_with("%PDF-")) << pdf.substr(0, 20);
  // 220 pixels at 96 to the inch are 165 points.
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 165 165 ]"), std::string::npos);
  EXPECT_NE(pdf.find("/Count 1\n"), std::string::npos);
}

TEST_F(PictureCommandTest, AnUnwritablePictureFails) {
  EXPECT_EQ(Run({folder / "in.txt", folder / "no" / "such.png"}), JwcRender::kCommandFailed);
  EXPECT_NE(messages.find("cannot be written"), std::string::npos);
}

}  // namespace
