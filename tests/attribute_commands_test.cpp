// Attribute commands: which lines are written, in which form, and when the
// record of the last written attributes suppresses them.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "TJGdataProbe.h"
#include "TestSupport.h"

namespace JwwGaibu {
namespace {

using Lines = std::vector<std::u16string>;

// A store right after S_Init, as the writer starts; Take() returns the lines
// queued since the last Take().
class AttributeCommands : public ::testing::Test {
 protected:
  void SetUp() override { d.S_Init(); }

  Lines Take() {
    Lines lines = TestSupport::QueuedLines(d);
    d.StopJwwGaibu();
    return lines;
  }

  TJGdata d;
  TJGdataProbe in{d};
};

TEST_F(AttributeCommands, FirstCommandOfEachKindIsWrittenThenSuppressed) {
  d.S_LGrp(0);
  d.S_Lay(0);
  d.S_Col(1, 0);
  d.S_Ltp(1, 0);
  EXPECT_EQ(Take(), (Lines{u"lg0", u"ly0", u"lc1", u"lt1"}));

  d.S_LGrp(0);
  d.S_Lay(0);
  d.S_Col(1, 0);
  d.S_Ltp(1, 0);
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(AttributeCommands, LayerIsRestatedAfterEveryLayerGroupLine) {
  d.S_LGrp(3);
  d.S_Lay(5);
  d.S_LGrp(3);
  d.S_Lay(5);
  EXPECT_EQ(Take(), (Lines{u"lg3", u"ly5"}));

  d.S_LGrp(4);
  d.S_Lay(5);
  EXPECT_EQ(Take(), (Lines{u"lg4", u"ly5"}));
}

TEST_F(AttributeCommands, LayersAreWrittenInUpperCaseHexadecimal) {
  struct Case {
    int32_t value;
    const char16_t* group;
    const char16_t* layer;
  };
  const Case cases[] = {
      {0, u"lg0", u"ly0"},
      {10, u"lgA", u"lyA"},
      {12, u"lgC", u"lyC"},
      {15, u"lgF", u"lyF"},
      {255, u"lgFF", u"lyFF"},
      {-1, u"lgFFFFFFFF", u"lyFFFFFFFF"},
      {INT32_MIN, u"lg80000000", u"ly80000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    d.S_Init();
    d.S_LGrp(c.value);
    d.S_Lay(c.value);
    EXPECT_EQ(Take(), (Lines{c.group, c.layer}));
  }
}

TEST_F(AttributeCommands, OwnNumberingIsMappedToHostCodesOnlyInModeOne) {
  d.CurCol = 7;
  d.CurLtp = 4;
  struct Case {
    int32_t col, ltp;
    int32_t hostCol, hostLtp;
  };
  const Case cases[] = {
      {0, 0, 7, 4},
      {-3, -3, 7, 4},
      {1, 1, 1, 1},
      {9, 9, 9, 9},
      {10, 10, 101, 11},
      {12, 18, 103, 19},
      {13, 19, 104, 31},
      {100, 27, 191, 39},
      // Without an upper bound the sums wrap around in 32 bits.
      {INT32_MAX, INT32_MAX, INT32_MIN + 90, INT32_MIN + 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.col << " " << c.ltp);
    EXPECT_EQ(in.ColCode(c.col), c.hostCol);
    EXPECT_EQ(in.LtpCode(c.ltp), c.hostLtp);
  }

  d.S_Col(12, 1);
  d.S_Ltp(10, 1);
  d.S_PCol(12, 1);
  d.S_Col(0, 1);
  d.S_Ltp(19, 1);
  d.S_PCol(0, 1);
  EXPECT_EQ(Take(), (Lines{u"lc103", u"lt11", u"pn103", u"lc7", u"lt31", u"pn7"}));

  // Any other mode passes the host's code through.
  d.S_Col(12, 0);
  d.S_Ltp(19, 2);
  d.S_PCol(0, -1);
  EXPECT_EQ(Take(), (Lines{u"lc12", u"lt19", u"pn0"}));
}

TEST_F(AttributeCommands, WidthIsWrittenOnlyForHostsThatSentWidths) {
  for (int32_t wid : {0, 3, -1, 40000}) d.S_Wid(wid);
  EXPECT_EQ(Take(), Lines{});

  d.WidF = true;
  d.CurWid = 7;
  d.S_Wid(40000);  // out of range: 0
  d.S_Wid(0);      // same as the last
  d.S_Wid(-1);     // the host's current width
  d.S_Wid(-2);     // out of range: 0
  d.S_Wid(30000);
  d.S_Wid(30001);
  EXPECT_EQ(Take(), (Lines{u"lw0", u"lw7", u"lw0", u"lw30000", u"lw0"}));
}

TEST_F(AttributeCommands, FreeSizeTextIsResentWhenAnySizeOrItsColourChanges) {
  d.S_Mjs(0, 3.5, 3.5, 0.5, 2, 0);
  d.S_Mjs(0, 3.5, 3.5, 0.5, 2, 0);
  d.S_Mjs(0, 3.5, 3.5, 0.6, 2, 0);
  d.S_Mjs(0, 3.5, 3.5, 0.6, 3, 0);
  d.S_Mjs(0, 3.5, 3.6, 0.6, 3, 0);
  EXPECT_EQ(Take(), (Lines{u"cn0 3.5 3.5 0.5 2", u"cn0 3.5 3.5 0.6 2", u"cn0 3.5 3.5 0.6 3",
                           u"cn0 3.5 3.6 0.6 3"}));

  // A numbered kind ignores sizes and keeps the free size on record, so going
  // back to the same free size writes the kind again.
  d.S_Mjs(3, 9, 9, 9, 9, 0);
  d.S_Mjs(3, 1, 1, 1, 1, 0);
  EXPECT_EQ(in.w_MjsH(), 3.6);
  d.S_Mjs(0, 3.5, 3.6, 0.6, 3, 0);
  EXPECT_EQ(Take(), (Lines{u"cn3", u"cn0 3.5 3.6 0.6 3"}));

  d.S_Mjs(0, 1, 1, 0, 12, 1);
  EXPECT_EQ(Take(), (Lines{u"cn0 1 1 0 103"}));
}

TEST_F(AttributeCommands, TextKindOutOfRangeTakesTheHostsCurrentKind) {
  d.CurMjs = 5;
  d.S_Mjs(11, 1, 1, 1, 1, 0);
  EXPECT_EQ(Take(), (Lines{u"cn5"}));

  d.CurMjs = 0;
  d.CurMjsW = 2.5;
  d.CurMjsH = 4;
  d.CurMjsD = 0.25;
  d.CurMjsC = 12;  // used as it is, not mapped, even in mode 1
  d.S_Mjs(-1, 1, 1, 1, 1, 1);
  EXPECT_EQ(Take(), (Lines{u"cn0 2.5 4 0.25 12"}));

  d.CurMjs = 20;  // the replacing kind is not checked again
  d.S_Mjs(11, 1, 1, 1, 1, 0);
  EXPECT_EQ(Take(), (Lines{u"cn20"}));
}

TEST_F(AttributeCommands, TextBasePointOutsideZeroToEightIsSentAsZero) {
  d.S_Mbs(9);
  d.S_Mbs(-1);
  d.S_Mbs(8);
  d.S_Mbs(8);
  d.S_Mbs(0);
  EXPECT_EQ(Take(), (Lines{u"cc0", u"cc8", u"cc0"}));
}

TEST_F(AttributeCommands, FontWithoutANameIsTheHostsCurrentFont) {
  d.CurFont = u"<Arial>";
  d.S_Font(u"");
  d.S_Font(u"<>");
  d.S_Font(u"<arial>");
  d.S_Font(u"<ＭＳ 明朝> x");
  EXPECT_EQ(Take(), (Lines{u"cn\"$<Arial>", u"cn\"$<arial>", u"cn\"$<ＭＳ 明朝> x"}));
}

TEST_F(AttributeCommands, SolidColourTravelsAsLineColourTen) {
  d.S_Col(3, 0);
  d.S_SCol(255);
  d.S_SCol(255);
  d.S_Col(10, 0);  // already line colour 10
  d.S_Col(3, 0);
  d.S_SCol(255);
  d.S_SCol(16777216);
  d.S_SCol(-1);
  d.S_SCol(16777215);
  EXPECT_EQ(Take(), (Lines{u"lc3", u"lc10 255", u"lc3", u"lc10 255", u"lc10 0", u"lc10 16777215"}));
}

TEST_F(AttributeCommands, LineColourTenClearsTheSolidColoursMustSendFlag) {
  // After "lc10" the host holds colour 10 with the last RGB value on record,
  // so a solid of that value needs no line of its own.
  d.S_Col(10, 0);
  d.S_SCol(0);
  d.S_SCol(5);
  EXPECT_EQ(Take(), (Lines{u"lc10", u"lc10 5"}));
  EXPECT_FALSE(in.w_FlgSCol());
}

TEST_F(AttributeCommands, RgbSolidColourLeavesTheLineColourAlone) {
  struct Case {
    int32_t r, g, b;
    const char16_t* line;
  };
  const Case cases[] = {
      {255, 0, 0, u"lc10 255"},
      {0, 0, 255, u"lc10 16711680"},
      {300, -5, 1, u"lc10 65536"},
      {1, 2, 3, u"lc10 197121"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r << " " << c.g << " " << c.b);
    d.S_Init();
    d.S_Col(3, 0);
    Take();
    d.S_SColRGB(c.r, c.g, c.b);
    d.S_SColRGB(c.r, c.g, c.b);
    d.S_Col(3, 0);  // still the recorded line colour
    EXPECT_EQ(Take(), (Lines{c.line}));
    EXPECT_EQ(in.w_Col(), 3);
  }
}

TEST_F(AttributeCommands, EntityFlagsAreWrittenEveryTimeWithZ5InPlaceOfZ4) {
  struct Case {
    int32_t att;
    Lines lines;
  };
  const Case cases[] = {
      {0, {}},
      {1, {u"z1"}},
      {8, {u"z4"}},
      {24, {u"z5"}},
      {31, {u"z1", u"z2", u"z3", u"z5"}},
      {32 | 4, {u"z3"}},  // higher bits are ignored
      {-1, {u"z1", u"z2", u"z3", u"z5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.att);
    d.S_Attr(c.att);
    EXPECT_EQ(Take(), c.lines);
  }

  d.S_Attr(1);
  d.S_Attr(1);
  d.S_Attr(true, false, false, true, true);
  d.S_Attr(0, 7, 0, 1, 0);
  EXPECT_EQ(Take(), (Lines{u"z1", u"z1", u"z1", u"z5", u"z2", u"z4"}));
}

TEST_F(AttributeCommands, SInitMakesEveryCommandWriteAgain) {
  d.WidF = true;
  d.CurFont = u"<F>";
  // The solid colour goes first: a line-colour line clears its flag.
  const auto sendAll = [&] {
    d.S_SColRGB(0, 0, 0);
    d.S_LGrp(0);
    d.S_Lay(0);
    d.S_Col(1, 0);
    d.S_Ltp(1, 0);
    d.S_Wid(0);
    d.S_Mjs(1, 0, 0, 0, 0, 0);
    d.S_Mbs(0);
    d.S_Font(u"");
    d.S_PCol(1, 0);
  };
  const Lines all{u"lc10 0", u"lg0", u"ly0", u"lc1",      u"lt1",
                  u"lw0",    u"cn1", u"cc0", u"cn\"$<F>", u"pn1"};
  sendAll();
  EXPECT_EQ(Take(), all);
  sendAll();
  EXPECT_EQ(Take(), Lines{});
  d.S_Init();
  sendAll();
  EXPECT_EQ(Take(), all);
}

}  // namespace
}  // namespace JwwGaibu
