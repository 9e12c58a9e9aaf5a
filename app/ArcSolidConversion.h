// The conversion run: every circumference solid of the store becomes a circle
// or an arc, and the whole selection is written back as a command file that
// deletes what the host handed over and draws it anew.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "JwwGaibu.h"

namespace Se2arc {

// Progress texts of the run go here (the window's status line, or nowhere).
using StatusSink = std::function<void(std::u16string_view)>;

struct ConversionCounts {
  int32_t circles = 0;
  int32_t arcs = 0;
  bool operator==(const ConversionCounts&) const = default;
};

// How many of the store's circumference solids become circles and arcs
// (SolidCurves.h says which becomes which).
ConversionCounts CountCurves(const JwwGaibu::TJGdata& jg);

// Moves the circumference solids into EntCirc and EntArc (new entries at the
// end of the order list, in the order of the solids) and marks the solids'
// order entries as removed. Returns how many circles and arcs it made. When
// memory runs out it throws std::bad_alloc and the store is as it was.
ConversionCounts ConvertCircumferenceSolids(JwwGaibu::TJGdata& jg);

// The run up to its save: converts, and queues "hd" (the host deletes what
// it handed over) and the re-emitted drawing. Reports its progress through
// `status` when given.
ConversionCounts QueueArcSolidConversion(JwwGaibu::TJGdata& jg, const StatusSink& status = {});

// Whether the store holds its transfer file as it was written: read to its
// end, and every byte a character of the file's encoding. "hd" makes the
// host delete the whole selection, so only such a store may be written back:
// one read in part would draw back only that part, and one read with
// stand-ins for bytes (a UTF-8 file without its mark, a Latin-1 file) would
// draw back every text damaged.
bool ReadIntact(const JwwGaibu::TJGdata& jg);

// The whole run: converts, queues "hd" and the re-emitted drawing, and saves
// the queue to `out`. Reports its progress through `status` when given.
// Returns the counts and whether the file was written (jg.TempFileSave says
// why not). A store whose transfer file was not read intact is neither
// converted nor written: readIntact is then false.
struct ConversionResult {
  ConversionCounts counts;
  bool saved = false;
  bool readIntact = true;
};
ConversionResult RunArcSolidConversion(JwwGaibu::TJGdata& jg, const std::filesystem::path& out,
                                       const StatusSink& status = {});

}  // namespace Se2arc
