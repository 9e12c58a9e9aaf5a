// The overwrite in place of a save (see SaveSteps.h).
#include "SaveSteps.h"

#include <string>
#include <vector>

namespace MyFunc::Platform {

SaveResult OverwriteInPlace(InPlaceFile& file, const BlockSource& nextBlock) {
  // Nothing of the old file may change before the new content is complete;
  // the blocks are kept apart, so no copy of the whole is ever made.
  std::vector<std::string> content;
  std::uint64_t bytes = 0;
  WriteBlocks(nextBlock, [&](std::string_view block) {
    content.emplace_back(block);
    bytes += block.size();
    return true;
  });
  if (!file.Grow(bytes)) return {file.Fault()};
  for (const std::string& block : content)
    if (!file.Write(block)) return {file.Fault(), true};
  if (!file.Finish(bytes)) return {file.Fault(), true};
  return {};
}

}  // namespace MyFunc::Platform
