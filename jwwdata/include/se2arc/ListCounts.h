// The store's lists and their counts. Every list has a count field beside
// it; only the entries 0 .. count - 1 are in use, and the list's length
// grows in blocks of 1000 entries ahead of its count. The counts are public
// fields that a caller may set to anything, so the store reads each one
// through CountInList. The command queue (LineQueue) counts its lines the
// same way.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace JwwGaibu {

// The count of `list` as the store uses it: a count below 0 or beyond the
// list's length is taken as the nearest of the two, so that nothing is read
// or written outside the list.
template <typename List>
int32_t CountInList(const List& list, int32_t count) {
  // Far below the largest count, so that a count and a growth step still fit.
  constexpr std::size_t kLargestCount = INT32_MAX / 2;
  const auto limit = static_cast<int32_t>(std::min(list.size(), kLargestCount));
  return std::clamp(count, int32_t{0}, limit);
}

// The entries 0 .. count - 1 of a list, the ones in use, as a view that a
// range-for walks (see the views of TJGdata).
template <typename T>
std::span<T> CountedPart(std::vector<T>& list, int32_t count) {
  return {list.data(), static_cast<std::size_t>(CountInList(list, count))};
}
template <typename T>
std::span<const T> CountedPart(const std::vector<T>& list, int32_t count) {
  return {list.data(), static_cast<std::size_t>(CountInList(list, count))};
}

}  // namespace JwwGaibu
