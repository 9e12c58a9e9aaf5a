// MyFunc number forms: the real and integer texts of the command lines, the
// strict token readers, and the colour and distance helpers.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "MyFunc.h"
#include "RealReference.h"
#include "TestSupport.h"

#ifdef _WIN32
#include <windows.h>
namespace {
// The decimal separator of the user's regional settings.
std::u16string RegionalDecimalSeparator() {
  wchar_t buffer[8] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 8) <= 0) return {};
  return std::u16string(buffer, buffer + wcslen(buffer));
}
}  // namespace
#endif

namespace MyFunc {
namespace {

using TestSupport::CorrectlyRoundedReading;

constexpr double kInf = std::numeric_limits<double>::infinity();

struct RealCase {
  double value;
  const char16_t* text;
};

void ExpectRealForms(std::initializer_list<RealCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << std::hexfloat << c.value);
    EXPECT_EQ(RealToStrNum(c.value), c.text);
  }
}

// ---------------------------------------------------------------------------
// Writing reals
// ---------------------------------------------------------------------------

TEST(RealToStrNum, WritesTheDocumentedExamples) {
  ExpectRealForms({
      {0.0, u"0"},
      {-0.0, u"0"},
      {1.5, u"1.5"},
      {-0.25, u"-0.25"},
      {100.0, u"100"},
      {1.0 / 3.0, u"0.333333333333333"},
      {2.0 / 3.0, u"0.666666666666667"},
      {0.1 + 0.2, u"0.3"},
      {299.99999999999994, u"300"},
      {12345.678, u"12345.678"},
      {999999999999999.0, u"999999999999999"},
      {1e15, u"1E15"},
      {999999999999999.5, u"1E15"},
      {1234567890123456.0, u"1.23456789012346E15"},
      {0.0001, u"0.0001"},
      {0.00009, u"9E-5"},
      {0.00001, u"1E-5"},
      {1.5e-7, u"1.5E-7"},
      {1e-10, u"1E-10"},
      {-1.23456e-18, u"-1.23456E-18"},
  });
}

TEST(RealToStrNum, ChoosesNotationByTheRoundedMagnitude) {
  ExpectRealForms({
      // The smallest plain magnitude, and what rounds up to it.
      {0.0001, u"0.0001"},
      {0.00009999999999999999, u"0.0001"},
      {0.000099999999999999, u"9.9999999999999E-5"},
      {-0.00012345, u"-0.00012345"},
      // The largest plain magnitude, and what rounds up past it.
      {999999999999999.0, u"999999999999999"},
      {999999999999999.4, u"999999999999999"},
      {999999999999999.5, u"1E15"},
      {-1e15, u"-1E15"},
      {1e16, u"1E16"},
      {123456789012345.6, u"123456789012346"},
      // Integers of fewer than 16 digits, and their zero padding.
      {1e14, u"100000000000000"},
      {-123456789012345.0, u"-123456789012345"},
      {4503599627370496.0, u"4.5035996273705E15"},
      {-42.0, u"-42"},
      {120.0, u"120"},
      // Plain fractions with leading zeros.
      {0.05, u"0.05"},
      {0.001234, u"0.001234"},
  });
}

TEST(RealToStrNum, RoundsThroughTheEighteenDigitFigure) {
  ExpectRealForms({
      // A carry that runs out of the first digit.
      {9.999999999999999, u"10"},
      {-99.99999999999999, u"-100"},
      {0.9999999999999999, u"1"},
      {9.999999999999999e-5, u"0.0001"},
      // The exact value is 3.25691969227194499936...: rounded straight to 15
      // digits it would end in 4, but its 18-digit figure ends in 500.
      {3.256919692271945, u"3.25691969227195"},
      {7306.10278372591, u"7306.10278372591"},
  });
}

TEST(RealToStrNum, WritesSpecialAndExtremeValues) {
  ExpectRealForms({
      {std::numeric_limits<double>::quiet_NaN(), u"NAN"},
      {-std::numeric_limits<double>::quiet_NaN(), u"NAN"},
      {kInf, u"INF"},
      {-kInf, u"-INF"},
      {std::numeric_limits<double>::max(), u"1.79769313486232E308"},
      {-std::numeric_limits<double>::max(), u"-1.79769313486232E308"},
      {std::numeric_limits<double>::min(), u"2.2250738585072E-308"},
      {std::numeric_limits<double>::denorm_min(), u"4.94065645841247E-324"},
      {1e-300, u"1E-300"},
      {1e300, u"1E300"},
  });
}

