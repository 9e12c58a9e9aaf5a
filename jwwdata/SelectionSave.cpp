// The save that refuses to let the host delete what was not written back.
#include "SelectionSave.h"

#include <string>

#include "EntityKinds.h"

namespace JwwGaibu {

namespace {

// Only slot 0 is compared, so a delete queued further down does not count. Both the count and the
// list's size are checked because reading t_Mem[0] needs a slot to exist.
bool BeginsWithDelete(const TJGdata& d) {
  if (d.t_MemN <= 0 || d.t_Mem.size() == 0) return false;
  return std::u16string(d.t_Mem[0]) == kDeleteSelection;
}

std::string_view ReasonText(LeftOutReason why) {
  switch (why) {
    case LeftOutReason::BlockReference:
      return "no command makes one";
    case LeftOutReason::Degenerate:
      return "a value that is not finite";
    case LeftOutReason::CodeNotTaken:
      return "a code the host does not take";
    case LeftOutReason::NoRecord:
      return "no record behind its order entry";
  }
  return "unknown";
}

}  // namespace

// Entries whose yn WithKind does not accept are left out of the size, so they never show up as
// unaccounted.
int32_t SelectionSize(const TJGdata& d) {
  int32_t n = 0;
  for (const TJwwEntNo& e : d.Order()) n += WithKind(e.yn, [](auto) {}) ? 1 : 0;
  return n;
}

SelectionSave SaveSelection(TJGdata& d, const std::filesystem::path& fn,
                            const SelectionReport& reemission) {
  SelectionSave save;
  if (BeginsWithDelete(d)) {
    // Ten entries with 7 written, 1 dropped and 1 left out give 9 counted and 1 unaccounted; a
    // count above the size gives 0, not a negative number.
    const int32_t counted = reemission.written + reemission.Dropped() + reemission.leftOut.Total();
    const int32_t size = SelectionSize(d);
    save.unaccounted = counted < size ? size - counted : 0;
    // Returning before SaveTempFile is what keeps the file untouched. A queue that does not begin
    // with the delete skips this test and is saved whatever the report says.
    if (!reemission.Whole() || save.unaccounted > 0) {
      save.lost = reemission.leftOut;
      save.outcome = SelectionSave::Outcome::LossRefused;
      return save;
    }
  }
  save.outcome =
      d.SaveTempFile(fn) ? SelectionSave::Outcome::Saved : SelectionSave::Outcome::SaveFailed;
  return save;
}

std::string SelectionSave::Describe() const {
  if (outcome == Outcome::Saved) return {};
  if (outcome == Outcome::SaveFailed) return "the file could not be written; nothing written";
  std::string parts;
  const auto add = [&parts](int32_t n, std::string_view what) {
    // Zero counts add nothing, so parts can stay empty and the colon is then omitted.
    if (n == 0) return;
    if (!parts.empty()) parts += ", ";
    parts += std::to_string(n) + " " + std::string(what);
  };
  ForEachKind([&](auto kind) {
    using Kind = decltype(kind);
    // The cast relies on the reasons being numbered from 0 without gaps.
    for (int32_t r = 0; r < kLeftOutReasonCount; ++r) {
      const auto why = static_cast<LeftOutReason>(r);
      add(lost.Count(Kind::kKind, why),
          std::string(Kind::kName) + " (" + std::string(ReasonText(why)) + ")");
    }
  });
  add(unaccounted, "not re-emitted");
  const int32_t total = lost.Total() + unaccounted;
  std::string text = std::to_string(total) + (total == 1 ? " entity" : " entities") +
                     " of the selection would be lost";
  if (!parts.empty()) text += ": " + parts;
  if (lost.stoppedByEsc) text += "; Esc stopped the re-emission";
  return text + "; nothing written";
}

}  // namespace JwwGaibu
