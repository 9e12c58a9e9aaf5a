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

class GroupScales {
 public:
  GroupScales() {
    factor_.fill(1);
    drawn_.fill(1);
  }
  GroupScales(const JwwGaibu::TJGdata& d, const LayerFilter& filter);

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

// The entity with its coordinates and lengths multiplied by `factor`.
JwwGaibu::TJwwEntLine Scaled(const JwwGaibu::TJwwEntLine& e, double factor);
JwwGaibu::TJwwEntCircle Scaled(const JwwGaibu::TJwwEntCircle& e, double factor);
JwwGaibu::TJwwEntArc Scaled(const JwwGaibu::TJwwEntArc& e, double factor);
JwwGaibu::TJwwEntText Scaled(const JwwGaibu::TJwwEntText& e, double factor);
JwwGaibu::TJwwEntPnt Scaled(const JwwGaibu::TJwwEntPnt& e, double factor);
JwwGaibu::TJwwEntMark Scaled(const JwwGaibu::TJwwEntMark& e, double factor);
JwwGaibu::TJwwEntDim Scaled(const JwwGaibu::TJwwEntDim& e, double factor);
JwwGaibu::TJwwEntBlk Scaled(const JwwGaibu::TJwwEntBlk& e, double factor);
JwwGaibu::TJwwEntSld2 Scaled(const JwwGaibu::TJwwEntSld2& e, double factor);
JwwGaibu::TJwwEntSld3 Scaled(const JwwGaibu::TJwwEntSld3& e, double factor);
JwwGaibu::TJwwEntSld4 Scaled(const JwwGaibu::TJwwEntSld4& e, double factor);
JwwGaibu::TJwwEntSldC Scaled(const JwwGaibu::TJwwEntSldC& e, double factor);
JwwGaibu::TJwwEntSldD Scaled(const JwwGaibu::TJwwEntSldD& e, double factor);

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
