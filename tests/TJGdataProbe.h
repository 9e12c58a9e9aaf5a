// White-box access to the private parts of TJGdata for the unit tests
// (StoreAccess), with a line handed to the reader as the file reader hands
// it over.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "StoreAccess.h"

namespace JwwGaibu {

class TJGdataProbe : public StoreAccess {
 public:
  using StoreAccess::StoreAccess;

  // An all-ASCII line as its bytes, any other as text.
  void ParseTempLine(std::u16string_view line) {
    if (std::any_of(line.begin(), line.end(), [](char16_t c) { return c >= 0x80; })) {
      ParseLine(line);
      return;
    }
    const std::string bytes(line.begin(), line.end());
    ParseLine(std::string_view(bytes));
  }
  // A line as text, whatever it holds, as in a UTF-16 file.
  void ParseTempLineAsText(std::u16string_view line) { ParseLine(line); }
};

}  // namespace JwwGaibu
