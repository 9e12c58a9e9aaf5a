// The seam through which tests hold the Esc key down: a replacement for the
// keyboard's state that EscKeyDown reports. Private to MyFunc and its tests;
// never installed.
#pragma once

#include <functional>

namespace MyFunc {

// Replaces the key state; an empty function restores the real one.
void SetEscKeyProbe(std::function<bool()> probe);

}  // namespace MyFunc
