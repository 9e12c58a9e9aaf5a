// Number forms: reading integers and reals from the transfer file's tokens and
// writing them back in the one text form that every command line uses; and
// the two small arithmetic helpers of the command writer and the appenders.
//
// Both directions are built on <charconv>, so they never depend on the C
// locale and give the same bytes in every build.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>

#include "HexDigits.h"
#include "MyFunc.h"

namespace MyFunc {

namespace {

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

constexpr bool IsDecimalDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Leading spaces and an optional sign; returns the index of what follows.
std::size_t SkipSpacesAndSign(std::u16string_view s, bool& negative) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
    negative = s[i] == u'-';
    ++i;
  }
  return i;
}

// Length of the hexadecimal prefix ("$", "0x", "0X", "x", "X") at the start
// of `s`, or 0 when there is none.
std::size_t HexPrefixLength(std::u16string_view s) {
  if (s.empty()) return 0;
  if (s[0] == u'$' || s[0] == u'x' || s[0] == u'X') return 1;
  if (s.size() >= 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) return 2;
  return 0;
}

// Magnitude limit: 2^31 for a negative number, 2^31 - 1 otherwise.
constexpr int64_t kIntMagnitudeLimit = int64_t{1} << 31;

// Accumulates digits of `base`; false on an invalid digit, no digits, or a
// magnitude beyond `limit`.
bool AccumulateDigits(std::u16string_view digits, int base, int64_t limit, int64_t& value) {
  if (digits.empty()) return false;
  value = 0;
  for (char16_t c : digits) {
    const int d = base == 16 ? HexDigits::Value(c) : (IsDecimalDigit(c) ? c - u'0' : -1);
    if (d < 0) return false;
    value = value * base + d;
    if (value > limit) return false;
  }
  return true;
}

// A real token read in one pass: the grammar is checked while its digits are
// gathered, so that the common token needs no second look.
//
// value = mantissa * 10^exponent as long as `exact` holds: at most 19
// significant digits (they fit a uint64), at most a thousand fraction digits
// and an exponent below 10^5 (the sum fits an int32). Otherwise only `valid`
// counts and the text is read again by the standard library.
struct ScannedReal {
  bool valid = false;
  bool exact = true;
  uint64_t mantissa = 0;
  int32_t exponent = 0;
};

constexpr std::size_t kMaxMantissaDigits = 19;
constexpr std::size_t kMaxFractionDigits = 1000;
constexpr uint32_t kExponentCap = 100000;

// The value of a decimal digit, or a number above 9 for anything else.
constexpr unsigned DigitValue(char16_t c) { return static_cast<unsigned>(c) - u'0'; }

// Appends the run of decimal digits at `i` to `value` (wrapping past 2^64,
// which the caller detects by the count); returns the index after the run.
std::size_t AccumulateDigitRun(std::u16string_view s, std::size_t i, uint64_t& value) {
  for (unsigned d; i < s.size() && (d = DigitValue(s[i])) <= 9; ++i) value = value * 10 + d;
  return i;
}

// Leading zeros of the digits in [0, integerEnd) and then [fractionStart, fractionEnd).
std::size_t LeadingZeros(std::u16string_view s, std::size_t integerEnd, std::size_t fractionStart,
                         std::size_t fractionEnd) {
  std::size_t zeros = 0;
  while (zeros < integerEnd && s[zeros] == u'0') ++zeros;
  if (zeros < integerEnd) return zeros;
  for (std::size_t i = fractionStart; i < fractionEnd && s[i] == u'0'; ++i) ++zeros;
  return zeros;
}

