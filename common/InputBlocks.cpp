// The inputs of a read: a file read a block at a time through the platform
// layer, and bytes in memory.
#include "InputBlocks.h"

#include <algorithm>
#include <memory>

#include "MyFunc.h"
#include "Platform.h"

namespace MyFunc {

std::optional<std::uintmax_t> FileBlocks::ExpectedBytes() const { return FileBytes(fn_); }

FileFault FileBlocks::ForEachBlock(std::size_t blockBytes, const BlockHandler& onBlock) {
  Platform::FileForReading file(fn_);
  if (file.OpenFault() != FileFault::None) return file.OpenFault();

  // One buffer for every block. A read may give less than asked for (a
  // pipe-backed or network file), so each block is filled up to its size
  // before it is handed over: the blocks are what the caller asked for.
  const auto block = std::make_unique_for_overwrite<char[]>(blockBytes);
  for (bool end = false; !end;) {
    std::size_t filled = 0;
    while (filled < blockBytes) {
      std::size_t got = 0;
      const FileFault fault = file.Read(block.get() + filled, blockBytes - filled, got);
      if (fault != FileFault::None) return fault;
      if (got == 0) {
        end = true;
        break;
      }
      filled += got;
    }
    if (filled > 0 && !onBlock({block.get(), filled})) break;
  }
  return FileFault::None;
}

FileFault MemoryBlocks::ForEachBlock(std::size_t blockBytes, const BlockHandler& onBlock) {
  for (std::size_t pos = 0; pos < bytes_.size(); pos += blockBytes) {
    if (!onBlock(bytes_.substr(pos, blockBytes))) break;
  }
  return FileFault::None;
}

}  // namespace MyFunc
