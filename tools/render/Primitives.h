// What the picture's frontend resolves every entity into, and all that a
// painter paints: paths stroked or filled, dots and texts, with colour,
// width and dash pattern already decided. Lengths are drawing units in the
// picture's units (GroupScales.h), the y axis pointing up.
#pragma once

#include <cstdint>
#include <vector>

#include "CurveGeometry.h"
#include "TextCells.h"

namespace JwcRender {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// One step of a path. An arc that follows a point of its sub-path is joined
// to it by a line to its first point; one that begins a sub-path (the
// path's first step, or the first after a close) starts there.
struct PathStep {
  enum class Kind : uint8_t { Move, Line, Arc, Close };
  Kind kind = Kind::Move;
  bool reverse = false;  // an arc drawn from its end to its start
  Point to;              // Move and Line
  EllipticArc arc;       // Arc
};

class Path {
 public:
  void Clear() { steps_.clear(); }
  void MoveTo(Point p) { steps_.push_back({PathStep::Kind::Move, false, p, {}}); }
  void LineTo(Point p) { steps_.push_back({PathStep::Kind::Line, false, p, {}}); }
  void Arc(const EllipticArc& arc, bool reverse = false) {
    steps_.push_back({PathStep::Kind::Arc, reverse, {}, arc});
  }
  void Close() { steps_.push_back({PathStep::Kind::Close, false, {}, {}}); }
  // A closed path through the corners.
  template <typename... Corners>
  void Polygon(Point first, Corners... rest) {
    MoveTo(first);
    (LineTo(rest), ...);
    Close();
  }
  const std::vector<PathStep>& Steps() const { return steps_; }

 private:
  std::vector<PathStep> steps_;
};

// How a path is stroked, with round corners and, unless `squareEnds`, round
// ends.
struct Pen {
  Rgb colour;
  double width = 0;
  bool hairline = false;  // no wider than the picture's hairline
  bool squareEnds = false;
  const std::vector<double>* dashes = nullptr;  // dash and gap alternating; empty: solid
  bool Dashed() const { return dashes != nullptr && !dashes->empty(); }
};

// How a path's area is filled.
struct Brush {
  Rgb colour;
  bool evenOdd = false;  // a ring: the inner curve cuts a hole
};

// A text in its cells.
struct TextRun {
  const JwwGaibu::TJwwEntText& text;
  const TextFrame& frame;
  const TextLayout& layout;
  const FontChoice& font;
  Rgb colour;
};

}  // namespace JwcRender
