// Paints a picture onto a cairo context, for PNG and PDF files: the same
// layout as the SVG picture (PictureWalk, PictureStyle, TextCells), drawn
// directly. Only for builds with cairo and pango.
#pragma once

#include <cairo.h>

#include "JwwGaibu.h"
#include "PictureOptions.h"

namespace JwcRender {

// Paints the whole picture of `view` onto `cr`, whose user space is the
// picture's pixels. `selectableText` keeps each character's text with its
// glyphs (for PDF, where a reader can then select and search it).
RenderCounts PaintPicture(const JwwGaibu::TJGdata& d, const RenderOptions& options,
                          const PictureView& view, cairo_t* cr, bool selectableText,
                          const ProgressSink& progress = {});

}  // namespace JwcRender
