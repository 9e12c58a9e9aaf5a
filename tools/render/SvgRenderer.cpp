#include "SvgRenderer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <unordered_map>

#include "MyFunc.h"
#include "PathGroups.h"
#include "PictureWalk.h"
#include "TextCells.h"

namespace JwcRender {

using namespace JwwGaibu;

namespace {

constexpr std::size_t kFlushBytes = std::size_t{1} << 20;
constexpr double kMillimetresPerInch = 25.4;

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// Whether a viewer would drop or join some of the text's spaces: a space or
// tab at either end, or two of them side by side.
bool SpacesToKeep(std::u16string_view text) {
  const auto space = [](char16_t c) { return c == u' ' || c == u'\t'; };
  if (text.empty()) return false;
  if (space(text.front()) || space(text.back())) return true;
  return std::adjacent_find(text.begin(), text.end(), [&](char16_t a, char16_t b) {
           return space(a) && space(b);
         }) != text.end();
}

// A text as an attribute value between double quotes.
void AppendXmlAttribute(std::string& out, std::u16string_view text) {
  const std::size_t start = out.size();
  AppendXmlText(out, text);
  // A quote byte is never part of a longer UTF-8 sequence.
  for (std::size_t at = out.find('"', start); at != std::string::npos; at = out.find('"', at)) {
    out.replace(at, 1, "&quot;");
  }
}

class SvgWriter {
 public:
  SvgWriter(const TJGdata& d, const RenderOptions& options, const GroupScales& scales,
            const SvgSink& sink)
      : d_(d), options_(options), scales_(scales), sink_(sink) {
    out_.reserve(kFlushBytes + 4096);
  }

  void Begin(const std::optional<Box>& extent);
  void End();
  void PaperFrame(const Box& sheet);
  // A layer's group (index group * 16 + layer, kOtherLayer for the rest);
  // with `layers`, every entity is drawn between BeginLayer and EndLayer.
  void BeginLayer(std::size_t layer);
  void EndLayer();

  void Draw(const TJwwEntLine& e);
  void Draw(const TJwwEntCircle& e);
  void Draw(const TJwwEntArc& e);
  void Draw(const TJwwEntText& e);
  void Draw(const TJwwEntPnt& e);
  void Draw(const TJwwEntMark& e);
  void Draw(const TJwwEntBlk& e);
  void Draw(const TJwwEntSld2& e);
  void Draw(const TJwwEntSld3& e);
  void Draw(const TJwwEntSld4& e);
  void DrawSector(const TJwwEntSldC& e);
  void DrawBand(const TJwwEntSldC& e);
  void Draw(const TJwwEntSldD& e);

  // Draws one entity whose drawing lies within `box`.
  template <typename Entity>
  void Paint(TJwwKind kind, const Entity& e, const Box& box) {
    const std::size_t mark = out_.size();
    DrawEntity(*this, kind, e);
    Settle(mark, box, PaintsArea(kind));
    FlushIfFull();
  }

  void FlushIfFull() {
    if (out_.size() >= kFlushBytes) Flush();
  }

 private:
  // Hands the elements written since `mark` to the style groups.
  void Settle(std::size_t mark, const Box& box, bool area);
  void Flush() {
    sink_(out_);
    out_.clear();
  }

  void Raw(std::string_view s) { out_.append(s); }
  void GroupStyle();
  void Number(double v, int decimals);
  void Coord(double v) { Number(v, decimals_); }
  void X(double x) { Coord(x); }
  void Y(double y) { Coord(-y); }  // the drawing's y axis points up
  void At(Point p) {
    X(p.x);
    Raw(" ");
    Y(p.y);
  }
  void MoveTo(Point p) {
    Raw("M");
    At(p);
  }
  void LineTo(Point p) {
    Raw("L");
    At(p);
  }
  // A closed path through the corners.
  void Polygon(std::initializer_list<Point> corners);
  void ArcTo(const EllipticArc& arc, Point to, bool large, bool reverse);
  void ArcPath(const EllipticArc& arc, bool reverse, bool connect);
  void Colour(Rgb colour);
  void StrokeAttributes(const TJwwEntAttr& att);
  // The end of a solid's path: filled, or stroked as a band of its width.
  void SolidFill(const TJwwEntAttr& att, int32_t own);
  void SolidBand(const TJwwEntAttr& att, int32_t own);
  void LineElement(const TJwwEntAttr& att, Point a, Point b);
  void TextElement(const TJwwEntText& e, const TextFrame& frame);
  void FontAttributes(const FontChoice& font);
  const std::string& DashArray(int32_t code);
  const PictureStyle& Style() const { return *style_; }

