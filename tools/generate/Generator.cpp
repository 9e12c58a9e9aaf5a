// The seeded transfer-file generator. Its own small random source
// (splitmix64) and MyFunc's number forms make the bytes depend on the options
// alone, whatever the standard library; no transcendental function is used,
// since those may round differently between platforms.
#include "Generator.h"

#include <array>
#include <cmath>
#include <string_view>

#include "MyFunc.h"
#include "TextFile.h"

namespace JwcGenerate {

namespace {

// ---------------------------------------------------------------------------
// Random source
// ---------------------------------------------------------------------------

class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}

  // Splitmix64 adds a fixed odd constant to the state before mixing it, so a seed of 0 works like
  // any other. Unsigned 64-bit arithmetic wraps by definition, the same on every platform. All
  // choices in the file come from this one stream, so adding, dropping or reordering a draw shifts
  // every later one and changes the bytes a seed gives.
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // 0 .. n - 1
  int32_t Below(int32_t n) { return static_cast<int32_t>(Next() % static_cast<uint64_t>(n)); }
  // Both ends are included: Between(2, 4) gives 2, 3 or 4. hi must not be below lo, since Below
  // takes a remainder by the size of the range. Whole-number arguments choose this overload,
  // arguments with a decimal point the one for reals.
  int32_t Between(int32_t lo, int32_t hi) { return lo + Below(hi - lo + 1); }
  // The top 53 bits fit a double's precision exactly, so the result is at least 0 and always below
  // 1, with no rounding.
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }
  double Between(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  // As Unit stays below 1, p = 0 never succeeds and p = 1 always does. One draw is used up either
  // way.
  bool Chance(double p) { return Unit() < p; }

  // Each place in the table is equally likely, so a table gives a value more weight by repeating
  // it.
  template <typename T, std::size_t N>
  const T& Pick(const std::array<T, N>& items) {
    return items[static_cast<std::size_t>(Below(static_cast<int32_t>(N)))];
  }

 private:
  uint64_t state_;
};

// ---------------------------------------------------------------------------
// Output in the file's encoding
// ---------------------------------------------------------------------------

class FileWriter {
 public:
  explicit FileWriter(FileEncoding encoding) : encoding_(encoding) {
    // The mark has to be the first bytes of the file, so it is set before any line can be written.
    if (encoding_ == FileEncoding::Utf8WithBom) out_ = "\xEF\xBB\xBF";
  }

  // Only for text whose bytes are the same in both encodings; anything beyond ASCII goes through
  // Text. Returning the writer lets calls chain, and since C++17 a later link's arguments are
  // evaluated after the earlier links, so draws inside a chain happen in the order they are
  // written.
  FileWriter& Put(std::string_view ascii) {
    out_ += ascii;
    return *this;
  }
  // A real as the host writes it: at most 15 significant digits.
  FileWriter& Real(double x) {
    // Cutting each UTF-16 unit down to one byte works because the characters of a number are
    // ASCII.
    for (const char16_t c : MyFunc::RealToStrNum(x)) out_ += static_cast<char>(c);
    return *this;
  }
  FileWriter& Int(int32_t n) {
    for (const char16_t c : MyFunc::IntToStrNum(n)) out_ += static_cast<char>(c);
    return *this;
  }
  FileWriter& Text(std::u16string_view text) {
    out_ += MyFunc::EncodeText(text, encoding_ == FileEncoding::Utf8WithBom
                                         ? MyFunc::TextEncoding::Utf8
                                         : MyFunc::TextEncoding::Ansi);
    return *this;
  }
  // Returns nothing, so it can only stand last in a chain.
  void End() { out_ += "\r\n"; }
  void Line(std::string_view ascii) { Put(ascii).End(); }

  // Moves the buffer out, so it is called once, after the last line.
  std::string Take() { return std::move(out_); }

 private:
  FileEncoding encoding_;
  std::string out_;
};

// ---------------------------------------------------------------------------
// Vocabulary
// ---------------------------------------------------------------------------

constexpr double kFullTurn = 6.283185307179586;

constexpr std::array<std::string_view, 10> kTextKeywords{"ch", "cv", "cs", "cr", "co",
                                                         "cp", "ct", "ck", "cz", "c2"};
