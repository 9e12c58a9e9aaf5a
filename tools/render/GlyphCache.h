// The glyphs of a picture's characters, found once for each font and
// character: the font that has the character (the file's font, else the
// font that stands in for it through fontconfig, else any font that has
// it), the glyph and its advance. Only for builds with cairo and pango.
#pragma once

#include <cairo.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TextCells.h"

namespace JwcRender {

struct CellGlyphs {
  cairo_font_face_t* face = nullptr;  // owned by the cache; none for no glyph
  std::vector<cairo_glyph_t> glyphs;  // placed in em units from the character's origin
  double advance = 0;                 // em units
};

class GlyphCache {
 public:
  GlyphCache();
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  const CellGlyphs& Find(const FontChoice& font, std::u16string_view character);

 private:
  struct Pango;
  std::unique_ptr<Pango> pango_;
  std::map<std::string, CellGlyphs> cells_;  // by font and character
  std::vector<cairo_font_face_t*> faces_;    // one reference each
};

// The fontconfig rules that let the IPA fonts stand in for the host's fonts.
std::string StandInRules();

}  // namespace JwcRender
