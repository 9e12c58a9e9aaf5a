// Attribute commands: the lines that set the host's current layer group,
// layer, colours, line type, width, text style and font, each written only
// when the host does not already hold the value; and the entity flags z1..z5.
//
// Common rule of the suppressed commands: a line is written when its
// must-send flag is set or the value differs from the one last written; after
// writing, the value is recorded and the flag cleared. When nothing is
// written, nothing changes.
#include "CommandLine.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "TextStyle.h"
#include "TransferFormat.h"

namespace JwwGaibu {

namespace {

namespace Keyword = Format::Keyword;
using Format::kSolidColourCode;
using Format::ZeroOutside;

// The mappings add to codes without an upper bound; the sum wraps around in
// 32 bits instead of overflowing.
int32_t AddWrapping(int32_t value, int32_t offset) {
  return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(offset));
}

std::u16string Keyed(std::u16string_view keyword, std::u16string_view value) {
  std::u16string line(keyword);
  line.append(value);
  return line;
}

// Decides the common rule for one attribute and records the value written.
template <typename T>
bool NeedsSending(bool& mustSend, T& lastSent, const T& value) {
  if (!mustSend && value == lastSent) return false;
  mustSend = false;
  lastSent = value;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Number mappings of the system's own colour and line-type numbering
// ---------------------------------------------------------------------------

int32_t TJGdata::ColCode(int32_t col) const {
  if (col <= 0) return CurCol;
  if (col <= 9) return col;
  return AddWrapping(col, 91);
}

int32_t TJGdata::LtpCode(int32_t ltp) const {
  if (ltp <= 0) return CurLtp;
  if (ltp <= 9) return ltp;
  if (ltp <= 18) return AddWrapping(ltp, 1);
  return AddWrapping(ltp, 12);
}

// ---------------------------------------------------------------------------
// Layer group and layer
// ---------------------------------------------------------------------------

void TJGdata::S_LGrp(int32_t lgrp) {
  if (!NeedsSending(w_FlgLGrp, w_LGrp, lgrp)) return;
  SendMem(Keyed(Keyword::kLayerGroup, MyFunc::IntToHexNum(lgrp)));
  // The host expects its layer to be re-stated after every layer-group line.
  w_FlgLay = true;
}

void TJGdata::S_Lay(int32_t lay) {
  if (!NeedsSending(w_FlgLay, w_Lay, lay)) return;
  SendMem(Keyed(Keyword::kLayer, MyFunc::IntToHexNum(lay)));
}

// ---------------------------------------------------------------------------
// Line colour, line type, width
// ---------------------------------------------------------------------------

void TJGdata::S_Col(int32_t col, int32_t mode) {
  if (mode == 1) col = ColCode(col);
  if (!NeedsSending(w_FlgCol, w_Col, col)) return;
  SendMem(Keyed(Keyword::kLineColour, MyFunc::IntToStrNum(col)));
  // A plain line colour replaces the solid colour's RGB value in the host.
  w_FlgSCol = false;
}

void TJGdata::S_Ltp(int32_t ltp, int32_t mode) {
  if (mode == 1) ltp = LtpCode(ltp);
  if (!NeedsSending(w_FlgLtp, w_Ltp, ltp)) return;
  SendMem(Keyed(Keyword::kLineType, MyFunc::IntToStrNum(ltp)));
}

void TJGdata::S_Wid(int32_t wid) {
  // A host that passed no width line does not read one back either.
  if (!WidF) return;
  if (wid == -1) wid = CurWid;
  wid = ZeroOutside(wid, 0, Format::kMaxWidth);
  if (!NeedsSending(w_FlgWid, w_Wid, wid)) return;
  SendMem(Keyed(Keyword::kLineWidth, MyFunc::IntToStrNum(wid)));
}

// ---------------------------------------------------------------------------
// Text style and font
// ---------------------------------------------------------------------------

void TJGdata::S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
  if (mode == 1) col = ColCode(col);
  const TextStyle style = OrHostTextKind(*this, {mjs, mw, mh, md, col});
  mjs = style.kind, mw = style.mw, mh = style.mh, md = style.md, col = style.col;
  const bool freeSizeChanged =
      mjs == 0 && (mw != w_MjsW || mh != w_MjsH || md != w_MjsD || col != w_MjsC);
  if (!w_FlgMjs && mjs == w_Mjs && !freeSizeChanged) return;

  if (mjs == 0) {
    CommandLine(Keyword::kFreeTextSize).Reals({mw, mh, md, static_cast<double>(col)}).SendTo(*this);
    w_MjsW = mw;
    w_MjsH = mh;
    w_MjsD = md;
    w_MjsC = col;
  } else {
    SendMem(Keyed(Keyword::kTextKind, MyFunc::IntToStrNum(mjs)));
  }
  w_Mjs = mjs;
  w_FlgMjs = false;
}

void TJGdata::S_Mbs(int32_t mbs) {
  mbs = ZeroOutside(mbs, 0, Format::kMaxBasePoint);
  if (!NeedsSending(w_FlgMbs, w_Mbs, mbs)) return;
  SendMem(Keyed(Keyword::kBasePoint, MyFunc::IntToStrNum(mbs)));
}

void TJGdata::S_Font(std::u16string_view fnt) {
  // A copy: `fnt` may be a line of the queue, which moves when it grows.
  std::u16string name(fnt.empty() || fnt == u"<>" ? std::u16string_view(CurFont) : fnt);
  if (!w_FlgFont && name == w_Font) return;
  SendMem(Keyed(Keyword::kFont, name));
  w_Font = std::move(name);
  w_FlgFont = false;
}

// S_Font for a record's font: the written name is kept by sharing the
// record's text, so the next text of the same font line is found equal by
// its pointer, without comparing a long name character by character.
void TJGdata::S_SharedFont(const SharedText& fnt) {
  const std::u16string_view name = fnt;
  if (name.empty() || name == u"<>") return S_Font(name);
  if (!w_FlgFont && fnt == w_Font) return;
  SendMem(Keyed(Keyword::kFont, name));
  w_Font = fnt;
  w_FlgFont = false;
}

// ---------------------------------------------------------------------------
// Point colour and solid colour
// ---------------------------------------------------------------------------

void TJGdata::S_PCol(int32_t col, int32_t mode) {
  if (mode == 1) col = ColCode(col);
  if (!NeedsSending(w_FlgPCol, w_PtCol, col)) return;
  SendMem(Keyed(Keyword::kPointColour, MyFunc::IntToStrNum(col)));
}

// The solid colour travels as line colour 10 with an RGB value, so it is
// re-sent whenever the host's line colour is something else.
void TJGdata::S_SCol(int32_t col) {
  col = ZeroOutside(col, 0, Format::kMaxSolidColour);
  if (!w_FlgCol && w_Col == kSolidColourCode && !w_FlgSCol && col == w_SlCol) return;
  CommandLine(Format::kSolidColourKeyword).Int(col).SendTo(*this);
  w_SlCol = col;
  w_FlgSCol = false;
  w_Col = kSolidColourCode;
  w_FlgCol = false;
}

void TJGdata::S_SColRGB(int32_t r, int32_t g, int32_t b) {
  const int32_t value = Format::SolidColourOf(r, g, b);
  if (!NeedsSending(w_FlgSCol, w_SlCol, value)) return;
  CommandLine(Format::kSolidColourKeyword).Int(value).SendTo(*this);
}

// ---------------------------------------------------------------------------
// Entity flags: never suppressed, they apply to the next entity only
// ---------------------------------------------------------------------------

void TJGdata::S_Attr(int32_t att) {
  const auto flag = [att](int32_t n) { return (att & Format::FlagBit(n)) != 0; };
  S_Attr(flag(1), flag(2), flag(3), flag(4), flag(5));
}

void TJGdata::S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5) {
  S_Attr(at1 != 0, at2 != 0, at3 != 0, at4 != 0, at5 != 0);
}

// z4 and z5 are alternatives for the host: z5 wins when both are set.
void TJGdata::S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5) {
  const auto send = [this](int32_t n) { SendMem(std::u16string(Format::FlagKeyword(n))); };
  if (at1) send(1);
  if (at2) send(2);
  if (at3) send(3);
  if (at4 && !at5) send(4);
  if (at5) send(5);
}

}  // namespace JwwGaibu
