// The growth rule of the store's lists and of the command queue: how long a
// list becomes when its count grows by one, the room made before each step
// so that a failed allocation changes nothing, and the room chosen ahead for
// each other way a list grows. The counts are read as ListCounts.h says;
// every buffer that is filled front to back right after it is made moves
// into a fresh one with the large-page hint (LargePages.h). For the
// library's own code (the reader, the appenders, the queue) and the
// conversion run; never installed: a program adds entities through the A_
// methods.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "LargePages.h"
#include "ListCounts.h"

namespace JwwGaibu {

namespace ListGrowth {

// The growth rule's step: a list's length goes to 1000 with its first entry,
// to 2000 with its 1001st, and so on. The fuzz build (SE2ARC_SMALL_LISTS)
// steps by 4, so that its short inputs cross steps again and again and each
// run does not build lists of a thousand entries that it never fills.
#if defined(SE2ARC_SMALL_LISTS)
inline constexpr std::size_t kStep = 4;
#else
inline constexpr std::size_t kStep = 1000;
#endif

// The length of a list of `length` entries once its count has become `count`
// by one addition: count + 999 when `count` is one more than a multiple of
// the step; a list still shorter than `count` (one sized exactly) the next
// multiple of the step; otherwise the length stays.
constexpr std::size_t LengthByRule(std::size_t length, int32_t count) {
  const auto needed = static_cast<std::size_t>(count);
  if (needed % kStep == 1) return needed + kStep - 1;
  if (length < needed) return (needed + kStep - 1) / kStep * kStep;
  return length;
}

// Room for the rule's next step of a list of `count` entries before it is
// taken, so that a failed allocation changes nothing. The capacity doubles,
// as the vector's own would, but in a buffer with the hint.
template <typename List>
void PrepareStep(List& list, int32_t count) {
  const std::size_t needed = static_cast<std::size_t>(std::max(count, 0)) + kStep;
  if (needed <= list.capacity()) return;
  LargePages::Reserve(list, std::max(2 * list.capacity(), needed));
}

// Room for `expected` entries, the estimate of a list's final count, and a
// step more, so that the list fills one buffer.
template <typename List>
void PrepareFor(List& list, std::size_t expected) {
  LargePages::Reserve(list, expected + kStep);
}

// The command queue's slots for a walk over `entities` entities after
// `queued` lines, so that its index does not move again and again while the
// walk fills it: two lines per entity covers most drawings, and a walk adds
// at most "bz" and the closing layer lines.
constexpr std::size_t SlotsForWalk(std::size_t queued, std::size_t entities) {
  constexpr std::size_t kLinesPerEntity = 2, kFrameLines = 3;
  return queued + kLinesPerEntity * entities + kFrameLines;
}

}  // namespace ListGrowth

// Adds one entry to `list` by the growth rule and returns it: the count grows
// by one; when the new count is one more than a multiple of 1000 the length
// becomes count + 999; a list shorter than the new count (sized exactly by the
// conversion run) is first lengthened to the next multiple of 1000. The new
// entry is value-initialised. The count is taken by CountInList first, and
// changes only once the list has room: a failed growth changes nothing.
template <typename T>
T& AddByGrowthRule(std::vector<T>& list, int32_t& count) {
  const int32_t grown = CountInList(list, count) + 1;
  list.resize(ListGrowth::LengthByRule(list.size(), grown));
  count = grown;
  T& entry = list[static_cast<std::size_t>(grown) - 1];
  entry = T{};
  return entry;
}

// Makes one of the store's lists (EntNo or an entity list) exactly `count`
// entries long, 0 for a negative count: entries beyond are dropped, new ones
// value-initialised, and a list without the room moves once, into a buffer
// of exactly that many. For a caller that adds many entries at once and
// fills them itself; the count field stays the caller's to set, and later
// additions follow the growth rule.
template <typename T>
void SizeListExactly(std::vector<T>& list, int32_t count) {
  const auto size = static_cast<std::size_t>(std::max(count, 0));
  LargePages::Reserve(list, size);
  list.resize(size);
}

}  // namespace JwwGaibu
