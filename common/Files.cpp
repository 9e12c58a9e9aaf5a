// File, keyboard and memory routines of MyFunc: thin, never-throwing front
// ends to the platform layer, and the replaceable Esc-key probe for tests.
#include <utility>

#include "MyFunc.h"
#include "Platform.h"

namespace MyFunc {

namespace {

// The key-state source; empty means the real keyboard.
std::function<bool()>& EscKeyProbe() {
  static std::function<bool()> probe;
  return probe;
}

}  // namespace

bool FileThere(const std::filesystem::path& name) {
  if (name.empty()) return false;
  return Platform::IsRegularFile(name);
}

void DeleteFileQuiet(const std::filesystem::path& name) {
  if (name.empty()) return;
  Platform::RemoveFile(name);
}

std::filesystem::path ExecutablePath() { return Platform::ExecutablePath(); }

bool EscKeyDown() {
  const auto& probe = EscKeyProbe();
  return probe ? probe() : Platform::EscKeyIsDown();
}

void SetEscKeyProbe(std::function<bool()> probe) { EscKeyProbe() = std::move(probe); }

}  // namespace MyFunc
