// The words for an argument the host would misread: "layer 16 is outside
// 0 .. 15", "x2 is NaN; every number must be finite".
#include "Arguments.h"

#include <cmath>

#include "Drawing.h"

namespace Se2arcC {

namespace HC = JwwGaibu::HostCodes;

namespace {

// The host's code for a number of its menus (mode 1): 1 .. 9 stay, the
// colours from 10 and the line types 10 .. 18 and from 19 move up, as the
// data model's mapping moves them; 0 or less stays, the host's current value.
constexpr int64_t MenuColour(int32_t v) { return v < 10 ? v : int64_t{v} + 91; }
// The steps skip the gaps in the host's codes: 9 stays 9, 10 becomes 11, 18 becomes 19, 19 becomes
// 31 and 50 becomes 62. The sum is made in 64 bits so that a number near the top of int32_t cannot
// overflow.
constexpr int64_t MenuLineType(int32_t v) {
  return v < 10 ? v : v <= 18 ? int64_t{v} + 1 : int64_t{v} + 12;
}

// Meant for values that are not finite; any positive number would be called infinite. NaN is
// tested first because it fails every comparison and would otherwise come out as "minus infinite".
std::string NumberWords(double value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "infinite" : "minus infinite";
}

}  // namespace

// A stored message is itself the mark of failure, so returning early keeps the first one and makes
// the rest of a chain do nothing.
Arguments& Arguments::Range(bool inRange, const char* name, int32_t value, const char* range) {
  if (Failed() || inRange) return *this;
  message_ = std::string(name) + " " + std::to_string(value) + " is outside " + range;
  return *this;
}

Arguments& Arguments::Finite(const char* name, double value) {
  if (Failed() || std::isfinite(value)) return *this;
  message_ = std::string(name) + " is " + NumberWords(value) + "; every number must be finite";
  return *this;
}

// Finite runs first because plus infinity would pass the comparison with 0, and so that NaN gets
// its own words.
Arguments& Arguments::Positive(const char* name, double value) {
  Finite(name, value);
  if (Failed() || value > 0) return *this;
  message_ = std::string(name) + " must be above 0";
  return *this;
}

// Zero passes here, negative zero included, unlike in Positive.
Arguments& Arguments::NotNegative(const char* name, double value) {
  Finite(name, value);
  if (Failed() || value >= 0) return *this;
  message_ = std::string(name) + " must not be below 0";
  return *this;
}

Arguments& Arguments::Layer(const char* name, int32_t value) {
  return Range(HC::IsLayer(value), name, value, "0 .. 15");
}

// In mode 1 the number is moved to the host's code before the comparison: 265 becomes 356, the
// last one, and 266 becomes 357 and is refused. Any mode other than 1 is read as the host's codes.
Arguments& Arguments::Colour(const char* name, int32_t value, int32_t mode) {
  if (mode == 1)
    return Range(value <= 0 || MenuColour(value) <= HC::kLastExtendedColour, name, value,
                 "the host's numbering 1 .. 265 (0 or less: its current colour)");
  return Range(HC::IsColour(value), name, value, "the host's colours 1 .. 9 and 101 .. 356");
}

// Follows Colour: in mode 1, 50 becomes 62 and passes, while 51 becomes 63 and is refused.
Arguments& Arguments::LineType(const char* name, int32_t value, int32_t mode) {
  if (mode == 1)
    return Range(value <= 0 || MenuLineType(value) <= HC::kLastExtendedLineType, name, value,
                 "the host's numbering 1 .. 50 (0 or less: its current line type)");
  return Range(HC::IsLineType(value), name, value,
               "the host's line types 1 .. 9, 11 .. 19 and 31 .. 62");
}

// The value for the current width lies outside 0 .. 30000, so it is let through by a test of its
// own.
Arguments& Arguments::Width(const char* name, int32_t value) {
  return Range(value == HC::kCurrentWidth || HC::IsWidth(value), name, value,
               "0 .. 30000 (-1: the host's current width)");
}

Arguments& Arguments::MarkCode(const char* name, int32_t value) {
  return Range(HC::IsMarkCode(value), name, value, "the host's marks -7 .. 11");
}

Arguments& Arguments::TextKind(const char* name, int32_t value) {
  return Range(value == HC::kCurrentTextKind || HC::IsTextKind(value), name, value,
               "0 .. 10 (-1: the host's current kind)");
}

Arguments& Arguments::BasePoint(const char* name, int32_t value) {
  return Range(HC::IsBasePoint(value), name, value, "0 .. 8");
}

Arguments& Arguments::TextKeyword(const char* name, int32_t value) {
  return Range(HC::IsTextKeyword(value), name, value, "0 .. 9");
}

Arguments& Arguments::SolidRgb(const char* name, int32_t value) {
  return Range(HC::IsSolidRgb(value), name, value, "0 .. 16777215 (0xFFFFFF)");
}

Arguments& Arguments::RgbComponent(const char* name, int32_t value) {
  return Range(HC::IsRgbComponent(value), name, value, "0 .. 255");
}

Arguments& Arguments::Flags(const char* name, int32_t value) {
  return Range(HC::IsFlags(value), name, value, "0 .. 31 (1, 2, 4, 8, 16: z1 .. z5)");
}

// Call this only after Failed() is true: Message() dereferences the optional, which is undefined
// while no check has failed.
int Refuse(const se2arc_drawing* d, const Arguments& arguments) {
  return Fail(d, SE2ARC_RANGE, arguments.Message());
}

}  // namespace Se2arcC