  const TJGdata& d_;
  const RenderOptions& options_;
  const GroupScales& scales_;
  const SvgSink& sink_;
  std::string out_;
  int decimals_ = 3;
  double pixel_ = 1;                   // drawing units per pixel
  std::optional<PictureStyle> style_;  // once the picture's size is known
  std::unordered_map<int32_t, std::string> dashes_;
  std::string entity_;  // the elements of one entity on their way to the groups
  PathGroups groups_{out_};
};

void SvgWriter::Settle(std::size_t mark, const Box& box, bool area) {
  entity_.assign(out_, mark);
  out_.resize(mark);
  // Bands and marks reach a few pixels beyond the entity's geometry.
  const double pad = Style().ThinnestBand();
  const Box padded{box.x1 - pad, box.y1 - pad, box.x2 + pad, box.y2 + pad};
  std::string_view rest = entity_;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\n'), rest.size() - 1) + 1;
    groups_.Add(rest.substr(0, end), padded, area);
    rest.remove_prefix(end);
  }
}

void SvgWriter::Number(double v, int decimals) {
  char buffer[160];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
  if (ec != std::errc{}) {
    Raw("0");
    return;
  }
  char* last = end;
  if (decimals > 0) {
    while (last[-1] == '0') --last;
    if (last[-1] == '.') --last;
  }
  std::string_view text(buffer, static_cast<std::size_t>(last - buffer));
  if (text == "-0") text = "0";
  Raw(text);
}

void SvgWriter::Begin(const std::optional<Box>& extent) {
  const PictureView view = ViewOf(extent, options_);
  pixel_ = view.pixel;
  style_.emplace(scales_, ScaleOf(view, options_), options_.dark, options_.hairlines);
  // Two digits below a pixel; a frame too small for a double's digits (a
  // pixel that rounds to nothing) gets the most.
  const double digits = std::ceil(-std::log10(pixel_)) + 2;
  decimals_ = std::isfinite(digits) ? static_cast<int>(std::clamp(digits, 0.0, 12.0)) : 12;

  Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"");
  if (options_.layers) Raw(" xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\"");
  // A picture with a size on paper says it in millimetres, for a document
  // to place it at that size; every other picture in pixels.
  const auto size = [this, &view](double units, double pixels) {
    if (!options_.dotsPerInch) return Number(pixels, 0);
    Number(units / options_.unitsPerMillimetre, 3);
    Raw("mm");
  };
  Raw(" width=\"");
  size(view.width, view.WidthPixels());
  Raw("\" height=\"");
  size(view.height, view.HeightPixels());
  Raw("\" viewBox=\"");
  Coord(view.x);
  Raw(" ");
  Coord(view.y);
  Raw(" ");
  Coord(view.width);
  Raw(" ");
  Coord(view.height);
  Raw("\">\n");
  if (options_.background != "none") {
    Raw("<rect x=\"");
    Coord(view.x);
    Raw("\" y=\"");
    Coord(view.y);
    Raw("\" width=\"");
    Coord(view.width);
    Raw("\" height=\"");
    Coord(view.height);
    Raw("\" fill=\"");
    Colour(*BackgroundOf(options_));
    Raw("\"/>\n");
  }
  if (options_.paper) PaperFrame(*options_.paper);
  // Layers stand at the top of the picture, where editors look for them,
  // and each holds the styles the one group holds otherwise.
  if (!options_.layers) {
    Raw("<g");
    GroupStyle();
    Raw(">\n");
  }
}

