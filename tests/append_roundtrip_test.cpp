// Appended entities go all the way: a transfer file is read, one entity of
// every kind is appended through both overloads, the whole drawing is written
// back as command lines, and the written file read again must give the same
// records, in the same order, as far as the command lines carry them.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "JwwGaibu.h"
#include "TestSupport.h"

namespace JwwGaibu {
namespace {

namespace fs = std::filesystem;

// A host file in small, in UTF-8 with its mark: text kinds, current
// attributes with a width (so that widths are written back), and a few
// entities that the appended ones must follow.
constexpr std::string_view kTransferFile =
    "\xEF\xBB\xBF"
    "hq\r\n"
    "hcw 2 2.5 3 4 5 6 7 8 9 10\r\n"
    "hch 2 2.5 3 4 5 6 7 8 9 10\r\n"
    "hcd 0 0 0.5 0.5 0.5 0.5 1 1 1 1\r\n"
    "hcc 1 1 2 2 3 3 4 4 5 5\r\n"
    "lg0\r\n"
    "ly8\r\n"
    "lc2\r\n"
    "lt1\r\n"
    "lw17\r\n"
    "cn2\r\n"
    "cn\"$<ＭＳ ゴシック>\r\n"
    "#\r\n"
    " -5000 0 5000 0\r\n"
    "ci 0 0 500\r\n"
    "pn3\r\n"
    "pt 10 10\r\n"
    "ch 0 0 10 0 \"既存  の文字\r\n"
    "lc10 255\r\n"
    "sl 0 0 10 0 10 10\r\n";

class AppendRoundTrip : public testing::Test {
 protected:
  fs::path WriteTransferFile() const {
    const fs::path file = folder_ / "JWC_TEMP.TXT";
    TestSupport::WriteBytes(file, kTransferFile);
    return file;
  }

  const TestSupport::TempFolder folder_;
};

// One entity of every kind through each overload, with attributes that
// differ from the file's and from each other.
void AppendOneOfEveryKind(TJGdata& d) {
  d.A_LGrp(2);
  d.A_Lay(3);
  d.A_Col(4, 0);
  d.A_Ltp(5, 0);
  d.A_Wid(6);
  d.A_Attr(16 | 1);
  d.A_PCol(7, 0);
  d.A_SCol(0x336699);
  d.A_Mbs(8);
  d.A_Font(u"<Arial>");
  d.A_Mjs(3, 0, 0, 0, 0, 0);

  d.A_Line(1, 2, 3, 4);
  d.A_Ten(5, 6);
  d.A_Mark(7, 8, 1.5, 45, 3);
  d.A_Circle(10, 20, 2.5);
  d.A_Arc(10, 20, 2.5, 30, 120, 0.5, 15);
  d.A_Text(5, 0, 0, 1, 0.5, u"追加  の文字");
  d.A_Dim(0, 0, 3, 4, 1, 1, 1, 0, u"");
  d.A_Solid2(0, 0, 1, 1);
  d.A_Solid3(0, 0, 5, 0, 5, 5);
  d.A_Solid4(0, 0, 10, 0, 10, 10, 0, 10);
  d.A_SolidC(1, 2, 3, 0.5, 0.125, 0.25, 3.5, 5);
  d.A_SolidD(1, 2, 3, 1, 0, 0, 6.25, 100);
  d.A_SolidO(1, 2, 3, 0.5, 0.125, 0.25, 3.5, 2);
  d.A_SolidG(1, 2, 3, 0.5, 0.125, 0.25, 3.5, 2.5);

  // Colour 10 makes the solids carry their own colour value.
  const TJwwEntAttr at{42, 9, 10, 10, 2, 1, 4};
  d.A_Mjs(0, 2.5, 3.5, 0.25, 6, 0);
  d.A_Line(at, -1, -2, -3, -4);
  d.A_Ten(at, -5, -6);
  d.A_Mark(at, -7, -8, 2, -45, -7);
  d.A_Circle(at, -10, -20, 1.25);
  d.A_Arc(at, -10, -20, 1.25, 270, 360, 1, 0);
  d.A_Text(at, 0, 100, 200, 0, 1, u"at で");
  d.A_Dim(at, 0, 0, 1, 1, 2, 2, 0, 1, u" 12 ");
  d.A_Solid2(at, 0, 0, -1, -1);
  d.A_Solid3(at, 0, 0, -5, 0, -5, -5);
  d.A_Solid4(at, 0, 0, -10, 0, -10, -10, 0, -10);
  d.A_Solid4(at, 0, 0, 0, 0, 20, 20, 0, 20);  // falls back to a triangle
  d.A_SolidC(at, -1, -2, 3, 1, 0, 0, 6.25, 100);
  d.A_SolidD(at, -1, -2, 3, 0.5, 0.125, 0.25, 3.5, 0);
  d.A_SolidO(at, -1, -2, 3, 1, 0, 0, 6.25, 1);
  d.A_SolidG(at, -1, -2, 3, 1, 0, 0, 6.25, 0.5);
}

// ---------------------------------------------------------------------------
// What the command lines carry
// ---------------------------------------------------------------------------

// Each function clears, on both sides of the comparison, what the written
// lines do not carry for that kind:
// - the indicated point (IPNo): no line states it;
// - the line type of points, marks, texts and solids, and the width of texts
//   and of solids other than two-point and circumference solids: their
//   entities are written without those lines, so they read back as whatever
//   was last stated;
// - the solid colour value of a solid whose line colour is not 10: only
//   colour 10 is written with its value;
// - the colour of a text of kinds 1 to 10: the host draws it in its kind's
//   colour, so it reads back from the text-kind table;
// - the flag bits of a dimension: they are written before "msg" and read back
//   on its line only.
struct Carried {
  const std::array<TJwwMojisyu, 11>& textKinds;