// Reads `s` as: digits ["." digits] [("E"|"e") [sign] digits].
ScannedReal ScanUnsignedReal(std::u16string_view s) {
  ScannedReal r;
  const std::size_t size = s.size();
  // Leading zeros add nothing to the mantissa, so every digit is simply
  // accumulated; only a long text needs them counted.
  uint64_t mantissa = 0;  // a local, so that it stays in a register
  const std::size_t integerEnd = AccumulateDigitRun(s, 0, mantissa);
  if (integerEnd == 0) return r;
  std::size_t fractionStart = integerEnd;
  std::size_t i = integerEnd;
  if (i < size && s[i] == u'.') {
    fractionStart = i + 1;
    i = AccumulateDigitRun(s, fractionStart, mantissa);
    if (i == fractionStart) return r;
  }
  r.mantissa = mantissa;
  const std::size_t fractionDigits = i - fractionStart;
  const std::size_t digits = integerEnd + fractionDigits;
  if (digits > kMaxMantissaDigits &&
      digits - LeadingZeros(s, integerEnd, fractionStart, i) > kMaxMantissaDigits) {
    r.exact = false;
  }
  if (fractionDigits > kMaxFractionDigits) r.exact = false;
  if (r.exact) r.exponent = -static_cast<int32_t>(fractionDigits);

  if (i < size && (s[i] == u'E' || s[i] == u'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < size && (s[i] == u'+' || s[i] == u'-')) negativeExponent = s[i++] == u'-';
    const std::size_t exponentStart = i;
    uint32_t written = 0;
    for (unsigned d; i < size && (d = DigitValue(s[i])) <= 9; ++i) {
      written = std::min(written * 10 + d, kExponentCap);
    }
    if (i == exponentStart) return r;
    if (written == kExponentCap) r.exact = false;
    const auto exponent = static_cast<int32_t>(written);
    r.exponent += negativeExponent ? -exponent : exponent;
  }
  r.valid = i == size;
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

// The value when one IEEE operation gives it correctly rounded: a mantissa
// below 2^53 and a power of ten up to 10^22 are both exact doubles, and a
// single multiplication or division of exact operands rounds only once.
std::optional<double> ExactReal(const ScannedReal& r) {
  if (!r.exact || r.mantissa > kMaxExactMantissa) return std::nullopt;
  if (r.exponent < -kMaxExactPowerOfTen || r.exponent > kMaxExactPowerOfTen) return std::nullopt;
  const auto m = static_cast<double>(r.mantissa);
  if (r.exponent >= 0) return m * kExactPowersOfTen[static_cast<std::size_t>(r.exponent)];
  return m / kExactPowersOfTen[static_cast<std::size_t>(-r.exponent)];
}

// Reads a text that has passed ScanUnsignedReal through the standard library.
double ParseCheckedReal(std::u16string_view body) {
  // The scan leaves only ASCII, so narrowing is exact. Tokens longer than the
  // stack buffer are rare enough to take the heap.
  std::array<char, 64> small;
  std::string large;
  char* ascii = small.data();
  if (body.size() > small.size()) {
    large.resize(body.size());
    ascii = large.data();
  }
  for (std::size_t i = 0; i < body.size(); ++i) ascii[i] = static_cast<char>(body[i]);
  const char* last = ascii + body.size();
  double value = 0;
  const auto [ptr, ec] = std::from_chars(ascii, last, value, std::chars_format::general);
  if (ec != std::errc() || ptr != last) return 0;
  return value;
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

// An unsigned 128-bit product in two 64-bit halves: every compiler and
// target has 64-bit integers, not all of them a wider type.
struct Wide128 {
  uint64_t high = 0;
  uint64_t low = 0;
};

// a * b, exact, from four 32-bit partial products.
Wide128 MultiplyWide(uint64_t a, uint64_t b) {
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
}

// value >> shift for 0 < shift < 128.
Wide128 ShiftRight(Wide128 value, int shift) {
  if (shift >= 64) return {0, value.high >> (shift - 64)};
  return {value.high >> shift, (value.low >> shift) | (value.high << (64 - shift))};
}

// value mod 2^bits for 0 < bits < 128.
Wide128 LowBits(Wide128 value, int bits) {
  if (bits >= 64) return {value.high & ((uint64_t{1} << (bits - 64)) - 1), value.low};
  return {0, value.low & ((uint64_t{1} << bits) - 1)};
}

constexpr bool operator==(Wide128 a, Wide128 b) { return a.high == b.high && a.low == b.low; }
constexpr bool operator>(Wide128 a, Wide128 b) {
  return a.high != b.high ? a.high > b.high : a.low > b.low;
}

// 5^0 .. 5^22; 5^22 is below 2^52.
constexpr std::array<uint64_t, 23> kPowersOfFive = [] {
  std::array<uint64_t, 23> powers{};
  uint64_t power = 1;
  for (auto& p : powers) {
    p = power;
    power *= 5;
  }
  return powers;
}();

// The 18-digit figure by exact integer arithmetic, for the magnitudes of
// drawing coordinates: binary exponents -14 to 51 (about 6E-5 to 4.5E15).
// magnitude * 10^k = mantissa * 5^k / 2^(shift - k) with k <= 22: the product
// mantissa * 5^k stays below 2^105, and the binary point lies inside it or
// at most one place to its right. Empty outside that range.
std::optional<Figure> ExactFigure18(double magnitude) {
  const auto bits = std::bit_cast<uint64_t>(magnitude);
  const int binaryExponent = static_cast<int>(bits >> 52) - 1023;
  if (binaryExponent < -14 || binaryExponent > 51) return std::nullopt;
  const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const int shift = 52 - binaryExponent;  // magnitude = mantissa / 2^shift

  // floor(log10(magnitude)) is floor(binaryExponent * log10(2)) or one more;
  // 1233 / 4096 stands in for log10(2) exactly enough for any exponent below
  // 680 in magnitude.
  const int decimalEstimate = (binaryExponent * 1233) >> 12;
  for (int k = kFigureDigits - 1 - decimalEstimate;; --k) {
    const Wide128 scaled = MultiplyWide(mantissa, kPowersOfFive[static_cast<std::size_t>(k)]);
    const int fractionBits = shift - k;
    if (fractionBits <= 0) {
      // A whole number: nothing to round. The estimate being one too small
      // keeps it below 10^19, so the shift cannot overflow.
      const uint64_t digits = scaled.low << -fractionBits;
      if (digits >= kTen18) continue;
      return Figure{digits, kFigureDigits - k};
    }
    uint64_t digits = ShiftRight(scaled, fractionBits).low;
    if (digits >= kTen18) continue;  // the estimate was one too small
    const Wide128 remainder = LowBits(scaled, fractionBits);
    const Wide128 half = fractionBits > 64 ? Wide128{uint64_t{1} << (fractionBits - 65), 0}
                                           : Wide128{0, uint64_t{1} << (fractionBits - 1)};
    if (remainder > half || (remainder == half && (digits & 1) != 0)) ++digits;
    Figure figure{digits, kFigureDigits - k};
    if (figure.digits == kTen18) figure = {kTen17, figure.exponent + 1};
    return figure;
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
Figure KeptFigure(Figure figure18) {
  constexpr uint64_t kDropped = kTen18 / kTen15;
  Figure figure{figure18.digits / kDropped, figure18.exponent};
  if (figure18.digits % kDropped >= kDropped / 2) ++figure.digits;
  if (figure.digits == kTen15) figure = {kTen14, figure.exponent + 1};
  return figure;
}

// The digits d1..dn (no trailing zeros, d1 not 0) and exponent E.
struct DecimalDigits {
  std::array<char, kKeptDigits> digits{};
  int count = 0;
  int exponent = 0;
};

// "00" "01" ... "99": two digits per division.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes the `count` low decimal digits of `value` to `out`, the last digit
// at out[count - 1], two digits per division.
void WriteDigits(uint32_t value, char* out, std::size_t count) {
  for (; count >= 2; count -= 2) {
    const std::size_t pair = 2 * static_cast<std::size_t>(value % 100);
    value /= 100;
    out[count - 2] = kDigitPairs[pair];
    out[count - 1] = kDigitPairs[pair + 1];
  }
  if (count == 1) out[0] = static_cast<char>('0' + value % 10);
}

DecimalDigits RoundedDigits(double magnitude) {
  const std::optional<Figure> exact = ExactFigure18(magnitude);
  const Figure figure = KeptFigure(exact ? *exact : TextFigure18(magnitude));
  DecimalDigits d;
  d.exponent = figure.exponent;
  // Split at 10^8 so that each half is written in 32-bit arithmetic.
  constexpr uint64_t kTen8 = 100000000;
  WriteDigits(static_cast<uint32_t>(figure.digits / kTen8), d.digits.data(), kKeptDigits - 8);
  WriteDigits(static_cast<uint32_t>(figure.digits % kTen8), d.digits.data() + kKeptDigits - 8, 8);
  d.count = kKeptDigits;
  while (d.digits[static_cast<std::size_t>(d.count) - 1] == '0') --d.count;
  return d;
}

// Longest form: "-" + "0." + 3 zeros + 15 digits, or "-d.dddddddddddddd" + "E-324".
constexpr std::size_t kRealTextCapacity = 32;

// Magnitudes of whole numbers written like integers: below 10^15.
constexpr double kWholeNumberLimit = 1e15;

// Writes the real form of `x` into `out` and returns its length.
std::size_t FormatReal(double x, char* out) {
  std::size_t n = 0;
  if (std::isnan(x)) {
    for (char c : {'N', 'A', 'N'}) out[n++] = c;
    return n;
  }
  if (std::isinf(x)) {
    if (x < 0) out[n++] = '-';
    for (char c : {'I', 'N', 'F'}) out[n++] = c;
    return n;
  }
  if (x == 0) {
    out[n++] = '0';
    return n;
  }
  if (std::fabs(x) < kWholeNumberLimit && x == static_cast<double>(static_cast<int64_t>(x))) {
    // A whole number of at most 15 digits keeps every digit and takes the
    // plain notation, so its text is the integer's: the common coordinate
    // of a drawing skips the rounding altogether.
    const auto result = std::to_chars(out, out + kRealTextCapacity, static_cast<int64_t>(x));
    return static_cast<std::size_t>(result.ptr - out);
  }
  if (x < 0) out[n++] = '-';
  const DecimalDigits f = RoundedDigits(std::fabs(x));
  const auto digit = [&f](int i) { return f.digits[static_cast<std::size_t>(i)]; };

  if (f.exponent > kMaxPlainExponent || f.exponent < kMinPlainExponent) {
    out[n++] = digit(0);
    if (f.count > 1) {
      out[n++] = '.';
      for (int i = 1; i < f.count; ++i) out[n++] = digit(i);
    }
    out[n++] = 'E';
    const auto result = std::to_chars(out + n, out + kRealTextCapacity, f.exponent - 1);
    return static_cast<std::size_t>(result.ptr - out);
  }
  if (f.exponent <= 0) {
    out[n++] = '0';
    out[n++] = '.';
    for (int i = 0; i < -f.exponent; ++i) out[n++] = '0';
    for (int i = 0; i < f.count; ++i) out[n++] = digit(i);
    return n;
  }
  for (int i = 0; i < f.exponent; ++i) out[n++] = i < f.count ? digit(i) : '0';
  if (f.count > f.exponent) {
    out[n++] = '.';
    for (int i = f.exponent; i < f.count; ++i) out[n++] = digit(i);
  }
  return n;
}

// Widens a number's text (at most kRealTextCapacity characters) onto `out`:
// widened on the stack first, so that the string grows by one append rather
// than by a fill that is then overwritten.
void AppendAscii(std::u16string& out, const char* text, std::size_t length) {
  std::array<char16_t, kRealTextCapacity> wide;
  for (std::size_t i = 0; i < length; ++i) wide[i] = static_cast<char16_t>(text[i]);
  out.append(wide.data(), length);
}

std::u16string Widen(const char* text, std::size_t length) {
  std::u16string out;
  AppendAscii(out, text, length);
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Public routines
// ---------------------------------------------------------------------------

int32_t StrToIntNum(std::u16string_view s) {
  bool negative = false;
  std::u16string_view rest = s.substr(SkipSpacesAndSign(s, negative));
  const std::size_t prefix = HexPrefixLength(rest);
  const int base = prefix > 0 ? 16 : 10;
  const int64_t limit = negative ? kIntMagnitudeLimit : kIntMagnitudeLimit - 1;
  int64_t magnitude = 0;
  if (!AccumulateDigits(rest.substr(prefix), base, limit, magnitude)) return 0;
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

double StrToRealNum(std::u16string_view s) {
  bool negative = false;
  const std::u16string_view body = s.substr(SkipSpacesAndSign(s, negative));
  const ScannedReal scanned = ScanUnsignedReal(body);
  if (!scanned.valid) return 0;
  const std::optional<double> exact = ExactReal(scanned);
  const double value = exact ? *exact : ParseCheckedReal(body);
  return negative ? -value : value;
}

std::u16string IntToStrNum(int32_t n) {
  std::array<char, 12> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), n);
  return Widen(text.data(), static_cast<std::size_t>(result.ptr - text.data()));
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

std::u16string RealToStrNum(double x) {
  std::array<char, kRealTextCapacity> text{};
  return Widen(text.data(), FormatReal(x, text.data()));
}

void AppendRealNum(std::u16string& out, double x) {
  std::array<char, kRealTextCapacity> text;  // FormatReal writes what it reports
  AppendAscii(out, text.data(), FormatReal(x, text.data()));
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
