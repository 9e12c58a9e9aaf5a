// The tokeniser's two forms: a line of ASCII bytes must be cut exactly as
// the same line in UTF-16, whose form follows the rules character by
// character. Random lines from the characters that matter (blanks, tabs,
// double quotes, equals signs), of lengths on both sides of the byte form's
// 64-byte windows.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "LineTokens.h"

namespace JwwGaibu {
namespace {

void ExpectSameTokens(const std::string& line) {
  const std::u16string wide(line.begin(), line.end());
  const AsciiLineTokens bytes(line);
  const LineTokens text(wide);
  ASSERT_EQ(bytes.Count(), text.Count()) << '[' << line << ']';
  for (int32_t k = 0; k < text.Count(); ++k) {
    const auto token = static_cast<std::size_t>(k);
    ASSERT_EQ(std::u16string(bytes[token].begin(), bytes[token].end()), text[token])
        << '[' << line << "] token " << k;
  }
}

TEST(LineTokens, BytesAreCutAsText) {
  const char* const lines[] = {
      "",
      " ",
      "\t \t",
      "ci 1 2 3",
      "ci 1 2 3 ",
      " ci\t1",
      "\"",
      "=",
      "a\"b c",
      "a=b c",
      "ch 1 2 3 4 \"two  words\there",
      "a \"",
      "a =",
      "lc2 \"x\"y\" ",
  };
  for (const char* line : lines) ExpectSameTokens(line);

  std::mt19937 rng(11);
  static constexpr char kChars[] = "ab1.-  \t\"=";
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kChars) - 2);
  std::uniform_int_distribution<std::size_t> length(0, 300);
  std::uniform_int_distribution<int> rare(0, 19);
  for (int n = 0; n < 20'000; ++n) {
    std::string line(length(rng), 'x');
    for (char& c : line) {
      c = kChars[pick(rng)];
      // Quotes and equals signs mostly late or not at all, so that many
      // lines keep separating across several windows.
      while ((c == '"' || c == '=') && rare(rng) != 0) c = kChars[pick(rng)];
    }
    ExpectSameTokens(line);
  }
}

// Each character that ends a token, at every position of lines whose length
// sits on either side of a 16-byte block or a 64-byte window, alone and
// after a blank: the byte form finds it in the block where it stands.
TEST(LineTokens, TokenEndsAtEveryPositionAroundBlockEdges) {
  for (const std::size_t length : {15, 16, 17, 31, 32, 33, 63, 64, 65, 79, 80, 81, 128, 129}) {
    for (std::size_t at = 0; at < length; ++at) {
      for (const char end : {' ', '\t', '"', '='}) {
        std::string line(length, 'a');
        line[at] = end;
        ExpectSameTokens(line);
        if (at + 2 < length) line[at + 2] = ' ';
        ExpectSameTokens(line);
      }
    }
  }
}

// A line of more tokens than are held: both forms keep the first 400.
TEST(LineTokens, AtMostTheHeldTokens) {
  std::string line;
  for (int k = 0; k < 450; ++k) line += "7 ";
  for (const std::string& tail : {std::string{}, std::string{"\"rest"}, std::string{"x"}}) {
    ExpectSameTokens(line + tail);
    EXPECT_EQ(AsciiLineTokens(line + tail).Count(), AsciiLineTokens::kMaxTokens);
  }
}

}  // namespace
}  // namespace JwwGaibu
