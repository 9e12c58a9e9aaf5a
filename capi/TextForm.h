// Texts in the form they are written in: composed (a kana and its voiced
// mark as one character), and held by the output file's encoding, or refused
// with words, or, when the caller chose so, with "?" for each character the
// encoding lacks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Se2arcC {

// `text` with every character followed by a combining mark that composes
// with it replaced by the composed character, for the compositions whose
// result code page 932 holds (が for か U+3099, Ё for Е U+0308, ≠ for = U+0338).
std::u16string Composed(std::u16string_view text);

// The first character of `text` that code page 932 does not hold: its
// position in characters (a surrogate pair is one) and its code point.
struct Unheld {
  std::size_t position;
  char32_t character;
};
std::optional<Unheld> FirstUnheldInAnsi(std::u16string_view text);

// `text` with "?" for each character code page 932 does not hold; `replaced`
// grows by their number.
std::u16string WithStandIns(std::u16string_view text, int32_t& replaced);

// "'𠮷' (U+20B9F) at position 2"
std::string UnheldWords(const Unheld& unheld);

}  // namespace Se2arcC
