// libFuzzer target for the steps of a save that both platforms share
// (SaveSteps.h): the overwrite in place of a file whose folder takes no
// temporary file, over a file in memory whose calls fail where the input
// says. The input is the new content's blocks (a length byte, then that
// many bytes) after three bytes that choose the failing call: growing,
// writing the n-th block, or finishing.
//
// Checks: no crash or sanitizer report; a failed growth leaves the old
// content whole and says the file is not damaged; a failure after that says
// the file is damaged; a save that succeeds leaves exactly the blocks, in
// order, and the size that Finish was given is theirs.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "SaveSteps.h"

namespace {

using MyFunc::FileFault;
using MyFunc::SaveResult;

// A file in memory whose growth, n-th write or finish fails.
class FileInMemory : public MyFunc::Platform::InPlaceFile {
 public:
  enum class Failing : uint8_t { Nothing, Grow, Write, Finish };

  FileInMemory(std::string old, Failing failing, std::size_t failingWrite, FileFault fault)
      : content_(std::move(old)), failing_(failing), failingWrite_(failingWrite), fault_(fault) {}

  bool Grow(std::uint64_t bytes) override {
    if (failing_ == Failing::Grow) return false;
    if (bytes > content_.size()) content_.resize(static_cast<std::size_t>(bytes), '\0');
    return true;
  }
  bool Write(std::string_view bytes) override {
    if (failing_ == Failing::Write && writes_ == failingWrite_) return false;
    ++writes_;
    content_.replace(written_, bytes.size(), bytes);
    written_ += bytes.size();
    return true;
  }
  bool Finish(std::uint64_t bytes) override {
    if (failing_ == Failing::Finish) return false;
    if (bytes != written_) std::abort();
    content_.resize(static_cast<std::size_t>(bytes));
    return true;
  }
  FileFault Fault() const override { return fault_; }

  const std::string& content() const { return content_; }
  std::size_t writes() const { return writes_; }

 private:
  std::string content_;
  Failing failing_;
  std::size_t failingWrite_;
  FileFault fault_;
  std::size_t written_ = 0;
  std::size_t writes_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const auto failing = static_cast<FileInMemory::Failing>(in.ConsumeIntegralInRange<int>(0, 3));
  const std::size_t failingWrite = in.ConsumeIntegralInRange<std::size_t>(0, 7);
  const FileFault fault = in.ConsumeBool() ? FileFault::NoSpace : FileFault::Failed;
  const std::string old = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<std::size_t>(0, 64));

  // An empty block ends the content, as BlockSource has it.
  std::vector<std::string> blocks;
  while (in.remaining_bytes() > 0) {
    std::string block = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<std::size_t>(1, 64));
    if (block.empty()) break;
    blocks.push_back(std::move(block));
  }
  std::string expected;
  for (const std::string& block : blocks) expected += block;

  std::size_t next = 0;
  const MyFunc::Platform::BlockSource nextBlock = [&]() -> std::string_view {
    return next < blocks.size() ? std::string_view(blocks[next++]) : std::string_view();
  };
  FileInMemory file(old, failing, failingWrite, fault);
  const SaveResult result = MyFunc::Platform::OverwriteInPlace(file, nextBlock);

  const bool writeFails = failing == FileInMemory::Failing::Write && failingWrite < blocks.size();
  if (failing == FileInMemory::Failing::Grow) {
    if (result || result.damaged || result.fault != fault || file.content() != old) std::abort();
  } else if (writeFails || failing == FileInMemory::Failing::Finish) {
    if (result || !result.damaged || result.fault != fault) std::abort();
  } else if (!result || result.damaged || file.content() != expected ||
             file.writes() != blocks.size()) {
    std::abort();
  }
  return 0;
}
