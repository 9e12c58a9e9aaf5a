// Drawing apart from fragile libraries: glib, librsvg, pango and fontconfig
// end their process on a fault (abort when memory runs out, now and then a
// crash), which would end the tool without its message and with its
// temporary file left behind. Work that calls them runs in a process of its
// own, and the tool reports such an end as its own failure.
#pragma once

#include <functional>
#include <optional>

namespace ToolBoundary {

// How work run apart ended: the code it returned, or nothing when its
// process ended otherwise, by `signal` (0 when none is known).
struct ApartEnd {
  std::optional<int> code;
  int signal = 0;
};

// Runs `work` in a process of its own: POSIX forks a child, with the C
// streams flushed before and after, and `work` returns its exit code (0 to
// 255). Where no child can be made, and on Windows, `work` runs here.
ApartEnd RunApart(const std::function<int()>& work);

}  // namespace ToolBoundary
