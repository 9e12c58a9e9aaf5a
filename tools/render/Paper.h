// The paper a drawing is laid out on: the sheet of the "hzs" line (its width
// and height in millimetres), the scale that turns paper millimetres into
// drawing units, and where the sheet lies in the drawing.
//
// The host's drawing coordinates have their origin at the centre of the
// sheet, and each layer group lies on the paper at its own scale ("hs"): a
// point (x, y) of a layer group at 1:S is x / S, y / S millimetres from the
// sheet's centre. The transfer file carries no other offset, so the sheet
// runs from -W·S/2 to W·S/2 and from -H·S/2 to H·S/2 in drawing units.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "DrawingExtent.h"
#include "JwwGaibu.h"

namespace JwcRender {

// A new store holds the A0 sheet whether or not a file names one. This marks
// the sheet size as not given, so that after OpenTempFile SheetSizeGiven
// tells whether the file held an "hzs" line.
void ForgetSheetSize(JwwGaibu::TJGdata& d);
bool SheetSizeGiven(const JwwGaibu::TJGdata& d);

// Alike for the layer-group scales of the "hs" line: after OpenTempFile,
// TakeScales tells whether the file held one and gives every scale it left
// unset its default, 1.
void ForgetScales(JwwGaibu::TJGdata& d);
bool TakeScales(JwwGaibu::TJGdata& d);

// The scale at which paper millimetres become drawing units for a picture.
struct PaperScale {
  double scale = 1;        // drawing units per paper millimetre (1:100 is 100)
  int32_t layerGroup = 0;  // a layer group of that scale
  bool current = false;    // it is the current layer group's, taken for lack of one shared scale
  std::vector<int32_t> others;  // shown layer groups of other scales
};

// The scale of the layer groups that the shown entities lie on, when they
// share one: their drawing then sits on the sheet as it does in the host.
// Otherwise (no entity shown, or groups of different scales) the current
// layer group's, the scale the host shows for the drawing; `others` then
// names the shown groups that lie on the paper at another scale. The sign of
// a scale is dropped.
PaperScale PaperScaleOf(const JwwGaibu::TJGdata& d, const LayerFilter& filter);
// The same from which layer groups hold a shown entity.
PaperScale PaperScaleOf(const JwwGaibu::TJGdata& d, const std::array<bool, 16>& shownGroups);

// Whether a scale can size paper: finite and above 0.
bool UsableScale(double scale);

// The sheet in drawing units at `scale`, centred on the origin; nothing when
// the file gave no sheet size, a side that is not above 0, or a sheet that
// reaches beyond ±1e100 drawing units.
std::optional<Box> SheetInDrawing(const JwwGaibu::TJGdata& d, double scale);

}  // namespace JwcRender
