/*
 * Computes what a picture shows and at what size, from the drawing and its options. SurveyOf walks
 * the entities once for the shown groups and, if asked, their extent; PictureLayout then derives
 * scales, extent, view and style from it, each step using the ones before. ViewOf turns the chosen
 * frame into a viewBox and a pixel size.
 */
#include "PictureLayout.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "EntityVisit.h"

namespace JwcRender {

namespace {

std::optional<Box> ShownExtent(const JwwGaibu::TJGdata& d, const RenderOptions& options,
                               const DrawingSurvey& survey, const GroupScales& scales) {
  // A window or sheet sets the frame alone, so the walk over the entities is spared.
  if (options.window || options.paper) return std::nullopt;
  // The flag tells an extent that was read and found empty from one that was not read; only the
  // latter needs another walk.
  if (survey.extentRead) return survey.extent;
  return ExtentOf(d, options.filter, scales);
}

Box Union(const Box& a, const Box& b) {
  return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

constexpr double kMillimetresPerInch = 25.4;

}  // namespace

PictureView ViewOf(const std::optional<Box>& extent, const RenderOptions& options) {
  // The frame: the shown part with a margin, or a unit square.
  const Box frame =
      options.window.value_or(options.paper.value_or(extent.value_or(Box{0, 0, 0, 0})));
  const double longSide = std::max(frame.x2 - frame.x1, frame.y2 - frame.y1);
  // A frame without size, such as a single point, gets half a unit on each side, so the view is
  // never zero wide.
  const double margin = longSide > 0 ? longSide * options.marginShare : 0.5;
  PictureView view;
  view.x = frame.x1 - margin;
  // The y axis is flipped, so the frame's upper edge y2 becomes the smallest y of the view.
  view.y = -frame.y2 - margin;
  view.width = frame.x2 - frame.x1 + 2 * margin;
  view.height = frame.y2 - frame.y1 + 2 * margin;
  // A paper millimetre is `unitsPerMillimetre` drawing units and 1/25.4 of
  // an inch, so a pixel at N to the inch is that times 25.4 / N.
  view.pixel = options.dotsPerInch
                   ? options.unitsPerMillimetre * kMillimetresPerInch / *options.dotsPerInch
                   : std::max(view.width, view.height) / options.longSidePixels;
  return view;
}

PictureScale ScaleOf(const PictureView& view, const RenderOptions& options) {
  PictureScale scale{view.pixel, std::nullopt};
  if (options.dotsPerInch) scale.unitsPerMillimetre = options.unitsPerMillimetre;
  return scale;
}

std::optional<Rgb> BackgroundOf(const RenderOptions& options) {
  const std::string& text = options.background;
  if (text == "none") return std::nullopt;
  // Text of another shape falls back to the default colour instead of failing.
  if (text.size() != 7 || text[0] != '#') return options.dark ? Rgb{} : Rgb{255, 255, 255};
  const auto part = [&text](std::size_t at) {
    // Stays 0 when the two characters are not hexadecimal; "#ff8000" gives 255, 128 and 0.
    unsigned value = 0;
    std::from_chars(text.data() + at, text.data() + at + 2, value, 16);
    return static_cast<uint8_t>(value);
  };
  return Rgb{part(1), part(3), part(5)};
}

DrawingSurvey SurveyOf(const JwwGaibu::TJGdata& d, const LayerFilter& filter, bool extent) {
  std::array<bool, 16> shown{};
  // Each group's extent at its own scale, which is the picture's where the
  // shown groups share it.
  std::array<std::optional<Box>, 16> boxes;
  const GroupScales own = GroupScales::AtOwnScales(d);
  VisitEntities(d, [&](JwwGaibu::TJwwKind kind, const auto& e) {
    if (filter.Hides(e.att)) return;
    const auto group = static_cast<std::size_t>(std::clamp(e.att.LGrp, 0, 15));
    // Marked before the box is asked for, so an entity without a box still counts towards the
    // scale.
    shown[group] = true;
    if (!extent) return;
    const std::optional<Box> box = BoxInDrawing(own, kind, e);
    if (box) boxes[group] = boxes[group] ? Union(*boxes[group], *box) : *box;
  });
  DrawingSurvey survey{PaperScaleOf(d, shown), std::nullopt, false};
  // With groups of several scales the boxes cannot be joined, as each was measured at its own
  // scale; extentRead stays false and ShownExtent measures again.
  if (!extent || !survey.paper.others.empty()) return survey;
  survey.extentRead = true;
  for (const std::optional<Box>& box : boxes) {
    if (box) survey.extent = survey.extent ? Union(*survey.extent, *box) : *box;
  }
  return survey;
}

// Members are initialised in the order the class declares them, and each initialiser reads earlier
// ones, so that order must not change.
PictureLayout::PictureLayout(const JwwGaibu::TJGdata& d, const RenderOptions& options,
                             const DrawingSurvey& survey)
    : options_(options),
      paper_(survey.paper),
      scales_(d, paper_),
      extent_(ShownExtent(d, options_, survey, scales_)),
      view_(FrameView()),
      style_(scales_, ScaleOf(view_, options_), options_.dark, options_.hairlines) {}

PictureLayout::PictureLayout(const JwwGaibu::TJGdata& d, const RenderOptions& options)
    : PictureLayout(d, options, SurveyOf(d, options.filter, !options.window && !options.paper)) {}

Box PictureLayout::SheetEdge() const {
  const Box sheet = options_.paper.value_or(Box{});
  const double half = style_.Hairline() / 2;
  return {sheet.x1 + half, sheet.y1 + half, sheet.x2 - half, sheet.y2 - half};
}

// Runs while view_ is initialised: extent_ must be ready, and a resolution dropped here is gone
// before style_ reads the options, so view and style agree on the size.
PictureView PictureLayout::FrameView() {
  if (!options_.window && !options_.paper && !extent_) options_.dotsPerInch.reset();
  return ViewOf(extent_, options_);
}

}  // namespace JwcRender
