// The line checks of a command file: each line cut into tokens as the reader
// cuts it, taken by the rule that the reader's dispatch would take it by, and
// its fields measured against what that rule reads.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "CommandCheck.h"
#include "HostCodes.h"
#include "LineTokens.h"
#include "TransferFormat.h"

namespace JwwGaibu {

namespace {

namespace Keyword = Format::Keyword;

// Characters are compared after widening to UTF-16 units, so one set of keywords serves both ASCII
// and UTF-16 tokens.
template <typename Char>
bool Is(std::basic_string_view<Char> token, std::u16string_view keyword) {
  // The four-iterator form compares lengths too, so a token that merely starts with the keyword is
  // no match. Case counts as well.
  return std::equal(token.begin(), token.end(), keyword.begin(), keyword.end(),
                    [](Char a, char16_t b) { return static_cast<char16_t>(a) == b; });
}

template <typename Char>
bool BeginsWith(std::basic_string_view<Char> token, std::u16string_view keyword) {
  return token.size() >= keyword.size() && Is(token.substr(0, keyword.size()), keyword);
}

template <typename Char>
bool Contains(std::basic_string_view<Char> token, std::u16string_view keyword) {
  if (token.size() < keyword.size()) return false;
  // The bound is written as a sum because a difference of unsigned sizes could wrap around.
  for (std::size_t i = 0; i + keyword.size() <= token.size(); ++i)
    if (Is(token.substr(i, keyword.size()), keyword)) return true;
  return false;
}

// The token as UTF-8, for a message; ASCII tokens as they are.
template <typename Char>
std::string Shown(std::basic_string_view<Char> token) {
  // The choice is made at compile time: a `char` token could not form the UTF-16 view that the
  // other branch builds.
  if constexpr (sizeof(Char) == 1) {
    return std::string(token);
  } else {
    return MyFunc::ToUtf8(std::u16string_view(token.data(), token.size()));
  }
}

bool IsDigit(char32_t c) { return c >= u'0' && c <= u'9'; }

// Whether `s` is written as the reader's real syntax: leading spaces, a
// sign, digits with an optional fraction, an optional exponent.
template <typename Char>
bool HasRealSyntax(std::basic_string_view<Char> s) {
  // `i` runs through the token once and the parts must come in order. "-0.5e3" passes; ".5" and
  // "1." fail, since digits are required on both sides of a point.
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < s.size() && IsDigit(static_cast<char32_t>(s[i]))) ++i;
    // False when no digit was consumed, which is how a missing whole part, fraction or exponent is
    // noticed.
    return i > from;
  };
  while (i < s.size() && s[i] == ' ') ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  if (!digits()) return false;
  if (i < s.size() && s[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (!digits()) return false;
  }
  // Anything left over, such as the "mm" of "12mm" or a trailing space, makes the token fail.
  return i == s.size();
}

// Tells a written zero from a number that was lost on reading. Only the digits before the exponent
// count: "0.0e5" is a true zero, while "1e-400" has a nonzero digit and yet is too small for a
// double.
template <typename Char>
bool HasNonZeroDigit(std::basic_string_view<Char> s) {
  for (Char c : s) {
    if (c == 'e' || c == 'E') return false;
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

// Accepts leading spaces, a sign, then decimal digits, or hexadecimal digits after "$", "x" or
// "0x". The value is not looked at, so a number too large for 32 bits still passes.
template <typename Char>
bool HasIntSyntax(std::basic_string_view<Char> s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const auto rest = s.substr(i);
  const auto isHex = [](Char c) {
    return IsDigit(static_cast<char32_t>(c)) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  };
  // The prefix length also selects the digit set: "1F" fails as decimal, "$1F" and "0x1F" pass as
  // hexadecimal. The "0x" test is separate because its first character is a plain digit.
  std::size_t prefix = 0;
  if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) prefix = 1;
  if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) prefix = 2;
  const auto body = rest.substr(prefix);
  // A bare sign or a bare prefix such as "0x" ends here. Without this test `all_of` would accept
  // the empty rest.
  if (body.empty()) return false;
  if (prefix > 0) return std::all_of(body.begin(), body.end(), isHex);
  return std::all_of(body.begin(), body.end(),
                     [](Char c) { return IsDigit(static_cast<char32_t>(c)); });
}

}  // namespace

