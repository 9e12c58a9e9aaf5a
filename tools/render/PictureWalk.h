// The picture's frontend: the one walk over the drawing that resolves every
// shown entity into primitives (Primitives.h) with colour, width and dash
// decided, and hands them to a painter, in drawing order or layer by layer.
// The SVG and the cairo painter only paint what they are handed.
//
// A painter has
//   bool BeginEntity(const Box& box, bool area)  whether to draw an entity
//        lying within `box` (false leaves it out); `area` when it paints an
//        area or holds a text rather than only strokes;
//   void EndEntity()                  after the entity's primitives;
//   void Stroke(const Path&, const Pen&), void Fill(const Path&, const Brush&),
//   void Dot(Point centre, double radius, Rgb colour), void Text(const TextRun&);
//   void BeginLayer(std::size_t layer), void EndLayer()  with `layers`.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "DrawingExtent.h"
#include "EntityVisit.h"
#include "PictureLayout.h"
#include "Primitives.h"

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

// Resolves entities into primitives for `painter`.
template <typename Painter>
class Frontend {
 public:
  Frontend(const PictureLayout& layout, Painter& painter)
      : scales_(layout.Scales()), style_(layout.Style()), painter_(painter) {}

  // One entity in the picture's units, lying within `box`.
  template <typename Entity>
  void Resolve(JwwGaibu::TJwwKind kind, const Entity& e, const Box& box) {
    if (!painter_.BeginEntity(box, PaintsArea(kind))) return;
    if constexpr (std::is_same_v<Entity, JwwGaibu::TJwwEntSldC>) {
      if (kind == JwwGaibu::ykSolidE) {
        Band(e);
      } else {
        Sector(e);
      }
    } else if constexpr (std::is_same_v<Entity, JwwGaibu::TJwwEntDim>) {
      if (BoxOf(e.lin)) Draw(e.lin);
      Draw(e.txt);
    } else {
      Draw(e);
    }
    painter_.EndEntity();
  }

 private:
  // The dashes of a line wider than a hairline are cut square: round ends
  // as wide as the line would close every gap narrower than it. A
  // hairline's round ends reach half a pixel and leave its gaps open.
  Pen LinePen(const JwwGaibu::TJwwEntAttr& att) const {
    const std::vector<double>& dashes = style_.Dashes(att.Ltp);
    const bool hairline = style_.IsHairline(att);
    return {style_.LineColour(att.Col), style_.StrokeWidth(att), hairline,
            !hairline && !dashes.empty(), &dashes};
  }
  // Marks and block squares are stroked in a solid line, whatever their
  // line type.
  Pen SolidPen(const JwwGaibu::TJwwEntAttr& att) const {
    return LinePen(PictureStyle::SolidLine(att));
  }
  // A band (a solid drawn along a line or curve) ends square where its
  // solid ends.
  Pen BandPen(const JwwGaibu::TJwwEntAttr& att, int32_t own) const {
    return {style_.SolidColour(att, own), style_.BandWidth(att), false, true, nullptr};
  }
  Brush SolidBrush(const JwwGaibu::TJwwEntAttr& att, int32_t own, bool evenOdd = false) const {
    return {style_.SolidColour(att, own), evenOdd};
  }
  Path& NewPath() {
    path_.Clear();
    return path_;
  }

  void Draw(const JwwGaibu::TJwwEntLine& e) {
    if (e.x1 == e.x2 && e.y1 == e.y2) {
      // A line of no length has no ends to draw; it is a dot as wide as the
      // line, and at least as large as a point.
      const Pen pen = LinePen(e.att);
      painter_.Dot({e.x1, e.y1}, std::max(pen.width / 2, style_.PointRadius()), pen.colour);
      return;
    }
    Path& p = NewPath();
    p.MoveTo({e.x1, e.y1});
    p.LineTo({e.x2, e.y2});
    painter_.Stroke(p, LinePen(e.att));
  }

  void Draw(const JwwGaibu::TJwwEntCircle& e) {
    NewPath().Arc(StrokeOfCircle(e));
    painter_.Stroke(path_, LinePen(e.att));
  }

  void Draw(const JwwGaibu::TJwwEntArc& e) {
    NewPath().Arc(StrokeOfArc(e));
    painter_.Stroke(path_, LinePen(e.att));
  }

  void Draw(const JwwGaibu::TJwwEntText& e) {
    const std::optional<TextFrame> frame = FrameOf(e, scales_.Drawn(e.att));
    if (!frame) return;
    const TextLayout layout = LayOutText(e, *frame);
    const FontChoice font = FontOf(e.fo);
    painter_.Text(TextRun{e, *frame, layout, font, style_.LineColour(e.att.Col)});
  }

  void Draw(const JwwGaibu::TJwwEntPnt& e) {
    painter_.Dot({e.px, e.py}, style_.PointRadius(), style_.LineColour(e.att.Col));
  }

