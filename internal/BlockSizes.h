// The size of the blocks in which the libraries read, queue and save lines.
// The fuzz build (SE2ARC_SMALL_BLOCKS, which fuzz/CMakeLists.txt sets on
// this target, so that every file that sees this header sees it alike) caps
// every block at 64 bytes: its short inputs then cross the block edges, and
// its address checker does not mark megabytes of fresh blocks for every
// input. Shared by both libraries and never installed: the installed
// headers name the plain sizes.
#pragma once

#include <cstddef>

namespace BlockSizes {

// The block of `bytes` bytes as this build takes it.
constexpr std::size_t InThisBuild(std::size_t bytes) {
#if defined(SE2ARC_SMALL_BLOCKS)
  return bytes > 64 ? 64 : bytes;
#else
  return bytes;
#endif
}

}  // namespace BlockSizes
