// The large-page hint: which part of a buffer it covers, and the reserve
// that gives a fresh buffer the hint without changing what a container holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "LargePages.h"

namespace LargePages {
namespace {

constexpr std::uintptr_t kPage = kPageBytes;

TEST(LargePages, OnlyWholePagesInsideTheBufferAreCovered) {
  // The addresses are only numbers and no memory is touched. A buffer shorter than two pages gets
  // an empty span even if one whole page fits in it; otherwise the start is rounded up and the end
  // down: 5.5 to 8.5 pages gives 6 to 8.
  const struct {
    const char* name;
    std::uintptr_t address;
    std::size_t bytes;
    Span span;
  } cases[] = {
      {"empty buffer", 5 * kPage, 0, {}},
      {"one aligned page", 5 * kPage, kPage, {}},
      {"just under two pages", 5 * kPage, 2 * kPage - 1, {}},
      {"two aligned pages", 5 * kPage, 2 * kPage, {5 * kPage, 7 * kPage}},
      {"two pages starting one byte in", 5 * kPage + 1, 2 * kPage, {6 * kPage, 7 * kPage}},
      {"three pages from mid-page", 5 * kPage + kPage / 2, 3 * kPage, {6 * kPage, 8 * kPage}},
      {"ending one byte short of a page", 5 * kPage, 3 * kPage - 1, {5 * kPage, 7 * kPage}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WholePagesInside(c.address, c.bytes), c.span);
  }
}

TEST(LargePages, EveryCoveredPageLiesInsideTheBuffer) {
  for (std::uintptr_t offset : {std::uintptr_t{0}, std::uintptr_t{1}, kPage - 1, kPage / 3}) {
    for (std::size_t bytes : {2 * kPage, 2 * kPage + 1, 5 * kPage - 7}) {
      const std::uintptr_t address = 9 * kPage + offset;
      const Span span = WholePagesInside(address, bytes);
      SCOPED_TRACE(testing::Message() << "offset " << offset << ", bytes " << bytes);
      // An empty span has no bounds to compare with the buffer.
      if (span.empty()) continue;
      EXPECT_EQ(span.begin % kPage, 0u);
      EXPECT_EQ(span.end % kPage, 0u);
      EXPECT_GE(span.begin, address);
      EXPECT_LE(span.end, address + bytes);
      // Less than a page may be left behind the span, or it ends too early. With offset 1 and two
      // pages, the buffer ends at 11 pages plus 1 byte and the span at 11, leaving 1 byte.
      EXPECT_LT(address + bytes - span.end, kPage);
    }
  }
}

TEST(LargePages, ReserveKeepsTheElementsAndTheirOrder) {
  std::vector<std::u16string> lines = {u"hd", u"ci 0 0 10", std::u16string(100, u'x')};
  const auto before = lines;
  // Reserve counts elements, not bytes, hence the division; the room asked for is above the two
  // pages from which a span is not empty.
  Reserve(lines, 3 * kPage / sizeof(std::u16string));
  EXPECT_EQ(lines, before);
  EXPECT_GE(lines.capacity(), 3 * kPage / sizeof(std::u16string));

  std::u16string text = u"円周ソリッド";
  Reserve(text, 3 * kPage);
  EXPECT_EQ(text, u"円周ソリッド");
  EXPECT_GE(text.capacity(), 3 * kPage);
  text.resize(3 * kPage, u'a');  // the whole room can be written
  EXPECT_EQ(text[3 * kPage - 1], u'a');
}

TEST(LargePages, ReserveLeavesAContainerWithEnoughRoomAlone) {
  std::vector<int> numbers(10, 7);
  numbers.reserve(100);
  // Taken after the vector's own reserve, which may move the elements. The same address afterwards
  // shows that asking for 50 when there is room for 100 does not reallocate.
  const int* data = numbers.data();
  Reserve(numbers, 50);
  EXPECT_EQ(numbers.data(), data);
  EXPECT_EQ(numbers, std::vector<int>(10, 7));
}

}  // namespace
}  // namespace LargePages
