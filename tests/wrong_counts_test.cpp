// The counts beside the lists are public fields. A count that a caller set
// outside 0 ... the list's length is taken as the nearest of the two before
// anything is added, so an addition never writes outside its list, never
// asks for memory it cannot have and never throws.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "JwwGaibu.h"

namespace JwwGaibu {
namespace {

// The count may equal the list's length or lie below it, since a list can be longer than the part
// in use; a negative count or one past the length fails. Returning an AssertionResult lets
// ASSERT_TRUE print both numbers.
template <typename List>
::testing::AssertionResult Holds(const List& list, int32_t count) {
  if (count >= 0 && static_cast<std::size_t>(count) <= list.size())
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "count " << count << " for a list of " << list.size();
}

// Every order entry names a stored record of its kind.
void ExpectOrderListSound(const TJGdata& d) {
  // The index is an entry's `yn`, so the order of these counts must follow the kind numbers 1 to
  // 15; slot 0 is a filler that the check on `yn` below keeps out of use. With EntCircN at 2, an
  // entry with `yn` 2 may hold `no` 0 or 1.
  const int32_t counts[16] = {0,          d.EntLineN, d.EntCircN, d.EntArcN,
                              d.EntTextN, d.EntPntN,  d.EntMarkN, d.EntDimN,
                              d.EntBlkN,  d.EntSld2N, d.EntSld3N, d.EntSld4N,
                              d.EntSldCN, d.EntSldEN, d.EntSldON, d.EntSldGN};
  // This has to be an ASSERT, because the loop below indexes EntNo up to EntN. It leaves this
  // helper but not the test that called it.
  ASSERT_TRUE(Holds(d.EntNo, d.EntN));
  for (int32_t k = 0; k < d.EntN; ++k) {
    const TJwwEntNo& e = d.EntNo[static_cast<std::size_t>(k)];
    // Stops before `yn` is used as an index into the 16 counts.
    ASSERT_TRUE(e.yn >= 1 && e.yn <= 15) << "entry " << k;
    // Two entries may name the same record here; the range is checked, not uniqueness.
    EXPECT_TRUE(e.no >= 0 && e.no < counts[e.yn]) << "entry " << k << " names " << e.no;
  }
}

// One row of the table that the first test runs through. `append` must add exactly one record of
// the row's own kind, because the test expects the count to grow by one.
struct Kind {
  const char* name;
  // A pointer to member, so that the test can both spoil and read the count through
  // `d.*kind.count`.
  int32_t TJGdata::*count;
  std::function<void(TJGdata&)> append;
  std::function<std::size_t(const TJGdata&)> length;
};

// The arguments have to be ones the calls accept as the row's kind. The circle has radius 1
// because radius 0 is refused, and the four corners of solid 4 are distinct because coinciding
// ones would be stored as a triangle. Blocks have no row.
const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"line", &TJGdata::EntLineN, [](TJGdata& d) { d.A_Line(0, 0, 1, 1); },
       [](const TJGdata& d) { return d.EntLine.size(); }},
      {"circle", &TJGdata::EntCircN, [](TJGdata& d) { d.A_Circle(0, 0, 1); },
       [](const TJGdata& d) { return d.EntCirc.size(); }},
      {"arc", &TJGdata::EntArcN, [](TJGdata& d) { d.A_Arc(0, 0, 1, 0, 90, 1, 0); },
       [](const TJGdata& d) { return d.EntArc.size(); }},
      {"text", &TJGdata::EntTextN, [](TJGdata& d) { d.A_Text(1, 0, 0, 1, 0, u"a"); },
       [](const TJGdata& d) { return d.EntText.size(); }},
      {"point", &TJGdata::EntPntN, [](TJGdata& d) { d.A_Ten(0, 0); },
       [](const TJGdata& d) { return d.EntPnt.size(); }},
      {"mark", &TJGdata::EntMarkN, [](TJGdata& d) { d.A_Mark(0, 0, 1, 0, 1); },
       [](const TJGdata& d) { return d.EntMark.size(); }},
      {"dimension", &TJGdata::EntDimN, [](TJGdata& d) { d.A_Dim(0, 0, 3, 4, 1, 1, 1, 0, u""); },
       [](const TJGdata& d) { return d.EntDim.size(); }},
      {"solid 2", &TJGdata::EntSld2N, [](TJGdata& d) { d.A_Solid2(0, 0, 1, 1); },
       [](const TJGdata& d) { return d.EntSld2.size(); }},
      {"solid 3", &TJGdata::EntSld3N, [](TJGdata& d) { d.A_Solid3(0, 0, 1, 0, 0, 1); },
       [](const TJGdata& d) { return d.EntSld3.size(); }},
      {"solid 4", &TJGdata::EntSld4N, [](TJGdata& d) { d.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1); },
       [](const TJGdata& d) { return d.EntSld4.size(); }},
      {"solid c", &TJGdata::EntSldCN, [](TJGdata& d) { d.A_SolidC(0, 0, 1, 1, 0, 0, 1, 0); },
       [](const TJGdata& d) { return d.EntSldC.size(); }},
      {"solid e", &TJGdata::EntSldEN, [](TJGdata& d) { d.A_SolidD(0, 0, 1, 1, 0, 0, 1, 0); },
       [](const TJGdata& d) { return d.EntSldE.size(); }},
      {"solid o", &TJGdata::EntSldON, [](TJGdata& d) { d.A_SolidO(0, 0, 2, 1, 0, 0, 1, 1); },
       [](const TJGdata& d) { return d.EntSldO.size(); }},
      {"solid g", &TJGdata::EntSldGN, [](TJGdata& d) { d.A_SolidG(0, 0, 2, 1, 0, 0, 1, 1); },
       [](const TJGdata& d) { return d.EntSldG.size(); }},
  };
  return kinds;
}

