// HostPlay: what the host's drawing becomes when it executes a command file.
//
// The host hands a selection over in a transfer file and then executes the
// command file a transformation leaves in its place. ApplyCommandFile plays
// that second step on a store that holds the selection:
//
//   - a command file whose first line is still "hq" changes nothing (the host
//     shows 未実行);
//   - an "he" line anywhere makes the host show its error and draw nothing;
//   - otherwise "hd" deletes every entity of the selection, and each entity
//     line draws with the attributes in effect at that line, which start as
//     the host's current attributes (the selection's Cur fields, its text-kind
//     table and font) and change with every attribute line, as the reader
//     reads them. Block references are not read back and draw nothing.
//
// The result is a store as if the host had handed over its whole drawing: the
// selection's settings, the entities that stay and those drawn. WriteDrawing
// writes it as a transfer file that the reader (and every tool) reads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "JwwGaibu.h"

namespace JwwGaibu {

enum class HostOutcome {
  Drawn,        // the host executed the file
  NotExecuted,  // "hq" still first: nothing changes
  Error,        // an "he" line: the host shows it and draws nothing
};

struct HostPlayResult {
  HostOutcome outcome = HostOutcome::Drawn;
  std::u16string errorText;       // the text of the first "he" line
  bool selectionDeleted = false;  // the file held "hd" and the host executed it
  int32_t blocksNotRead = 0;      // "BL" lines of the command file, which draw nothing
  MyFunc::LineReadResult read;    // how the command file was read
  TJGdata drawing;                // the host's drawing afterwards
};

// Plays the command file `commands` on `selection`. A command file that cannot
// be read whole is still played as far as it was read; `read` says so.
HostPlayResult ApplyCommandFile(const TJGdata& selection, const std::filesystem::path& commands);

// Writes `drawing` as a transfer file: "hq", the drawing settings (file name,
// scales, sheet, text kinds, range), the host's current attributes and "#",
// then every entity with its attributes, as the host writes a transfer file
// (a polyline block's lines as single lines).
// Block references, which no command line makes, are left out and counted in
// the drawing's EntAllLeftOut. False when the file was not written
// (TempFileSave says why).
bool WriteDrawing(TJGdata& drawing, const std::filesystem::path& fn);

}  // namespace JwwGaibu
