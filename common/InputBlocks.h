// The bytes that a read takes in, a block at a time: from a file, or from
// memory, so that the fuzzers and the tests read bytes without touching the
// disk. A private header of MyFunc that jwwdata uses as well
// (se2arc_myfunc_private); never installed: the public entry points take a
// file's name and read through FileBlocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "BlockSizes.h"
#include "TextFile.h"

namespace MyFunc {

// Receives one block; returns false to stop the read early.
using BlockHandler = std::function<bool(std::string_view)>;

class InputBlocks {
 public:
  virtual ~InputBlocks() = default;

  // How many bytes the input holds, to size what a read fills in advance;
  // empty when that is not known. The read itself goes by what it gets.
  virtual std::optional<std::uintmax_t> ExpectedBytes() const = 0;

  // Hands the bytes over from their start in blocks of `blockBytes`, at
  // least 1 (only
  // the last is shorter; no bytes give no block), each valid until
  // `onBlock` returns. The fault says why the input could not be opened or
  // read to its end; a read that fails midway has handed over the blocks
  // before the failure.
  virtual FileFault ForEachBlock(std::size_t blockBytes, const BlockHandler& onBlock) = 0;
};

// A file, opened when it is read.
class FileBlocks final : public InputBlocks {
 public:
  explicit FileBlocks(std::filesystem::path fn) : fn_(std::move(fn)) {}
  std::optional<std::uintmax_t> ExpectedBytes() const override;
  FileFault ForEachBlock(std::size_t blockBytes, const BlockHandler& onBlock) override;

 private:
  std::filesystem::path fn_;
};

// Bytes in memory, which must outlive the read; the blocks are views into them.
class MemoryBlocks final : public InputBlocks {
 public:
  explicit MemoryBlocks(std::string_view bytes) : bytes_(bytes) {}
  std::optional<std::uintmax_t> ExpectedBytes() const override { return bytes_.size(); }
  FileFault ForEachBlock(std::size_t blockBytes, const BlockHandler& onBlock) override;

 private:
  std::string_view bytes_;
};

// Bytes taken in at a time by the libraries' own reads: LoadText's, and
// the transfer file's unless told otherwise.
inline constexpr std::size_t kInputBlockBytes = BlockSizes::InThisBuild(kLineBlockBytes);

// ForEachFileLine and LoadTextFile on any input.
LineReadResult ForEachLineOf(InputBlocks& input, const std::function<void(const FileLine&)>& onLine,
                             std::size_t blockBytes = kInputBlockBytes);
std::optional<TextFileContent> LoadText(InputBlocks& input);

}  // namespace MyFunc