TEST(RealToStrNum, IntegerValuesLookLikeIntToStrNum) {
  std::mt19937 random(20261217);
  std::uniform_int_distribution<int32_t> anyInt(std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max());
  for (int i = 0; i < 2000; ++i) {
    const int32_t n = anyInt(random);
    SCOPED_TRACE(n);
    EXPECT_EQ(RealToStrNum(n), IntToStrNum(n));
  }
  for (int32_t n : {0, 1, -1, 10, 255, 16777215, std::numeric_limits<int32_t>::min(),
                    std::numeric_limits<int32_t>::max()})
    EXPECT_EQ(RealToStrNum(n), IntToStrNum(n));
}

TEST(AppendRealNum, AppendsTheSameTextBehindWhatIsThere) {
  std::u16string line = u"ci ";
  AppendRealNum(line, -0.25);
  line += u' ';
  AppendRealNum(line, 1e-10);
  line += u' ';
  AppendRealNum(line, 0.0);
  EXPECT_EQ(line, u"ci -0.25 1E-10 0");
}

// ---------------------------------------------------------------------------
// Writing integers
// ---------------------------------------------------------------------------

TEST(IntToStrNum, WritesPlainDecimal) {
  const struct {
    int32_t value;
    const char16_t* text;
  } cases[] = {
      {0, u"0"},
      {7, u"7"},
      {-7, u"-7"},
      {1000000, u"1000000"},
      {std::numeric_limits<int32_t>::max(), u"2147483647"},
      {std::numeric_limits<int32_t>::min(), u"-2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(IntToStrNum(c.value), c.text);
  }
}

TEST(IntToHexNum, WritesUpperCaseUnsignedHexadecimal) {
  const struct {
    int32_t value;
    const char16_t* text;
  } cases[] = {
      {0, u"0"},
      {10, u"A"},
      {15, u"F"},
      {16, u"10"},
      {255, u"FF"},
      {0xABCDEF, u"ABCDEF"},
      {-1, u"FFFFFFFF"},
      {std::numeric_limits<int32_t>::min(), u"80000000"},
      {std::numeric_limits<int32_t>::max(), u"7FFFFFFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(IntToHexNum(c.value), c.text);
  }
}

// ---------------------------------------------------------------------------
// Reading integers
// ---------------------------------------------------------------------------

TEST(StrToIntNum, ReadsDecimalAndHexadecimalForms) {
  const struct {
    const char16_t* text;
    int32_t value;
  } cases[] = {
      {u"0", 0},
      {u"123", 123},
      {u"007", 7},
      {u"   42", 42},
      {u"+7", 7},
      {u"-7", -7},
      {u" -15", -15},
      {u"$FF", 255},
      {u"$ff", 255},
      {u"0x1A", 26},
      {u"0X1a", 26},
      {u"x10", 16},
      {u"X10", 16},
      {u"-$10", -16},
      {u"+0x10", 16},
      {u"2147483647", 2147483647},
      {u"-2147483648", std::numeric_limits<int32_t>::min()},
      {u"$7FFFFFFF", 2147483647},
      {u"-$80000000", std::numeric_limits<int32_t>::min()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "text " << ToUtf8(c.text));
    EXPECT_EQ(StrToIntNum(c.text), c.value);
  }
}

TEST(StrToIntNum, GivesZeroForAnythingElse) {
  // clang-format off
  const char16_t* const cases[] = {
      u"",
      u"   ",
      u"+",
      u"-",
      u"$",
      u"0x",
      u"x",
      u"--1",
      u"+-1",
      u"- 1",
      u"12 ",
      u"1 2",
      u"12a",
      u"1.0",
      u"1e3",
      u"\t1",
      u"$FG",
      u"$-1",
      u"0x0x1",
      u"１２",  // full-width digits
      // Outside the 32-bit range, including far enough to overflow 64 bits.
      u"2147483648",
      u"-2147483649",
      u"$80000000",
      u"$FFFFFFFF",
      u"99999999999999999999999",
      u"$FFFFFFFFFFFFFFFFFFFF",
  };
  // clang-format on
  for (const char16_t* text : cases) {
    SCOPED_TRACE(testing::Message() << "text " << ToUtf8(text));
    EXPECT_EQ(StrToIntNum(text), 0);
  }
}

// ---------------------------------------------------------------------------
// Reading reals
// ---------------------------------------------------------------------------

TEST(StrToRealNum, ReadsDecimalAndExponentForms) {
  const struct {
    const char16_t* text;
    double value;
  } cases[] = {
      {u"0", 0.0},
      {u"1.5", 1.5},
      {u"  -2.25", -2.25},
      {u"+3", 3.0},
      {u"1e3", 1000.0},
      {u"1E+3", 1000.0},
      {u"2.5e-3", 0.0025},
      {u"-1.23456E-18", -1.23456e-18},
      {u"7306.10278372591", 7306.10278372591},
      {u"12345678901234567890", 12345678901234567890.0},
      {u"4.9406564584124654E-324", std::numeric_limits<double>::denorm_min()},
      {u"1.7976931348623157e308", std::numeric_limits<double>::max()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "text " << ToUtf8(c.text));
    EXPECT_EQ(StrToRealNum(c.text), c.value);
  }
  EXPECT_TRUE(std::signbit(StrToRealNum(u"-0")));
  // Longer than any stack buffer a reader might use.
  EXPECT_EQ(StrToRealNum(u"0." + std::u16string(89, u'0') + u"1"), 1e-90);
}

// Texts read by one multiplication or division that is exact in double
// arithmetic only: a unit that holds the result in more bits first (the x87
// unit of a 32-bit program) rounds it twice and misses by one bit. The values
// are the correctly rounded doubles; the reference must give them as well.
TEST(StrToRealNum, RoundsTheOneExactOperationOnce) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"56980369542E13", 0x1.e2a47b1bcc805p+78},     {"961894656684205e20", 0x1.28681be4cc0a3p+116},
      {"811005010828634e10", 0x1.ad57aca0ddd8fp+82}, {"3.506170e28", 0x1.c5296f1634fe1p+94},
      {"-3.506170E28", -0x1.c5296f1634fe1p+94},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrToRealNum(std::string_view(c.text)), c.value);
    EXPECT_EQ(StrToRealNum(FromUtf8(c.text)), c.value);
    EXPECT_EQ(CorrectlyRoundedReading(c.text), c.value);
  }
}

