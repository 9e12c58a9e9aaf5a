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

class CairoPainter {
 public:
  CairoPainter(const PictureLayout& layout, cairo_t* cr, bool selectableText)
      : layout_(layout),
        view_(layout.View()),
        cr_(cr),
        style_(layout.Style()),
        selectable_(selectableText),
        shown_{view_.x, -view_.y - view_.height, view_.x + view_.width, -view_.y} {
    const double pad = 10 * view_.pixel;  // bands and marks reach a few pixels out
    shown_ = {shown_.x1 - pad, shown_.y1 - pad, shown_.x2 + pad, shown_.y2 + pad};
    far_ = {-kFarPixels, -kFarPixels, view_.WidthPixels() + kFarPixels,
            view_.HeightPixels() + kFarPixels};
  }

  void Begin() {
    const RenderOptions& options = layout_.Options();
    if (const std::optional<Rgb> background = BackgroundOf(options)) {
      SetColour(*background);
      cairo_paint(cr_);
    }
    if (!options.paper) return;
    const Box sheet = layout_.SheetEdge();
    Path frame;
    frame.Polygon(Point{sheet.x1, sheet.y1}, Point{sheet.x2, sheet.y1}, Point{sheet.x2, sheet.y2},
                  Point{sheet.x1, sheet.y2});
    Stroke(frame, Pen{kPaperFrameColour, style_.Hairline(), true, false, nullptr});
  }

  void End() { Finish(); }
  void BeginLayer(std::size_t) {}
  void EndLayer() {}

  // The painter's side of the frontend (PictureWalk.h).
  bool BeginEntity(const Box& box, bool) { return Overlap(box, shown_); }
  void EndEntity() {}

  void Stroke(const Path& path, const Pen& pen) {
    Start({false, false, pen.squareEnds, pen.colour, pen.width / view_.pixel, pen.dashes});
    Trace(path);
  }

  void Fill(const Path& path, const Brush& brush) {
    Start({true, brush.evenOdd, false, brush.colour, 0, nullptr});
    Trace(path);
  }

  void Dot(Point centre, double radius, Rgb colour) {
    Start({true, false, false, colour, 0, nullptr});
    const Point c = Device(centre);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, c.x, c.y, radius / view_.pixel, 0, kFullTurn);
    cairo_close_path(cr_);
  }

  void Text(const TextRun& run);

 private:
  // What a path is painted with.
  struct Paint {
    bool fill = false;
    bool evenOdd = false;
    bool butt = false;
    Rgb colour;
    double width = 0;                             // pixels
    const std::vector<double>* dashes = nullptr;  // drawing units
  };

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
  void Start(const Paint& paint) {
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
    dashBuffer_.clear();
    if (paint_.dashes != nullptr) {
      for (double part : *paint_.dashes) dashBuffer_.push_back(part / view_.pixel);
    }
    cairo_set_dash(cr_, dashBuffer_.data(), static_cast<int>(dashBuffer_.size()), 0);
    // Thin lines are drawn as the host draws them on screen, without
    // antialiasing, which cairo does many times faster.
    cairo_set_antialias(cr_, thin ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
    cairo_stroke(cr_);
  }

  // The path in the picture's pixels. A sub-path of one straight piece is
  // cut to the region cairo can hold; the points of every other are brought
  // in to it. An open sub-path of one whole ellipse is closed, so that it
  // has no ends.
  void Trace(const Path& path) {
    const std::vector<PathStep>& steps = path.Steps();
    bool current = false;  // whether the sub-path has a point
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const PathStep& step = steps[i];
      const bool last = i + 1 == steps.size();
      switch (step.kind) {
        case PathStep::Kind::Move:
          if (!last && steps[i + 1].kind == PathStep::Kind::Line &&
              (i + 2 == steps.size() || steps[i + 2].kind == PathStep::Kind::Move)) {
            Segment(step.to, steps[i + 1].to);
            ++i;
            current = false;
            break;
          }
          cairo_new_sub_path(cr_);
          LineTo(step.to);
          current = true;
          break;
        case PathStep::Kind::Line:
          LineTo(step.to);
          break;
        case PathStep::Kind::Arc:
          if (!current) cairo_new_sub_path(cr_);
          Arc(step.arc, step.reverse);
          current = true;
          if (step.arc.IsFull() && (last || steps[i + 1].kind == PathStep::Kind::Move)) {
            cairo_close_path(cr_);
            current = false;
          }
          break;
        case PathStep::Kind::Close:
          cairo_close_path(cr_);
          current = false;
          break;
      }
    }
  }

  void LineTo(Point p) {
    const Point d = Near(p);
    cairo_line_to(cr_, d.x, d.y);
  }

  void Segment(Point a, Point b) {
    Point p = Device(a), q = Device(b);
    if (!Clip(p, q, far_)) return;
    cairo_move_to(cr_, p.x, p.y);
    cairo_line_to(cr_, q.x, q.y);
  }

  // The arc as path pieces, from its start (from its end when reversed).
  void Arc(const EllipticArc& arc, bool reverse) {
    const double radius = std::fabs(arc.r) * std::max(1.0, std::fabs(arc.flatness));
    if (radius / view_.pixel > kLargestCurvePixels) {
      for (int i = 0; i <= kLargeCurvePoints; ++i) {
        const double f = static_cast<double>(i) / kLargeCurvePoints;
        LineTo(arc.AtFraction(reverse ? 1 - f : f));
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

  const PictureLayout& layout_;
  PictureView view_;
  cairo_t* cr_;
  const PictureStyle& style_;
  bool selectable_;
  Box shown_;  // the picture's part of the drawing, in drawing units
  Box far_;    // how far out of the picture points may lie, in pixels
  Paint paint_;
  int paths_ = 0;
  std::vector<double> dashBuffer_;
  std::vector<cairo_glyph_t> placed_;
  GlyphCache glyphs_;
};

// Each character's glyphs stand at the start of its cell, their em box
// the kind's width across and its height up; a glyph wider than its cell
// (a proportional font's) is narrowed to fit, so that glyphs never run
// into each other.
void CairoPainter::Text(const TextRun& run) {
  Finish();
  const TextFrame& frame = run.frame;
  const TextLayout& layout = run.layout;
  const FontChoice& font = run.font;
  SetColour(run.colour);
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
      placed_.push_back({g.index, at.x + m.xx * g.x + m.xy * g.y, at.y + m.yx * g.x + m.yy * g.y});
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

}  // namespace

RenderCounts PaintPicture(const TJGdata& d, const PictureLayout& layout, cairo_t* cr,
                          bool selectableText, const ProgressSink& progress) {
  CairoPainter painter(layout, cr, selectableText);
  painter.Begin();
  const RenderCounts counts = DrawPicture(d, layout, painter, progress);
  painter.End();
  return counts;
}

}  // namespace JwcRender
