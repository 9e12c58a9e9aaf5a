/*
 * Works out the box around what a picture shows of an entity and joins such boxes into the
 * drawing's extent. For a curve the numbers are tested first, and only when they pass is an
 * outline built and measured by BoundsOf. ExtentOf leaves out entities on hidden layers, brings
 * the others into the reference scale and then asks for their boxes, so the limits are tested on
 * the scaled values.
 */
#include "DrawingExtent.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "EntityVisit.h"

namespace JwcRender {

using namespace JwwGaibu;

namespace {

constexpr double kZero = 1e-10;
constexpr double kFarthest = 1e100;

bool Placeable(std::initializer_list<double> values) {
  // A NaN compares false with everything, so a test written as <= turns it away together with
  // infinities and huge values.
  return std::all_of(values.begin(), values.end(),
                     [](double v) { return std::fabs(v) <= kFarthest; });
}

Box BoxAround(std::initializer_list<Point> points) {
  // Starts from the first point, so the list must not be empty; starting from zeros would pull the
  // origin into the box.
  Box box{points.begin()->x, points.begin()->y, points.begin()->x, points.begin()->y};
  for (Point p : points) {
    box.x1 = std::min(box.x1, p.x);
    box.y1 = std::min(box.y1, p.y);
    box.x2 = std::max(box.x2, p.x);
    box.y2 = std::max(box.y2, p.y);
  }
  return box;
}

Box Union(const Box& a, const Box& b) {
  return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

bool CurveDrawable(double cx, double cy, double r, double he, double ka, double sa, double da) {
  return Placeable({cx, cy, r, he, ka, sa, da}) && r > kZero && std::fabs(he) > kZero;
}

std::optional<Box> PointBox(double x, double y) {
  if (!Placeable({x, y})) return std::nullopt;
  return Box{x, y, x, y};
}

}  // namespace

bool LayerFilter::Hides(const TJwwEntAttr& att) const {
  // A group or layer outside 0 to 15 has no slot and counts as shown, which also keeps the index
  // within the 256 entries: group 2, layer 5 is 37, and group 15, layer 15 is 255.
  if (att.LGrp < 0 || att.LGrp > 15 || att.Lay < 0 || att.Lay > 15) return false;
  return hidden[static_cast<std::size_t>(att.LGrp * 16 + att.Lay)];
}

std::optional<Box> BoxOf(const TJwwEntLine& e) {
  if (!Placeable({e.x1, e.y1, e.x2, e.y2})) return std::nullopt;
  return BoxAround({{e.x1, e.y1}, {e.x2, e.y2}});
}

std::optional<Box> BoxOf(const TJwwEntCircle& e) {
  if (!CurveDrawable(e.cx, e.cy, e.cr, 1, 0, 0, 0)) return std::nullopt;
  return BoundsOf(StrokeOfCircle(e));
}

std::optional<Box> BoxOf(const TJwwEntArc& e) {
  if (!CurveDrawable(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.ea)) return std::nullopt;
  return BoundsOf(StrokeOfArc(e));
}

Box BoxOf(const TextFrame& frame) {
  const Point p0 = frame.origin;
  const Point p1{p0.x + frame.along.x * frame.length, p0.y + frame.along.y * frame.length};
  const Point up{frame.Up().x * frame.height, frame.Up().y * frame.height};
  // At a slant any of the four corners can be the outermost one, so all of them take part.
  return BoxAround({p0, p1, {p0.x + up.x, p0.y + up.y}, {p1.x + up.x, p1.y + up.y}});
}

std::optional<Box> BoxOf(const TJwwEntText& e, double layerScale) {
  const std::optional<TextFrame> frame = FrameOf(e, layerScale);
  if (!frame) return std::nullopt;
  return BoxOf(*frame);
}

std::optional<Box> BoxOf(const TJwwEntPnt& e) { return PointBox(e.px, e.py); }

std::optional<Box> BoxOf(const TJwwEntMark& e) {
  // The box is the bare point, but a mark whose bai or ang is out of range must not count towards
  // the extent either.
  if (!Placeable({e.bai, e.ang})) return std::nullopt;
  return PointBox(e.px, e.py);
}

std::optional<Box> BoxOf(const TJwwEntDim& e, double layerScale) {
  const std::optional<Box> line = BoxOf(e.lin);
  const std::optional<Box> text = BoxOf(e.txt, layerScale);
  if (line && text) return Union(*line, *text);
  return line ? line : text;
}

std::optional<Box> BoxOf(const TJwwEntBlk& e) { return PointBox(e.px, e.py); }

std::optional<Box> BoxOf(const TJwwEntSld2& e) {
  if (!Placeable({e.x1, e.y1, e.x2, e.y2})) return std::nullopt;
  return BoxAround({{e.x1, e.y1}, {e.x2, e.y2}});
}

std::optional<Box> BoxOf(const TJwwEntSld3& e) {
  if (!Placeable({e.x1, e.y1, e.x2, e.y2, e.x3, e.y3})) return std::nullopt;
  return BoxAround({{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}});
}

std::optional<Box> BoxOf(const TJwwEntSld4& e) {
  if (!Placeable({e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4})) return std::nullopt;
  return BoxAround({{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}, {e.x4, e.y4}});
}

std::optional<Box> BoxOf(const TJwwEntSldC& e) {
  if (!CurveDrawable(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da)) return std::nullopt;
  const EllipticArc outline = OutlineOfSolid(e);
  const Box curve = BoundsOf(outline);
  // A sector reaches the centre as well; a segment ends at its chord.
  return IsSector(e, outline) ? Union(curve, Box{e.cx, e.cy, e.cx, e.cy}) : curve;
}

std::optional<Box> BoxOfCircumferenceSolid(const TJwwEntSldC& e) {
  if (!CurveDrawable(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da)) return std::nullopt;
  return BoundsOf(OutlineOfCircumferenceSolid(e));
}

std::optional<Box> BoxOf(const TJwwEntSldD& e) {
  // Placeable has to see ri as well, because a NaN there would make the comparison with cr false
  // and so get through.
  if (!CurveDrawable(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da) || !Placeable({e.ri}) ||
      e.ri >= e.cr - kZero) {
    return std::nullopt;
  }
  const EllipticArc outer = OutlineOfRing(e, false);
  const Box box = BoundsOf(outer);
  // The inner curve of a partial ring can reach outside the outer one's box: for a circular ring
  // from 30° to 60° with radii 10 and 5, the outer curve begins 5 to the right of the centre, the
  // inner one 2.5. Without an inner curve a sector takes in its centre, which a full outline
  // encloses already.
  if (HasInnerCurve(e)) return Union(box, BoundsOf(OutlineOfRing(e, true)));
  return outer.IsFull() ? box : Union(box, Box{e.cx, e.cy, e.cx, e.cy});
}

std::optional<Box> ExtentOf(const TJGdata& d, const LayerFilter& filter) {
  return ExtentOf(d, filter, GroupScales(d, filter));
}

std::optional<Box> ExtentOf(const TJGdata& d, const LayerFilter& filter,
                            const GroupScales& scales) {
  std::optional<Box> extent;
  VisitEntities(d, [&](TJwwKind kind, const auto& original) {
    if (filter.Hides(original.att)) return;
    InPicture(scales, original, [&](const auto& e) {
      const std::optional<Box> box = BoxInDrawing(scales, kind, e);
      if (box) extent = extent ? Union(*extent, *box) : *box;
    });
  });
  return extent;
}

}  // namespace JwcRender
