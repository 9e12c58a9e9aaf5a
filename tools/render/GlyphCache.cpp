/*
 * Finds the glyphs that draw a character in a font and keeps them for the next time. Find builds a
 * key from the font families, the slant and the character; on a miss it has pango lay the
 * character out at one fixed size and stores the result in em units, so that one entry serves
 * every text size. The layout and the map are shared by all calls and changed without a lock, so
 * one cache must not be used by two threads at once.
 */
#include "GlyphCache.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>

#include "GObjectPtr.h"
#include "MyFunc.h"

namespace JwcRender {

namespace {

// Glyphs are looked up at this size and scaled to every text's size.
constexpr double kLookupPixels = 256;

struct FontFree {
  void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};
struct OptionsFree {
  void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};

// fontconfig reads the rules once; every font map made after that uses them.
void LoadStandInRules() {
  static const bool loaded = [] {
    FcConfig* config = FcConfigGetCurrent();
    const std::string rules = StandInRules();
    return FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules.c_str()),
                                          FcFalse) == FcTrue;
  }();
  (void)loaded;  // without the rules, fontconfig's own fallback stands in
}

}  // namespace

std::string StandInRules() {
  std::string rules =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
  // The names go into the XML as they are, so the table must hold none with & or <.
  for (const FontStandIn& s : kFontStandIns) {
    rules += "  <alias binding=\"same\"><family>" + MyFunc::ToUtf8(s.family) +
             "</family><accept><family>" + std::string(s.standIn) + "</family></accept></alias>\n";
  }
  return rules + "</fontconfig>\n";
}

// A pango context that lays out unhinted glyphs at fractions of a pixel.
struct GlyphCache::Pango {
  Pango() {
    LoadStandInRules();
    map.reset(pango_cairo_font_map_new());
    context.reset(pango_font_map_create_context(map.get()));
    const std::unique_ptr<cairo_font_options_t, OptionsFree> options(cairo_font_options_create());
    // Hinting would fit shapes and advances to the pixel grid of the lookup size, and these errors
    // would show once the glyphs are scaled to another size.
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context.get(), options.get());
    pango_context_set_round_glyph_positions(context.get(), false);
    layout.reset(pango_layout_new(context.get()));
  }
  ObjectPtr<PangoFontMap> map;
  ObjectPtr<PangoContext> context;
  ObjectPtr<PangoLayout> layout;
};

GlyphCache::GlyphCache() : pango_(std::make_unique<Pango>()) {}

GlyphCache::~GlyphCache() {
  // Gives back the one reference held for each distinct face; the pointers in the cells hold none
  // of their own.
  for (cairo_font_face_t* face : faces_) cairo_font_face_destroy(face);
}

const CellGlyphs& GlyphCache::Find(const FontChoice& font, std::u16string_view character) {
  // The file's family first, the host's default font for a family that no
  // system has; fontconfig's rules put each stand-in after its family.
  std::string families = MyFunc::ToUtf8(font.family);
  // Keeps the default family from being listed twice when it is the font asked for.
  if (font.family != kFontStandIns[0].family) {
    families.push_back(',');
    MyFunc::AppendUtf8(families, kFontStandIns[0].family);
  }
  const std::string utf8 = MyFunc::ToUtf8(character);
  std::string key = families + (font.italic ? "/i:" : ":") + utf8;
  const auto found = cells_.find(key);
  if (found != cells_.end()) return found->second;

  CellGlyphs cell;
  const std::unique_ptr<PangoFontDescription, FontFree> description(pango_font_description_new());
  pango_font_description_set_family(description.get(), families.c_str());
  pango_font_description_set_style(description.get(),
                                   font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_font_description_set_absolute_size(description.get(), kLookupPixels * PANGO_SCALE);
  PangoLayout* layout = pango_->layout.get();
  pango_layout_set_font_description(layout, description.get());
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  double x = 0;
  for (GSList* run = line != nullptr ? line->runs : nullptr; run != nullptr; run = run->next) {
    const auto* item = static_cast<PangoGlyphItem*>(run->data);
    cairo_scaled_font_t* scaled =
        pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(item->item->analysis.font));
    if (scaled == nullptr) continue;
    cairo_font_face_t* face = cairo_scaled_font_get_font_face(scaled);
    // A cell has room for one face, that of the first run with a scaled font. Glyphs of later runs
    // in another face are left out, since their numbers mean nothing in this one, but their
    // advance still counts.
    if (cell.face == nullptr) {
      cell.face = face;
      // The face is only borrowed from the scaled font, so a reference keeps it alive after the
      // layout moves on to another text. Many cells share a face, and the search limits this to
      // one reference each.
      if (std::find(faces_.begin(), faces_.end(), face) == faces_.end()) {
        faces_.push_back(cairo_font_face_reference(face));
      }
    }
    for (int g = 0; g < item->glyphs->num_glyphs; ++g) {
      const PangoGlyphInfo& info = item->glyphs->glyphs[g];
      // Pango counts in 1/1024 of a pixel: a width of 262144 is 256 pixels, which the division by
      // kLookupPixels turns into 1 em.
      const double advance = static_cast<double>(info.geometry.width) / PANGO_SCALE;
      // A character no font has draws nothing (pango would draw its code).
      if ((info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) == 0 && face == cell.face) {
        cell.glyphs.push_back(
            {info.glyph,
             (x + static_cast<double>(info.geometry.x_offset) / PANGO_SCALE) / kLookupPixels,
             static_cast<double>(info.geometry.y_offset) / PANGO_SCALE / kLookupPixels});
      }
      x += advance;
    }
  }
  cell.advance = x / kLookupPixels;
  // Entries of a std::map stay where they are when others are added, so the returned reference
  // remains valid as long as the cache.
  return cells_.emplace(std::move(key), std::move(cell)).first->second;
}

}  // namespace JwcRender
