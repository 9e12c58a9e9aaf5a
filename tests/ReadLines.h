// Feeds transfer-file lines straight to a store's line parser, one by one, as
// the reader does for the lines of a file.
#pragma once

#include <initializer_list>
#include <string_view>

#include "JwwGaibu.h"
#include "TJGdataProbe.h"

namespace JwwGaibu {

inline void ReadLines(TJGdata& d, std::initializer_list<std::u16string_view> lines) {
  TJGdataProbe in(d);
  for (const std::u16string_view line : lines) in.ParseTempLine(line);
}

}  // namespace JwwGaibu