// What the checker carries from line to line. Take classifies a line and hands it to Attribute or
// Entity, which add findings and update the colour; Finish draws the one conclusion that needs the
// whole file.
struct CommandLineChecker::State {
  // Counts from 1, because Take raises it before it looks at the text; blank lines count too.
  int64_t line = 0;
  std::vector<CheckFinding> findings;
  bool drawing = false;              // a line that draws or sets an attribute was seen
  std::optional<int64_t> errorLine;  // the first "he" line
  int32_t colour = 0;                // the line colour in effect, 0 before any
  // Set by the dimension keyword and cleared by a polyline mark or a line that Entity takes. A
  // straight line or an attribute leaves it set, so the text after the dimension's line can still
  // be judged.
  bool dimensionPending = false;

  // Every finding added here gets the number of the line now being taken, so it must be called
  // while that line is in hand.
  void Add(std::string code, std::string message, bool unverified = false) {
    findings.push_back({line, std::move(code), std::move(message), unverified});
  }

  template <typename Char>
  void Take(std::basic_string_view<Char> text);

  template <typename Char>
  void Attribute(const BasicLineTokens<Char>& t);

  template <typename Char>
  bool Entity(const BasicLineTokens<Char>& t);

  // Tokens from..to (inclusive) read as reals; each one that reads as 0
  // without meaning it is a finding.
  template <typename Char>
  void Reals(const BasicLineTokens<Char>& t, std::size_t from, std::size_t to) {
    // The caller must already know that the line has more than `to` tokens; nothing is checked
    // here.
    for (std::size_t k = from; k <= to; ++k) RealField(t[k], k);
  }

  template <typename Char>
  void RealField(std::basic_string_view<Char> token, std::size_t k) {
    if (HasRealSyntax(token)) {
      // The syntax is sound, so a result of 0 despite a nonzero digit means the value itself was
      // lost, as with "1e-400". A written "0.00" passes without a finding.
      if (HasNonZeroDigit(token) && MyFunc::StrToRealNum(token) == 0)
        Add("not-finite", "field " + std::to_string(k) + " '" + Shown(token) +
                              "' lies beyond the range of a double: the host reads it as 0");
      return;
    }
    // These spellings are matched exactly, capitals included; another form such as "nan" is
    // reported as "not-a-number".
    const bool writtenNonFinite = Is(token, u"NAN") || Is(token, u"INF") || Is(token, u"-INF");
    Add(writtenNonFinite ? "not-finite" : "not-a-number",
        "field " + std::to_string(k) + " '" + Shown(token) + "' is not a number" +
            (writtenNonFinite ? " (a value that is not finite)" : "") + ": the host reads it as 0");
  }

  // Token k read as an integer; nullopt (and a finding) when it reads as 0
  // without meaning it.
  template <typename Char>
  std::optional<int32_t> IntField(std::basic_string_view<Char> token, std::size_t k) {
    // Any nonzero result is accepted as the reader's own answer. Only a 0 is questioned: "0" and
    // "$0" are meant and are returned, but a malformed token or one with a nonzero digit that
    // still reads as 0 gives a finding.
    const int32_t v = MyFunc::StrToIntNum(token);
    if (v != 0 || (HasIntSyntax(token) && !HasNonZeroDigitOrHex(token))) return v;
    Add("not-a-number", "field " + std::to_string(k) + " '" + Shown(token) +
                            "' is not a whole number the host reads: it reads it as 0");
    return std::nullopt;
  }

  // Called only after HasIntSyntax has accepted the token, so signs, spaces and "$" may simply be
  // passed over. For "0x00" the loop finds nothing and returns false; for "0x0A" the "A" returns
  // true.
  template <typename Char>
  static bool HasNonZeroDigitOrHex(std::basic_string_view<Char> s) {
    // Past an optional "0x" prefix every digit must be 0 for a true 0.
    bool afterPrefix = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const Char c = s[i];
      if ((c == 'x' || c == 'X') && !afterPrefix) {
        afterPrefix = true;
        continue;
      }
      if ((c >= '1' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) return true;
    }
    return false;
  }

