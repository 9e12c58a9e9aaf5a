// How much room a growing list gets, and when: the growth rule of the
// store's lists and command queue, and the capacity chosen behind it for
// each way a list grows. Every buffer that is filled front to back right
// after it is made moves into a fresh one with the large-page hint
// (LargePages.h). Shared by both libraries and never installed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "LargePages.h"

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

// Makes room for at least `capacity` elements in a fresh buffer that gets the
// hint before the elements move in (a vector or a string). Nothing happens
// when the room is there already.
template <typename Container>
void Reserve(Container& container, std::size_t capacity) {
  if (capacity <= container.capacity()) return;
  Container grown;
  grown.reserve(capacity);
  LargePages::Prefer(grown.data(), grown.capacity() * sizeof(*grown.data()));
  grown.insert(grown.end(), std::make_move_iterator(container.begin()),
               std::make_move_iterator(container.end()));
  container.swap(grown);
}

// Room for the rule's next step of a list of `count` entries before it is
// taken, so that a failed allocation changes nothing. The capacity doubles,
// as the vector's own would, but in a buffer with the hint.
template <typename List>
void PrepareStep(List& list, int32_t count) {
  const std::size_t needed = static_cast<std::size_t>(std::max(count, 0)) + kStep;
  if (needed <= list.capacity()) return;
  Reserve(list, std::max(2 * list.capacity(), needed));
}

// Room for `expected` entries, the estimate of a list's final count, and a
// step more, so that the list fills one buffer.
template <typename List>
void PrepareFor(List& list, std::size_t expected) {
  Reserve(list, expected + kStep);
}

// Makes `list` exactly `count` entries long (negative: empty) for a caller
// that fills many new entries at once: a list without the room moves once,
// into a buffer of exactly that many.
template <typename List>
void SizeExactly(List& list, int32_t count) {
  const auto size = static_cast<std::size_t>(std::max(count, 0));
  Reserve(list, size);
  list.resize(size);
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
