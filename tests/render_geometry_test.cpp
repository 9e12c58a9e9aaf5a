// The renderer's curve model: where arcs and solids lie, their boxes, and
// that the outline of a circumference solid and the curve the conversion
// makes of it cover the same ground.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "ArcOutline.h"
#include "ArcSolidConversion.h"
#include "CurveGeometry.h"
#include "CurveSampling.h"
#include "DrawingExtent.h"
#include "JwwGaibu.h"

namespace {

using namespace JwwGaibu;
using JwcRender::Box;
using JwcRender::EllipticArc;
using JwcRender::Point;
constexpr double kPi = std::numbers::pi;

void ExpectPoint(Point p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

TJwwEntArc Arc(double sa, double ea, double he = 1, double ka = 0) {
  TJwwEntArc a;
  a.cx = 10;
  a.cy = 20;
  a.cr = 5;
  a.sa = sa;
  a.ea = ea;
  a.he = he;
  a.ka = ka;
  return a;
}

TEST(CurveModel, ArcRunsCounterClockwiseFromStartToEnd) {
  struct Row {
    double sa, ea, startX, startY, endX, endY, sweepDegrees;
  };
  const std::vector<Row> rows{
      {0, 90, 15, 20, 10, 25, 90},
      {300, 60, 12.5, 20 - 5 * std::sqrt(3) / 2, 12.5, 20 + 5 * std::sqrt(3) / 2, 120},
      {90, 0, 10, 25, 15, 20, 270},  // end below start: round the far side
      {-30, 30, 10 + 5 * std::sqrt(3) / 2, 17.5, 10 + 5 * std::sqrt(3) / 2, 22.5, 60},
      {0, 360, 15, 20, 15, 20, 360},  // a whole turn
      {45, 45, 10 + 5 / std::sqrt(2), 20 + 5 / std::sqrt(2), 10 + 5 / std::sqrt(2),
       20 + 5 / std::sqrt(2), 360},                  // end on the start: the whole ellipse
      {0, 360.00000000000006, 15, 20, 15, 20, 360},  // a whole turn written with 15 digits
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.sa) + " to " + std::to_string(r.ea));
    const EllipticArc arc = JwcRender::StrokeOfArc(Arc(r.sa, r.ea));
    ExpectPoint(arc.Start(), r.startX, r.startY);
    ExpectPoint(arc.End(), r.endX, r.endY);
    EXPECT_NEAR(arc.sweep, r.sweepDegrees * kPi / 180, 1e-12);
  }
}

TEST(CurveModel, SolidSpansRunFromTheLowerAngle) {
  struct Row {
    double sa, da;
    int32_t fl;
    double startX, startY, endX, endY, sweep;
  };
  const std::vector<Row> rows{
      {0, kPi / 2, 0, 15, 20, 10, 25, kPi / 2},
      {kPi / 2, -kPi / 2, 0, 15, 20, 10, 25, kPi / 2},  // clockwise: the same quarter
      {kPi, -3 * kPi, 0, 5, 20, 5, 20, 2 * kPi},        // more than a turn: the whole turn
      {kPi, kPi / 2, 100, 5, 20, 5, 20, 2 * kPi},       // code 100: the whole ellipse
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.sa) + " over " + std::to_string(r.da));
    TJwwEntSldC solid;
    solid.cx = 10;
    solid.cy = 20;
    solid.cr = 5;
    solid.he = 1;
    solid.sa = r.sa;
    solid.da = r.da;
    solid.fl = r.fl;
    const EllipticArc arc = JwcRender::OutlineOfSolid(solid);
    ExpectPoint(arc.Start(), r.startX, r.startY);
    ExpectPoint(arc.End(), r.endX, r.endY);
    EXPECT_NEAR(arc.sweep, r.sweep, 1e-12);
  }
}

TEST(CurveModel, FlatnessShortensTheOwnYAxisAndTiltTurnsIt) {
  // Flatness 0.5 and tilt 90°: the own x axis points up, the own y axis left.
  const EllipticArc arc = JwcRender::StrokeOfArc(Arc(0, 90, 0.5, 90));
  ExpectPoint(arc.Start(), 10, 25);
  ExpectPoint(arc.End(), 7.5, 20);
}

