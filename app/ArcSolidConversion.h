// The conversion run: every circumference solid of the store becomes a circle
// or an arc, and the whole selection is written back as a command file that
// deletes what the host handed over and draws it anew.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "JwwGaibu.h"
#include "Reemission.h"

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
// `status` when given; `reemission` receives what the re-emission did.
ConversionCounts QueueArcSolidConversion(JwwGaibu::TJGdata& jg, const StatusSink& status = {},
                                         JwwGaibu::SelectionReport* reemission = nullptr);

// Whether the store holds its transfer file as it was written: read to its
// end, and every byte a character of the file's encoding. "hd" makes the
// host delete the whole selection, so only such a store may be written back:
// one read in part would draw back only that part, and one read with
// stand-ins for bytes (a UTF-8 file without its mark, a Latin-1 file) would
// draw back every text damaged.
bool ReadIntact(const JwwGaibu::TJGdata& jg);

// May this store be converted and written back? One verdict for every front
// end, which says it in its own words. The questions in their order: was the
// transfer file read whole (without its mark UTF-16 is a case of its own),
// with every byte a character, is there anything to convert, and can
// everything of the selection be written back ("hd" deletes it all).
enum class WriteBack {
  Allowed,
  UnmarkedUtf16,     // UTF-16 without a byte-order mark, read up to its first zero byte
  ReadNotWhole,      // read only in part
  ReplacedBytes,     // read with stand-ins for bytes that name no character
  NothingToConvert,  // no circumference solid (a missing file included)
  CannotWriteBack,   // entities no command writes back: see cannotWriteBack
};
struct WriteBackVerdict {
  WriteBack verdict = WriteBack::Allowed;
  JwwGaibu::ReemissionReport cannotWriteBack;  // for CannotWriteBack
};
WriteBackVerdict JudgeWriteBack(const JwwGaibu::TJGdata& jg);

// The whole run: converts, queues "hd" and the re-emitted drawing, and saves
// the queue to `out`. Reports its progress through `status` when given.
// Returns the counts and whether the file was written (jg.TempFileSave says
// why not). A store whose transfer file was not read intact is neither
// converted nor written: readIntact is then false. A queue that would lose
// an entity of the selection is not saved either (lossRefused; the front
// ends ask JudgeWriteBack first, so only a store changed by hand gets here).
struct ConversionResult {
  ConversionCounts counts;
  bool saved = false;
  bool readIntact = true;
  bool lossRefused = false;
};
ConversionResult RunArcSolidConversion(JwwGaibu::TJGdata& jg, const std::filesystem::path& out,
                                       const StatusSink& status = {});

}  // namespace Se2arc
