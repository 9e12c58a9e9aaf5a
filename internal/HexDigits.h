// Hexadecimal digits as the transfer file writes them: the reader's layer
// numbers ("lgA") and the number forms' hexadecimal integers ("$1F").
#pragma once

namespace HexDigits {

// The value of a hexadecimal digit in either case, or -1 for anything else.
constexpr int Value(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

}  // namespace HexDigits
