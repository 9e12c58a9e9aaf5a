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

#include "EntityKinds.h"
#include "JwwGaibu.h"
#include "MyFunc.h"

namespace JwwGaibu::Format {

// ---------------------------------------------------------------------------
// Line keywords: the first token of a line
// ---------------------------------------------------------------------------

// The keywords of texts ("ch" .. "c2"), of the solid colour ("lc10") and of
// the entity flags ("z1" .. "z5") are below, beside their codes.
namespace Keyword {

// Drawing settings, read from the host's file; "bz", "hn" and "h#" are also
// written.
inline constexpr std::u16string_view kDrawingFile = u"file=";  // anywhere in the token
inline constexpr std::u16string_view kAxisAngle = u"hk";
inline constexpr std::u16string_view kScales = u"hs";
inline constexpr std::u16string_view kSheetSize = u"hzs";
inline constexpr std::u16string_view kTextWidths = u"hcw";
inline constexpr std::u16string_view kTextHeights = u"hch";
inline constexpr std::u16string_view kTextSpacings = u"hcd";
inline constexpr std::u16string_view kTextColours = u"hcc";
inline constexpr std::u16string_view kZusun = u"bz";
inline constexpr std::u16string_view kArea = u"hn";
inline constexpr std::u16string_view kColourTable = u"hrgb";
inline constexpr std::u16string_view kComment = u"h#";  // the comment follows at once
// The first line of the host's file; a command file that still begins with
// it tells the host there is nothing to do.
inline constexpr std::u16string_view kNothingToDo = kHostFirstLine;

// Names of the layer group and the layer just set, read only.
inline constexpr std::u16string_view kLayerGroupName = u"lgn";
inline constexpr std::u16string_view kLayerName = u"lyn";

// Attributes. The value follows the keyword at once ("lg3", "lc10", "cc4");
// layer groups and layers as one hexadecimal digit.
inline constexpr std::u16string_view kLayerGroup = u"lg";
inline constexpr std::u16string_view kLayer = u"ly";
inline constexpr std::u16string_view kLineColour = u"lc";
inline constexpr std::u16string_view kLineType = u"lt";
inline constexpr std::u16string_view kLineWidth = u"lw";
inline constexpr std::u16string_view kTextKind = u"cn";
// Text kind 0, the free size, with its width, height, spacing and colour.
inline constexpr std::u16string_view kFreeTextSize = u"cn0";
inline constexpr std::u16string_view kBasePoint = u"cc";
inline constexpr std::u16string_view kPointColour = u"pn";
// The font line is "cn", a double quote, "$" and the name. The quote lets
// the name hold spaces; a reader drops it, so the line's one token begins
// with "cn$".
inline constexpr std::u16string_view kFont = u"cn\"$";
inline constexpr std::u16string_view kFontAsRead = u"cn$";
static_assert(kFontAsRead.substr(0, 2) == kFont.substr(0, 2) &&
              kFontAsRead.substr(2) == kFont.substr(3));

// Polyline blocks ("pl" .. "#") and dimensions ("msg", the line, a "cs"
// text).
inline constexpr std::u16string_view kPolylineStart = u"pl";
inline constexpr std::u16string_view kPolylineEnd = u"#";
inline constexpr std::u16string_view kDimension = EntityKind<ykDim>::kKeyword;

// Indicated points: "hp12ln 10 20" gives point 12 with its mark, "hhp7"
// ties the next entity to point 7.
inline constexpr std::u16string_view kIndicatedPoint = u"hp";
inline constexpr std::u16string_view kEntityPoint = u"hhp";
// The marks of an "hp" line, in the order of their codes 1 .. 4.
inline constexpr std::array<std::u16string_view, 4> kPointMarks{u"-", u"ln", u"ci", u"ch"};

// Entities, by the table of kinds (EntityKinds.h). A straight line has no
// keyword: it is its four coordinates.
// A circle, or with four more values an arc.
inline constexpr std::u16string_view kCircle = EntityKind<ykCircle>::kKeyword;
// A point, or with three more values a mark.
inline constexpr std::u16string_view kPoint = EntityKind<ykPoint>::kKeyword;
inline constexpr std::u16string_view kBlock = EntityKind<ykBlock>::kKeyword;
// Two, three or four corners.
inline constexpr std::u16string_view kPolygonSolid = EntityKind<ykSolid2>::kKeyword;
inline constexpr std::u16string_view kSolidC = EntityKind<ykSolidC>::kKeyword;
// The circumference solid.
inline constexpr std::u16string_view kSolidE = EntityKind<ykSolidE>::kKeyword;
inline constexpr std::u16string_view kSolidO = EntityKind<ykSolidO>::kKeyword;
inline constexpr std::u16string_view kSolidG = EntityKind<ykSolidG>::kKeyword;

}  // namespace Keyword

// ---------------------------------------------------------------------------
// Text lines
// ---------------------------------------------------------------------------

// The keywords of text lines; the place of one in this list is the text's
// code `no` (0 "ch" .. 9 "c2").
inline constexpr std::u16string_view kTextKeywordList = u"ch cv cs cr co cp ct ck cz c2";
inline constexpr int32_t kTextKeywordCount = 10;

namespace Detail {
template <std::size_t N>
constexpr std::array<std::u16string_view, N> SplitWords(std::u16string_view list) {
  std::array<std::u16string_view, N> words{};
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::size_t end = std::min(list.find(u' '), list.size());
    words[i] = list.substr(0, end);
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return words;
}
}  // namespace Detail

inline constexpr std::array<std::u16string_view, kTextKeywordCount> kTextKeywords =
    Detail::SplitWords<kTextKeywordCount>(kTextKeywordList);

// The rows of the table of kinds that share a line with another kind.
static_assert(EntityKind<ykArc>::kKeyword == Keyword::kCircle &&
              EntityKind<ykMark>::kKeyword == Keyword::kPoint &&
              EntityKind<ykSolid3>::kKeyword == Keyword::kPolygonSolid &&
              EntityKind<ykSolid4>::kKeyword == Keyword::kPolygonSolid &&
              EntityKind<ykText>::kKeyword == kTextKeywords[0]);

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
inline constexpr std::u16string_view kFlagKeywordList = u"z1 z2 z3 z4 z5";
inline constexpr std::array<std::u16string_view, kFlagCount> kFlagKeywords =
    Detail::SplitWords<kFlagCount>(kFlagKeywordList);
constexpr std::u16string_view FlagKeyword(int32_t n) {
  return kFlagKeywords[static_cast<std::size_t>(n - 1)];
}
inline constexpr int32_t kAllFlags = (1 << kFlagCount) - 1;
inline constexpr int32_t kFlagZ4 = FlagBit(4), kFlagZ5 = FlagBit(5);

}  // namespace JwwGaibu::Format
