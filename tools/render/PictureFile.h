// The picture's file format, chosen by the output file's name: SVG as the
// renderer writes it, or PNG and PDF drawn from that SVG through librsvg
// onto a cairo surface (where the build has them; Windows builds write SVG
// only).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace JwcRender {

enum class PictureFormat { Svg, Png, Pdf };

// ".png" and ".pdf" (in any case) name PNG and PDF; every other name SVG.
PictureFormat FormatOf(const std::filesystem::path& out);

// Whether this build can write the format.
bool CanWrite(PictureFormat format);

// Draws the SVG picture `svg` into the file `out` as PNG (one pixel per SVG
// pixel, on the picture's own background) or PDF. `dotsPerInch`, when the
// picture has a size on paper, is its resolution there: a PNG says so (its
// pHYs chunk), and a PDF page takes that many pixels to the inch (96
// otherwise). Returns why it failed, nothing on success.
std::optional<std::string> WritePicture(std::string_view svg, PictureFormat format,
                                        const std::filesystem::path& out,
                                        std::optional<double> dotsPerInch = std::nullopt);

}  // namespace JwcRender
