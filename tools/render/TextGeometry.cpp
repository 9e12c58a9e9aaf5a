/*
 * Works out a text's origin, direction, scale and height from its vector, or from the layer scale
 * when the vector is practically zero. Inputs are checked before any arithmetic, and the resulting
 * height again after it.
 */
#include "TextGeometry.h"

#include <cmath>
#include <numbers>

#include "MyFunc.h"

namespace JwcRender {

namespace {

constexpr double kZero = 1e-10;
constexpr double kFarthest = 1e100;

// Any comparison with NaN is false, so NaN is refused here too.
bool Placeable(double v) { return std::fabs(v) <= kFarthest; }

}  // namespace

double PaperLength(const JwwGaibu::TJwwEntText& text) {
  return JwwGaibu::TextVectorLength(text.st, text.mw, text.md, 1);
}

double TextFrame::Degrees() const { return std::atan2(along.y, along.x) * 180 / std::numbers::pi; }

std::optional<TextFrame> FrameOf(const JwwGaibu::TJwwEntText& text, double layerScale) {
  for (double v : {text.x1, text.y1, text.x2, text.y2, text.mw, text.mh, text.md, layerScale}) {
    if (!Placeable(v)) return std::nullopt;
  }
  if (text.mh <= kZero || MyFunc::RemoveSpaces(text.st).empty()) return std::nullopt;

  TextFrame frame;
  frame.origin = {text.x1, text.y1};
  const double paper = PaperLength(text);
  const double vector = std::hypot(text.x2, text.y2);
  if (vector > kZero) {
    frame.along = {text.x2 / vector, text.y2 / vector};
    // A vector (30, 40) over a paper length of 25 gives direction (0.6, 0.8) and scale 2.
    frame.scale = paper > kZero ? vector / paper : std::fabs(layerScale);
    frame.length = vector;
  } else {
    frame.scale = std::fabs(layerScale);
    frame.length = paper * frame.scale;
  }
  frame.height = text.mh * frame.scale;
  // Factors within range can still multiply beyond it, and a zero layer scale gives height 0.
  if (!Placeable(frame.height) || frame.height <= 0) return std::nullopt;
  return frame;
}

}  // namespace JwcRender