// The cases include runs of two spaces, half-width and full-width characters, and a text that
// looks like two numbers.
constexpr std::array<std::u16string_view, 8> kTexts{u"文字  列",
                                                    u"寸法 1000",
                                                    u"A B  C",
                                                    u"ﾊﾝｶｸ ｶﾀｶﾅ",
                                                    u"（測定面４ｍ）",
                                                    u"15.000 , 20.000",
                                                    u"門型データ・斜壁のあるデータ",
                                                    u"x"};
constexpr std::array<std::u16string_view, 4> kFonts{u"<ＭＳ ゴシック>", u"<ＭＳ 明朝>",
                                                    u"<ＭＳ Ｐゴシック>/", u"<Arial>"};
constexpr std::array<std::u16string_view, 3> kBlockNames{u"部品", u"door", u"窓A"};
constexpr std::array<int32_t, 6> kWidths{0, 8, 17, 25, 34, 42};
// 100 and 0 are each picked a third of the time, 5 and -1 a sixth each.
constexpr std::array<int32_t, 6> kSolidCodes{100, 100, 0, 0, 5, -1};
// Three of the eight are exactly 1. The tiny offsets survive being written: 1 + 5e-11 is
// 1.00000000005, which takes 12 of the 15 significant digits.
constexpr std::array<double, 8> kFlatnesses{1, 1, 1, 1 + 5e-11, 1 - 5e-11, 1.001, 0.999999, 0.5};
// Unit vectors along which texts and dimensions run.
constexpr std::array<std::array<double, 2>, 5> kDirections{
    {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {0.6, 0.8}}};

enum class Kind {
  Line,
  Circle,
  Arc,
  Point,
  Mark,
  Text,
  Dimension,
  Block,
  Polyline,
  Sl,
  Sc,
  So,
  Sg
};

struct Weighted {
  Kind kind;
  int32_t weight;
};
// The weights are relative, not percentages: they add up to 93, so a line has 30 chances in 93.
// PickWeightedKind sums them itself, so a weight can change without another edit.
constexpr std::array<Weighted, 13> kKinds{{{Kind::Line, 30},
                                           {Kind::Circle, 8},
                                           {Kind::Arc, 8},
                                           {Kind::Point, 5},
                                           {Kind::Mark, 3},
                                           {Kind::Text, 10},
                                           {Kind::Dimension, 4},
                                           {Kind::Block, 2},
                                           {Kind::Polyline, 8},
                                           {Kind::Sl, 8},
                                           {Kind::Sc, 3},
                                           {Kind::So, 2},
                                           {Kind::Sg, 2}}};

// v must be 0 to 15. The view points into a string literal, so it stays valid after the call.
std::string_view HexDigit(int32_t v) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  return kDigits.substr(static_cast<std::size_t>(v), 1);
}

// ---------------------------------------------------------------------------
// The generator
// ---------------------------------------------------------------------------

class Generator {
 public:
  explicit Generator(const GeneratorOptions& options)
      : options_(options), random_(options.seed), out_(options.encoding) {}

  std::string Run() {
    Header();
    // Entity returns at least 1 and never more than the count left, so the loop ends at exactly 0.
    // With 3 left, a polyline that would like 5 lines writes 3. With 0 entities the file is the
    // header alone.
    for (int32_t left = options_.entities; left > 0;) left -= Entity(left);
    return out_.Take();
  }

 private:
  // --- Numbers --------------------------------------------------------------

  // A coordinate: mostly a full 15-digit real, sometimes a whole number.
  double Coordinate() {
    const double x = random_.Between(-50000.0, 50000.0);
    // Both draws are made for every coordinate, whether or not it is rounded.
    return random_.Chance(0.3) ? std::round(x) : x;
  }
  double Radius() {
    // Gives whole hundreds from 100 to 10000. Both branches give a radius above 0.
    if (random_.Chance(0.3)) return random_.Between(1, 100) * 100;
    return random_.Between(0.5, 5000.0);
  }
  // Negative angles are wanted too: the range runs from minus one full turn up to one full turn.
  double Radians() { return random_.Between(-kFullTurn, kFullTurn); }

  // --- Header ---------------------------------------------------------------