void SvgWriter::GroupStyle() {
  Raw(" fill=\"none\" stroke-width=\"");
  Number(Style().Hairline(), decimals_ + 1);
  Raw("\" stroke-linecap=\"round\" stroke-linejoin=\"round\"");
  FontAttributes(FontOf({}));  // the host's default font
}

// The sheet's edge as a grey hairline, under the drawing and apart from its
// style groups.
void SvgWriter::PaperFrame(const Box& sheet) {
  Raw("<rect x=\"");
  X(sheet.x1);
  Raw("\" y=\"");
  Y(sheet.y2);
  Raw("\" width=\"");
  Coord(sheet.x2 - sheet.x1);
  Raw("\" height=\"");
  Coord(sheet.y2 - sheet.y1);
  Raw("\" fill=\"none\" stroke=\"");
  Colour(kPaperFrameColour);
  Raw("\" stroke-width=\"");
  Number(Style().Hairline(), decimals_ + 1);
  Raw("\"/>\n");
}

void SvgWriter::End() {
  groups_.FlushAll();
  Raw(options_.layers ? "</svg>\n" : "</g>\n</svg>\n");
  Flush();
}

// The layer's name as the file gives it (the reader keeps the space a name
// line may have before it), "G-L" in hexadecimal digits when it has none.
void SvgWriter::BeginLayer(std::size_t layer) {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::string number = layer == kOtherLayer
                                 ? std::string("other")
                                 : std::string{kHex[layer / 16], '-', kHex[layer % 16]};
  Raw("<g id=\"layer-");
  Raw(number);
  Raw("\" inkscape:groupmode=\"layer\" inkscape:label=\"");
  std::u16string_view name;
  if (layer < d_.LayName.size()) name = d_.LayName[layer];
  while (name.starts_with(u' ')) name.remove_prefix(1);
  if (name.empty()) {
    Raw(layer == kOtherLayer ? "other layers" : number);
  } else {
    AppendXmlAttribute(out_, name);
  }
  Raw("\"");
  GroupStyle();
  Raw(">\n");
}

void SvgWriter::EndLayer() {
  groups_.FlushAll();
  Raw("</g>\n");
}

void SvgWriter::Colour(Rgb colour) {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::array<uint8_t, 3> parts{colour.r, colour.g, colour.b};
  char text[7] = {'#'};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    text[1 + 2 * i] = kHex[parts[i] >> 4];
    text[2 + 2 * i] = kHex[parts[i] & 0xF];
  }
  Raw(std::string_view(text, sizeof text));
}

const std::string& SvgWriter::DashArray(int32_t code) {
  auto found = dashes_.find(code);
  if (found != dashes_.end()) return found->second;
  std::string dash;
  std::swap(dash, out_);
  for (double part : Style().Dashes(code)) {
    if (!out_.empty()) Raw(" ");
    Number(part, decimals_);
  }
  std::swap(dash, out_);
  return dashes_.emplace(code, std::move(dash)).first->second;
}

void SvgWriter::StrokeAttributes(const TJwwEntAttr& att) {
  Raw("\" stroke=\"");
  Colour(Style().LineColour(att.Col));
  // A line no wider than a hairline takes the group's.
  if (!Style().IsHairline(att)) {
    Raw("\" stroke-width=\"");
    Coord(Style().StrokeWidth(att));
  }
  const std::string& dash = DashArray(att.Ltp);
  if (!dash.empty()) {
    Raw("\" stroke-dasharray=\"");
    Raw(dash);
  }
  Raw("\"/>\n");
}

void SvgWriter::SolidFill(const TJwwEntAttr& att, int32_t own) {
  Raw("\" fill=\"");
  Colour(Style().SolidColour(att, own));
  Raw("\"/>\n");
}

void SvgWriter::SolidBand(const TJwwEntAttr& att, int32_t own) {
  Raw("\" stroke=\"");
  Colour(Style().SolidColour(att, own));
  Raw("\" stroke-linecap=\"butt\" stroke-width=\"");
  Coord(Style().BandWidth(att));
  Raw("\"/>\n");
}

