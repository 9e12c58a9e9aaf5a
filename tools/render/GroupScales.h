// Every layer group at its own scale on the paper: a point x of a group at
// 1:S lies x / S millimetres from the sheet's centre. A picture speaks the
// drawing units of one reference scale, 1:R (the scale the shown layer groups
// share, else the current layer group's; see Paper.h), so that a group at
// 1:S has its coordinates multiplied by R / S. Groups of the reference scale,
// and every group of a file without scales, stay as they are; so does a
// group whose scale gives paper no size (0, not a number).
#pragma once

#include <array>

#include "JwwGaibu.h"

namespace JwcRender {

struct LayerFilter;
struct PaperScale;

class GroupScales {
 public:
  GroupScales() {
    factor_.fill(1);
    drawn_.fill(1);
  }
  GroupScales(const JwwGaibu::TJGdata& d, const LayerFilter& filter);
  // The same from the shown groups' scale, when it is known already.
  GroupScales(const JwwGaibu::TJGdata& d, const PaperScale& paper);

  // Every group at its own scale, none multiplied: the picture's units of
  // groups that share one scale.
  static GroupScales AtOwnScales(const JwwGaibu::TJGdata& d);

  // The picture's drawing units per paper millimetre.
  double Reference() const { return reference_; }
  // What the entity's coordinates are multiplied by.
  double Factor(const JwwGaibu::TJwwEntAttr& att) const { return factor_[Group(att)]; }
  // The scale at which the entity's paper sizes (line widths, texts) are
  // drawn in the picture's units.
  double Drawn(const JwwGaibu::TJwwEntAttr& att) const { return drawn_[Group(att)]; }

 private:
  static std::size_t Group(const JwwGaibu::TJwwEntAttr& att);

  double reference_ = 1;
  std::array<double, 16> factor_{};
  std::array<double, 16> drawn_{};
};

// The entity with its coordinates and lengths multiplied by `factor`: its
// points (x1, y1) to (x4, y4), (cx, cy) and (px, py), its radii cr and ri,
// and a dimension's line and value. Angles, flatness, a mark's size factor
// and a text's sizes on paper stay as they are.
template <typename Entity>
Entity Scaled(const Entity& e, double factor) {
  Entity s = e;
  const auto multiply = [factor](auto&... lengths) { ((lengths *= factor), ...); };
  if constexpr (requires { e.x2; }) multiply(s.x1, s.y1, s.x2, s.y2);
  if constexpr (requires { e.x3; }) multiply(s.x3, s.y3);
  if constexpr (requires { e.x4; }) multiply(s.x4, s.y4);
  if constexpr (requires { e.cr; }) multiply(s.cx, s.cy, s.cr);
  if constexpr (requires { e.ri; }) multiply(s.ri);
  if constexpr (requires { e.px; }) multiply(s.px, s.py);
  if constexpr (requires { e.lin; }) {
    s.lin = Scaled(e.lin, factor);
    s.txt = Scaled(e.txt, factor);
  }
  return s;
}

// Hands the entity to `use` in the picture's units: as it is where its group
// is not multiplied, else a scaled copy.
template <typename Entity, typename Use>
void InPicture(const GroupScales& scales, const Entity& e, Use&& use) {
  const double factor = scales.Factor(e.att);
  if (factor == 1) {
    use(e);
  } else {
    use(Scaled(e, factor));
  }
}

}  // namespace JwcRender
