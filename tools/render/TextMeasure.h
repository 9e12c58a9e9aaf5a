// How wide a text engine lays a text out. librsvg, which draws our PNG and
// PDF pictures, ignores SVG's textLength, so that texts meant for it carry
// their stretch in their transform or their letter spacing instead, worked
// out from the width that librsvg's own layout (pango) gives them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace JwcRender {

struct TextFont {
  // The CSS family list as the picture names it ("ＭＳ 明朝,sans-serif").
  std::string families;
  bool italic = false;
  double pixels = 0;  // font size
};

struct TextAdvance {
  double width = 0;  // pixels from the text's start to its end, unspaced
  // How many times the layout adds the letter spacing: each pixel of
  // spacing makes the text this many pixels longer.
  double spacings = 0;
};

// Lays out `utf8` in `font`; a width of 0 when it has none.
using TextMeasure = std::function<TextAdvance(std::string_view utf8, const TextFont& font)>;

// Texts as librsvg lays them out; empty where this build has no librsvg.
TextMeasure LibrsvgTextMeasure();

}  // namespace JwcRender
