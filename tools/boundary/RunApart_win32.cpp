#include "RunApart.h"

namespace ToolBoundary {

// Windows builds draw SVG only, through no fragile library: the work runs
// here.
ApartEnd RunApart(const std::function<int()>& work) { return {work(), 0}; }

}  // namespace ToolBoundary
