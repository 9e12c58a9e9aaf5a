// MyFunc text routines: cutting and searching UTF-16 texts, character
// classes, UTF-8 conversion, and the replaceable Esc-key probe.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "EscKeyProbe.h"
#include "MyFunc.h"

namespace MyFunc {
namespace {

// Checks the text routines mostly through tables of input and expected result, each looped over
// with a trace that names the failing row. The rows sit on the edges where an answer changes:
// first and last index, the ends of a code range, the shortest and longest encoded forms. The two
// extreme int32_t values below serve as starts, counts and indexes that would overflow careless
// arithmetic. The tests share no data, but the Esc-key probe set in the last one outlives a single
// call and has to be taken out again before that test ends.
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();
constexpr int32_t kMinInt = std::numeric_limits<int32_t>::min();

// ---------------------------------------------------------------------------
// Lengths, characters and parts
// ---------------------------------------------------------------------------

TEST(TextLen, CountsUtf16CodeUnits) {
  EXPECT_EQ(TextLen(u""), 0);
  EXPECT_EQ(TextLen(u"abc"), 3);
  EXPECT_EQ(TextLen(u"日本"), 2);
  // A character beyond U+FFFF is stored as a surrogate pair, so it counts as two.
  EXPECT_EQ(TextLen(u"\U0001F600"), 2);
}

TEST(TextChar, GivesOneCodeUnitOrNothingOutsideTheText) {
  // Four code units: 'a', '日', then 0xD83D and 0xDE00 for the one emoji. The valid indexes are
  // therefore 0 to 3, and 4 is the first one outside.
  const std::u16string s = u"a日\U0001F600";
  EXPECT_EQ(TextChar(s, 0), u"a");
  EXPECT_EQ(TextChar(s, 1), u"日");
  EXPECT_EQ(TextChar(s, 2), std::u16string(1, u'\xD83D'));
  EXPECT_EQ(TextChar(s, 3), std::u16string(1, u'\xDE00'));
  for (int32_t i : {-1, 4, kMaxInt, kMinInt}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(TextChar(s, i), u"");
  }
}

TEST(TextPos, FindsTheFirstOccurrence) {
  // An empty search text is reported as not found (-1), even in an empty text, whereas
  // std::u16string::find would give 0. Callers can't take -1 to mean only that a non-empty text is
  // absent.
  const struct {
    const char16_t* sub;
    const char16_t* s;
    int32_t pos;
  } cases[] = {
      {u"lg", u"lg3", 0},   {u"3", u"lg3", 2},
      {u"ab", u"xabab", 1}, {u"ソリッド", u"円周ソリッド", 2},
      {u"x", u"lg3", -1},   {u"lg3x", u"lg3", -1},
      {u"", u"lg3", -1},    {u"lg", u"", -1},
      {u"", u"", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << ToUtf8(c.sub) << " in " << ToUtf8(c.s));
    EXPECT_EQ(TextPos(c.sub, c.s), c.pos);
  }
}

TEST(SubText, CutsFromStartToTheEnd) {
  // A negative start counts as 0, and a start at or past the length, 6 here, gives an empty text.
  const struct {
    int32_t start;
    const char16_t* part;
  } cases[] = {
      {0, u"abcdef"}, {2, u"cdef"},   {5, u"f"},       {6, u""},
      {7, u""},       {kMaxInt, u""}, {-1, u"abcdef"}, {kMinInt, u"abcdef"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    EXPECT_EQ(SubText(u"abcdef", c.start), c.part);
  }
}

TEST(SubText, CutsAtMostCountUnitsWithoutEverLeavingTheText) {
  // A negative start is moved to 0 without shortening the count: start -2 with count 3 gives
  // "abc", not "a". A count of 0 or less gives nothing. In the rows with kMaxInt, start + count
  // can exceed int32_t (1 + kMaxInt does), so the end can't be found by a plain 32-bit sum; the
  // count has to be held against what is left of the text.
  const struct {
    int32_t start;
    int32_t count;
    const char16_t* part;
  } cases[] = {
      {0, 3, u"abc"},
      {2, 2, u"cd"},
      {4, 10, u"ef"},
      {0, 6, u"abcdef"},
      {6, 1, u""},
      {3, 0, u""},
      {3, -1, u""},
      {0, kMinInt, u""},
      {-2, 3, u"abc"},
      {kMinInt, kMaxInt, u"abcdef"},
      {kMaxInt, kMaxInt, u""},
      {kMaxInt - 1, kMaxInt, u""},
      {1, kMaxInt, u"bcdef"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start << " count " << c.count);
    EXPECT_EQ(SubText(u"abcdef", c.start, c.count), c.part);
  }
  EXPECT_EQ(SubText(u"", 0, 5), u"");
}

// ---------------------------------------------------------------------------
// Character classes
// ---------------------------------------------------------------------------

TEST(IsHalfWidthChar, AcceptsPrintableAsciiAndHalfWidthKatakana) {
  // The accepted ranges are U+0020 to U+007E and U+FF61 to U+FF9F; the rows take both ends of each
  // and the neighbours just outside.
  const struct {
    char16_t c;
    bool halfWidth;
  } cases[] = {
      {u' ', true},      {u'A', true},       {u'~', true},       {u'\x1F', false},
      {u'\t', false},    {u'\x7F', false},   {u'\xA0', false},   {u'\xFF60', false},
      {u'\xFF61', true}, {u'\xFF71', true},  {u'\xFF9F', true},  {u'\xFFA0', false},
      {u'あ', false},    {u'\x3000', false}, {u'\xD83D', false}, {u'Ａ', false},
  };
  for (const auto& c : cases) {
    // The cast makes the trace show the code as a hex number instead of a character.
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<int>(c.c));
    EXPECT_EQ(IsHalfWidthChar(c.c), c.halfWidth);
    // The view covers exactly one unit of the table row, which has no terminator after it, so the
    // length must be given.
    EXPECT_EQ(IsHalfWidthChar(std::u16string_view(&c.c, 1)), c.halfWidth);
  }
  EXPECT_FALSE(IsHalfWidthChar(u""));
  // The text form wants exactly one unit: both letters are half-width on their own, yet the pair
  // is refused.
  EXPECT_FALSE(IsHalfWidthChar(u"ab"));
}

TEST(SurrogateKind, TellsHighFromLowSurrogates) {
  // 1 stands for a high surrogate (U+D800 to U+DBFF), 2 for a low one (U+DC00 to U+DFFF), 0 for
  // anything else.
  const struct {
    char16_t c;
    int32_t kind;
  } cases[] = {
      {u'a', 0},      {u'\xD7FF', 0}, {u'\xD800', 1}, {u'\xDBFF', 1},
      {u'\xDC00', 2}, {u'\xDFFF', 2}, {u'\xE000', 0}, {u'\xFFFF', 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<int>(c.c));
    EXPECT_EQ(SurrogateKind(c.c), c.kind);
    EXPECT_EQ(SurrogateKind(std::u16string_view(&c.c, 1)), c.kind);
  }
  EXPECT_EQ(SurrogateKind(u""), 0);
  // Unlike the text form of IsHalfWidthChar, this one takes longer texts and answers for the first
  // unit, here 0xD83D.
  EXPECT_EQ(SurrogateKind(u"\U0001F600"), 1);
}

TEST(RemoveSpaces, DropsSpacesIdeographicSpacesAndControlCharacters) {
  // The hyphen is there to be kept, and it also ends the escape: "\x01d" would be read as the
  // single character U+001D.
  EXPECT_EQ(RemoveSpaces(u" a\tb\u3000c\r\n\x01-d \x1F"), u"abc-d");
  EXPECT_EQ(RemoveSpaces(u" \x3000\t\r\n"), u"");
  EXPECT_EQ(RemoveSpaces(u""), u"");
  // Other blanks and DEL are characters like any other.
  EXPECT_EQ(RemoveSpaces(u"\xA0\x7F\xFEFF"), u"\xA0\x7F\xFEFF");
  EXPECT_EQ(RemoveSpaces(u"ｱ \U0001F600"), u"ｱ\U0001F600");
}

// ---------------------------------------------------------------------------
// UTF-8
// ---------------------------------------------------------------------------

TEST(ToUtf8, EncodesEveryCharacterAndReplacesLoneSurrogates) {
  // The rows pair the last code of one encoded length with the first of the next: U+007F and
  // U+0080, U+07FF and U+0800. A lone surrogate becomes EF BF BD, the bytes of U+FFFD, and the "a"
  // beside it survives. Literals are split before "a" because a hex escape would swallow it as
  // another digit. The row with a NUL passes its length, since construction from a bare pointer
  // would stop there.
  const struct {
    std::u16string text;
    std::string bytes;
    // clang-format off
  } cases[] = {
      {u"abc", "abc"},
      {u"\x7F\x80", "\x7F\xC2\x80"},
      {u"\x7FF\x800", "\xDF\xBF\xE0\xA0\x80"},
      {u"日本", "\xE6\x97\xA5\xE6\x9C\xAC"},
      {u"ｱ", "\xEF\xBD\xB1"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {std::u16string(1, u'\xD83D'), "\xEF\xBF\xBD"},
      {std::u16string(1, u'\xDE00') + u"a", "\xEF\xBF\xBD" "a"},
      {std::u16string(u"\xD83D" u"a"), "\xEF\xBF\xBD" "a"},
      {std::u16string(u"\0a", 2), std::string("\0a", 2)},
  };
  // clang-format on
  for (const auto& c : cases) {
    // PrintToString escapes the bytes, so rows with control or non-ASCII bytes stay readable in a
    // failure message.
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(ToUtf8(c.text), c.bytes);
  }
}

TEST(FromUtf8, DecodesValidText) {
  EXPECT_EQ(FromUtf8("abc"), u"abc");
  EXPECT_EQ(FromUtf8("\xE5\x86\x86\xE5\x91\xA8 \xEF\xBD\xB1"), u"円周 ｱ");
  EXPECT_EQ(FromUtf8("\xF0\x9F\x98\x80"), u"\U0001F600");
  EXPECT_EQ(FromUtf8("\xF4\x8F\xBF\xBF"), u"\U0010FFFF");
  EXPECT_EQ(FromUtf8(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
}

TEST(FromUtf8, ReplacesEachMaximalBadSubpartByOneReplacementCharacter) {
  // Bytes that begin a possible sequence are replaced together: F0 9F 98 lacks only its last byte
  // and gives one U+FFFD. E0 80 80 gives three, because E0 must be followed by A0 to BF, so it
  // fails alone and each 80 is then a stray. The byte that breaks a sequence is read afresh, which
  // is why "(" after C3 is kept.
  const struct {
    std::string bytes;
    std::u16string text;
    // clang-format off
  } cases[] = {
      {"a\x80" "b", u"a\xFFFD" u"b"},
      {"\xFF", u"\xFFFD"},
      {"\xC3", u"\xFFFD"},
      {"\xC3(", u"\xFFFD("},
      {"\xE2\x82" "a", u"\xFFFD" u"a"},
      {"\xF0\x9F\x98", u"\xFFFD"},
      {"\xF0\x9F\x98" "\xF0\x9F\x98\x80", u"\xFFFD\U0001F600"},
      // Overlong forms, encoded surrogates, values beyond U+10FFFF.
      {"\xC0\xAF", u"\xFFFD\xFFFD"},
      {"\xE0\x80\x80", u"\xFFFD\xFFFD\xFFFD"},
      {"\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},
      {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
      {"\xF8\x88\x80\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(FromUtf8(c.bytes), c.text);
  }
}

TEST(FromWellFormedUtf8, DecodesWellFormedTextAndRefusesAnyIllFormedSequence) {
  // Refusal is nullopt, distinct from the empty text that empty input gives. A genuine EF BF BD
  // decodes to U+FFFD, so finding that character in a result is no sign of bad input.
  const struct {
    std::string bytes;
    std::optional<std::u16string> text;
    // clang-format off
  } cases[] = {
      {"", u""},
      {std::string("a\0\x7F", 3), std::u16string(u"a\0\x7F", 3)},
      {"\xC2\x80\xDF\xBF", u"\x80\x7FF"},
      {"\xE0\xA0\x80\xE5\x86\x86\xEF\xBF\xBD", u"\x800円\xFFFD"},
      {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", u"\U00010000\U0010FFFF"},
      // Overlong forms of "/", U+0000 and U+FFFF.
      {"\xC0\xAF", std::nullopt},
      {"\xE0\x80\x80", std::nullopt},
      {"\xF0\x8F\xBF\xBF", std::nullopt},
      // Encoded surrogates, high and low.
      {"\xED\xA0\x80", std::nullopt},
      {"a\xED\xBF\xBF", std::nullopt},
      // Cut short, at the end and before the next character.
      {"\xC3", std::nullopt},
      {"\xE2\x82", std::nullopt},
      {"\xF0\x9F\x98" "a", std::nullopt},
      // Above U+10FFFF, and leads that can never start a sequence.
      {"\xF4\x90\x80\x80", std::nullopt},
      {"\xF5\x80\x80\x80", std::nullopt},
      {"\xF8\x88\x80\x80\x80", std::nullopt},
      {"\xFF", std::nullopt},
      // A lone continuation byte, first and after a whole character.
      {"\x80", std::nullopt},
      {"\xC3\xA9\xBF", std::nullopt},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(FromWellFormedUtf8(c.bytes), c.text);
    // Where it decodes, it decodes as the lenient form does.
    if (c.text) {
      EXPECT_EQ(FromUtf8(c.bytes), *c.text);
    }
  }
}

TEST(Utf8RoundTrip, EveryWellFormedTextComesBack) {
  std::u16string all;
  // Starts at 1 and stops below the surrogates, which would not come back from ToUtf8 unchanged.
  for (char32_t c = 1; c < 0xD800; c += 7) all.push_back(static_cast<char16_t>(c));
  // The counter must be wider than 16 bits: it goes from 0xFFFE to 0x10001 and ends the loop,
  // where a char16_t would wrap to 1 and never finish.
  for (char32_t c = 0xE000; c <= 0xFFFF; c += 3) all.push_back(static_cast<char16_t>(c));
  all += u"\U00010000\U0001F600\U0010FFFF";
  EXPECT_EQ(FromUtf8(ToUtf8(all)), all);
  EXPECT_EQ(FromWellFormedUtf8(ToUtf8(all)), all);
}

// ---------------------------------------------------------------------------
// Keyboard
// ---------------------------------------------------------------------------

TEST(EscKeyDown, FollowsAProbeUntilItIsRemoved) {
  int calls = 0;
  // The probe answers false on calls 1 and 2 and true from the third on. The final count of 4
  // shows that each EscKeyDown asks it exactly once and keeps no earlier answer.
  SetEscKeyProbe([&calls] { return ++calls >= 3; });
  EXPECT_FALSE(EscKeyDown());
  EXPECT_FALSE(EscKeyDown());
  EXPECT_TRUE(EscKeyDown());
  EXPECT_TRUE(EscKeyDown());
  EXPECT_EQ(calls, 4);

  // An empty function removes the probe. Without this the stored lambda would still refer to the
  // local counter after the test has returned.
  SetEscKeyProbe({});
  // Nobody holds the key while the tests run.
  EXPECT_FALSE(EscKeyDown());
  // The count has not moved, so the last query no longer reached the removed probe.
  EXPECT_EQ(calls, 4);
}

}  // namespace
}  // namespace MyFunc
