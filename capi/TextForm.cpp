// Composition by a table of the pairs that compose into a character of code
// page 932 (tables/make_composition_table.py), and the code page's cover of a
// text character by character, through the platform's own converter: what
// the save writes is what is checked.
#include "TextForm.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "Drawing.h"
#include "MyFunc.h"
#include "TextFile.h"

namespace Se2arcC {

namespace {

struct Composition {
  char16_t first, second, composed;
};

constexpr Composition kCompositions[] = {
#include "tables/Composition.inc"
};

static_assert(std::is_sorted(std::begin(kCompositions), std::end(kCompositions),
                             [](const Composition& a, const Composition& b) {
                               return a.first != b.first ? a.first < b.first : a.second < b.second;
                             }));

std::optional<char16_t> Compose(char16_t first, char16_t second) {
  const auto it = std::lower_bound(
      std::begin(kCompositions), std::end(kCompositions), Composition{first, second, 0},
      [](const Composition& a, const Composition& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
      });
  if (it == std::end(kCompositions) || it->first != first || it->second != second)
    return std::nullopt;
  return it->composed;
}

// The length in code units of the character at `i`: 2 for a surrogate pair.
std::size_t CharUnits(std::u16string_view text, std::size_t i) {
  return MyFunc::SurrogateKind(text[i]) == 1 && i + 1 < text.size() &&
                 MyFunc::SurrogateKind(text[i + 1]) == 2
             ? 2
             : 1;
}

char32_t CodePoint(std::u16string_view unit) {
  if (unit.size() == 1) return unit[0];
  return 0x10000 + ((static_cast<char32_t>(unit[0]) - 0xD800) << 10) +
         (static_cast<char32_t>(unit[1]) - 0xDC00);
}

// Calls `each(character)` for every character of `text`.
template <typename Each>
void ForEachChar(std::u16string_view text, Each&& each) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = CharUnits(text, i);
    each(text.substr(i, n));
    i += n;
  }
}

}  // namespace

std::u16string Composed(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (!out.empty()) {
      if (const auto composed = Compose(out.back(), c)) {
        out.back() = *composed;
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

std::optional<Unheld> FirstUnheldInAnsi(std::u16string_view text) {
  if (MyFunc::AnsiHolds(text)) return std::nullopt;
  std::optional<Unheld> first;
  std::size_t position = 0;
  ForEachChar(text, [&](std::u16string_view c) {
    if (!first && !MyFunc::AnsiHolds(c)) first = Unheld{position, CodePoint(c)};
    ++position;
  });
  return first;
}

std::u16string WithStandIns(std::u16string_view text, int32_t& replaced) {
  if (MyFunc::AnsiHolds(text)) return std::u16string(text);
  std::u16string out;
  ForEachChar(text, [&](std::u16string_view c) {
    if (MyFunc::AnsiHolds(c)) {
      out += c;
    } else {
      out += u'?';
      ++replaced;
    }
  });
  return out;
}

std::string UnheldWords(const Unheld& unheld) {
  std::array<char, 16> code{};
  std::snprintf(code.data(), code.size(), "U+%04X", static_cast<unsigned>(unheld.character));
  const char32_t c = unheld.character;
  std::u16string utf16;
  if (c < 0x10000) {
    utf16.push_back(static_cast<char16_t>(c));
  } else {
    utf16.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
    utf16.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
  }
  std::string words = "'";
  words += MyFunc::ToUtf8(utf16);
  words += "' (";
  words += code.data();
  words += ") at position ";
  words += std::to_string(unheld.position);
  return words;
}

// A text as it is written: composed, and held by the output's encoding
// (UTF-8 holds every character, code page 932 not). Nothing, with the
// words set, when a character is not held and the mode is strict; in the
// replace mode such characters become "?" and `replaced` counts them.
std::optional<std::u16string> WrittenForm(se2arc_drawing* d, const char* name,
                                          std::u16string_view text, int32_t& replaced) {
  std::u16string composed = Composed(text);
  if (d->store->MojiCode) return composed;
  if (d->textMode == SE2ARC_TEXT_REPLACE) return WithStandIns(composed, replaced);
  const auto unheld = FirstUnheldInAnsi(composed);
  if (!unheld) return composed;
  Fail(d, SE2ARC_UNENCODABLE,
       std::string(name) + " \"" + MyFunc::ToUtf8(composed) + "\": " + UnheldWords(*unheld) +
           " is not in code page 932, the file's encoding");
  return std::nullopt;
}

}  // namespace Se2arcC