  // The caller does the test and passes its result; `allowed` is only text for the message and
  // must be kept in step with that test by hand.
  void Range(bool inRange, const std::string& what, int32_t value, const std::string& allowed,
             const std::string& consequence, bool unverified = false) {
    if (inRange) return;
    Add("out-of-range",
        what + " " + std::to_string(value) + " is outside the host's codes (" + allowed +
            "): " + consequence,
        unverified);
  }

  void FieldCount(const std::string& message, bool unverified = false) {
    Add("field-count", message, unverified);
  }

  // Depends on `colour` as the last colour line left it, so it has to be called in file order,
  // when the curve itself is met.
  void ColourBeforeCurve(std::string_view kind) {
    if (colour != Format::kSolidColourCode) return;
    Add("rgb-colour",
        "a " + std::string(kind) +
            " in colour 10, the solids' RGB colour: the host draws no line in it, so the " +
            std::string(kind) + " does not come out in the colour given",
        true);
  }
};

// The rules are tried from top to bottom and the first match ends the line, so their order is part
// of the check. Exact keywords, prefixes and the four-token fallback overlap, and moving a rule
// can change which one takes a line.
template <typename Char>
void CommandLineChecker::State::Take(std::basic_string_view<Char> text) {
  ++line;
  if (text.empty()) {
    Add("blank-line", "a blank line switches the host into its continuous-line mode");
    return;
  }
  const BasicLineTokens<Char> t(text);
  // The text is not empty but yields no token. This must be settled before `t[0]` is used below.
  if (t.Count() == 0) {
    Add("blank-line",
        "a line of nothing but blanks or a quote: the reader skips it, but the host may take it "
        "as a blank line and switch into its continuous-line mode",
        true);
    return;
  }
  const auto t0 = t[0];
  if (Is(t0, Keyword::kNothingToDo)) {
    if (line == 1) {
      Add("hq-first",
          "\"hq\" is still the first line: the host shows 未実行 and changes nothing in the "
          "drawing");
    } else {
      Add("unknown-keyword", "\"hq\" counts only as the first line: here the host ignores it");
    }
    return;
  }
  if (Is(t0, std::u16string_view(kDeleteSelection))) {
    if (line != 1)
      Add("hd-not-first",
          "\"hd\" is not the first line: the host deletes the selection when it meets \"hd\", "
          "and what the lines before it drew may go with the selection",
          true);
    return;
  }
  if (BeginsWith(t0, Keyword::kComment)) return;
  // A prefix match that adds no finding yet: whether the line does harm depends on drawing lines
  // that may come before or after it, so Finish decides. Only the first such line is kept.
  if (BeginsWith(t0, u"he")) {
    if (!errorLine) errorLine = line;
    return;
  }
  // The one keyword looked for anywhere inside the token, not just at its start.
  if (Contains(t0, Keyword::kDrawingFile)) return;
  // The settings the host writes in its own file; read back they set nothing
  // in the drawing, but their numbers are still read.
  struct Setting {
    std::u16string_view keyword;
    // The number of tokens including the keyword: 3 for the sheet size means fields 1 and 2 are
    // read.
    int32_t count;
  };
  static constexpr Setting kSettings[] = {
      {Keyword::kAxisAngle, 2},    {Keyword::kScales, 17},      {Keyword::kSheetSize, 3},
      {Keyword::kTextWidths, 11},  {Keyword::kTextHeights, 11}, {Keyword::kTextSpacings, 11},
      {Keyword::kTextColours, 11}, {Keyword::kArea, 5},         {Keyword::kColourTable, 9}};
  for (const Setting& s : kSettings) {
    if (!Is(t0, s.keyword)) continue;
    // Surplus tokens are neither read nor reported here.
    if (t.Count() >= s.count) {
      Reals(t, 1, static_cast<std::size_t>(s.count - 1));
      return;
    }
    break;  // too few values: the line falls through to the later rules
  }
  if (Is(t0, Keyword::kZusun)) return;
  if (BeginsWith(t0, Keyword::kLayerGroupName) || BeginsWith(t0, Keyword::kLayerName)) return;
  // With fewer than two values the line is not taken here and goes on to the rules below.
  if (BeginsWith(t0, Keyword::kIndicatedPoint) && t.Count() >= 3) {
    Reals(t, 1, 2);
    return;
  }
  if (BeginsWith(t0, u"hhp")) return;
  static constexpr std::u16string_view kAttributeKeywords[] = {
      Keyword::kLayerGroup, Keyword::kLayer,    Keyword::kLineColour, Keyword::kLineType,
      Keyword::kLineWidth,  Keyword::kTextKind, Keyword::kBasePoint,  Keyword::kPointColour};
  // Exactly "z1" to "z5"; "z6" or "z12" is no flag and goes on to the later rules.
  const bool flag = t0.size() == 2 && t0[0] == 'z' && t0[1] >= '1' && t0[1] <= '5';
  if (flag || std::any_of(std::begin(kAttributeKeywords), std::end(kAttributeKeywords),
                          [&](std::u16string_view k) { return BeginsWith(t0, k); })) {
    // Set even if the attribute turns out faulty, so an error line in a file of attributes alone
    // is still reported by Finish.
    drawing = true;
    Attribute(t);
    return;
  }
  if (Is(t0, Keyword::kPolylineStart) || Is(t0, Keyword::kPolylineEnd)) {
    drawing = true;
    dimensionPending = false;
    return;
  }
  if (Is(t0, Keyword::kDimension)) {
    drawing = true;
    dimensionPending = true;
    return;
  }
  // Entity reads `dimensionPending` for its text check, so the flag may be cleared only after it
  // returns.
  if (Entity(t)) {
    drawing = true;
    dimensionPending = false;
    return;
  }
  // The fallback for any four tokens that no rule above took, including the four-token forms that
  // Entity hands back.
  if (t.Count() == 4) {
    drawing = true;
    // Only the first character decides. "-abc" therefore counts as a number here and is reported
    // by Reals as a bad field, not as an unknown keyword.
    const bool numeric =
        t0[0] == '-' || t0[0] == '+' || t0[0] == '.' || IsDigit(static_cast<char32_t>(t0[0]));
    if (numeric) {
      Reals(t, 0, 3);
      // The pending dimension is used for the wording but deliberately not cleared: its text is
      // still to come.
      ColourBeforeCurve(dimensionPending ? "dimension line" : "line");
      return;
    }
    Add("unknown-keyword", "unknown keyword '" + Shown(t0) +
                               "' with three values: the host takes the line as a straight "
                               "line from (0, " +
                               Shown(t[1]) + ") to (" + Shown(t[2]) + ", " + Shown(t[3]) + ")");
    return;
  }
  // Such a line does not set `drawing`, since it draws nothing. The field count leaves out the
  // keyword, hence the minus one.
  Add("unknown-keyword", "unknown keyword '" + Shown(t0) + "' (" + std::to_string(t.Count() - 1) +
                             " fields): the host takes no rule for it and ignores the line");
}