  void Header() {
    out_.Line("hq");
    if (random_.Chance(0.7))
      out_.Put("file=").Text(u"C:\\jww\\図面 ").Int(random_.Below(100)).Put(".jww").End();
    out_.Line("hk 0");
    out_.Put("hs");
    constexpr std::array<int32_t, 4> kScales{1, 50, 100, 200};
    for (int32_t k = 0; k < 16; ++k) out_.Put(" ").Int(random_.Pick(kScales));
    out_.End();
    if (random_.Chance(0.5)) out_.Line("hzs 420 297");
    out_.Line("hcw 2 2.5 3 4 5 6 7 8 9 10");
    out_.Line("hch 2 2.5 3 4 5 6 7 8 9 10");
    out_.Line("hcd 0 0 0.5 0.5 0.5 0.5 1 1 1 1");
    out_.Line("hcc      1      1      2      2      3      3      4      4      5      5");
    out_.Put("hn ").Real(Coordinate()).Put(" ").Real(Coordinate()).Put(" ");
    out_.Real(Coordinate()).Put(" ").Real(Coordinate()).End();
    constexpr std::array<std::string_view, 5> kMarks{"", "-", "ln", "ci", "ch"};
    // The number of points, 0 to 3, is drawn once when the loop starts; they are numbered from 1.
    for (int32_t k = 1, points = random_.Below(4); k <= points; ++k) {
      out_.Put("hp").Int(k).Put(random_.Pick(kMarks)).Put(" ").Real(Coordinate()).Put(" ");
      out_.Real(Coordinate()).End();
    }
    // Layer group, layer, colour and line type are always written, so the entities start from
    // known attributes; only the width may be left out.
    SetLayerGroup(random_.Below(16));
    SetLayer(random_.Below(16));
    SetColour(random_.Between(1, 9));
    SetLineType(random_.Between(1, 9));
    if (random_.Chance(0.7)) SetWidth(random_.Pick(kWidths));
    SetTextKind();
    SetFont();
    out_.Line("#");
  }

  // --- Attribute lines ------------------------------------------------------

  void SetLayerGroup(int32_t v) { out_.Put("lg").Put(HexDigit(v)).End(); }
  void SetLayer(int32_t v) { out_.Put("ly").Put(HexDigit(v)).End(); }
  // Records the colour as well as writing it, because Polyline needs a different one to close a
  // block. A colour line written past this method must set colour_ itself, as SolidAttributes
  // does.
  void SetColour(int32_t v) {
    colour_ = v;
    out_.Put("lc").Int(v).End();
  }
  void SetLineType(int32_t v) { out_.Put("lt").Int(v).End(); }
  void SetWidth(int32_t v) { out_.Put("lw").Int(v).End(); }
  // "cn0" carries its own four numbers on the line, while "cn1" to "cn10" stand alone.
  void SetTextKind() {
    if (random_.Chance(0.3)) {
      out_.Put("cn0 ").Real(random_.Between(1.0, 20.0)).Put(" ").Real(random_.Between(1.0, 20.0));
      out_.Put(" ").Real(random_.Chance(0.5) ? 0 : 0.5).Put(" ").Int(random_.Between(1, 9)).End();
      return;
    }
    out_.Put("cn").Int(random_.Between(1, 10)).End();
  }
  void SetFont() { out_.Put("cn\"$").Text(random_.Pick(kFonts)).End(); }

  // Some attribute lines before an entity, each only when it changes.
  void LineAttributes() {
    // Each chance is drawn on its own, so several lines may come together, and about 59 times in
    // 100 none does. The new value is drawn without looking at the old one and may repeat it.
    if (random_.Chance(0.05)) SetLayerGroup(random_.Below(16));
    if (random_.Chance(0.1)) SetLayer(random_.Below(16));
    if (random_.Chance(0.15)) SetColour(random_.Between(1, 9));
    if (random_.Chance(0.05)) SetLineType(random_.Between(1, 9));
    if (random_.Chance(0.1)) SetWidth(random_.Pick(kWidths));
    if (random_.Chance(0.03)) out_.Put("z").Int(random_.Between(1, 5)).End();
    if (random_.Chance(0.02)) {
      constexpr std::array<std::string_view, 4> kMarks{"", "ln", "ci", "ch"};
      out_.Put("hhp").Int(random_.Between(1, 9)).Put(random_.Pick(kMarks)).End();
    }
  }

