#include "TextMeasure.h"

#ifdef SE2ARC_HAVE_CAIRO
#include <pango/pangocairo.h>

#include <memory>

#include "GObjectPtr.h"
#endif

namespace JwcRender {

#ifdef SE2ARC_HAVE_CAIRO

namespace {

struct FontFree {
  void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};
struct OptionsFree {
  void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};
struct AttributesFree {
  void operator()(PangoAttrList* list) const { pango_attr_list_unref(list); }
};

// A pango context set up as librsvg sets up its own: pangocairo's shared
// font map, unhinted metrics, glyphs placed to fractions of a pixel, and 72
// to the inch, so that a font's size in points is its size in pixels.
class PangoMeasure {
 public:
  PangoMeasure()
      : context_(pango_font_map_create_context(pango_cairo_font_map_get_default())),
        layout_(pango_layout_new(context_.get())) {
    const std::unique_ptr<cairo_font_options_t, OptionsFree> options(cairo_font_options_create());
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context_.get(), options.get());
    pango_cairo_context_set_resolution(context_.get(), 72);
    pango_context_set_round_glyph_positions(context_.get(), false);
    pango_layout_context_changed(layout_.get());
  }

  TextAdvance operator()(std::string_view utf8, const TextFont& font) {
    const std::unique_ptr<PangoFontDescription, FontFree> description(pango_font_description_new());
    pango_font_description_set_family(description.get(), font.families.c_str());
    pango_font_description_set_style(description.get(),
                                     font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_size(description.get(),
                                    static_cast<int>(font.pixels * PANGO_SCALE + 0.5));
    pango_layout_set_font_description(layout_.get(), description.get());
    pango_layout_set_text(layout_.get(), utf8.data(), static_cast<int>(utf8.size()));
    const double width = Width(0);
    // The spacing a layout adds depends on how it splits the text into
    // characters; a probe of one pixel measures it.
    return {width, Width(1) - width};
  }

 private:
  double Width(int spacingPixels) {
    const std::unique_ptr<PangoAttrList, AttributesFree> attributes(pango_attr_list_new());
    pango_attr_list_insert(attributes.get(),
                           pango_attr_letter_spacing_new(spacingPixels * PANGO_SCALE));
    pango_layout_set_attributes(layout_.get(), attributes.get());
    PangoRectangle logical{};
    pango_layout_get_extents(layout_.get(), nullptr, &logical);
    return static_cast<double>(logical.width) / PANGO_SCALE;
  }

  ObjectPtr<PangoContext> context_;
  ObjectPtr<PangoLayout> layout_;
};

}  // namespace

TextMeasure LibrsvgTextMeasure() {
  auto measure = std::make_shared<PangoMeasure>();
  return [measure](std::string_view utf8, const TextFont& font) { return (*measure)(utf8, font); };
}

#else

TextMeasure LibrsvgTextMeasure() { return {}; }

#endif

}  // namespace JwcRender