// Checks a line that Take has matched to an attribute keyword. The number is usually part of the
// first token, as in "lc5", so most branches cut the keyword off and measure the rest.
template <typename Char>
void CommandLineChecker::State::Attribute(const BasicLineTokens<Char>& t) {
  const auto t0 = t[0];
  const std::size_t n = static_cast<std::size_t>(t.Count());
  // `used` counts the keyword as well, which makes `t[used]` the first surplus token: with two
  // used and three present, `t[2]` is named.
  const auto extra = [&](std::size_t used, const std::string& what) {
    if (n > used)
      FieldCount("the host reads no field after " + what + ": '" + Shown(t[used]) +
                 "' and what follows are ignored");
  };
  const auto layerNumber = [&](std::u16string_view keyword, const std::string& what) {
    const auto rest = t0.substr(keyword.size());
    const auto isHex = [](Char c) {
      return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    if (rest.empty() || !isHex(rest[0])) {
      Add("out-of-range", "'" + Shown(t0) + "': the host reads the one character after \"" +
                              Shown(std::basic_string_view<Char>(t0.data(), keyword.size())) +
                              "\" as a hexadecimal " + what + "; without one it takes " + what +
                              " 0");
    } else if (rest.size() > 1) {
      // For a rest of "A3" only "A" is taken; it is read back as "$A", so the message shows 10.
      Add("out-of-range",
          "'" + Shown(t0) + "': the host reads only the one character after \"" +
              Shown(std::basic_string_view<Char>(t0.data(), keyword.size())) + "\", " + what + " " +
              std::to_string(MyFunc::StrToIntNum(u"$" + std::u16string(1, rest[0]))) + " (0 .. F)");
    }
    // The state is checked only for being a whole number; its range is not judged.
    if (n >= 2) IntField(t[1], 1);
    extra(2, "the " + what + " and its state");
  };
  // The number right after a keyword ("lc5"): nullopt and a finding when it
  // is not one.
  const auto number = [&](std::u16string_view keyword) -> std::optional<int32_t> {
    const auto rest = t0.substr(keyword.size());
    // The same test as in IntField, applied to the tail of the keyword token. An empty tail has no
    // integer syntax, so a bare "lc" that reads as 0 is a finding, while "cn0" returns its 0.
    const int32_t v = MyFunc::StrToIntNum(rest);
    if (v != 0 || (HasIntSyntax(rest) && !HasNonZeroDigitOrHex(rest))) return v;
    Add("not-a-number", "'" + Shown(t0) + "': no number after \"" +
                            Shown(std::basic_string_view<Char>(t0.data(), keyword.size())) +
                            "\", the host reads 0");
    return std::nullopt;
  };

  if (t0.size() == 2 && t0[0] == 'z') return;
  if (BeginsWith(t0, Keyword::kLayerGroup)) return layerNumber(Keyword::kLayerGroup, "layer group");
  if (BeginsWith(t0, Keyword::kLayer)) return layerNumber(Keyword::kLayer, "layer");
  if (BeginsWith(t0, Keyword::kLineColour)) {
    const auto v = number(Keyword::kLineColour);
    if (!v) return;
    // Stored before the range check, so a code outside the range still replaces the former colour.
    // If no number could be read, the former colour stays in effect for ColourBeforeCurve.
    colour = *v;
    if (*v == Format::kSolidColourCode) {
      // Without a value it is the colour of a line that was read in it.
      if (n < 2) return;
      // The value packs red lowest: R 255, G 128, B 0 gives 255 + 256 * 128 = 33023. White gives
      // the upper limit, 16777215.
      if (const auto rgb = IntField(t[1], 1))
        Range(HostCodes::IsSolidRgb(*rgb), "RGB value", *rgb, "0 .. 16777215, R + 256 G + 65536 B",
              "the solids that follow take another colour", true);
      extra(2, "\"lc10\" and its RGB value");
      return;
    }
    Range(HostCodes::IsColour(*v), "line colour", *v, "1 .. 9, 101 .. 356",
          "the host draws in a colour the author did not choose", true);
    extra(1, "the colour");
    return;
  }
  if (BeginsWith(t0, Keyword::kLineType)) {
    if (const auto v = number(Keyword::kLineType))
      Range(HostCodes::IsLineType(*v), "line type", *v, "1 .. 9, 11 .. 19, 31 .. 62",
            "the host draws in a line type the author did not choose", true);
    // Runs even when the number was missing or out of range, so one line can give two findings.
    extra(1, "the line type");
    return;
  }
  if (BeginsWith(t0, Keyword::kLineWidth)) {
    if (const auto v = number(Keyword::kLineWidth))
      Range(HostCodes::IsWidth(*v), "line width", *v, "0 .. 30000",
            "the host draws in a width the author did not choose", true);
    extra(1, "the width");
    return;
  }
  // Stands before the text kind so that a token matching both prefixes is not asked for a number.
  if (BeginsWith(t0, Keyword::kFontAsRead)) return;
  if (BeginsWith(t0, Keyword::kTextKind)) {
    const auto v = number(Keyword::kTextKind);
    if (!v) return;
    Range(HostCodes::IsTextKind(*v), "text kind", *v, "0 .. 10",
          "the texts that follow have no size the author chose", true);
    // Kind 0 alone carries fields of its own; after any other kind, even one out of range, further
    // fields are surplus.
    if (*v != 0) return extra(1, "the text kind");
    // Five tokens are the keyword and its four values. With fewer, none of them is checked,
    // because the whole set goes unused.
    if (n < 5) {
      FieldCount(
          "\"cn0\" without its width, height, spacing and colour: the texts that follow "
          "keep the free size set before");
      return;
    }
    Reals(t, 1, 3);
    IntField(t[4], 4);
    extra(5, "the free size and its colour");
    return;
  }
  if (BeginsWith(t0, Keyword::kBasePoint)) {
    const auto rest = t0.substr(Keyword::kBasePoint.size());
    const bool one = rest.size() == 1 && rest[0] >= '0' && rest[0] <= '8';
    // "cc12" is reported as taking 1, its first digit; "cc9" and a bare "cc" are reported as
    // taking 0.
    if (!one)
      Add("out-of-range", "'" + Shown(t0) +
                              "': the host reads the one digit after \"cc\" as the base point "
                              "0 .. 8, and 0 for anything else; here it takes " +
                              std::to_string(Format::ZeroOutside(
                                  rest.empty() ? 0 : MyFunc::StrToIntNum(rest.substr(0, 1)), 0,
                                  Format::kMaxBasePoint)));
    return;
  }
  if (BeginsWith(t0, Keyword::kPointColour)) {
    if (const auto v = number(Keyword::kPointColour))
      Range(HostCodes::IsColour(*v), "point colour", *v, "1 .. 9, 101 .. 356",
            "the host draws points in a colour the author did not choose", true);
    extra(1, "the point colour");
  }
}

// True means the line is dealt with, even if only by a finding. False sends it back to Take,
// either because no entity keyword matched or because its four tokens make it a straight line.
template <typename Char>
bool CommandLineChecker::State::Entity(const BasicLineTokens<Char>& t) {
  const auto t0 = t[0];
  const int32_t n = t.Count();
  if (Is(t0, Keyword::kCircle)) {
    // Four tokens are a circle here, before the straight-line fallback can claim them. Five to
    // seven tokens fit neither form; beyond eight, only the first seven fields are checked.
    if (n == 4) {
      Reals(t, 1, 3);
      ColourBeforeCurve("circle");
    } else if (n >= 8) {
      Reals(t, 1, 7);
      ColourBeforeCurve("arc");
    } else {
      FieldCount("\"ci\" with " + std::to_string(n - 1) +
                 " fields: the host reads a circle from 3 and an arc from 7, and ignores this "
                 "line");
    }
    return true;
  }
  if (std::any_of(Format::kTextKeywords.begin(), Format::kTextKeywords.end(),
                  [&](std::u16string_view k) { return Is(t0, k); })) {
    // Six tokens are the keyword, four numbers and the text, so an absent text is caught by the
    // same count.
    if (n < 6) {
      FieldCount("a text line with " + std::to_string(n - 1) +
                 " fields: the host needs its four numbers and the text, and ignores this line");
      return true;
    }
    Reals(t, 1, 4);
    // Text after a double quote arrives as one token, which makes six in all. More means that its
    // blanks have split it.
    if (n > 6)
      FieldCount("the text does not follow a double quote: the host takes '" + Shown(t[5]) +
                 "' as the text and drops the rest of the line");
    // A pending dimension is judged here because Take clears the flag as soon as this returns
    // true.
    if (dimensionPending && !Is(t0, u"cs"))
      FieldCount(
          "a text after \"msg\" and its line: the host makes a dimension only of a \"cs\" "
          "line, so the dimension is lost and this is a plain text");
    return true;
  }
  if (Is(t0, Keyword::kPoint)) {
    if (n == 3) {
      Reals(t, 1, 2);
    } else if (n >= 6) {
      // The first four fields are reals, but the fifth is a code and goes through IntField; its
      // range is tested only if it could be read.
      Reals(t, 1, 4);
      if (const auto code = IntField(t[5], 5))
        Range(HostCodes::IsMarkCode(*code), "mark code", *code, "-7 .. 11",
              "the host draws its default mark", true);
    } else if (n == 4) {
      return false;  // a straight line, checked by the caller
    } else {
      FieldCount("\"pt\" with " + std::to_string(n - 1) +
                 " fields: the host reads a point from 2 and a mark from 5, and ignores this line");
    }
    return true;
  }
  if (Is(t0, Keyword::kBlock)) {
    // Its fields are not checked, as nothing is read from them. The line still counts as drawing
    // once Take sees the true result.
    Add("block-reference",
        "a block reference: the host reads none back from a command file, so this line draws "
        "nothing (and a selected block deleted by \"hd\" is lost)");
    return true;
  }
  if (Is(t0, Keyword::kPolygonSolid)) {
    // The coordinates come in pairs, so 4, 6 or 8 of them make 5, 7 or 9 tokens. Six or eight
    // tokens leave half a point and are refused.
    if (n == 5 || n == 7 || n >= 9) {
      // Caps the reading at eight coordinates: 7 tokens give fields 1 to 6, and 12 tokens give
      // fields 1 to 8.
      Reals(t, 1, static_cast<std::size_t>(std::min(n, 9) - 1));
    } else if (n == 4) {
      return false;
    } else {
      FieldCount("\"sl\" with " + std::to_string(n - 1) +
                 " fields: the host reads a solid from 4, 6 or 8 coordinates, and ignores this "
                 "line");
    }
    return true;
  }
  // These two are kept apart because their eighth field is a code; for the other two keywords it
  // is a real.
  const bool solidC = Is(t0, Keyword::kSolidC), solidE = Is(t0, Keyword::kSolidE);
  if (solidC || solidE || Is(t0, Keyword::kSolidO) || Is(t0, Keyword::kSolidG)) {
    // Tested before the minimum of nine, or a four-token line would be called ignored although it
    // is taken as a straight line.
    if (n == 4) return false;
    if (n < 9) {
      FieldCount("\"" + Shown(t0) + "\" with " + std::to_string(n - 1) +
                 " fields: the host reads 8, and ignores this line");
      return true;
    }
    Reals(t, 1, 7);
    if (!solidC && !solidE) {
      RealField(t[8], 8);
      return true;
    }
    if (const auto code = IntField(t[8], 8)) {
      if (solidC)
        Range(Format::IsSolidCCode(*code), "\"sc\" code", *code, "0, 5, 100, -1",
              "the host draws some other part of the ellipse", true);
      else
        Range(Format::IsSolidDCode(*code), "\"se\" code", *code, "0, 100",
              "the host draws some other part of the ellipse", true);
    }
    return true;
  }
  return false;
}

// Constructor and destructor are defined here because creating and deleting a State needs its
// complete type, which exists only in this file.
CommandLineChecker::CommandLineChecker() : state_(std::make_unique<State>()) {}
CommandLineChecker::~CommandLineChecker() = default;

// Both overloads feed the same State, so lines of either width can be mixed and share one line
// count. They must come in file order.
void CommandLineChecker::Line(std::u16string_view text) { state_->Take(text); }
void CommandLineChecker::Line(std::string_view asciiText) { state_->Take(asciiText); }

// To be called once, after the last line: the findings are moved out, and the line count and flags
// are not reset for another file.
std::vector<CheckFinding> CommandLineChecker::Finish() {
  State& s = *state_;
  if (s.errorLine && s.drawing) {
    s.findings.push_back({*s.errorLine, "he-among-drawing",
                          "\"he\" among drawing lines: the host shows the error and draws "
                          "nothing, so every drawing line of this file is lost",
                          false});
    std::stable_sort(s.findings.begin(), s.findings.end(),
                     [](const CheckFinding& a, const CheckFinding& b) { return a.line < b.line; });
  }
  // `s` is a reference, so without the move the list would be copied.
  return std::move(s.findings);
}

}  // namespace JwwGaibu
