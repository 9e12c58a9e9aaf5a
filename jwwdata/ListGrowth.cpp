// The growth of the store's lists as the public header offers it; the rule
// and the capacities themselves are in ListGrowth.h.
#include "ListGrowth.h"

#include "JwwGaibu.h"

namespace JwwGaibu {

// Only computes a length and touches no list. With the step of 1000, length 1000 and count 1001
// give 2000; a list sized exactly to 1500 that grows to 1501 also gets 2000, while length 2000
// with count 1500 stays at 2000.
std::size_t GrowthRuleLength(std::size_t length, int32_t count) {
  return ListGrowth::LengthByRule(length, count);
}

template <typename T>
void SizeListExactly(std::vector<T>& list, int32_t count) {
  ListGrowth::SizeExactly(list, count);
}

// Callers that see only the template's declaration link against these explicit instantiations, so
// a list with a new element type needs its own line here or such calls fail at link time.
template void SizeListExactly(std::vector<TJwwEntNo>&, int32_t);
template void SizeListExactly(std::vector<TJwwEntLine>&, int32_t);
template void SizeListExactly(std::vector<TJwwEntCircle>&, int32_t);
template void SizeListExactly(std::vector<TJwwEntArc>&, int32_t);
template void SizeListExactly(std::vector<TJwwEntText>&, int32_t);
template void SizeListExactly(std::vector<TJwwEntPnt>&, int32_t);
template void SizeListExactly(std::vector<TJwwEntMark>&, int32_t);
template void SizeListExactly(std::vector<TJwwEntDim>&, int32_t);
template void SizeListExactly(std::vector<TJwwEntBlk>&, int32_t);
template void SizeListExactly(std::vector<TJwwEntSld2>&, int32_t);
template void SizeListExactly(std::vector<TJwwEntSld3>&, int32_t);
template void SizeListExactly(std::vector<TJwwEntSld4>&, int32_t);
template void SizeListExactly(std::vector<TJwwEntSldC>&, int32_t);
template void SizeListExactly(std::vector<TJwwEntSldD>&, int32_t);

}  // namespace JwwGaibu
