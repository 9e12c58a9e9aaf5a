#include "TextCells.h"

#include <algorithm>

#include "MyFunc.h"

namespace JwcRender {

namespace {

bool HighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool LowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool Space(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u3000'; }

}  // namespace

TextLayout LayOutText(const JwwGaibu::TJwwEntText& text, const TextFrame& frame) {
  TextLayout layout;
  layout.frame = frame;
  // The frame's scale turns paper millimetres into drawing units along the
  // text and across it alike.
  const double unit = frame.scale;
  layout.emWidth = text.mw * unit;
  layout.emHeight = frame.height;
  const std::u16string_view s = text.st;
  double offset = 0;
  for (std::size_t i = 0; i < s.size();) {
    // A surrogate without its partner fails this test and takes a one-unit cell, so the loop still
    // advances.
    const bool pair = i + 1 < s.size() && HighSurrogate(s[i]) && LowSurrogate(s[i + 1]);
    const std::size_t size = pair ? 2 : 1;
    const bool half = !pair && MyFunc::IsHalfWidthChar(s[i]);
    const double width = (half ? text.mw / 2 : text.mw) * unit;
    layout.cells.push_back({s.substr(i, size), offset, width, !pair && Space(s[i])});
    // With mw 4, md 1 and scale 2, a full-width cell is 8 wide and the next starts 10 further on;
    // a half-width one is 4 wide, the next 6 on.
    offset += width + text.md * unit;
    i += size;
  }
  return layout;
}

FontChoice FontOf(std::u16string_view font) {
  FontChoice choice;
  // The slash must go before the brackets are tested, since in "<A>/" it hides the closing ">".
  choice.italic = font.ends_with(u'/');
  if (choice.italic) font.remove_suffix(1);
  if (font.starts_with(u'<') && font.ends_with(u'>') && font.size() >= 2)
    font = font.substr(1, font.size() - 2);
  for (char16_t c : font) {
    if (c != u'"' && c != u'\'' && c != u'\\') choice.family += c;  // they would end the name
  }
  // A text without a font is drawn in the host's default font.
  if (MyFunc::RemoveSpaces(choice.family).empty()) choice.family = kFontStandIns[0].family;
  // The match is exact, so it needs the name already stripped and defaulted.
  const auto* found =
      std::find_if(std::begin(kFontStandIns), std::end(kFontStandIns),
                   [&choice](const FontStandIn& s) { return s.family == choice.family; });
  choice.standIn = std::string(found != std::end(kFontStandIns) ? found->standIn : kDefaultStandIn);
  return choice;
}

}  // namespace JwcRender
