// The length the host gives a text's vector: the drawn length of its
// characters at the layer group's scale.
#include "JwwGaibu.h"
#include "MyFunc.h"

namespace JwwGaibu {

namespace {

// A character's share of the character width: a half-width character is half
// as wide as a full-width one.
constexpr double kHalfWidth = 0.5;

}  // namespace

double TextVectorLength(std::u16string_view text, double width, double spacing, double scale) {
  double widths = 0;
  int32_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // A surrogate pair is one full-width character.
    if (MyFunc::SurrogateKind(unit) == 1 && i + 1 < text.size() &&
        MyFunc::SurrogateKind(text[i + 1]) == 2)
      ++i;
    widths += MyFunc::IsHalfWidthChar(unit) ? kHalfWidth : 1.0;
    ++characters;
  }
  if (characters == 0) return 0;
  return (widths * width + (characters - 1) * spacing) * scale;
}

double TextVectorLength(const TJGdata& d, const TJwwEntText& text) {
  const std::size_t group = static_cast<std::size_t>(text.att.LGrp);
  const double scale = group < d.LGrpScale.size() ? d.LGrpScale[group] : 1.0;
  return TextVectorLength(text.st, text.mw, text.md, scale);
}

}  // namespace JwwGaibu
