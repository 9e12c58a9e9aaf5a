// The entity lists a store dump shows, named one by one: the differential
// stage builds the same dump against a version of the library from before
// the table of kinds, so this copy cannot use it. It comes first on that
// build's include path, in place of tests/StoreDumpLists.h; the list names
// and their order are the table's.
#pragma once

#include <cstdint>
#include <string_view>

#include "JwwGaibu.h"

namespace JwwGaibu {

// Calls each(list name, list, count) for every kind's list.
template <typename Each>
void ForEachEntityList(const TJGdata& d, Each&& each) {
  each("EntLine", d.EntLine, d.EntLineN);
  each("EntCirc", d.EntCirc, d.EntCircN);
  each("EntArc", d.EntArc, d.EntArcN);
  each("EntText", d.EntText, d.EntTextN);
  each("EntPnt", d.EntPnt, d.EntPntN);
  each("EntMark", d.EntMark, d.EntMarkN);
  each("EntDim", d.EntDim, d.EntDimN);
  each("EntBlk", d.EntBlk, d.EntBlkN);
  each("EntSld2", d.EntSld2, d.EntSld2N);
  each("EntSld3", d.EntSld3, d.EntSld3N);
  each("EntSld4", d.EntSld4, d.EntSld4N);
  each("EntSldC", d.EntSldC, d.EntSldCN);
  each("EntSldE", d.EntSldE, d.EntSldEN);
  each("EntSldO", d.EntSldO, d.EntSldON);
  each("EntSldG", d.EntSldG, d.EntSldGN);
}

}  // namespace JwwGaibu
