#include "SvgRenderer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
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
  SvgWriter(const TJGdata& d, const PictureLayout& layout, const SvgSink& sink)
      : d_(d), options_(layout.Options()), layout_(layout), sink_(sink) {
    out_.reserve(kFlushBytes + 4096);
  }

  void Begin();
  void End();
  void PaperFrame(const Box& sheet);
  // A layer's group (index group * 16 + layer, kOtherLayer for the rest);
  // with `layers`, every entity is drawn between BeginLayer and EndLayer.
  void BeginLayer(std::size_t layer);
  void EndLayer();

  // The painter's side of the frontend (PictureWalk.h).
  bool BeginEntity(const Box& box, bool area) {
    entityMark_ = out_.size();
    entityBox_ = box;
    entityArea_ = area;
    return true;
  }
  void EndEntity() {
    Settle(entityMark_, entityBox_, entityArea_);
    FlushIfFull();
  }
  void Stroke(const Path& path, const Pen& pen);
  void Fill(const Path& path, const Brush& brush);
  void Dot(Point centre, double radius, Rgb colour);
  void Text(const TextRun& run);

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
  void PathData(const Path& path);
  void ArcTo(const EllipticArc& arc, Point to, bool large, bool reverse);
  void ArcPath(const EllipticArc& arc, bool reverse, bool connect);
  void Colour(Rgb colour);
  void FontAttributes(const FontChoice& font);
  const std::string& DashArray(const std::vector<double>& dashes);
  const PictureStyle& Style() const { return layout_.Style(); }

  const TJGdata& d_;
  const RenderOptions& options_;
  const PictureLayout& layout_;
  const SvgSink& sink_;
  std::string out_;
  int decimals_ = 3;
  double pixel_ = 1;  // drawing units per pixel
  // The dash patterns as attribute values, by the style's pattern they
  // write.
  std::unordered_map<const std::vector<double>*, std::string> dashes_;
  std::size_t entityMark_ = 0;
  Box entityBox_;
  bool entityArea_ = false;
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

void SvgWriter::Begin() {
  const PictureView& view = layout_.View();
  pixel_ = view.pixel;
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
  if (options_.paper) PaperFrame(layout_.SheetEdge());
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

const std::string& SvgWriter::DashArray(const std::vector<double>& dashes) {
  auto found = dashes_.find(&dashes);
  if (found != dashes_.end()) return found->second;
  std::string dash;
  std::swap(dash, out_);
  for (double part : dashes) {
    if (!out_.empty()) Raw(" ");
    Number(part, decimals_);
  }
  std::swap(dash, out_);
  return dashes_.emplace(&dashes, std::move(dash)).first->second;
}

void SvgWriter::Stroke(const Path& path, const Pen& pen) {
  Raw("<path d=\"");
  PathData(path);
  Raw("\" stroke=\"");
  Colour(pen.colour);
  // The group's ends are round, and its width the hairline's.
  if (pen.squareEnds) Raw("\" stroke-linecap=\"butt");
  if (!pen.hairline) {
    Raw("\" stroke-width=\"");
    Coord(pen.width);
  }
  if (pen.Dashed()) {
    Raw("\" stroke-dasharray=\"");
    Raw(DashArray(*pen.dashes));
  }
  Raw("\"/>\n");
}

void SvgWriter::Fill(const Path& path, const Brush& brush) {
  Raw("<path d=\"");
  PathData(path);
  if (brush.evenOdd) Raw("\" fill-rule=\"evenodd");
  Raw("\" fill=\"");
  Colour(brush.colour);
  Raw("\"/>\n");
}

void SvgWriter::PathData(const Path& path) {
  bool current = false;  // whether the sub-path has a point to join an arc to
  for (const PathStep& step : path.Steps()) {
    switch (step.kind) {
      case PathStep::Kind::Move:
        MoveTo(step.to);
        current = true;
        break;
      case PathStep::Kind::Line:
        LineTo(step.to);
        current = true;
        break;
      case PathStep::Kind::Arc:
        ArcPath(step.arc, step.reverse, current);
        current = true;
        break;
      case PathStep::Kind::Close:
        Raw("Z");
        current = false;
        break;
    }
  }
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

// A text is placed by its transform and sized in pixels: a font size in
// drawing units (thousands at 1:100) makes text engines build glyphs that
// large and scale them down, which takes minutes over a large drawing. The
// transform stretches the glyphs to the kind's width; every character
// stands at the start of its cell, the glyphs' base line above the frame's
// by the em box's descent.
void SvgWriter::Text(const TextRun& run) {
  const TJwwEntText& e = run.text;
  const TextFrame& frame = run.frame;
  const TextLayout& layout = run.layout;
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
  const FontChoice& font = run.font;
  if (font.family != kFontStandIns[0].family || font.italic) FontAttributes(font);
  // A text's spaces are characters the host draws; a viewer drops them at
  // either end and joins runs of them unless told to keep them, which would
  // shift the characters after them off their cells.
  if (SpacesToKeep(e.st)) Raw(" xml:space=\"preserve\"");
  Raw(" fill=\"");
  Colour(run.colour);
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

void SvgWriter::Dot(Point centre, double r, Rgb colour) {
  // Two half circles, so that dots share their colour's path.
  Raw("<path d=\"");
  MoveTo({centre.x - r, centre.y});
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
  Colour(colour);
  Raw("\"/>\n");
}

}  // namespace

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

RenderCounts RenderSvg(const TJGdata& d, const PictureLayout& layout, const SvgSink& sink,
                       const ProgressSink& progress) {
  SvgWriter svg(d, layout, sink);
  svg.Begin();
  const RenderCounts counts = DrawPicture(d, layout, svg, progress);
  svg.End();
  return counts;
}

RenderCounts RenderSvg(const TJGdata& d, const RenderOptions& options, const SvgSink& sink,
                       const ProgressSink& progress) {
  return RenderSvg(d, PictureLayout(d, options), sink, progress);
}

std::string RenderSvgText(const TJGdata& d, const RenderOptions& options) {
  std::string text;
  RenderSvg(d, options, [&text](std::string_view piece) { text.append(piece); });
  return text;
}

}  // namespace JwcRender
