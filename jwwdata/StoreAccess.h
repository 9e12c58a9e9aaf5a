// The library's own way into the private parts of TJGdata, which the public
// header keeps out of sight: the reader's rule table (Reader.cpp) and, for
// the unit tests, the working attribute fields, the number mappings and the
// re-emission's per-entry steps. Never installed.
#pragma once

#include <cstdint>
#include <string_view>

#include "JwwGaibu.h"

namespace JwwGaibu {

template <typename Char>
class BasicLineTokens;  // the tokens of one line of the transfer file

class StoreAccess {
 public:
  explicit StoreAccess(TJGdata& store) : store_(store) {}

  // One line of the transfer file into the store: as text, or as the bytes
  // of an all-ASCII line, the two forms in which the file reader hands
  // lines over (Reader.cpp).
  void ParseLine(std::u16string_view line);
  void ParseLine(std::string_view asciiLine);

#define SE2ARC_FIELD(name) \
  auto& name() { return store_.name; }
  SE2ARC_FIELD(w_FlgLGrp)
  SE2ARC_FIELD(w_FlgLay)
  SE2ARC_FIELD(w_FlgCol)
  SE2ARC_FIELD(w_FlgLtp)
  SE2ARC_FIELD(w_FlgWid)
  SE2ARC_FIELD(w_FlgMjs)
  SE2ARC_FIELD(w_FlgMbs)
  SE2ARC_FIELD(w_FlgFont)
  SE2ARC_FIELD(w_FlgPCol)
  SE2ARC_FIELD(w_FlgSCol)
  SE2ARC_FIELD(w_IPNo)
  SE2ARC_FIELD(w_LGrp)
  SE2ARC_FIELD(w_Lay)
  SE2ARC_FIELD(w_Col)
  SE2ARC_FIELD(w_Ltp)
  SE2ARC_FIELD(w_Wid)
  SE2ARC_FIELD(w_Mjs)
  SE2ARC_FIELD(w_MjsW)
  SE2ARC_FIELD(w_MjsH)
  SE2ARC_FIELD(w_MjsD)
  SE2ARC_FIELD(w_MjsC)
  SE2ARC_FIELD(w_Mbs)
  SE2ARC_FIELD(w_Font)
  SE2ARC_FIELD(w_Attr)
  SE2ARC_FIELD(w_CrvNo)
  SE2ARC_FIELD(w_CrvFl)
  SE2ARC_FIELD(w_DimFl)
  SE2ARC_FIELD(w_PtCol)
  SE2ARC_FIELD(w_SlCol)
#undef SE2ARC_FIELD

  // Sets all ten must-send flags at once.
  void SetAllFlags(bool value) {
    TJGdata& d = store_;
    d.w_FlgLGrp = d.w_FlgLay = d.w_FlgCol = d.w_FlgLtp = d.w_FlgWid = value;
    d.w_FlgMjs = d.w_FlgMbs = d.w_FlgFont = d.w_FlgPCol = d.w_FlgSCol = value;
  }

  int32_t ColCode(int32_t col) const { return store_.ColCode(col); }
  // S_Font for a record's font, shared rather than copied (the re-emission).
  void S_SharedFont(const SharedText& fnt) { store_.S_SharedFont(fnt); }
  int32_t LtpCode(int32_t ltp) const { return store_.LtpCode(ltp); }

  // The re-emission's steps for one order entry.
  void S_EntOne(const TJwwEntNo& e, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                int32_t a6, int32_t a7, int32_t a8) {
    store_.S_EntOne(e, a1, a2, a3, a4, a5, a6, a7, a8);
  }
  void S_EntLineP(int32_t n, int32_t pos, int32_t& crv, int32_t lgrp, int32_t lay, int32_t col,
                  int32_t ltp, int32_t wid) {
    store_.S_EntLineP(n, pos, crv, lgrp, lay, col, ltp, wid);
  }

 private:
  // The rule table: the first rule that takes the line stores it.
  template <typename Char>
  void TakeLine(const BasicLineTokens<Char>& tokens);

  TJGdata& store_;
};

}  // namespace JwwGaibu
