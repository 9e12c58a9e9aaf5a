// The number forms against references that are right on every target (the
// correctly rounded reading, the standard library's integer-only writing of
// 18 digits), over a million random values and texts of every magnitude and
// of a drawing's kind (seeded, so every run and every build sees the same
// ones), and the byte forms against the UTF-16 forms.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ExactDecimalReading.h"
#include "MyFunc.h"
#include "RealReference.h"

namespace MyFunc {
namespace {

using TestSupport::CorrectlyRoundedReading;
using TestSupport::ExactDecimalReading;

constexpr int kRandomCases = 1000000;

// Each byte as the UTF-16 unit of the same number (Latin-1), so that a byte
// of 0x80 or above stays one character that is not part of a number.
std::u16string WidenBytes(std::string_view bytes) {
  std::u16string wide;
  for (char c : bytes) wide += static_cast<char16_t>(static_cast<unsigned char>(c));
  return wide;
}

std::string NarrowAscii(std::u16string_view text) {
  std::string bytes;
  for (char16_t c : text) bytes += static_cast<char>(c);
  return bytes;
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

// The real form the slow way: the standard library's correctly rounded
// 18-digit figure, rounded to 15 digits by its 16th, half up, and written in
// plain notation for decimal exponents -4 to 14, in exponent notation outside.
std::string ReferenceRealForm(double x) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
  if (x == 0) return "0";
  char text[40] = {};
  std::to_chars(text, text + sizeof text, std::fabs(x), std::chars_format::scientific, 17);
  std::string figure18 = text[0] + std::string(text + 2, 17);  // "d.ddd...e+XX"
  int exponent = std::atoi(text + 20);                         // the power of d
  uint64_t kept = std::stoull(figure18) / 1000;
  if (std::stoull(figure18) % 1000 >= 500) ++kept;
  if (kept == 1000000000000000u) {
    kept /= 10;
    ++exponent;
  }
  std::string digits = std::to_string(kept);
  while (digits.back() == '0') digits.pop_back();

  std::string form = x < 0 ? "-" : "";
  if (exponent >= 15 || exponent < -4) {
    form += digits[0];
    if (digits.size() > 1) form.append(".").append(digits, 1);
    return form.append("E").append(std::to_string(exponent));
  }
  if (exponent < 0) {
    return form.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
  }
  const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= wholeDigits)
    return form.append(digits).append(wholeDigits - digits.size(), '0');
  return form.append(digits, 0, wholeDigits).append(".").append(digits, wholeDigits);
}

// Random doubles: every bit pattern (all magnitudes, subnormals, both signs),
// exact binary fractions (where the 18-digit figure ties), and the values of
// a drawing: coordinates with a few decimals, results of arithmetic, angles.
class RandomDoubles {
 public:
  explicit RandomDoubles(uint64_t seed) : random_(seed) {}

  double Next() {
    const double coordinate = std::uniform_real_distribution<double>(-1e5, 1e5)(random_);
    switch (random_() % 6) {
      case 0:
        return std::bit_cast<double>(random_());
      case 1:
        return std::ldexp(static_cast<double>(random_() >> 11), -static_cast<int>(random_() % 90));
      case 2: {
        const double scale = std::pow(10.0, static_cast<double>(random_() % 7));
        return std::round(coordinate * scale) / scale;
      }
      case 3:
        return coordinate * std::cos(coordinate);
      case 4:
        return std::atan2(coordinate, 1.0 + static_cast<double>(random_() % 1000)) *
               57.29577951308232;
      default:
        return coordinate * std::pow(10.0, static_cast<double>(random_() % 40) - 20.0);
    }
  }

