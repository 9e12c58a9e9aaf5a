// libFuzzer target for re-emission: each input is read as a transfer file
// and its drawing re-emitted twice, plain (S_EntAll) and grouped (S_EntAllp,
// each polyline block as one "pl" .. "#" group), with the attributes kept or
// overridden as the input's last byte picks, which also picks whether Esc
// is held down at one of the polls of the key. The saved bytes of each are
// read back.
//
// Checks: no crash or sanitizer report; the saved bytes read back whole;
// every entity of the order list is either read back or counted in the
// report of what was left out (its total the sum of its counts), and
// nothing else is read back; both modes
// write the same entities, kind for kind; the grouped mode writes every line
// of a polyline block back into a block; and a
// run that Esc stopped says so and writes no entity (only the lines that
// restore the host's layer).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "EntityKinds.h"
#include "EscKeyProbe.h"
#include "JwwGaibu.h"
#include "TempFileStreams.h"

namespace {

using JwwGaibu::TempFileStreams;
using JwwGaibu::TJGdata;

struct Overrides {
  int32_t a[8];
};

// Keep everything, or set every attribute the commands take.
constexpr Overrides kKeep = {{-1, -1, -1, -1, -1, -1, -1, -1}};
constexpr Overrides kSet = {{3, 5, 2, 4, 1, 7, 0, 6}};

// The entries of the order list that are entities: removed entries and codes
// of no kind are passed over by both modes.
int32_t EntityCount(const TJGdata& d) {
  const auto used = std::min(static_cast<std::size_t>(std::max(d.EntN, 0)), d.EntNo.size());
  int32_t count = 0;
  for (std::size_t i = 0; i < used; ++i)
    count += JwwGaibu::EntityKinds::With(d.EntNo[i].yn, [](auto) {}) ? 1 : 0;
  return count;
}

// The lines of the order list that belong to a polyline block: every one is
// written back, a line of no length as the host wrote it.
int32_t BlockLinesWritten(const TJGdata& d) {
  const auto used = std::min(static_cast<std::size_t>(std::max(d.EntN, 0)), d.EntNo.size());
  const auto lines = std::min(static_cast<std::size_t>(std::max(d.EntLineN, 0)), d.EntLine.size());
  int32_t count = 0;
  for (std::size_t i = 0; i < used; ++i) {
    const JwwGaibu::TJwwEntNo& e = d.EntNo[i];
    if (e.yn != JwwGaibu::ykLine || e.no < 0 || static_cast<std::size_t>(e.no) >= lines) continue;
    if (d.EntLine[static_cast<std::size_t>(e.no)].CrvNo > 0) ++count;
  }
  return count;
}

int32_t BlockLines(const TJGdata& d) {
  const auto lines = std::min(static_cast<std::size_t>(std::max(d.EntLineN, 0)), d.EntLine.size());
  return static_cast<int32_t>(std::count_if(d.EntLine.begin(), d.EntLine.begin() + lines,
                                            [](const auto& line) { return line.CrvNo > 0; }));
}

// The report's counts asked kind by kind and reason by reason, codes of no
// kind included.
int32_t CountedByKind(const JwwGaibu::ReemissionReport& report) {
  int32_t total = 0;
  for (int32_t kind = -1; kind <= 16; ++kind)
    for (int32_t why = 0; why < JwwGaibu::kLeftOutReasonCount; ++why)
      total += report.Count(kind, static_cast<JwwGaibu::LeftOutReason>(why));
  return total;
}

// The kinds of the order list, sorted: the grouped mode moves block lines.
std::u16string SortedKinds(const TJGdata& d) {
  const auto used = std::min(static_cast<std::size_t>(std::max(d.EntN, 0)), d.EntNo.size());
  std::u16string kinds;
  for (std::size_t i = 0; i < used; ++i) kinds.push_back(static_cast<char16_t>(d.EntNo[i].yn));
  std::sort(kinds.begin(), kinds.end());
  return kinds;
}

// Holds Esc down from the `escPoll`-th poll of the key on (0: never) while
// it lives.
class EscHeld {
 public:
  explicit EscHeld(int escPoll) {
    MyFunc::SetEscKeyProbe([this, escPoll] { return escPoll > 0 && ++polls_ >= escPoll; });
  }
  EscHeld(const EscHeld&) = delete;
  EscHeld& operator=(const EscHeld&) = delete;
  ~EscHeld() { MyFunc::SetEscKeyProbe({}); }

 private:
  int polls_ = 0;
};

// Re-emits the drawing in `input` in one mode and reads the saved bytes back
// into `back`, checking that nothing went missing without a word.
void Reemit(std::string_view input, bool grouped, const Overrides& o, int escPoll, TJGdata& back) {
  TJGdata d;
  TempFileStreams::Read(d, input);
  d.S_Init();
  const auto& a = o.a;
  {
    const EscHeld esc(escPoll);
    grouped ? d.S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7])
            : d.S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
  }
  if (!TempFileStreams::Read(back, TempFileStreams::SavedBytes(d))) std::abort();
  if (d.EntAllLeftOut.stoppedByEsc) {
    if (EntityCount(back) != 0) std::abort();
    return;
  }
  if (EntityCount(back) != EntityCount(d) - d.EntAllLeftOut.Total()) std::abort();
  if (CountedByKind(d.EntAllLeftOut) != d.EntAllLeftOut.Total()) std::abort();
  if (grouped && BlockLines(back) != BlockLinesWritten(d)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const uint8_t choice = size > 0 ? data[size - 1] : 0;
  const Overrides& overrides = choice % 4 == 0 ? kSet : kKeep;
  // Esc in one input of eight, at one of the first four polls.
  const int escPoll = (choice >> 2) % 8 == 7 ? 1 + (choice >> 5) % 4 : 0;
  TJGdata plain;
  TJGdata grouped;
  Reemit(input, false, overrides, escPoll, plain);
  Reemit(input, true, overrides, escPoll, grouped);
  if (escPoll == 0 && SortedKinds(plain) != SortedKinds(grouped)) std::abort();
  return 0;
}
