// The picture's file format, chosen by the output file's name: SVG as the
// renderer writes it, or PNG and PDF painted with cairo (where the build has
// cairo and pango; Windows builds write SVG only).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "JwwGaibu.h"
#include "PictureLayout.h"

namespace JwcRender {

enum class PictureFormat { Svg, Png, Pdf };

// ".png" and ".pdf" (in any case) name PNG and PDF; every other name SVG.
PictureFormat FormatOf(const std::filesystem::path& out);

// Whether this build can write the format.
bool CanWrite(PictureFormat format);

// Paints the picture of `d` into the file `out` as PNG (one pixel per pixel
// of the picture, on its own background) or PDF. With --dpi the picture has
// a size on paper: a PNG says its resolution (its pHYs chunk), and a PDF page
// is as large as on paper; otherwise a PDF page takes 96 pixels to the inch.
// Returns why it failed, nothing on success, when it filled `counts`.
std::optional<std::string> WritePicture(const JwwGaibu::TJGdata& d, const PictureLayout& layout,
                                        PictureFormat format, const std::filesystem::path& out,
                                        RenderCounts& counts, const ProgressSink& progress = {});

}  // namespace JwcRender
