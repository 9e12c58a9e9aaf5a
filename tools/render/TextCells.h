// A text laid out as the host lays it out: every character in a cell of its
// own along the text's direction, a full-width character as wide as the
// text kind's width, a half-width one half of it, the kind's spacing between
// cells. A glyph's em box fills the height of its cell and the full width
// of the kind, standing on the text's base line, so that no glyph reaches
// below the frame the host draws around a text. Every space keeps its cell.
// Both painters draw texts from this layout.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "JwwGaibu.h"
#include "TextGeometry.h"

namespace JwcRender {

// Where an em box's lower edge lies below a font's base line, as a share of
// its height: the stand-in fonts' descent, which their em boxes share with
// the host's usual fonts (880 above the base line, 120 below).
inline constexpr double kEmBoxDescent = 0.12;

struct TextCell {
  std::u16string_view chars;  // one character (a surrogate pair is one)
  double offset = 0;          // from the text's origin along its direction, drawing units
  double width = 0;           // drawing units
  bool space = false;         // draws no ink
};

struct TextLayout {
  TextFrame frame;
  double emWidth = 0;   // the em box across, drawing units: the kind's full width
  double emHeight = 0;  // the em box up, drawing units: the kind's height
  std::vector<TextCell> cells;

  // How far up from the frame's base line the glyphs' own base line lies.
  double BaseLine() const { return kEmBoxDescent * emHeight; }
};

// The cells of `text` in its frame. The cells view `text.st`, which must
// outlive the layout.
TextLayout LayOutText(const JwwGaibu::TJwwEntText& text, const TextFrame& frame);

// A font as a picture names it: the file's family (from "<ＭＳ ゴシック>", a
// trailing "/" for italic) and the family that stands in for it where the
// system lacks it, metric-compatible with it.
struct FontChoice {
  std::u16string family;  // the host's default font when the file names none
  std::string standIn;    // always one of the stand-ins below
  bool italic = false;
};

FontChoice FontOf(std::u16string_view font);

// The host's usual Japanese fonts and the IPA fonts (Debian's
// fonts-ipafont-gothic and fonts-ipafont-mincho) that stand in for them
// with the same widths: full-width glyphs an em wide, half-width ones half an
// em in the fixed-pitch ones. The first is the host's default font; a font
// named nowhere here gets its stand-in, so that half-width glyphs keep to
// their cells.
struct FontStandIn {
  std::u16string_view family;
  std::string_view standIn;
};
inline constexpr FontStandIn kFontStandIns[] = {
    {u"ＭＳ ゴシック", "IPAGothic"},    {u"MS Gothic", "IPAGothic"},
    {u"ＭＳ 明朝", "IPAMincho"},        {u"MS Mincho", "IPAMincho"},
    {u"ＭＳ Ｐゴシック", "IPAPGothic"}, {u"MS PGothic", "IPAPGothic"},
    {u"ＭＳ Ｐ明朝", "IPAPMincho"},     {u"MS PMincho", "IPAPMincho"},
};
inline constexpr std::string_view kDefaultStandIn = "IPAGothic";

}  // namespace JwcRender
