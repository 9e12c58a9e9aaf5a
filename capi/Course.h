// The writer's course in one queue: "hd" only as its first line, the drawing
// re-emitted into it at most once, and a save that writes back, after "hd",
// every entity of the selection or says what would be lost.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "JwwGaibu.h"

namespace Se2arcC {

// What one queue has done so far besides its lines.
struct Course {
  bool reemitted = false;
  int32_t written = 0;  // entities the re-emission wrote
  // Per kind code: entities the caller dropped on purpose in the
  // re-emission; they are not lost.
  std::array<int32_t, 16> dropped{};
};

// Whether the queue's first line is "hd", which deletes the selection.
bool StartsWithDelete(const JwwGaibu::TJGdata& store);

// The words for a queue that would lose entities of the selection when
// saved ("3 entities of the selection would be lost: 2 block (block
// reference), ..."); nothing when the save loses nothing.
std::optional<std::string> LossWords(const JwwGaibu::TJGdata& store, const Course& course);

}  // namespace Se2arcC