  // Solids of an arbitrary colour follow "lc10" and the colour value.
  void SolidAttributes() {
    LineAttributes();
    if (!random_.Chance(0.3)) return;
    // Three separate statements fix the order of the draws. Red is the lowest byte: red 255, green
    // 128 and blue 0 give 255 + 128 * 256 = 33023. The largest value, 16777215, fits an int32_t.
    const int32_t red = random_.Below(256);
    const int32_t green = random_.Below(256);
    const int32_t blue = random_.Below(256);
    // Keeps the record in step with the line below; a polyline closed after this gets colour 10 %
    // 9 + 1 = 2.
    colour_ = 10;
    out_.Put("lc10 ").Int(red + green * 256 + blue * 65536).End();
  }

  // --- Entities -------------------------------------------------------------

  // Writes one entity (or one polyline block) and returns how many entities
  // the reader adds for it.
  int32_t Entity(int32_t left) {
    // Decided before the kind is picked, so a fraction of 1 gives nothing but these solids and 0
    // gives none. "se" has no entry in kKinds.
    if (random_.Chance(options_.solidFraction)) return CircumferenceSolid();
    switch (PickKind()) {
      case Kind::Line:
        return PlainLine();
      case Kind::Circle:
        LineAttributes();
        out_.Put("ci ")
            .Real(Coordinate())
            .Put(" ")
            .Real(Coordinate())
            .Put(" ")
            .Real(Radius())
            .End();
        return 1;
      case Kind::Arc:
        return Arc();
      case Kind::Point:
        PointColour();
        out_.Put("pt ").Real(Coordinate()).Put(" ").Real(Coordinate()).End();
        return 1;
      case Kind::Mark:
        // A mark shares the "pt" keyword with a plain point; the three numbers after the position
        // tell them apart.
        PointColour();
        out_.Put("pt ").Real(Coordinate()).Put(" ").Real(Coordinate()).Put(" ");
        out_.Real(random_.Between(0.5, 3.0)).Put(" ").Int(random_.Below(360)).Put(" ");
        out_.Int(random_.Between(1, 9)).End();
        return 1;
      case Kind::Text:
        return Text();
      case Kind::Dimension:
        return Dimension();
      case Kind::Block:
        LineAttributes();
        out_.Put("BL ").Real(Coordinate()).Put(" ").Real(Coordinate()).Put(" ");
        out_.Text(random_.Pick(kBlockNames)).End();
        return 1;
      case Kind::Polyline:
        return Polyline(left);
      case Kind::Sl:
        return CornerSolid();
      case Kind::Sc:
        return ArcSolid("sc");
      case Kind::So:
        return ArcSolid("so");
      case Kind::Sg:
        return ArcSolid("sg");
    }
    return PlainLine();
  }

  // Without block references a pick that falls on one is drawn again, so
  // that the other kinds keep their shares.
  Kind PickKind() {
    // Each new pick uses up another draw, so the same seed gives different files with and without
    // blocks once a block has been picked. The loop ends because the other kinds have weight.
    Kind kind = PickWeightedKind();
    while (!options_.blocks && kind == Kind::Block) kind = PickWeightedKind();
    return kind;
  }

  Kind PickWeightedKind() {
    int32_t total = 0;
    for (const Weighted& w : kKinds) total += w.weight;
    // Walks the table, taking off each weight passed: r = 40 becomes 10 after Line and 2 after
    // Circle, which is below Arc's 8, so Arc is chosen. r is always below the total, so the return
    // after the loop is never needed.
    int32_t r = random_.Below(total);
    for (const Weighted& w : kKinds) {
      if (r < w.weight) return w.kind;
      r -= w.weight;
    }
    return Kind::Line;
  }

  void FourNumbers(double x1, double y1, double x2, double y2) {
    // Hosts start a line with a space; a file written by hand may not.
    if (random_.Chance(0.8)) out_.Put(" ");
    out_.Real(x1).Put(" ").Real(y1).Put(" ").Real(x2).Put(" ").Real(y2).End();
  }

