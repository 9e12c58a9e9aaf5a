// The transfer-file reader: OpenTempFile loads JWC_TEMP.TXT and feeds each
// line to the rule table (StoreAccess::TakeLine), which cuts the line into tokens (LineTokens.h)
// and hands it to the first rule of the dispatch table that takes it.
//
// What the host writes, in short (code page 932, CR LF):
//
//   hq                                  first line, taken by no rule
//   hs 100 100 ... 100                  header: scales, sheet, text kinds
//   lg0                                 current attributes ...
//   cn"$<ＭＳ ゴシック>                 ... the font after a double quote
//   #
//    -5000 0 5000 0                     a line: four numbers
//   ci 0 0 500                          a circle
//   ch 0 0 10 0 "文字  列               a text: the rest of the line
//
// Bad input is a normal case: a token that is not a number reads as 0, a
// keyword line with too few tokens goes on down the table (a four-token line
// ends as a plain line), and a line no rule takes is ignored. Every index
// computed from the file is checked before it is used; nothing is reported.
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <span>
#include <type_traits>
#include <variant>

#include "DegenerateGeometry.h"
#include "EntityLists.h"
#include "HexDigits.h"
#include "JwwGaibu.h"
#include "LineTokens.h"
#include "ListSizing.h"
#include "MyFunc.h"
#include "StoreAccess.h"
#include "TempFileStreams.h"
#include "TextFile.h"
#include "TransferFormat.h"

namespace JwwGaibu {

namespace {

namespace Keyword = Format::Keyword;

// ---------------------------------------------------------------------------
// The shape of a dispatch rule
// ---------------------------------------------------------------------------

// How a rule matches the line's first token t0 against its keyword.
enum class KeywordMatch {
  Is,          // t0 equals the keyword
  IsOneOf,     // t0 equals one of the space-separated keywords
  BeginsWith,  // t0 starts with the keyword
  Contains,    // the keyword occurs anywhere in t0
  Any,         // every line
};

struct TokenCount {
  int32_t min = 1;
  int32_t max = LineTokens::kMaxTokens;
  constexpr bool Admits(int32_t n) const { return min <= n && n <= max; }
};
constexpr TokenCount kAnyCount{};
constexpr TokenCount AtLeast(int32_t n) { return {n, LineTokens::kMaxTokens}; }
constexpr TokenCount Exactly(int32_t n) { return {n, n}; }

// The tokens of a line: UTF-16 text, or the bytes of an all-ASCII line.
template <typename Char>
using Tokens = BasicLineTokens<Char>;
template <typename Char>
using Token = std::basic_string_view<Char>;

template <typename Char>
using Action = void (*)(TJGdata&, const Tokens<Char>&);

template <typename Char>
struct Rule {
  KeywordMatch match;
  std::u16string_view keyword;
  TokenCount count;
  Action<Char> action;
};

// ---------------------------------------------------------------------------
// Tokens against keywords, in either character type
// ---------------------------------------------------------------------------

// A byte of an ASCII line is the character of the same number.
template <typename Char>
constexpr char16_t Unit(Char c) {
  return static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(c));
}

template <typename Char>
bool SameUnit(Char c, char16_t k) {
  return Unit(c) == k;
}

template <typename Char>
bool Equal(Token<Char> token, std::u16string_view keyword) {
  return std::equal(token.begin(), token.end(), keyword.begin(), keyword.end(), SameUnit<Char>);
}

template <typename Char>
bool StartsWith(Token<Char> token, std::u16string_view keyword) {
  return token.size() >= keyword.size() && Equal(token.substr(0, keyword.size()), keyword);
}

// Index of the first occurrence of `keyword` in `token`, or npos.
template <typename Char>
std::size_t Find(Token<Char> token, std::u16string_view keyword) {
  const auto found =
      std::search(token.begin(), token.end(), keyword.begin(), keyword.end(), SameUnit<Char>);
  return found == token.end() ? Token<Char>::npos : static_cast<std::size_t>(found - token.begin());
}

// The token as a text of the store.
template <typename Char>
std::u16string Text(Token<Char> token) {
  return {token.begin(), token.end()};
}

// SubText of a token: empty when `start` is at or beyond its end.
template <typename Char>
Token<Char> From(Token<Char> token, std::size_t start) {
  return token.substr(std::min(start, token.size()));
}

// The place of t0 among space-separated keywords, -1 when it is none of them.
template <typename Char>
int32_t KeywordIndex(Token<Char> t0, std::u16string_view keywords) {
  for (int32_t index = 0; !keywords.empty(); ++index) {
    const std::size_t end = std::min(keywords.find(u' '), keywords.size());
    if (Equal(t0, keywords.substr(0, end))) return index;
    keywords.remove_prefix(std::min(end + 1, keywords.size()));
  }
  return -1;
}

template <typename Char>
bool Takes(const Rule<Char>& rule, const Tokens<Char>& t) {
  if (!rule.count.Admits(t.Count())) return false;
  const Token<Char> t0 = t[0];
  switch (rule.match) {
    case KeywordMatch::Is:
      return Equal(t0, rule.keyword);
    case KeywordMatch::IsOneOf:
      return KeywordIndex(t0, rule.keyword) >= 0;
    case KeywordMatch::BeginsWith:
      return StartsWith(t0, rule.keyword);
    case KeywordMatch::Contains:
      return Find(t0, rule.keyword) != Token<Char>::npos;
    case KeywordMatch::Any:
      return true;
  }
  return false;
}

// The rules that can take a line, by the first code unit of t0: a rule whose
// keyword opens t0 can only take lines that start with the keyword's first
// character. Trying only those keeps the table's order and spares the many
// four-number lines some forty tests each.
class RuleIndex {
 public:
  template <typename Char, std::size_t N>
  explicit RuleIndex(const Rule<Char> (&rules)[N]) {
    static_assert(N <= 64, "one bit per rule");
    for (std::size_t i = 0; i < N; ++i) {
      const uint64_t bit = uint64_t{1} << i;
      const Rule<Char>& rule = rules[i];
      if (rule.match == KeywordMatch::Contains || rule.match == KeywordMatch::Any) {
        for (uint64_t& set : byFirst_) set |= bit;
        other_ |= bit;
        continue;
      }
      for (std::u16string_view words = rule.keyword; !words.empty();) {
        byFirst_[words[0] & 0x7F] |= bit;
        const std::size_t space = words.find(u' ');
        words.remove_prefix(space == std::u16string_view::npos ? words.size() : space + 1);
      }
    }
  }

