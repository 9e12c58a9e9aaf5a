// Attribute setters for appended entities: the values they store, the display
// colours they keep, and that they leave the writer's state alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "TJGdataProbe.h"

namespace JwwGaibu {
namespace {

// Packs red into the low byte, so Rgb(0, 128, 128) is 32768 + 8388608 = 8421376. Nothing is
// masked: a component outside 0 to 255 would spill into its neighbour.
int32_t Rgb(int32_t r, int32_t g, int32_t b) { return r + g * 256 + b * 65536; }

// The colour setters A_Col and A_PCol share their conversion; each row runs
// through both, and each must write its own field only.
struct ColourRow {
  // Inputs: col and mode go to the setter, while curCol is placed in CurCol beforehand.
  int32_t col, mode, curCol;
  // Expected results: code is what the setter's own field holds, display is what aCol holds. A
  // display of 0 means black as well as no display colour, so those rows cannot tell the two
  // apart.
  int32_t code, display;
};

// In mode 1, numbers from 10 upwards gain 91 (12 gives 103, 25 gives 116) and 1 to 9 stay as they
// are. Zero and negative numbers take CurCol without mapping it. Mode 0 does neither, which is why
// 0 stays 0 there even with CurCol at 7.
const std::vector<ColourRow> kColourRows = {
    {12, 1, 1, 103, Rgb(0, 255, 0)},  // colour number 12 is code 103, green
    {0, 1, 7, 7, Rgb(0, 128, 128)},   // number 0 is the host's current colour
    {-4, 1, 2, 2, Rgb(0, 0, 0)},
    {3, 1, 1, 3, Rgb(0, 192, 0)},
    {0, 0, 7, 0, 0},      // mode 0 stores the code as given
    {108, 0, 1, 108, 0},  // 108 shows black
    {10, 0, 1, 10, 0},    // no display colour
    {12, 0, 1, 12, 0},
    {25, 1, 1, 116, Rgb(128, 128, 128)},
};

TEST(AttributeSetters, LineColourIsMappedInModeOneAndShownByTheTable) {
  for (const auto& row : kColourRows) {
    SCOPED_TRACE(testing::Message() << "col " << row.col << " mode " << row.mode);
    TJGdata d;
    TJGdataProbe in(d);
    d.CurCol = row.curCol;
    // 77 is no row's code, so a setter that also wrote the point colour would be caught below.
    in.w_PtCol() = 77;
    d.A_Col(row.col, row.mode);
    EXPECT_EQ(in.w_Col(), row.code);
    EXPECT_EQ(d.aCol, row.display);
    EXPECT_EQ(in.w_PtCol(), 77);
  }
}

// Mirror of the line colour test with the two fields swapped. Both setters report through the one
// aCol, so it holds the display colour of whichever ran last.
TEST(AttributeSetters, PointColourIsMappedInModeOneAndShownByTheTable) {
  for (const auto& row : kColourRows) {
    SCOPED_TRACE(testing::Message() << "col " << row.col << " mode " << row.mode);
    TJGdata d;
    TJGdataProbe in(d);
    d.CurCol = row.curCol;
    in.w_Col() = 77;
    d.A_PCol(row.col, row.mode);
    EXPECT_EQ(in.w_PtCol(), row.code);
    EXPECT_EQ(d.aCol, row.display);
    EXPECT_EQ(in.w_Col(), 77);
  }
}

TEST(AttributeSetters, LineTypeIsMappedInModeOneOnly) {
  struct Row {
    int32_t ltp, mode, expected;
  };
  // Mode 1 adds 1 to type 12, giving 13, but 12 to type 19, giving 31; 9 is unchanged and 0 takes
  // CurLtp. Mode 0 stores even -3 untouched.
  for (const auto& row : std::vector<Row>{
           {12, 1, 13}, {19, 1, 31}, {9, 1, 9}, {0, 1, 4}, {12, 0, 12}, {0, 0, 0}, {-3, 0, -3}}) {
    SCOPED_TRACE(testing::Message() << "ltp " << row.ltp << " mode " << row.mode);
    TJGdata d;
    TJGdataProbe in(d);
    d.CurLtp = 4;
    // 99 is a marker that must survive the call.
    d.aCol = 99;
    d.A_Ltp(row.ltp, row.mode);
    EXPECT_EQ(in.w_Ltp(), row.expected);
    EXPECT_EQ(d.aCol, 99) << "a line type has no display colour";
  }
}

TEST(AttributeSetters, WidthTakesTheCurrentWidthForMinusOneAndClampsToZero) {
  struct Row {
    int32_t wid, curWid, expected;
  };
  // The current width is substituted first and range-checked afterwards, so -1 with CurWid 30001
  // ends as 0. Only -1 asks for the current width: -2 is simply out of range and gives 0 despite
  // CurWid 5.
  for (const auto& row : std::vector<Row>{{-1, 5, 5},
                                          {-1, 30001, 0},
                                          {-1, -7, 0},
                                          {30000, 0, 30000},
                                          {30001, 0, 0},
                                          {-2, 5, 0},
                                          {0, 5, 0},
                                          {17, 5, 17}}) {
    SCOPED_TRACE(testing::Message() << "wid " << row.wid << " CurWid " << row.curWid);
    TJGdata d;
    TJGdataProbe in(d);
    d.CurWid = row.curWid;
    ASSERT_FALSE(d.WidF);  // stored even though the file carried no widths
    // Differs from every expected width, so the rows expecting 0 prove that 0 was really stored.
    in.w_Wid() = 123;
    d.A_Wid(row.wid);
    EXPECT_EQ(in.w_Wid(), row.expected);
  }
}

TEST(AttributeSetters, BasePointOutsideZeroToEightBecomesZero) {
  struct Row {
    int32_t mbs, expected;
  };
  for (const auto& row : std::vector<Row>{{9, 0}, {-1, 0}, {8, 8}, {0, 0}, {4, 4}}) {
    SCOPED_TRACE(row.mbs);
    TJGdata d;
    TJGdataProbe in(d);
    in.w_Mbs() = 5;
    d.A_Mbs(row.mbs);
    EXPECT_EQ(in.w_Mbs(), row.expected);
  }
}

TEST(AttributeSetters, FontEmptyOrExactlyAngleBracketsTakesTheCurrentFont) {
  struct Row {
    std::u16string fnt, curFont, expected;
  };
  // The substituted font is not checked again: with CurFont empty, "<>" stores an empty name.
  for (const auto& row : std::vector<Row>{
           {u"", u"<ＭＳ 明朝>", u"<ＭＳ 明朝>"},
           {u"<>", u"<ＭＳ 明朝>", u"<ＭＳ 明朝>"},
           {u"<>", u"", u""},
           {u" <>", u"<ＭＳ 明朝>", u" <>"},  // exact test, nothing trimmed
           {u"<> ", u"<ＭＳ 明朝>", u"<> "},
           {u"<Arial>", u"<ＭＳ 明朝>", u"<Arial>"},
       }) {
    // Standard narrow streams cannot print UTF-16 strings, so the trace gives the length instead.
    SCOPED_TRACE(testing::Message() << "font of " << row.fnt.size() << " units");
    TJGdata d;
    TJGdataProbe in(d);
    d.CurFont = row.curFont;
    d.A_Font(row.fnt);
    EXPECT_EQ(in.w_Font(), row.expected);
  }
}

// Kinds 0 to 10 are kept with the caller's sizes. Outside that range CurMjs replaces the kind, and
// only when it is 0 do the sizes and colour come from the host too. With CurMjs 3, kind 11 becomes
// 3 but keeps the caller's 5, 5, 1 and colour 3.
TEST(AttributeSetters, TextKindOutOfRangeIsReplacedByTheCurrentKind) {
  struct Row {
    const char* name;
    int32_t mjs;
    double mw, mh, md;
    int32_t col, mode, curMjs;
    int32_t kind;
    double w, h, sp;
    int32_t colour;
  };
  // The host's free size in every row: 6, 7, 0.25 and colour code 105.
  const std::vector<Row> rows = {
      {"valid kind keeps everything", 4, 5, 5, 1, 3, 0, 2, 4, 5, 5, 1, 3},
      {"kind 11, current kind 3", 11, 5, 5, 1, 3, 0, 3, 3, 5, 5, 1, 3},
      {"kind -1, current kind 3", -1, 5, 5, 1, 3, 0, 3, 3, 5, 5, 1, 3},
      {"kind 11, current free size", 11, 5, 5, 1, 3, 0, 0, 0, 6, 7, 0.25, 105},
      {"current colour is not mapped", 11, 5, 5, 1, 12, 1, 0, 0, 6, 7, 0.25, 105},
      {"free size with a colour number", 0, 4, 4, 0.5, 12, 1, 3, 0, 4, 4, 0.5, 103},
      {"kind 10 is valid", 10, 1, 2, 3, 4, 0, 0, 10, 1, 2, 3, 4},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TJGdata d;
    TJGdataProbe in(d);
    d.CurMjs = row.curMjs;
    d.CurMjsW = 6;
    d.CurMjsH = 7;
    d.CurMjsD = 0.25;
    // Already a colour code, so it must be stored as it is even in mode 1; mapping it again would
    // turn 105 into 196.
    d.CurMjsC = 105;
    d.A_Mjs(row.mjs, row.mw, row.mh, row.md, row.col, row.mode);
    EXPECT_EQ(in.w_Mjs(), row.kind);
    EXPECT_EQ(in.w_MjsW(), row.w);
    EXPECT_EQ(in.w_MjsH(), row.h);
    EXPECT_EQ(in.w_MjsD(), row.sp);
    EXPECT_EQ(in.w_MjsC(), row.colour);
    // The display colour follows the stored code, not the number passed in. The table itself is
    // pinned by its own test further down.
    EXPECT_EQ(d.aCol, TJGdata::GetColorDisp(row.colour));
  }
}

TEST(AttributeSetters, SolidColourIsClampedAndLeavesTheLineColourAlone) {
  struct Row {
    const char* name;
    std::function<void(TJGdata&)> set;
    int32_t expected;
  };
  // Out of range means 0, not the nearest limit. A_SCol judges the whole value, A_SColRGB each
  // component: 300, 128, -5 becomes 0, 128, 0, which packs to 128 * 256 = 32768.
  const std::vector<Row> rows = {
      {"A_SCol 255", [](TJGdata& d) { d.A_SCol(255); }, 255},
      {"A_SCol FFFFFF", [](TJGdata& d) { d.A_SCol(0xFFFFFF); }, 0xFFFFFF},
      {"A_SCol above FFFFFF", [](TJGdata& d) { d.A_SCol(0x1000000); }, 0},
      {"A_SCol negative", [](TJGdata& d) { d.A_SCol(-1); }, 0},
      {"A_SColRGB red", [](TJGdata& d) { d.A_SColRGB(255, 0, 0); }, 255},
      {"A_SColRGB blue", [](TJGdata& d) { d.A_SColRGB(0, 0, 255); }, 0xFF0000},
      {"A_SColRGB each component on its own", [](TJGdata& d) { d.A_SColRGB(300, 128, -5); }, 32768},
      {"A_SColRGB all three", [](TJGdata& d) { d.A_SColRGB(1, 2, 3); }, Rgb(1, 2, 3)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TJGdata d;
    TJGdataProbe in(d);
    // Markers for the line colour, solid colour and line display colour; only the solid one may
    // change.
    in.w_Col() = 3;
    in.w_SlCol() = 42;
    d.aCol = 9;
    row.set(d);
    EXPECT_EQ(in.w_SlCol(), row.expected);
    EXPECT_EQ(d.aSCol, row.expected);
    EXPECT_EQ(in.w_Col(), 3);
    EXPECT_EQ(d.aCol, 9);
  }
}

TEST(AttributeSetters, AttributeFlagsKeepFiveBitsAndSixteenWinsOverEight) {
  struct Row {
    int32_t att, expected;
  };
  // The value is cut to its low five bits, then 8 is dropped if 16 is present: 255 becomes 31,
  // then 23. For 32 nothing remains.
  for (const auto& row :
       std::vector<Row>{{24, 16}, {8, 8}, {255, 23}, {32, 0}, {31, 23}, {7, 7}, {0, 0}, {-1, 23}}) {
    SCOPED_TRACE(row.att);
    TJGdata d;
    TJGdataProbe in(d);
    // Leftover bits show that the setter replaces the flags: merging 8 into 5 would give 13.
    in.w_Attr() = 5;
    d.A_Attr(row.att);
    EXPECT_EQ(in.w_Attr(), row.expected);
  }
}

TEST(AttributeSetters, LayerGroupAndLayerAreStoredWithoutRangeCheck) {
  TJGdata d;
  TJGdataProbe in(d);
  d.A_LGrp(3);
  d.A_Lay(12);
  EXPECT_EQ(in.w_LGrp(), 3);
  EXPECT_EQ(in.w_Lay(), 12);
  d.A_LGrp(-1);
  d.A_Lay(99);
  EXPECT_EQ(in.w_LGrp(), -1);
  EXPECT_EQ(in.w_Lay(), 99);
}

TEST(AttributeSetters, DisplayColourTableCoversCodesOneToNineAndHundredOneToHundredSixteen) {
  struct Row {
    int32_t code, display;
  };
  // The rows just outside both ranges (0, 10, 100, 117) pin the table's edges.
  const std::vector<Row> rows = {
      {1, Rgb(0, 192, 192)},
      {2, Rgb(0, 0, 0)},
      {3, Rgb(0, 192, 0)},
      {4, Rgb(192, 192, 0)},
      {5, Rgb(192, 0, 192)},
      {6, Rgb(0, 0, 255)},
      {7, Rgb(0, 128, 128)},
      {8, Rgb(255, 0, 128)},
      {9, Rgb(255, 128, 255)},
      {101, Rgb(0, 0, 0)},
      {102, Rgb(255, 0, 0)},
      {103, Rgb(0, 255, 0)},
      {104, Rgb(0, 0, 255)},
      {105, Rgb(255, 255, 0)},
      {106, Rgb(255, 0, 255)},
      {107, Rgb(0, 255, 255)},
      {108, Rgb(0, 0, 0)},
      {109, Rgb(192, 0, 128)},
      {110, Rgb(192, 128, 64)},
      {111, Rgb(255, 128, 0)},
      {112, Rgb(128, 192, 128)},
      {113, Rgb(0, 128, 255)},
      {114, Rgb(128, 64, 255)},
      {115, Rgb(192, 192, 192)},
      {116, Rgb(128, 128, 128)},
      // Everything else has no display colour.
      {0, 0},
      {-1, 0},
      {10, 0},
      {11, 0},
      {100, 0},
      {117, 0},
      {INT32_MIN, 0},
      {INT32_MAX, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(TJGdata::GetColorDisp(row.code), row.display);
  }
}

// The function is static, as the calls through the class name show, so it has no access to the RGB
// table of the object it is called on.
TEST(AttributeSetters, GetColorDispIgnoresTheDrawingsColourTable) {
  TJGdata d;
  d.RGB.fill(0x123456);
  EXPECT_EQ(d.GetColorDisp(3), Rgb(0, 192, 0));
}

// The setters only choose values: no command line, no must-send flag touched,
// whichever state the flags are in.
TEST(AttributeSetters, NoSetterWritesALineOrTouchesAMustSendFlag) {
  const std::vector<std::function<void(TJGdata&)>> setters = {
      [](TJGdata& d) { d.A_LGrp(2); },          [](TJGdata& d) { d.A_Lay(3); },
      [](TJGdata& d) { d.A_Col(4, 1); },        [](TJGdata& d) { d.A_Ltp(5, 1); },
      [](TJGdata& d) { d.A_Wid(6); },           [](TJGdata& d) { d.A_Mjs(0, 1, 1, 0, 2, 1); },
      [](TJGdata& d) { d.A_Mbs(7); },           [](TJGdata& d) { d.A_Font(u"<Arial>"); },
      [](TJGdata& d) { d.A_PCol(8, 1); },       [](TJGdata& d) { d.A_SCol(255); },
      [](TJGdata& d) { d.A_SColRGB(1, 2, 3); }, [](TJGdata& d) { d.A_Attr(31); },
  };
  // Both states are needed: starting from set flags exposes a setter that clears one, starting
  // from clear flags one that sets it.
  for (bool flags : {true, false}) {
    SCOPED_TRACE(flags ? "flags set" : "flags clear");
    TJGdata d;
    TJGdataProbe in(d);
    // S_Wid stays silent while WidF is false, so this lets a width line show up if A_Wid ever
    // queued one.
    d.WidF = true;
    in.SetAllFlags(flags);
    for (const auto& set : setters) set(d);
    EXPECT_EQ(d.t_MemN, 0);
    EXPECT_TRUE(d.t_Mem.empty());
    for (bool flag : {in.w_FlgLGrp(), in.w_FlgLay(), in.w_FlgCol(), in.w_FlgLtp(), in.w_FlgWid(),
                      in.w_FlgMjs(), in.w_FlgMbs(), in.w_FlgFont(), in.w_FlgPCol(), in.w_FlgSCol()})
      EXPECT_EQ(flag, flags);
  }
}

// The setters write the same fields the attribute commands compare with: a
// command for the value a setter chose writes nothing once its flag is clear.
TEST(AttributeSetters, AnAttributeCommandAfterASetterSeesTheChosenValue) {
  TJGdata d;
  // These two commands write their lines and clear the flags, leaving later calls to be decided by
  // comparing values alone.
  d.S_Col(3, 0);
  d.S_Ltp(2, 0);
  ASSERT_EQ(d.t_MemN, 2);
  d.A_Col(5, 0);
  d.A_Ltp(6, 0);
  // The record already says 5 and 6 because of the setters, so nothing is queued, although the
  // last lines written were for 3 and 2.
  d.S_Col(5, 0);
  d.S_Ltp(6, 0);
  EXPECT_EQ(d.t_MemN, 2);
  // Compared with the recorded 5, not with the last line written, so colour 3 goes out a second
  // time.
  d.S_Col(3, 0);
  // Must stop the test on failure, since the next line reads the third element.
  ASSERT_EQ(d.t_MemN, 3);
  EXPECT_EQ(d.t_Mem[2], u"lc3");
}

}  // namespace
}  // namespace JwwGaibu