 private:
  std::mt19937_64 random_;
};

TEST(RealToStrNum, WritesWhatTheLibrarysEighteenDigitFigureGives) {
  RandomDoubles values(20261217);
  const double edges[] = {0.0001,
                          0.00009999999999999999,
                          999999999999999.4,
                          999999999999999.5,
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::min(),
                          std::numeric_limits<double>::denorm_min()};
  for (double x : edges) {
    EXPECT_EQ(NarrowAscii(RealToStrNum(x)), ReferenceRealForm(x)) << std::hexfloat << x;
    EXPECT_EQ(NarrowAscii(RealToStrNum(-x)), ReferenceRealForm(-x)) << std::hexfloat << -x;
  }
  int differences = 0;
  for (int i = 0; i < kRandomCases && differences < 10; ++i) {
    const double x = values.Next();
    const std::string expected = ReferenceRealForm(x);
    const std::string written = NarrowAscii(RealToStrNum(x));
    if (written == expected) continue;
    ++differences;
    ADD_FAILURE() << std::hexfloat << x << " gives " << written << ", not " << expected;
  }
}

TEST(RealToStrNum, RoundsTheSixteenthDigitAtTheEdgeOfHalfAsTheLibrarysFigureDoes) {
  // Doubles nearest to 15 digits followed by a fraction just below, at and
  // just above the point where the 18-digit figure turns the 16th digit up
  // (...4995), at every magnitude of the plain notation and beyond it.
  std::mt19937_64 random(16);
  const char* tails[] = {"4994999", "4995", "4995001", "49949", "5", "4999999", "0000001"};
  int differences = 0;
  for (int i = 0; i < 200000 && differences < 10; ++i) {
    const uint64_t digits = 100000000000000u + random() % 900000000000000u;
    const std::string text = std::to_string(digits) + tails[random() % std::size(tails)] + "e" +
                             std::to_string(static_cast<int>(random() % 48) - 34);
    const double x = CorrectlyRoundedReading(text);
    const std::string expected = ReferenceRealForm(x);
    const std::string written = NarrowAscii(RealToStrNum(x));
    if (written == expected) continue;
    ++differences;
    ADD_FAILURE() << text << " (" << std::hexfloat << x << ") gives " << written << ", not "
                  << expected;
  }
}

TEST(RealToChars, WritesTheBytesOfTheUtf16FormWithinItsRoom) {
  RandomDoubles values(7);
  std::vector<double> cases = {0.0,
                               -0.0,
                               std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               -1.2345678901234567e-308,
                               -0.00012345678901234567,
                               -123456789012345.0,
                               -1e15};
  for (int i = 0; i < kRandomCases; ++i) cases.push_back(values.Next());
  std::size_t longest = 0;
  int differences = 0;
  for (double x : cases) {
    const std::string expected = NarrowAscii(RealToStrNum(x));
    char room[kMaxRealChars + 8];
    std::fill(std::begin(room), std::end(room), '#');
    const std::size_t length = RealToChars(x, room);
    std::string appended = "ci ";
    AppendRealNum(appended, x);
    std::u16string wideAppended = u"ci ";
    AppendRealNum(wideAppended, x);
    longest = std::max(longest, length);
    const bool same = std::string(room, length) == expected && appended == "ci " + expected &&
                      wideAppended == u"ci " + RealToStrNum(x) &&
                      std::string(room + kMaxRealChars, 8) == "########";
    if (same || ++differences > 10) continue;
    ADD_FAILURE() << std::hexfloat << x << ": " << expected << " but " << std::string(room, length)
                  << " and " << appended;
  }
  EXPECT_LE(longest, kMaxRealChars);
}

TEST(IntToChars, WritesTheBytesOfTheUtf16Form) {
  std::mt19937 random(3);
  std::vector<int32_t> cases = {0,
                                1,
                                -1,
                                9,
                                10,
                                -10,
                                std::numeric_limits<int32_t>::min(),
                                std::numeric_limits<int32_t>::max()};
  for (int i = 0; i < 10000; ++i) cases.push_back(static_cast<int32_t>(random()));
  for (int32_t n : cases) {
    SCOPED_TRACE(n);
    const std::string expected = NarrowAscii(IntToStrNum(n));
    char room[kMaxIntChars];
    EXPECT_EQ(std::string(room, IntToChars(n, room)), expected);
    std::string appended = "lc ";
    AppendIntNum(appended, n);
    EXPECT_EQ(appended, "lc " + expected);
  }
}

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

// Texts of the kind a drawing holds: written coordinates, plain decimals with
// up to 17 digits, exponents, signs and leading spaces.
class RandomDecimalTexts {
 public:
  explicit RandomDecimalTexts(uint64_t seed) : random_(seed), values_(seed) {}

  std::string Next() {
    if (random_() % 4 == 0) {
      double x = values_.Next();
      while (!std::isfinite(x)) x = values_.Next();  // "NAN" and "INF" are no reals to read
      return NarrowAscii(RealToStrNum(x));
    }
    std::string text(random_() % 8 == 0 ? static_cast<std::size_t>(random_() % 3) : 0, ' ');
    if (random_() % 3 == 0) text += random_() % 2 == 0 ? '-' : '+';
    text += Digits(1 + random_() % 9);
    if (random_() % 4 != 0) text.append(".").append(Digits(1 + random_() % 9));
    if (random_() % 8 == 0) {
      text += random_() % 2 == 0 ? "E" : "e";
      if (random_() % 2 == 0) text += random_() % 2 == 0 ? '-' : '+';
      text += std::to_string(random_() % 30);
    }
    return text;
  }

