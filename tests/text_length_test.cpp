// The length of a text's vector, as the host gives it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "JwwGaibu.h"
#include "MyFunc.h"
#include "TestSupport.h"

namespace {

using namespace JwwGaibu;

TEST(TextVectorLength, CountsHalfWidthCharactersAsHalfAndAddsTheSpacingBetweenCharacters) {
  struct Case {
    const char* name;
    std::u16string text;
    double width, spacing, scale, expected;
  };
  const Case cases[] = {
      {"empty", u"", 2.5, 1, 100, 0},
      {"one full-width character", u"円", 2.5, 0, 100, 250},
      {"half-width digits", u"12.5", 2.5, 0, 100, 500},
      {"half-width katakana", u"ｱｲ", 2, 0, 1, 2},
      {"full-width digits are full-width", u"１２", 2, 0, 1, 4},
      {"a space is half-width", u"A B", 2, 0, 1, 3},
      {"spacing between characters, not after the last", u"ab", 2, 0.5, 1, 2.5},
      {"spacing with one character", u"a", 2, 0.5, 1, 1},
      {"a surrogate pair is one character", u"\U0002000B", 3, 1, 1, 3},
      {"the scale multiplies spacing too", u"円円", 2, 1, 50, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(TextVectorLength(c.text, c.width, c.spacing, c.scale), c.expected);
  }
}

TEST(TextVectorLength, OfAStoredTextTakesItsSizeAndItsLayerGroupsScale) {
  TJGdata d;
  d.LGrpScale[3] = 100;
  d.A_LGrp(3);
  d.A_Mjs(0, 4, 4, 1, 1, 0);
  d.A_Text(0, 0, 0, 1, 0, u"ab");
  ASSERT_EQ(d.Texts().size(), 1u);
  EXPECT_DOUBLE_EQ(TextVectorLength(d, d.Texts()[0]), (2 + 2 + 1) * 100.0);
}

class TextVectorLengthOfHostFiles : public TestSupport::HostSamplesTest {};

// The host's coordinate file of a drawing at 1:200 (it has no "hs" line) gives
// every text a vector as long as the text is drawn: the host's answer.
TEST_F(TextVectorLengthOfHostFiles, EqualsTheVectorsTheHostWrote) {
  const auto folder = TestSupport::HostSamplesFolder();
  // Text kind 2 is not in the coordinate file; its size is the host's
  // standard one, which its transfer file gives ("hcw", "hcd").
  TJGdata host;
  ASSERT_TRUE(host.OpenTempFile(folder / "host-10.3.6-one-line.cp932.txt"));
  const TJwwMojisyu kind2 = host.Mojisyu[2];
  ASSERT_EQ(kind2.MjsW, 2.5);

  TJGdata d;
  ASSERT_TRUE(d.OpenTempFile(folder / "host-coordinate-file-2.cp932.txt"));
  constexpr double kScale = 200;
  int32_t checked = 0;
  for (const TJwwEntText& t : d.Texts()) {
    SCOPED_TRACE(MyFunc::ToUtf8(t.st));
    const double width = t.cn == 2 ? kind2.MjsW : t.mw;
    const double spacing = t.cn == 2 ? kind2.MjsD : t.md;
    ASSERT_TRUE(t.cn == 0 || t.cn == 2);
    const double written = std::hypot(t.x2, t.y2);
    EXPECT_NEAR(TextVectorLength(t.st, width, spacing, kScale), written, written * 1e-9);
    ++checked;
  }
  EXPECT_GE(checked, 40) << "the file's texts, full-width and half-width";
}

}  // namespace
