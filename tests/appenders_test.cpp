// Entity appenders: which geometry is refused, what each record holds, the
// explicit-attribute overloads, list growth, and hostile numbers.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "JwwGaibu.h"
#include "TJGdataProbe.h"

namespace JwwGaibu {
namespace {

using Append = std::function<void(TJGdata&)>;

// Both are fed in only by the last test. NaN compares false with everything, so a check such as
// "distance too small, refuse" lets it through; a refusal has to test for it separately.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The count of each kind's list, indexed by kind code; kind 8 has no appender
// but is checked all the same.
constexpr std::array<int32_t TJGdata::*, 16> kCountOfKind = {
    nullptr,
    &TJGdata::EntLineN,
    &TJGdata::EntCircN,
    &TJGdata::EntArcN,
    &TJGdata::EntTextN,
    &TJGdata::EntPntN,
    &TJGdata::EntMarkN,
    &TJGdata::EntDimN,
    &TJGdata::EntBlkN,
    &TJGdata::EntSld2N,
    &TJGdata::EntSld3N,
    &TJGdata::EntSld4N,
    &TJGdata::EntSldCN,
    &TJGdata::EntSldEN,
    &TJGdata::EntSldON,
    &TJGdata::EntSldGN,
};

// Element 0 is the length of the order list and element k the count of kind k, so callers can
// index the result by kind code directly. Comparing two such vectors catches a change in any list,
// not just in the one a test is about.
std::vector<int32_t> AllCounts(const TJGdata& d) {
  std::vector<int32_t> counts{d.EntN};
  // Starts at 1 because entry 0 of the table is a null member pointer, which must not be applied
  // to an object.
  for (std::size_t kind = 1; kind < kCountOfKind.size(); ++kind)
    counts.push_back(d.*kCountOfKind[kind]);
  return counts;
}

// Every working field the appenders read; none of them may change.
auto WorkingFields(TJGdata& d) {
  // The probe's accessors give access to the fields themselves, as the assignment to w_IPNo()
  // below shows. make_tuple copies what they return, so the result is a snapshot that later
  // appends cannot alter; a tuple of references would compare the fields with themselves and
  // always agree.
  TJGdataProbe in(d);
  return std::make_tuple(in.w_FlgLGrp(), in.w_FlgLay(), in.w_FlgCol(), in.w_FlgLtp(), in.w_FlgWid(),
                         in.w_FlgMjs(), in.w_FlgMbs(), in.w_FlgFont(), in.w_FlgPCol(),
                         in.w_FlgSCol(), in.w_IPNo(), in.w_LGrp(), in.w_Lay(), in.w_Col(),
                         in.w_Ltp(), in.w_Wid(), in.w_Mjs(), in.w_MjsW(), in.w_MjsH(), in.w_MjsD(),
                         in.w_MjsC(), in.w_Mbs(), in.w_Font(), in.w_Attr(), in.w_CrvNo(),
                         in.w_CrvFl(), in.w_DimFl(), in.w_PtCol(), in.w_SlCol());
}

// Working attributes that differ from every default, so that a field taken
// from the wrong place shows.
void ChooseDistinctAttributes(TJGdata& d) {
  TJGdataProbe in(d);
  // The indicated point is written through the probe, while the other attributes go through the
  // public setters. Its value 9 ends up as the first field of kWorkingAtt.
  in.w_IPNo() = 9;
  d.A_LGrp(2);
  d.A_Lay(3);
  d.A_Col(4, 0);
  d.A_Ltp(5, 0);
  d.A_Wid(6);
  d.A_Attr(16);
  d.A_PCol(7, 0);
  d.A_SCol(0x336699);
  d.A_Mbs(8);
  d.A_Font(u"<Arial>");
  // Kind 0 is the free kind, so a text takes these sizes and colour 105 as they stand. With line
  // colour 4, point colour 7 and text colour 105, the colour in a record tells which field it was
  // taken from.
  d.A_Mjs(0, 1.5, 2.5, 0.25, 105, 0);
}

// What ChooseDistinctAttributes leaves for a line, in field order: indicated point 9, group 2,
// layer 3, line colour 4, line type 5, width 6, flag bits 16. Change both together, or most record
// tests below fail. Points and texts use a copy with another Col.
const TJwwEntAttr kWorkingAtt{9, 2, 3, 4, 5, 6, 16};

// ---------------------------------------------------------------------------
// Refused and accepted geometry
// ---------------------------------------------------------------------------

struct AcceptRow {
  const char* name;
  Append append;
  // This is the kind that is stored, not the one that was asked for: a four-point solid that falls
  // back to a triangle has ykSolid3 here.
  int32_t kind;  // kind code of the one entity added; 0 when nothing may be added
};

// Shared by the acceptance test and by the test that appending leaves the working fields alone, so
// a row added here is run by both. The rows capture nothing and each call receives its own store,
// which lets one static table serve them.
const std::vector<AcceptRow>& AcceptRows() {
  // Many rows sit on either side of 1e-10. Line ends 5e-11 apart coincide and are refused, while
  // exactly 1e-10 is accepted; a radius or a text vector of 1e-10 is still refused. Ring solids
  // need an inner radius clearly below the outer one: with outer radius 10, 10 - 5e-11 is refused
  // and 9.9 accepted. Zero flatness is refused for solids, but an arc with it is stored.
  static const std::vector<AcceptRow> rows = {
      {"line, end points 5e-11 apart", [](TJGdata& d) { d.A_Line(0, 0, 5e-11, 0); }, 0},
      {"line, end points 1e-10 apart (strict test)", [](TJGdata& d) { d.A_Line(0, 0, 1e-10, 0); },
       ykLine},
      {"line, apart in y only", [](TJGdata& d) { d.A_Line(0, 0, 0, 1e-9); }, ykLine},
      {"line, apart in x only", [](TJGdata& d) { d.A_Line(7, 7, 7.001, 7); }, ykLine},
      {"point, anywhere", [](TJGdata& d) { d.A_Ten(0, 0); }, ykPoint},
      {"mark, zero scale", [](TJGdata& d) { d.A_Mark(1, 2, 0, 45, 12); }, ykMark},
      {"circle, radius 0", [](TJGdata& d) { d.A_Circle(5, 5, 0); }, 0},
      {"circle, radius -3", [](TJGdata& d) { d.A_Circle(5, 5, -3); }, 0},
      {"circle, radius 1e-10", [](TJGdata& d) { d.A_Circle(5, 5, 1e-10); }, 0},
      {"circle, radius 0.001", [](TJGdata& d) { d.A_Circle(5, 5, 0.001); }, ykCircle},
      {"arc, radius 0", [](TJGdata& d) { d.A_Arc(0, 0, 0, 0, 90, 1, 0); }, 0},
      {"arc, radius -1", [](TJGdata& d) { d.A_Arc(0, 0, -1, 0, 90, 1, 0); }, 0},
      {"arc, flatness 0", [](TJGdata& d) { d.A_Arc(0, 0, 10, 0, 90, 0, 0); }, ykArc},
      {"text, zero vector", [](TJGdata& d) { d.A_Text(1, 0, 0, 0, 0, u"A"); }, 0},
      {"text, vector (1e-11, -1e-10)", [](TJGdata& d) { d.A_Text(0, 0, 0, 1e-11, -1e-10, u"A"); },
       0},
      {"text, vector (0, 0.5)", [](TJGdata& d) { d.A_Text(0, 0, 0, 0, 0.5, u"A"); }, ykText},
      {"text, vector (-2e-10, 0)", [](TJGdata& d) { d.A_Text(0, 0, 0, -2e-10, 0, u"A"); }, ykText},
      {"text, empty", [](TJGdata& d) { d.A_Text(0, 0, 0, 1, 0, u""); }, 0},
      {"text, only blanks and controls",
       [](TJGdata& d) { d.A_Text(0, 0, 0, 1, 0, u" \u3000\t\r\n\x1f"); }, 0},
      {"text, one visible character among blanks",
       [](TJGdata& d) { d.A_Text(0, 0, 0, 1, 0, u" \u3000.\t"); }, ykText},
      {"dimension, line ends coincide",
       [](TJGdata& d) { d.A_Dim(1, 1, 1, 1 + 5e-11, 0, 0, 1, 0, u"10"); }, 0},
      {"dimension, zero text vector",
       [](TJGdata& d) { d.A_Dim(0, 0, 10, 0, 0, 0, 0, 1e-10, u"10"); }, 0},
      {"dimension, blank text", [](TJGdata& d) { d.A_Dim(0, 0, 3, 4, 1, 1, 1, 0, u""); }, ykDim},
      {"solid2, points coincide", [](TJGdata& d) { d.A_Solid2(3, 3, 3, 3); }, 0},
      {"solid2", [](TJGdata& d) { d.A_Solid2(3, 3, 4, 3); }, ykSolid2},
      {"solid3, p1 = p2", [](TJGdata& d) { d.A_Solid3(0, 0, 0, 0, 5, 5); }, 0},
      {"solid3, p2 = p3", [](TJGdata& d) { d.A_Solid3(0, 0, 5, 5, 5, 5); }, 0},
      {"solid3, p3 = p1", [](TJGdata& d) { d.A_Solid3(0, 0, 5, 5, 0, 0); }, 0},
      {"solid3", [](TJGdata& d) { d.A_Solid3(0, 0, 5, 0, 5, 5); }, ykSolid3},
      {"solid4, four distinct corners", [](TJGdata& d) { d.A_Solid4(0, 0, 10, 0, 10, 10, 0, 10); },
       ykSolid4},
      {"solid4, p1 = p2 falls back to a triangle",
       [](TJGdata& d) { d.A_Solid4(0, 0, 0, 0, 10, 10, 0, 10); }, ykSolid3},
      {"solid4, p3 = p1", [](TJGdata& d) { d.A_Solid4(0, 0, 10, 0, 0, 0, 0, 10); }, 0},
      {"solid4, p4 = p2", [](TJGdata& d) { d.A_Solid4(0, 0, 10, 0, 10, 10, 10, 0); }, 0},
      {"solid4, p1 = p2 = p3: the triangle is refused as well",
       [](TJGdata& d) { d.A_Solid4(0, 0, 0, 0, 0, 0, 0, 10); }, 0},
      {"sc, code 0", [](TJGdata& d) { d.A_SolidC(0, 0, 5, 1, 0, 0, 1, 0); }, ykSolidC},
      {"sc, code 5", [](TJGdata& d) { d.A_SolidC(0, 0, 5, 1, 0, 0, 1, 5); }, ykSolidC},
      {"sc, code 100", [](TJGdata& d) { d.A_SolidC(0, 0, 5, 1, 0, 0, 1, 100); }, ykSolidC},
      {"sc, code -1", [](TJGdata& d) { d.A_SolidC(0, 0, 5, 1, 0, 0, 1, -1); }, ykSolidC},
      {"sc, code 1", [](TJGdata& d) { d.A_SolidC(0, 0, 5, 1, 0, 0, 1, 1); }, 0},
      {"sc, radius 1e-10", [](TJGdata& d) { d.A_SolidC(0, 0, 1e-10, 1, 0, 0, 1, 0); }, 0},
      {"sc, flatness -1e-10", [](TJGdata& d) { d.A_SolidC(0, 0, 5, -1e-10, 0, 0, 1, 0); }, 0},
      {"sc, flatness -0.5", [](TJGdata& d) { d.A_SolidC(0, 0, 5, -0.5, 0, 0, 1, 0); }, ykSolidC},
      {"se, code 0", [](TJGdata& d) { d.A_SolidD(0, 0, 5, 1, 0, 0, 1, 0); }, ykSolidE},
      {"se, code 100", [](TJGdata& d) { d.A_SolidD(0, 0, 5, 1, 0, 0, 1, 100); }, ykSolidE},
      {"se, code 5", [](TJGdata& d) { d.A_SolidD(0, 0, 5, 1, 0, 0, 1, 5); }, 0},
      {"se, code -1", [](TJGdata& d) { d.A_SolidD(0, 0, 5, 1, 0, 0, 1, -1); }, 0},
      {"se, radius -5", [](TJGdata& d) { d.A_SolidD(0, 0, -5, 1, 0, 0, 1, 0); }, 0},
      {"se, flatness 0", [](TJGdata& d) { d.A_SolidD(0, 0, 5, 0, 0, 0, 1, 0); }, 0},
      {"so, inner radius equal", [](TJGdata& d) { d.A_SolidO(0, 0, 10, 1, 0, 0, 1, 10); }, 0},
      {"so, inner radius larger", [](TJGdata& d) { d.A_SolidO(0, 0, 10, 1, 0, 0, 1, 11); }, 0},
      {"so, inner radius exactly 1e-10 below",
       [](TJGdata& d) { d.A_SolidO(0, 0, 10, 1, 0, 0, 1, 10 - 1e-10); }, 0},
      {"so, inner radius 5e-11 below",
       [](TJGdata& d) { d.A_SolidO(0, 0, 10, 1, 0, 0, 1, 10 - 5e-11); }, 0},
      {"so, inner radius 0", [](TJGdata& d) { d.A_SolidO(0, 0, 10, 1, 0, 0, 1, 0); }, 0},
      {"so, inner radius 9.9", [](TJGdata& d) { d.A_SolidO(0, 0, 10, 1, 0, 0, 1, 9.9); }, ykSolidO},
      {"so, flatness 0", [](TJGdata& d) { d.A_SolidO(0, 0, 10, 0, 0, 0, 1, 5); }, 0},
      {"sg, inner radius equal", [](TJGdata& d) { d.A_SolidG(0, 0, 10, 1, 0, 0, 1, 10); }, 0},
      {"sg, inner radius 9.9", [](TJGdata& d) { d.A_SolidG(0, 0, 10, 1, 0, 0, 1, 9.9); }, ykSolidG},
      {"sg, outer radius 0", [](TJGdata& d) { d.A_SolidG(0, 0, 0, 1, 0, 0, 1, -1); }, 0},
  };
  return rows;
}

// Each row runs on its own store holding one point. A refused row must leave all counts as they
// were; an accepted one must raise exactly two of them, the order list's and that of the stored
// kind.
TEST(Appenders, RefuseDegenerateGeometryAndAddExactlyOneEntityOtherwise) {
  for (const auto& row : AcceptRows()) {
    SCOPED_TRACE(row.name);
    TJGdata d;
    // Something already in the store, so that a wrong index would show.
    d.A_Ten(100, 100);
    const std::vector<int32_t> before = AllCounts(d);
    row.append(d);
    // The whole vector is compared, so a refusal that had already taken a place in the order list
    // would fail as well.
    if (row.kind == 0) {
      EXPECT_EQ(AllCounts(d), before);
      continue;
    }
    std::vector<int32_t> expected = before;
    ++expected[0];
    // The kind code is the position in the vector. For the row "solid4, p1 = p2" this raises
    // element 10, the triangles, and element 11 has to stay as it was.
    ++expected[static_cast<std::size_t>(row.kind)];
    EXPECT_EQ(AllCounts(d), expected);
    // The new record is the last of its list. For a point row that is index 1, since the point
    // appended beforehand holds index 0; for the other kinds it is 0. In the order list the new
    // entry is at position 1 for the same reason.
    const int32_t index = d.*kCountOfKind[static_cast<std::size_t>(row.kind)] - 1;
    EXPECT_EQ(d.EntNo[1], (TJwwEntNo{row.kind, index}));
  }
}

// ---------------------------------------------------------------------------
// What the records hold
// ---------------------------------------------------------------------------

TEST(Appenders, LineTakesTheWorkingAttributesAndIsNoPolylineMember) {
  TJGdata d;
  ChooseDistinctAttributes(d);
  d.A_Line(1, 2, 3, 4);
  ASSERT_EQ(d.EntLineN, 1);
  // The 0 between the attributes and the coordinates is the polyline field: a line appended on its
  // own belongs to none.
  EXPECT_EQ(d.EntLine[0], (TJwwEntLine{kWorkingAtt, 0, 1, 2, 3, 4}));
}

TEST(Appenders, PointsAndMarksTakeThePointColourNotTheLineColour) {
  TJGdata d;
  ChooseDistinctAttributes(d);
  // Points and marks differ from a line in the colour alone, which comes from A_PCol (7) instead
  // of A_Col (4). The other six attributes are shared.
  TJwwEntAttr pointAtt = kWorkingAtt;
  pointAtt.Col = 7;
  d.A_Ten(5, 6);
  d.A_Ten(5, 6);  // the same point twice is fine
  d.A_Mark(1, 2, 2, 45, -7);
  ASSERT_EQ(d.EntPntN, 2);
  EXPECT_EQ(d.EntPnt[1], (TJwwEntPnt{pointAtt, 5, 6}));
  ASSERT_EQ(d.EntMarkN, 1);
  EXPECT_EQ(d.EntMark[0], (TJwwEntMark{pointAtt, 1, 2, 2, 45, -7}));
}

// A scale within 1e-10 of zero, on either side, becomes 1; a negative scale such as -2 is kept.
// Codes from -7 to 11 pass at both ends of that range, while -8 and 12 just outside it become -3.
// The two replacements are independent: the row {-1e-10, 11} changes its scale and keeps its code.
TEST(Appenders, MarkReplacesAZeroScaleAndAnUnknownCode) {
  struct Row {
    double bai;
    int32_t cod;
    double storedBai;
    int32_t storedCod;
  };
  for (const auto& row : std::vector<Row>{{0, 12, 1, -3},
                                          {1e-10, -8, 1, -3},
                                          {-1e-10, 11, 1, 11},
                                          {-2, -7, -2, -7},
                                          {2e-10, 0, 2e-10, 0}}) {
    SCOPED_TRACE(testing::Message() << "bai " << row.bai << " cod " << row.cod);
    TJGdata d;
    d.A_Mark(1, 2, row.bai, 30, row.cod);
    ASSERT_EQ(d.EntMarkN, 1);
    EXPECT_EQ(d.EntMark[0].bai, row.storedBai);
    EXPECT_EQ(d.EntMark[0].cod, row.storedCod);
  }
}

TEST(Appenders, CircleAndArcKeepTheirValuesAndAZeroFlatnessBecomesOne) {
  TJGdata d;
  ChooseDistinctAttributes(d);
  d.A_Circle(5, 6, 0.001);
  d.A_Arc(1, 2, 10, 30, 120, 0, 15);
  d.A_Arc(1, 2, 10, 30, 120, -1e-10, 15);
  d.A_Arc(1, 2, 10, 30, 120, -0.5, 15);
  ASSERT_EQ(d.EntCircN, 1);
  EXPECT_EQ(d.EntCirc[0], (TJwwEntCircle{kWorkingAtt, 5, 6, 0.001}));
  ASSERT_EQ(d.EntArcN, 3);
  EXPECT_EQ(d.EntArc[0], (TJwwEntArc{kWorkingAtt, 1, 2, 10, 30, 120, 1, 15}));
  EXPECT_EQ(d.EntArc[1].he, 1);
  EXPECT_EQ(d.EntArc[2].he, -0.5);
}

TEST(Appenders, TextOfATableKindTakesSizesAndColourFromTheTable) {
  TJGdata d;
  ChooseDistinctAttributes(d);
  d.Mojisyu[3] = TJwwMojisyu{4.5, 5.5, 0.75, 6};
  // Kind 3 is chosen with sizes 1, 1, 1 and colour 2, none of which match row 3 of the table. The
  // record must show 4.5, 5.5, 0.75 and colour 6, so values passed along with a table kind do not
  // reach the text.
  d.A_Mjs(3, 1, 1, 1, 2, 0);
  d.A_Text(9, 10, 20, 1, 0.5, u" 見出し ");
  ASSERT_EQ(d.EntTextN, 1);
  TJwwEntAttr textAtt = kWorkingAtt;
  // Three colours compete here: 4 for lines, 2 from A_Mjs and 6 from the table row. Only the last
  // may appear in the text's attributes. The blanks around the string are kept too.
  textAtt.Col = 6;
  EXPECT_EQ(d.EntText[0], (TJwwEntText{textAtt, 9, 8, 3, 4.5, 5.5, 0.75, 10, 20, 1, 0.5, u"<Arial>",
                                       u" 見出し "}));
}

TEST(Appenders, TextOfTheFreeKindTakesTheWorkingSizesAndTextColour) {
  TJGdata d;
  ChooseDistinctAttributes(d);  // free kind 0: 1.5, 2.5, 0.25, colour 105
  // No table row is involved with kind 0: sizes and colour come straight from the A_Mjs call in
  // ChooseDistinctAttributes, and colour 105 replaces the line colour 4.
  d.A_Text(4, 10, 20, 1, 0, u"A");
  ASSERT_EQ(d.EntTextN, 1);
  TJwwEntAttr textAtt = kWorkingAtt;
  textAtt.Col = 105;
  EXPECT_EQ(d.EntText[0],
            (TJwwEntText{textAtt, 4, 8, 0, 1.5, 2.5, 0.25, 10, 20, 1, 0, u"<Arial>", u"A"}));
}

// An out-of-range keyword does not refuse the text; it is stored with 0 in its place. Both
// neighbours of the range, -1 and 10, are tried along with the ends 0 and 9.
TEST(Appenders, TextKeywordOutsideZeroToNineBecomesZero) {
  struct Row {
    int32_t ano, stored;
  };
  for (const auto& row : std::vector<Row>{{10, 0}, {-1, 0}, {9, 9}, {0, 0}, {2, 2}}) {
    SCOPED_TRACE(row.ano);
    TJGdata d;
    d.A_Text(row.ano, 0, 0, 5, 0, u"A");
    ASSERT_EQ(d.EntTextN, 1);
    EXPECT_EQ(d.EntText[0].no, row.stored);
  }
}

// A dimension record contains a complete line and a complete text, each with its own attribute
// block, besides a block for itself. The outer block and the line keep line colour 4; only the
// text takes colour 6 from table row 3. Its keyword is fixed at 2, and given text is stored with
// its blanks.
TEST(Appenders, DimensionFillsItsThreeAttributeBlocksFromTheWorkingFields) {
  TJGdata d;
  ChooseDistinctAttributes(d);
  d.Mojisyu[3] = TJwwMojisyu{4.5, 5.5, 0.75, 6};
  d.A_Mjs(3, 1, 1, 1, 2, 0);
  d.A_Dim(0, 0, 3, 4, 1, 1, 1, 0, u" 12 ");
  ASSERT_EQ(d.EntDimN, 1);
  const TJwwEntDim& dim = d.EntDim[0];
  EXPECT_EQ(dim.att, kWorkingAtt);
  EXPECT_EQ(dim.lin, (TJwwEntLine{kWorkingAtt, 0, 0, 0, 3, 4}));
  TJwwEntAttr textAtt = kWorkingAtt;
  textAtt.Col = 6;
  EXPECT_EQ(dim.txt,
            (TJwwEntText{textAtt, 2, 8, 3, 4.5, 5.5, 0.75, 1, 1, 1, 0, u"<Arial>", u" 12 "}));
}

// A text of nothing but blanks, the full-width space included, is replaced by the distance between
// the line ends. That distance is rounded to ten decimals: 0.00012345678901 is 1234567.8901 steps
// of 1e-10, hence 1234568 steps and "0.0001234568". Very small and very large results are written
// with an exponent and no plus sign, as in "3E-10" and "1E150".
TEST(Appenders, BlankDimensionTextBecomesTheMeasuredLength) {
  struct Row {
    double lx2, ly2;
    std::u16string text, stored;
  };
  const std::vector<Row> rows = {
      {3, 4, u"", u"5"},
      {1, 1, u"", u"1.4142135624"},  // rounded to a multiple of 1e-10
      {100, 0, u" \u3000\t", u"100"},
      {2.5e-10, 0, u"", u"3E-10"},  // halves round up
      {0.00012345678901, 0, u"", u"0.0001234568"},
      {1e150, 0, u"", u"1E150"},  // far beyond any integer type
      {3, 4, u"7", u"7"},         // a given text is kept
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "line to (" << row.lx2 << ", " << row.ly2 << ")");
    TJGdata d;
    d.A_Dim(0, 0, row.lx2, row.ly2, 1, 1, 1, 0, row.text);
    ASSERT_EQ(d.EntDimN, 1);
    EXPECT_EQ(d.EntDim[0].txt.st, row.stored);
  }
}

// Each solid carries two colours: the working line colour 4 in its attributes and the value given
// to A_SCol in Color. The methods and lists do not match by letter: A_SolidD fills EntSldE with
// the same record type as A_SolidC, and TJwwEntSldD is the record of A_SolidO and A_SolidG. The
// last field is a code for the first pair and the inner radius for the second.
TEST(Appenders, SolidsKeepTheLineColourInAttAndTheSolidColourInColor) {
  TJGdata d;
  ChooseDistinctAttributes(d);
  d.A_Solid2(0, 0, 1, 1);
  d.A_Solid3(0, 0, 5, 0, 5, 5);
  d.A_Solid4(0, 0, 10, 0, 10, 10, 0, 10);
  d.A_SolidC(1, 2, 3, 0.5, 0.1, 0.2, 0.3, 5);
  d.A_SolidD(1, 2, 3, 0.5, 0.1, 0.2, 0.3, 100);
  d.A_SolidO(1, 2, 3, 0.5, 0.1, 0.2, 0.3, 2);
  d.A_SolidG(1, 2, 3, 0.5, 0.1, 0.2, 0.3, 2.5);
  constexpr int32_t kSolid = 0x336699;
  ASSERT_EQ(d.EntN, 7);
  EXPECT_EQ(d.EntSld2[0], (TJwwEntSld2{kWorkingAtt, kSolid, 0, 0, 1, 1}));
  EXPECT_EQ(d.EntSld3[0], (TJwwEntSld3{kWorkingAtt, kSolid, 0, 0, 5, 0, 5, 5}));
  EXPECT_EQ(d.EntSld4[0], (TJwwEntSld4{kWorkingAtt, kSolid, 0, 0, 10, 0, 10, 10, 0, 10}));
  EXPECT_EQ(d.EntSldC[0], (TJwwEntSldC{kWorkingAtt, kSolid, 1, 2, 3, 0.5, 0.1, 0.2, 0.3, 5}));
  EXPECT_EQ(d.EntSldE[0], (TJwwEntSldC{kWorkingAtt, kSolid, 1, 2, 3, 0.5, 0.1, 0.2, 0.3, 100}));
  EXPECT_EQ(d.EntSldO[0], (TJwwEntSldD{kWorkingAtt, kSolid, 1, 2, 3, 0.5, 0.1, 0.2, 0.3, 2}));
  EXPECT_EQ(d.EntSldG[0], (TJwwEntSldD{kWorkingAtt, kSolid, 1, 2, 3, 0.5, 0.1, 0.2, 0.3, 2.5}));
  // The seven calls were made in kind-code order, so the codes run from 9 to 15, each with index 0
  // in its own list.
  const std::vector<TJwwEntNo> order(d.EntNo.begin(), d.EntNo.begin() + d.EntN);
  EXPECT_EQ(order,
            (std::vector<TJwwEntNo>{{9, 0}, {10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}}));
}

// When two neighbouring corners coincide, the remaining three form a triangle, and the earlier
// corner of the pair is the one kept; for p4 = p1 that is p1. Equal corners across the diagonal
// give no triangle and are refused, as the rows of AcceptRows show.
TEST(Appenders, FourPointSolidFallsBackToTheTriangleOfTheRemainingCorners) {
  // The repeated corner lies 5e-11 off, so that the triangle shows which of
  // the two was kept.
  struct Row {
    const char* name;
    std::array<double, 8> corners;
    std::array<double, 6> triangle;
  };
  const std::vector<Row> rows = {
      {"p1 = p2", {0, 0, 5e-11, 0, 10, 10, 0, 10}, {0, 0, 10, 10, 0, 10}},
      {"p4 = p1", {0, 0, 10, 0, 10, 10, 5e-11, 0}, {0, 0, 10, 0, 10, 10}},
      {"p3 = p2", {0, 0, 10, 0, 10, 5e-11, 0, 10}, {0, 0, 10, 0, 0, 10}},
      {"p4 = p3", {0, 0, 10, 0, 10, 10, 10, 10 + 5e-11}, {0, 0, 10, 0, 10, 10}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TJGdata d;
    const auto& c = row.corners;
    d.A_Solid4(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    EXPECT_EQ(d.EntSld4N, 0);
    ASSERT_EQ(d.EntSld3N, 1);
    ASSERT_EQ(d.EntN, 1);
    EXPECT_EQ(d.EntNo[0], (TJwwEntNo{ykSolid3, 0}));
    const auto& t = row.triangle;
    const TJwwEntSld3& s = d.EntSld3[0];
    // Compared exactly: had the wrong corner been kept, 5e-11 would stand where 0 is expected, or
    // 10 + 5e-11 in place of 10.
    EXPECT_EQ((std::array<double, 6>{s.x1, s.y1, s.x2, s.y2, s.x3, s.y3}), t);
  }
}

// ---------------------------------------------------------------------------
// The store around the records
// ---------------------------------------------------------------------------

TEST(Appenders, OrderListRecordsKindAndIndexInAppendOrder) {
  TJGdata d;
  d.A_Line(0, 0, 1, 0);
  d.A_Circle(0, 0, 1);
  d.A_Line(0, 0, 2, 0);
  d.A_Line(0, 0, 0, 0);  // refused: takes no place in the order
  d.A_Line(0, 0, 3, 0);
  // Only the first EntN entries are copied, because the list is allocated in blocks and is usually
  // longer than its count.
  const std::vector<TJwwEntNo> order(d.EntNo.begin(), d.EntNo.begin() + d.EntN);
  EXPECT_EQ(order, (std::vector<TJwwEntNo>{{1, 0}, {2, 0}, {1, 1}, {1, 2}}));
  EXPECT_EQ(d.EntLineN, 3);
  EXPECT_EQ(d.EntLine[2].x2, 3);
}

TEST(Appenders, ListsGrowInBlocksOfAThousand) {
  TJGdata d;
  // The end point is i + 1 so that the first line does not have zero length, which would be
  // refused and leave the count one short. It also makes each line recognisable: index 999 holds
  // 1000.
  for (int i = 0; i < 1000; ++i) d.A_Line(0, 0, i + 1, 0);
  EXPECT_EQ(d.EntLine.size(), 1000u);
  // The thousandth line just filled the first block, so this one forces growth of both the line
  // list and the order list. The checks on indices 999 and 1000 show that the old contents survive
  // it and that the new record lands behind them.
  d.A_Line(0, 0, -1, 0);
  EXPECT_EQ(d.EntLineN, 1001);
  EXPECT_EQ(d.EntLine.size(), 2000u);
  EXPECT_EQ(d.EntNo.size(), 2000u);
  EXPECT_EQ(d.EntLine[1000].x2, -1);
  EXPECT_EQ(d.EntLine[999].x2, 1000);
  EXPECT_EQ(d.EntNo[1000], (TJwwEntNo{ykLine, 1000}));
}

// The conversion run leaves the circle, arc and order lists exactly as long
// as their counts; appending must still find room.
TEST(Appenders, AppendToListsSizedExactlyToTheirCounts) {
  TJGdata d;
  for (int i = 0; i < 3; ++i) d.A_Circle(i, 0, 1);
  d.A_Arc(0, 0, 1, 0, 90, 1, 0);
  // Cuts away the spare room of the first block, so that size equals count in all three lists:
  // three circles, one arc, four order entries. The next append would write past the end unless it
  // compares the real size with the count.
  d.EntCirc.resize(3);
  d.EntArc.resize(1);
  d.EntNo.resize(4);
  d.A_Circle(9, 9, 2);
  d.A_Arc(9, 9, 2, 0, 45, 1, 0);
  ASSERT_EQ(d.EntCircN, 4);
  // Only a minimum is required, since the size after growing from such an odd length is not fixed
  // here.
  ASSERT_GE(d.EntCirc.size(), 4u);
  EXPECT_EQ(d.EntCirc[3].cx, 9);
  EXPECT_EQ(d.EntCirc[2].cx, 2);
  ASSERT_EQ(d.EntArcN, 2);
  ASSERT_GE(d.EntArc.size(), 2u);
  EXPECT_EQ(d.EntArc[1].ea, 45);
  ASSERT_EQ(d.EntN, 6);
  ASSERT_GE(d.EntNo.size(), 6u);
  EXPECT_EQ(d.EntNo[4], (TJwwEntNo{ykCircle, 3}));
  EXPECT_EQ(d.EntNo[5], (TJwwEntNo{ykArc, 1}));
}

TEST(Appenders, NeverChangeTheWorkingFieldsOrQueueALine) {
  TJGdata d;
  ChooseDistinctAttributes(d);
  const auto before = WorkingFields(d);
  // The refused rows run too, so neither path may touch a working field. All rows share one store,
  // and a change made by any of them shows in the single comparison below.
  for (const auto& row : AcceptRows()) row.append(d);
  const TJwwEntAttr at{1, 1, 1, 1, 1, 1, 1};
  d.A_Line(at, 0, 0, 1, 1);
  d.A_Dim(at, 0, 0, 1, 1, 0, 0, 1, 0, u"");
  // The repeated first corner takes the fallback path, where the attributes have to be handed on
  // to a triangle without passing through the working fields for good.
  d.A_Solid4(at, 0, 0, 0, 0, 1, 1, 0, 1);
  EXPECT_EQ(WorkingFields(d), before);
  EXPECT_EQ(d.t_MemN, 0);
  // Flags and the indicated point stay for the next entity as well.
  d.A_Line(0, 0, 5, 5);
  d.A_Line(0, 0, 6, 6);
  EXPECT_EQ(d.EntLine[d.EntLineN - 1].att, kWorkingAtt);
  EXPECT_EQ(d.EntLine[d.EntLineN - 2].att, kWorkingAtt);
}

// ---------------------------------------------------------------------------
// Overloads with an explicit attribute record
// ---------------------------------------------------------------------------

using AppendWith = std::function<void(TJGdata&, const TJwwEntAttr&)>;
using LastAtt = std::function<TJwwEntAttr(const TJGdata&)>;

// Builds a reader for the attributes of the newest record in one list. Member pointers are stored
// instead of an object because each test row makes a new store. The list must hold at least one
// record: a count of 0 would give index -1, which turns into a huge unsigned number.
template <typename Record>
LastAtt LastOf(std::vector<Record> TJGdata::*list, int32_t TJGdata::*count) {
  return [list, count](const TJGdata& d) {
    return (d.*list)[static_cast<std::size_t>(d.*count - 1)].att;
  };
}

struct OverloadRow {
  const char* name;
  AppendWith valid;
  // Empty for points and marks, which have no geometry row that is refused; users must check it
  // before calling.
  AppendWith degenerate;
  // Has to look at the list that `valid` really adds to, which for the fallback row is the
  // triangle list.
  LastAtt last;
};

const std::vector<OverloadRow>& OverloadRows() {
  using D = TJGdata;
  using A = TJwwEntAttr;
  static const std::vector<OverloadRow> rows = {
      {"line", [](D& d, const A& at) { d.A_Line(at, 0, 0, 1, 1); },
       [](D& d, const A& at) { d.A_Line(at, 0, 0, 0, 0); }, LastOf(&D::EntLine, &D::EntLineN)},
      {"point", [](D& d, const A& at) { d.A_Ten(at, 1, 1); }, nullptr,
       LastOf(&D::EntPnt, &D::EntPntN)},
      {"mark", [](D& d, const A& at) { d.A_Mark(at, 1, 1, 1, 0, 1); }, nullptr,
       LastOf(&D::EntMark, &D::EntMarkN)},
      {"circle", [](D& d, const A& at) { d.A_Circle(at, 0, 0, 1); },
       [](D& d, const A& at) { d.A_Circle(at, 0, 0, 0); }, LastOf(&D::EntCirc, &D::EntCircN)},
      {"arc", [](D& d, const A& at) { d.A_Arc(at, 0, 0, 1, 0, 90, 1, 0); },
       [](D& d, const A& at) { d.A_Arc(at, 0, 0, -1, 0, 90, 1, 0); },
       LastOf(&D::EntArc, &D::EntArcN)},
      {"text", [](D& d, const A& at) { d.A_Text(at, 0, 0, 0, 1, 0, u"A"); },
       [](D& d, const A& at) { d.A_Text(at, 0, 0, 0, 1, 0, u" "); },
       LastOf(&D::EntText, &D::EntTextN)},
      {"dimension", [](D& d, const A& at) { d.A_Dim(at, 0, 0, 1, 0, 0, 0, 1, 0, u""); },
       [](D& d, const A& at) { d.A_Dim(at, 0, 0, 1, 0, 0, 0, 0, 0, u""); },
       LastOf(&D::EntDim, &D::EntDimN)},
      {"solid2", [](D& d, const A& at) { d.A_Solid2(at, 0, 0, 1, 1); },
       [](D& d, const A& at) { d.A_Solid2(at, 1, 1, 1, 1); }, LastOf(&D::EntSld2, &D::EntSld2N)},
      {"solid3", [](D& d, const A& at) { d.A_Solid3(at, 0, 0, 1, 0, 1, 1); },
       [](D& d, const A& at) { d.A_Solid3(at, 0, 0, 1, 0, 0, 0); },
       LastOf(&D::EntSld3, &D::EntSld3N)},
      {"solid4", [](D& d, const A& at) { d.A_Solid4(at, 0, 0, 1, 0, 1, 1, 0, 1); },
       [](D& d, const A& at) { d.A_Solid4(at, 0, 0, 1, 0, 1, 1, 1, 0); },
       LastOf(&D::EntSld4, &D::EntSld4N)},
      {"solid4 falling back to a triangle",
       [](D& d, const A& at) { d.A_Solid4(at, 0, 0, 0, 0, 1, 1, 0, 1); },
       [](D& d, const A& at) { d.A_Solid4(at, 0, 0, 0, 0, 0, 0, 0, 1); },
       LastOf(&D::EntSld3, &D::EntSld3N)},
      {"sc", [](D& d, const A& at) { d.A_SolidC(at, 0, 0, 1, 1, 0, 0, 1, 5); },
       [](D& d, const A& at) { d.A_SolidC(at, 0, 0, 1, 1, 0, 0, 1, 1); },
       LastOf(&D::EntSldC, &D::EntSldCN)},
      {"se", [](D& d, const A& at) { d.A_SolidD(at, 0, 0, 1, 1, 0, 0, 1, 0); },
       [](D& d, const A& at) { d.A_SolidD(at, 0, 0, 1, 0, 0, 0, 1, 0); },
       LastOf(&D::EntSldE, &D::EntSldEN)},
      {"so", [](D& d, const A& at) { d.A_SolidO(at, 0, 0, 2, 1, 0, 0, 1, 1); },
       [](D& d, const A& at) { d.A_SolidO(at, 0, 0, 2, 1, 0, 0, 1, 2); },
       LastOf(&D::EntSldO, &D::EntSldON)},
      {"sg", [](D& d, const A& at) { d.A_SolidG(at, 0, 0, 2, 1, 0, 0, 1, 1); },
       [](D& d, const A& at) { d.A_SolidG(at, 0, 0, 2, 1, 0, 0, 1, 0); },
       LastOf(&D::EntSldG, &D::EntSldGN)},
  };
  return rows;
}

TEST(Appenders, ExplicitAttributesReplaceAllSevenFieldsOfTheAddedRecord) {
  // Text kind 0 here, so that texts keep at.Col as well.
  const TJwwEntAttr at{42, 15, 14, 13, 12, 11, 4};
  for (const auto& row : OverloadRows()) {
    SCOPED_TRACE(row.name);
    TJGdata d;
    ChooseDistinctAttributes(d);
    d.A_Solid3(5, 5, 6, 5, 6, 6);  // an earlier triangle the fallback must not touch
    row.valid(d, at);
    // In the fallback row the store now has two triangles: the reader sees index 1, while the next
    // check finds index 0 with its first attributes. Putting the explicit attributes on the wrong
    // one would fail one of the two.
    EXPECT_EQ(row.last(d), at);
    EXPECT_EQ(d.EntSld3[0].att, kWorkingAtt);
  }
}

TEST(Appenders, ExplicitAttributesWithDegenerateGeometryChangeNothing) {
  const TJwwEntAttr at{42, 15, 14, 13, 12, 11, 4};
  for (const auto& row : OverloadRows()) {
    if (!row.degenerate) continue;
    SCOPED_TRACE(row.name);
    TJGdata d;
    ChooseDistinctAttributes(d);
    // Leaves one known record at the end of the list. An overload that appended first and then
    // patched the last record, without noticing the refusal, would write `at` over this one, and
    // the counts alone would not show it.
    row.valid(d, kWorkingAtt);
    const std::vector<int32_t> before = AllCounts(d);
    row.degenerate(d, at);
    EXPECT_EQ(AllCounts(d), before);
    EXPECT_EQ(row.last(d), kWorkingAtt) << "the earlier record was overwritten";
  }
}

TEST(Appenders, ExplicitAttributesLeaveTheSolidColourAndThePointsOwnFields) {
  TJGdata d;
  ChooseDistinctAttributes(d);
  // Colour 10 here affects only the attribute block: the solid's Color still comes from A_SCol.
  // The mark takes 10 instead of the point colour 7, and its scale 0 and code 40 are still
  // replaced by 1 and -3, so an explicit record does not switch off those corrections.
  const TJwwEntAttr at{0, 1, 1, 10, 1, 0, 0};
  d.A_SolidC(at, 0, 0, 1, 1, 0, 0, 1, 0);
  d.A_Mark(at, 1, 2, 0, 30, 40);
  ASSERT_EQ(d.EntSldCN, 1);
  EXPECT_EQ(d.EntSldC[0].Color, 0x336699);
  ASSERT_EQ(d.EntMarkN, 1);
  EXPECT_EQ(d.EntMark[0], (TJwwEntMark{at, 1, 2, 1, 30, -3}));
}

// With table kind 3, a plain text keeps the explicit colour 5 but takes its sizes from the table.
// The text inside a dimension takes the table colour 6 instead, while the dimension and its line
// keep 5. These two rules differ and must not be merged.
TEST(Appenders, ExplicitAttributesOnTextsAndDimensionsOfATableKind) {
  TJGdata d;
  d.Mojisyu[3] = TJwwMojisyu{4.5, 5.5, 0.75, 6};
  d.A_Mjs(3, 1, 1, 1, 2, 0);
  const TJwwEntAttr at{1, 2, 3, 5, 7, 8, 2};

  d.A_Text(at, 0, 0, 0, 1, 0, u"A");
  ASSERT_EQ(d.EntTextN, 1);
  EXPECT_EQ(d.EntText[0].att, at) << "a text takes at.Col whatever its kind";
  EXPECT_EQ(d.EntText[0].mw, 4.5);

  d.A_Dim(at, 0, 0, 10, 0, 5, 1, 1, 0, u"");
  ASSERT_EQ(d.EntDimN, 1);
  const TJwwEntDim& dim = d.EntDim[0];
  EXPECT_EQ(dim.att, at);
  EXPECT_EQ(dim.lin.att, at);
  TJwwEntAttr textAtt = at;
  textAtt.Col = 6;  // the value is drawn in its kind's colour
  EXPECT_EQ(dim.txt.att, textAtt);
  EXPECT_EQ(dim.txt.st, u"10");

  // Back to the free kind with colour 2, which must not appear either: the dimension's text now
  // keeps the explicit colour 5.
  d.A_Mjs(0, 1, 1, 0, 2, 0);
  d.A_Dim(at, 0, 0, 10, 0, 5, 1, 1, 0, u"");
  ASSERT_EQ(d.EntDimN, 2);
  EXPECT_EQ(d.EntDim[1].txt.att, at) << "a free-size value keeps at.Col";
}

// ---------------------------------------------------------------------------
// Hostile numbers
// ---------------------------------------------------------------------------

// Every order-list entry names a record inside its list, and no list is
// shorter than its count.
void ExpectConsistent(const TJGdata& d) {
  // Fatal checks leave only this helper, not the test calling it. This one has to come first,
  // since the loop below reads EntNo up to EntN.
  ASSERT_GE(d.EntNo.size(), static_cast<std::size_t>(d.EntN));
  int32_t total = 0;
  for (std::size_t kind = 1; kind < kCountOfKind.size(); ++kind) total += d.*kCountOfKind[kind];
  // Every entity stands in the order list exactly once, so the counts of all kinds together equal
  // its length. Kind 8 is part of the sum although nothing here appends it.
  EXPECT_EQ(total, d.EntN);
  for (int32_t i = 0; i < d.EntN; ++i) {
    const TJwwEntNo& entry = d.EntNo[static_cast<std::size_t>(i)];
    // The kind is checked before it serves as an index into kCountOfKind, whose entry 0 is null
    // and whose last entry is 15.
    ASSERT_GE(entry.yn, 1);
    ASSERT_LE(entry.yn, 15);
    ASSERT_GE(entry.no, 0);
    ASSERT_LT(entry.no, d.*kCountOfKind[static_cast<std::size_t>(entry.yn)]);
  }
  EXPECT_GE(d.EntLine.size(), static_cast<std::size_t>(d.EntLineN));
  EXPECT_GE(d.EntText.size(), static_cast<std::size_t>(d.EntTextN));
  EXPECT_GE(d.EntDim.size(), static_cast<std::size_t>(d.EntDimN));
  EXPECT_GE(d.EntSld3.size(), static_cast<std::size_t>(d.EntSld3N));
  EXPECT_GE(d.EntSld4.size(), static_cast<std::size_t>(d.EntSld4N));
}

// Each appender with valid arguments, taking one of them from `v`.
struct HostileRow {
  const char* name;
  // How many leading elements of the array the call uses, and so how many positions are tried.
  // Integer parameters such as mark and solid codes are fixed inside the call and are not varied.
  int arguments;
  std::function<void(TJGdata&, const std::array<double, 9>&)> append;
};

TEST(Appenders, NonFiniteArgumentsAreRefusedAndExtremeOnesNeverBreakTheStore) {
  using D = TJGdata;
  using V = std::array<double, 9>;
  const std::vector<HostileRow> rows = {
      {"line", 4, [](D& d, const V& v) { d.A_Line(v[0], v[1], v[2], v[3]); }},
      {"point", 2, [](D& d, const V& v) { d.A_Ten(v[0], v[1]); }},
      {"mark", 4, [](D& d, const V& v) { d.A_Mark(v[0], v[1], v[2], v[3], 1); }},
      {"circle", 3, [](D& d, const V& v) { d.A_Circle(v[0], v[1], v[2]); }},
      {"arc", 7, [](D& d, const V& v) { d.A_Arc(v[0], v[1], v[2], v[3], v[4], v[5], v[6]); }},
      {"text", 4, [](D& d, const V& v) { d.A_Text(0, v[0], v[1], v[2], v[3], u"A"); }},
      {"dimension", 8,
       [](D& d, const V& v) { d.A_Dim(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], u""); }},
      {"solid2", 4, [](D& d, const V& v) { d.A_Solid2(v[0], v[1], v[2], v[3]); }},
      {"solid3", 6, [](D& d, const V& v) { d.A_Solid3(v[0], v[1], v[2], v[3], v[4], v[5]); }},
      {"solid4", 8,
       [](D& d, const V& v) { d.A_Solid4(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]); }},
      {"sc", 7, [](D& d, const V& v) { d.A_SolidC(v[0], v[1], v[2], v[3], v[4], v[5], v[6], 0); }},
      {"se", 7,
       [](D& d, const V& v) { d.A_SolidD(v[0], v[1], v[2], v[3], v[4], v[5], v[6], 100); }},
      {"so", 8,
       [](D& d, const V& v) { d.A_SolidO(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]); }},
      {"sg", 8,
       [](D& d, const V& v) { d.A_SolidG(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]); }},
  };
  // Valid in every position: distinct points, radius 10 with inner radius 5.
  const V valid{1, 2, 10, 3, 4, 5, 6, 5, 0};
  // The first three must be refused at every position. The finite ones may be stored or refused,
  // depending on the geometry they produce; for them the test only asks that the store stays
  // consistent.
  const std::array<double, 7> hostile{kNaN,
                                      kInf,
                                      -kInf,
                                      std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::lowest(),
                                      std::numeric_limits<double>::denorm_min(),
                                      -0.0};
  // One store collects the entities of all rows, so each consistency check also covers what the
  // earlier rows left behind.
  TJGdata d;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    for (int position = 0; position < row.arguments; ++position) {
      for (double value : hostile) {
        V args = valid;
        args[static_cast<std::size_t>(position)] = value;
        const int32_t before = d.EntN;
        row.append(d, args);
        // The host would read a value that is not finite as 0: refused.
        if (!std::isfinite(value)) {
          EXPECT_EQ(d.EntN, before) << "argument " << position << " " << value;
        }
      }
    }
    ExpectConsistent(d);
  }
  // Without this the test would also pass if every call were refused, because an empty store is
  // always consistent.
  EXPECT_GT(d.EntN, 0);
}

}  // namespace
}  // namespace JwwGaibu