TEST(StrToRealNum, GivesZeroForAnythingElse) {
  // clang-format off
  const std::u16string cases[] = {
      u"",
      u" ",
      u"-",
      u"1.",
      u".5",
      u"-.5",
      u"1.e3",
      u"e3",
      u"1e",
      u"1e+",
      u"1,5",
      u"1.5 ",
      u"1.5x",
      u"1..5",
      u"1.5.2",
      u"++1",
      u"inf",
      u"INF",
      u"nan",
      u"NAN",
      u"0x10",
      u"$10",
      u"\t1",
      u"１.５",
      std::u16string(u"1.5\0" u"9", 5),
      // Beyond the range of a double.
      u"1e400",
      u"-1e400",
  };
  // clang-format on
  for (const auto& text : cases) {
    SCOPED_TRACE(testing::Message() << "text " << ToUtf8(text));
    EXPECT_EQ(StrToRealNum(text), 0.0);
  }
}

TEST(StrToRealNum, ReadsANegativeTextOutsideTheGrammarAsPositiveZero) {
  // The sign belongs to a number only: what is no number is +0 in both forms.
  for (const std::string text :
       {"-", "-.5", "-1.", "-1.5x", "-1..5", "-12345.678.9", "-1e", "-$1"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(std::bit_cast<uint64_t>(StrToRealNum(std::string_view(text))), 0u);
    EXPECT_EQ(std::bit_cast<uint64_t>(StrToRealNum(FromUtf8(text))), 0u);
  }
}

TEST(RealRoundTrip, ReadingTheWrittenFormGivesTheNearestDoubleOfThatText) {
  std::mt19937_64 random(42);
  for (int i = 0; i < 20000; ++i) {
    // Any bit pattern: tiny and huge exponents, denormals, both signs.
    const double x = std::bit_cast<double>(random());
    if (!std::isfinite(x)) continue;
    const std::u16string text = RealToStrNum(x);
    SCOPED_TRACE(ToUtf8(text));
    EXPECT_EQ(StrToRealNum(text), CorrectlyRoundedReading(ToUtf8(text)));
  }
}

TEST(RealRoundTrip, ValuesOfAtMostFifteenDigitsComeBackExactly) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int64_t> mantissa(1, 999999999999999);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < 20000; ++i) {
    const std::string decimal =
        std::to_string(mantissa(random)) + "e" + std::to_string(exponent(random));
    const double x = CorrectlyRoundedReading(decimal);
    SCOPED_TRACE(decimal);
    EXPECT_EQ(StrToRealNum(RealToStrNum(x)), x);
    EXPECT_EQ(StrToRealNum(RealToStrNum(-x)), -x);
  }
}

