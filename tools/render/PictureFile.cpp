/*
 * Chooses a picture format from the file name and, where cairo is built in, paints PNG and PDF
 * files. Both go through one painting call on a cairo context that takes pixel units: an image
 * surface is then encoded in memory and saved, while a PDF surface writes to its file by itself.
 * Failures come back as text at each stage. Without cairo, WritePicture returns a fixed message
 * and CanWrite accepts SVG alone.
 */
#include "PictureFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>

#ifdef SE2ARC_HAVE_CAIRO
#include <cairo-pdf.h>
#include <cairo.h>
#include <zlib.h>

#include "CairoPainter.h"
#endif

namespace JwcRender {

PictureFormat FormatOf(const std::filesystem::path& out) {
  std::string extension = out.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".png") return PictureFormat::Png;
  if (extension == ".pdf") return PictureFormat::Pdf;
  return PictureFormat::Svg;
}

#ifdef SE2ARC_HAVE_CAIRO

bool CanWrite(PictureFormat) { return true; }

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kScreenPixelsPerInch = 96;
constexpr double kMetresPerInch = 0.0254;

struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using Context = std::unique_ptr<cairo_t, ContextFree>;

// Highest byte first, the order PNG uses for its integers: 9 becomes 0, 0, 0, 9.
void AppendWord(std::string& out, uint32_t word) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((word >> shift) & 0xFF);
}

// A PNG file with a pHYs chunk after its header: its resolution in pixels to
// the metre, the same across and down. cairo writes none.
std::string WithResolution(const std::string& png, double dotsPerInch) {
  constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 13 + 4;  // signature, then IHDR
  // The type of the first chunk sits after the 8-byte signature and the 4-byte length, at 12. Data
  // without that header is returned unchanged.
  if (png.size() < kHeaderEnd || png.compare(12, 4, "IHDR") != 0) return png;
  // 300 dots to the inch is 300 / 0.0254 = 11811.02, stored as 11811.
  const auto perMetre = static_cast<uint32_t>(std::lround(dotsPerInch / kMetresPerInch));
  std::string chunk = "pHYs";
  AppendWord(chunk, perMetre);
  AppendWord(chunk, perMetre);
  chunk += '\1';  // the unit: the metre
  const auto* bytes = reinterpret_cast<const Bytef*>(chunk.data());
  // The checksum covers the chunk's type and data but not its length, so it is taken before the
  // length is written.
  const auto crc = static_cast<uint32_t>(crc32(0, bytes, static_cast<uInt>(chunk.size())));
  std::string out = png.substr(0, kHeaderEnd);
  // The length counts the data alone: 13 bytes less the 4 of the type name leave 9.
  AppendWord(out, static_cast<uint32_t>(chunk.size() - 4));
  out += chunk;
  AppendWord(out, crc);
  out.append(png, kHeaderEnd);
  return out;
}

// The closure is the string that WritePng passes; cairo may call this many times for one image.
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The image as a PNG file, with its resolution when it has one.
std::optional<std::string> WritePng(cairo_surface_t* image, const std::filesystem::path& out,
                                    std::optional<double> dotsPerInch) {
  // Encoding into memory lets the resolution chunk be inserted, and a failed encoding returns
  // before the output file is opened.
  std::string png;
  const cairo_status_t status = cairo_surface_write_to_png_stream(image, AppendToString, &png);
  if (status != CAIRO_STATUS_SUCCESS) return std::string(cairo_status_to_string(status));
  if (dotsPerInch) png = WithResolution(png, *dotsPerInch);
  std::ofstream file(out, std::ios::binary);
  file.write(png.data(), static_cast<std::streamsize>(png.size()));
  // Closing flushes the buffer, so the test after it also catches a write that fails only at the
  // end.
  file.close();
  if (!file) return std::string("the file cannot be written");
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WritePicture(const JwwGaibu::TJGdata& d, const PictureLayout& layout,
                                        PictureFormat format, const std::filesystem::path& out,
                                        RenderCounts& counts, const ProgressSink& progress) {
  const RenderOptions& options = layout.Options();
  const PictureView& view = layout.View();
  // Whole pixels, since an image surface has integer sides; the PDF page is computed from the same
  // rounded size.
  const double width = std::round(view.WidthPixels());
  const double height = std::round(view.HeightPixels());
  // 72 / 96 = 0.75 points without a resolution, so 1024 pixels make 768 points; at 300 dots to the
  // inch a pixel is 0.24 points.
  const double pointsPerPixel = kPointsPerInch / options.dotsPerInch.value_or(kScreenPixelsPerInch);
  const std::string name = out.string();
  Surface surface(
      format == PictureFormat::Pdf
          ? cairo_pdf_surface_create(name.c_str(), width * pointsPerPixel, height * pointsPerPixel)
          : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                       static_cast<int>(height)));
  // cairo reports a failed creation through the surface's status, not by a null pointer.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    return std::string(cairo_status_to_string(cairo_surface_status(surface.get())));
  }
  {
    // The inner block destroys the context before the surface is encoded or finished.
    const Context context(cairo_create(surface.get()));
    if (format == PictureFormat::Pdf) cairo_scale(context.get(), pointsPerPixel, pointsPerPixel);
    counts = PaintPicture(d, layout, context.get(), format == PictureFormat::Pdf, progress);
    // A cairo context keeps its first error, so one check after painting covers all the drawing
    // calls.
    const cairo_status_t status = cairo_status(context.get());
    if (status != CAIRO_STATUS_SUCCESS) return std::string(cairo_status_to_string(status));
  }
  if (format == PictureFormat::Png) return WritePng(surface.get(), out, options.dotsPerInch);
  // Finishing writes out the rest of the PDF, so the status is read afterwards to catch errors in
  // that output too.
  cairo_surface_finish(surface.get());
  const cairo_status_t status = cairo_surface_status(surface.get());
  if (status != CAIRO_STATUS_SUCCESS) return std::string(cairo_status_to_string(status));
  return std::nullopt;
}

#else

bool CanWrite(PictureFormat format) { return format == PictureFormat::Svg; }

// Fails for every format, SVG included, and leaves the counts untouched.
std::optional<std::string> WritePicture(const JwwGaibu::TJGdata&, const PictureLayout&,
                                        PictureFormat, const std::filesystem::path&, RenderCounts&,
                                        const ProgressSink&) {
  return std::string("this build writes SVG pictures only");
}

#endif

}  // namespace JwcRender
