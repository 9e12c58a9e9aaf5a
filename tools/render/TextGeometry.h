// Where a text stands and how large the host draws it. A text kind's width,
// height and spacing are millimetres on paper; the text's vector (x2, y2)
// holds the drawn length of the whole text and its direction. The ratio of
// that length to the text's length on paper is the scale the text was drawn
// at (the layer group's scale in a file the host wrote; a coordinate file
// carries no scales, and its texts are sized by their vectors alone). A text
// without a vector is drawn at its layer group's scale.
#pragma once

#include <optional>

#include "CurveGeometry.h"
#include "JwwGaibu.h"

namespace JwcRender {

// A text's length on paper, by the rule the host lays texts out with
// (JwwGaibu::TextVectorLength at scale 1).
double PaperLength(const JwwGaibu::TJwwEntText& text);

struct TextFrame {
  Point origin;       // the lower left corner of the first character (x1, y1)
  Point along{1, 0};  // unit vector in the direction of the text
  double length = 0;  // drawn length along `along`
  double height = 0;  // drawn height of the characters, across `along`
  double scale = 1;   // drawing units per paper millimetre

  Point Up() const { return {-along.y, along.x}; }
  double Degrees() const;  // direction, counter-clockwise from the x axis
};

// The text's frame at its drawn size; `layerScale` is the scale of its layer
// group. Nothing when the text cannot be drawn: no visible character, a
// height that is not positive, or a value beyond ±1e100 (NaN included).
std::optional<TextFrame> FrameOf(const JwwGaibu::TJwwEntText& text, double layerScale);

}  // namespace JwcRender
