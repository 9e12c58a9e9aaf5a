// The conversion run shared by the window (OK) and jwc-convert.
#include "ArcSolidConversion.h"

#include <vector>

#include "ListGrowth.h"
#include "SelectionSave.h"
#include "SolidCurves.h"

namespace Se2arc {

using JwwGaibu::ArcFromSolid;
using JwwGaibu::BecomesCircle;
using JwwGaibu::CircleFromSolid;
using JwwGaibu::CountInList;
using JwwGaibu::TJGdata;
using JwwGaibu::TJwwEntNo;
using JwwGaibu::TJwwEntSldC;

namespace {

void Report(const StatusSink& status, std::u16string_view text) {
  if (status) status(text);
}

}  // namespace

ConversionCounts CountCurves(const TJGdata& jg) {
  ConversionCounts counts;
  const int32_t solids = CountInList(jg.EntSldE, jg.EntSldEN);
  for (int32_t i = 0; i < solids; ++i) {
    if (BecomesCircle(jg.EntSldE[i])) {
      ++counts.circles;
    } else {
      ++counts.arcs;
    }
  }
  return counts;
}

ConversionCounts ConvertCircumferenceSolids(TJGdata& jg) {
  const ConversionCounts counts = CountCurves(jg);
  const int32_t solidCount = CountInList(jg.EntSldE, jg.EntSldEN);
  // Each list grows once, to exactly its new count, in a buffer with the
  // large-page hint (jwc-convert on 1,000,000 entities: 19,600 page faults
  // down to 15,700, and 0.1 s less system time).
  // The counts change only once every list has its room, so that memory
  // running out leaves the store as it was.
  const int32_t baseCirc = CountInList(jg.EntCirc, jg.EntCircN);
  const int32_t baseArc = CountInList(jg.EntArc, jg.EntArcN);
  const int32_t baseEnt = CountInList(jg.EntNo, jg.EntN);
  JwwGaibu::SizeListExactly(jg.EntCirc, baseCirc + counts.circles);
  JwwGaibu::SizeListExactly(jg.EntArc, baseArc + counts.arcs);
  JwwGaibu::SizeListExactly(jg.EntNo, baseEnt + counts.circles + counts.arcs);
  jg.EntCircN = baseCirc + counts.circles;
  jg.EntArcN = baseArc + counts.arcs;
  jg.EntN = baseEnt + counts.circles + counts.arcs;

  // The curve made from solid i lands at order position baseEnt + i.
  int32_t ci = 0;
  int32_t ai = 0;
  for (int32_t i = 0; i < solidCount; ++i) {
    const TJwwEntSldC& solid = jg.EntSldE[i];
    if (BecomesCircle(solid)) {
      jg.EntCirc[baseCirc + ci] = CircleFromSolid(solid);
      jg.EntNo[baseEnt + ci + ai] = TJwwEntNo{JwwGaibu::ykCircle, baseCirc + ci};
      ++ci;
    } else {
      jg.EntArc[baseArc + ai] = ArcFromSolid(solid);
      jg.EntNo[baseEnt + ci + ai] = TJwwEntNo{JwwGaibu::ykArc, baseArc + ai};
      ++ai;
    }
  }

  jg.EntSldEN = 0;
  std::vector<TJwwEntSldC>().swap(jg.EntSldE);

  // The solids' own entries stay in place, marked removed, so every other
  // entity keeps its position in the order list.
  for (int32_t i = 0; i < baseEnt; ++i) {
    if (jg.EntNo[i].yn == JwwGaibu::ykSolidE) jg.EntNo[i].yn = JwwGaibu::ykRemoved;
  }
  return counts;
}

ConversionCounts QueueArcSolidConversion(TJGdata& jg, const StatusSink& status,
                                         JwwGaibu::SelectionReport* reemission) {
  Report(status, u"処理中です");
  Report(status, u"円周ソリッドのチェック中です");
  Report(status, u"円周ソリッド→円　変更中です");
  const ConversionCounts counts = ConvertCircumferenceSolids(jg);

  // "hd" makes the host delete what it handed over; everything that stays is
  // in the re-emitted drawing that follows.
  jg.SendMem(JwwGaibu::kDeleteSelection);
  const JwwGaibu::SelectionReport report = JwwGaibu::ReemitSelection(jg, {}, false);
  if (reemission) *reemission = report;
  return counts;
}

bool ReadIntact(const TJGdata& jg) {
  return jg.TempFileRead.Whole() && !jg.TempFileRead.replacedBytes;
}

WriteBackVerdict JudgeWriteBack(const TJGdata& jg) {
  const MyFunc::LineReadResult& read = jg.TempFileRead;
  if (read.fault != MyFunc::FileFault::NotFound) {
    if (read.unmarkedUtf16) return {WriteBack::UnmarkedUtf16, {}};
    if (!read.Whole()) return {WriteBack::ReadNotWhole, {}};
    if (read.replacedBytes) return {WriteBack::ReplacedBytes, {}};
  }
  if (CountInList(jg.EntSldE, jg.EntSldEN) == 0) return {WriteBack::NothingToConvert, {}};
  const JwwGaibu::ReemissionReport lost = JwwGaibu::CannotBeWrittenBack(jg);
  if (lost.Total() > 0) return {WriteBack::CannotWriteBack, lost};
  return {};
}

ConversionResult RunArcSolidConversion(TJGdata& jg, const std::filesystem::path& out,
                                       const StatusSink& status) {
  ConversionResult result;
  if (!ReadIntact(jg)) {
    result.readIntact = false;
    return result;
  }
  JwwGaibu::SelectionReport reemission;
  result.counts = QueueArcSolidConversion(jg, status, &reemission);
  Report(status, u"ファイル生成中です");
  const JwwGaibu::SelectionSave save = JwwGaibu::SaveSelection(jg, out, reemission);
  result.saved = static_cast<bool>(save);
  result.lossRefused = save.outcome == JwwGaibu::SelectionSave::Outcome::LossRefused;
  return result;
}

}  // namespace Se2arc