TEST(CurveModel, BoxesHoldTheCurveAndNoMore) {
  struct Row {
    const char* name;
    TJwwEntArc arc;
    Box box;
  };
  const double s = 5 / std::sqrt(2);
  const std::vector<Row> rows{
      {"quarter", Arc(0, 90), {10, 20, 15, 25}},
      {"through 0", Arc(300, 60), {12.5, 20 - 5 * std::sqrt(3) / 2, 15, 20 + 5 * std::sqrt(3) / 2}},
      {"far side", Arc(90, 0), {5, 15, 15, 25}},
      {"whole flat ellipse", Arc(0, 360, 0.5), {5, 17.5, 15, 22.5}},
      {"tilted 45", Arc(0, 360, 1, 45), {5, 15, 15, 25}},
      {"tilted flat quarter",
       Arc(0, 90, 0.5, 45),
       {10 - s / 2, 20 + s / 2, 10 + s, 20 + s * std::sqrt(1.25)}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const Box b = JwcRender::BoundsOf(JwcRender::StrokeOfArc(r.arc));
    EXPECT_NEAR(b.x1, r.box.x1, 1e-9);
    EXPECT_NEAR(b.y1, r.box.y1, 1e-9);
    EXPECT_NEAR(b.x2, r.box.x2, 1e-9);
    EXPECT_NEAR(b.y2, r.box.y2, 1e-9);
  }
}

// The extent holds what is drawn: an "sc" sector reaches its centre, a
// segment (code 5) lies between its arc and its chord only.
TEST(CurveModel, TheExtentOfAnScSolidReachesItsCentreOnlyAsASector) {
  struct Row {
    const char* name;
    int32_t code;
    double bottom;
  };
  const double chord = 20 + 5 / std::sqrt(2);  // the quarter from 45 to 135 degrees
  for (const Row& r : {Row{"sector", 0, 20}, Row{"segment", 5, chord}}) {
    SCOPED_TRACE(r.name);
    TJGdata d;
    d.A_SolidC(10, 20, 5, 1, 0, kPi / 4, kPi / 2, r.code);
    ASSERT_EQ(d.EntSldCN, 1);
    const std::optional<Box> extent = JwcRender::ExtentOf(d);
    ASSERT_TRUE(extent);
    EXPECT_NEAR(extent->y1, r.bottom, 1e-9);
    EXPECT_NEAR(extent->y2, 25, 1e-9);
    EXPECT_NEAR(extent->x1, 10 - 5 / std::sqrt(2), 1e-9);
    EXPECT_NEAR(extent->x2, 10 + 5 / std::sqrt(2), 1e-9);
  }
}

TEST(CurveModel, WhatCannotBeDrawnHasNoBox) {
  TJwwEntCircle circle;
  circle.cr = 0;
  EXPECT_FALSE(JwcRender::BoxOf(circle));
  circle.cr = -5;
  EXPECT_FALSE(JwcRender::BoxOf(circle));
  EXPECT_FALSE(JwcRender::BoxOf(Arc(0, 90, 0)));
  EXPECT_FALSE(JwcRender::BoxOf(Arc(0, std::nan(""))));
  TJwwEntLine line;
  line.x2 = 1e300;
  EXPECT_FALSE(JwcRender::BoxOf(line));
  TJwwEntSldD ring;
  ring.cr = 5;
  ring.he = 1;
  ring.ri = 5;
  EXPECT_FALSE(JwcRender::BoxOf(ring));
  TJwwEntText text;
  text.mh = 3;
  text.st = u" \u3000\t";
  EXPECT_FALSE(JwcRender::BoxOf(text, 1));
}

// One circumference solid through the conversion: the renderer's outline of
// the solid and its stroke of the converted curve, sampled, and the same two
// curves as the conversion's own geometric test models them.
struct Converted {
  std::vector<Point> solid;
  std::vector<Point> curve;
  ArcOutline::Outline solidModel;
  ArcOutline::Outline curveModel;
};

ArcOutline::Outline ModelOfCurve(const TJGdata& d, int32_t i) {
  const TJwwEntNo e = d.EntNo[static_cast<std::size_t>(i)];
  const auto no = static_cast<std::size_t>(e.no);
  if (e.yn == ykArc) return ArcOutline::OfArc(d.EntArc[no]);
  const TJwwEntCircle& circle = d.EntCirc[no];
  return {circle.cx, circle.cy, circle.cr, 1, 0, 0, ArcOutline::kFullTurn};
}

// Whether every sampled point lies on the modelled curve.
bool AllOn(const std::vector<Point>& points, const ArcOutline::Outline& model) {
  for (Point p : points)
    if (!ArcOutline::Contains(model, {p.x, p.y}, 1e-6)) return false;
  return !points.empty();
}

Converted Convert(double he, double ka, double sa, double da, int32_t fl) {
  TJGdata d;
  d.A_SolidD(3, -4, 10, he, ka, sa, da, fl);
  EXPECT_EQ(d.EntSldEN, 1);
  Converted c{CurveSampling::SampleSolid(d, 0), {}, ArcOutline::OfSolid(d.EntSldE[0]), {}};
  if (fl == 100 && he == 1) c.solidModel.sweep = ArcOutline::kFullTurn;
  Se2arc::ConvertCircumferenceSolids(d);
  c.curve = CurveSampling::SampleCurve(d, d.EntN - 1);
  c.curveModel = ModelOfCurve(d, d.EntN - 1);
  return c;
}

// The renderer's two curves coincide with each other and with the shared
// model of the solid and of the converted curve.
void ExpectCoincide(const Converted& c) {
  EXPECT_LT(CurveSampling::Gap(c.solid, c.curve), 1e-3);
  EXPECT_TRUE(AllOn(c.solid, c.solidModel)) << "the drawn solid leaves its outline";
  EXPECT_TRUE(AllOn(c.curve, c.curveModel)) << "the drawn curve leaves the converted curve";
}

TEST(CurveModel, SolidOutlineAndConvertedCurveCoincide) {
  struct Span {
    double sa, da;
  };
  const std::vector<Span> spans{
      {0, kPi / 3},        {kPi / 6, kPi / 3},  {kPi / 6, -kPi / 3},
      {kPi / 2, -kPi / 2}, {kPi / 3, -kPi / 6}, {-kPi / 4, kPi},
      {-kPi / 4, -kPi},    {kPi, 3 * kPi / 2},  {kPi, -3 * kPi / 2},
      {0.5, 2 * kPi},      {0.5, -2 * kPi},     {1.0471975511966, 1.0471975511966},
  };
  for (double he : {1.0, 0.5}) {
    for (double ka : {0.0, kPi / 6}) {
      for (const Span& s : spans) {
        SCOPED_TRACE("flatness " + std::to_string(he) + ", tilt " + std::to_string(ka) +
                     ", start " + std::to_string(s.sa) + ", span " + std::to_string(s.da));
        ExpectCoincide(Convert(he, ka, s.sa, s.da, 0));
      }
    }
  }
}

// Code 100 is a whole circle only with flatness 1; with another flatness the
// conversion makes an arc over the solid's span, and that is what is drawn.
TEST(CurveModel, CodeHundredSolidAndItsConvertedCurveCoincide) {
  for (double he : {1.0, 0.5}) {
    for (double ka : {0.0, kPi / 6}) {
      for (double da : {2 * kPi, kPi / 3, -kPi / 2}) {
        SCOPED_TRACE("flatness " + std::to_string(he) + ", tilt " + std::to_string(ka) + ", span " +
                     std::to_string(da));
        ExpectCoincide(Convert(he, ka, 0.3, da, 100));
      }
    }
  }
}

TEST(CurveModel, GapTellsDifferentGroundApart) {
  // The measure itself: the complement of an arc, or a shorter arc, is far.
  const auto sample = [](double sa, double ea) {
    return CurveSampling::Sample(JwcRender::StrokeOfArc(Arc(sa, ea)));
  };
  EXPECT_LT(CurveSampling::Gap(sample(0, 90), sample(0, 90)), 1e-9);
  EXPECT_GT(CurveSampling::Gap(sample(0, 90), sample(90, 0)), 1);
  EXPECT_GT(CurveSampling::Gap(sample(0, 90), sample(0, 80)), 0.5);
  EXPECT_LT(CurveSampling::Gap(sample(0, 360), sample(200, 200)), 1e-3);
}

}  // namespace
