// Which entities can be drawn, where they lie, and the extent of a drawing.
#pragma once

#include <array>
#include <optional>
#include <type_traits>

#include "CurveGeometry.h"
#include "GroupScales.h"
#include "JwwGaibu.h"
#include "TextGeometry.h"

namespace JwcRender {

// Layers left out of a picture or an extent, by layer group * 16 + layer.
struct LayerFilter {
  std::array<bool, 256> hidden{};
  bool Hides(const JwwGaibu::TJwwEntAttr& att) const;
};

// The box around an entity's geometry (a text's rectangle at its drawn size,
// a solid's curve without its band width), or nothing when it cannot be
// drawn: a zero or negative radius or flatness, a ring whose inner radius is
// not below its outer, an empty text, or a value beyond ±1e100 (NaN
// included), which no picture could place. Texts and dimensions take the
// scale of their layer group (see TextGeometry.h).
std::optional<Box> BoxOf(const JwwGaibu::TJwwEntLine& e);
std::optional<Box> BoxOf(const JwwGaibu::TJwwEntCircle& e);
std::optional<Box> BoxOf(const JwwGaibu::TJwwEntArc& e);
std::optional<Box> BoxOf(const JwwGaibu::TJwwEntText& e, double layerScale);
std::optional<Box> BoxOf(const JwwGaibu::TJwwEntPnt& e);
std::optional<Box> BoxOf(const JwwGaibu::TJwwEntMark& e);
std::optional<Box> BoxOf(const JwwGaibu::TJwwEntDim& e, double layerScale);
std::optional<Box> BoxOf(const JwwGaibu::TJwwEntBlk& e);
std::optional<Box> BoxOf(const JwwGaibu::TJwwEntSld2& e);
std::optional<Box> BoxOf(const JwwGaibu::TJwwEntSld3& e);
std::optional<Box> BoxOf(const JwwGaibu::TJwwEntSld4& e);
std::optional<Box> BoxOf(const JwwGaibu::TJwwEntSldC& e);  // an "sc" solid
std::optional<Box> BoxOfCircumferenceSolid(const JwwGaibu::TJwwEntSldC& e);
std::optional<Box> BoxOf(const JwwGaibu::TJwwEntSldD& e);

Box BoxOf(const TextFrame& frame);

// BoxOf for any entity of the kind `kind` in the picture's units (texts at
// their group's scale there).
template <typename Entity>
std::optional<Box> BoxInDrawing(const GroupScales& scales, JwwGaibu::TJwwKind kind,
                                const Entity& e) {
  if constexpr (std::is_same_v<Entity, JwwGaibu::TJwwEntSldC>) {
    return kind == JwwGaibu::ykSolidE ? BoxOfCircumferenceSolid(e) : BoxOf(e);
  } else if constexpr (requires { BoxOf(e, 1.0); }) {
    return BoxOf(e, scales.Drawn(e.att));
  } else {
    return BoxOf(e);
  }
}

// The union of the boxes of every drawable entity that the filter shows, in
// the picture's units: every layer group at its size on paper, in the drawing
// units of the reference scale (GroupScales.h); nothing when there is none.
std::optional<Box> ExtentOf(const JwwGaibu::TJGdata& d, const LayerFilter& filter = {});
// The same with the groups' scales known already.
std::optional<Box> ExtentOf(const JwwGaibu::TJGdata& d, const LayerFilter& filter,
                            const GroupScales& scales);

}  // namespace JwcRender