TEST(WrongCounts, KindCountOutsideItsListIsTakenAsTheNearestEnd) {
  struct Wrong {
    int32_t value;
    bool fromEnd;  // the count is the list's length plus `value`
  };
  // The first four values are set as they stand; the others are added to the list's length, so {1,
  // true} is the first count past the end.
  const Wrong wrongs[] = {{-1, false}, {-5, false}, {INT32_MIN, false}, {INT32_MAX, false},
                          {1, true},   {7, true},   {999, true}};
  for (const auto& kind : Kinds()) {
    for (const Wrong wrong : wrongs) {
      SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(wrong.value) +
                   (wrong.fromEnd ? " beyond" : ""));
      TJGdata d;
      kind.append(d);
      // Measured after the first append, so that it is the length which the second append finds.
      const auto length = static_cast<int32_t>(kind.length(d));
      d.*kind.count = wrong.fromEnd ? length + wrong.value : wrong.value;
      const bool below = !wrong.fromEnd && wrong.value < 0;
      ASSERT_NO_THROW(kind.append(d));
      // A negative count is taken as 0, so the added record makes it 1. A count too large is taken
      // as the length: with a length of 10, {7, true} sets 17 and 11 is expected.
      const int32_t expected = below ? 1 : length + 1;
      EXPECT_EQ(d.*kind.count, expected);
      EXPECT_LE(static_cast<std::size_t>(d.*kind.count), kind.length(d));
      ExpectOrderListSound(d);
      // Walks the stored entities after the wrong count. It has no expectation of its own, but an
      // exception here fails the test.
      d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    }
  }
}

