// Paints a picture onto a cairo context, for PNG and PDF files: the
// primitives the frontend (PictureWalk.h) resolves for the SVG picture too,
// drawn directly. Only for builds with cairo and pango.
#pragma once

#include <cairo.h>

#include "JwwGaibu.h"
#include "PictureLayout.h"

namespace JwcRender {

// Paints the whole picture of `layout` onto `cr`, whose user space is the
// picture's pixels. `selectableText` keeps each character's text with its
// glyphs (for PDF, where a reader can then select and search it).
RenderCounts PaintPicture(const JwwGaibu::TJGdata& d, const PictureLayout& layout, cairo_t* cr,
                          bool selectableText, const ProgressSink& progress = {});

}  // namespace JwcRender
