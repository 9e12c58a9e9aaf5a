// Walks the drawing-order list and hands every entity that is not removed,
// with its record, to a visitor: visit(kind, record), one overload per
// record type or a generic one, the "sc" and "se" solids told apart by the
// kind. The walk follows the library's table of kinds (EntityKinds.h), so a
// visitor that has no overload for some kind's record does not compile.
#pragma once

#include "EntityKinds.h"
#include "JwwGaibu.h"

namespace JwcRender {

// Hands entry `i` of the drawing-order list to the visitor, unless it is
// removed or points outside its list (only a store changed by hand holds
// such an entry).
template <typename Visitor>
void VisitEntity(const JwwGaibu::TJGdata& d, int32_t i, Visitor&& visit) {
  JwwGaibu::VisitEntry(d, d.EntNo[static_cast<std::size_t>(i)], visit);
}

template <typename Visitor>
void VisitEntities(const JwwGaibu::TJGdata& d, Visitor&& visit) {
  JwwGaibu::VisitEntries(d, visit);
}

}  // namespace JwcRender
