#include "GroupScales.h"

#include <algorithm>
#include <cmath>

#include "Paper.h"

namespace JwcRender {

using namespace JwwGaibu;

GroupScales::GroupScales(const TJGdata& d, const LayerFilter& filter) {
  reference_ = PaperScaleOf(d, filter).scale;
  for (std::size_t g = 0; g < factor_.size(); ++g) {
    const double scale = std::fabs(d.LGrpScale[g]);
    const bool usable = UsableScale(reference_) && UsableScale(scale);
    factor_[g] = usable ? reference_ / scale : 1;
    drawn_[g] = usable ? reference_ : d.LGrpScale[g];
  }
  if (!UsableScale(reference_)) reference_ = 1;
}

std::size_t GroupScales::Group(const TJwwEntAttr& att) {
  return static_cast<std::size_t>(std::clamp(att.LGrp, 0, 15));
}

TJwwEntLine Scaled(const TJwwEntLine& e, double k) {
  TJwwEntLine s = e;
  s.x1 *= k, s.y1 *= k, s.x2 *= k, s.y2 *= k;
  return s;
}

TJwwEntCircle Scaled(const TJwwEntCircle& e, double k) {
  TJwwEntCircle s = e;
  s.cx *= k, s.cy *= k, s.cr *= k;
  return s;
}

TJwwEntArc Scaled(const TJwwEntArc& e, double k) {
  TJwwEntArc s = e;
  s.cx *= k, s.cy *= k, s.cr *= k;
  return s;
}

TJwwEntText Scaled(const TJwwEntText& e, double k) {
  TJwwEntText s = e;
  s.x1 *= k, s.y1 *= k, s.x2 *= k, s.y2 *= k;
  return s;
}

TJwwEntPnt Scaled(const TJwwEntPnt& e, double k) {
  TJwwEntPnt s = e;
  s.px *= k, s.py *= k;
  return s;
}

TJwwEntMark Scaled(const TJwwEntMark& e, double k) {
  TJwwEntMark s = e;
  s.px *= k, s.py *= k;
  return s;
}

TJwwEntDim Scaled(const TJwwEntDim& e, double k) {
  TJwwEntDim s = e;
  s.lin = Scaled(e.lin, k);
  s.txt = Scaled(e.txt, k);
  return s;
}

TJwwEntBlk Scaled(const TJwwEntBlk& e, double k) {
  TJwwEntBlk s = e;
  s.px *= k, s.py *= k;
  return s;
}

TJwwEntSld2 Scaled(const TJwwEntSld2& e, double k) {
  TJwwEntSld2 s = e;
  s.x1 *= k, s.y1 *= k, s.x2 *= k, s.y2 *= k;
  return s;
}

TJwwEntSld3 Scaled(const TJwwEntSld3& e, double k) {
  TJwwEntSld3 s = e;
  s.x1 *= k, s.y1 *= k, s.x2 *= k, s.y2 *= k, s.x3 *= k, s.y3 *= k;
  return s;
}

TJwwEntSld4 Scaled(const TJwwEntSld4& e, double k) {
  TJwwEntSld4 s = e;
  s.x1 *= k, s.y1 *= k, s.x2 *= k, s.y2 *= k, s.x3 *= k, s.y3 *= k, s.x4 *= k, s.y4 *= k;
  return s;
}

TJwwEntSldC Scaled(const TJwwEntSldC& e, double k) {
  TJwwEntSldC s = e;
  s.cx *= k, s.cy *= k, s.cr *= k;
  return s;
}

TJwwEntSldD Scaled(const TJwwEntSldD& e, double k) {
  TJwwEntSldD s = e;
  s.cx *= k, s.cy *= k, s.cr *= k, s.ri *= k;
  return s;
}

}  // namespace JwcRender
