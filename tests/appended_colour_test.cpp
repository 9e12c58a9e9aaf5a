// The line colour of appended lines, curves and dimensions: never the
// solids' colour 10, which shows a solid's RGB value and which the host
// cannot give a line.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "ReadLines.h"
#include "TestSupport.h"

namespace {

using namespace JwwGaibu;

struct Appender {
  const char* name;
  std::function<void(TJGdata&)> append;
  std::u16string entityLine;
};

std::vector<Appender> LineAppenders() {
  return {
      {"line", [](TJGdata& d) { d.A_Line(0, 0, 7, 0); }, u"0 0 7 0"},
      {"circle", [](TJGdata& d) { d.A_Circle(0, 0, 7); }, u"ci 0 0 7"},
      {"arc", [](TJGdata& d) { d.A_Arc(0, 0, 7, 0, 90, 1, 0); }, u"ci 0 0 7 0 90 1 0"},
      {"dimension", [](TJGdata& d) { d.A_Dim(0, 0, 7, 0, 3, 1, 1, 0, u"7"); }, u"0 0 7 0"},
  };
}

// The line colour written last before `entityLine` in the queue.
std::u16string ColourBefore(const TJGdata& d, const std::u16string& entityLine) {
  std::u16string colour;
  for (const std::u16string& line : TestSupport::QueuedLines(d)) {
    if (line == entityLine) return colour;
    if (line.starts_with(u"lc")) colour = line;
  }
  return u"(entity not written)";
}

// The read ends on an RGB solid, so the working colour is 10 ("lc10 RGB").
TEST(AppendedColour, ALineAppendedAfterAnRgbSolidTakesTheHostsCurrentColourNotColour10) {
  for (const Appender& a : LineAppenders()) {
    SCOPED_TRACE(a.name);
    TJGdata d;
    ReadLines(d, {u"lc3", u" 0 0 1 0", u"lc10 255", u"sl 0 0 1 0 1 1"});
    ASSERT_EQ(d.CurCol, 3);
    a.append(d);
    d.S_Init();
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    EXPECT_EQ(ColourBefore(d, a.entityLine), u"lc3");
  }
}

TEST(AppendedColour, ColourTenChosenForSolidsStaysWithSolids) {
  TJGdata d;
  d.A_Col(10, 0);
  d.A_SCol(0x00FF00);
  d.A_Solid3(0, 0, 1, 0, 1, 1);
  d.A_Line(0, 0, 7, 0);
  d.S_Init();
  d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(ColourBefore(d, u"sl 0 0 1 0 1 1"), u"lc10 65280");
  EXPECT_EQ(ColourBefore(d, u"0 0 7 0"), u"lc1") << "the host's current colour of a new store";
}

}  // namespace
