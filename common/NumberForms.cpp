// Number forms: reading integers and reals from the transfer file's tokens and
// writing them back in the one text form that every command line uses; and
// the two small arithmetic helpers of the command writer and the appenders.
//
// Reading is one grammar for UTF-16 units and for bytes, writing one
// formatter into bytes that the UTF-16 forms widen. Neither depends on the C
// locale, so every build gives the same bytes.
#include <fast_float/fast_float.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

#include "HexDigits.h"
#include "MyFunc.h"

namespace MyFunc {

namespace {

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

// A character of either kind as a code: a byte of 0x80 or above is just
// another character that is no digit, no sign and no separator.
template <typename Char>
constexpr unsigned Code(Char c) {
  return static_cast<std::make_unsigned_t<Char>>(c);
}

// The value of a decimal digit, or a number above 9 for anything else.
template <typename Char>
constexpr unsigned DigitValue(Char c) {
  return Code(c) - '0';
}

// Leading spaces and an optional sign; returns where the number starts.
template <typename Char>
const Char* SkipSpacesAndSign(const Char* p, const Char* end, bool& negative) {
  while (p != end && Code(*p) == ' ') ++p;
  negative = false;
  if (p != end && (Code(*p) == '+' || Code(*p) == '-')) negative = Code(*p++) == '-';
  return p;
}

// Length of the hexadecimal prefix ("$", "0x", "0X", "x", "X") at `p`, or 0.
template <typename Char>
std::size_t HexPrefixLength(const Char* p, const Char* end) {
  if (p == end) return 0;
  if (Code(*p) == '$' || Code(*p) == 'x' || Code(*p) == 'X') return 1;
  if (end - p >= 2 && Code(p[0]) == '0' && (Code(p[1]) == 'x' || Code(p[1]) == 'X')) return 2;
  return 0;
}

// Magnitude limit: 2^31 for a negative number, 2^31 - 1 otherwise.
constexpr int64_t kIntMagnitudeLimit = int64_t{1} << 31;

template <typename Char>
int32_t ReadInt(std::basic_string_view<Char> s) {
  const Char* end = s.data() + s.size();
  bool negative = false;
  const Char* p = SkipSpacesAndSign(s.data(), end, negative);
  const std::size_t prefix = HexPrefixLength(p, end);
  p += prefix;
  if (p == end) return 0;
  const int base = prefix > 0 ? 16 : 10;
  const int64_t limit = negative ? kIntMagnitudeLimit : kIntMagnitudeLimit - 1;
  int64_t magnitude = 0;
  for (; p != end; ++p) {
    const unsigned code = Code(*p);
    const int d = base == 16 ? HexDigits::Value(static_cast<char16_t>(code))
                             : (code - '0' <= 9 ? static_cast<int>(code - '0') : -1);
    if (d < 0) return 0;
    magnitude = magnitude * base + d;
    if (magnitude > limit) return 0;
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

// Appends the run of decimal digits at `p` to `value` (wrapping past 2^64,
// which the caller detects by the count); returns the end of the run.
template <typename Char>
const Char* AccumulateDigitRun(const Char* p, const Char* end, uint64_t& value) {
  for (unsigned d; p != end && (d = DigitValue(*p)) <= 9; ++p) value = value * 10 + d;
  return p;
}

// Leading zeros of the digits in [first, integerEnd) and then
// [fractionStart, fractionEnd).
template <typename Char>
std::size_t LeadingZeros(const Char* first, const Char* integerEnd, const Char* fractionStart,
                         const Char* fractionEnd) {
  const Char* p = first;
  while (p != integerEnd && Code(*p) == '0') ++p;
  std::size_t zeros = static_cast<std::size_t>(p - first);
  if (p != integerEnd) return zeros;
  for (p = fractionStart; p != fractionEnd && Code(*p) == '0'; ++p) ++zeros;
  return zeros;
}

// A real token read in one pass: the grammar is checked while its digits are
// gathered, so that the common token needs no second look.
//
// value = mantissa * 10^exponent as long as `exact` holds: at most 19
// significant digits (they fit a uint64), at most a thousand fraction digits
// and an exponent below 10^5 (the sum fits an int32). Otherwise only `valid`
// counts and the text is read again by fast_float.
struct ScannedReal {
  bool valid = false;
  bool exact = true;
  uint64_t mantissa = 0;
  int32_t exponent = 0;
};

constexpr std::ptrdiff_t kMaxMantissaDigits = 19;
constexpr std::ptrdiff_t kMaxFractionDigits = 1000;
constexpr uint32_t kExponentCap = 100000;

// Reads [first, end) as: digits ["." digits] [("E"|"e") [sign] digits].
template <typename Char>
ScannedReal ScanUnsignedReal(const Char* first, const Char* end) {
  ScannedReal r;
  // Leading zeros add nothing to the mantissa, so every digit is simply
  // accumulated; only a long text needs them counted.
  uint64_t mantissa = 0;  // a local, so that it stays in a register
  const Char* integerEnd = AccumulateDigitRun(first, end, mantissa);
  if (integerEnd == first) return r;
  const Char* fractionStart = integerEnd;
  const Char* p = integerEnd;
  if (p != end && Code(*p) == '.') {
    fractionStart = p + 1;
    p = AccumulateDigitRun(fractionStart, end, mantissa);
    if (p == fractionStart) return r;
  }
  r.mantissa = mantissa;
  const std::ptrdiff_t fractionDigits = p - fractionStart;
  const std::ptrdiff_t digits = (integerEnd - first) + fractionDigits;
  if (digits > kMaxMantissaDigits &&
      digits - static_cast<std::ptrdiff_t>(LeadingZeros(first, integerEnd, fractionStart, p)) >
          kMaxMantissaDigits) {
    r.exact = false;
  }
  if (fractionDigits > kMaxFractionDigits) r.exact = false;
  if (r.exact) r.exponent = -static_cast<int32_t>(fractionDigits);

  if (p != end && (Code(*p) == 'E' || Code(*p) == 'e')) {
    ++p;
    bool negativeExponent = false;
    if (p != end && (Code(*p) == '+' || Code(*p) == '-')) negativeExponent = Code(*p++) == '-';
    const Char* exponentStart = p;
    uint32_t written = 0;
    for (unsigned d; p != end && (d = DigitValue(*p)) <= 9; ++p) {
      written = std::min(written * 10 + d, kExponentCap);
    }
    if (p == exponentStart) return r;
    if (written == kExponentCap) r.exact = false;
    const auto exponent = static_cast<int32_t>(written);
    r.exponent += negativeExponent ? -exponent : exponent;
  }
  r.valid = p == end;
  return r;
}

// 10^0 .. 10^22: the powers of ten that a double holds exactly.
constexpr std::array<double, 23> kExactPowersOfTen = [] {
  std::array<double, 23> powers{};
  double power = 1;
  for (double& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();
constexpr int32_t kMaxExactPowerOfTen = 22;
constexpr uint64_t kMaxExactMantissa = uint64_t{1} << 53;

// Clinger's fast path (W. D. Clinger, "How to Read Floating Point Numbers
// Accurately", PLDI 1990): a mantissa up to 2^53 and a power of ten up to
// 10^22 are both exact doubles, so one multiplication or division of them is
// the correctly rounded value, provided that it is rounded once, straight to
// double. A compiler that keeps intermediates in a wider format (x87
// arithmetic, as on 32-bit x86 without -mfpmath=sse) rounds twice, and the
// result may be one unit off. There is no fallback to take then: fast_float,
// the other path below, also multiplies in floating point for such texts
// (it gives 0x1.e2a47b1bcc806p+78 for "56980369542E13" in x87 arithmetic, not
// the nearest 0x1.e2a47b1bcc805p+78). So such a build is refused; the 32-bit
// toolchain files pass -msse2 -mfpmath=sse.
static_assert(FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1,
              "reading reals needs double arithmetic rounded once: compile with SSE2 "
              "(-msse2 -mfpmath=sse on 32-bit x86)");

bool IsExactlyComputable(const ScannedReal& r) {
  return r.exact && r.mantissa <= kMaxExactMantissa && r.exponent >= -kMaxExactPowerOfTen &&
         r.exponent <= kMaxExactPowerOfTen;
}

double ExactReal(const ScannedReal& r) {
  const auto m = static_cast<double>(r.mantissa);
  if (r.exponent >= 0) return m * kExactPowersOfTen[static_cast<std::size_t>(r.exponent)];
  return m / kExactPowersOfTen[static_cast<std::size_t>(-r.exponent)];
}

// Reads ASCII that has passed ScanUnsignedReal, correctly rounded on every
// target we build for: fast_float decides in integer arithmetic, apart from
// its own one-operation shortcut, which is exact where doubles are rounded
// once (see the static_assert above).
// (The 32-bit standard library's own reading rounds some texts twice in the
// x87 unit.) A value beyond the range of a double is 0.
double ParseCheckedAscii(const char* first, const char* last) {
  double value = 0;
  const auto [ptr, ec] = fast_float::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last || std::isinf(value)) return 0;
  return value;
}

double ParseCheckedReal(const char* first, const char* last) {
  return ParseCheckedAscii(first, last);
}

double ParseCheckedReal(const char16_t* first, const char16_t* last) {
  // The scan leaves only ASCII, so narrowing is exact. Tokens longer than the
  // stack buffer are rare enough to take the heap.
  const auto size = static_cast<std::size_t>(last - first);
  std::array<char, 64> small;
  std::string large;
  char* ascii = small.data();
  if (size > small.size()) {
    large.resize(size);
    ascii = large.data();
  }
  for (std::size_t i = 0; i < size; ++i) ascii[i] = static_cast<char>(first[i]);
  return ParseCheckedAscii(ascii, ascii + size);
}

// Reads any text of the real grammar after its sign; a text outside it is
// +0 whatever its sign. Kept out of line, so that the common token's path
// saves no registers and sets up no frame (17 instructions per call of
// BM_StrToRealNum).
template <typename Char>
[[gnu::noinline]] double ReadAnyReal(const Char* body, const Char* end, bool negative) {
  const ScannedReal scanned = ScanUnsignedReal(body, end);
  if (!scanned.valid) return 0;
  const double value =
      IsExactlyComputable(scanned) ? ExactReal(scanned) : ParseCheckedReal(body, end);
  return negative ? -value : value;
}

template <typename Char>
double ReadReal(std::basic_string_view<Char> s) {
  const Char* end = s.data() + s.size();
  bool negative = false;
  const Char* body = SkipSpacesAndSign(s.data(), end, negative);
  // The common token, up to 19 characters of digits with at most one full
  // stop among them, in one pass and one exact division (13 instructions per
  // call of BM_StrToRealNum fewer than the scan of the whole grammar). Its
  // characters are indexed from its negative length up to 0, so that the
  // loop ends at the counter's zero (13 instructions per call fewer than a
  // pointer compared with the end).
  uint64_t mantissa = 0;
  std::ptrdiff_t i = body - end;
  std::ptrdiff_t point = 0;  // the full stop's index, when there is one
  if (i >= -kMaxMantissaDigits) {
    for (; i != 0; ++i) {
      const unsigned d = DigitValue(end[i]);
      if (d <= 9) {
        mantissa = mantissa * 10 + d;
      } else if (Code(end[i]) == '.' && point == 0) {
        point = i;
      } else {
        break;
      }
    }
  }
  const bool common =
      i == 0 && body != end && point != body - end && point != -1 && mantissa <= kMaxExactMantissa;
  if (!common) return ReadAnyReal(body, end, negative);
  const std::ptrdiff_t fractionDigits = point != 0 ? -1 - point : 0;
  const double value =
      static_cast<double>(mantissa) / kExactPowersOfTen[static_cast<std::size_t>(fractionDigits)];
  return negative ? -value : value;
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

// At most 15 significant digits survive; the 18-digit figure they are
// rounded from is what the double's exact value rounds to (ties to even).
constexpr int kFigureDigits = 18;
constexpr int kKeptDigits = 15;
// Plain notation for a decimal exponent E (value = 0.d1d2... * 10^E) in
// [kMinPlainExponent, kMaxPlainExponent], that is, magnitudes in [1E-4, 1E15).
constexpr int kMinPlainExponent = -3;
constexpr int kMaxPlainExponent = 15;

constexpr uint64_t kTen14 = 100000000000000u;
constexpr uint64_t kTen15 = kTen14 * 10;
constexpr uint64_t kTen17 = kTen15 * 100;
constexpr uint64_t kTen18 = kTen17 * 10;

// A finite, non-zero magnitude rounded to n significant digits (18, then 15):
// digits * 10^(exponent - n), with digits in [10^(n-1), 10^n).
struct Figure {
  uint64_t digits = 0;
  int exponent = 0;
};

// An unsigned 128-bit product in two 64-bit halves.
struct Wide128 {
  uint64_t high = 0;
  uint64_t low = 0;
};

// a * b, exact.
Wide128 MultiplyWide(uint64_t a, uint64_t b) {
#ifdef __SIZEOF_INT128__
  // One instruction where the target has it: 24 of the 414 instructions
  // per call of BM_RealToStrNum without it.
  __extension__ using Unsigned128 = unsigned __int128;
  const Unsigned128 product = static_cast<Unsigned128>(a) * b;
  return {static_cast<uint64_t>(product >> 64), static_cast<uint64_t>(product)};
#else
  // Four 32-bit partial products for the targets without a wider type.
  const uint64_t aLow = a & 0xFFFFFFFFu;
  const uint64_t aHigh = a >> 32;
  const uint64_t bLow = b & 0xFFFFFFFFu;
  const uint64_t bHigh = b >> 32;
  const uint64_t lowLow = aLow * bLow;
  const uint64_t highLow = aHigh * bLow;
  const uint64_t lowHigh = aLow * bHigh;
  const uint64_t middle = (lowLow >> 32) + (highLow & 0xFFFFFFFFu) + (lowHigh & 0xFFFFFFFFu);
  return {aHigh * bHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & 0xFFFFFFFFu)};
#endif
}

// The low 64 bits of value >> shift, for 0 < shift < 64.
uint64_t ShiftRightLow(Wide128 value, int shift) {
  return (value.low >> shift) | (value.high << (64 - shift));
}

// value + addend, for a sum below 2^128.
Wide128 Add(Wide128 value, uint64_t addend) {
  const uint64_t low = value.low + addend;
  return {value.high + (low < addend ? 1u : 0u), low};
}

// 5^0 .. 5^27; 5^27 is below 2^63.
constexpr std::array<uint64_t, 28> kPowersOfFive = [] {
  std::array<uint64_t, 28> powers{};
  uint64_t power = 1;
  for (auto& p : powers) {
    p = power;
    power *= 5;
  }
  return powers;
}();

// Binary exponents of the magnitudes whose kept figure integer arithmetic
// gives: about 1.2E-10 to 5.6E14, the coordinates of a drawing and the small
// values of its arithmetic (down to 6E-5 only, BM_RealToStrNum takes 16
// instructions per call more in the standard library's slower path).
constexpr int kMinExactBinaryExponent = -33;
constexpr int kMaxExactBinaryExponent = 48;

// floor(2^63 / 125), from which floor(2^n / 2000) is one shift for n < 67.
constexpr uint64_t kTwoTo63Over125 = (uint64_t{1} << 63) / 125;

// The 15-digit figure by exact integer arithmetic, for a magnitude whose
// binary exponent lies in [kMinExactBinaryExponent, kMaxExactBinaryExponent].
//
// With w = magnitude * 10^k in [10^14, 10^15), the 18-digit figure is w * 1000
// rounded half to even, and its last three digits round it up exactly when
// w's fraction is at least 0.4995: the 15 digits are floor(w + 0.5005), a
// carry to 10^15 included. w = mantissa * 5^k / 2^(shift - k) with
// 0 <= k <= 27: the product stays below 2^116, and 4 to 63 bits of it are
// the fraction.
Figure ExactKeptFigure(uint64_t mantissa, int binaryExponent) {
  const int shift = 52 - binaryExponent;  // magnitude = mantissa / 2^shift
  // floor(log10(magnitude)) is floor(binaryExponent * log10(2)) or one more;
  // 1233 / 4096 stands in for log10(2) exactly enough for any exponent below
  // 680 in magnitude.
  const int decimalEstimate = (binaryExponent * 1233) >> 12;
  for (int k = kKeptDigits - 1 - decimalEstimate;; --k) {
    const Wide128 scaled = MultiplyWide(mantissa, kPowersOfFive[static_cast<std::size_t>(k)]);
    const int fractionBits = shift - k;
    // floor(0.5005 * 2^fractionBits) = 2^(fractionBits - 1) + floor(2^fractionBits / 2000).
    const uint64_t roundingBias =
        (uint64_t{1} << (fractionBits - 1)) + (kTwoTo63Over125 >> (67 - fractionBits));
    const uint64_t digits = ShiftRightLow(Add(scaled, roundingBias), fractionBits);
    // At 10^15 either the estimate was one too small (w is 10 times too
    // large) or w rounded up to 10^15: one power of ten less gives 10^14
    // and the next exponent in both cases.
    if (digits < kTen15) return Figure{digits, kKeptDigits - k};
  }
}

// The 18-digit figure through the standard library, for any magnitude.
Figure TextFigure18(double magnitude) {
  // "d.ddddddddddddddddde+XXX": the correctly rounded 18-digit figure.
  std::array<char, 40> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                    std::chars_format::scientific, kFigureDigits - 1);
  Figure figure;
  for (std::size_t i = 0; i < kFigureDigits + 1; ++i) {
    if (i != 1) figure.digits = figure.digits * 10 + static_cast<uint64_t>(text[i] - '0');
  }
  const char* exponentText = text.data() + kFigureDigits + 2;  // after 'e'
  if (*exponentText == '+') ++exponentText;
  int exponent10 = 0;
  std::from_chars(exponentText, result.ptr, exponent10);
  figure.exponent = exponent10 + 1;
  return figure;
}

// Rounds the 18-digit figure to 15 digits by its 16th digit, half up; a
// carry out of the first digit leaves 1 and a larger exponent.
Figure RoundToKept(Figure figure18) {
  constexpr uint64_t kDropped = kTen18 / kTen15;
  Figure figure{figure18.digits / kDropped, figure18.exponent};
  if (figure18.digits % kDropped >= kDropped / 2) ++figure.digits;
  if (figure.digits == kTen15) figure = {kTen14, figure.exponent + 1};
  return figure;
}

// The 15 kept digits of a finite, non-zero magnitude: by integer arithmetic
// in its range (6 instructions per call of BM_RealToStrNum fewer than the
// 18-digit figure rounded again), through the standard library outside.
Figure KeptFigure(double magnitude) {
  const auto bits = std::bit_cast<uint64_t>(magnitude);
  const int binaryExponent = static_cast<int>(bits >> 52) - 1023;
  if (binaryExponent < kMinExactBinaryExponent || binaryExponent > kMaxExactBinaryExponent) {
    return RoundToKept(TextFigure18(magnitude));
  }
  const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  return ExactKeptFigure(mantissa, binaryExponent);
}

// The eight decimal digits of `value` (below 10^8), one digit value per byte,
// the first digit in the lowest byte: the two halves of four digits, then
// their pairs, then single digits, each split in one multiplication per word
// (7 instructions per call of BM_RealToStrNum fewer than a table of digit
// pairs, and the trailing zeros come from the words without a loop).
// x * 5243 >> 19 is x / 100 for x below 43699, x * 103 >> 10 is x / 10 for x
// below 179.
uint64_t EightDigitBytes(uint32_t value) {
  const uint64_t fours = (value / 10000) | (uint64_t{value % 10000} << 32);
  const uint64_t hundreds = ((fours * 5243) >> 19) & 0x0000007F0000007Fu;
  const uint64_t pairs = ((fours - hundreds * 100) << 16) | hundreds;
  const uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Fu;
  return ((pairs - tens * 10) << 8) | tens;
}

// Stores the digit bytes as characters, the lowest byte first.
void StoreDigits(uint64_t digitBytes, char* out) {
  const uint64_t characters = digitBytes | 0x3030303030303030u;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &characters, 8);
  } else {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(characters >> (8 * i));
  }
}

// The 15 kept digits d1..d15 and the decimal exponent E of a magnitude,
// value = 0.d1d2...d15 * 10^E; `count` leaves out the trailing zeros.
class KeptDigits {
 public:
  explicit KeptDigits(double magnitude) {
    const Figure figure = KeptFigure(magnitude);
    exponent_ = figure.exponent;
    // A leading zero pads the 15 digits to 16: two halves of 32-bit arithmetic.
    constexpr uint64_t kTen8 = 100000000;
    const uint64_t high = EightDigitBytes(static_cast<uint32_t>(figure.digits / kTen8));
    const uint64_t low = EightDigitBytes(static_cast<uint32_t>(figure.digits % kTen8));
    StoreDigits(high, padded_.data());
    StoreDigits(low, padded_.data() + 8);
    // The trailing zeros are the zero bytes at the top of the words; the
    // first digit is never 0.
    const int zeros = low != 0 ? std::countl_zero(low) / 8 : 8 + std::countl_zero(high) / 8;
    count_ = kKeptDigits - zeros;
  }
  // Digits d[0] .. d[count - 1], then the trailing zeros up to d[14], then
  // room enough to copy 16 digits from any of them.
  const char* digits() const { return padded_.data() + 1; }
  int count() const { return count_; }
  int exponent() const { return exponent_; }

