// How the store's lists grow by one entry or to an exact length, for the
// library's own code (the reader, the appenders) and the conversion run. The
// rule itself is ListGrowth's; this applies it to a list and its count field.
// Never installed: a program adds entities through the A_ methods.
#pragma once

#include <cstdint>
#include <vector>

#include "JwwGaibu.h"
#include "ListGrowth.h"

namespace JwwGaibu {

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
  ListGrowth::SizeExactly(list, count);
}

}  // namespace JwwGaibu
