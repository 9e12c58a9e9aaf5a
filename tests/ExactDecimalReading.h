// A second reference for reading reals that shares no code with the reader:
// the decimal text becomes an exact fraction of big integers, whose quotient
// is taken bit by bit and rounded to the nearest double, ties to even, in
// integer arithmetic only. Slow (a big division per text) and plain, so that
// it can be read and trusted; the tests run it over a table of hard cases and
// some hundred thousand random texts on every build.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace TestSupport {

// A non-negative integer of any size, 32 bits a limb, least significant first,
// no leading zero limb.
class BigNatural {
 public:
  explicit BigNatural(uint32_t value = 0) {
    if (value != 0) limbs_.push_back(value);
  }

  void MultiplyAdd(uint32_t factor, uint32_t addend) {
    uint64_t carry = addend;
    for (uint32_t& limb : limbs_) {
      const uint64_t product = uint64_t{limb} * factor + carry;
      limb = static_cast<uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
  }

  BigNatural ShiftedLeft(int bits) const {
    if (limbs_.empty()) return *this;
    BigNatural shifted;
    shifted.limbs_.assign(static_cast<std::size_t>(bits / 32), 0);
    const int within = bits % 32;
    uint32_t carry = 0;
    for (uint32_t limb : limbs_) {
      shifted.limbs_.push_back(within == 0 ? limb : (limb << within) | carry);
      carry = within == 0 ? 0 : limb >> (32 - within);
    }
    if (carry != 0) shifted.limbs_.push_back(carry);
    return shifted;
  }

  // Subtracts a value that is not larger.
  void Subtract(const BigNatural& smaller) {
    int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      int64_t difference = int64_t{limbs_[i]} - borrow;
      if (i < smaller.limbs_.size()) difference -= smaller.limbs_[i];
      borrow = difference < 0 ? 1 : 0;
      limbs_[i] = static_cast<uint32_t>(difference + (borrow << 32));
    }
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  int BitLength() const {
    if (limbs_.empty()) return 0;
    int bits = static_cast<int>(limbs_.size() - 1) * 32;
    for (uint32_t top = limbs_.back(); top != 0; top >>= 1) ++bits;
    return bits;
  }

  bool IsZero() const { return limbs_.empty(); }

  friend bool operator<(const BigNatural& a, const BigNatural& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size();
    return std::lexicographical_compare(a.limbs_.rbegin(), a.limbs_.rend(), b.limbs_.rbegin(),
                                        b.limbs_.rend());
  }

 private:
  std::vector<uint32_t> limbs_;
};

// The nearest double to a text of the real grammar (digits ["." digits]
// [("E"|"e") [sign] digits]) after leading blanks and a sign, as the reader
// takes it: a value beyond the range of a double reads as 0 of its sign, a
// text outside the grammar as +0.
inline double ExactDecimalReading(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);

  // value = digits * 10^exponent
  BigNatural digits;
  int digitCount = 0;  // significant digits, leading zeros left out
  int64_t exponent = 0;
  bool anyDigit = false, inFraction = false;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !inFraction) {
      inFraction = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    anyDigit = true;
    if (inFraction) --exponent;
    if (digitCount == 0 && c == '0') continue;
    digits.MultiplyAdd(10, static_cast<uint32_t>(c - '0'));
    ++digitCount;
  }
  if (!anyDigit) return 0;
  if (i < text.size()) {
    if (text[i] != 'E' && text[i] != 'e') return 0;
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    if (i == text.size()) return 0;
    int64_t written = 0;
    for (; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return 0;
      written = std::min<int64_t>(written * 10 + (text[i] - '0'), 100000);
    }
    exponent += negativeExponent ? -written : written;
  }
  if (digits.IsZero()) return negative ? -0.0 : 0.0;
  // Below 10^-324, under half the least subnormal: 0. From 10^309 on: beyond
  // the range.
  if (digitCount + exponent <= -324) return negative ? -0.0 : 0.0;
  if (digitCount + exponent > 309) return negative ? -0.0 : 0.0;

  BigNatural numerator = digits, denominator(1);
  for (int64_t e = 0; e < std::abs(exponent); ++e) {
    (exponent > 0 ? numerator : denominator).MultiplyAdd(10, 0);
  }
  // Scale by 2^shift so that the quotient has 55 or 56 bits: the 53 of a
  // double, a rounding bit and more.
  const int shift = 55 - (numerator.BitLength() - denominator.BitLength());
  if (shift > 0) numerator = numerator.ShiftedLeft(shift);
  if (shift < 0) denominator = denominator.ShiftedLeft(-shift);
  uint64_t quotient = 0;
  for (int bit = 57; bit >= 0; --bit) {
    const BigNatural part = denominator.ShiftedLeft(bit);
    if (numerator < part) continue;
    numerator.Subtract(part);
    quotient |= uint64_t{1} << bit;
  }
  const bool remainder = !numerator.IsZero();

  // value = (quotient + remainder) * 2^-shift, its leading bit 2^top.
  int quotientBits = 0;
  for (uint64_t q = quotient; q != 0; q >>= 1) ++quotientBits;
  const int top = quotientBits - 1 - shift;
  // Bits kept: 53, fewer for a subnormal, whose last bit is 2^-1074.
  const int kept = std::min(53, top + 1075);
  if (kept < 0) return negative ? -0.0 : 0.0;
  const int dropped = quotientBits - kept;
  uint64_t mantissa = quotient >> dropped;
  const uint64_t rest = quotient & ((uint64_t{1} << dropped) - 1);
  const uint64_t half = uint64_t{1} << (dropped - 1);
  if (rest > half || (rest == half && (remainder || (mantissa & 1) != 0))) ++mantissa;
  // Exact: the mantissa has at most 53 bits (2^53 after a carry) and the
  // power of two puts its last bit on the double's grid.
  const double value = std::ldexp(static_cast<double>(mantissa), top - kept + 1);
  if (std::isinf(value)) return negative ? -0.0 : 0.0;
  return negative ? -value : value;
}

}  // namespace TestSupport