 private:
  std::array<char, 32> padded_{};
  int count_ = 0;
  int exponent_ = 0;
};

// Writes the decimal digits of `n` to [out, end); returns the end of them.
char* WriteUnsigned(uint64_t n, char* out, char* end) { return std::to_chars(out, end, n).ptr; }

// Magnitudes of whole numbers written like integers: below 10^15.
constexpr double kWholeNumberLimit = 1e15;

// Room for FormatReal: the text and what its fixed-size copies of 16 digits
// write beyond it.
constexpr std::size_t kRealScratch = 48;

// Writes the kept digits in exponent notation ("1.5E-7", "1E15").
char* WriteExponentForm(const KeptDigits& kept, char* p, char* end) {
  const char* digits = kept.digits();
  *p++ = digits[0];
  if (kept.count() > 1) {
    *p++ = '.';
    std::memcpy(p, digits + 1, 16);
    p += kept.count() - 1;
  }
  *p++ = 'E';
  const int exponent = kept.exponent() - 1;
  if (exponent < 0) *p++ = '-';
  return WriteUnsigned(static_cast<uint64_t>(std::abs(exponent)), p, end);
}

// Writes the real form of `x` to out[0 .. kRealScratch) and returns its
// length.
std::size_t FormatReal(double x, char* out) {
  char* const end = out + kRealScratch;
  // A whole number of at most 15 digits keeps every digit and takes the
  // plain notation, so its text is the integer's: the common coordinate of
  // a drawing skips the rounding altogether. Zero of either sign is "0".
  if (std::fabs(x) < kWholeNumberLimit && x == static_cast<double>(static_cast<int64_t>(x))) {
    return static_cast<std::size_t>(std::to_chars(out, end, static_cast<int64_t>(x)).ptr - out);
  }
  char* p = out;
  if (std::isnan(x)) {
    std::memcpy(p, "NAN", 3);
    return 3;
  }
  if (std::signbit(x)) *p++ = '-';
  if (std::isinf(x)) {
    std::memcpy(p, "INF", 3);
    return static_cast<std::size_t>(p + 3 - out);
  }
  const KeptDigits kept(std::fabs(x));
  const char* digits = kept.digits();
  const int count = kept.count();
  const int exponent = kept.exponent();
  if (exponent > kMaxPlainExponent || exponent < kMinPlainExponent) {
    return static_cast<std::size_t>(WriteExponentForm(kept, p, end) - out);
  }
  // Always 16 bytes, of which the text keeps the first to - from: a fixed
  // copy is a pair of moves where a variable one is a call (24 instructions
  // per call of BM_RealToStrNum).
  const auto copy = [&p, digits](int from, int to) {
    std::memcpy(p, digits + from, 16);
    p += to - from;
  };
  if (exponent <= 0) {
    const auto zeros = static_cast<std::size_t>(-exponent);
    std::memcpy(p, "0.000", 5);
    p += 2 + zeros;
    copy(0, count);
    return static_cast<std::size_t>(p - out);
  }
  // The trailing zeros of the kept digits pad a whole part that is longer.
  copy(0, exponent);
  if (count > exponent) {
    *p++ = '.';
    copy(exponent, count);
  }
  return static_cast<std::size_t>(p - out);
}

std::size_t FormatInt(int32_t n, char* out) {
  return static_cast<std::size_t>(std::to_chars(out, out + kMaxIntChars, n).ptr - out);
}

// A number's text (ASCII) widened to UTF-16 in one allocation.
std::u16string Widen(const char* text, std::size_t length) {
  return std::u16string(text, text + length);
}

// The real form of `x` widened to UTF-16 for appending: all of the room, so
// that the compiler widens it in a few vector steps, of which the text is the
// start (61 instructions per call of BM_AppendRealNum<std::u16string> fewer
// than a loop to its end).
struct WideReal {
  std::array<char16_t, 24> text;
  std::size_t length = 0;
};
static_assert(kMaxRealChars <= 24);

WideReal FormatWideReal(double x) {
  std::array<char, kRealScratch> text{};
  WideReal wide;
  wide.length = FormatReal(x, text.data());
  for (std::size_t i = 0; i < wide.text.size(); ++i) wide.text[i] = static_cast<char16_t>(text[i]);
  return wide;
}

}  // namespace

// ---------------------------------------------------------------------------
// Public routines
// ---------------------------------------------------------------------------

int32_t StrToIntNum(std::u16string_view s) { return ReadInt(s); }
int32_t StrToIntNum(std::string_view s) { return ReadInt(s); }

double StrToRealNum(std::u16string_view s) { return ReadReal(s); }
double StrToRealNum(std::string_view s) { return ReadReal(s); }

std::size_t IntToChars(int32_t n, char* out) { return FormatInt(n, out); }

std::u16string IntToStrNum(int32_t n) {
  std::array<char, kMaxIntChars> text;
  return Widen(text.data(), FormatInt(n, text.data()));
}

void AppendIntNum(std::string& out, int32_t n) {
  std::array<char, kMaxIntChars> text;
  out.append(text.data(), FormatInt(n, text.data()));
}

std::u16string IntToHexNum(int32_t n) {
  std::array<char, 8> text{};
  const auto result =
      std::to_chars(text.data(), text.data() + text.size(), static_cast<uint32_t>(n), 16);
  const std::size_t length = static_cast<std::size_t>(result.ptr - text.data());
  std::u16string out(length, u'0');
  for (std::size_t i = 0; i < length; ++i) {
    const char c = text[i];
    out[i] = static_cast<char16_t>(c >= 'a' ? c - 'a' + 'A' : c);
  }
  return out;
}

std::size_t RealToChars(double x, char* out) {
  // Uncleared: beyond the text the caller's room holds nothing of meaning.
  std::array<char, kRealScratch> text;
  const std::size_t length = FormatReal(x, text.data());
  std::memcpy(out, text.data(), kMaxRealChars);
  return length;
}

std::u16string RealToStrNum(double x) {
  // Widened as the string copies it (9 instructions per call of
  // BM_RealToStrNum fewer than widening the whole room first).
  std::array<char, kRealScratch> text;
  return Widen(text.data(), FormatReal(x, text.data()));
}

void AppendRealNum(std::u16string& out, double x) {
  const WideReal wide = FormatWideReal(x);
  out.append(wide.text.data(), wide.length);
}

void AppendRealNum(std::string& out, double x) {
  std::array<char, kRealScratch> text;
  out.append(text.data(), FormatReal(x, text.data()));
}

// ---------------------------------------------------------------------------
// Geometry and colours
// ---------------------------------------------------------------------------

double PointDistance(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

int32_t PackRGB(int32_t r, int32_t g, int32_t b) {
  // Unsigned arithmetic wraps like the 32-bit sum it stands for, without the
  // undefined behaviour of a signed overflow.
  const uint32_t sum = static_cast<uint32_t>(r) + static_cast<uint32_t>(g) * 256u +
                       static_cast<uint32_t>(b) * 65536u;
  return static_cast<int32_t>(sum);
}

}  // namespace MyFunc
