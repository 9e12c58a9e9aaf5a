// The converted arc is the solid's own curve: for solids of every start and
// span sign, spans up to a full turn, round and flattened, level and tilted,
// the points of the arc lie on the solid's outline and the solid's points on
// the arc, so both cover the same angular range.
#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "ArcOutline.h"
#include "ArcSolidConversion.h"
#include "JwwGaibu.h"
#include "ListGrowth.h"

namespace {

using JwwGaibu::TJGdata;
using JwwGaibu::TJwwEntSldC;

constexpr double kPi = std::numbers::pi;

TJwwEntSldC ArcSolid(double sa, double da, double he, double ka) {
  TJwwEntSldC s;
  s.cx = 10;
  s.cy = -20;
  s.cr = 7;
  s.he = he;
  s.ka = ka;
  s.sa = sa;
  s.da = da;
  s.fl = 0;  // an arc, whatever the flatness
  return s;
}

JwwGaibu::TJwwEntArc Converted(const TJwwEntSldC& solid) {
  TJGdata jg;
  jg.SetEntNo(JwwGaibu::ykSolidE, 0);
  JwwGaibu::AddByGrowthRule(jg.EntSldE, jg.EntSldEN) = solid;
  Se2arc::ConvertCircumferenceSolids(jg);
  EXPECT_EQ(jg.EntArcN, 1);
  return jg.EntArc.at(0);
}

TEST(ArcConversionGeometry, ArcCoversTheSolidsOutlineExactly) {
  const double starts[] = {0, kPi / 6, kPi / 2, -kPi / 2, 5 * kPi / 4, -3 * kPi / 4};
  const double spans[] = {kPi / 3,  -kPi / 3,  kPi / 2,    -kPi / 2, kPi / 4,
                          -kPi / 4, 1.9 * kPi, -1.9 * kPi, 2 * kPi,  -2 * kPi};
  for (const double he : {1.0, 0.5}) {
    for (const double ka : {0.0, kPi / 6}) {
      for (const double sa : starts) {
        for (const double da : spans) {
          SCOPED_TRACE("start " + std::to_string(sa) + ", span " + std::to_string(da) +
                       ", flatness " + std::to_string(he) + ", tilt " + std::to_string(ka));
          const TJwwEntSldC solid = ArcSolid(sa, da, he, ka);
          const JwwGaibu::TJwwEntArc arc = Converted(solid);
          const ArcOutline::Outline fromSolid = ArcOutline::OfSolid(solid);
          const ArcOutline::Outline fromArc = ArcOutline::OfArc(arc);
          EXPECT_TRUE(ArcOutline::LiesOn(fromArc, fromSolid, 64, 1e-9))
              << "arc from " << arc.sa << " to " << arc.ea << " leaves the solid";
          EXPECT_TRUE(ArcOutline::LiesOn(fromSolid, fromArc, 64, 1e-9))
              << "arc from " << arc.sa << " to " << arc.ea << " misses part of the solid";
        }
      }
    }
  }
}

// The outline test itself tells a quarter from the other three quarters, and
// a clockwise span from the counter-clockwise one of the same size.
TEST(ArcConversionGeometry, OutlinesOfDifferentRangesDiffer) {
  const auto quarter = ArcOutline::OfSolid(ArcSolid(0, kPi / 2, 1, 0));
  const auto backwards = ArcOutline::OfSolid(ArcSolid(0, -kPi / 2, 1, 0));
  const auto rest = ArcOutline::OfSolid(ArcSolid(kPi / 2, 3 * kPi / 2, 1, 0));
  EXPECT_TRUE(ArcOutline::SameCurve(quarter, quarter, 64, 1e-9));
  EXPECT_FALSE(ArcOutline::LiesOn(rest, quarter, 64, 1e-9));
  EXPECT_FALSE(ArcOutline::LiesOn(quarter, backwards, 64, 1e-9));
  EXPECT_TRUE(ArcOutline::SameCurve(
      backwards, ArcOutline::OfSolid(ArcSolid(-kPi / 2, kPi / 2, 1, 0)), 64, 1e-9));
}

}  // namespace
