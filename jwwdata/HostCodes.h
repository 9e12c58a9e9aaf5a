// The values the host takes for its attribute codes, where the format's own
// ranges (TransferFormat.h) do not already say them. The command file check
// measures each value against these.
#pragma once

#include <cstdint>

namespace JwwGaibu::HostCodes {

// Line colours: 1 .. 9 the host's pen colours, 101 .. 356 its extended
// colours (the 256 slots after "hrgb"'s first hundred); 10 only with an RGB
// value before a solid.
constexpr bool IsLineColour(int32_t c) { return (c >= 1 && c <= 9) || (c >= 101 && c <= 356); }

// Line types: 1 .. 9, and the two further sets 11 .. 19 and 31 .. 39.
constexpr bool IsLineType(int32_t t) {
  return (t >= 1 && t <= 9) || (t >= 11 && t <= 19) || (t >= 31 && t <= 39);
}

}  // namespace JwwGaibu::HostCodes
