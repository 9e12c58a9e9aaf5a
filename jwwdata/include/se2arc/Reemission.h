// Re-emission with a choice per entity: the course for a program that
// writes "hd" and hands the selection back, some entities changed, some
// dropped, the rest as they came.
//
//   TJGdata d;  d.OpenTempFile(path);  d.S_Init();
//   d.SendMem(kDeleteSelection);
//   const SelectionReport report = ReemitSelection(d, chooser, false);
//   report.Whole()   // every entity of the order list written or dropped
//
// Every entity of the order list is counted exactly once in the report: as
// written, as dropped by the caller, or as left out with its reason. Removed
// entries (kind 0) and codes of no kind are no entities and are not counted.
#pragma once

#include <se2arc/JwwGaibu.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace JwwGaibu {

// What the caller decides for one entity of the selection.
struct EntityChoice {
  bool drop = false;  // left out on purpose: counted as dropped, not as lost
  // -1 keeps the entity's own value; the meanings of S_EntAll's a1 .. a8
  // (lgrp and lay: any value outside 0 .. 15 keeps the entity's own).
  int32_t lgrp = -1, lay = -1, col = -1, ltp = -1, wid = -1, tcol = -1, mbs = -1, scol = -1;
  std::optional<std::u16string> text;  // replaces a text's string (or a dimension's value)
};

// Asked once per entity, in the order list's order, with the entity's order
// entry: entry.yn is its kind, entry.no its index in that kind's list.
using EntityChooser = std::function<EntityChoice(const TJwwEntNo& entry)>;

// What one ReemitSelection did with every entity of the order list.
struct SelectionReport {
  int32_t written = 0;                // entities whose command line was queued
  std::array<int32_t, 16> dropped{};  // per kind code: dropped by the chooser
  ReemissionReport leftOut;           // per kind and reason: neither written nor dropped

  int32_t Dropped() const {
    int32_t total = 0;
    for (int32_t n : dropped) total += n;
    return total;
  }
  // The whole selection is accounted for: nothing left out, no stop by Esc.
  bool Whole() const { return leftOut.Total() == 0 && !leftOut.stoppedByEsc; }
  bool operator==(const SelectionReport&) const = default;
};

// Queues the stored drawing as S_EntAll does (S_EntAllp when
// keepPolylines), each entity with its own choice: a dropped entity queues
// nothing, not even its attribute lines; any other is written with its
// overrides, exactly as S_EntAll writes it with the same a1 .. a8. A text
// override replaces the string of a text or the value of a dimension and is
// ignored for every other kind. An empty chooser keeps every entity as it is:
// the queue is byte for byte that of S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0)
// (S_EntAllp likewise). EntAllLeftOut afterwards holds the report's leftOut,
// as after S_EntAll. Holding Esc discards the queue as S_EntAll does and
// sets leftOut.stoppedByEsc; the counts go up to the stop.
//
// The chooser may not change the store. An exception it throws passes
// through; the queue then holds part of the output (see "Errors" in
// JwwGaibu.h: empty it before anything else).
SelectionReport ReemitSelection(TJGdata& d, const EntityChooser& choose, bool keepPolylines);

// What no re-emission can write back, known before anything is queued: the
// block references of the order list (the host has no command that makes
// one) and order entries without a record (NoRecord). A program that would
// write "hd" tells its user of these before it writes anything. A record
// holding a value that is not finite, which only a program sets, is found
// by the re-emission itself; SaveSelection refuses that loss too.
ReemissionReport CannotBeWrittenBack(const TJGdata& d);

}  // namespace JwwGaibu
