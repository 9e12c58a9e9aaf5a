// How the picture draws what the file describes, shared by the SVG and the
// cairo painter: colours, line widths, dash patterns and the sizes of the
// marks that have no size of their own. Lengths are drawing units. Where the
// picture has a size on paper (--dpi), hairlines and dashes have theirs on
// paper; otherwise they are sized in pixels.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "CurveGeometry.h"
#include "GroupScales.h"
#include "JwwGaibu.h"
#include "Primitives.h"

namespace JwcRender {

struct PictureScale {
  double pixel = 1;  // drawing units per pixel
  // Drawing units per paper millimetre, when the picture has a size on paper.
  std::optional<double> unitsPerMillimetre;
};

class PictureStyle {
 public:
  PictureStyle(const GroupScales& groups, PictureScale scale, bool dark, bool hairlines)
      : groups_(groups), scale_(scale), dark_(dark), hairlines_(hairlines) {}

  double Pixel() const { return scale_.pixel; }
  // A line without a width of its own: 0.1 mm on paper, never under a pixel.
  double Hairline() const;
  // A line's stroke width: its width "lw" (hundredths of a millimetre on
  // paper, at its layer group's scale), the hairline where that is thinner.
  double StrokeWidth(const JwwGaibu::TJwwEntAttr& att) const;
  // Whether a line draws at the hairline's width.
  bool IsHairline(const JwwGaibu::TJwwEntAttr& att) const { return StrokeWidth(att) <= Hairline(); }
  // A two-point or circumference solid's band: its width, at least the
  // thinnest band's five pixels.
  double BandWidth(const JwwGaibu::TJwwEntAttr& att) const;
  double ThinnestBand() const;
  // The dash pattern of a line-type code, dash and gap alternating (empty:
  // solid). Its unit is a quarter of a paper millimetre, or a pixel.
  const std::vector<double>& Dashes(int32_t code) const;

  // A line colour code as it shows; a solid's own RGB with `own`. On black
  // the black line colours turn white.
  Rgb Colour(int32_t colourRef, bool own = false) const;
  Rgb LineColour(int32_t code) const;
  Rgb SolidColour(const JwwGaibu::TJwwEntAttr& att, int32_t own) const;

  double PointRadius() const;
  // A mark's cross, of its size factor and turned by its angle: the strokes
  // from point 0 to 1 and from 2 to 3.
  std::array<Point, 4> MarkCross(const JwwGaibu::TJwwEntMark& e) const;
  // A block reference's small square around its insertion point, the only
  // point known of it: its corners counter-clockwise from the lower left.
  std::array<Point, 4> BlockSquare(const JwwGaibu::TJwwEntBlk& e) const;
  // Marks and block squares are stroked in a solid line, whatever their
  // line type.
  static JwwGaibu::TJwwEntAttr SolidLine(const JwwGaibu::TJwwEntAttr& att);

 private:
  double DashUnit() const;

  const GroupScales& groups_;
  PictureScale scale_;
  bool dark_;
  bool hairlines_;
  mutable std::vector<std::vector<double>> dashes_;  // by line type and stretch, made once
};

}  // namespace JwcRender
