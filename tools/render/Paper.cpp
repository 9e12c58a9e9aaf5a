/*
 * Works out the scale and the sheet rectangle that place a drawing on paper. Sizes and scales are
 * set to NaN before reading, and one that is still NaN afterwards was not given. The scale comes
 * from the groups that hold shown entities, and SheetInDrawing multiplies the sheet's millimetres
 * by a scale its caller passes in.
 */
#include "Paper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "EntityVisit.h"

namespace JwcRender {

using namespace JwwGaibu;

namespace {

constexpr double kFarthest = 1e100;

// Keeps an out-of-range group number inside the sixteen entries: -1 becomes 0 and 20 becomes 15.
std::size_t GroupIndex(int32_t group) { return static_cast<std::size_t>(std::clamp(group, 0, 15)); }

}  // namespace

void ForgetSheetSize(TJGdata& d) {
  d.ZumenXsize = std::numeric_limits<double>::quiet_NaN();
  d.ZumenYsize = std::numeric_limits<double>::quiet_NaN();
}

// The reader reads every number, a bad one as 0, so only a file without an
// "hzs" line leaves the sizes not a number.
bool SheetSizeGiven(const TJGdata& d) {
  return !std::isnan(d.ZumenXsize) && !std::isnan(d.ZumenYsize);
}

void ForgetScales(TJGdata& d) { d.LGrpScale.fill(std::numeric_limits<double>::quiet_NaN()); }

bool TakeScales(TJGdata& d) {
  // Read before the loop below, which replaces the NaN marks this test depends on.
  const bool given =
      std::none_of(d.LGrpScale.begin(), d.LGrpScale.end(), [](double s) { return std::isnan(s); });
  for (double& s : d.LGrpScale) {
    if (std::isnan(s)) s = 1;
  }
  return given;
}

bool UsableScale(double scale) { return std::isfinite(scale) && scale > 0; }

PaperScale PaperScaleOf(const TJGdata& d, const LayerFilter& filter) {
  std::array<bool, 16> shown{};
  VisitEntities(d, [&](TJwwKind, const auto& e) {
    if (!filter.Hides(e.att)) shown[GroupIndex(e.att.LGrp)] = true;
  });
  return PaperScaleOf(d, shown);
}

PaperScale PaperScaleOf(const TJGdata& d, const std::array<bool, 16>& shown) {
  // Signs are dropped before comparing, so groups at 100 and -100 share one scale.
  const auto scaleOf = [&d](std::size_t group) { return std::fabs(d.LGrpScale[group]); };

  PaperScale paper;
  std::optional<std::size_t> first;
  bool shared = true;
  for (std::size_t g = 0; g < shown.size(); ++g) {
    if (!shown[g]) continue;
    if (!first) {
      first = g;
    } else if (scaleOf(g) != scaleOf(*first)) {
      shared = false;
    }
  }
  // Groups 2 and 5 both at 100 give group 2; at 100 and 50 they give the current group, which need
  // not be shown itself.
  const std::size_t chosen = first && shared ? *first : GroupIndex(d.CurLGrp);
  paper.scale = scaleOf(chosen);
  paper.layerGroup = static_cast<int32_t>(chosen);
  paper.current = !(first && shared);
  for (std::size_t g = 0; g < shown.size(); ++g) {
    if (shown[g] && scaleOf(g) != paper.scale) paper.others.push_back(static_cast<int32_t>(g));
  }
  return paper;
}

std::optional<Box> SheetInDrawing(const TJGdata& d, double scale) {
  if (!SheetSizeGiven(d) || !UsableScale(scale)) return std::nullopt;
  if (!(d.ZumenXsize > 0 && d.ZumenYsize > 0)) return std::nullopt;
  const double halfWidth = d.ZumenXsize * scale / 2;
  const double halfHeight = d.ZumenYsize * scale / 2;
  // Also turns away a product that overflowed to infinity. A 420 by 297 sheet at 100 passes, with
  // halves of 21000 and 14850.
  if (!(halfWidth <= kFarthest && halfHeight <= kFarthest)) return std::nullopt;
  return Box{-halfWidth, -halfHeight, halfWidth, halfHeight};
}

}  // namespace JwcRender
