// What a picture shows and how large it is, for both painters: the options
// of jwc-render, the frame they give, and what drawing came to.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "DrawingExtent.h"
#include "PictureStyle.h"

namespace JwcRender {

struct RenderOptions {
  bool dark = false;  // black background; black colours drawn white
  LayerFilter filter;
  // Size of the picture's longer side in pixels; hairlines are one pixel wide.
  double longSidePixels = 1024;
  // When given, sizes the picture instead of `longSidePixels`: this many
  // pixels to the inch on paper, where a paper millimetre is
  // `unitsPerMillimetre` drawing units (the layer group's scale).
  std::optional<double> dotsPerInch;
  double unitsPerMillimetre = 1;
  // The part of the drawing shown: its extent when not given.
  std::optional<Box> window;
  // The sheet in drawing units: drawn as a frame under the drawing, and shown
  // instead of the extent when there is no `window`.
  std::optional<Box> paper;
  double marginShare = 0.05;  // around the shown part, a share of its longer side
  // "#rrggbb", or "none" for a transparent picture; when empty, white (black
  // with `dark`).
  std::string background;
  // Every line a hairline, whatever its width "lw" (hundredths of a
  // millimetre on paper, drawn at the layer group's scale).
  bool hairlines = false;
  // Each layer its own group that a viewer can show or hide, an Inkscape
  // layer `<g id="layer-G-L">` labelled with the layer's name. The layers
  // stand in the order they first appear in the drawing, each holding its
  // entities in drawing order; so the drawing order holds within a layer
  // but not across layers (a layer's later entities stay beneath the
  // layers that appear after its first one).
  bool layers = false;
};

struct RenderCounts {
  int32_t drawn = 0;    // entities that made an element
  int32_t skipped = 0;  // entities that could not be drawn (hidden ones not counted)
};

// Where a picture lies in the drawing and how many pixels it has.
struct PictureView {
  // The viewBox, in drawing units with the y axis pointing down.
  double x = 0, y = 0, width = 0, height = 0;
  double pixel = 1;  // drawing units per pixel
  double WidthPixels() const { return width / pixel; }
  double HeightPixels() const { return height / pixel; }
};

// The shown part (the window, else the paper, else `extent`; a unit square
// when there is none of them) with its margin, sized by `dotsPerInch` when
// given, else by `longSidePixels`.
PictureView ViewOf(const std::optional<Box>& extent, const RenderOptions& options);

// How large the picture's pixels are, and its paper millimetres when it has
// a size on paper.
PictureScale ScaleOf(const PictureView& view, const RenderOptions& options);

// The colour the picture's background is filled with; nothing for none.
std::optional<Rgb> BackgroundOf(const RenderOptions& options);

// The sheet's edge is drawn in grey.
inline constexpr Rgb kPaperFrameColour{0x80, 0x80, 0x80};

// Called with 10, 20, ... 100 as that share of the entities is drawn.
using ProgressSink = std::function<void(int percent)>;

}  // namespace JwcRender
