// File routines of MyFunc: thin, never-throwing front ends to the platform
// layer.
#include "MyFunc.h"
#include "Platform.h"

namespace MyFunc {

bool FileThere(const std::filesystem::path& name) {
  if (name.empty()) return false;
  return Platform::IsRegularFile(name);
}

void DeleteFileQuiet(const std::filesystem::path& name) {
  if (name.empty()) return;
  Platform::RemoveFile(name);
}

std::optional<std::uintmax_t> FileBytes(const std::filesystem::path& name) {
  if (name.empty()) return std::nullopt;
  return Platform::RegularFileBytes(name);
}

std::filesystem::path ExecutablePath() { return Platform::ExecutablePath(); }

}  // namespace MyFunc
