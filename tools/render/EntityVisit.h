// Walks the drawing-order list and hands every entity that is not removed,
// with its record, to a visitor: one overload per record type, the "sc" and
// "se" solids told apart by the kind.
#pragma once

#include "JwwGaibu.h"

namespace JwcRender {

// Hands entry `i` of the drawing-order list to the visitor, unless it is removed.
template <typename Visitor>
void VisitEntity(const JwwGaibu::TJGdata& d, int32_t i, Visitor&& visit) {
  using namespace JwwGaibu;
  const TJwwEntNo e = d.EntNo[static_cast<std::size_t>(i)];
  const auto at = [&e](const auto& list, int32_t count) -> const auto* {
    return e.no >= 0 && e.no < count ? &list[static_cast<std::size_t>(e.no)] : nullptr;
  };
  // An entry that points outside its list (only a store changed by hand can
  // hold one) is passed over.
  const auto call = [&](const auto* record) {
    if (record != nullptr) visit(static_cast<TJwwKind>(e.yn), *record);
  };
  switch (e.yn) {
    case ykLine:
      call(at(d.EntLine, d.EntLineN));
      break;
    case ykCircle:
      call(at(d.EntCirc, d.EntCircN));
      break;
    case ykArc:
      call(at(d.EntArc, d.EntArcN));
      break;
    case ykText:
      call(at(d.EntText, d.EntTextN));
      break;
    case ykPoint:
      call(at(d.EntPnt, d.EntPntN));
      break;
    case ykMark:
      call(at(d.EntMark, d.EntMarkN));
      break;
    case ykDim:
      call(at(d.EntDim, d.EntDimN));
      break;
    case ykBlock:
      call(at(d.EntBlk, d.EntBlkN));
      break;
    case ykSolid2:
      call(at(d.EntSld2, d.EntSld2N));
      break;
    case ykSolid3:
      call(at(d.EntSld3, d.EntSld3N));
      break;
    case ykSolid4:
      call(at(d.EntSld4, d.EntSld4N));
      break;
    case ykSolidC:
      call(at(d.EntSldC, d.EntSldCN));
      break;
    case ykSolidE:
      call(at(d.EntSldE, d.EntSldEN));
      break;
    case ykSolidO:
      call(at(d.EntSldO, d.EntSldON));
      break;
    case ykSolidG:
      call(at(d.EntSldG, d.EntSldGN));
      break;
    default:
      break;
  }
}

template <typename Visitor>
void VisitEntities(const JwwGaibu::TJGdata& d, Visitor&& visit) {
  for (int32_t i = 0; i < d.EntN; ++i) VisitEntity(d, i, visit);
}

}  // namespace JwcRender