void SvgWriter::Polygon(std::initializer_list<Point> corners) {
  for (const Point& p : corners) {
    if (&p == corners.begin()) {
      MoveTo(p);
    } else {
      LineTo(p);
    }
  }
  Raw("Z");
}

void SvgWriter::LineElement(const TJwwEntAttr& att, Point a, Point b) {
  Raw("<path d=\"");
  MoveTo(a);
  LineTo(b);
  StrokeAttributes(att);
}

void SvgWriter::ArcTo(const EllipticArc& arc, Point to, bool large, bool reverse) {
  // The drawing runs counter-clockwise with y up; with y down that is SVG's
  // negative direction, unless a negative flatness mirrors the ellipse.
  const bool positive = (arc.flatness < 0) != reverse;
  Raw("A");
  Coord(std::fabs(arc.r));
  Raw(" ");
  Coord(std::fabs(arc.r * arc.flatness));
  Raw(" ");
  Number(-Degrees(arc.tilt), 6);
  Raw(large ? " 1 " : " 0 ");
  Raw(positive ? "1 " : "0 ");
  At(to);
}

// The arc as path commands, from its start (from its end when reversed);
// `connect` draws a line to the first point instead of moving there. A full
// ellipse is two halves and ends where it began.
void SvgWriter::ArcPath(const EllipticArc& arc, bool reverse, bool connect) {
  const Point first = reverse ? arc.End() : arc.Start();
  if (connect) {
    LineTo(first);
  } else {
    MoveTo(first);
  }
  if (arc.IsFull()) {
    ArcTo(arc, arc.At(arc.start + std::numbers::pi), false, reverse);
    ArcTo(arc, first, false, reverse);
    return;
  }
  ArcTo(arc, reverse ? arc.Start() : arc.End(), arc.sweep > std::numbers::pi, reverse);
}

void SvgWriter::Draw(const TJwwEntLine& e) { LineElement(e.att, {e.x1, e.y1}, {e.x2, e.y2}); }

void SvgWriter::Draw(const TJwwEntCircle& e) {
  Raw("<path d=\"");
  ArcPath(StrokeOfCircle(e), false, false);
  StrokeAttributes(e.att);
}

void SvgWriter::Draw(const TJwwEntArc& e) {
  Raw("<path d=\"");
  ArcPath(StrokeOfArc(e), false, false);
  StrokeAttributes(e.att);
}

// A text is placed by its transform and sized in pixels: a font size in
// drawing units (thousands at 1:100) makes text engines build glyphs that
// large and scale them down, which takes minutes over a large drawing. The
// transform stretches the glyphs to the kind's width; every character
// stands at the start of its cell, the glyphs' base line above the frame's
// by the em box's descent.
void SvgWriter::TextElement(const TJwwEntText& e, const TextFrame& frame) {
  const TextLayout layout = LayOutText(e, frame);
  const double stretch = layout.emWidth / layout.emHeight;
  // The text's own pixels: across, a pixel stretched with the glyphs.
  const double across = pixel_ * stretch;
  Raw("<text transform=\"translate(");
  At(frame.origin);
  Raw(")");
  if (const double degrees = frame.Degrees(); degrees != 0) {
    Raw(" rotate(");
    Number(-degrees, 6);
    Raw(")");
  }
  Raw(" scale(");
  if (std::fabs(stretch - 1) > 1e-9) {
    Number(across, decimals_ + 4);
    Raw(" ");
  }
  Number(pixel_, decimals_ + 4);
  Raw(")\" font-size=\"");
  Number(layout.emHeight / pixel_, 2);
  Raw("\" x=\"");
  for (const TextCell& cell : layout.cells) {
    if (&cell != &layout.cells.front()) Raw(" ");
    Number(cell.offset / across, 2);
  }
  Raw("\" y=\"");
  Number(-layout.BaseLine() / pixel_, 2);
  Raw("\"");
  const FontChoice font = FontOf(e.fo);
  if (font.family != kFontStandIns[0].family || font.italic) FontAttributes(font);
  // A text's spaces are characters the host draws; a viewer drops them at
  // either end and joins runs of them unless told to keep them, which would
  // shift the characters after them off their cells.
  if (SpacesToKeep(e.st)) Raw(" xml:space=\"preserve\"");
  Raw(" fill=\"");
  Colour(Style().LineColour(e.att.Col));
  Raw("\">");
  AppendXmlText(out_, e.st);
  Raw("</text>\n");
}