  int32_t PlainLine() {
    LineAttributes();
    // Drawn into named values one at a time, since C++ leaves the order of evaluating a call's
    // arguments open; drawn inside the call, the coordinates could swap places between compilers.
    const double x1 = Coordinate();
    const double y1 = Coordinate();
    const double x2 = Coordinate();
    const double y2 = Coordinate();
    FourNumbers(x1, y1, x2, y2);
    return 1;
  }

  int32_t Arc() {
    LineAttributes();
    out_.Put("ci ").Real(Coordinate()).Put(" ").Real(Coordinate()).Put(" ").Real(Radius());
    // Arc angles are in degrees here, while the solids use radians. The second may be smaller than
    // the first.
    out_.Put(" ").Real(random_.Between(0.0, 360.0)).Put(" ").Real(random_.Between(0.0, 360.0));
    out_.Put(" ")
        .Real(random_.Pick(kFlatnesses))
        .Put(" ")
        .Int(random_.Chance(0.7) ? 0 : random_.Below(360));
    out_.End();
    return 1;
  }

  void PointColour() {
    LineAttributes();
    if (random_.Chance(0.3)) out_.Put("pn").Int(random_.Between(1, 9)).End();
  }

  void TextAttributes() {
    LineAttributes();
    if (random_.Chance(0.2)) SetTextKind();
    if (random_.Chance(0.1)) out_.Put("cc").Int(random_.Below(9)).End();
    if (random_.Chance(0.05)) SetFont();
  }

  void TextLine(std::string_view keyword, double x, double y, std::u16string_view text) {
    const auto& direction = random_.Pick(kDirections);
    const double length = random_.Between(10.0, 5000.0);
    // The direction is written as a vector, not an angle: a length of 1000 along (0.6, 0.8) gives
    // 600 800. The text follows a single quote mark and runs to the end of the line, with no
    // closing quote.
    out_.Put(keyword).Put(" ").Real(x).Put(" ").Real(y).Put(" ").Real(direction[0] * length);
    out_.Put(" ").Real(direction[1] * length).Put(" \"").Text(text).End();
  }

  int32_t Text() {
    TextAttributes();
    const std::string_view keyword = random_.Pick(kTextKeywords);
    const double x = Coordinate();
    const double y = Coordinate();
    TextLine(keyword, x, y, random_.Pick(kTexts));
    return 1;
  }

  // "msg", the dimension line, perhaps attribute lines, the value as "cs".
  int32_t Dimension() {
    // Attributes come before "msg", so that the dimension line follows it directly.
    LineAttributes();
    out_.Line("msg");
    const double x = Coordinate();
    const double y = Coordinate();
    // A whole length keeps the value text short and equal to the line's length. From (1000, 500)
    // with length 2000 the line ends at (3000, 500) and the text stands at (2000, 600), above the
    // middle.
    const double length = std::round(random_.Between(100.0, 20000.0));
    FourNumbers(x, y, x + length, y);
    if (random_.Chance(0.3)) SetColour(random_.Between(1, 9));
    if (random_.Chance(0.2)) SetTextKind();
    std::u16string value = MyFunc::RealToStrNum(length);
    TextLine("cs", x + length / 2, y + 100, value);
    return 1;
  }

  // "pl" and a chain of lines, closed by "#" or by the next attribute line.
  int32_t Polyline(int32_t left) {
    LineAttributes();
    out_.Line("pl");
    // Capped by what is left, so a block at the very end may hold a single line.
    const int32_t lines = std::min(left, random_.Between(2, 6));
    double x = Coordinate();
    double y = Coordinate();
    for (int32_t k = 0; k < lines; ++k) {
      const double nx = Coordinate();
      const double ny = Coordinate();
      // May fall between two lines of the chain, never before the first, and does not change the
      // count returned.
      if (k > 0 && random_.Chance(0.1)) out_.Put("z").Int(random_.Between(1, 5)).End();
      FourNumbers(x, y, nx, ny);
      // The next line starts from the same doubles this one ended with, so the two points are
      // written with identical digits.
      x = nx;
      y = ny;
    }
    if (random_.Chance(0.7)) {
      out_.Line("#");
    } else {
      // Always differs from the current colour and stays within 1 to 9: 4 becomes 5, 9 becomes 1.
      SetColour(colour_ % 9 + 1);
    }
    return lines;
  }