  void Draw(const JwwGaibu::TJwwEntMark& e) {
    const std::array<Point, 4> cross = style_.MarkCross(e);
    Path& p = NewPath();
    p.MoveTo(cross[0]);
    p.LineTo(cross[1]);
    p.MoveTo(cross[2]);
    p.LineTo(cross[3]);
    painter_.Stroke(p, SolidPen(e.att));
  }

  void Draw(const JwwGaibu::TJwwEntBlk& e) {
    const std::array<Point, 4> square = style_.BlockSquare(e);
    NewPath().Polygon(square[0], square[1], square[2], square[3]);
    painter_.Stroke(path_, SolidPen(e.att));
  }

  void Draw(const JwwGaibu::TJwwEntSld2& e) {
    // A two-point solid is a band of the line's width.
    Path& p = NewPath();
    p.MoveTo({e.x1, e.y1});
    p.LineTo({e.x2, e.y2});
    painter_.Stroke(p, BandPen(e.att, e.Color));
  }

  void Draw(const JwwGaibu::TJwwEntSld3& e) {
    NewPath().Polygon(Point{e.x1, e.y1}, Point{e.x2, e.y2}, Point{e.x3, e.y3});
    painter_.Fill(path_, SolidBrush(e.att, e.Color));
  }

  void Draw(const JwwGaibu::TJwwEntSld4& e) {
    NewPath().Polygon(Point{e.x1, e.y1}, Point{e.x2, e.y2}, Point{e.x3, e.y3}, Point{e.x4, e.y4});
    painter_.Fill(path_, SolidBrush(e.att, e.Color));
  }

  void Sector(const JwwGaibu::TJwwEntSldC& e) {
    // Code 100 fills the whole ellipse, 5 the segment between the arc and
    // its chord, every other code the sector between the arc and the centre.
    const EllipticArc arc = OutlineOfSolid(e);
    Path& p = NewPath();
    if (IsSector(e, arc)) p.MoveTo({e.cx, e.cy});
    p.Arc(arc);
    p.Close();
    painter_.Fill(p, SolidBrush(e.att, e.Color));
  }

  void Band(const JwwGaibu::TJwwEntSldC& e) {
    // A circumference solid is a band of the line's width along its curve.
    const EllipticArc arc = OutlineOfCircumferenceSolid(e);
    Path& p = NewPath();
    p.Arc(arc);
    if (arc.IsFull()) p.Close();
    painter_.Stroke(p, BandPen(e.att, e.Color));
  }

  void Draw(const JwwGaibu::TJwwEntSldD& e) {
    // The ring between the outer and the inner curve; with no inner radius,
    // the sector of the outer one (the whole area when it is full).
    const EllipticArc outer = OutlineOfRing(e, false);
    const bool ring = HasInnerCurve(e);
    Path& p = NewPath();
    if (outer.IsFull()) {
      p.Arc(outer);
      p.Close();
      if (ring) {
        p.Arc(OutlineOfRing(e, true));
        p.Close();
      }
    } else if (ring) {
      p.Arc(outer);
      p.Arc(OutlineOfRing(e, true), true);
      p.Close();
    } else {
      p.MoveTo({e.cx, e.cy});
      p.Arc(outer);
      p.Close();
    }
    painter_.Fill(p, SolidBrush(e.att, e.Color, outer.IsFull()));
  }

  const GroupScales& scales_;
  const PictureStyle& style_;
  Painter& painter_;
  Path path_;  // reused, so that a large drawing makes no path of its own per entity
};

// Hands each shown entity that can be drawn to `painter` as primitives, in
// the picture's units, with `painter.BeginLayer(layer)` and `EndLayer()`
// around each layer when the options ask for layers; counts what was drawn
// and skipped.
template <typename Painter>
RenderCounts DrawPicture(const JwwGaibu::TJGdata& d, const PictureLayout& layout, Painter& painter,
                         const ProgressSink& progress) {
  constexpr int kProgressEntities = 100000;
  const RenderOptions& options = layout.Options();
  const GroupScales& scales = layout.Scales();
  Frontend<Painter> frontend(layout, painter);
  RenderCounts counts;
  const bool report = progress && d.EntN >= kProgressEntities;
  int64_t visited = 0;
  int64_t total = d.EntN;
  int reported = 0;
  const auto resolve = [&](JwwGaibu::TJwwKind kind, const auto& original) {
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
      frontend.Resolve(kind, e, *box);
    });
  };
  if (options.layers) {
    // Hidden entries are left out of the order; progress counts the others.
    const LayerOrder order = LayerOrderOf(d, options.filter);
    total = static_cast<int64_t>(order.entries.size());
    for (std::size_t n = 0; n < order.layers.size(); ++n) {
      painter.BeginLayer(order.layers[n]);
      for (int32_t at = order.starts[n]; at < order.starts[n + 1]; ++at) {
        VisitEntity(d, order.entries[static_cast<std::size_t>(at)], resolve);
      }
      painter.EndLayer();
    }
  } else {
    VisitEntities(d, resolve);
  }
  if (report && reported < 10) progress(100);
  return counts;
}

}  // namespace JwcRender
