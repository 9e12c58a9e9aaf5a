/*
 * Fills the tables that bring each layer group to the picture's reference scale.
 */
#include "GroupScales.h"

#include <algorithm>
#include <cmath>

#include "Paper.h"

namespace JwcRender {

using namespace JwwGaibu;

GroupScales::GroupScales(const TJGdata& d, const LayerFilter& filter)
    : GroupScales(d, PaperScaleOf(d, filter)) {}

GroupScales::GroupScales(const TJGdata& d, const PaperScale& paper) {
  reference_ = paper.scale;
  for (std::size_t g = 0; g < factor_.size(); ++g) {
    const double scale = std::fabs(d.LGrpScale[g]);
    const bool usable = UsableScale(reference_) && UsableScale(scale);
    // With reference 100, a group at 1:50 gets the factor 2: its 500 units, 10 mm on paper, become
    // 1000.
    factor_[g] = usable ? reference_ / scale : 1;
    drawn_[g] = usable ? reference_ : d.LGrpScale[g];
  }
  // Comes after the loop, which must still see the unusable reference to leave every factor at 1.
  if (!UsableScale(reference_)) reference_ = 1;
}

GroupScales GroupScales::AtOwnScales(const TJGdata& d) {
  GroupScales own;
  for (std::size_t g = 0; g < own.drawn_.size(); ++g) {
    const double scale = std::fabs(d.LGrpScale[g]);
    own.drawn_[g] = UsableScale(scale) ? scale : d.LGrpScale[g];
  }
  return own;
}

std::size_t GroupScales::Group(const TJwwEntAttr& att) {
  return static_cast<std::size_t>(std::clamp(att.LGrp, 0, 15));
}

}  // namespace JwcRender
