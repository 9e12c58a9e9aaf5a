// The transfer-file reader's entity lines: which line makes which record,
// the attributes each record takes, polyline blocks, dimensions and the
// corner rules of "sl" solids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "ReadLines.h"
#include "TJGdataProbe.h"

namespace JwwGaibu {
namespace {

// Working attributes that differ from every default, so that a field taken
// from the wrong place shows.
constexpr TJwwEntAttr kWorking{0, 2, 3, 4, 5, 6, 0};

// Fixture for the entity tests. A later ReadLines call on the same store goes on from the state
// the earlier one left, so the attributes read in SetUp still hold when a test reads its own
// lines.
class ReaderEntities : public testing::Test {
 protected:
  void SetUp() override {
    // These lines produce kWorking: group 2, layer 3, colour 4, line type 5, width 6. Points take
    // their colour from "pn7", and "cc6" shows up as the cc of texts.
    ReadLines(d, {u"lg2", u"ly3", u"lc4", u"lt5", u"lw6", u"pn7", u"cc6"});
    // The solid colour is set straight in the store through the probe. 99 matches no other value
    // set here, so a solid that took the line colour 4 would fail.
    in.w_SlCol() = 99;
  }

  TJGdata d;
  // Must stay declared after d: members are initialised in declaration order, and the probe is
  // built from d.
  TJGdataProbe in{d};
};

TEST_F(ReaderEntities, CircleAndArc) {
  // The number of values picks the record: three make a circle and seven make an arc. The last
  // line has nine, so 8 and 9 are dropped and it is still an arc.
  ReadLines(d, {u"ci 1 2 5", u"ci 0 0 5 0 90 1 0", u"ci 1 2 3 4 5 6 7 8 9"});
  ASSERT_EQ(d.EntCircN, 1);
  EXPECT_EQ(d.EntCirc[0], (TJwwEntCircle{kWorking, 1, 2, 5}));
  ASSERT_EQ(d.EntArcN, 2);
  EXPECT_EQ(d.EntArc[0], (TJwwEntArc{kWorking, 0, 0, 5, 0, 90, 1, 0}));
  EXPECT_EQ(d.EntArc[1], (TJwwEntArc{kWorking, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(d.EntN, 3);
  // EntNo keeps the reading order across kinds. Each entry pairs a kind with an index into that
  // kind's own list, so the second arc is entry 2 overall but arc 1.
  EXPECT_EQ(d.EntNo[0], (TJwwEntNo{ykCircle, 0}));
  EXPECT_EQ(d.EntNo[1], (TJwwEntNo{ykArc, 0}));
  EXPECT_EQ(d.EntNo[2], (TJwwEntNo{ykArc, 1}));
}

TEST_F(ReaderEntities, PointsAndMarksTakeThePointColour) {
  // Two values make a point and five make a mark. Three values fit neither, so the line is read as
  // four numbers, with "pt" itself counting as 0: the line runs from (0, 1) to (2, 3).
  ReadLines(d, {u"pt 1 2", u"pt 1 2 0.5 30 3", u"pt 1 2 3"});
  TJwwEntAttr pointAttr = kWorking;
  pointAttr.Col = 7;
  ASSERT_EQ(d.EntPntN, 1);
  EXPECT_EQ(d.EntPnt[0], (TJwwEntPnt{pointAttr, 1, 2}));
  ASSERT_EQ(d.EntMarkN, 1);
  EXPECT_EQ(d.EntMark[0], (TJwwEntMark{pointAttr, 1, 2, 0.5, 30, 3}));
  ASSERT_EQ(d.EntLineN, 1);  // "pt" with three values is a four-number line
  EXPECT_EQ(d.EntLine[0], (TJwwEntLine{kWorking, 0, 0, 1, 2, 3}));
}

TEST_F(ReaderEntities, BlockReferenceKeepsItsName) {
  // The name is the fourth token and ends at the next space, so "extra" is not part of it.
  ReadLines(d, {u"BL 10 20 部品A extra"});
  ASSERT_EQ(d.EntBlkN, 1);
  EXPECT_EQ(d.EntBlk[0], (TJwwEntBlk{kWorking, 10, 20, u"部品A"}));
  EXPECT_EQ(d.EntNo[0], (TJwwEntNo{ykBlock, 0}));
}

TEST_F(ReaderEntities, ArcSolidsTakeTheSolidColour) {
  // The four keywords differ in their last field: "se" and "sc" records hold an integer there,
  // "so" and "sg" records a real number, hence 8.5 and 0.25. A token after the eighth value is
  // ignored.
  ReadLines(d, {u"se 10 20 5 1 0 0 6.283185307179586 100", u"sc 1 2 3 4 5 6 7 -1",
                u"so 1 2 3 4 5 6 7 8.5", u"sg 1 2 3 4 5 6 7 0.25 ignored"});
  ASSERT_EQ(d.EntSldEN, 1);
  EXPECT_EQ(d.EntSldE[0], (TJwwEntSldC{kWorking, 99, 10, 20, 5, 1, 0, 0, 6.283185307179586, 100}));
  ASSERT_EQ(d.EntSldCN, 1);
  EXPECT_EQ(d.EntSldC[0], (TJwwEntSldC{kWorking, 99, 1, 2, 3, 4, 5, 6, 7, -1}));
  ASSERT_EQ(d.EntSldON, 1);
  EXPECT_EQ(d.EntSldO[0], (TJwwEntSldD{kWorking, 99, 1, 2, 3, 4, 5, 6, 7, 8.5}));
  ASSERT_EQ(d.EntSldGN, 1);
  EXPECT_EQ(d.EntSldG[0], (TJwwEntSldD{kWorking, 99, 1, 2, 3, 4, 5, 6, 7, 0.25}));
  ASSERT_EQ(d.EntN, 4);
  EXPECT_EQ(d.EntNo[0], (TJwwEntNo{ykSolidE, 0}));
  EXPECT_EQ(d.EntNo[1], (TJwwEntNo{ykSolidC, 0}));
  EXPECT_EQ(d.EntNo[2], (TJwwEntNo{ykSolidO, 0}));
  EXPECT_EQ(d.EntNo[3], (TJwwEntNo{ykSolidG, 0}));
}

TEST_F(ReaderEntities, MalformedNumbersReadAsZero) {
  // A bad number does not reject its line. "1,5", "x" and "--2" each read as 0, and the circle is
  // still added with radius 0.
  ReadLines(d, {u"ci 1,5 x --2", u"se 1 2 3 4 5 6 7 1.5"});
  ASSERT_EQ(d.EntCircN, 1);
  EXPECT_EQ(d.EntCirc[0], (TJwwEntCircle{kWorking, 0, 0, 0}));
  ASSERT_EQ(d.EntSldEN, 1);
  EXPECT_EQ(d.EntSldE[0].fl, 0);  // an integer field given a fraction
}

// ---------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------

TEST_F(ReaderEntities, EachTextKeywordHasItsNumber) {
  // The order matters: a keyword's position in this array is the number expected in the text
  // record, from "ch" = 0 to "c2" = 9.
  const std::u16string_view keywords[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                          u"cp", u"ct", u"ck", u"cz", u"c2"};
  for (int32_t no = 0; no < 10; ++no) {
    std::u16string line(keywords[no]);
    line += u" 1 2 3 4 \"t";
    // The store is not renewed between rounds, so the texts pile up and the record with index no
    // is the one just read.
    ReadLines(d, {line});
    ASSERT_EQ(d.EntTextN, no + 1);
    EXPECT_EQ(d.EntText[no].no, no);
  }
}

TEST_F(ReaderEntities, TextOfATableKindTakesItsSizesAndColour) {
  // Each "hc" line lists ten values, one for each of the text kinds 1 to 10. "cn3" selects the
  // third of each: width 3.5, height 4.5, spacing 0.25 and colour 8.
  ReadLines(d, {u"hcw 1 2 3.5 4 5 6 7 8 9 10", u"hch 1 2 4.5 4 5 6 7 8 9 10",
                u"hcd 0 0 0.25 0 0 0 0 0 0 0", u"hcc 1 1 8 1 1 1 1 1 1 1", u"cn3",
                u"cn\"$<ＭＳ 明朝>", u"ch 10 20 30 0 \"日本語  の文字"});
  ASSERT_EQ(d.EntTextN, 1);
  TJwwEntText expected;
  expected.att = kWorking;
  // The colour comes from the third value of "hcc" and replaces the working colour 4; the other
  // attributes stay as the fixture set them.
  expected.att.Col = 8;
  expected.no = 0;
  expected.cc = 6;
  expected.cn = 3;
  expected.mw = 3.5;
  expected.mh = 4.5;
  expected.md = 0.25;
  expected.x1 = 10, expected.y1 = 20, expected.x2 = 30, expected.y2 = 0;
  expected.fo = u"<ＭＳ 明朝>";
  // The two spaces in the middle survive: what follows the quote is one token and is not split at
  // spaces.
  expected.st = u"日本語  の文字";
  EXPECT_EQ(d.EntText[0], expected);
}

TEST_F(ReaderEntities, TextOfAFreeOrUnknownKindTakesTheFreeSize) {
  for (const std::u16string_view kindLine : {u"cn0 2.5 3 0.5 9", u"cn11", u"cn-1"}) {
    SCOPED_TRACE(std::string(kindLine.begin(), kindLine.end()));
    TJGdata fresh;
    TJGdataProbe fin(fresh);
    // "cn0" brings its own width, height, spacing and colour. Kinds 11 and -1 lie outside the
    // table, so a text read after them still takes the 2.5, 3, 0.5 and 9 of the first line.
    ReadLines(fresh, {u"cn0 2.5 3 0.5 9", kindLine, u"cs 0 0 1 0 \"x"});
    ASSERT_EQ(fresh.EntTextN, 1);
    const TJwwEntText& t = fresh.EntText[0];
    EXPECT_EQ(t.no, 2);
    EXPECT_EQ(t.cn, fin.w_Mjs());
    EXPECT_EQ(t.mw, 2.5);
    EXPECT_EQ(t.mh, 3);
    EXPECT_EQ(t.md, 0.5);
    EXPECT_EQ(t.att.Col, 9);
  }
}

TEST_F(ReaderEntities, TextNeedsItsSixthToken) {
  // The first line has five tokens and adds nothing, not even a plain line, which is why EntN ends
  // at 1.
  ReadLines(d, {u"ch 1 2 3 4", u"ch 1 2 3 4 \""});
  ASSERT_EQ(d.EntTextN, 1);  // the second line: an empty text is still a token
  EXPECT_EQ(d.EntText[0].st, u"");
  EXPECT_EQ(d.EntN, 1);
}

// ---------------------------------------------------------------------------
// One-entity attributes, polyline blocks
// ---------------------------------------------------------------------------

TEST_F(ReaderEntities, AttributeBitsAndPointNumberApplyToTheNextEntityOnly) {
  // "z" followed by n sets bit n-1, so "z1" gives 1 and "z3" gives 4. "hhp3ln" gives point number
  // 3 despite its tail. The entity that takes these values also clears them, so the one after it
  // has 0 in both.
  ReadLines(d,
            {u"z1", u"hhp3ln", u"1 2 3 4", u"5 6 7 8", u"z3", u"hhp9", u"ci 0 0 1", u"ci 0 0 2"});
  ASSERT_EQ(d.EntLineN, 2);
  EXPECT_EQ(d.EntLine[0].att.Attr, 1);
  EXPECT_EQ(d.EntLine[0].att.IPNo, 3);
  EXPECT_EQ(d.EntLine[1].att.Attr, 0);
  EXPECT_EQ(d.EntLine[1].att.IPNo, 0);
  ASSERT_EQ(d.EntCircN, 2);
  EXPECT_EQ(d.EntCirc[0].att.Attr, 4);
  EXPECT_EQ(d.EntCirc[0].att.IPNo, 9);
  EXPECT_EQ(d.EntCirc[1].att.Attr, 0);
  EXPECT_EQ(d.EntCirc[1].att.IPNo, 0);
}

std::vector<int32_t> CurveNumbers(const TJGdata& d) {
  std::vector<int32_t> numbers;
  // Counts up to EntLineN rather than EntLine.size(), because the list grows in blocks and its
  // tail holds records not yet in use.
  for (int32_t k = 0; k < d.EntLineN; ++k) numbers.push_back(d.EntLine[k].CrvNo);
  return numbers;
}

TEST_F(ReaderEntities, PolylineBlocksNumberTheirLines) {
  // Each "pl" starts a block with the next curve number, and "#" closes it. The fourth line stands
  // between the blocks and gets 0; the second block gets 2.
  ReadLines(d, {u"pl", u"0 0 1 0", u"1 0 1 1", u"z2", u"1 1 0 1", u"#", u"0 1 0 0", u"pl",
                u"2 2 3 3", u"3 3 4 4"});
  EXPECT_EQ(CurveNumbers(d), (std::vector<int32_t>{1, 1, 1, 0, 2, 2}));
  EXPECT_EQ(d.EntLine[2].att.Attr, 2);  // "z2" inside a block applies, and keeps the block
}

TEST_F(ReaderEntities, PolylineBlockEndsAtAnAttributeLineOrAnEntity) {
  // Three ways to end a block: an attribute line, another entity, and a dimension. In the third
  // block "1 1 2 2" becomes the dimension's line, so it is missing from the six curve numbers
  // expected below.
  ReadLines(d, {u"pl", u"0 0 1 0", u"lc3", u"1 0 1 1", u"pl", u"0 0 1 0", u"ci 0 0 1", u"1 0 1 1",
                u"pl", u"0 0 1 0", u"msg", u"1 1 2 2", u"cs 0 0 1 0 \"1", u"1 0 1 1"});
  EXPECT_EQ(CurveNumbers(d), (std::vector<int32_t>{1, 0, 2, 0, 3, 0}));
  EXPECT_EQ(d.EntLine[1].att.Col, 3);
}

// ---------------------------------------------------------------------------
// Dimensions
// ---------------------------------------------------------------------------

TEST_F(ReaderEntities, DimensionIsMsgThenItsLineThenItsValue) {
  // "msg" opens a pending dimension, the four numbers fill its line, and the "cs" text completes
  // it. Attribute lines in between do not cancel it.
  ReadLines(d, {u"msg", u"z4", u"0 0 10 0", u"lc9", u"cs 5 1 1 0 \"10"});
  EXPECT_EQ(d.EntLineN, 0);
  EXPECT_EQ(d.EntTextN, 0);
  ASSERT_EQ(d.EntDimN, 1);
  ASSERT_EQ(d.EntN, 1);
  EXPECT_EQ(d.EntNo[0], (TJwwEntNo{ykDim, 0}));

  const TJwwEntDim& dim = d.EntDim[0];
  // The dimension takes its attributes when the value line arrives, after "lc9", so its colour is
  // 9. Its line was stored before that and keeps colour 4.
  TJwwEntAttr dimAttr = kWorking;
  dimAttr.Col = 9;
  EXPECT_EQ(dim.att, dimAttr);
  TJwwEntAttr lineAttr = kWorking;
  lineAttr.Attr = 8;  // "z4" went to the dimension line, not to the dimension
  EXPECT_EQ(dim.lin, (TJwwEntLine{lineAttr, 0, 0, 0, 10, 0}));
  EXPECT_EQ(dim.txt.no, 2);
  EXPECT_EQ(dim.txt.st, u"10");
  EXPECT_EQ(dim.txt.x1, 5);
  EXPECT_EQ(dim.txt.y1, 1);
  EXPECT_EQ(dim.txt.x2, 1);
  EXPECT_EQ(dim.txt.att.Lay, 3);
  EXPECT_EQ(dim.txt.att.Col, 2);  // the colour of text kind 1
  // The pending state must end with the value line; otherwise the next four-number line would be
  // taken for a dimension line.
  EXPECT_FALSE(in.w_DimFl());
}

TEST_F(ReaderEntities, LaterDimensionLineOverwritesThePendingOne) {
  ReadLines(d, {u"pl", u"msg", u"0 0 10 0", u"0 5 20 5", u"cs 5 1 1 0 \"20"});
  ASSERT_EQ(d.EntDimN, 1);
  // The curve number is 0 even though "pl" came before "msg": a dimension's line does not belong
  // to a polyline block.
  EXPECT_EQ(d.EntDim[0].lin, (TJwwEntLine{kWorking, 0, 0, 5, 20, 5}));
  EXPECT_EQ(d.EntLineN, 0);
}

TEST_F(ReaderEntities, DimensionWithoutItsLineTakesWhatThePendingLineHolds) {
  ReadLines(d, {u"msg", u"cs 0 0 1 0 \"1"});
  ASSERT_EQ(d.EntDimN, 1);
  // Nothing has filled the pending line yet, so it still has its initial contents: default
  // attributes, not the fixture's, and the points (0, 0) and (1, 0).
  EXPECT_EQ(d.EntDim[0].lin, (TJwwEntLine{TJwwEntAttr{0, 0, 0, 1, 1, 0, 0}, 0, 0, 0, 1, 0}));
  ReadLines(d, {u"msg", u"1 2 3 4", u"cs 0 0 1 0 \"2", u"msg", u"cs 0 0 1 0 \"3"});
  ASSERT_EQ(d.EntDimN, 3);
  // Completing a dimension does not reset the pending line, so the third dimension repeats the
  // line "1 2 3 4" of the second.
  EXPECT_EQ(d.EntDim[2].lin, d.EntDim[1].lin);
  EXPECT_EQ(d.EntDim[2].lin.x1, 1);
}

TEST_F(ReaderEntities, OtherLinesDropAPendingDimension) {
  struct Case {
    std::u16string_view interrupting;
    int32_t texts;  // the value line then makes a plain text too
  };
  // "ch" counts two texts because it adds one of its own: it cancels the dimension instead of
  // completing it as "cs" would.
  const Case cases[] = {{u"ch 0 0 1 0 \"x", 2}, {u"ci 0 0 1", 1}, {u"#", 1}, {u"pl", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.interrupting.begin(), c.interrupting.end()));
    TJGdata fresh;
    ReadLines(fresh, {u"msg", u"0 0 10 0", c.interrupting, u"cs 5 1 1 0 \"10"});
    EXPECT_EQ(fresh.EntDimN, 0);
    // The dimension line already read is lost with the dimension; it does not turn into a plain
    // line.
    EXPECT_EQ(fresh.EntLineN, 0);
    EXPECT_EQ(fresh.EntTextN, c.texts);
    EXPECT_EQ(fresh.EntText[fresh.EntTextN - 1].no, 2);
  }
}

// ---------------------------------------------------------------------------
// "sl" solids
// ---------------------------------------------------------------------------

struct SolidCase {
  // One input line with the solid it must give. The corners are x, y pairs in order, so kinds with
  // two, three and four corners need 4, 6 and 8 numbers.
  std::u16string_view line;
  int32_t kind;  // 9, 10 or 11
  std::vector<double> corners;
};

// Reads record 0 of the list for the given kind, so the store must already hold a solid of that
// kind. A kind other than ykSolid2 and ykSolid3 is read as four-cornered.
std::vector<double> CornersOf(const TJGdata& d, int32_t kind) {
  switch (kind) {
    case ykSolid2: {
      const auto& s = d.EntSld2[0];
      return {s.x1, s.y1, s.x2, s.y2};
    }
    case ykSolid3: {
      const auto& s = d.EntSld3[0];
      return {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3};
    }
    default: {
      const auto& s = d.EntSld4[0];
      return {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4};
    }
  }
}

TEST_F(ReaderEntities, CoincidingCornersMakeASmallerSolid) {
  // With four corners, a repeat between any two of them drops the later one, and this can go on
  // down to two corners. With three, only neighbours are merged: "0 0 10 0 0 0" repeats its first
  // corner at the end and stays a ykSolid3. The earlier corner's coordinates are the ones kept, so
  // 1 and 1.0000000000001 give exactly 1.
  const SolidCase cases[] = {
      {u"sl 0 0 5 5", ykSolid2, {0, 0, 5, 5}},
      {u"sl 0 0 10 0 10 10", ykSolid3, {0, 0, 10, 0, 10, 10}},
      {u"sl 0 0 0 0 10 10", ykSolid2, {0, 0, 10, 10}},
      {u"sl 0 0 10 10 10 10", ykSolid2, {0, 0, 10, 10}},
      {u"sl 0 0 10 0 0 0", ykSolid3, {0, 0, 10, 0, 0, 0}},
      {u"sl 0 0 0 0 0 0 5 5", ykSolid2, {0, 0, 5, 5}},
      {u"sl 0 0 5 5 5 5 5 5", ykSolid2, {0, 0, 5, 5}},
      {u"sl 0 0 0 0 5 5 5 5", ykSolid2, {0, 0, 5, 5}},
      {u"sl 0 0 10 0 10 10 0 0", ykSolid3, {0, 0, 10, 0, 10, 10}},
      {u"sl 0 0 10 0 10 10 10 0", ykSolid3, {0, 0, 10, 0, 10, 10}},
      {u"sl 0 0 10 0 10 10 10 10", ykSolid3, {0, 0, 10, 0, 10, 10}},
      {u"sl 0 0 10 0 0 0 0 10", ykSolid3, {0, 0, 10, 0, 0, 10}},
      {u"sl 0 0 10 0 10 0 0 10", ykSolid3, {0, 0, 10, 0, 0, 10}},
      {u"sl 0 0 0 0 10 0 10 10", ykSolid3, {0, 0, 10, 0, 10, 10}},
      {u"sl 0 0 10 0 10 10 0 10", ykSolid4, {0, 0, 10, 0, 10, 10, 0, 10}},
      {u"sl 0 0 10 0 10 10 0 10 extra", ykSolid4, {0, 0, 10, 0, 10, 10, 0, 10}},
      // Corners within 1e-12 in both x and y coincide; 1e-11 apart they do not.
      {u"sl 1 1 1.0000000000001 0.9999999999999 5 5", ykSolid2, {1, 1, 5, 5}},
      {u"sl 1 1 1.00000000001 1 5 5", ykSolid3, {1, 1, 1.00000000001, 1, 5, 5}},
      {u"sl 1 1 1 1.00000000001 5 5", ykSolid3, {1, 1, 1, 1.00000000001, 5, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    TJGdata fresh;
    // The probe is a temporary, but the colour it sets is stored in fresh and outlasts it. A new
    // store for each case keeps the solid at index 0.
    TJGdataProbe(fresh).w_SlCol() = 42;
    ReadLines(fresh, {c.line});
    ASSERT_EQ(fresh.EntN, 1);
    EXPECT_EQ(fresh.EntNo[0], (TJwwEntNo{c.kind, 0}));
    EXPECT_EQ(CornersOf(fresh, c.kind), c.corners);
    const int32_t color = c.kind == ykSolid2   ? fresh.EntSld2[0].Color
                          : c.kind == ykSolid3 ? fresh.EntSld3[0].Color
                                               : fresh.EntSld4[0].Color;
    EXPECT_EQ(color, 42);
  }
}

TEST_F(ReaderEntities, SolidLinesOfOtherLengthsAddNoSolid) {
  // Five, seven, two or no values give no solid and no other entity. Three values, read further
  // down, make four tokens with the keyword, so that line becomes a plain line starting at x = 0.
  ReadLines(d, {u"sl 1 2 3 4 5", u"sl 1 2 3 4 5 6 7", u"sl 1 2", u"sl"});
  EXPECT_EQ(d.EntN, 0);
  ReadLines(d, {u"sl 1 2 3"});
  ASSERT_EQ(d.EntLineN, 1);
  EXPECT_EQ(d.EntLine[0], (TJwwEntLine{kWorking, 0, 0, 1, 2, 3}));
}

TEST_F(ReaderEntities, EverySolidEndsABlockAndTheOneEntityFields) {
  // The solid takes the bit and point number and clears them, and it also closes the block, so the
  // line after it has curve number 0 and no bits.
  ReadLines(d, {u"pl", u"z1", u"hhp2", u"sl 0 0 1 1", u"0 0 1 1"});
  ASSERT_EQ(d.EntSld2N, 1);
  EXPECT_EQ(d.EntSld2[0].att.Attr, 1);
  EXPECT_EQ(d.EntSld2[0].att.IPNo, 2);
  ASSERT_EQ(d.EntLineN, 1);
  EXPECT_EQ(d.EntLine[0].CrvNo, 0);
  EXPECT_EQ(d.EntLine[0].att.Attr, 0);
}

// ---------------------------------------------------------------------------
// Growth of the lists
// ---------------------------------------------------------------------------

// Every text and dimension value read after a font line shares that line's
// name, so a long name costs its size once, not once per text (a 250 KB
// file of one 100,000-character name and 10,000 texts would otherwise need
// 2 GB). What a record's font reads as stays the same, and giving one
// record another font changes no other record.
TEST(ReaderFonts, TextsShareTheNameOfTheirFontLine) {
  TJGdata d;
  const std::u16string name = u"<" + std::u16string(100000, u'F') + u">";
  const std::u16string fontLine = u"cn\"$" + name;
  ReadLines(d, {fontLine, u"ch 0 0 1 0 \"a", u"msg", u"0 0 10 0", u"cs 5 1 1 0 \"10",
                u"ch 0 0 1 0 \"b", u"cn\"$<B>", u"ch 0 0 1 0 \"c"});
  ASSERT_EQ(d.EntTextN, 3);
  ASSERT_EQ(d.EntDimN, 1);
  EXPECT_EQ(d.EntText[0].fo, name);
  // Compares addresses, not contents: equal names in separate strings would pass a value check but
  // cost the memory again for each text.
  EXPECT_EQ(&d.EntText[0].fo.str(), &d.EntText[1].fo.str());
  EXPECT_EQ(&d.EntText[0].fo.str(), &d.EntDim[0].txt.fo.str());
  EXPECT_EQ(d.EntText[2].fo, u"<B>");
  EXPECT_EQ(d.EntText[0], d.EntText[0]);

  // Assigning a font must give this record its own name and leave the shared string alone, since
  // text 0 and the dimension still refer to it.
  d.EntText[1].fo = u"<C>";
  EXPECT_EQ(d.EntText[0].fo, name);
  EXPECT_EQ(d.EntDim[0].txt.fo, name);
  EXPECT_EQ(d.EntText[1].fo, std::u16string_view(u"<C>"));
}

TEST(ReaderGrowth, ListsGrowInBlocksOfAThousandAsEntitiesAreRead) {
  TJGdata d;
  TJGdataProbe in(d);
  for (int k = 0; k < 1001; ++k) {
    const auto digit = static_cast<char16_t>(u'0' + k % 10);
    std::u16string line(1, digit);
    line += u" 0 0 ";
    line += digit;
    // Lines are fed one at a time so that the list sizes can be checked in the middle. Line k
    // starts at x = k % 10, which lets the checks below tell neighbouring records apart.
    in.ParseTempLine(line);
    // The thousandth line fills the first block exactly, and the lists must not have grown yet;
    // the next line adds the second block.
    if (k == 999) {
      EXPECT_EQ(d.EntLine.size(), 1000u);
      EXPECT_EQ(d.EntNo.size(), 1000u);
    }
  }
  in.ParseTempLine(u"ci 0 0 1");
  EXPECT_EQ(d.EntLineN, 1001);
  EXPECT_EQ(d.EntLine.size(), 2000u);
  EXPECT_EQ(d.EntN, 1002);
  EXPECT_EQ(d.EntNo.size(), 2000u);
  EXPECT_EQ(d.EntNo[1000], (TJwwEntNo{ykLine, 1000}));
  EXPECT_EQ(d.EntNo[1001], (TJwwEntNo{ykCircle, 0}));
  EXPECT_EQ(d.EntLine[1000].x1, 0);  // the 1001st line: k = 1000
  EXPECT_EQ(d.EntLine[999].x1, 9);
  // Each kind grows by itself: one circle already takes a whole block. The number of records in
  // use is therefore EntCircN, not the size of the list.
  EXPECT_EQ(d.EntCirc.size(), 1000u);
}

}  // namespace
}  // namespace JwwGaibu
