// The Esc key of MyFunc: the keyboard's state through the platform layer, or
// a probe that tests put in its place.
#include <functional>
#include <utility>

#include "EscKeyProbe.h"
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

bool EscKeyDown() {
  const auto& probe = EscKeyProbe();
  return probe ? probe() : Platform::EscKeyIsDown();
}

void SetEscKeyProbe(std::function<bool()> probe) { EscKeyProbe() = std::move(probe); }

}  // namespace MyFunc
