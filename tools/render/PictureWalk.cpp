/*
 * Sorts the shown entries by layer without disturbing the drawing order inside a layer. One pass
 * notes and counts each entry's layer, the running totals become the starts, and a second pass
 * puts each index in its place.
 */
#include "PictureWalk.h"

#include <array>

namespace JwcRender {

using namespace JwwGaibu;

namespace {

// Group 2, layer 3 is 35; values out of range share one extra slot, which keeps the count array's
// index valid.
std::size_t LayerOf(const TJwwEntAttr& att) {
  if (att.LGrp < 0 || att.LGrp > 15 || att.Lay < 0 || att.Lay > 15) return kOtherLayer;
  return static_cast<std::size_t>(att.LGrp * 16 + att.Lay);
}

}  // namespace

bool PaintsArea(TJwwKind kind) {
  // Relies on the order of the enumerators: every kind from ykSolid2 on counts as an area.
  return kind == ykText || kind == ykPoint || kind == ykDim || kind >= ykSolid2;
}

LayerOrder LayerOrderOf(const TJGdata& d, const LayerFilter& filter) {
  // The layer of every entry (kNotShown for one not drawn), then a counting
  // sort by the layers' places.
  constexpr uint16_t kNotShown = kLayers + 1;
  std::vector<uint16_t> layerOf(static_cast<std::size_t>(d.EntN), kNotShown);
  std::array<int32_t, kLayers + 1> count{};
  LayerOrder order;
  for (int32_t i = 0; i < d.EntN; ++i) {
    VisitEntity(d, i, [&](TJwwKind, const auto& e) {
      if (filter.Hides(e.att)) return;
      const std::size_t layer = LayerOf(e.att);
      if (count[layer]++ == 0) order.layers.push_back(layer);
      layerOf[static_cast<std::size_t>(i)] = static_cast<uint16_t>(layer);
    });
  }
  std::array<int32_t, kLayers + 1> next{};
  order.starts.push_back(0);
  for (const std::size_t layer : order.layers) {
    next[layer] = order.starts.back();
    order.starts.push_back(order.starts.back() + count[layer]);
  }
  order.entries.resize(static_cast<std::size_t>(order.starts.back()));
  for (int32_t i = 0; i < d.EntN; ++i) {
    const std::size_t layer = layerOf[static_cast<std::size_t>(i)];
    // Entries on layers A, B, A give starts 0, 2, 3 and entries 0, 2, 1.
    if (layer != kNotShown) order.entries[static_cast<std::size_t>(next[layer]++)] = i;
  }
  return order;
}

}  // namespace JwcRender
