// Round trip through the writer: a generated transfer file is read, written
// back by the re-emission and read again; the second store must hold the
// same entities in the same order, apart from block references, which no
// command makes, and what the command file cannot carry (see ExpectedBuilder).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Generator.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "TestSupport.h"

namespace JwwGaibu {
namespace {

namespace fs = std::filesystem;
using Descriptions = std::vector<std::string>;

constexpr double kZero = 1E-10;

// A real as it comes back: written with 15 significant digits, read again.
double Written(double x) { return MyFunc::StrToRealNum(MyFunc::RealToStrNum(x)); }

bool Same(double x1, double y1, double x2, double y2) {
  return std::fabs(x1 - x2) < kZero && std::fabs(y1 - y2) < kZero;
}

// A solid's RGB value is sent only with colour 10; otherwise the second store
// holds whatever value was current.
int32_t SentRgb(const TJwwEntAttr& att, int32_t color) { return att.Col == 10 ? color : 0; }

// ---------------------------------------------------------------------------
// Descriptions: every field of a record in one comparable, readable text.
// A field that does not survive the trip is left out on both sides.
// ---------------------------------------------------------------------------

// Attributes that a kind's emitter does not send, so that the second store
// holds whatever the entity before it left.
struct Omit {
  bool ltp = false;
  bool wid = false;
};

class Describer {
 public:
  explicit Describer(const char* kind) { out_.precision(17), out_ << kind; }

  Describer& Att(const TJwwEntAttr& a, Omit omit = {}) {
    // IPNo is never written back: the command file has no indicated points.
    out_ << " att(" << a.LGrp << ',' << a.Lay << ',' << a.Col << ',';
    Field(omit.ltp, a.Ltp) << ',';
    Field(omit.wid, a.Wid) << ',' << a.Attr << ')';
    return *this;
  }
  Describer& Reals(std::initializer_list<double> values) {
    for (double x : values) out_ << ' ' << Written(x);
    return *this;
  }
  Describer& Int(int32_t n) {
    out_ << ' ' << n;
    return *this;
  }
  Describer& Text(const std::u16string& s) {
    out_ << " \"" << MyFunc::ToUtf8(s) << '"';
    return *this;
  }
  std::string Take() const { return out_.str(); }

 private:
  std::ostream& Field(bool omitted, int32_t value) {
    if (omitted) return out_ << '-';
    return out_ << value;
  }

