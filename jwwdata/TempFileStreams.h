// The transfer file's read and save on any input and into memory: what
// OpenTempFile and SaveTempFile do, with the bytes in memory where the
// fuzzers and the tests want them, without touching the disk. Internal to
// the library and its tests; the public entry points take a file's name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "InputBlocks.h"
#include "JwwGaibu.h"

namespace JwwGaibu {

class TempFileStreams {
 public:
  // Reads `input` into the store as OpenTempFile reads a file (which it
  // does through here), `blockBytes` at a time.
  static bool Read(TJGdata& d, MyFunc::InputBlocks& input,
                   std::size_t blockBytes = MyFunc::kInputBlockBytes);
  static bool Read(TJGdata& d, std::string_view bytes,
                   std::size_t blockBytes = MyFunc::kInputBlockBytes) {
    MyFunc::MemoryBlocks memory(bytes);
    return Read(d, memory, blockBytes);
  }

  // The bytes that SaveTempFile writes for the store's queue. Throws
  // std::bad_alloc when memory runs out.
  static std::string SavedBytes(const TJGdata& d);
};

}  // namespace JwwGaibu