void SvgWriter::FontAttributes(const FontChoice& font) {
  Raw(" font-family=\"'");
  AppendXmlText(out_, font.family);
  Raw("', ");
  Raw(font.standIn);
  Raw(", sans-serif\"");
  if (font.italic) Raw(" font-style=\"italic\"");
}

void SvgWriter::Draw(const TJwwEntText& e) {
  if (const auto frame = FrameOf(e, scales_.Drawn(e.att))) TextElement(e, *frame);
}

void SvgWriter::Draw(const TJwwEntPnt& e) {
  // A dot: two half circles, so that points share their colour's path.
  const double r = Style().PointRadius();
  Raw("<path d=\"");
  MoveTo({e.px - r, e.py});
  Raw("a");
  Coord(r);
  Raw(" ");
  Coord(r);
  Raw(" 0 1 0 ");
  Coord(2 * r);
  Raw(" 0a");
  Coord(r);
  Raw(" ");
  Coord(r);
  Raw(" 0 1 0 ");
  Coord(-2 * r);
  Raw(" 0Z\" fill=\"");
  Colour(Style().LineColour(e.att.Col));
  Raw("\"/>\n");
}

void SvgWriter::Draw(const TJwwEntMark& e) {
  const std::array<Point, 4> cross = Style().MarkCross(e);
  Raw("<path d=\"");
  MoveTo(cross[0]);
  LineTo(cross[1]);
  MoveTo(cross[2]);
  LineTo(cross[3]);
  StrokeAttributes(PictureStyle::SolidLine(e.att));
}

void SvgWriter::Draw(const TJwwEntBlk& e) {
  const std::array<Point, 4> square = Style().BlockSquare(e);
  Raw("<path d=\"");
  Polygon({square[0], square[1], square[2], square[3]});
  StrokeAttributes(PictureStyle::SolidLine(e.att));
}

void SvgWriter::Draw(const TJwwEntSld2& e) {
  // A two-point solid is a band of the line's width.
  Raw("<path d=\"");
  MoveTo({e.x1, e.y1});
  LineTo({e.x2, e.y2});
  SolidBand(e.att, e.Color);
}

void SvgWriter::Draw(const TJwwEntSld3& e) {
  Raw("<path d=\"");
  Polygon({{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}});
  SolidFill(e.att, e.Color);
}

void SvgWriter::Draw(const TJwwEntSld4& e) {
  Raw("<path d=\"");
  Polygon({{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}, {e.x4, e.y4}});
  SolidFill(e.att, e.Color);
}

void SvgWriter::DrawSector(const TJwwEntSldC& e) {
  // Code 100 fills the whole ellipse, 5 the segment between the arc and its
  // chord, every other code the sector between the arc and the centre.
  const EllipticArc arc = OutlineOfSolid(e);
  Raw("<path d=\"");
  if (IsSector(e, arc)) {
    MoveTo({e.cx, e.cy});
    ArcPath(arc, false, true);
  } else {
    ArcPath(arc, false, false);
  }
  Raw("Z");
  SolidFill(e.att, e.Color);
}

void SvgWriter::DrawBand(const TJwwEntSldC& e) {
  // A circumference solid is a band of the line's width along its curve.
  const EllipticArc arc = OutlineOfCircumferenceSolid(e);
  Raw("<path d=\"");
  ArcPath(arc, false, false);
  if (arc.IsFull()) Raw("Z");
  SolidBand(e.att, e.Color);
}