 private:
  std::string Digits(uint64_t count) {
    std::string digits;
    for (uint64_t i = 0; i < count; ++i) digits += static_cast<char>('0' + random_() % 10);
    return digits;
  }

  std::mt19937_64 random_;
  RandomDoubles values_;
};

TEST(StrToRealNum, ReadsDrawingTextsToTheNearestDouble) {
  RandomDecimalTexts texts(20261217);
  int differences = 0;
  for (int i = 0; i < kRandomCases && differences < 10; ++i) {
    const std::string text = texts.Next();
    const auto expected = std::bit_cast<uint64_t>(CorrectlyRoundedReading(text));
    const auto fromBytes = std::bit_cast<uint64_t>(StrToRealNum(std::string_view(text)));
    const auto fromUtf16 = std::bit_cast<uint64_t>(StrToRealNum(WidenBytes(text)));
    if (fromBytes == expected && fromUtf16 == expected) continue;
    ++differences;
    ADD_FAILURE() << text << ": bytes " << std::bit_cast<double>(fromBytes) << ", UTF-16 "
                  << std::bit_cast<double>(fromUtf16) << ", nearest "
                  << std::bit_cast<double>(expected);
  }
}

// The reader against exact decimal arithmetic, a reference that shares no code
// with it (the other reference, fast_float, is also the reader's own way for
// the texts its one exact operation cannot take). First texts whose nearest
// double is hard to find, each with that double as an independent exact
// method gives it: the reference must give it too.
TEST(StrToRealNum, ReadsHardTextsAsExactDecimalArithmeticDoes) {
  // 2^-1075, half the least subnormal: the tie goes to even, 0; a digit more
  // and the value lies above it.
  const std::string halfLeastSubnormal =
      "24703282292062327208828439643411068618252990130716238221279284125033775363510437"
      "59326499181808179961898982823477228588654633283551779698981993873980053909390631"
      "50356595155702263922908583924491051844359318028499365361525003193704576782492193"
      "65623669863658480757001585769269903706311928279558551332927834338409351978015531"
      "24659726357957462276646527282722005637400648549997709659947045402082816622623785"
      "73934507363390079677619305775067401763246736009689513405355374585166611342237666"
      "78604162159680461914467291840300530057530849048765391711386591646239524912623653"
      "88187963623937328042389101867234849766823508986338858792562830275599565752445550"
      "72551893136908362547791869486679949683240497058210285131854513962138377228261454"
      "37693412532098591327667236328125"
      "e-1075";
  // 2^1024 - 2^970, half-way between the largest double and 2^1024: the tie
  // goes to even, beyond the range, which reads as 0.
  const std::string halfBeyondLargest =
      "17976931348623158079372897140530341507993413271003782693617377898044496829276475"
      "09466490179775872070963302864166928879109465555478519404026306574886715058206819"
      "08902000708383676273854845817711531764475730270069855571366959622842914819860834"
      "936475292719074168444365510704342711559699508093042880177904174497792";
  std::string belowThat = halfBeyondLargest;
  belowThat.back() = '1';
  const struct {
    std::string text;
    double value;
  } cases[] = {
      {"56980369542E13", 0x1.e2a47b1bcc805p+78},
      {"961894656684205e20", 0x1.28681be4cc0a3p+116},
      {"811005010828634e10", 0x1.ad57aca0ddd8fp+82},
      {"3.506170e28", 0x1.c5296f1634fe1p+94},
      {"7.038531e-26", 0x1.5c87fbp-84},
      {"1e23", 0x1.52d02c7e14af6p+76},
      {"0.1", 0x1.999999999999ap-4},
      {"0.3", 0x1.3333333333333p-2},
      {"9007199254740993", 0x1p+53},
      {"9007199254740995", 0x1.0000000000002p+53},
      {"1.00000000000000011102230246251565404236316680908203125", 1.0},
      {"1.000000000000000111022302462515654042363166809082031251", 0x1.0000000000001p+0},
      {"123456789012345678901234567890", 0x1.8ee90ff6c373ep+96},
      {"2.2250738585072011e-308", 0x0.fffffffffffffp-1022},
      {"2.2250738585072012e-308", 0x1p-1022},
      {"4.9406564584124654e-324", 0x0.0000000000001p-1022},
      {"2.4703282292062327e-324", 0.0},
      {"2.4703282292062328e-324", 0x0.0000000000001p-1022},
      {halfLeastSubnormal, 0.0},
      {halfLeastSubnormal.substr(0, halfLeastSubnormal.size() - 6) + "1e-1076",
       0x0.0000000000001p-1022},
      {"1.7976931348623157e308", 0x1.fffffffffffffp+1023},
      {"8.98846567431158e307", 0x1p+1023},
      {belowThat, 0x1.fffffffffffffp+1023},
      {halfBeyondLargest, 0.0},
      {"1e309", 0.0},
      {"-0.1", -0x1.999999999999ap-4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    EXPECT_EQ(std::bit_cast<uint64_t>(ExactDecimalReading(c.text)),
              std::bit_cast<uint64_t>(c.value));
    EXPECT_EQ(std::bit_cast<uint64_t>(StrToRealNum(std::string_view(c.text))),
              std::bit_cast<uint64_t>(c.value));
    EXPECT_EQ(std::bit_cast<uint64_t>(StrToRealNum(WidenBytes(c.text))),
              std::bit_cast<uint64_t>(c.value));
  }
}

// Then texts of a drawing's kind, and long ones whose digits run past what a
// 64-bit mantissa holds, against the exact reference.
TEST(StrToRealNum, ReadsRandomTextsAsExactDecimalArithmeticDoes) {
  RandomDecimalTexts texts(20261218);
  std::mt19937_64 random(20261218);
  int differences = 0;
  for (int i = 0; i < 200000 && differences < 10; ++i) {
    std::string text = texts.Next();
    if (i % 4 == 0) {
      // 17 to 40 significant digits and an exponent anywhere in the range.
      text.assign(1, static_cast<char>('1' + random() % 9));
      text += '.';
      for (uint64_t n = 16 + random() % 24; n > 0; --n) {
        text += static_cast<char>('0' + random() % 10);
      }
      text += 'e';
      text += std::to_string(static_cast<int>(random() % 640) - 330);
    }
    const auto expected = std::bit_cast<uint64_t>(ExactDecimalReading(text));
    const auto read = std::bit_cast<uint64_t>(StrToRealNum(std::string_view(text)));
    if (read == expected) continue;
    ++differences;
    ADD_FAILURE() << text << ": read " << std::hexfloat << std::bit_cast<double>(read) << ", exact "
                  << std::bit_cast<double>(expected);
  }
}

TEST(ByteForms, ReadEveryTokenAsTheUtf16FormsDo) {
  // clang-format off
  const std::string cases[] = {
      "0", "-0", "  +12.5", "1e3", "1.5E-7", "$FF", "-$80000000", "0x1A", "X10", "2147483648",
      "12345678901234567890", "1.7976931348623157e308", "1e400", "4.9406564584124654E-324",
      "0." + std::string(89, '0') + "1",
      // Bytes of 0x80 and above are characters like any other non-digit:
      // the lead and trail bytes of code page 932 and UTF-8 among digits.
      "1\xB0", "\xB1" "2", "1\x82\x50", "\x82\x4F", "-\x81\x7C" "1", "1.\xE3\x80\x80" "5",
      "\xFF", "1e\x80", "$F\xC6",
      "", " ", "1.", ".5", "1,5", "1.5 ", "\t1", "inf", "NAN", std::string("1\0" "2", 3),
  };
  // clang-format on
  std::mt19937_64 random(5);
  std::vector<std::string> texts(std::begin(cases), std::end(cases));
  for (int i = 0; i < 100000; ++i) {
    // Short runs of the characters that matter to the grammar, and any byte.
    std::string text;
    for (uint64_t n = random() % 8; n > 0; --n) {
      text += random() % 4 == 0 ? static_cast<char>(random()) : "0159.eE+-$xX "[random() % 13];
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(text));
    const std::u16string wide = WidenBytes(text);
    EXPECT_EQ(StrToIntNum(std::string_view(text)), StrToIntNum(wide));
    EXPECT_EQ(std::bit_cast<uint64_t>(StrToRealNum(std::string_view(text))),
              std::bit_cast<uint64_t>(StrToRealNum(wide)));
  }
  EXPECT_EQ(StrToRealNum(std::string_view("1\xB0")), 0.0);
  EXPECT_EQ(StrToIntNum(std::string_view("\xB1"
                                         "2")),
            0);
}

}  // namespace
}  // namespace MyFunc
