// The entity lists a store dump shows, in the order of their kind codes, from
// the library's table of kinds.
#pragma once

#include <cstdint>
#include <string_view>

#include "EntityKinds.h"
#include "JwwGaibu.h"

namespace JwwGaibu {

// Calls each(list name, list, count) for every kind's list.
template <typename Each>
void ForEachEntityList(const TJGdata& d, Each&& each) {
  ForEachKind([&](auto kind) {
    using Kind = decltype(kind);
    each(Kind::kListName, d.*Kind::kList, d.*Kind::kCount);
  });
}

}  // namespace JwwGaibu