void SvgWriter::Draw(const TJwwEntSldD& e) {
  // The ring between the outer and the inner curve; with no inner radius,
  // the sector of the outer one.
  const EllipticArc outer = OutlineOfRing(e, false);
  const bool ring = HasInnerCurve(e);
  Raw("<path d=\"");
  if (outer.IsFull()) {
    ArcPath(outer, false, false);
    Raw("Z");
    if (ring) {
      ArcPath(OutlineOfRing(e, true), false, false);
      Raw("Z");
    }
    Raw("\" fill-rule=\"evenodd");
  } else if (ring) {
    ArcPath(outer, false, false);
    ArcPath(OutlineOfRing(e, true), true, true);
    Raw("Z");
  } else {
    MoveTo({e.cx, e.cy});
    ArcPath(outer, false, true);
    Raw("Z");
  }
  SolidFill(e.att, e.Color);
}

}  // namespace

PictureView ViewOf(const std::optional<Box>& extent, const RenderOptions& options) {
  // The frame: the shown part with a margin, or a unit square.
  const Box frame =
      options.window.value_or(options.paper.value_or(extent.value_or(Box{0, 0, 0, 0})));
  const double longSide = std::max(frame.x2 - frame.x1, frame.y2 - frame.y1);
  const double margin = longSide > 0 ? longSide * options.marginShare : 0.5;
  PictureView view;
  view.x = frame.x1 - margin;
  view.y = -frame.y2 - margin;
  view.width = frame.x2 - frame.x1 + 2 * margin;
  view.height = frame.y2 - frame.y1 + 2 * margin;
  // A paper millimetre is `unitsPerMillimetre` drawing units and 1/25.4 of
  // an inch, so a pixel at N to the inch is that times 25.4 / N.
  view.pixel = options.dotsPerInch
                   ? options.unitsPerMillimetre * kMillimetresPerInch / *options.dotsPerInch
                   : std::max(view.width, view.height) / options.longSidePixels;
  return view;
}

PictureScale ScaleOf(const PictureView& view, const RenderOptions& options) {
  PictureScale scale{view.pixel, std::nullopt};
  if (options.dotsPerInch) scale.unitsPerMillimetre = options.unitsPerMillimetre;
  return scale;
}

std::optional<Rgb> BackgroundOf(const RenderOptions& options) {
  const std::string& text = options.background;
  if (text == "none") return std::nullopt;
  if (text.size() != 7 || text[0] != '#') return options.dark ? Rgb{} : Rgb{255, 255, 255};
  const auto part = [&text](std::size_t at) {
    unsigned value = 0;
    std::from_chars(text.data() + at, text.data() + at + 2, value, 16);
    return static_cast<uint8_t>(value);
  };
  return Rgb{part(1), part(3), part(5)};
}

void AppendXmlText(std::string& out, std::u16string_view text) {
  // Runs of characters that stay as they are go to the UTF-8 conversion
  // whole; no character cut out here is a surrogate, so no pair is split.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const char* escape = c == u'&' ? "&amp;" : c == u'<' ? "&lt;" : c == u'>' ? "&gt;" : nullptr;
    // XML 1.0 holds no control characters but tab, and not U+FFFE or U+FFFF.
    const bool dropped = (c < 0x20 && c != u'\t') || c == 0xFFFE || c == 0xFFFF;
    if (escape == nullptr && !dropped) continue;
    MyFunc::AppendUtf8(out, text.substr(run, i - run));
    if (escape != nullptr) out += escape;
    run = i + 1;
  }
  MyFunc::AppendUtf8(out, text.substr(run));
}

RenderCounts RenderSvg(const TJGdata& d, const RenderOptions& options, const SvgSink& sink,
                       const ProgressSink& progress) {
  const GroupScales scales(d, options.filter);
  SvgWriter svg(d, options, scales, sink);
  svg.Begin(ExtentOf(d, options.filter));
  const RenderCounts counts = WalkPicture(d, options, scales, svg, progress);
  svg.End();
  return counts;
}

std::string RenderSvgText(const TJGdata& d, const RenderOptions& options) {
  std::string text;
  RenderSvg(d, options, [&text](std::string_view piece) { text.append(piece); });
  return text;
}

}  // namespace JwcRender