  // Rule i may take the line when bit i is set.
  template <typename Char>
  uint64_t Candidates(Token<Char> t0) const {
    if (t0.empty() || Unit(t0[0]) >= byFirst_.size()) return other_;
    return byFirst_[Unit(t0[0])];
  }

 private:
  std::array<uint64_t, 128> byFirst_{};
  uint64_t other_ = 0;  // for a t0 that starts outside ASCII
};

// ---------------------------------------------------------------------------
// Tokens as values
// ---------------------------------------------------------------------------

// The text kinds of the table, one value each on "hcw", "hch", "hcd", "hcc".
constexpr auto kTableKinds = static_cast<std::size_t>(Format::kMaxTextKind);

template <typename Char>
double RealOf(Token<Char> token) {
  return MyFunc::StrToRealNum(token);
}
template <typename Char>
int32_t IntOf(Token<Char> token) {
  return MyFunc::StrToIntNum(token);
}

template <typename Char>
double Real(const Tokens<Char>& t, std::size_t k) {
  return RealOf(t[k]);
}
template <typename Char>
int32_t Int(const Tokens<Char>& t, std::size_t k) {
  return IntOf(t[k]);
}

// The decimal number after an attribute keyword ("lc5" gives 5).
template <typename Char>
int32_t NumberAfterKeyword(const Tokens<Char>& t, std::u16string_view keyword) {
  return IntOf(From(t[0], keyword.size()));
}

// The layer-group or layer number of "lg"/"ly": the hexadecimal value of the
// character after the keyword, 0 when it is missing or not a hexadecimal
// digit.
template <typename Char>
int32_t LayerDigit(Token<Char> t0, std::u16string_view keyword) {
  if (t0.size() <= keyword.size()) return 0;
  return std::max(HexDigits::Value(Unit(t0[keyword.size()])), 0);
}

// ---------------------------------------------------------------------------
// Guarded indices into the layer lists
// ---------------------------------------------------------------------------

// The working layer group and layer are 0..15 after any "lg"/"ly" line, but
// an appender's setter may have left other values before a read.
using Format::IsLayerNumber;

template <typename T>
T* GroupEntry(std::vector<T>& list, int32_t group) {
  if (!IsLayerNumber(group) || static_cast<std::size_t>(group) >= list.size()) return nullptr;
  return &list[static_cast<std::size_t>(group)];
}

template <typename T>
T* LayerEntry(std::vector<T>& list, int32_t group, int32_t layer) {
  if (!IsLayerNumber(group) || !IsLayerNumber(layer)) return nullptr;
  const auto index = static_cast<std::size_t>(group * 16 + layer);
  return index < list.size() ? &list[index] : nullptr;
}

// An attribute line sets the working value; the first line of its kind also
// fixes the host's current setting and clears the flag that says no such line
// has been read yet.
void TakeAttribute(bool& unread, int32_t& current, int32_t& working, int32_t v) {
  if (unread) {
    current = v;
    unread = false;
  }
  working = v;
}

// "lgn"/"lyn": the rest of t0, then every further token after one space.
template <typename Char>
std::u16string JoinName(const Tokens<Char>& t, std::u16string_view keyword) {
  std::u16string name = Text(From(t[0], keyword.size()));
  for (int32_t k = 1; k < t.Count(); ++k) {
    const Token<Char> token = t[static_cast<std::size_t>(k)];
    name += u' ';
    name.append(token.begin(), token.end());
  }
  return name;
}

int32_t IncrementSaturated(int32_t v) { return v == INT32_MAX ? v : v + 1; }

// ---------------------------------------------------------------------------
// Indicated points
// ---------------------------------------------------------------------------

struct IndicatedPointKey {
  int32_t number = 0;  // 1..99 to be stored
  int32_t sta = 0;     // 0 no mark, 1 "-", 2 "ln", 3 "ci", 4 "ch"
};

// "hp12ln": the number between "hp" and the mark, and the mark. A later mark
// in the list wins when several occur.
template <typename Char>
IndicatedPointKey ReadIndicatedPointKey(Token<Char> t0) {
  constexpr std::size_t kAfter = Keyword::kIndicatedPoint.size();
  const auto& marks = Keyword::kPointMarks;
  Token<Char> number = From(t0, kAfter);
  int32_t sta = 0;
  for (int32_t m = 0; m < static_cast<int32_t>(marks.size()); ++m) {
    const std::size_t p = Find(t0, marks[static_cast<std::size_t>(m)]);
    if (p == Token<Char>::npos) continue;
    number = t0.substr(kAfter, p >= kAfter ? p - kAfter : 0);
    sta = m + 1;
  }
  return {IntOf(number), sta};
}

// "hhp7ln": the number after "hhp", cut before the last of the marks but
// "-" ("ln", "ci", "ch", in that order) that occurs after it.
template <typename Char>
int32_t ReadNextEntityPoint(Token<Char> t0) {
  constexpr std::size_t kAfter = Keyword::kEntityPoint.size();
  std::size_t count = t0.size();
  for (const std::u16string_view mark : std::span(Keyword::kPointMarks).subspan(1)) {
    const std::size_t p = Find(t0, mark);
    if (p != Token<Char>::npos && p >= kAfter) count = p - kAfter;
  }
  return IntOf(From(t0, kAfter).substr(0, count));
}

// ---------------------------------------------------------------------------
// Entities
// ---------------------------------------------------------------------------

template <typename Char>
void FillText(TJwwEntText& txt, int32_t no, const TextSettings& settings,
              const std::array<TJwwMojisyu, 11>& kinds, const Tokens<Char>& t) {
  txt.no = no;
  ApplyTextSettings(txt, settings, kinds);
  txt.x1 = Real(t, 1);
  txt.y1 = Real(t, 2);
  txt.x2 = Real(t, 3);
  txt.y2 = Real(t, 4);
  txt.st = Text(t[5]);
}

// The seven values after the keyword of an "sc", "se", "so" or "sg" line.
template <typename Char>
ArcSolidValues ReadArcSolidValues(const Tokens<Char>& t) {
  return {Real(t, 1), Real(t, 2), Real(t, 3), Real(t, 4), Real(t, 5), Real(t, 6), Real(t, 7)};
}

// ---------------------------------------------------------------------------
// Corners of "sl" solids
// ---------------------------------------------------------------------------

using Geometry::Corner;

bool Coincide(Corner a, Corner b) {
  constexpr double kTolerance = 1e-12;
  return std::fabs(a.x - b.x) <= kTolerance && std::fabs(a.y - b.y) <= kTolerance;
}

struct SolidCorners {
  std::size_t count = 0;  // 2, 3 or 4
  std::array<Corner, 4> p{};
};

// The corners a solid keeps once coinciding corners are merged; the first
// case that holds decides.
template <typename Char>
SolidCorners ChooseSolidCorners(const Tokens<Char>& t) {
  const Corner p1{Real(t, 1), Real(t, 2)};
  const Corner p2{Real(t, 3), Real(t, 4)};
  if (t.Count() == 5) return {2, {p1, p2}};
  const Corner p3{Real(t, 5), Real(t, 6)};
  if (t.Count() == 7) {
    if (Coincide(p1, p2)) return {2, {p1, p3}};
    if (Coincide(p2, p3)) return {2, {p1, p2}};
    return {3, {p1, p2, p3}};
  }
  const Corner p4{Real(t, 7), Real(t, 8)};
  if (Coincide(p1, p2) && Coincide(p1, p3)) return {2, {p1, p4}};
  if (Coincide(p2, p3) && Coincide(p2, p4)) return {2, {p1, p2}};
  if (Coincide(p1, p2) && Coincide(p3, p4)) return {2, {p1, p3}};
  if (Coincide(p4, p1) || Coincide(p4, p2) || Coincide(p4, p3)) return {3, {p1, p2, p3}};
  if (Coincide(p3, p1) || Coincide(p3, p2)) return {3, {p1, p2, p4}};
  if (Coincide(p2, p1)) return {3, {p1, p3, p4}};
  return {4, {p1, p2, p3, p4}};
}

}  // namespace

