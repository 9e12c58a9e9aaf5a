// Text routines on UTF-16 texts: lengths, characters, searching, cutting,
// character classes and the conversion to and from UTF-8.
//
// Indices are 32-bit signed as in the transfer file's vocabulary; every
// routine clamps them so that no argument can read outside the text.
#include <cstddef>
#include <limits>

#include "MyFunc.h"

namespace MyFunc {

namespace {

constexpr char16_t kReplacementChar = u'\uFFFD';

// Clamps an index or count to [0, size].
std::size_t ClampToSize(int64_t value, std::size_t size) {
  if (value <= 0) return 0;
  return static_cast<uint64_t>(value) >= size ? size : static_cast<std::size_t>(value);
}

constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// ---------------------------------------------------------------------------
// UTF-8 encoding
// ---------------------------------------------------------------------------

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
    return;
  }
  c -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
}

// ---------------------------------------------------------------------------
// UTF-8 decoding
// ---------------------------------------------------------------------------

// Decoding follows the "maximal subpart" rule: a byte sequence that starts
// well but breaks off becomes one U+FFFD, and a byte that can never start or
// continue a sequence becomes one U+FFFD on its own. Overlong forms, encoded
// surrogates and values above U+10FFFF are ill-formed.
struct Utf8Lead {
  int length;      // total bytes of the sequence, 0 for an invalid lead
  uint8_t lowest;  // allowed range of the second byte
  uint8_t highest;
  char32_t bits;  // payload bits of the lead byte
};

Utf8Lead ClassifyLead(uint8_t b) {
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF, b & 0x1Fu};
  if (b == 0xE0) return {3, 0xA0, 0xBF, 0};
  if (b == 0xED) return {3, 0x80, 0x9F, 0xD};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF, b & 0x0Fu};
  if (b == 0xF0) return {4, 0x90, 0xBF, 0};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF, b & 0x07u};
  if (b == 0xF4) return {4, 0x80, 0x8F, 4};
  return {0, 0, 0, 0};
}

// The sequence that starts at s[i]: its code point and its length in bytes;
// for an ill-formed one (wellFormed false) the length of its maximal subpart,
// at least 1. Both decoders take this one step, so they agree on what is
// well-formed.
struct Utf8Step {
  char32_t c;
  std::size_t length;
  bool wellFormed;
};

Utf8Step DecodeUtf8Step(std::string_view s, std::size_t i) {
  const uint8_t b = static_cast<uint8_t>(s[i]);
  if (b < 0x80) return {b, 1, true};
  const Utf8Lead lead = ClassifyLead(b);
  if (lead.length == 0) return {0, 1, false};
  char32_t c = lead.bits;
  std::size_t taken = 1;
  while (taken < static_cast<std::size_t>(lead.length)) {
    if (i + taken >= s.size()) return {0, taken, false};
    const uint8_t next = static_cast<uint8_t>(s[i + taken]);
    const uint8_t lowest = taken == 1 ? lead.lowest : uint8_t{0x80};
    const uint8_t highest = taken == 1 ? lead.highest : uint8_t{0xBF};
    if (next < lowest || next > highest) return {0, taken, false};
    c = (c << 6) | (next & 0x3Fu);
    ++taken;
  }
  return {c, taken, true};
}

}  // namespace

// ---------------------------------------------------------------------------
// Lengths, characters and parts
// ---------------------------------------------------------------------------

int32_t TextLen(std::u16string_view s) {
  constexpr std::size_t kMax = static_cast<std::size_t>(std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(s.size() > kMax ? kMax : s.size());
}

std::u16string TextChar(std::u16string_view s, int32_t i) {
  if (i < 0 || static_cast<std::size_t>(i) >= s.size()) return {};
  return std::u16string(1, s[static_cast<std::size_t>(i)]);
}

int32_t TextPos(std::u16string_view sub, std::u16string_view s) {
  if (sub.empty() || s.empty()) return -1;
  const std::size_t at = s.find(sub);
  return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

std::u16string SubText(std::u16string_view s, int32_t start) {
  return std::u16string(s.substr(ClampToSize(start, s.size())));
}

std::u16string SubText(std::u16string_view s, int32_t start, int32_t count) {
  if (count <= 0) return {};
  const std::size_t from = ClampToSize(start, s.size());
  return std::u16string(s.substr(from, ClampToSize(count, s.size() - from)));
}

// ---------------------------------------------------------------------------
// Character classes
// ---------------------------------------------------------------------------

bool IsHalfWidthChar(char16_t c) {
  return (c >= u'\u0020' && c <= u'\u007E') || (c >= u'\uFF61' && c <= u'\uFF9F');
}

bool IsHalfWidthChar(std::u16string_view s) { return s.size() == 1 && IsHalfWidthChar(s[0]); }

int32_t SurrogateKind(char16_t c) {
  if (IsHighSurrogate(c)) return 1;
  if (IsLowSurrogate(c)) return 2;
  return 0;
}

int32_t SurrogateKind(std::u16string_view s) { return s.empty() ? 0 : SurrogateKind(s[0]); }

std::u16string RemoveSpaces(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (char16_t c : s) {
    if (c <= u' ' || c == u'\u3000') continue;
    out.push_back(c);
  }
  return out;
}

// ---------------------------------------------------------------------------
// UTF-8
// ---------------------------------------------------------------------------

void AppendUtf8(std::string& out, std::u16string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (IsHighSurrogate(c) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) {
      AppendUtf8(out, 0x10000 + ((char32_t{c} - 0xD800) << 10) + (char32_t{s[i + 1]} - 0xDC00));
      ++i;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      AppendUtf8(out, kReplacementChar);
    } else {
      AppendUtf8(out, c);
    }
  }
}

std::string ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  AppendUtf8(out, s);
  return out;
}

std::u16string FromUtf8(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const Utf8Step step = DecodeUtf8Step(s, i);
    AppendUtf16(out, step.wellFormed ? step.c : kReplacementChar);
    i += step.length;
  }
  return out;
}

std::optional<std::u16string> FromWellFormedUtf8(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const Utf8Step step = DecodeUtf8Step(s, i);
    if (!step.wellFormed) return std::nullopt;
    AppendUtf16(out, step.c);
    i += step.length;
  }
  return out;
}

}  // namespace MyFunc
