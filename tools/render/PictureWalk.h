// Hands every entity that a picture shows to a painter, in drawing order,
// or layer by layer: the one walk that the SVG and the cairo painter share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "DrawingExtent.h"
#include "EntityVisit.h"
#include "PictureOptions.h"

namespace JwcRender {

inline constexpr std::size_t kLayers = 256;  // 16 groups of 16 layers
inline constexpr std::size_t kOtherLayer =
    kLayers;  // a layer outside them (a store changed by hand)

// The entries of the drawing-order list that the filter shows, layer by
// layer: the layers in the order they first appear, each in drawing order.
struct LayerOrder {
  std::vector<std::size_t> layers;  // group * 16 + layer, kOtherLayer
  std::vector<int32_t> starts;      // where each layer's entries begin; one more at the end
  std::vector<int32_t> entries;
};

LayerOrder LayerOrderOf(const JwwGaibu::TJGdata& d, const LayerFilter& filter);

// Whether an entity of the kind paints an area (or holds a text, as a
// dimension does) rather than only strokes.
bool PaintsArea(JwwGaibu::TJwwKind kind);

// Draws one entity by the painter's drawings of the entity kinds: a
// circumference solid ("se") by `DrawBand`, the band along the curve the
// conversion makes of it, and an "sc" solid by `DrawSector`; a dimension as
// its line (where that can be drawn) and its value; every other entity by
// `Draw`.
template <typename Painter, typename Entity>
void DrawEntity(Painter& painter, JwwGaibu::TJwwKind kind, const Entity& e) {
  if constexpr (std::is_same_v<Entity, JwwGaibu::TJwwEntSldC>) {
    if (kind == JwwGaibu::ykSolidE) {
      painter.DrawBand(e);
    } else {
      painter.DrawSector(e);
    }
  } else if constexpr (std::is_same_v<Entity, JwwGaibu::TJwwEntDim>) {
    if (BoxOf(e.lin)) painter.Draw(e.lin);
    painter.Draw(e.txt);
  } else {
    painter.Draw(e);
  }
}

// Hands each shown entity that can be drawn to `painter.Paint(kind, entity,
// box)` in the picture's units (`scales`), with `painter.BeginLayer(layer)`
// and `EndLayer()` around each layer when the options ask for layers; counts
// what was drawn and skipped.
template <typename Painter>
RenderCounts WalkPicture(const JwwGaibu::TJGdata& d, const RenderOptions& options,
                         const GroupScales& scales, Painter& painter,
                         const ProgressSink& progress) {
  constexpr int kProgressEntities = 100000;
  RenderCounts counts;
  const bool report = progress && d.EntN >= kProgressEntities;
  int64_t visited = 0;
  int64_t total = d.EntN;
  int reported = 0;
  const auto paint = [&](JwwGaibu::TJwwKind kind, const auto& original) {
    ++visited;
    if (report && visited * 10 / total > reported) progress(++reported * 10);
    if (options.filter.Hides(original.att)) return;
    InPicture(scales, original, [&](const auto& e) {
      const std::optional<Box> box = BoxInDrawing(scales, kind, e);
      if (!box) {
        ++counts.skipped;
        return;
      }
      ++counts.drawn;
      painter.Paint(kind, e, *box);
    });
  };
  if (options.layers) {
    // Hidden entries are left out of the order; progress counts the others.
    const LayerOrder order = LayerOrderOf(d, options.filter);
    total = static_cast<int64_t>(order.entries.size());
    for (std::size_t n = 0; n < order.layers.size(); ++n) {
      painter.BeginLayer(order.layers[n]);
      for (int32_t at = order.starts[n]; at < order.starts[n + 1]; ++at) {
        VisitEntity(d, order.entries[static_cast<std::size_t>(at)], paint);
      }
      painter.EndLayer();
    }
  } else {
    VisitEntities(d, paint);
  }
  if (report && reported < 10) progress(100);
  return counts;
}

}  // namespace JwcRender
