#include "SvgRenderer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "EntityVisit.h"
#include "MyFunc.h"
#include "PathGroups.h"

namespace JwcRender {

using namespace JwwGaibu;

namespace {

constexpr int32_t kSegmentCode = 5;
constexpr double kPointRadiusPixels = 1.5;
constexpr double kMarkArmPixels = 4;
constexpr double kBlockHalfPixels = 3;
constexpr double kThinnestBandPixels = 5;
constexpr std::size_t kFlushBytes = std::size_t{1} << 20;
constexpr int kProgressEntities = 100000;
constexpr double kSquareShare = 0.01;  // a width within 1 % of the height
constexpr std::string_view kPaperFrameColour = "#808080";
constexpr double kMillimetresPerInch = 25.4;
constexpr std::size_t kLayers = 256;          // 16 groups of 16 layers
constexpr std::size_t kOtherLayer = kLayers;  // a layer outside them (a store changed by hand)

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

// A text's font size on a ladder of 32 steps to each doubling, a step at
// least a quarter pixel: a size moves by at most a 64th of itself or an
// eighth of a pixel, whichever is more. Every distinct size is a font that a
// text engine looks up and prepares anew: librsvg, which draws our PNG and
// PDF pictures, takes tens of milliseconds for each size of a text with
// Japanese characters, and 10,000 texts of as many sizes took it twenty
// minutes. The length stays exact.
double FontPixels(double pixels) {
  if (!std::isfinite(pixels) || pixels <= 0) return pixels;
  int exponent = 0;
  std::frexp(pixels, &exponent);  // 2^(exponent - 1) <= pixels
  const double step = std::max(std::ldexp(1.0, exponent - 6), 0.25);
  return std::round(pixels / step) * step;
}

// Dash patterns of the line types 1 to 9, in pixels (empty: solid).
constexpr std::array<std::array<double, 6>, 10> kDashPixels{{
    {},                   // unused
    {},                   // 1 solid
    {3, 3},               // 2 dotted
    {8, 3},               // 3 dashed
    {1, 2},               // 4 fine dots
    {14, 3, 2, 3},        // 5 chain
    {22, 3, 2, 3},        // 6 long chain
    {14, 3, 2, 3, 2, 3},  // 7 two-dot chain
    {22, 3, 2, 3, 2, 3},  // 8 long two-dot chain
    {1, 4},               // 9 sparse dots
}};

// Line-type codes 11 to 19 stand for the types 1 to 9 once more, codes 31 to
// 39 for them at twice the length. Anything else is solid.
struct DashStyle {
  int type = 1;
  double stretch = 1;
};
// Whether an entity of the kind paints an area (or holds a text, as a
// dimension does) rather than only strokes.
bool PaintsArea(TJwwKind kind) {
  return kind == ykText || kind == ykPoint || kind == ykDim || kind >= ykSolid2;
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

DashStyle DashOf(int32_t code) {
  if (code >= 1 && code <= 9) return {code, 1};
  if (code >= 11 && code <= 19) return {code - 10, 1};
  if (code >= 31 && code <= 39) return {code - 30, 2};
  return {};
}

class SvgWriter {
 public:
  SvgWriter(const TJGdata& d, const RenderOptions& options, const SvgSink& sink)
      : d_(d), options_(options), sink_(sink) {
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
  void Draw(const TJwwEntDim& e);
  void Draw(const TJwwEntBlk& e);
  void Draw(const TJwwEntSld2& e);
  void Draw(const TJwwEntSld3& e);
  void Draw(const TJwwEntSld4& e);
  void DrawSector(const TJwwEntSldC& e);
  void DrawBand(const TJwwEntSldC& e);
  void Draw(const TJwwEntSldD& e);

  void FlushIfFull() {
    if (out_.size() >= kFlushBytes) Flush();
  }

  // Where the next entity's elements begin.
  std::size_t Mark() const { return out_.size(); }
  // Hands the elements written since `mark` to the style groups.
  void Settle(std::size_t mark, const Box& box, bool area);

 private:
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
  void ArcTo(const EllipticArc& arc, Point to, bool large, bool reverse);
  void ArcPath(const EllipticArc& arc, bool reverse, bool connect);
  void Colour(int32_t colourRef, bool own = false);
  void StrokeAttributes(const TJwwEntAttr& att);
  void LineElement(const TJwwEntAttr& att, Point a, Point b);
  struct FontChoice {
    std::u16string family;  // empty: the generic font
    bool italic = false;
    std::string Families() const;  // as a CSS family list, for measuring
  };
  static FontChoice FontOf(std::u16string_view font);
  void TextElement(const TJwwEntText& e, const TextFrame& frame);
  void FontAttributes(const FontChoice& font);
  int32_t LineColour(int32_t code) const { return TJGdata::GetColorDisp(code); }
  void SolidColour(const TJwwEntAttr& att, int32_t own) {
    if (att.Col == kSolidOwnColour) {
      Colour(own, true);
    } else {
      Colour(LineColour(att.Col));
    }
  }
  double PaperWidth(const TJwwEntAttr& att) const;
  double LineWidth(const TJwwEntAttr& att) const;  // 0 for a hairline
  double BandWidth(const TJwwEntAttr& att) const;
  const std::string& DashArray(int32_t code);

  const TJGdata& d_;
  const RenderOptions& options_;
  const SvgSink& sink_;
  std::string out_;
  int decimals_ = 3;
  double pixel_ = 1;  // drawing units per pixel
  std::unordered_map<int32_t, std::string> dashes_;
  std::string entity_;  // the elements of one entity on their way to the groups
  PathGroups groups_{out_};
};

void SvgWriter::Settle(std::size_t mark, const Box& box, bool area) {
  entity_.assign(out_, mark);
  out_.resize(mark);
  // Bands and marks reach a few pixels beyond the entity's geometry.
  const double pad = kThinnestBandPixels * pixel_;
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
  // Two digits below a pixel; a frame too small for a double's digits (a
  // pixel that rounds to nothing) gets the most.
  const double digits = std::ceil(-std::log10(pixel_)) + 2;
  decimals_ = std::isfinite(digits) ? static_cast<int>(std::clamp(digits, 0.0, 12.0)) : 12;

  Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"");
  if (options_.layers) Raw(" xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\"");
  Raw(" width=\"");
  Number(view.WidthPixels(), 0);
  Raw("\" height=\"");
  Number(view.HeightPixels(), 0);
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
    if (!options_.background.empty()) {
      Raw(options_.background);
    } else {
      Raw(options_.dark ? "#000000" : "#ffffff");
    }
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
  Number(pixel_, decimals_ + 1);
  Raw("\" stroke-linecap=\"round\" stroke-linejoin=\"round\" font-family=\"sans-serif\"");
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
  Raw(kPaperFrameColour);
  Raw("\" stroke-width=\"");
  Number(pixel_, decimals_ + 1);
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

void SvgWriter::Colour(int32_t colourRef, bool own) {
  // Colour values hold red in the low byte, then green, then blue. On black
  // the black line colours turn white; a solid's own RGB stays what it is.
  if (options_.dark && !own && (colourRef & 0xFFFFFF) == 0) colourRef = 0xFFFFFF;
  static constexpr char kHex[] = "0123456789abcdef";
  const std::array<int, 3> parts{colourRef & 0xFF, (colourRef >> 8) & 0xFF,
                                 (colourRef >> 16) & 0xFF};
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
  const DashStyle style = DashOf(code);
  std::string dash;
  std::swap(dash, out_);
  for (double part : kDashPixels[static_cast<std::size_t>(style.type)]) {
    if (part == 0) break;
    if (!out_.empty()) Raw(" ");
    Number(part * style.stretch * pixel_, decimals_);
  }
  std::swap(dash, out_);
  return dashes_.emplace(code, std::move(dash)).first->second;
}

void SvgWriter::StrokeAttributes(const TJwwEntAttr& att) {
  Raw("\" stroke=\"");
  Colour(LineColour(att.Col));
  // A width that would not reach a pixel stays the hairline of the group.
  if (const double width = LineWidth(att); width > pixel_) {
    Raw("\" stroke-width=\"");
    Coord(width);
  }
  const std::string& dash = DashArray(att.Ltp);
  if (!dash.empty()) {
    Raw("\" stroke-dasharray=\"");
    Raw(dash);
  }
  Raw("\"/>\n");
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

// Widths are hundredths of a millimetre on paper, at the layer group's scale.
double SvgWriter::PaperWidth(const TJwwEntAttr& att) const {
  return att.Wid / 100.0 * std::fabs(LayerScale(d_, att));
}

double SvgWriter::LineWidth(const TJwwEntAttr& att) const {
  return options_.hairlines ? 0 : PaperWidth(att);
}

double SvgWriter::BandWidth(const TJwwEntAttr& att) const {
  return std::max(PaperWidth(att), kThinnestBandPixels * pixel_);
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
// large and scale them down, which takes minutes over a large drawing.
// The text fills its drawn length. Characters as wide as they are high keep
// their shape and the spacing takes up the rest (a browser draws stretched
// glyphs several times slower); other text kinds stretch them.
void SvgWriter::TextElement(const TJwwEntText& e, const TextFrame& frame) {
  const FontChoice font = FontOf(e.fo);
  const double fontPixels = FontPixels(frame.height / pixel_);
  const double lengthPixels = frame.length / pixel_;
  const bool stretch = std::fabs(e.mw - e.mh) > kSquareShare * e.mh;
  // For a viewer that ignores textLength, the stretch goes into the
  // transform and the spacing into letter-spacing, from the text's own width.
  TextAdvance natural;
  if (options_.measureText) {
    natural =
        options_.measureText(MyFunc::ToUtf8(e.st), {font.Families(), font.italic, fontPixels});
  }
  const bool measured = natural.width > 0 && std::isfinite(natural.width);

  Raw("<text transform=\"translate(");
  At(frame.origin);
  Raw(")");
  if (const double degrees = frame.Degrees(); degrees != 0) {
    Raw(" rotate(");
    Number(-degrees, 6);
    Raw(")");
  }
  Raw(" scale(");
  if (measured && stretch) {
    Number(pixel_ * lengthPixels / natural.width, decimals_ + 4);
    Raw(" ");
  }
  Number(pixel_, decimals_ + 4);
  Raw(")\" font-size=\"");
  Number(fontPixels, 2);
  if (!measured) {
    Raw("\" textLength=\"");
    Number(lengthPixels, 3);
    Raw(stretch ? "\" lengthAdjust=\"spacingAndGlyphs\"" : "\"");
  } else if (!stretch && natural.spacings > 0) {
    Raw("\" letter-spacing=\"");
    Number((lengthPixels - natural.width) / natural.spacings, 3);
    Raw("\"");
  } else {
    Raw("\"");
  }
  FontAttributes(font);
  // A text's spaces are characters the host draws; a viewer drops them at
  // either end and joins runs of them unless told to keep them. Only texts
  // that need it say so: librsvg draws a picture that says it on its root
  // element sixteen times slower.
  if (SpacesToKeep(e.st)) Raw(" xml:space=\"preserve\"");
  Raw(" fill=\"");
  Colour(LineColour(e.att.Col));
  Raw("\">");
  AppendXmlText(out_, e.st);
  Raw("</text>\n");
}

// The file's font ("<ＭＳ ゴシック>", a trailing "/" for italic), to be used
// where the viewer's fonts have it, the generic sans-serif font otherwise.
SvgWriter::FontChoice SvgWriter::FontOf(std::u16string_view font) {
  FontChoice choice;
  choice.italic = font.ends_with(u'/');
  if (choice.italic) font.remove_suffix(1);
  if (font.starts_with(u'<') && font.ends_with(u'>') && font.size() >= 2)
    font = font.substr(1, font.size() - 2);
  for (char16_t c : font) {
    if (c != u'"' && c != u'\'' && c != u'\\') choice.family += c;  // they would end the name
  }
  if (MyFunc::RemoveSpaces(choice.family).empty()) choice.family.clear();
  return choice;
}

std::string SvgWriter::FontChoice::Families() const {
  if (family.empty()) return "sans-serif";
  return MyFunc::ToUtf8(family) + ",sans-serif";
}

void SvgWriter::FontAttributes(const FontChoice& font) {
  if (!font.family.empty()) {
    Raw(" font-family=\"'");
    AppendXmlText(out_, font.family);
    Raw("', sans-serif\"");
  }
  if (font.italic) Raw(" font-style=\"italic\"");
}

void SvgWriter::Draw(const TJwwEntText& e) {
  if (const auto frame = FrameOf(e, LayerScale(d_, e.att))) TextElement(e, *frame);
}

void SvgWriter::Draw(const TJwwEntPnt& e) {
  // A dot: two half circles, so that points share their colour's path.
  const double r = kPointRadiusPixels * pixel_;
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
  Colour(LineColour(e.att.Col));
  Raw("\"/>\n");
}

void SvgWriter::Draw(const TJwwEntMark& e) {
  // A cross of the mark's size factor, turned by its angle.
  const double arm = kMarkArmPixels * pixel_ * (std::fabs(e.bai) > 1e-10 ? std::fabs(e.bai) : 1);
  const double a = e.ang * std::numbers::pi / 180.0;
  const Point u{arm * std::cos(a), arm * std::sin(a)};
  Raw("<path d=\"");
  MoveTo({e.px - u.x, e.py - u.y});
  LineTo({e.px + u.x, e.py + u.y});
  MoveTo({e.px + u.y, e.py - u.x});
  LineTo({e.px - u.y, e.py + u.x});
  TJwwEntAttr solid = e.att;
  solid.Ltp = 1;
  StrokeAttributes(solid);
}

void SvgWriter::Draw(const TJwwEntDim& e) {
  if (BoxOf(e.lin)) LineElement(e.lin.att, {e.lin.x1, e.lin.y1}, {e.lin.x2, e.lin.y2});
  Draw(e.txt);
}

void SvgWriter::Draw(const TJwwEntBlk& e) {
  // Only the insertion point is known: a small square marks it.
  const double h = kBlockHalfPixels * pixel_;
  Raw("<path d=\"");
  MoveTo({e.px - h, e.py - h});
  LineTo({e.px + h, e.py - h});
  LineTo({e.px + h, e.py + h});
  LineTo({e.px - h, e.py + h});
  Raw("Z");
  TJwwEntAttr solid = e.att;
  solid.Ltp = 1;
  StrokeAttributes(solid);
}

void SvgWriter::Draw(const TJwwEntSld2& e) {
  // A two-point solid is a band of the line's width.
  Raw("<path d=\"");
  MoveTo({e.x1, e.y1});
  LineTo({e.x2, e.y2});
  Raw("\" stroke=\"");
  SolidColour(e.att, e.Color);
  Raw("\" stroke-linecap=\"butt\" stroke-width=\"");
  Coord(BandWidth(e.att));
  Raw("\"/>\n");
}

void SvgWriter::Draw(const TJwwEntSld3& e) {
  Raw("<path d=\"");
  MoveTo({e.x1, e.y1});
  LineTo({e.x2, e.y2});
  LineTo({e.x3, e.y3});
  Raw("Z\" fill=\"");
  SolidColour(e.att, e.Color);
  Raw("\"/>\n");
}

void SvgWriter::Draw(const TJwwEntSld4& e) {
  Raw("<path d=\"");
  MoveTo({e.x1, e.y1});
  LineTo({e.x2, e.y2});
  LineTo({e.x3, e.y3});
  LineTo({e.x4, e.y4});
  Raw("Z\" fill=\"");
  SolidColour(e.att, e.Color);
  Raw("\"/>\n");
}

void SvgWriter::DrawSector(const TJwwEntSldC& e) {
  // Code 100 fills the whole ellipse, 5 the segment between the arc and its
  // chord, every other code the sector between the arc and the centre.
  const EllipticArc arc = OutlineOfSolid(e);
  Raw("<path d=\"");
  if (arc.IsFull() || e.fl == kSegmentCode) {
    ArcPath(arc, false, false);
  } else {
    MoveTo({e.cx, e.cy});
    ArcPath(arc, false, true);
  }
  Raw("Z\" fill=\"");
  SolidColour(e.att, e.Color);
  Raw("\"/>\n");
}

void SvgWriter::DrawBand(const TJwwEntSldC& e) {
  // A circumference solid is a band of the line's width along its curve.
  const EllipticArc arc = OutlineOfCircumferenceSolid(e);
  Raw("<path d=\"");
  ArcPath(arc, false, false);
  if (arc.IsFull()) Raw("Z");
  Raw("\" stroke=\"");
  SolidColour(e.att, e.Color);
  Raw("\" stroke-linecap=\"butt\" stroke-width=\"");
  Coord(BandWidth(e.att));
  Raw("\"/>\n");
}

void SvgWriter::Draw(const TJwwEntSldD& e) {
  // The ring between the outer and the inner curve; with no inner radius,
  // the sector of the outer one.
  const EllipticArc outer = OutlineOfRing(e, false);
  const bool ring = e.ri > 1e-10;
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
  Raw("\" fill=\"");
  SolidColour(e.att, e.Color);
  Raw("\"/>\n");
}

// The entries of the drawing-order list that the filter shows, layer by
// layer: the layers in the order they first appear, each in drawing order.
struct LayerOrder {
  std::vector<std::size_t> layers;  // group * 16 + layer, kOtherLayer
  std::vector<int32_t> starts;      // where each layer's entries begin; one more at the end
  std::vector<int32_t> entries;
};

std::size_t LayerOf(const TJwwEntAttr& att) {
  if (att.LGrp < 0 || att.LGrp > 15 || att.Lay < 0 || att.Lay > 15) return kOtherLayer;
  return static_cast<std::size_t>(att.LGrp * 16 + att.Lay);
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
    if (layer != kNotShown) order.entries[static_cast<std::size_t>(next[layer]++)] = i;
  }
  return order;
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
  SvgWriter svg(d, options, sink);
  svg.Begin(ExtentOf(d, options.filter));
  RenderCounts counts;
  const bool report = progress && d.EntN >= kProgressEntities;
  int64_t visited = 0;
  int64_t total = d.EntN;
  int reported = 0;
  const auto draw = [&](TJwwKind kind, const auto& e) {
    ++visited;
    if (report && visited * 10 / total > reported) progress(++reported * 10);
    if (options.filter.Hides(e.att)) return;
    const std::optional<Box> box = BoxInDrawing(d, kind, e);
    if (!box) {
      ++counts.skipped;
      return;
    }
    ++counts.drawn;
    const std::size_t mark = svg.Mark();
    if constexpr (std::is_same_v<std::decay_t<decltype(e)>, TJwwEntSldC>) {
      if (kind == ykSolidE) {
        svg.DrawBand(e);
      } else {
        svg.DrawSector(e);
      }
    } else {
      svg.Draw(e);
    }
    svg.Settle(mark, *box, PaintsArea(kind));
    svg.FlushIfFull();
  };
  if (options.layers) {
    // Hidden entries are left out of the order; progress counts the others.
    const LayerOrder order = LayerOrderOf(d, options.filter);
    total = static_cast<int64_t>(order.entries.size());
    for (std::size_t n = 0; n < order.layers.size(); ++n) {
      svg.BeginLayer(order.layers[n]);
      for (int32_t at = order.starts[n]; at < order.starts[n + 1]; ++at) {
        VisitEntity(d, order.entries[static_cast<std::size_t>(at)], draw);
      }
      svg.EndLayer();
    }
  } else {
    VisitEntities(d, draw);
  }
  svg.End();
  if (report && reported < 10) progress(100);
  return counts;
}

std::string RenderSvgText(const TJGdata& d, const RenderOptions& options) {
  std::string text;
  RenderSvg(d, options, [&text](std::string_view piece) { text.append(piece); });
  return text;
}

}  // namespace JwcRender
