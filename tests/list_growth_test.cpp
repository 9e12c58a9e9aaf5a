// The growth of lists: the growth rule's lengths, the room made before a
// step, and exact sizing.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "JwwGaibu.h"
#include "ListGrowth.h"

namespace JwwGaibu::ListGrowth {
namespace {

TEST(ListGrowth, LengthsByTheRule) {
  const struct {
    const char* name;
    std::size_t length;
    int32_t count;
    std::size_t expected;
  } cases[] = {
      {"first entry", 0, 1, 1000},
      {"last entry of the first block", 1000, 1000, 1000},
      {"first entry of the second block", 1000, 1001, 2000},
      {"first entry of the third block", 2000, 2001, 3000},
      {"inside a block", 2000, 1500, 2000},
      {"a list sized exactly to its count", 5, 6, 1000},
      {"an exact list beyond the first block", 1234, 1235, 2000},
      {"a count lowered to the start of a long list", 5000, 1, 1000},
      {"a count lowered inside a long list", 5000, 1500, 5000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LengthByRule(c.length, c.count), c.expected);
  }
}

// Out of line: inlined here, the swap inside makes GCC 12 warn of a use
// after free where there is none.
[[gnu::noinline]] void MakeRoomForAStep(std::vector<JwwGaibu::TJwwEntNo>& list, int32_t count) {
  PrepareStep(list, count);
}

// The room made before a step is what keeps a failed allocation from
// changing anything: the step itself must never move the list.
TEST(ListGrowth, AStepAfterItsRoomWasMadeNeverMovesTheList) {
  std::vector<JwwGaibu::TJwwEntNo> list;
  int32_t count = 0;
  for (int32_t i = 0; i < 5500; ++i) {
    MakeRoomForAStep(list, count);
    const auto* before = list.data();
    JwwGaibu::AddByGrowthRule(list, count) = {1, i};
    if (list.data() != before) FAIL() << "entry " << i + 1 << " moved the list";
  }
  EXPECT_EQ(list[4321], (JwwGaibu::TJwwEntNo{1, 4321}));
}

TEST(ListGrowth, SizingExactlyKeepsTheEntriesAndTakesNoMoreRoom) {
  std::vector<JwwGaibu::TJwwEntCircle> spare;
  int32_t count = 0;
  for (int i = 0; i < 3; ++i) JwwGaibu::AddByGrowthRule(spare, count).cr = i + 1;
  ASSERT_EQ(spare.size(), 1000u);
  JwwGaibu::SizeListExactly(spare, 5);
  ASSERT_EQ(spare.size(), 5u);
  EXPECT_EQ(spare[2].cr, 3);
  EXPECT_EQ(spare[4], JwwGaibu::TJwwEntCircle{});

  std::vector<JwwGaibu::TJwwEntNo> grown(7, {2, 9});
  grown.shrink_to_fit();
  JwwGaibu::SizeListExactly(grown, 40'000);
  EXPECT_EQ(grown.size(), 40'000u);
  EXPECT_EQ(grown.capacity(), 40'000u) << "a list that moves takes exactly its new length";
  EXPECT_EQ(grown[6], (JwwGaibu::TJwwEntNo{2, 9}));
  EXPECT_EQ(grown[7], JwwGaibu::TJwwEntNo{});

  JwwGaibu::SizeListExactly(grown, -3);
  EXPECT_TRUE(grown.empty());
}

}  // namespace
}  // namespace JwwGaibu::ListGrowth