  // "sl" with two, three or four corners, sometimes with corners that coincide.
  int32_t CornerSolid() {
    SolidAttributes();
    std::array<double, 8> p{};
    // All four corners are drawn whatever the count, so the special cases below can copy between
    // them freely.
    for (double& v : p) v = Coordinate();
    int32_t corners = random_.Between(2, 4);
    switch (random_.Below(6)) {
      case 0:  // the last corner repeats the first
        corners = 4, p[6] = p[0], p[7] = p[1];
        break;
      case 1:  // two corners on one another
        // When only two corners are written, this leaves the solid a single point.
        p[2] = p[0], p[3] = p[1];
        break;
      case 2:  // corners a hair apart, within or beyond the coincidence tolerance;
               // near 0, so that 15 significant digits still show the gap
        p[0] = random_.Between(-1.0, 1.0);
        // Near 0.5 the fifteenth digit is worth 1e-15, so a gap of 1e-13 shows; near 50000 it is
        // worth 1e-10 and both gaps would vanish.
        p[2] = p[0] + (random_.Chance(0.5) ? 1e-13 : 1e-11), p[3] = p[1];
        break;
      case 3:  // three corners on one point
        corners = 4, p[2] = p[4] = p[0], p[3] = p[5] = p[1];
        break;
      default:
        break;
    }
    out_.Put("sl");
    // Only the first corners are written; 4, 6 or 8 numbers on the line tell how many there are.
    for (int32_t k = 0; k < 2 * corners; ++k) out_.Put(" ").Real(p[static_cast<std::size_t>(k)]);
    out_.End();
    return 1;
  }

  // Writes the start that all arc solids share and leaves the line open; the caller adds the rest
  // and ends it.
  void ArcSolidCircle(std::string_view keyword) {
    out_.Put(keyword)
        .Put(" ")
        .Real(Coordinate())
        .Put(" ")
        .Real(Coordinate())
        .Put(" ")
        .Real(Radius());
  }

  int32_t ArcSolid(std::string_view keyword) {
    SolidAttributes();
    ArcSolidCircle(keyword);
    out_.Put(" ")
        .Real(random_.Pick(kFlatnesses))
        .Put(" ")
        .Real(random_.Chance(0.7) ? 0 : Radians());
    out_.Put(" ").Real(Radians()).Put(" ").Real(Radians()).Put(" ");
    // "sc" ends in a whole-number code, "so" and "sg" in a real from 0 to 1000.
    if (keyword == "sc") {
      out_.Int(random_.Pick(kSolidCodes)).End();
    } else {
      out_.Real(random_.Between(0.0, 1000.0)).End();
    }
    return 1;
  }

  // "se": the solids the program converts, with the codes and flatnesses
  // that decide between circle and arc, negative spans and full turns.
  int32_t CircumferenceSolid() {
    SolidAttributes();
    ArcSolidCircle("se");
    // Drawn first though written last, because only code 100 may become a full turn. The second
    // chance is drawn only for that code.
    const int32_t code = random_.Pick(kSolidCodes);
    const bool fullTurn = code == 100 && random_.Chance(0.7);
    const double span = fullTurn ? kFullTurn : Radians();
    out_.Put(" ")
        .Real(random_.Pick(kFlatnesses))
        .Put(" ")
        .Real(random_.Chance(0.7) ? 0 : Radians());
    // A full turn starts at 0; any other span may be negative. Written with at most 15 digits, the
    // full turn reaches the reader as a value close to kFullTurn, not equal to it.
    out_.Put(" ").Real(fullTurn ? 0 : Radians()).Put(" ").Real(span).Put(" ").Int(code).End();
    return 1;
  }

  // A reference, so the options must outlive the generator.
  const GeneratorOptions& options_;
  Random random_;
  FileWriter out_;
  // The colour last written, 1 to 9, or 10 for an arbitrary one.
  int32_t colour_ = 1;
};

}  // namespace

std::string GenerateTransferFile(const GeneratorOptions& options) {
  // The generator lives only for this statement, so its reference to the options stays valid and
  // each call starts afresh from the seed.
  return Generator(options).Run();
}

}  // namespace JwcGenerate
