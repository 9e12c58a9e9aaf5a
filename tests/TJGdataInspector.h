// White-box access to the private parts of TJGdata for the unit tests: the
// working attribute fields, the line parser and the number mappings.
#pragma once

#include "JwwGaibu.h"

namespace JwwGaibu {

class TJGdataInspector {
 public:
  explicit TJGdataInspector(TJGdata& store) : d(store) {}

#define SE2ARC_FIELD(name) \
  auto& name() { return d.name; }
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
    d.w_FlgLGrp = d.w_FlgLay = d.w_FlgCol = d.w_FlgLtp = d.w_FlgWid = value;
    d.w_FlgMjs = d.w_FlgMbs = d.w_FlgFont = d.w_FlgPCol = d.w_FlgSCol = value;
  }

  void ParseTempLine(std::u16string_view line) { d.ParseTempLine(line); }
  int32_t ColCode(int32_t col) const { return d.ColCode(col); }
  int32_t LtpCode(int32_t ltp) const { return d.LtpCode(ltp); }

 private:
  TJGdata& d;
};

}  // namespace JwwGaibu
