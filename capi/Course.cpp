// After "hd" the host has deleted every entity it handed over: whatever the
// queue does not write back is gone from the user's drawing.
#include "Course.h"

#include <utility>

#include "EntityKinds.h"

namespace Se2arcC {

namespace {

constexpr std::array<std::string_view, JwwGaibu::kLeftOutReasonCount> kReasonWords = {
    "block reference", "degenerate", "code not taken", "no record"};

// "16 entities of it would be lost: 2 block (block reference), 1 solid-se
// (code not taken)", each reason once after its kinds.
struct LossCounter {
  int32_t total = 0;
  std::string parts;

  void Add(const std::array<int32_t, 16>& byKind, std::string_view reason) {
    std::string kinds;
    for (std::size_t kind = 0; kind < byKind.size(); ++kind) {
      if (byKind[kind] == 0) continue;
      total += byKind[kind];
      if (!kinds.empty()) kinds += ", ";
      kinds += std::to_string(byKind[kind]) + ' ';
      kinds += JwwGaibu::KindName(static_cast<int32_t>(kind));
    }
    if (kinds.empty()) return;
    if (!parts.empty()) parts += "; ";
    parts += kinds + " (" + std::string(reason) + ')';
  }
};

}  // namespace

bool StartsWithDelete(const JwwGaibu::TJGdata& store) {
  return JwwGaibu::CountInList(store.t_Mem, store.t_MemN) > 0 &&
         std::as_const(store.t_Mem)[0] == JwwGaibu::kDeleteSelection;
}

std::optional<std::string> LossWords(const JwwGaibu::TJGdata& store, const Course& course) {
  if (!StartsWithDelete(store)) return std::nullopt;
  LossCounter lost;
  if (course.reemitted) {
    const JwwGaibu::ReemissionReport& report = store.EntAllLeftOut;
    for (std::size_t why = 0; why < kReasonWords.size(); ++why) {
      std::array<int32_t, 16> byKind{};
      for (std::size_t kind = 0; kind < byKind.size(); ++kind)
        byKind[kind] = report.leftOut[kind][why];
      lost.Add(byKind, kReasonWords[why]);
    }
  } else {
    std::array<int32_t, 16> byKind{};
    for (const JwwGaibu::TJwwEntNo& entry : store.Order())
      if (entry.yn > 0 && entry.yn < static_cast<int32_t>(byKind.size()))
        ++byKind[static_cast<std::size_t>(entry.yn)];
    lost.Add(byKind, "not written back");
  }
  if (lost.total == 0) return std::nullopt;
  return "hd deletes the selection, and " + std::to_string(lost.total) +
         (lost.total == 1 ? " entity of it would be lost: " : " entities of it would be lost: ") +
         lost.parts;
}

}  // namespace Se2arcC
