// The reference of the number tests for reading reals: the correctly rounded
// double of a decimal text. fast_float decides in integer arithmetic (its one
// floating-point shortcut only where the target rounds in double precision),
// so it gives that double on every target we build for; a target's own
// from_chars is no reference (the i686 one rounds some texts twice in the x87
// unit). fast_float is also the reader's own way for the texts its one exact
// operation cannot take: ExactDecimalReading.h is the reference that shares
// no code with the reader.
#pragma once

#include <fast_float/fast_float.h>

#include <cmath>
#include <string_view>
#include <system_error>

namespace TestSupport {

// The nearest double to a text of the real grammar (digits ["." digits]
// [("E"|"e") [sign] digits]) after leading blanks and a sign, as the reader
// takes it: a value beyond the range of a double reads as 0.
inline double CorrectlyRoundedReading(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  double value = 0;
  const auto [ptr, ec] = fast_float::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || std::isinf(value)) value = 0;
  return negative ? -value : value;
}

}  // namespace TestSupport
