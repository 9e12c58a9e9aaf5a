// The layers named by --hide and --only: "G" names a layer group, "G:L" one
// layer of it, each by its number (one hexadecimal digit, 0 to f) or by the
// name the transfer file gives it ("lgn" and "lyn" lines).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "DrawingExtent.h"
#include "JwwGaibu.h"

namespace JwcRender {

struct LayerChoice {
  bool only = false;  // --only: everything else is hidden
  std::string name;   // "G" or "G:L"
};

// The layers the choices leave out of the picture: with any --only, all but
// the layers they name, then whatever --hide names. Returns the first name
// the drawing does not have, and changes nothing, when there is one.
std::optional<std::string> ChooseLayers(const JwwGaibu::TJGdata& d,
                                        const std::vector<LayerChoice>& choices,
                                        LayerFilter& filter);

}  // namespace JwcRender
