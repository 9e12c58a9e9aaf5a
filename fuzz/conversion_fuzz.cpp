// libFuzzer target for the conversion end to end: what jwc-convert does with
// its input, in memory. The input is read as a transfer file; a store that
// was read whole and holds a circumference solid is converted, "hd" and the
// re-emitted drawing are queued, the bytes of the save are made and read
// back.
//
// Checks: no crash or sanitizer report; the saved bytes read back whole; they
// hold no circumference solid but a circle or an arc for each one, after
// every other entity written back once, in the drawing's order. "Every other
// entity" is what the plain re-emission of the same input writes and reads
// back: every entity the host wrote, a degenerate one as the host wrote it,
// but a block reference, which no command makes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ArcSolidConversion.h"
#include "JwwGaibu.h"
#include "SolidCurves.h"
#include "TempFileStreams.h"

namespace {

using JwwGaibu::TempFileStreams;
using JwwGaibu::TJGdata;

// The order list's kinds, in order.
std::u16string Kinds(const TJGdata& d) {
  std::u16string kinds;
  const int32_t count = JwwGaibu::CountInList(d.EntNo, d.EntN);
  for (int32_t i = 0; i < count; ++i) kinds.push_back(static_cast<char16_t>(d.EntNo[i].yn));
  return kinds;
}

// The kinds that the saved bytes of a store's queue read back as; the read
// must be whole.
std::u16string KindsWritten(const TJGdata& d) {
  TJGdata back;
  if (!TempFileStreams::Read(back, TempFileStreams::SavedBytes(d))) std::abort();
  return Kinds(back);
}

// The input re-emitted as it is, without its circumference solids.
std::u16string KindsKept(std::string_view input) {
  TJGdata plain;
  TempFileStreams::Read(plain, input);
  plain.S_Init();
  plain.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  std::u16string kept;
  for (const char16_t kind : KindsWritten(plain)) {
    if (kind != JwwGaibu::ykSolidE) kept.push_back(kind);
  }
  return kept;
}

// Every solid's curve is written, one of no radius or flatness 0 as well:
// the solid came from the host, and nothing of the selection is dropped.
std::u16string CurveKinds(const TJGdata& d) {
  std::u16string kinds;
  const int32_t solids = JwwGaibu::CountInList(d.EntSldE, d.EntSldEN);
  for (int32_t i = 0; i < solids; ++i) {
    kinds.push_back(JwwGaibu::BecomesCircle(d.EntSldE[i]) ? JwwGaibu::ykCircle : JwwGaibu::ykArc);
  }
  return kinds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  TJGdata jg;
  // jwc-convert writes nothing for a file not read whole or without solids.
  if (!TempFileStreams::Read(jg, input)) return 0;
  jg.S_Init();
  if (jg.EntSldEN == 0) return 0;

  const std::u16string expected = KindsKept(input) + CurveKinds(jg);
  const int32_t solids = jg.EntSldEN;
  const Se2arc::ConversionCounts counts = Se2arc::QueueArcSolidConversion(jg);
  if (counts.circles + counts.arcs != solids) std::abort();
  if (KindsWritten(jg) != expected) std::abort();
  return 0;
}