  std::ostringstream out_;
};

std::string Describe(const TJwwEntText& t, const char* kind, Omit omit) {
  return Describer(kind)
      .Att(t.att, omit)
      .Int(t.no)
      .Int(t.cc)
      .Int(t.cn)
      .Reals({t.mw, t.mh, t.md, t.x1, t.y1, t.x2, t.y2})
      .Text(t.fo)
      .Text(t.st)
      .Take();
}

std::string DescribeSolid3(const TJwwEntAttr& att, int32_t color, double x1, double y1, double x2,
                           double y2, double x3, double y3) {
  return Describer("sl3")
      .Att(att, {true, true})
      .Int(SentRgb(att, color))
      .Reals({x1, y1, x2, y2, x3, y3})
      .Take();
}

template <typename Solid>
std::string DescribeArcSolid(const char* kind, const Solid& s, Omit omit, double last) {
  return Describer(kind)
      .Att(s.att, omit)
      .Int(SentRgb(s.att, s.Color))
      .Reals({s.cx, s.cy, s.cr, s.he, s.ka, s.sa, s.da, last})
      .Take();
}

// What the second store holds, in its order.
Descriptions Actual(const TJGdata& d) {
  Descriptions out;
  for (int32_t i = 0; i < d.EntN; ++i) {
    const auto& e = d.EntNo[static_cast<std::size_t>(i)];
    const auto n = static_cast<std::size_t>(e.no);
    switch (e.yn) {
      case ykLine: {
        const auto& l = d.EntLine[n];
        out.push_back(
            Describer("line").Att(l.att).Int(l.CrvNo).Reals({l.x1, l.y1, l.x2, l.y2}).Take());
        break;
      }
      case ykCircle: {
        const auto& c = d.EntCirc[n];
        out.push_back(Describer("circle").Att(c.att).Reals({c.cx, c.cy, c.cr}).Take());
        break;
      }
      case ykArc: {
        const auto& a = d.EntArc[n];
        out.push_back(
            Describer("arc").Att(a.att).Reals({a.cx, a.cy, a.cr, a.sa, a.ea, a.he, a.ka}).Take());
        break;
      }
      case ykText:
        out.push_back(Describe(d.EntText[n], "text", {true, true}));
        break;
      case ykPoint: {
        const auto& p = d.EntPnt[n];
        out.push_back(Describer("point").Att(p.att, {true}).Reals({p.px, p.py}).Take());
        break;
      }
      case ykMark: {
        const auto& m = d.EntMark[n];
        out.push_back(Describer("mark")
                          .Att(m.att, {true})
                          .Reals({m.px, m.py, m.bai, m.ang})
                          .Int(m.cod)
                          .Take());
        break;
      }
      case ykDim: {
        const auto& m = d.EntDim[n];
        out.push_back(Describer("dim")
                          .Att(m.att)
                          .Att(m.lin.att)
                          .Int(m.lin.CrvNo)
                          .Reals({m.lin.x1, m.lin.y1, m.lin.x2, m.lin.y2})
                          .Take() +
                      Describe(m.txt, " txt", {}));
        break;
      }
      case ykSolid2: {
        const auto& s = d.EntSld2[n];
        out.push_back(Describer("sl2")
                          .Att(s.att, {true})
                          .Int(SentRgb(s.att, s.Color))
                          .Reals({s.x1, s.y1, s.x2, s.y2})
                          .Take());
        break;
      }
      case ykSolid3: {
        const auto& s = d.EntSld3[n];
        out.push_back(DescribeSolid3(s.att, s.Color, s.x1, s.y1, s.x2, s.y2, s.x3, s.y3));
        break;
      }
      case ykSolid4: {
        const auto& s = d.EntSld4[n];
        out.push_back(Describer("sl4")
                          .Att(s.att, {true, true})
                          .Int(SentRgb(s.att, s.Color))
                          .Reals({s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4})
                          .Take());
        break;
      }
      case ykSolidC:
        out.push_back(DescribeArcSolid("sc", d.EntSldC[n], {true, true}, d.EntSldC[n].fl));
        break;
      case ykSolidE:
        out.push_back(DescribeArcSolid("se", d.EntSldE[n], {true}, d.EntSldE[n].fl));
        break;
      case ykSolidO:
        out.push_back(DescribeArcSolid("so", d.EntSldO[n], {true, true}, d.EntSldO[n].ri));
        break;
      case ykSolidG:
        out.push_back(DescribeArcSolid("sg", d.EntSldG[n], {true, true}, d.EntSldG[n].ri));
        break;
      default:
        out.push_back("kind " + std::to_string(e.yn));
        break;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Expected: the first store's entities as the second store must hold them
// ---------------------------------------------------------------------------

// z4 and z5 are sent as one line: z5 stands for both.
int32_t SentBits(int32_t attr) {
  attr &= 31;
  return (attr & 16) ? attr & ~8 : attr;
}

// Builds the expected descriptions in order. Degenerate entities the host
// wrote are written back as they were read.
class ExpectedBuilder {
 public:
  explicit ExpectedBuilder(const TJGdata& reread) : reread_(reread) {}

  Descriptions Build(const TJGdata& d) {
    for (int32_t i = 0; i < d.EntN; ++i) {
      const auto& e = d.EntNo[static_cast<std::size_t>(i)];
      Entity(d, e.yn, static_cast<std::size_t>(e.no));
    }
    return std::move(out_);
  }

 private:
  // The attributes as they are read back: IPNo is never written (the
  // command file has no indicated points).
  static TJwwEntAttr Written(TJwwEntAttr att) {
    att.IPNo = 0;
    att.Attr = SentBits(att.Attr);
    return att;
  }

  // A text of kind 1 to 10 takes its sizes and colour from the reading
  // store's text-kind table; the command file carries only the kind's
  // number and no table, so the second store uses its defaults.
  TJwwEntText WithKindSizes(TJwwEntText t) const {
    if (t.cn >= 1 && t.cn <= 10) {
      const auto& kind = reread_.Mojisyu[static_cast<std::size_t>(t.cn)];
      t.mw = kind.MjsW;
      t.mh = kind.MjsH;
      t.md = kind.MjsD;
      t.att.Col = kind.MjsC;
    }
    return t;
  }

  void Solid3(const TJwwEntAttr& att, int32_t color, double x1, double y1, double x2, double y2,
              double x3, double y3) {
    out_.push_back(DescribeSolid3(Written(att), color, x1, y1, x2, y2, x3, y3));
  }

  // Four corners of which two meet within the writer's tolerance (but not
  // the reader's) come back as the three corners that remain; when those
  // meet as well, or opposite corners meet, as the four that were read.
  void Solid4(const TJwwEntSld4& s) {
    const auto& [att, c, x1, y1, x2, y2, x3, y3, x4, y4] = s;
    const auto triangle = [&](double ax, double ay, double bx, double by, double cx, double cy) {
      if (Same(ax, ay, bx, by) || Same(bx, by, cx, cy) || Same(cx, cy, ax, ay)) return Quad(s);
      Solid3(att, c, ax, ay, bx, by, cx, cy);
    };
    if (Same(x1, y1, x2, y2)) return triangle(x1, y1, x3, y3, x4, y4);
    if (Same(x3, y3, x1, y1)) return Quad(s);
    if (Same(x4, y4, x1, y1)) return triangle(x1, y1, x2, y2, x3, y3);
    if (Same(x3, y3, x2, y2)) return triangle(x1, y1, x2, y2, x4, y4);
    if (Same(x4, y4, x2, y2)) return Quad(s);
    if (Same(x4, y4, x3, y3)) return triangle(x1, y1, x2, y2, x3, y3);
    Quad(s);
  }

  void Quad(const TJwwEntSld4& s) {
    const auto& [att, c, x1, y1, x2, y2, x3, y3, x4, y4] = s;
    out_.push_back(Describer("sl4")
                       .Att(Written(att), {true, true})
                       .Int(SentRgb(att, c))
                       .Reals({x1, y1, x2, y2, x3, y3, x4, y4})
                       .Take());
  }

  template <typename Solid>
  void ArcSolid(const char* kind, Solid s, Omit omit, double last) {
    s.att = Written(s.att);
    out_.push_back(DescribeArcSolid(kind, s, omit, last));
  }

  void Entity(const TJGdata& d, int32_t kind, std::size_t n) {
    switch (kind) {
      case ykLine: {
        // Written without brackets by S_EntAll, so no line is in a block.
        const auto& l = d.EntLine[n];
        return Push(Describer("line").Att(Written(l.att)).Int(0).Reals({l.x1, l.y1, l.x2, l.y2}));
      }
      case ykCircle: {
        const auto& c = d.EntCirc[n];
        return Push(Describer("circle").Att(Written(c.att)).Reals({c.cx, c.cy, c.cr}));
      }
      case ykArc: {
        const auto& a = d.EntArc[n];
        return Push(
            Describer("arc").Att(Written(a.att)).Reals({a.cx, a.cy, a.cr, a.sa, a.ea, a.he, a.ka}));
      }
      case ykText: {
        auto t = WithKindSizes(d.EntText[n]);
        t.att = Written(t.att);
        return out_.push_back(Describe(t, "text", {true, true}));
      }
      case ykPoint: {
        const auto& p = d.EntPnt[n];
        return Push(Describer("point").Att(Written(p.att), {true}).Reals({p.px, p.py}));
      }
      case ykMark: {
        const auto& m = d.EntMark[n];
        const int32_t cod = m.cod < -7 || m.cod > 11 ? -3 : m.cod;
        const double bai = std::fabs(m.bai) <= kZero ? 1 : m.bai;
        return Push(
            Describer("mark").Att(Written(m.att), {true}).Reals({m.px, m.py, bai, m.ang}).Int(cod));
      }
      case ykDim:
        return Dimension(d.EntDim[n]);
      case ykSolid2: {
        const auto& s = d.EntSld2[n];
        return Push(Describer("sl2")
                        .Att(Written(s.att), {true})
                        .Int(SentRgb(s.att, s.Color))
                        .Reals({s.x1, s.y1, s.x2, s.y2}));
      }
      case ykSolid3: {
        const auto& s = d.EntSld3[n];
        return Solid3(s.att, s.Color, s.x1, s.y1, s.x2, s.y2, s.x3, s.y3);
      }
      case ykSolid4:
        return Solid4(d.EntSld4[n]);
      case ykSolidC: {
        const auto& s = d.EntSldC[n];
        return ArcSolid("sc", s, {true, true}, s.fl);
      }
      case ykSolidE: {
        const auto& s = d.EntSldE[n];
        return ArcSolid("se", s, {true}, s.fl);
      }
      case ykSolidO:
      case ykSolidG: {
        const auto& s = kind == ykSolidO ? d.EntSldO[n] : d.EntSldG[n];
        return ArcSolid(kind == ykSolidO ? "so" : "sg", s, {true, true}, s.ri);
      }
      default:
        return;  // block references are never written; removed entries neither
    }
  }

  // The dimension is sent on its own layer in the colour, line type and
  // width of its line, its flags before "msg". Read back, the flags go to
  // the line part (the first entity line after them), and the dimension and
  // its text take the attributes then current, without flags.
  void Dimension(const TJwwEntDim& m) {
    TJwwEntAttr lin = m.lin.att;
    lin.LGrp = m.att.LGrp;
    lin.Lay = m.att.Lay;
    lin.Attr = m.att.Attr;
    lin = Written(lin);
    TJwwEntAttr own = lin;
    own.Attr = 0;
    auto txt = WithKindSizes(m.txt);
    const int32_t textColour = txt.att.Col;
    txt.att = own;
    txt.att.Col = textColour;
    out_.push_back(Describer("dim")
                       .Att(own)
                       .Att(lin)
                       .Int(0)
                       .Reals({m.lin.x1, m.lin.y1, m.lin.x2, m.lin.y2})
                       .Take() +
                   Describe(txt, " txt", {}));
  }

  void Push(const Describer& line) { out_.push_back(line.Take()); }

  const TJGdata& reread_;
  Descriptions out_;
};

// ---------------------------------------------------------------------------
// The trip
// ---------------------------------------------------------------------------

class RoundTrip : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const std::string& bytes) const {
    const auto fn = folder_ / name;
    TestSupport::WriteBytes(fn, bytes);
    return fn;
  }

  const TestSupport::TempFolder folder_;
};

TEST_F(RoundTrip, GeneratedFilesComeBackWithTheSameEntitiesInOrder) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    JwcGenerate::GeneratorOptions options;
    options.seed = seed;
    options.entities = 300;
    options.encoding =
        seed % 2 ? JwcGenerate::FileEncoding::Cp932 : JwcGenerate::FileEncoding::Utf8WithBom;
    options.solidFraction = 0.1;
    const auto original = Write("original.txt", JwcGenerate::GenerateTransferFile(options));

    TJGdata first;
    ASSERT_TRUE(first.OpenTempFile(original));
    ASSERT_EQ(first.EntN, options.entities);
    first.S_Init();
    first.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    const auto rewritten = folder_ / "rewritten.txt";
    ASSERT_TRUE(first.SaveTempFile(rewritten));

    TJGdata second;
    ASSERT_TRUE(second.OpenTempFile(rewritten));
    EXPECT_EQ(second.MojiCode, first.MojiCode);
    EXPECT_EQ(second.WidF, first.WidF);

    const auto expected = ExpectedBuilder(second).Build(first);
    const auto actual = Actual(second);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
      SCOPED_TRACE(i);
      ASSERT_EQ(actual[i], expected[i]);
    }
  }
}

}  // namespace
}  // namespace JwwGaibu
