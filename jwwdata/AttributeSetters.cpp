// Attribute setters for appended entities: they choose the working attributes
// that the appenders copy into each new record, and keep the display colours
// aCol and aSCol for a caller that draws what it appends. They write no
// command line and leave the must-send flags alone, so a later attribute
// command still compares against the value chosen here.
#include <array>

#include "JwwGaibu.h"
#include "MyFunc.h"
#include "TextStyle.h"
#include "TransferFormat.h"

namespace JwwGaibu {

namespace {

using Format::ZeroOutside;

// Display colours of the colour codes 1 to 9 and 101 to 116, the codes that
// ColCode gives for the colour numbers 1 to 25.
struct DisplayRgb {
  int32_t r, g, b;
};

constexpr std::array<DisplayRgb, 9> kBasicColors{{
    {0, 192, 192},    // 1
    {0, 0, 0},        // 2
    {0, 192, 0},      // 3
    {192, 192, 0},    // 4
    {192, 0, 192},    // 5
    {0, 0, 255},      // 6
    {0, 128, 128},    // 7
    {255, 0, 128},    // 8
    {255, 128, 255},  // 9
}};

constexpr int32_t kFirstExtendedCode = 101;
constexpr std::array<DisplayRgb, 16> kExtendedColors{{
    {0, 0, 0},        // 101
    {255, 0, 0},      // 102
    {0, 255, 0},      // 103
    {0, 0, 255},      // 104
    {255, 255, 0},    // 105
    {255, 0, 255},    // 106
    {0, 255, 255},    // 107
    {0, 0, 0},        // 108: shown black, not white
    {192, 0, 128},    // 109
    {192, 128, 64},   // 110
    {255, 128, 0},    // 111
    {128, 192, 128},  // 112
    {0, 128, 255},    // 113
    {128, 64, 255},   // 114
    {192, 192, 192},  // 115
    {128, 128, 128},  // 116
}};

bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

int32_t Pack(const DisplayRgb& c) { return MyFunc::PackRGB(c.r, c.g, c.b); }

}  // namespace

int32_t TJGdata::GetColorDisp(int32_t col) {
  constexpr auto kBasicCount = static_cast<int32_t>(kBasicColors.size());
  constexpr auto kExtendedCount = static_cast<int32_t>(kExtendedColors.size());
  if (InRange(col, 1, kBasicCount)) return Pack(kBasicColors[static_cast<std::size_t>(col - 1)]);
  if (InRange(col, kFirstExtendedCode, kFirstExtendedCode + kExtendedCount - 1))
    return Pack(kExtendedColors[static_cast<std::size_t>(col - kFirstExtendedCode)]);
  return 0;
}

void TJGdata::A_LGrp(int32_t lgrp) { w_LGrp = lgrp; }

void TJGdata::A_Lay(int32_t lay) { w_Lay = lay; }

void TJGdata::A_Col(int32_t col, int32_t mode) {
  if (mode == 1) col = ColCode(col);
  w_Col = col;
  aCol = GetColorDisp(col);
}

void TJGdata::A_Ltp(int32_t ltp, int32_t mode) {
  if (mode == 1) ltp = LtpCode(ltp);
  w_Ltp = ltp;
}

// Unlike S_Wid this stores the width whether or not the file carried widths:
// the entity keeps it, and the writer decides later whether to send it.
void TJGdata::A_Wid(int32_t wid) {
  if (wid == -1) wid = CurWid;
  w_Wid = ZeroOutside(wid, 0, Format::kMaxWidth);
}

void TJGdata::A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
  if (mode == 1) col = ColCode(col);
  // The host's free size comes with its own colour code, already mapped.
  const TextStyle style = OrHostTextKind(*this, {mjs, mw, mh, md, col});
  w_MjsW = style.mw;
  w_MjsH = style.mh;
  w_MjsD = style.md;
  w_MjsC = style.col;
  w_Mjs = style.kind;
  aCol = GetColorDisp(style.col);
}

void TJGdata::A_Mbs(int32_t mbs) { w_Mbs = ZeroOutside(mbs, 0, Format::kMaxBasePoint); }

void TJGdata::A_Font(std::u16string_view fnt) {
  const bool useCurrent = fnt.empty() || fnt == u"<>";
  w_Font = useCurrent ? CurFont : std::u16string(fnt);
}

void TJGdata::A_PCol(int32_t col, int32_t mode) {
  if (mode == 1) col = ColCode(col);
  w_PtCol = col;
  aCol = GetColorDisp(col);
}

// The solid colour is kept apart from w_Col: an appended solid carries both,
// the line colour in att.Col and this value in Color.
void TJGdata::A_SCol(int32_t col) {
  w_SlCol = ZeroOutside(col, 0, Format::kMaxSolidColour);
  aSCol = w_SlCol;
}

void TJGdata::A_SColRGB(int32_t r, int32_t g, int32_t b) {
  w_SlCol = Format::SolidColourOf(r, g, b);
  aSCol = w_SlCol;
}

// Bits 1, 2, 4, 8 and 16 stand for the flags "z1" to "z5". Flags 8 and 16
// never go together: 16 wins, as it does when S_Attr writes them.
void TJGdata::A_Attr(int32_t att) {
  int32_t flags = att & Format::kAllFlags;
  if ((flags & Format::kFlagZ5) != 0) flags &= ~Format::kFlagZ4;
  w_Attr = flags;
}

}  // namespace JwwGaibu