// The overloads with an attribute record give it to the record they added,
// also where the count they started from was wrong.
TEST(WrongCounts, ExplicitAttributesReachTheRecordAddedAfterAWrongCount) {
  // Seven different values, so that a swapped or defaulted attribute shows up in the comparison.
  const TJwwEntAttr at{3, 4, 5, 6, 7, 8, 9};
  for (const int32_t wrong : {-1, INT32_MAX}) {
    SCOPED_TRACE(wrong);
    TJGdata d;
    d.A_Line(0, 0, 1, 1);
    d.EntLineN = wrong;
    d.A_Line(at, 0, 0, 2, 2);
    EXPECT_EQ(d.EntLine[static_cast<std::size_t>(d.EntLineN - 1)].att, at);

    d.A_Solid3(0, 0, 1, 0, 0, 1);
    // The triangles' count is spoiled, not that of the four-cornered solids, because the first two
    // corners of the next call coincide at (0, 0) and its record lands in EntSld3.
    d.EntSld3N = wrong;
    d.A_Solid4(at, 0, 0, 0, 0, 1, 0, 0, 1);  // falls back to a triangle
    EXPECT_EQ(d.EntSld3[static_cast<std::size_t>(d.EntSld3N - 1)].att, at);

    // A refused call leaves the wrong count and writes nothing anywhere.
    d.EntCircN = wrong == -1 ? -1 : static_cast<int32_t>(d.EntCirc.size()) + 1;
    // Kept because the value differs by pass: -1 in the first, one past the list's end in the
    // second. Radius 0 gets the next call refused; if the count were corrected before the refusal,
    // the comparison would fail.
    const int32_t refused = d.EntCircN;
    d.A_Circle(at, 0, 0, 0);
    EXPECT_EQ(d.EntCircN, refused);
  }
}

TEST(WrongCounts, OrderListCountOutsideItsListIsTakenAsTheNearestEnd) {
  for (const int32_t wrong : {-5, -1, INT32_MIN, INT32_MAX, 1005}) {
    SCOPED_TRACE(wrong);
    TJGdata d;
    d.A_Circle(0, 0, 1);
    d.EntN = wrong;
    ASSERT_NO_THROW(d.A_Circle(0, 0, 2));
    // The 1001 rests on an order list of 1000 entries after the first circle: 1005 is taken as
    // 1000, and the new entry makes 1001. A negative count starts again at slot 0.
    EXPECT_EQ(d.EntN, wrong < 0 ? 1 : 1001) << "a count beyond the list keeps its entries";
    EXPECT_EQ(d.EntCircN, 2);
    ASSERT_TRUE(Holds(d.EntNo, d.EntN));
    // EntCircN was left correct, so the second circle is record 1 wherever its order entry ends
    // up.
    EXPECT_EQ(d.EntNo[static_cast<std::size_t>(d.EntN - 1)], (TJwwEntNo{ykCircle, 1}));
  }
}

TEST(WrongCounts, QueueCountOutsideItsListIsTakenAsTheNearestEnd) {
  // 1001 is one past a queue list of 1000 lines, the smallest count that is too large.
  for (const int32_t wrong : {-3, INT32_MIN, INT32_MAX, 1001}) {
    SCOPED_TRACE(wrong);
    TJGdata d;
    d.SendMem(u"hd");
    d.t_MemN = wrong;
    ASSERT_NO_THROW(d.SendMem(u"ci 0 0 1"));
    // Guards the index in the next line, which is taken from the count under test.
    ASSERT_TRUE(Holds(d.t_Mem, d.t_MemN));
    EXPECT_EQ(d.t_Mem[static_cast<std::size_t>(d.t_MemN - 1)], u"ci 0 0 1");
    EXPECT_EQ(d.t_MemN, wrong < 0 ? 1 : 1001);
  }
}

// The re-emission makes room for its lines behind the queued ones; a queue
// count beyond the list must not ask for room it cannot have.
TEST(WrongCounts, ReemissionAfterAWrongQueueCount) {
  for (const bool grouped : {false, true}) {
    for (const int32_t wrong : {-3, INT32_MAX}) {
      SCOPED_TRACE(wrong);
      TJGdata d;
      d.A_Circle(0, 0, 1);
      d.SendMem(u"hd");
      d.t_MemN = wrong;
      // Both ways of re-emitting get the same arguments and must end with the same circle line.
      if (grouped) {
        ASSERT_NO_THROW(d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0));
      } else {
        ASSERT_NO_THROW(d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0));
      }
      ASSERT_TRUE(Holds(d.t_Mem, d.t_MemN));
      EXPECT_EQ(d.t_Mem[static_cast<std::size_t>(d.t_MemN - 1)], u"ci 0 0 1");
    }
  }
}

}  // namespace
}  // namespace JwwGaibu
