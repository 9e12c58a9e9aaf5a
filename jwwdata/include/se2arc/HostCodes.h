// The values the host reads back as meant: the one home of the ranges that
// the writers check before they queue a line. A value outside them is drawn
// wrong by the host (layer 16 as "ly10", colour 999 as a colour it has not),
// so the C interface and the Python package refuse it, and the author's
// tools check files against the same ranges.
//
// These are the host's codes as a command line carries them ("lc103",
// "lt31"), not the numbering of the host's menus that mode 1 of the colour
// and line-type calls maps into them.
#pragma once

#include <cstdint>

namespace JwwGaibu::HostCodes {

// Layer groups and layers: "lg0" .. "lgF", "ly0" .. "lyF".
inline constexpr int32_t kFirstLayer = 0, kLastLayer = 15;
constexpr bool IsLayer(int32_t v) { return v >= kFirstLayer && v <= kLastLayer; }

// Line, point and text colours: the standard colours 1 .. 9 and the
// extended colours 101 .. 356 (the slots of the "hrgb" line).
inline constexpr int32_t kFirstColour = 1, kLastStandardColour = 9;
inline constexpr int32_t kFirstExtendedColour = 101, kLastExtendedColour = 356;
constexpr bool IsColour(int32_t v) {
  return (v >= kFirstColour && v <= kLastStandardColour) ||
         (v >= kFirstExtendedColour && v <= kLastExtendedColour);
}

// Colour 10 only on a solid, always with its RGB value ("lc10 RGB"): on any
// other entity, or without the value, the host has no colour for it.
inline constexpr int32_t kSolidOwnColour = 10;
inline constexpr int32_t kLastSolidRgb = 0xFFFFFF;
inline constexpr int32_t kLastRgbComponent = 255;
constexpr bool IsSolidRgb(int32_t v) { return v >= 0 && v <= kLastSolidRgb; }
constexpr bool IsRgbComponent(int32_t v) { return v >= 0 && v <= kLastRgbComponent; }

// Line types: the standard 1 .. 9, the random and double-length lines
// 11 .. 19, the extended types 31 .. 62.
inline constexpr int32_t kFirstLineType = 1, kLastStandardLineType = 9;
inline constexpr int32_t kFirstSpecialLineType = 11, kLastSpecialLineType = 19;
inline constexpr int32_t kFirstExtendedLineType = 31, kLastExtendedLineType = 62;
constexpr bool IsLineType(int32_t v) {
  return (v >= kFirstLineType && v <= kLastStandardLineType) ||
         (v >= kFirstSpecialLineType && v <= kLastSpecialLineType) ||
         (v >= kFirstExtendedLineType && v <= kLastExtendedLineType);
}

// Line widths "lw0" .. "lw30000"; -1 asks for the host's current width.
inline constexpr int32_t kCurrentWidth = -1;
inline constexpr int32_t kLastWidth = 30000;
constexpr bool IsWidth(int32_t v) { return v >= 0 && v <= kLastWidth; }

// Mark codes of "pt x y scale angle code".
inline constexpr int32_t kFirstMarkCode = -7, kLastMarkCode = 11;
constexpr bool IsMarkCode(int32_t v) { return v >= kFirstMarkCode && v <= kLastMarkCode; }

// Text kinds: 0 a free size (with its width, height, spacing and colour),
// 1 .. 10 the entries of the host's table; -1 asks for the host's current
// kind.
inline constexpr int32_t kCurrentTextKind = -1;
inline constexpr int32_t kFreeTextKind = 0, kLastTextKind = 10;
constexpr bool IsTextKind(int32_t v) { return v >= kFreeTextKind && v <= kLastTextKind; }

// A text's base point "cc0" .. "cc8" (0 bottom left .. 8 top right).
inline constexpr int32_t kLastBasePoint = 8;
constexpr bool IsBasePoint(int32_t v) { return v >= 0 && v <= kLastBasePoint; }

// The keyword of a text line: 0 "ch" .. 9 "c2".
inline constexpr int32_t kLastTextKeyword = 9;
constexpr bool IsTextKeyword(int32_t v) { return v >= 0 && v <= kLastTextKeyword; }

// Entity flags: bits 1, 2, 4, 8, 16 for "z1" .. "z5".
inline constexpr int32_t kAllFlags = 31;
constexpr bool IsFlags(int32_t v) { return v >= 0 && v <= kAllFlags; }

}  // namespace JwwGaibu::HostCodes
