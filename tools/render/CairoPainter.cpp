#include "CairoPainter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GlyphCache.h"
#include "MyFunc.h"
#include "PictureWalk.h"
#include "TextCells.h"

namespace JwcRender {

using namespace JwwGaibu;

namespace {

// cairo keeps coordinates as 24.8 fixed-point numbers: points further than
// this many pixels out are brought in along their line.
constexpr double kFarPixels = 1e6;
// Curves larger than this are drawn as polylines, which cairo need not split
// into millions of pieces.
constexpr double kLargestCurvePixels = 1e5;
constexpr int kLargeCurvePoints = 4096;

constexpr double kItalicSlant = 0.2;
constexpr double kThinPixels = 2;

bool Overlap(const Box& a, const Box& b) {
  return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

// Cuts the segment a-b to the box; false when nothing of it is inside.
bool Clip(Point& a, Point& b, const Box& box) {
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.x1, box.x2 - a.x, a.y - box.y1, box.y2 - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  const Point from = a;
  a = {from.x + t0 * dx, from.y + t0 * dy};
  b = {from.x + t1 * dx, from.y + t1 * dy};
  return true;
}

// What a batch of paths is painted with.
struct Paint {
  bool fill = false;
  bool evenOdd = false;
  bool butt = false;
  Rgb colour;
  double width = 0;  // pixels
  int32_t dash = 1;  // line-type code
  bool operator==(const Paint&) const = default;
};

class CairoPainter {
 public:
  CairoPainter(const GroupScales& scales, const RenderOptions& options, const PictureView& view,
               cairo_t* cr, bool selectableText)
      : scales_(scales),
        view_(view),
        cr_(cr),
        style_(scales, ScaleOf(view, options), options.dark, options.hairlines),
        selectable_(selectableText),
        shown_{view.x, -view.y - view.height, view.x + view.width, -view.y} {
    const double pad = 10 * view.pixel;  // bands and marks reach a few pixels out
    shown_ = {shown_.x1 - pad, shown_.y1 - pad, shown_.x2 + pad, shown_.y2 + pad};
    far_ = {-kFarPixels, -kFarPixels, view.WidthPixels() + kFarPixels,
            view.HeightPixels() + kFarPixels};
  }

  void Begin(const RenderOptions& options) {
    if (const std::optional<Rgb> background = BackgroundOf(options)) {
      SetColour(*background);
      cairo_paint(cr_);
    }
    if (!options.paper) return;
    const Box& sheet = *options.paper;
    Start({false, false, false, kPaperFrameColour, style_.Hairline() / view_.pixel, 1});
    Polygon(
        {{sheet.x1, sheet.y1}, {sheet.x2, sheet.y1}, {sheet.x2, sheet.y2}, {sheet.x1, sheet.y2}});
  }

  void End() { Finish(); }
  void BeginLayer(std::size_t) {}
  void EndLayer() {}

  template <typename Entity>
  void Paint(TJwwKind kind, const Entity& e, const Box& box) {
    if (!Overlap(box, shown_)) return;
    DrawEntity(*this, kind, e);
  }

 private:
  Point Device(Point p) const {
    return {(p.x - view_.x) / view_.pixel, (-p.y - view_.y) / view_.pixel};
  }
  Point Near(Point p) const {
    const Point d = Device(p);
    return {std::clamp(d.x, far_.x1, far_.x2), std::clamp(d.y, far_.y1, far_.y2)};
  }

  void SetColour(Rgb c) { cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

  // Each entity's path is painted on its own: cairo rasterises a path over
  // its whole extent, so that paths of many entities together take longer.
  void Start(const struct Paint& paint) {
    Finish();
    paint_ = paint;
    ++paths_;
  }

  void Finish() {
    if (paths_ == 0) return;
    paths_ = 0;
    SetColour(paint_.colour);
    if (paint_.fill) {
      cairo_set_fill_rule(cr_, paint_.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
      cairo_fill(cr_);
      return;
    }
    cairo_set_line_width(cr_, paint_.width);
    // Round ends and corners show on wide lines only; on thin ones, and on
    // every dash of a thin dashed line, they would cost cairo many small
    // curves for nothing a reader could see.
    const bool thin = paint_.width <= kThinPixels;
    cairo_set_line_cap(cr_, paint_.butt || thin ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, thin ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
    const std::vector<double>& dashes = style_.Dashes(paint_.dash);
    dashBuffer_.clear();
    for (double part : dashes) dashBuffer_.push_back(part / view_.pixel);
    cairo_set_dash(cr_, dashBuffer_.data(), static_cast<int>(dashBuffer_.size()), 0);
    // Thin lines are drawn as the host draws them on screen, without
    // antialiasing, which cairo does many times faster.
    cairo_set_antialias(cr_, thin ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
    cairo_stroke(cr_);
  }

  struct Paint StrokeOf(const TJwwEntAttr& att) const {
    return {false,  false, false, style_.LineColour(att.Col), style_.StrokeWidth(att) / view_.pixel,
            att.Ltp};
  }
  struct Paint FillOf(const TJwwEntAttr& att, int32_t own, bool evenOdd = false) const {
    return {true, evenOdd, false, style_.SolidColour(att, own), 0, 1};
  }
  struct Paint BandOf(const TJwwEntAttr& att, int32_t own) const {
    return {false, false, true, style_.SolidColour(att, own), style_.BandWidth(att) / view_.pixel,
            1};
  }

  void Segment(Point a, Point b) {
    Point p = Device(a), q = Device(b);
    if (!Clip(p, q, far_)) return;
    cairo_move_to(cr_, p.x, p.y);
    cairo_line_to(cr_, q.x, q.y);
  }

  void Polygon(std::initializer_list<Point> points) {
    cairo_new_sub_path(cr_);
    for (Point p : points) {
      const Point d = Near(p);
      cairo_line_to(cr_, d.x, d.y);
    }
    cairo_close_path(cr_);
  }

  // The arc as path pieces, from its start (from its end when reversed).
  void Arc(const EllipticArc& arc, bool reverse) {
    const double radius = std::fabs(arc.r) * std::max(1.0, std::fabs(arc.flatness));
    if (radius / view_.pixel > kLargestCurvePixels) {
      for (int i = 0; i <= kLargeCurvePoints; ++i) {
        const double f = static_cast<double>(i) / kLargeCurvePoints;
        const Point d = Near(arc.AtFraction(reverse ? 1 - f : f));
        cairo_line_to(cr_, d.x, d.y);
      }
      return;
    }
    const Point centre = Device({arc.cx, arc.cy});
    cairo_save(cr_);
    cairo_translate(cr_, centre.x, centre.y);
    cairo_scale(cr_, 1 / view_.pixel, -1 / view_.pixel);  // the drawing's y axis points up
    cairo_rotate(cr_, arc.tilt);
    cairo_scale(cr_, arc.r, arc.r * arc.flatness);
    if (reverse) {
      cairo_arc_negative(cr_, 0, 0, 1, arc.start + arc.sweep, arc.start);
    } else {
      cairo_arc(cr_, 0, 0, 1, arc.start, arc.start + arc.sweep);
    }
    cairo_restore(cr_);
  }

 public:
  // The drawings of the entity kinds, which DrawEntity chooses from.
  void Draw(const TJwwEntLine& e) {
    Start(StrokeOf(e.att));
    Segment({e.x1, e.y1}, {e.x2, e.y2});
  }

  void Draw(const TJwwEntCircle& e) {
    Start(StrokeOf(e.att));
    cairo_new_sub_path(cr_);
    Arc(StrokeOfCircle(e), false);
    cairo_close_path(cr_);
  }

  void Draw(const TJwwEntArc& e) {
    Start(StrokeOf(e.att));
    cairo_new_sub_path(cr_);
    const EllipticArc arc = StrokeOfArc(e);
    Arc(arc, false);
    if (arc.IsFull()) cairo_close_path(cr_);
  }

  void Draw(const TJwwEntText& e) {
    if (const auto frame = FrameOf(e, scales_.Drawn(e.att))) DrawText(e, *frame);
  }

  void Draw(const TJwwEntPnt& e) {
    Start(FillOf(e.att, 0));
    const Point c = Device({e.px, e.py});
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, c.x, c.y, style_.PointRadius() / view_.pixel, 0, kFullTurn);
    cairo_close_path(cr_);
  }

  void Draw(const TJwwEntMark& e) {
    const std::array<Point, 4> cross = style_.MarkCross(e);
    Start(StrokeOf(PictureStyle::SolidLine(e.att)));
    Segment(cross[0], cross[1]);
    Segment(cross[2], cross[3]);
  }

  void Draw(const TJwwEntBlk& e) {
    const std::array<Point, 4> square = style_.BlockSquare(e);
    Start(StrokeOf(PictureStyle::SolidLine(e.att)));
    Polygon({square[0], square[1], square[2], square[3]});
  }

  void Draw(const TJwwEntSld2& e) {
    Start(BandOf(e.att, e.Color));
    Segment({e.x1, e.y1}, {e.x2, e.y2});
  }

  void Draw(const TJwwEntSld3& e) {
    Start(FillOf(e.att, e.Color));
    Polygon({{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}});
  }

  void Draw(const TJwwEntSld4& e) {
    Start(FillOf(e.att, e.Color));
    Polygon({{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}, {e.x4, e.y4}});
  }

  void DrawSector(const TJwwEntSldC& e) {
    // Code 100 fills the whole ellipse, 5 the segment between the arc and
    // its chord, every other code the sector between the arc and the centre.
    const EllipticArc arc = OutlineOfSolid(e);
    Start(FillOf(e.att, e.Color));
    cairo_new_sub_path(cr_);
    if (IsSector(e, arc)) {
      const Point c = Near({e.cx, e.cy});
      cairo_line_to(cr_, c.x, c.y);
    }
    Arc(arc, false);
    cairo_close_path(cr_);
  }

  void DrawBand(const TJwwEntSldC& e) {
    const EllipticArc arc = OutlineOfCircumferenceSolid(e);
    Start(BandOf(e.att, e.Color));
    cairo_new_sub_path(cr_);
    Arc(arc, false);
    if (arc.IsFull()) cairo_close_path(cr_);
  }

  void Draw(const TJwwEntSldD& e) {
    // The ring between the outer and the inner curve; with no inner radius,
    // the sector of the outer one.
    const EllipticArc outer = OutlineOfRing(e, false);
    const bool ring = HasInnerCurve(e);
    Start(FillOf(e.att, e.Color, outer.IsFull()));
    cairo_new_sub_path(cr_);
    if (outer.IsFull()) {
      Arc(outer, false);
      cairo_close_path(cr_);
      if (ring) {
        cairo_new_sub_path(cr_);
        Arc(OutlineOfRing(e, true), false);
        cairo_close_path(cr_);
      }
    } else if (ring) {
      Arc(outer, false);
      Arc(OutlineOfRing(e, true), true);
      cairo_close_path(cr_);
    } else {
      const Point c = Near({e.cx, e.cy});
      cairo_line_to(cr_, c.x, c.y);
      Arc(outer, false);
      cairo_close_path(cr_);
    }
  }

 private:
  // Each character's glyphs stand at the start of its cell, their em box
  // the kind's width across and its height up; a glyph wider than its cell
  // (a proportional font's) is narrowed to fit, so that glyphs never run
  // into each other.
  void DrawText(const TJwwEntText& e, const TextFrame& frame) {
    Finish();
    const TextLayout layout = LayOutText(e, frame);
    const FontChoice font = FontOf(e.fo);
    SetColour(style_.LineColour(e.att.Col));
    const Point along{frame.along.x, -frame.along.y};  // in the picture, y down
    const Point up{frame.Up().x, -frame.Up().y};
    const double height = layout.emHeight / view_.pixel;
    if (!(height > 0.05)) return;  // nothing a reader could see
    const Point origin = Device(frame.origin);
    const double rise = layout.BaseLine() / view_.pixel;
    for (const TextCell& cell : layout.cells) {
      if (cell.space) continue;
      const CellGlyphs& glyphs = glyphs_.Find(font, cell.chars);
      if (glyphs.face == nullptr || glyphs.glyphs.empty()) continue;
      double width = layout.emWidth / view_.pixel;
      const double cellWidth = cell.width / view_.pixel;
      if (glyphs.advance * width > cellWidth * 1.001) width = cellWidth / glyphs.advance;
      cairo_matrix_t m;
      // Glyph space (em units, y down) to the picture: across along the
      // text, down against its up.
      cairo_matrix_init(&m, along.x * width, along.y * width, -up.x * height, -up.y * height, 0, 0);
      if (font.italic) {
        m.xy -= kItalicSlant * along.x * width;
        m.yy -= kItalicSlant * along.y * width;
      }
      const double offset = cell.offset / view_.pixel;
      const Point at{origin.x + along.x * offset + up.x * rise,
                     origin.y + along.y * offset + up.y * rise};
      placed_.clear();
      for (const cairo_glyph_t& g : glyphs.glyphs) {
        placed_.push_back(
            {g.index, at.x + m.xx * g.x + m.xy * g.y, at.y + m.yx * g.x + m.yy * g.y});
      }
      cairo_set_font_face(cr_, glyphs.face);
      cairo_set_font_matrix(cr_, &m);
      if (selectable_) {
        const std::string utf8 = MyFunc::ToUtf8(cell.chars);
        const cairo_text_cluster_t cluster{static_cast<int>(utf8.size()),
                                           static_cast<int>(placed_.size())};
        cairo_show_text_glyphs(cr_, utf8.data(), static_cast<int>(utf8.size()), placed_.data(),
                               static_cast<int>(placed_.size()), &cluster, 1,
                               static_cast<cairo_text_cluster_flags_t>(0));
      } else {
        cairo_show_glyphs(cr_, placed_.data(), static_cast<int>(placed_.size()));
      }
    }
  }

  const GroupScales& scales_;
  PictureView view_;
  cairo_t* cr_;
  PictureStyle style_;
  bool selectable_;
  Box shown_;  // the picture's part of the drawing, in drawing units
  Box far_;    // how far out of the picture points may lie, in pixels
  struct Paint paint_;
  int paths_ = 0;
  std::vector<double> dashBuffer_;
  std::vector<cairo_glyph_t> placed_;
  GlyphCache glyphs_;
};

}  // namespace

RenderCounts PaintPicture(const TJGdata& d, const RenderOptions& options, const PictureView& view,
                          cairo_t* cr, bool selectableText, const ProgressSink& progress) {
  const GroupScales scales(d, options.filter);
  CairoPainter painter(scales, options, view, cr, selectableText);
  painter.Begin(options);
  const RenderCounts counts = WalkPicture(d, options, scales, painter, progress);
  painter.End();
  return counts;
}

}  // namespace JwcRender
