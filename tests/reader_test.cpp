// The transfer-file reader's line handling: how a line is cut into tokens,
// which rule takes it, and the state lines (settings, current attributes,
// names, markers, indicated points).
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "JwwGaibu.h"
#include "ReadLines.h"
#include "StoreDump.h"
#include "TJGdataProbe.h"

namespace JwwGaibu {
namespace {

// ---------------------------------------------------------------------------
// Tokens
// ---------------------------------------------------------------------------

TEST(ReaderTokens, AnyRunOfSpacesAndTabsSeparates) {
  // The five spellings differ in their blanks alone, so each has to give the same circle. The
  // leading tab and leading spaces show that blanks before the keyword add no empty token in front
  // of it.
  for (const std::u16string_view line :
       {u"ci 1 2 3", u"ci  1\t2 3", u"\tci 1 2 3", u"  ci \t 1 \t\t2    3", u"ci\t1\t2\t3"}) {
    // The iterator pair copies the line unit by unit from char16_t to char, which loses nothing
    // here because the lines are ASCII. The trace names the spelling that failed.
    SCOPED_TRACE(std::string(line.begin(), line.end()));
    TJGdata d;
    ReadLines(d, {line});
    ASSERT_EQ(d.EntCircN, 1);
    EXPECT_EQ(d.EntCirc[0].cx, 1);
    EXPECT_EQ(d.EntCirc[0].cy, 2);
    EXPECT_EQ(d.EntCirc[0].cr, 3);
  }
}

TEST(ReaderTokens, ABlankAfterTheLastTokenCountsOneMoreToken) {
  // Five tokens: neither a circle (four) nor an arc (eight or more).
  for (const std::u16string_view line : {u"ci 1 2 3 ", u"ci 1 2 3\t", u"ci 1 2 3   "}) {
    TJGdata d;
    ReadLines(d, {line});
    // EntN counts entities of whatever kind, so zero rules out a line from another rule as well as
    // a circle or an arc.
    EXPECT_EQ(d.EntN, 0);
  }
  // Three numbers and a trailing blank make four tokens: a line from the
  // keyword-less numbers.
  TJGdata d;
  ReadLines(d, {u"1 2 3 "});
  ASSERT_EQ(d.EntLineN, 1);
  EXPECT_EQ(d.EntLine[0].x1, 1);
  // The fourth token is empty and reads as the number 0, so the end point is 3, 0.
  EXPECT_EQ(d.EntLine[0].y2, 0);
}

TEST(ReaderTokens, FullWidthSpaceDoesNotSeparate) {
  TJGdata d;
  ReadLines(d, {u"ci\u30001 2 3"});  // three tokens: "ci　1", "2", "3"
  EXPECT_EQ(d.EntN, 0);
}

TEST(ReaderTokens, EverythingAfterTheFirstDoubleQuoteIsOneToken) {
  TJGdata d;
  ReadLines(d, {u"ch 1 2 3 4 \"two  spaces \"quoted\" = end "});
  ASSERT_EQ(d.EntTextN, 1);
  // Only the first quote is taken off. The double space, the later quotes, the equals sign and the
  // blank at the end are all part of the text.
  EXPECT_EQ(d.EntText[0].st, u"two  spaces \"quoted\" = end ");
}

TEST(ReaderTokens, TabsAfterTheQuoteAreDropped) {
  TJGdata d;
  ReadLines(d, {u"ch 1 2 3 4 \"a\tb\t\tc"});
  ASSERT_EQ(d.EntTextN, 1);
  // A tab after the quote vanishes and is not turned into a space, so the two tabs between b and c
  // leave no gap.
  EXPECT_EQ(d.EntText[0].st, u"abc");
}

TEST(ReaderTokens, AQuoteInsideATokenJoinsItsTwoSides) {
  // The font line: "cn", the quote, "$" and the name, one token without the quote.
  TJGdata d;
  TJGdataProbe in(d);
  // Separating ends at the quote, so the space inside the name does not cut it. The keyword is
  // then "cn$" and the rest of the token is the font name.
  ReadLines(d, {u"cn\"$<ＭＳ 明朝>"});
  EXPECT_EQ(in.w_Font(), u"<ＭＳ 明朝>");
  ReadLines(d, {u"cn\"$<a\tb c>"});
  EXPECT_EQ(in.w_Font(), u"<ab c>");
}

TEST(ReaderTokens, AnEqualsSignStaysAndEndsSeparating) {
  TJGdata d;
  // The equals sign works like the quote in that no blank after it separates, but it stays in the
  // token. That is how a path keeps its single and double spaces.
  ReadLines(d, {u"file=C:\\my drawings\\plan  1.jww"});
  EXPECT_EQ(d.ZumenFile, u"C:\\my drawings\\plan  1.jww");
  // Tabs are dropped after an equals sign too. The quotes come after separating has already ended,
  // so they are ordinary characters and stay in the name.
  ReadLines(d, {u"file=a\tb \"c\""});
  EXPECT_EQ(d.ZumenFile, u"ab \"c\"");
}

TEST(ReaderTokens, SurrogatePairsAndOtherWideCharactersStayInTheirToken) {
  TJGdata d;
  ReadLines(d, {u"BL 1 2 \U00020BB7野家 x", u"BL 1 2 \xD800 x"});
  ASSERT_EQ(d.EntBlkN, 2);
  EXPECT_EQ(d.EntBlk[0].nam, u"\U00020BB7野家");
  // A high surrogate without its partner is kept as it came. A reader that checked or replaced
  // malformed UTF-16 would change the name.
  EXPECT_EQ(d.EntBlk[1].nam, std::u16string(1, u'\xD800'));
}

TEST(ReaderTokens, BlankAndQuoteOnlyLinesChangeNothing) {
  for (const std::u16string_view line : {u"", u" ", u"\t \t", u"\"", u"  \"  "}) {
    TJGdata d;
    TJGdataProbe in(d);
    // The flag is raised by hand so that a blank line treated as an attribute line, which would
    // end the polyline block, shows up even though it adds no entity.
    in.w_CrvFl() = true;
    ReadLines(d, {line});
    EXPECT_EQ(d.EntN, 0);
    EXPECT_TRUE(in.w_CrvFl());
  }
}

TEST(ReaderTokens, NumbersAfterALeadingQuoteAreOneToken) {
  TJGdata d;
  // Without the quote, the four numbers would be taken as a line. With it, the whole rest is a
  // single token, whether or not a blank follows the quote.
  ReadLines(d, {u"\"1 2 3 4", u"\" 1 2 3 4"});
  EXPECT_EQ(d.EntN, 0);
}

TEST(ReaderTokens, ALineOfMoreThan400TokensKeepsTheFirst400) {
  std::u16string line = u"hrgb";
  for (int v = 1; v <= 600; ++v) {
    line += u' ';
    // Value v is written as the single digit v % 10 and lands in slot v - 1. Slot 9 therefore
    // holds 0 from value 10, and slot 355 holds 6 from value 356.
    line += static_cast<char16_t>(u'0' + v % 10);
  }
  TJGdata d;
  ReadLines(d, {line});
  EXPECT_EQ(d.RGB[0], 1);
  EXPECT_EQ(d.RGB[9], 0);
  EXPECT_EQ(d.RGB[355], 6);  // value 356; values 357 and on find no slot

  // 401 tokens: the last one is dropped, the line is still read.
  std::u16string longLine = u"sl 0 0 10 0 10 10 0 10";
  // The start has nine tokens, the keyword and eight coordinates. Counting k from 9 to 400 adds
  // 392 more, which makes 401, one above the limit.
  for (int k = 9; k < 401; ++k) longLine += u" 7";
  ReadLines(d, {longLine});
  EXPECT_EQ(d.EntSld4N, 1);
}

// ---------------------------------------------------------------------------
// The order of the rules
// ---------------------------------------------------------------------------

struct FourTokenCase {
  std::u16string_view line;
  bool isLine;  // taken as a four-number line
};

TEST(ReaderDispatch, KeywordLinesWithTooFewValuesBecomeLines) {
  // A keyword rule that lacks values passes the line on, and the rule for four numbers then takes
  // it. The false rows are those a keyword rule accepts with three values, and "xfile= 1 2", which
  // is one token because separating ends at the equals sign.
  const FourTokenCase cases[] = {
      {u"hs 1 2 3", true},  {u"hn 1 2 3", true},    {u"hcw 1 2 3", true},  {u"hrgb 1 2 3", true},
      {u"pt 1 2 3", true},  {u"sl 1 2 3", true},    {u"se 1 2 3", true},   {u"ch 1 2 3", true},
      {u"BL1 1 2 3", true}, {u"xyz 1 2 3", true},   {u"ci 1 2 3", false},  {u"hzs 1 2 3", false},
      {u"hk 1 2 3", false}, {u"hp5 1 2 3", false},  {u"lc1 1 2 3", false}, {u"msg 1 2 3", false},
      {u"# 1 2 3", false},  {u"z1 1 2 3", false},   {u"BL 1 2 3", false},  {u"bz 1 2 3", false},
      {u"pl 1 2 3", false}, {u"xfile= 1 2", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    TJGdata d;
    ReadLines(d, {c.line});
    EXPECT_EQ(d.EntLineN, c.isLine ? 1 : 0);
    if (c.isLine) {
      EXPECT_EQ(d.EntLine[0].x1, 0);  // the keyword reads as the number 0
      EXPECT_EQ(d.EntLine[0].y1, 1);
      EXPECT_EQ(d.EntLine[0].x2, 2);
      EXPECT_EQ(d.EntLine[0].y2, 3);
    }
  }
}

// These lines fall between the token counts the rules accept. A circle has four tokens and an arc
// eight or more, so "ci" with four or six values, making five or seven tokens, is neither. None of
// the lines has exactly four tokens, or the rule for four numbers would take it.
TEST(ReaderDispatch, LinesNoRuleTakesAreIgnored) {
  for (const std::u16string_view line :
       {u"hq", u"hs 1 2", u"ci 1 2 3 4", u"ci 1 2 3 4 5 6", u"pt 1 2 3 4", u"BL 1 2",
        u"sl 1 2 3 4 5", u"sl 1 2 3 4 5 6 7", u"se 1 2 3 4 5 6 7", u"ch 1 2 3 4", u"1 2 3 4 5",
        u"1 2", u"hhq 1 2 3 4 5", u"CI 1 2"}) {
    SCOPED_TRACE(std::string(line.begin(), line.end()));
    TJGdata d;
    ReadLines(d, {line});
    EXPECT_EQ(d.EntN, 0);
  }
}

TEST(ReaderDispatch, LongerKeywordsComeFirst) {
  TJGdata d;
  TJGdataProbe in(d);
  // "lgnGroup" also begins with "lg". Were the shorter keyword tried first, the n would be read as
  // a layer group digit and, not being one, would give group 0 instead of storing a name.
  ReadLines(d, {u"lg3", u"lgnGroup", u"cn\"$<F>", u"hhp4"});
  EXPECT_EQ(in.w_LGrp(), 3);  // "lgn" did not change the group
  EXPECT_EQ(d.LGrpName[3], u"Group");
  EXPECT_EQ(in.w_Mjs(), 1);  // "cn$" did not change the text kind
  EXPECT_EQ(in.w_Font(), u"<F>");
  EXPECT_EQ(in.w_IPNo(), 4);
  EXPECT_EQ(d.IPointN, 0);
}

TEST(ReaderDispatch, LinesStartingOutsideAsciiReachOnlyTheGeneralRules) {
  TJGdata d;
  TJGdataProbe in(d);
  // U+00E3 and U+0163 share their low seven bits with "c": neither is "ci".
  ReadLines(d, {u"\u00E3i 1 2 3", u"\u0163i 1 2 3", u"図 1 2 3", u"図file=a b"});
  ASSERT_EQ(d.EntLineN, 3);
  EXPECT_EQ(d.EntCircN, 0);
  EXPECT_EQ(d.EntLine[2].y1, 1);
  // The name is the line from its sixth character on. With one character in front of "file=", the
  // cut falls before the equals sign, which then becomes part of the name.
  EXPECT_EQ(d.ZumenFile, u"=a b");
}

TEST(ReaderDispatch, KeywordsAreCaseSensitive) {
  TJGdata d;
  TJGdataProbe in(d);
  // "bl 1 2 n m" has five tokens on purpose: with four, the rule for four numbers would take it
  // and EntN would not be 0.
  ReadLines(d, {u"LC5", u"Z1", u"FILE=x", u"bl 1 2 n m"});
  EXPECT_EQ(in.w_Col(), 1);
  EXPECT_EQ(in.w_Attr(), 0);
  EXPECT_TRUE(d.ZumenFile.empty());
  EXPECT_EQ(d.EntN, 0);
}

// ---------------------------------------------------------------------------
// Drawing settings
// ---------------------------------------------------------------------------

TEST(ReaderSettings, HeaderLinesFillTheDrawingSettings) {
  TJGdata d;
  ReadLines(d, {
                   u"file=C:\\jww\\a b.jww",
                   u"hk 0.5",
                   u"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 99",
                   u"hzs 420 297",
                   u"hcw 1 2 3 4 5 6 7 8 9 10",
                   u"hch 11 12 13 14 15 16 17 18 19 20",
                   u"hcd 0.5 0.5 0.5 0.5 0.5 0.5 1 1 1 1.5",
                   u"hcc      1      1      2      2      3      3      4      4      5      9",
                   u"bz",
                   u"hn -1.5 2 3 4e2",
               });
  EXPECT_EQ(d.ZumenFile, u"C:\\jww\\a b.jww");
  EXPECT_EQ(d.Jikukaku, 0.5);
  // The "hs" line carries a seventeenth value, 99, which must not disturb the sixteen scales.
  for (int k = 0; k < 16; ++k) EXPECT_EQ(d.LGrpScale[k], k + 1);
  EXPECT_EQ(d.ZumenXsize, 420);
  EXPECT_EQ(d.ZumenYsize, 297);
  // Each of the four text kind lines brings one field for all ten kinds, and value k belongs to
  // kind k. Kind 10 thus gets 10 from "hcw", 20 from "hch", 1.5 from "hcd" and 9 from "hcc".
  EXPECT_EQ(d.Mojisyu[1], (TJwwMojisyu{1, 11, 0.5, 1}));
  EXPECT_EQ(d.Mojisyu[10], (TJwwMojisyu{10, 20, 1.5, 9}));
  EXPECT_EQ(d.Mojisyu[0], (TJwwMojisyu{3, 3, 0, 2}));  // not a text kind: untouched
  EXPECT_TRUE(d.Zusun);
  EXPECT_EQ(d.AreaX1, -1.5);
  EXPECT_EQ(d.AreaY1, 2);
  EXPECT_EQ(d.AreaX2, 3);
  EXPECT_EQ(d.AreaY2, 400);
}

TEST(ReaderSettings, ShortSettingsLinesAreIgnored) {
  TJGdata d;
  // The "hs" line is one value short of sixteen and the "hcw" line one short of ten. Their values
  // differ from the defaults checked below, so a line that was stored in part would show.
  ReadLines(d, {u"hs 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2", u"hcw 1 2 3 4 5 6 7 8 9", u"hzs 5", u"hk",
                u"hn 1 2 3 4 5 6 7"});
  EXPECT_EQ(d.LGrpScale[0], 1.0);
  EXPECT_EQ(d.Mojisyu[1].MjsW, 3.0);
  EXPECT_EQ(d.ZumenXsize, 1189);
  EXPECT_EQ(d.Jikukaku, 0);
  EXPECT_EQ(d.AreaX1, 1);  // "hn" takes more values than it needs
}

TEST(ReaderSettings, ColourValuesFillTheSlotsInOrder) {
  TJGdata d;
  // Filling with -1 tells a slot that was written as 0 from a slot the line never reached.
  d.RGB.fill(-1);
  ReadLines(d, {u"hrgb 10 20 30 40 50 60 70 x"});
  EXPECT_EQ(d.RGB[0], 10);
  EXPECT_EQ(d.RGB[6], 70);
  EXPECT_EQ(d.RGB[7], 0);                 // not a number
  EXPECT_EQ(d.RGB[8], -1);                // beyond the line
  ReadLines(d, {u"hrgb 1 2 3 4 5 6 7"});  // too few values
  // Seven values are refused as a whole, while the eight above were accepted, so slot 0 keeps 10
  // and does not become 1.
  EXPECT_EQ(d.RGB[0], 10);
}

// ---------------------------------------------------------------------------
// Current attributes
// ---------------------------------------------------------------------------

TEST(ReaderAttributes, LayerGroupIsTheHexDigitAfterLg) {
  TJGdata d;
  TJGdataProbe in(d);
  ReadLines(d, {u"lgA 2"});
  EXPECT_EQ(in.w_LGrp(), 10);
  EXPECT_EQ(d.LGrpStat[10], 2);
  EXPECT_EQ(d.CurLGrp, 10);
  // The flag is down after the first group line. The "lg3" below therefore moves the working group
  // to 3 but leaves CurLGrp at 10.
  EXPECT_FALSE(in.w_FlgLGrp());
  ReadLines(d, {u"lg3"});
  EXPECT_EQ(in.w_LGrp(), 3);
  EXPECT_EQ(d.CurLGrp, 10);

  // One character after "lg" counts, so "lg9x" is 9. A missing character or one that is no hex
  // digit gives 0. All rows go into the same store, so "lgG" after "lgF" also shows that 0 is
  // really written over 15.
  const std::pair<std::u16string_view, int32_t> groups[] = {
      {u"lgf", 15}, {u"lgF", 15}, {u"lgG", 0}, {u"lg", 0}, {u"lg9x", 9}, {u"lg-1", 0}};
  for (const auto& [line, group] : groups) {
    SCOPED_TRACE(std::string(line.begin(), line.end()));
    ReadLines(d, {line});
    EXPECT_EQ(in.w_LGrp(), group);
  }
}

TEST(ReaderAttributes, LayerStateGoesUnderTheCurrentGroup) {
  TJGdata d;
  TJGdataProbe in(d);
  ReadLines(d, {u"lg3", u"lyb 7", u"ly2"});
  // Layers of all groups share one flat list, indexed by group * 16 + layer. Group 3 and layer b
  // give 3 * 16 + 11 = 59.
  EXPECT_EQ(d.LayStat[3 * 16 + 11], 7);
  EXPECT_EQ(d.CurLay, 11);
  EXPECT_EQ(in.w_Lay(), 2);
}

TEST(ReaderAttributes, NamesJoinTheirTokensWithOneSpace) {
  TJGdata d;
  ReadLines(d, {u"lg2", u"lgn abc   def", u"ly5", u"lynWalls\tinner", u"lyn"});
  // The first token is "lgn" with nothing after it, so the name starts empty and each further
  // token is joined with a space in front. That gives the leading space, while the three blanks
  // shrink to one.
  EXPECT_EQ(d.LGrpName[2], u" abc def");
  EXPECT_EQ(d.LayName[2 * 16 + 5], u"");  // the last name line was empty
  ReadLines(d, {u"lynWalls\tinner"});
  EXPECT_EQ(d.LayName[2 * 16 + 5], u"Walls inner");
}

// An appender's setter may leave any layer group or layer before a read; the
// name and state lines then store nothing rather than write out of place.
TEST(ReaderAttributes, WorkingGroupOutsideTheListsStoresNoNameOrState) {
  // Group 16 gives index 256, the first one past the layer lists. With INT_MAX or INT_MIN, group *
  // 16 would overflow, which is undefined for a signed int, so the range has to be checked before
  // the index is computed.
  for (const int32_t group : {16, 20, -1, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(group);
    TJGdata d;
    TJGdataProbe in(d);
    in.w_LGrp() = group;
    ReadLines(d, {u"lgnName", u"lynName", u"ly5 9"});
    // Comparing the whole lists catches a name or state stored in a wrong slot, not just one in
    // the expected slot.
    EXPECT_EQ(d.LGrpName, std::vector<std::u16string>(16));
    EXPECT_EQ(d.LayName, std::vector<std::u16string>(256));
    EXPECT_EQ(d.LayStat, std::vector<int32_t>(256, 0));
  }
}

TEST(ReaderAttributes, WorkingLayerOutsideTheListsStoresNoName) {
  // A check of the finished index would not be enough. With group 2, layer 16 gives 2 * 16 + 16 =
  // 48, which is layer 0 of group 3, and layer -1 gives 31, which is layer 15 of group 1.
  for (const int32_t layer : {16, -1, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(layer);
    TJGdata d;
    TJGdataProbe in(d);
    ReadLines(d, {u"lg2"});
    // The layer is set after the "lg" line and no "ly" line follows, since that would replace the
    // bad value with a valid one.
    in.w_Lay() = layer;
    ReadLines(d, {u"lynName"});
    EXPECT_EQ(d.LayName, std::vector<std::u16string>(256));
  }
}

TEST(ReaderAttributes, SolidColourComesWithColourTen) {
  TJGdata d;
  TJGdataProbe in(d);
  ReadLines(d, {u"lc10 16711680"});
  EXPECT_EQ(in.w_Col(), 10);
  EXPECT_EQ(in.w_SlCol(), 16711680);
  EXPECT_EQ(d.CurCol, 10);
  // "lc10" without a value keeps the solid colour read before.
  ReadLines(d, {u"lc10"});
  EXPECT_EQ(in.w_SlCol(), 16711680);
  // A value after a colour other than ten is not a solid colour, so the 7 is ignored.
  ReadLines(d, {u"lc5 7"});
  EXPECT_EQ(in.w_Col(), 5);
  EXPECT_EQ(in.w_SlCol(), 16711680);
  EXPECT_EQ(d.CurCol, 10);
}

TEST(ReaderAttributes, TheFirstLineOfAKindFixesTheCurrentSetting) {
  TJGdata d;
  TJGdataProbe in(d);
  ReadLines(d, {u"lt3", u"lw17", u"lt4", u"lw25", u"pn6"});
  EXPECT_EQ(d.CurLtp, 3);
  EXPECT_EQ(in.w_Ltp(), 4);
  EXPECT_EQ(d.CurWid, 17);
  EXPECT_EQ(in.w_Wid(), 25);
  EXPECT_TRUE(d.WidF);
  EXPECT_FALSE(in.w_FlgLtp());
  EXPECT_FALSE(in.w_FlgWid());
  EXPECT_EQ(in.w_PtCol(), 6);
  EXPECT_TRUE(in.w_FlgPCol());  // not a flag the reader uses
}

TEST(ReaderAttributes, FreeTextSizeNeedsAllFourValues) {
  TJGdata d;
  TJGdataProbe in(d);
  ReadLines(d, {u"cn0 2.5 3 0.5 4"});
  EXPECT_EQ(in.w_Mjs(), 0);
  EXPECT_EQ(in.w_MjsW(), 2.5);
  EXPECT_EQ(in.w_MjsH(), 3);
  EXPECT_EQ(in.w_MjsD(), 0.5);
  EXPECT_EQ(in.w_MjsC(), 4);
  EXPECT_EQ(d.CurMjs, 0);
  EXPECT_EQ(d.CurMjsW, 2.5);
  EXPECT_EQ(d.CurMjsC, 4);

  // "cn0 9" lacks three of the four values and changes no size. The values after "cn3" are ignored
  // because they belong to kind 0 alone, so the width stays 2.5 through both lines.
  ReadLines(d, {u"cn0 9", u"cn3 8 8 8 8"});
  EXPECT_EQ(in.w_MjsW(), 2.5);
  EXPECT_EQ(in.w_Mjs(), 3);
  EXPECT_EQ(d.CurMjs, 0);

  // A new store is needed because the first "cn" line has already fixed the current setting in d.
  TJGdata later;
  ReadLines(later, {u"cn2", u"cn0 5 5 5 5"});
  EXPECT_EQ(later.CurMjs, 2);
  EXPECT_EQ(later.CurMjsW, 2.0);  // only the first "cn" line sets the current size
}

TEST(ReaderAttributes, TheCurrentFontIsTheFirstNonEmptyFontName) {
  TJGdata d;
  TJGdataProbe in(d);
  // An empty name does not use up the choice of the current font: the next line with a name still
  // sets CurFont.
  ReadLines(d, {u"cn\"$"});
  EXPECT_TRUE(d.CurFont.empty());
  EXPECT_EQ(in.w_Font(), u"");
  ReadLines(d, {u"cn\"$<ＭＳ ゴシック>", u"cn\"$<ＭＳ 明朝>/"});
  EXPECT_EQ(d.CurFont, u"<ＭＳ ゴシック>");
  EXPECT_EQ(in.w_Font(), u"<ＭＳ 明朝>/");
}

TEST(ReaderAttributes, BasePointIsTheThirdCharacterWithin0To8) {
  const std::pair<std::u16string_view, int32_t> cases[] = {
      {u"cc5", 5}, {u"cc0", 0}, {u"cc8", 8}, {u"cc9", 0}, {u"cc", 0}, {u"ccx", 0}, {u"cc45", 4}};
  for (const auto& [line, base] : cases) {
    SCOPED_TRACE(std::string(line.begin(), line.end()));
    TJGdata d;
    TJGdataProbe in(d);
    // A start value other than 0 shows that a missing or invalid digit resets the base point and
    // does not merely leave it alone.
    in.w_Mbs() = 3;
    ReadLines(d, {line});
    EXPECT_EQ(in.w_Mbs(), base);
  }
}

TEST(ReaderAttributes, AttributeBitsStaySetWhenRepeated) {
  TJGdata d;
  TJGdataProbe in(d);
  // Line "z" with n from 1 to 5 sets bit n - 1, so "z2" gives 2. Adding instead of setting would
  // make the repeated line give 4.
  ReadLines(d, {u"z2", u"z2"});
  EXPECT_EQ(in.w_Attr(), 2);
  ReadLines(d, {u"z1", u"z5", u"z3", u"z4"});
  EXPECT_EQ(in.w_Attr(), 31);
  // All five bits are set by now, 1 + 2 + 4 + 8 + 16 = 31. A sixth bit set by "z6" would show as
  // 63.
  ReadLines(d, {u"z6", u"z0", u"z12"});
  EXPECT_EQ(in.w_Attr(), 31);
}

TEST(ReaderAttributes, AttributeLinesEndAPolylineBlockExceptTheBitsAndNames) {
  // The second member tells whether the block opened by "pl" is still open after the line. A
  // keyword that moves between rules in the reader must keep its value here, since the flag
  // decides where a polyline ends.
  const std::pair<std::u16string_view, bool> cases[] = {
      {u"lg1", false}, {u"ly1", false},    {u"lc1", false},    {u"lt1", false},    {u"lw1", false},
      {u"cn1", false}, {u"cn\"$x", false}, {u"cc1", false},    {u"pn1", false},    {u"#", false},
      {u"msg", false}, {u"z1", true},      {u"lgnName", true}, {u"lynName", true}, {u"hhp3", true},
      {u"hk 1", true}, {u"hp3 1 2", true}, {u"hq", true},
  };
  for (const auto& [line, stillInBlock] : cases) {
    SCOPED_TRACE(std::string(line.begin(), line.end()));
    TJGdata d;
    TJGdataProbe in(d);
    ReadLines(d, {u"pl", line});
    EXPECT_EQ(in.w_CrvFl(), stillInBlock);
  }
}

// ---------------------------------------------------------------------------
// Markers
// ---------------------------------------------------------------------------

TEST(ReaderMarkers, PolylineAndDimensionMarkersExcludeEachOther) {
  TJGdata d;
  TJGdataProbe in(d);
  ReadLines(d, {u"pl"});
  EXPECT_EQ(in.w_CrvNo(), 1);
  EXPECT_TRUE(in.w_CrvFl());
  ReadLines(d, {u"msg"});
  EXPECT_TRUE(in.w_DimFl());
  EXPECT_FALSE(in.w_CrvFl());
  ReadLines(d, {u"pl"});
  EXPECT_EQ(in.w_CrvNo(), 2);
  EXPECT_TRUE(in.w_CrvFl());
  EXPECT_FALSE(in.w_DimFl());
  // "#" closes whichever of the two is open and leaves the polyline number alone, so the next "pl"
  // still gets a number not used before.
  ReadLines(d, {u"msg", u"#"});
  EXPECT_FALSE(in.w_DimFl());
  EXPECT_FALSE(in.w_CrvFl());
  EXPECT_EQ(in.w_CrvNo(), 2);
}

// ---------------------------------------------------------------------------
// Indicated points
// ---------------------------------------------------------------------------

struct IndicatedPointCase {
  std::u16string_view line;
  int32_t number;  // 0: nothing stored
  // The code of the mark after the number: none is 0, "-" is 1, "ln" is 2, "ci" is 3 and "ch" is
  // 4.
  int32_t sta;
};

TEST(ReaderIndicatedPoints, NumberAndMarkComeFromTheKeyword) {
  // Valid numbers run from 1 to 99 and both coordinates are needed, while a third value is
  // ignored. Two marks together, as in "hp3-ln", make the keyword invalid.
  const IndicatedPointCase cases[] = {
      {u"hp12ln 5 6", 12, 2}, {u"hp3 5 6", 3, 0},   {u"hp3- 5 6", 3, 1}, {u"hp3ci 5 6", 3, 3},
      {u"hp99ch 5 6", 99, 4}, {u"hp1 5 6 7", 1, 0}, {u"hp0 5 6", 0, 0},  {u"hp100 5 6", 0, 0},
      {u"hp12 5", 0, 0},      {u"hp-3 5 6", 0, 0},  {u"hp 5 6", 0, 0},   {u"hp3-ln 5 6", 0, 0},
      {u"hpx 5 6", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    TJGdata d;
    ReadLines(d, {c.line});
    if (c.number == 0) {
      EXPECT_EQ(d.IPointN, 0);
      // The count alone would miss a refused line that still wrote its slot.
      for (const auto& p : d.IPoints) EXPECT_FALSE(p.flg);
      continue;
    }
    EXPECT_EQ(d.IPointN, 1);
    EXPECT_EQ(d.IPoints[c.number], (TJwwIndPoint{true, 5, 6, c.sta}));
  }
}

TEST(ReaderIndicatedPoints, ALaterLineOverwritesAndStillCounts) {
  TJGdata d;
  ReadLines(d, {u"hp4 1 1", u"hp4ln 2 3"});
  // IPointN counts the lines stored, not the different numbers. Two lines for point 4 give 2 while
  // a single slot is set, so it cannot serve as the number of set slots.
  EXPECT_EQ(d.IPointN, 2);
  EXPECT_EQ(d.IPoints[4], (TJwwIndPoint{true, 2, 3, 2}));
}

TEST(ReaderIndicatedPoints, NextEntityPointIsTheNumberBeforeTheMark) {
  const std::pair<std::u16string_view, int32_t> cases[] = {
      {u"hhp7ci", 7}, {u"hhp7", 7}, {u"hhp12ln", 12}, {u"hhp5ch", 5},
      {u"hhpln", 0},  {u"hhp", 0},  {u"hhp3x", 0},    {u"hhp8 1 2", 8}};
  for (const auto& [line, number] : cases) {
    SCOPED_TRACE(std::string(line.begin(), line.end()));
    TJGdata d;
    TJGdataProbe in(d);
    // 42 is none of the expected numbers, so a 0 proves that a keyword without a number, or with
    // an unknown mark, clears the old value.
    in.w_IPNo() = 42;
    ReadLines(d, {line});
    EXPECT_EQ(in.w_IPNo(), number);
  }
}

// ---------------------------------------------------------------------------
// Bytes and text
// ---------------------------------------------------------------------------

// Lines of every kind from keyword pieces, numbers in all their forms, runs
// of blanks, and the characters that end separating.
std::vector<std::u16string> RandomLines(unsigned seed, int count) {
  static const char* const kPieces[] = {
      "ci",         "sl",          "se",   "sc",   "so",   "sg",    "pt",
      "BL",         "ch",          "cs",   "cv",   "c2",   "lg",    "lgA",
      "lgG",        "ly",          "ly3",  "lc",   "lc5",  "lc10",  "lt",
      "lw12",       "cn",          "cn0",  "cn$",  "cc4",  "cc9",   "z1",
      "z5",         "pn3",         "pl",   "msg",  "#",    "hp",    "hp12ln",
      "hp3-",       "hhp7ci",      "hhp",  "hs",   "hk",   "hzs",   "hcw",
      "hcc",        "hn",          "hrgb", "bz",   "lgn",  "lynx",  "file=",
      "1",          "-2.5",        "3e2",  "0x1F", "$A",   "+7",    ".5",
      "1.",         "1e",          "x",    "-",    "1E-7", "00012", "99999999999999999999",
      "2147483648", "-2147483648", "0.1"};
  static const char* const kBlanks[] = {" ", "  ", "\t", " \t "};
  static const char* const kEnds[] = {"\"", "=", "\"a  b\tc ", "=x y", "\"\"", " =1"};
  // The same seed repeats the same sequence of numbers, so a failing run can be repeated.
  std::mt19937 random(seed);
  const auto pick = [&random](const auto& list) {
    return std::string(list[random() % std::size(list)]);
  };
  std::vector<std::u16string> lines;
  for (int n = 0; n < count; ++n) {
    std::string line = random() % 8 == 0 ? pick(kBlanks) : "";
    // Up to eleven tokens follow the first, enough to reach rules with many values as well as to
    // miss the counts the rules ask for.
    const auto tokens = random() % 12;
    line += pick(kPieces);
    for (std::size_t k = 0; k < tokens; ++k) line += pick(kBlanks) + pick(kPieces);
    if (random() % 4 == 0) line += pick(kBlanks);
    if (random() % 5 == 0) line += pick(kEnds);
    // The pieces, blanks and ends are plain ASCII, so widening them char by char is exact and the
    // lines qualify for parsing as bytes.
    lines.emplace_back(line.begin(), line.end());
  }
  return lines;
}

// The file reader parses an all-ASCII line as its bytes and any other line
// as text (a UTF-16 file: every line): both must leave the same store.
TEST(ReaderLineForms, BytesAndTextLeaveTheSameStore) {
  std::vector<std::u16string> lines = RandomLines(1217, 4000);
  std::u16string manyTokens = u"sl 0 0 10 0 10 10 0 10";
  // Nine tokens plus 411 more make 420, so both forms have to cut at the same token. The second
  // copy also puts a quoted token beyond the limit.
  for (int k = 9; k < 420; ++k) manyTokens += u" 7";
  lines.push_back(manyTokens);
  lines.push_back(manyTokens + u" \"end");

  TJGdata asBytes;
  TJGdata asText;
  TJGdataProbe bytesIn(asBytes);
  TJGdataProbe textIn(asText);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bytesIn.ParseTempLine(lines[i]);
    textIn.ParseTempLineAsText(lines[i]);
    // Both stores keep growing, and the dumps are compared after each hundredth line and after the
    // last one: i = 99, 199 and so on to 3999, then 4001.
    if (i % 100 != 99 && i + 1 != lines.size()) continue;
    ASSERT_EQ(StoreDump::Of(asBytes), StoreDump::Of(asText)) << "after line " << i;
    // Attributes that no entity has taken up yet are compared through the working fields.
    ASSERT_EQ(StoreDump::WorkingFields(bytesIn), StoreDump::WorkingFields(textIn));
  }
  // The lines reach the entity rules, not only the state lines.
  std::set<int32_t> kinds;
  for (int32_t i = 0; i < asBytes.EntN; ++i) kinds.insert(asBytes.EntNo[i].yn);
  // If the random lines were mostly refused, two nearly empty stores would agree and prove little.
  // At least ten different kinds have to be present.
  EXPECT_GE(kinds.size(), 10u);
}

// The fuzzers compare stores by their bytes: two stores whose texts differ in
// one field must differ as bytes too, and equal stores must be equal.
TEST(StoreDumpBytes, TellStoresApartAsTheTextDoes) {
  const std::vector<std::u16string> base = {
      u"lg1", u"ly2", u"cn0 5 5 0 2", u"0 0 10 0", u"ch 1 2 3 4 \"AB", u"ci 1 1 5"};
  // Each pair holds the index of a line in base, counted from 0, and the line that replaces it.
  const std::vector<std::pair<std::size_t, std::u16string>> changes = {
      {3, u"0 0 10 -0"},           // -0 against 0 in a line's end point
      {4, u"ch 1 2 3 4 \"AC"},     // one text unit
      {1, u"ly3"},                 // a layer, and so a working field
      {5, u"ci 1 1 5.000000001"},  // the last bits of a radius
      {2, u"cn0 5 5 0 3"},         // a text kind
  };
  const auto read = [](const std::vector<std::u16string>& lines) {
    auto d = std::make_unique<TJGdata>();
    TJGdataProbe in(*d);
    for (const std::u16string& line : lines) in.ParseTempLine(line);
    return d;
  };
  // Store and working fields are joined, so a difference in either part counts.
  const auto bytes = [](TJGdata& d) {
    return StoreDump::BytesOf(d) + StoreDump::WorkingBytes(TJGdataProbe(d));
  };
  const auto text = [](TJGdata& d) {
    return StoreDump::Of(d) + StoreDump::WorkingFields(TJGdataProbe(d));
  };
  const auto original = read(base);
  // The same lines are read into two separate objects. Bytes that depended on an address or on
  // uninitialised padding would differ here.
  EXPECT_EQ(bytes(*original), bytes(*read(base)));
  for (const auto& [line, replacement] : changes) {
    // Starting again from base keeps each case to a single changed line.
    std::vector<std::u16string> lines = base;
    lines[line] = replacement;
    const auto changed = read(lines);
    // The texts have to differ first: without that, the change would not have reached the store
    // and the check of the bytes would mean nothing.
    ASSERT_NE(text(*original), text(*changed)) << "line " << line;
    EXPECT_NE(bytes(*original), bytes(*changed)) << "line " << line;
  }
}

}  // namespace
}  // namespace JwwGaibu