// ---------------------------------------------------------------------------
// Reading the file
// ---------------------------------------------------------------------------

namespace {

// The first line of every file the host writes.
template <typename Char>
bool IsHostFirstLine(std::basic_string_view<Char> line) {
  const std::u16string_view hq = kHostFirstLine;
  return std::equal(line.begin(), line.end(), hq.begin(), hq.end(),
                    [](Char a, char16_t b) { return static_cast<char16_t>(a) == b; });
}

}  // namespace

bool TJGdata::OpenTempFile(const std::filesystem::path& fn) {
  if (fn.empty()) {
    MojiCode = false;
    TempFileRead = {};
    TempFileFromHost = false;
    TempFileRead.fault = MyFunc::FileFault::NotFound;
    return false;
  }
  MyFunc::FileBlocks file(fn);
  return TempFileStreams::Read(*this, file);
}

bool TempFileStreams::Read(TJGdata& d, MyFunc::InputBlocks& input, std::size_t blockBytes) {
  d.MojiCode = false;
  d.TempFileRead = {};
  // Line by line as the input streams in: the lines need no whole text. An
  // all-ASCII line (nearly every line) comes as its bytes and is parsed as
  // they are; the encoding is known before the first line, but no rule reads it.
  d.TempFileFromHost = false;
  ListSizing sizing(input.ExpectedBytes().value_or(0));
  StoreAccess store(d);
  bool firstLine = true;
  d.TempFileRead = MyFunc::ForEachLineOf(
      input,
      [&](const MyFunc::FileLine& line) {
        std::visit(
            [&](auto text) {
              if (firstLine) {
                firstLine = false;
                d.TempFileFromHost = IsHostFirstLine(text);
              }
              store.ParseLine(text);
              // The line's bytes in the file, near enough: its units and a CR LF.
              sizing.LineRead((text.size() + 2) * sizeof(text[0]), d);
            },
            line);
      },
      blockBytes);
  if (d.TempFileRead.fault != MyFunc::FileFault::None) return false;
  d.MojiCode = d.TempFileRead.encoding == MyFunc::TextEncoding::Utf8;
  return d.TempFileRead.Whole();
}