  TJwwEntAttr operator()(TJwwEntAttr a) const {
    a.IPNo = 0;
    return a;
  }
  TJwwEntAttr WithoutLineType(TJwwEntAttr a) const {
    a = (*this)(a);
    a.Ltp = 0;
    return a;
  }
  TJwwEntAttr WithoutLineTypeAndWidth(TJwwEntAttr a) const {
    a = WithoutLineType(a);
    a.Wid = 0;
    return a;
  }
  TJwwEntText Text(TJwwEntText t) const {
    t.att = WithoutLineTypeAndWidth(t.att);
    if (t.cn >= 1 && t.cn <= 10) t.att.Col = textKinds[static_cast<std::size_t>(t.cn)].MjsC;
    return t;
  }
  template <typename Solid>
  Solid SolidColour(Solid s) const {
    if (s.att.Col != 10) s.Color = 0;
    return s;
  }

  TJwwEntLine operator()(TJwwEntLine r) const {
    r.att = (*this)(r.att);
    return r;
  }
  TJwwEntCircle operator()(TJwwEntCircle r) const {
    r.att = (*this)(r.att);
    return r;
  }
  TJwwEntArc operator()(TJwwEntArc r) const {
    r.att = (*this)(r.att);
    return r;
  }
  TJwwEntText operator()(const TJwwEntText& r) const { return Text(r); }
  TJwwEntPnt operator()(TJwwEntPnt r) const {
    r.att = WithoutLineType(r.att);
    return r;
  }
  TJwwEntMark operator()(TJwwEntMark r) const {
    r.att = WithoutLineType(r.att);
    return r;
  }
  TJwwEntDim operator()(TJwwEntDim r) const {
    r.att = (*this)(r.att);
    r.att.Attr = 0;
    r.lin = (*this)(r.lin);
    r.txt = Text(r.txt);
    r.txt.att.Attr = 0;
    return r;
  }
  TJwwEntSld2 operator()(TJwwEntSld2 r) const {
    r.att = WithoutLineType(r.att);
    return SolidColour(r);
  }
  TJwwEntSld3 operator()(TJwwEntSld3 r) const {
    r.att = WithoutLineTypeAndWidth(r.att);
    return SolidColour(r);
  }
  TJwwEntSld4 operator()(TJwwEntSld4 r) const {
    r.att = WithoutLineTypeAndWidth(r.att);
    return SolidColour(r);
  }
  // "sc" and the circumference solid share a record; only the latter is
  // written with its width.
  TJwwEntSldC CircumferenceSolid(TJwwEntSldC r) const {
    r.att = WithoutLineType(r.att);
    return SolidColour(r);
  }
  TJwwEntSldC operator()(TJwwEntSldC r) const {
    r.att = WithoutLineTypeAndWidth(r.att);
    return SolidColour(r);
  }
  TJwwEntSldD operator()(TJwwEntSldD r) const {
    r.att = WithoutLineTypeAndWidth(r.att);
    return SolidColour(r);
  }
};

template <typename Record, typename Map>
std::vector<Record> InUse(const TJGdata& d, std::vector<Record> TJGdata::*list,
                          int32_t TJGdata::*count, const Map& map) {
  std::vector<Record> used;
  for (int32_t i = 0; i < d.*count; ++i)
    used.push_back(map((d.*list)[static_cast<std::size_t>(i)]));
  return used;
}

template <typename Record, typename Map>
void ExpectSameList(const TJGdata& sent, const TJGdata& back, std::vector<Record> TJGdata::*list,
                    int32_t TJGdata::*count, const Map& map, const char* name) {
  SCOPED_TRACE(name);
  EXPECT_EQ(InUse(back, list, count, map), InUse(sent, list, count, map));
}

void ExpectSameDrawing(const TJGdata& sent, const TJGdata& back) {
  using D = TJGdata;
  const Carried carried{sent.Mojisyu};
  const auto circumference = [&](const TJwwEntSldC& r) { return carried.CircumferenceSolid(r); };
  const auto same = [](const TJwwEntNo& e) { return e; };

  ExpectSameList(sent, back, &D::EntNo, &D::EntN, same, "order");
  ExpectSameList(sent, back, &D::EntLine, &D::EntLineN, carried, "lines");
  ExpectSameList(sent, back, &D::EntCirc, &D::EntCircN, carried, "circles");
  ExpectSameList(sent, back, &D::EntArc, &D::EntArcN, carried, "arcs");
  ExpectSameList(sent, back, &D::EntText, &D::EntTextN, carried, "texts");
  ExpectSameList(sent, back, &D::EntPnt, &D::EntPntN, carried, "points");
  ExpectSameList(sent, back, &D::EntMark, &D::EntMarkN, carried, "marks");
  ExpectSameList(sent, back, &D::EntDim, &D::EntDimN, carried, "dimensions");
  ExpectSameList(sent, back, &D::EntSld2, &D::EntSld2N, carried, "two-point solids");
  ExpectSameList(sent, back, &D::EntSld3, &D::EntSld3N, carried, "three-point solids");
  ExpectSameList(sent, back, &D::EntSld4, &D::EntSld4N, carried, "four-point solids");
  ExpectSameList(sent, back, &D::EntSldC, &D::EntSldCN, carried, "sc solids");
  ExpectSameList(sent, back, &D::EntSldE, &D::EntSldEN, circumference, "se solids");
  ExpectSameList(sent, back, &D::EntSldO, &D::EntSldON, carried, "so solids");
  ExpectSameList(sent, back, &D::EntSldG, &D::EntSldGN, carried, "sg solids");
}

// ---------------------------------------------------------------------------
// The round trip
// ---------------------------------------------------------------------------

TEST_F(AppendRoundTrip, AppendedEntitiesComeBackAfterEverythingRead) {
  const fs::path file = WriteTransferFile();
  TJGdata sent;
  ASSERT_TRUE(sent.OpenTempFile(file));
  ASSERT_TRUE(sent.MojiCode);
  const int32_t readEntities = sent.EntN;
  ASSERT_EQ(readEntities, 5);

  AppendOneOfEveryKind(sent);
  ASSERT_EQ(sent.EntN, readEntities + 29);

  sent.S_Init();
  sent.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  ASSERT_TRUE(sent.SaveTempFile(file));

  // The host keeps its own text-kind table; the written lines do not repeat
  // it, so the reading side is given the same one.
  TJGdata back;
  back.Mojisyu = sent.Mojisyu;
  ASSERT_TRUE(back.OpenTempFile(file));
  EXPECT_TRUE(back.MojiCode);
  EXPECT_TRUE(back.WidF);

  ExpectSameDrawing(sent, back);
}

}  // namespace
}  // namespace JwwGaibu
