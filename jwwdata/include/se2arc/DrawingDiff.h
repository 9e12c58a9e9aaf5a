// DrawingDiff: what changed between two drawings, entity by entity.
//
// Entities are paired by kind and geometry: two entities of one kind whose
// every coordinate, radius, angle and size differs by at most `tolerance`
// (drawing units; degrees or radians for angles, as the file gives them) are
// the same entity. A pair whose attributes also agree (layer group, layer,
// colour, line type, width, flags, and for texts their kind, sizes, base
// point, font and characters) is unchanged, otherwise changed. An entity of
// the first drawing left without a partner was removed, one of the second
// added. Where several entities could pair, those with equal attributes pair
// first, then in drawing order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "JwwGaibu.h"

namespace JwwGaibu {

// The tolerance jwc-apply states: far below what a drawing shows, far above
// what the 15 significant digits of a written real lose on coordinates up to
// 1E6.
inline constexpr double kDiffTolerance = 1E-6;

enum class EntityChange : int32_t { Unchanged = 0, Changed = 1, Removed = 2, Added = 3 };
inline constexpr int32_t kEntityChangeCount = 4;

struct DiffEntry {
  EntityChange change = EntityChange::Unchanged;
  int32_t kind = 0;     // ykLine ... ykSolidG
  int32_t before = -1;  // position in the first drawing's order list, -1 for an added one
  int32_t after = -1;   // position in the second's, -1 for a removed one
};

struct DrawingDiff {
  double tolerance = kDiffTolerance;
  // Every entity that is not unchanged, removed ones in the first drawing's
  // order, then changed and added ones in the second's.
  std::vector<DiffEntry> entries;
  // Counts by change and kind (index 0 unused), and by change and layer
  // (group * 16 + layer; the second drawing's for all but removed ones).
  std::array<std::array<int64_t, 16>, kEntityChangeCount> byKind{};
  std::array<std::array<int64_t, 256>, kEntityChangeCount> byLayer{};

  int64_t Count(EntityChange change) const {
    int64_t total = 0;
    for (int64_t n : byKind[static_cast<std::size_t>(change)]) total += n;
    return total;
  }
  bool Empty() const { return entries.empty(); }
};

DrawingDiff DiffDrawings(const TJGdata& before, const TJGdata& after,
                         double tolerance = kDiffTolerance);

// One entity for a reader: its kind, layer and attributes, and its geometry
// in the number forms of the command lines ("circle 0:1 c2 t1 w0 (100, 50) r 25").
std::string DescribeEntity(const TJGdata& d, int32_t position);

}  // namespace JwwGaibu