// ---------------------------------------------------------------------------
// The dispatch table
// ---------------------------------------------------------------------------

void StoreAccess::ParseLine(std::u16string_view line) {
  if (line.empty()) return;
  TakeLine(LineTokens(line));
}

void StoreAccess::ParseLine(std::string_view asciiLine) {
  if (asciiLine.empty()) return;
  TakeLine(AsciiLineTokens(asciiLine));
}

// The rules live inside this member function of the store's friend so that
// their actions, plain lambdas, may use the store's working fields.
template <typename Char>
void StoreAccess::TakeLine(const BasicLineTokens<Char>& tokens) {
  using LineRule = Rule<Char>;
  using Line = Tokens<Char>;
  // Every entity line ends the effect of "z1".."z5" and "hhp", a polyline
  // block and a pending dimension.
  static constexpr auto endEntity = [](TJGdata& d) {
    d.w_Attr = 0;
    d.w_IPNo = 0;
    d.w_CrvFl = false;
    d.w_DimFl = false;
  };
  static constexpr auto textSettings = [](const TJGdata& d) {
    return TextSettings{d.w_Mbs, d.w_Mjs, {d.w_MjsW, d.w_MjsH, d.w_MjsD, d.w_MjsC}, d.w_Font};
  };
  static constexpr auto addSolid = [](TJGdata& d, const auto& t) {
    const SolidCorners corners = ChooseSolidCorners(t);
    AddPolygonSolid(d, d.w_SlCol, std::span(corners.p).first(corners.count));
    endEntity(d);
  };

  static constexpr LineRule kRules[] = {
      // --- Drawing settings --------------------------------
      {KeywordMatch::Contains, Keyword::kDrawingFile, kAnyCount,
       [](TJGdata& d, const Line& t) {
         d.ZumenFile = Text(From(t[0], Keyword::kDrawingFile.size()));
       }},
      {KeywordMatch::Is, Keyword::kAxisAngle, AtLeast(2),
       [](TJGdata& d, const Line& t) { d.Jikukaku = Real(t, 1); }},
      {KeywordMatch::Is, Keyword::kScales, AtLeast(17),
       [](TJGdata& d, const Line& t) {
         for (std::size_t k = 0; k < 16; ++k) d.LGrpScale[k] = Real(t, k + 1);
       }},
      {KeywordMatch::Is, Keyword::kSheetSize, AtLeast(3),
       [](TJGdata& d, const Line& t) {
         d.ZumenXsize = Real(t, 1);
         d.ZumenYsize = Real(t, 2);
       }},
      {KeywordMatch::Is, Keyword::kTextWidths, AtLeast(11),
       [](TJGdata& d, const Line& t) {
         for (std::size_t k = 1; k <= kTableKinds; ++k) d.Mojisyu[k].MjsW = Real(t, k);
       }},
      {KeywordMatch::Is, Keyword::kTextHeights, AtLeast(11),
       [](TJGdata& d, const Line& t) {
         for (std::size_t k = 1; k <= kTableKinds; ++k) d.Mojisyu[k].MjsH = Real(t, k);
       }},
      {KeywordMatch::Is, Keyword::kTextSpacings, AtLeast(11),
       [](TJGdata& d, const Line& t) {
         for (std::size_t k = 1; k <= kTableKinds; ++k) d.Mojisyu[k].MjsD = Real(t, k);
       }},
      {KeywordMatch::Is, Keyword::kTextColours, AtLeast(11),
       [](TJGdata& d, const Line& t) {
         for (std::size_t k = 1; k <= kTableKinds; ++k) d.Mojisyu[k].MjsC = Int(t, k);
       }},
      {KeywordMatch::Is, Keyword::kZusun, kAnyCount,
       [](TJGdata& d, const Line&) { d.Zusun = true; }},
      {KeywordMatch::Is, Keyword::kArea, AtLeast(5),
       [](TJGdata& d, const Line& t) {
         d.AreaX1 = Real(t, 1);
         d.AreaY1 = Real(t, 2);
         d.AreaX2 = Real(t, 3);
         d.AreaY2 = Real(t, 4);
       }},
      // Values beyond the 356 slots are ignored.
      {KeywordMatch::Is, Keyword::kColourTable, AtLeast(9),
       [](TJGdata& d, const Line& t) {
         const std::size_t last = std::min<std::size_t>(t.Count() - 1, d.RGB.size());
         for (std::size_t k = 1; k <= last; ++k) d.RGB[k - 1] = Int(t, k);
       }},

      // --- Names of the layer group and layer just set ------
      {KeywordMatch::BeginsWith, Keyword::kLayerGroupName, kAnyCount,
       [](TJGdata& d, const Line& t) {
         if (auto* name = GroupEntry(d.LGrpName, d.w_LGrp)) {
           *name = JoinName(t, Keyword::kLayerGroupName);
         }
       }},
      {KeywordMatch::BeginsWith, Keyword::kLayerName, kAnyCount,
       [](TJGdata& d, const Line& t) {
         if (auto* name = LayerEntry(d.LayName, d.w_LGrp, d.w_Lay)) {
           *name = JoinName(t, Keyword::kLayerName);
         }
       }},

      // --- Current attributes; all but "z1".."z5" end a
      // polyline block. The first line of a kind also fixes its "Cur" field.
      {KeywordMatch::BeginsWith, Keyword::kLayerGroup, kAnyCount,
       [](TJGdata& d, const Line& t) {
         const int32_t v = LayerDigit(t[0], Keyword::kLayerGroup);
         TakeAttribute(d.w_FlgLGrp, d.CurLGrp, d.w_LGrp, v);
         if (t.Count() >= 2) {
           if (auto* state = GroupEntry(d.LGrpStat, d.w_LGrp)) *state = Int(t, 1);
         }
         d.w_CrvFl = false;
       }},
      {KeywordMatch::BeginsWith, Keyword::kLayer, kAnyCount,
       [](TJGdata& d, const Line& t) {
         const int32_t v = LayerDigit(t[0], Keyword::kLayer);
         TakeAttribute(d.w_FlgLay, d.CurLay, d.w_Lay, v);
         if (t.Count() >= 2) {
           if (auto* state = LayerEntry(d.LayStat, d.w_LGrp, d.w_Lay)) *state = Int(t, 1);
         }
         d.w_CrvFl = false;
       }},
      {KeywordMatch::BeginsWith, Keyword::kLineColour, kAnyCount,
       [](TJGdata& d, const Line& t) {
         const int32_t v = NumberAfterKeyword(t, Keyword::kLineColour);
         TakeAttribute(d.w_FlgCol, d.CurCol, d.w_Col, v);
         if (v == Format::kSolidColourCode && t.Count() >= 2) d.w_SlCol = Int(t, 1);
         d.w_CrvFl = false;
       }},
      {KeywordMatch::BeginsWith, Keyword::kLineType, kAnyCount,
       [](TJGdata& d, const Line& t) {
         const int32_t v = NumberAfterKeyword(t, Keyword::kLineType);
         TakeAttribute(d.w_FlgLtp, d.CurLtp, d.w_Ltp, v);
         d.w_CrvFl = false;
       }},
      {KeywordMatch::BeginsWith, Keyword::kLineWidth, kAnyCount,
       [](TJGdata& d, const Line& t) {
         const int32_t v = NumberAfterKeyword(t, Keyword::kLineWidth);
         TakeAttribute(d.w_FlgWid, d.CurWid, d.w_Wid, v);
         d.WidF = true;
         d.w_CrvFl = false;
       }},
      {KeywordMatch::BeginsWith, Keyword::kFontAsRead, kAnyCount,
       [](TJGdata& d, const Line& t) {
         std::u16string font = Text(From(t[0], Keyword::kFontAsRead.size()));
         if (d.CurFont.empty()) d.CurFont = font;
         d.w_Font = std::move(font);
         d.w_CrvFl = false;
       }},
      {KeywordMatch::BeginsWith, Keyword::kTextKind, kAnyCount,
       [](TJGdata& d, const Line& t) {
         const int32_t v = NumberAfterKeyword(t, Keyword::kTextKind);
         const bool freeSize = v == 0 && t.Count() >= 5;
         if (d.w_FlgMjs) {
           d.CurMjs = v;
           if (freeSize) {
             d.CurMjsW = Real(t, 1), d.CurMjsH = Real(t, 2), d.CurMjsD = Real(t, 3);
             d.CurMjsC = Int(t, 4);
           }
           d.w_FlgMjs = false;
         }
         d.w_Mjs = v;
         if (freeSize) {
           d.w_MjsW = Real(t, 1), d.w_MjsH = Real(t, 2), d.w_MjsD = Real(t, 3);
           d.w_MjsC = Int(t, 4);
         }
         d.w_CrvFl = false;
       }},
      {KeywordMatch::BeginsWith, Keyword::kBasePoint, kAnyCount,
       [](TJGdata& d, const Line& t) {
         const int32_t v = IntOf(From(t[0], Keyword::kBasePoint.size()).substr(0, 1));
         d.w_Mbs = Format::ZeroOutside(v, 0, Format::kMaxBasePoint);
         d.w_CrvFl = false;
       }},
      // Repeating a "z" line leaves its bit set.
      {KeywordMatch::IsOneOf, Format::kFlagKeywordList, kAnyCount,
       [](TJGdata& d, const Line& t) { d.w_Attr |= Format::FlagBit(t[0][1] - u'0'); }},
      {KeywordMatch::BeginsWith, Keyword::kPointColour, kAnyCount,
       [](TJGdata& d, const Line& t) {
         d.w_PtCol = NumberAfterKeyword(t, Keyword::kPointColour);
         d.w_CrvFl = false;
       }},

      // --- Polyline and dimension markers -----------------
      {KeywordMatch::Is, Keyword::kPolylineStart, kAnyCount,
       [](TJGdata& d, const Line&) {
         d.w_CrvNo = IncrementSaturated(d.w_CrvNo);
         d.w_CrvFl = true;
         d.w_DimFl = false;
       }},
      {KeywordMatch::Is, Keyword::kDimension, kAnyCount,
       [](TJGdata& d, const Line&) {
         d.w_DimFl = true;
         d.w_CrvFl = false;
       }},
      {KeywordMatch::Is, Keyword::kPolylineEnd, kAnyCount,
       [](TJGdata& d, const Line&) {
         d.w_CrvFl = false;
         d.w_DimFl = false;
       }},

      // --- Indicated points ---------------------------------
      {KeywordMatch::BeginsWith, Keyword::kIndicatedPoint, AtLeast(3),
       [](TJGdata& d, const Line& t) {
         const IndicatedPointKey key = ReadIndicatedPointKey(t[0]);
         if (key.number < 1 || key.number > 99) return;
         if (static_cast<std::size_t>(key.number) >= d.IPoints.size()) return;
         d.IPoints[static_cast<std::size_t>(key.number)] =
             TJwwIndPoint{true, Real(t, 1), Real(t, 2), key.sta};
         d.IPointN = IncrementSaturated(d.IPointN);
       }},
      {KeywordMatch::BeginsWith, Keyword::kEntityPoint, kAnyCount,
       [](TJGdata& d, const Line& t) { d.w_IPNo = ReadNextEntityPoint(t[0]); }},

      // --- Entities ---------------------------------------
      {KeywordMatch::Is, Keyword::kCircle, Exactly(4),
       [](TJGdata& d, const Line& t) {
         auto& c = AddEntity(d, ykCircle, d.EntCirc, d.EntCircN);
         c.cx = Real(t, 1), c.cy = Real(t, 2), c.cr = Real(t, 3);
         endEntity(d);
       }},
      {KeywordMatch::Is, Keyword::kCircle, AtLeast(8),
       [](TJGdata& d, const Line& t) {
         auto& a = AddEntity(d, ykArc, d.EntArc, d.EntArcN);
         a.cx = Real(t, 1), a.cy = Real(t, 2), a.cr = Real(t, 3);
         a.sa = Real(t, 4), a.ea = Real(t, 5), a.he = Real(t, 6), a.ka = Real(t, 7);
         endEntity(d);
       }},
      // A "cs" line after "msg" completes the pending dimension.
      {KeywordMatch::IsOneOf, Format::kTextKeywordList, AtLeast(6),
       [](TJGdata& d, const Line& t) {
         if (d.w_DimFl && Equal(t[0], Format::TextKeyword(Format::kDimensionTextCode))) {
           auto& dim = AddEntity(d, ykDim, d.EntDim, d.EntDimN);
           dim.lin = d.EntSunLine;
           dim.lin.CrvNo = 0;
           d.SetEntAttr(dim.txt.att);
           FillText(dim.txt, Format::kDimensionTextCode, textSettings(d), d.Mojisyu, t);
         } else {
           auto& txt = AddEntity(d, ykText, d.EntText, d.EntTextN);
           FillText(txt, KeywordIndex(t[0], Format::kTextKeywordList), textSettings(d), d.Mojisyu,
                    t);
         }
         endEntity(d);
       }},
      // Points and marks take the point colour, not the line colour.
      {KeywordMatch::Is, Keyword::kPoint, Exactly(3),
       [](TJGdata& d, const Line& t) {
         auto& p = AddEntity(d, ykPoint, d.EntPnt, d.EntPntN);
         p.px = Real(t, 1), p.py = Real(t, 2);
         p.att.Col = d.w_PtCol;
         endEntity(d);
       }},
      {KeywordMatch::Is, Keyword::kPoint, AtLeast(6),
       [](TJGdata& d, const Line& t) {
         auto& m = AddEntity(d, ykMark, d.EntMark, d.EntMarkN);
         m.px = Real(t, 1), m.py = Real(t, 2);
         m.att.Col = d.w_PtCol;
         m.bai = Real(t, 3), m.ang = Real(t, 4), m.cod = Int(t, 5);
         endEntity(d);
       }},
      {KeywordMatch::Is, Keyword::kBlock, AtLeast(4),
       [](TJGdata& d, const Line& t) {
         auto& b = AddEntity(d, ykBlock, d.EntBlk, d.EntBlkN);
         b.px = Real(t, 1), b.py = Real(t, 2);
         b.nam = Text(t[3]);
         endEntity(d);
       }},
      // Two, three or four corners; coinciding corners make a smaller solid.
      {KeywordMatch::Is, Keyword::kPolygonSolid, Exactly(5), addSolid},
      {KeywordMatch::Is, Keyword::kPolygonSolid, Exactly(7), addSolid},
      {KeywordMatch::Is, Keyword::kPolygonSolid, AtLeast(9), addSolid},
      {KeywordMatch::Is, Keyword::kSolidC, AtLeast(9),
       [](TJGdata& d, const Line& t) {
         FillArcSolid(AddEntity(d, ykSolidC, d.EntSldC, d.EntSldCN), d.w_SlCol, ReadArcSolidValues(t),
                      Int(t, 8));
         endEntity(d);
       }},
      // The circumference solids, the ones the program converts.
      {KeywordMatch::Is, Keyword::kSolidE, AtLeast(9),
       [](TJGdata& d, const Line& t) {
         FillArcSolid(AddEntity(d, ykSolidE, d.EntSldE, d.EntSldEN), d.w_SlCol, ReadArcSolidValues(t),
                      Int(t, 8));
         endEntity(d);
       }},
      {KeywordMatch::Is, Keyword::kSolidO, AtLeast(9),
       [](TJGdata& d, const Line& t) {
         FillArcSolid(AddEntity(d, ykSolidO, d.EntSldO, d.EntSldON), d.w_SlCol, ReadArcSolidValues(t),
                      Real(t, 8));
         endEntity(d);
       }},
      {KeywordMatch::Is, Keyword::kSolidG, AtLeast(9),
       [](TJGdata& d, const Line& t) {
         FillArcSolid(AddEntity(d, ykSolidG, d.EntSldG, d.EntSldGN), d.w_SlCol, ReadArcSolidValues(t),
                      Real(t, 8));
         endEntity(d);
       }},

      // --- Four numbers ------------------------------------------
      // Any four-token line left over, t0 read as a number too: the pending
      // dimension line after "msg", else a line. It keeps a polyline block
      // or a pending dimension going, so only the one-entity fields reset.
      {KeywordMatch::Any, u"", Exactly(4),
       [](TJGdata& d, const Line& t) {
         if (d.w_DimFl) {
           TJwwEntLine& sun = d.EntSunLine;
           d.SetEntAttr(sun.att);
           sun.CrvNo = 0;
           sun.x1 = Real(t, 0), sun.y1 = Real(t, 1), sun.x2 = Real(t, 2), sun.y2 = Real(t, 3);
         } else {
           auto& l = AddEntity(d, ykLine, d.EntLine, d.EntLineN);
           l.CrvNo = d.w_CrvFl ? d.w_CrvNo : 0;
           l.x1 = Real(t, 0), l.y1 = Real(t, 1), l.x2 = Real(t, 2), l.y2 = Real(t, 3);
         }
         d.w_Attr = 0;
         d.w_IPNo = 0;
       }},
  };

  if (tokens.Count() == 0) return;
  static const RuleIndex kIndex(kRules);
  for (uint64_t rules = kIndex.Candidates<Char>(tokens[0]); rules != 0; rules &= rules - 1) {
    const LineRule& rule = kRules[std::countr_zero(rules)];
    if (!Takes(rule, tokens)) continue;
    rule.action(store_, tokens);
    return;
  }
}

}  // namespace JwwGaibu
