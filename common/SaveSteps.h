// The steps of a save that both platform layers share, over the few file
// calls that each of them supplies: the loop over the blocks of the new
// content, the temporary file's clean-up, and the overwrite in place for a
// file whose folder takes no temporary file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "Platform.h"

namespace MyFunc::Platform {

// Hands every block of the new content to `writeAll`, which writes all of
// its bytes or returns false; false as soon as one write fails.
template <typename WriteAll>
bool WriteBlocks(const BlockSource& nextBlock, WriteAll&& writeAll) {
  for (std::string_view block = nextBlock(); !block.empty(); block = nextBlock())
    if (!writeAll(block)) return false;
  return true;
}

// The temporary file of a save, removed unless the save kept it (under the
// target's name): after a failed write, and after an exception.
class RemovedUnlessKept {
 public:
  // Refers to the caller's name, which outlives it: taking it allocates
  // nothing, so nothing can fail between creating the file and guarding it.
  explicit RemovedUnlessKept(const std::filesystem::path& name) : name_(name) {}
  RemovedUnlessKept(const RemovedUnlessKept&) = delete;
  RemovedUnlessKept& operator=(const RemovedUnlessKept&) = delete;
  ~RemovedUnlessKept() {
    if (!kept_) RemoveFile(name_);
  }
  void Keep() { kept_ = true; }

 private:
  const std::filesystem::path& name_;
  bool kept_ = false;
};

// An existing file opened for writing in place, its content not yet
// touched: the calls that each platform supplies to OverwriteInPlace.
class InPlaceFile {
 public:
  virtual ~InPlaceFile() = default;
  // Makes the file at least `bytes` long, with the room for them taken on
  // the disk where the file system can reserve it. On failure the file's
  // content and size are as they were.
  virtual bool Grow(std::uint64_t bytes) = 0;
  // Writes all of `bytes` after what the earlier calls wrote, from the
  // file's start.
  virtual bool Write(std::string_view bytes) = 0;
  // Ends the file after `bytes`, flushes it to the disk and closes it.
  virtual bool Finish(std::uint64_t bytes) = 0;
  // Why the last call that failed failed.
  virtual FileFault Fault() const = 0;
};

// Replaces the content of `file` with the blocks of `nextBlock`, for a
// target whose folder takes no temporary file. The whole content is taken
// into memory first (memory that runs out throws, with the file untouched),
// and the room for it is taken before the first byte is overwritten, so a
// full disk leaves the old file as it was. A write that fails after that
// leaves the file neither old nor new: the result says it is damaged.
SaveResult OverwriteInPlace(InPlaceFile& file, const BlockSource& nextBlock);

}  // namespace MyFunc::Platform
