// The steps of a save that both platform layers share, over the few file
// calls that each of them supplies: the loop over the blocks of the new
// content and the temporary file's clean-up.
#pragma once

#include <filesystem>
#include <string_view>
#include <utility>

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
  explicit RemovedUnlessKept(std::filesystem::path name) : name_(std::move(name)) {}
  RemovedUnlessKept(const RemovedUnlessKept&) = delete;
  RemovedUnlessKept& operator=(const RemovedUnlessKept&) = delete;
  ~RemovedUnlessKept() {
    if (!kept_) RemoveFile(name_);
  }
  void Keep() { kept_ = true; }

 private:
  std::filesystem::path name_;
  bool kept_ = false;
};

}  // namespace MyFunc::Platform
