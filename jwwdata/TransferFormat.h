// The vocabulary of the transfer file that the reader, the command writer,
// the re-emission and the appenders share: keywords, codes, attribute bits
// and the ranges of values. A change to the format is made here once.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "JwwGaibu.h"
#include "MyFunc.h"

namespace JwwGaibu::Format {

// ---------------------------------------------------------------------------
// Text lines
// ---------------------------------------------------------------------------

// The keywords of text lines; the place of one in this list is the text's
// code `no` (0 "ch" .. 9 "c2").
inline constexpr std::u16string_view kTextKeywordList = u"ch cv cs cr co cp ct ck cz c2";
inline constexpr int32_t kTextKeywordCount = 10;

namespace Detail {
constexpr std::array<std::u16string_view, kTextKeywordCount> SplitWords(std::u16string_view list) {
  std::array<std::u16string_view, kTextKeywordCount> words{};
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::size_t end = std::min(list.find(u' '), list.size());
    words[i] = list.substr(0, end);
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return words;
}
}  // namespace Detail

inline constexpr std::array<std::u16string_view, kTextKeywordCount> kTextKeywords =
    Detail::SplitWords(kTextKeywordList);

// A text code outside 0 .. 9 is written as "ch".
constexpr int32_t ValidTextCode(int32_t no) { return no < 0 || no >= kTextKeywordCount ? 0 : no; }
constexpr std::u16string_view TextKeyword(int32_t no) {
  return kTextKeywords[static_cast<std::size_t>(ValidTextCode(no))];
}

// A dimension's value is a "cs" text.
inline constexpr int32_t kDimensionTextCode = 2;

// The value of a dimension given without one: the length of its line,
// rounded half up to a multiple of 1E-10, in the number form of the command
// lines. The rounding stays in doubles (std::trunc): the quotient of a long
// line exceeds every integer type, and an infinite or NaN length passes
// through, to be written "INF" or "NAN".
inline std::u16string MeasuredLengthText(double x1, double y1, double x2, double y2) {
  constexpr double kStep = 1E-10;
  const double length = MyFunc::PointDistance(x1, y1, x2, y2);
  return MyFunc::RealToStrNum(std::trunc(length / kStep + 0.5) * kStep);
}

// ---------------------------------------------------------------------------
// Values and their ranges
// ---------------------------------------------------------------------------

// An out-of-range value is written (and kept) as 0, not moved to the nearest
// bound.
constexpr int32_t ZeroOutside(int32_t value, int32_t low, int32_t high) {
  return value < low || value > high ? 0 : value;
}

// Layer groups and layers are 0 .. 15 ("lg0" .. "lgF").
constexpr bool IsLayerNumber(int32_t v) { return v >= 0 && v <= 15; }

inline constexpr int32_t kMaxWidth = 30000;  // "lw"
inline constexpr int32_t kMaxBasePoint = 8;  // "cc0" .. "cc8"

// Text kinds: 1 .. 10 are entries of the text-kind table, 0 is a free size.
inline constexpr int32_t kMaxTextKind = 10;
constexpr bool IsTextKind(int32_t kind) { return kind >= 0 && kind <= kMaxTextKind; }
constexpr bool IsTableKind(int32_t kind) { return kind >= 1 && kind <= kMaxTextKind; }

// The line colour under which a solid carries an RGB value, and the keyword
// of the line that sets it ("lc10 RGB").
inline constexpr int32_t kSolidColourCode = kSolidOwnColour;
inline constexpr std::u16string_view kSolidColourKeyword = u"lc10";
inline constexpr int32_t kMaxSolidColour = 0xFFFFFF;
inline constexpr int32_t kMaxColourComponent = 255;

// The solid colour of three components, each 0 .. 255 (0 outside).
constexpr int32_t SolidColourOf(int32_t r, int32_t g, int32_t b) {
  return ZeroOutside(r, 0, kMaxColourComponent) + 256 * ZeroOutside(g, 0, kMaxColourComponent) +
         65536 * ZeroOutside(b, 0, kMaxColourComponent);
}

// Mark codes outside -7 .. 11 stand for the host's default mark.
constexpr int32_t ValidMarkCode(int32_t cod) { return cod < -7 || cod > 11 ? -3 : cod; }

// The codes an "sc" and an "se" solid may carry.
constexpr bool IsSolidCCode(int32_t cod) { return cod == 0 || cod == 5 || cod == 100 || cod == -1; }
constexpr bool IsSolidDCode(int32_t cod) { return cod == 0 || cod == 100; }

// ---------------------------------------------------------------------------
// Entity flags "z1" .. "z5"
// ---------------------------------------------------------------------------

// Flag line "zN" is attribute bit 1 << (N - 1).
inline constexpr int32_t kFlagCount = 5;
constexpr int32_t FlagBit(int32_t n) { return 1 << (n - 1); }
inline constexpr int32_t kAllFlags = (1 << kFlagCount) - 1;
inline constexpr int32_t kFlagZ4 = FlagBit(4), kFlagZ5 = FlagBit(5);

}  // namespace JwwGaibu::Format
