// The text style that the text-style command S_Mjs writes and the setter
// A_Mjs chooses, and their common stand-in for a text kind they cannot use.
#pragma once

#include <cstdint>

#include "JwwGaibu.h"
#include "TransferFormat.h"

namespace JwwGaibu {

struct TextStyle {
  int32_t kind;       // 0 free size, 1 .. 10 the text-kind table
  double mw, mh, md;  // the free size's width, height, spacing
  int32_t col;        // the free size's colour code
};

// A kind outside 0 .. 10 stands for the host's current text kind; when that
// is the free size, the host's free size and its colour code come with it.
inline TextStyle OrHostTextKind(const TJGdata& d, const TextStyle& style) {
  if (Format::IsTextKind(style.kind)) return style;
  if (d.CurMjs != 0) return {d.CurMjs, style.mw, style.mh, style.md, style.col};
  return {0, d.CurMjsW, d.CurMjsH, d.CurMjsD, d.CurMjsC};
}

}  // namespace JwwGaibu
