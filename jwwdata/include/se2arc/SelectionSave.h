// The save that refuses a loss: the course beside SaveTempFile for a program
// that writes "hd". The host deletes its whole selection when it reads "hd",
// so a queue that begins with it is saved only when the re-emission that
// followed accounted for every entity of the order list, as written or as
// dropped on purpose (see ReemitSelection in Reemission.h):
//
//   d.SendMem(kDeleteSelection);
//   const SelectionReport report = ReemitSelection(d, chooser, false);
//   const SelectionSave save = SaveSelection(d, path, report);
//   if (!save) ... save.Describe() says what would have been lost, and the
//              file is exactly as it was
//
// A queue that does not begin with "hd" deletes nothing and is saved as
// SaveTempFile saves it.
#pragma once

#include <se2arc/JwwGaibu.h>
#include <se2arc/Reemission.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace JwwGaibu {

// How SaveSelection ended.
struct SelectionSave {
  enum class Outcome {
    Saved,        // the file holds the queue
    LossRefused,  // nothing saved: entities of the selection would be lost
    SaveFailed,   // nothing saved: TempFileSave says why (as after SaveTempFile)
  };
  Outcome outcome = Outcome::SaveFailed;
  // LossRefused: what would be lost, per kind and reason (stoppedByEsc when
  // Esc discarded the re-emission), and how many entities of the order list
  // the report did not count at all (no re-emission, or one of another store).
  ReemissionReport lost;
  int32_t unaccounted = 0;

  explicit operator bool() const { return outcome == Outcome::Saved; }
  // In English, for a message: "3 entities of the selection would be lost:
  // 2 block (no command makes one), 1 not re-emitted; nothing written".
  // Empty when saved.
  std::string Describe() const;
};

// The number of entities in the order list: removed entries and codes of no
// kind are none.
int32_t SelectionSize(const TJGdata& d);

// Saves the queue over `fn` as SaveTempFile does, unless it begins with "hd"
// while `reemission` does not account for every entity of the order list
// (written or dropped, nothing left out, no stop by Esc): then the file is
// left exactly as it was.
SelectionSave SaveSelection(TJGdata& d, const std::filesystem::path& fn,
                            const SelectionReport& reemission);

}  // namespace JwwGaibu
