/*
 * Turns an entity's attributes and the picture's scale into widths, dash patterns, colours and the
 * corner points of marks. Hairlines and dashes follow paper millimetres where the scale has them;
 * points, marks, block squares and the thinnest band are sized in pixels in either case. Line
 * widths rest on Hairline as their lower limit, band widths on ThinnestBand. Only the dash cache
 * changes after construction, so the methods can be called in any order.
 */
#include "PictureStyle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace JwcRender {

using namespace JwwGaibu;

namespace {

constexpr double kHairlineMillimetres = 0.1;
constexpr double kDashUnitMillimetres = 0.25;
constexpr double kPointRadiusPixels = 1.5;
constexpr double kMarkArmPixels = 4;
constexpr double kBlockHalfPixels = 3;
constexpr double kThinnestBandPixels = 5;

// Dash patterns of the line types 1 to 9 in dash units (empty: solid).
constexpr std::array<std::array<double, 6>, 10> kDashUnits{{
    {},                   // unused
    {},                   // 1 solid
    {3, 3},               // 2 dotted
    {8, 3},               // 3 dashed
    {1, 2},               // 4 fine dots
    {14, 3, 2, 3},        // 5 chain
    {22, 3, 2, 3},        // 6 long chain
    {14, 3, 2, 3, 2, 3},  // 7 two-dot chain
    {22, 3, 2, 3, 2, 3},  // 8 long two-dot chain
    {1, 4},               // 9 sparse dots
}};

// Line-type codes 11 to 19 stand for the types 1 to 9 once more, codes 31 to
// 39 for them at twice the length. Anything else is solid.
struct DashStyle {
  int type = 1;
  int stretch = 1;
};

DashStyle DashOf(int32_t code) {
  if (code >= 1 && code <= 9) return {code, 1};
  if (code >= 11 && code <= 19) return {code - 10, 1};
  if (code >= 31 && code <= 39) return {code - 30, 2};
  return {};
}

}  // namespace

double PictureStyle::Hairline() const {
  if (!scale_.unitsPerMillimetre) return scale_.pixel;
  // At 100 units to the millimetre and 20 units to the pixel, 0.1 mm gives 10 units, so the
  // pixel's 20 wins.
  return std::max(kHairlineMillimetres * *scale_.unitsPerMillimetre, scale_.pixel);
}

double PictureStyle::DashUnit() const {
  if (!scale_.unitsPerMillimetre) return scale_.pixel;
  return kDashUnitMillimetres * *scale_.unitsPerMillimetre;
}

double PictureStyle::StrokeWidth(const TJwwEntAttr& att) const {
  if (hairlines_) return Hairline();
  // A width of 50 is 0.5 mm; at a group scale of 100 it draws 50 units wide. The absolute value
  // keeps a negative scale from giving a negative width.
  return std::max(att.Wid / 100.0 * std::fabs(groups_.Drawn(att)), Hairline());
}

double PictureStyle::BandWidth(const TJwwEntAttr& att) const {
  // The hairlines option has no say here: a band keeps its own width even when lines lose theirs.
  return std::max(att.Wid / 100.0 * std::fabs(groups_.Drawn(att)), ThinnestBand());
}

double PictureStyle::ThinnestBand() const { return kThinnestBandPixels * scale_.pixel; }

const std::vector<double>& PictureStyle::Dashes(int32_t code) const {
  const DashStyle style = DashOf(code);
  // Each type has two neighbouring slots, plain and stretched: code 33 is type 3 at stretch 2,
  // slot 7.
  const std::size_t index = static_cast<std::size_t>(style.type * 2 + style.stretch - 1);
  // Sized once and never again, because callers keep the address of a pattern: a Pen points to it,
  // and the SVG writer looks up its dash text by it.
  if (dashes_.empty()) dashes_.resize(kDashUnits.size() * 2 + 2);
  std::vector<double>& dash = dashes_[index];
  if (dash.empty()) {
    for (double part : kDashUnits[static_cast<std::size_t>(style.type)]) {
      // Shorter rows are filled up with zeros, so the first zero ends the pattern.
      if (part == 0) break;
      dash.push_back(part * style.stretch * DashUnit());
    }
  }
  return dash;
}

// 0xFF8000 gives red 0, green 128, blue 255. The test for black ignores the top byte.
Rgb PictureStyle::Colour(int32_t colourRef, bool own) const {
  // Colour values hold red in the low byte, then green, then blue.
  if (dark_ && !own && (colourRef & 0xFFFFFF) == 0) colourRef = 0xFFFFFF;
  return {static_cast<uint8_t>(colourRef & 0xFF), static_cast<uint8_t>((colourRef >> 8) & 0xFF),
          static_cast<uint8_t>((colourRef >> 16) & 0xFF)};
}

Rgb PictureStyle::LineColour(int32_t code) const { return Colour(TJGdata::GetColorDisp(code)); }

Rgb PictureStyle::SolidColour(const TJwwEntAttr& att, int32_t own) const {
  if (att.Col == kSolidOwnColour) return Colour(own, true);
  return LineColour(att.Col);
}

double PictureStyle::PointRadius() const { return kPointRadiusPixels * scale_.pixel; }

std::array<Point, 4> PictureStyle::MarkCross(const TJwwEntMark& e) const {
  // A size factor of practically zero counts as 1, so that the mark does not shrink to nothing.
  const double arm =
      kMarkArmPixels * scale_.pixel * (std::fabs(e.bai) > 1e-10 ? std::fabs(e.bai) : 1);
  const double a = e.ang * std::numbers::pi / 180.0;
  const Point u{arm * std::cos(a), arm * std::sin(a)};
  // The second stroke is the first turned by a right angle: at angle 0 with an arm of 4 they run
  // from px - 4 to px + 4 and from py - 4 to py + 4.
  return {{{e.px - u.x, e.py - u.y},
           {e.px + u.x, e.py + u.y},
           {e.px + u.y, e.py - u.x},
           {e.px - u.y, e.py + u.x}}};
}

std::array<Point, 4> PictureStyle::BlockSquare(const TJwwEntBlk& e) const {
  const double h = kBlockHalfPixels * scale_.pixel;
  return {{{e.px - h, e.py - h}, {e.px + h, e.py - h}, {e.px + h, e.py + h}, {e.px - h, e.py + h}}};
}

TJwwEntAttr PictureStyle::SolidLine(const TJwwEntAttr& att) {
  TJwwEntAttr solid = att;
  solid.Ltp = 1;
  return solid;
}

}  // namespace JwcRender