// The value of the 15 kept digits the slow way: the correctly rounded
// 18-digit figure (the standard library's writing works in integers only),
// cut to 15 digits by the 16th.
double KeptValueByTheLibrary(double x) {
  char text[40] = {};
  std::to_chars(text, text + sizeof text, std::fabs(x), std::chars_format::scientific, 17);
  std::string digits;
  for (int i = 0; i < 19; ++i) {
    if (i != 1) digits += text[i];
  }
  const int exponent = std::atoi(text + 20);
  const uint64_t figure = std::stoull(digits);
  const uint64_t kept = figure / 1000 + (figure % 1000 >= 500 ? 1 : 0);
  const double value =
      CorrectlyRoundedReading(std::to_string(kept) + "e" + std::to_string(exponent - 14));
  return x < 0 ? -value : value;
}

TEST(RealRoundTrip, TheKeptDigitsAreThoseOfTheLibrarysEighteenDigitFigure) {
  // Exact binary fractions of every magnitude a drawing uses, random and at
  // the edges of the powers of two and ten, where rounding is hardest.
  std::mt19937_64 random(11);
  std::vector<double> values;
  for (int i = 0; i < 50000; ++i) {
    const auto mantissa = static_cast<double>(random() >> 11);
    values.push_back(std::ldexp(mantissa, -static_cast<int>(random() % 80)));
  }
  for (int p = -20; p <= 53; ++p) {
    const double power = std::ldexp(1.0, p);
    for (double step : {-2.0, -1.0, 1.0, 2.0})
      values.push_back(power + step * std::ldexp(1.0, p - 53));
  }
  for (int p = -20; p <= 20; ++p) {
    const double power = std::pow(10.0, p);
    values.push_back(power);
    values.push_back(std::nextafter(power, 0.0));
    values.push_back(std::nextafter(power, kInf));
  }
  for (double x : values) {
    if (x == 0) continue;
    SCOPED_TRACE(testing::Message() << std::hexfloat << x);
    EXPECT_EQ(StrToRealNum(RealToStrNum(x)), KeptValueByTheLibrary(x));
    EXPECT_EQ(StrToRealNum(RealToStrNum(-x)), KeptValueByTheLibrary(-x));
  }
}

// A random text of the real grammar, built to cross the borders of quick
// reading: 19 significant digits, mantissas around 2^53, exponents around
// 10^22, leading zeros, long fractions and exponents, both signs.
std::string RandomRealText(std::mt19937_64& random) {
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const auto digits = [&](int count) {
    std::string d;
    for (int k = 0; k < count; ++k) d += static_cast<char>('0' + pick(0, 9));
    return d;
  };
  constexpr const char* kSigns[] = {"", "", "+", "-"};
  std::string text = kSigns[pick(0, 3)];
  if (pick(0, 3) == 0) text += std::string(static_cast<std::size_t>(pick(1, 3)), '0');
  if (pick(0, 4) == 0) {
    // Around 2^53 = 9007199254740992, where the mantissa stops being exact.
    text += std::to_string(9007199254740992 + pick(-3, 3));
  } else {
    text += digits(pick(1, 12));
  }
  if (pick(0, 1) == 0) {
    text += '.';
    if (pick(0, 3) == 0) text += std::string(static_cast<std::size_t>(pick(1, 25)), '0');
    text += digits(pick(1, 14));
  }
  if (pick(0, 1) == 0) {
    text += pick(0, 1) == 0 ? 'e' : 'E';
    text += kSigns[pick(1, 3)];
    text += std::to_string(pick(0, 4) == 0 ? pick(0, 400) : pick(0, 30));
  }
  return text;
}

TEST(StrToRealNum, ReadsEveryTextToTheNearestDouble) {
  std::mt19937_64 random(20261217);
  std::vector<std::string> texts = {
      "9007199254740993",      // 2^53 + 1: not exact, rounds to even
      "9007199254740993e-22",  // the same at the smallest exact power
      "1e22",
      "1e23",                  // 10^23 is no exact double
      "1234567890123456789",   // 19 digits
      "12345678901234567891",  // 20 digits
      "0.1",
      "0.0000000000000000000000000000001",
      "123456789012345678901234567890e-20",
      "00000000000000000000000000012.5",
      "1e99999",
      "1e100000",
      "0e100000",
      "1e-400",
      "2.2250738585072011e-308",  // below the smallest normal double
      "4.9406564584124654e-324",
  };
  for (int i = 0; i < 200000; ++i) texts.push_back(RandomRealText(random));
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const double read = StrToRealNum(FromUtf8(text));
    const double expected = CorrectlyRoundedReading(text);
    EXPECT_EQ(std::bit_cast<uint64_t>(read), std::bit_cast<uint64_t>(expected))
        << std::hexfloat << read << " != " << expected;
  }
}

// ---------------------------------------------------------------------------
// Regional settings
// ---------------------------------------------------------------------------

// The host reads only a full stop, so regional settings with a decimal comma
// must not reach the command lines. The Windows test run repeats this test
// under German regional settings.
TEST(RegionalSettings, NumbersKeepTheFullStopUnderADecimalComma) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "");
  char crt[16] = {};
  std::snprintf(crt, sizeof crt, "%.1f", 1.5);
  const std::string crtText = crt;
  const std::u16string written = RealToStrNum(1.5);
  const double read = StrToRealNum(u"1.5");
  std::setlocale(LC_ALL, previous.c_str());

  EXPECT_EQ(written, u"1.5");
  EXPECT_EQ(read, 1.5);
#ifdef _WIN32
  if (RegionalDecimalSeparator() != u",") GTEST_SKIP() << "regional settings have no decimal comma";
  // Proof that the environment really is one with a decimal comma.
  EXPECT_EQ(crtText, "1,5");
#endif
}

// ---------------------------------------------------------------------------
// Geometry and colours
// ---------------------------------------------------------------------------

TEST(PointDistance, IsTheEuclideanDistance) {
  EXPECT_EQ(PointDistance(0, 0, 3, 4), 5.0);
  EXPECT_EQ(PointDistance(-1, -1, 2, 3), 5.0);
  EXPECT_EQ(PointDistance(7, 7, 7, 7), 0.0);
  EXPECT_EQ(PointDistance(0, 0, 1, 1), std::sqrt(2.0));
}

TEST(PackRGB, AddsInWrappingThirtyTwoBitArithmetic) {
  const struct {
    int32_t r, g, b, packed;
  } cases[] = {
      {0, 0, 0, 0},
      {255, 0, 0, 255},
      {0, 255, 0, 0xFF00},
      {0, 0, 255, 0xFF0000},
      {255, 255, 255, 0xFFFFFF},
      {1, 2, 3, 1 + 2 * 256 + 3 * 65536},
      // Neither masked nor clamped.
      {256, 0, 0, 256},
      {-1, 0, 0, -1},
      {0, 0, -1, -65536},
      // Wraps around instead of overflowing.
      {0, 0, 32768, std::numeric_limits<int32_t>::min()},
      {std::numeric_limits<int32_t>::max(), 1, 0, std::numeric_limits<int32_t>::min() + 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r << " " << c.g << " " << c.b);
    EXPECT_EQ(PackRGB(c.r, c.g, c.b), c.packed);
  }
}

}  // namespace
}  // namespace MyFunc
