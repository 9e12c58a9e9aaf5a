// LineTokens: one line of the transfer file cut into tokens.
//
// A line starts in the separating state, where runs of spaces and tabs split
// tokens. The first double quote (dropped) or equals sign (kept) ends that
// state: everything after it, spaces included, belongs to the token being
// built, except tabs, which are dropped. So
//
//   ch 0 0 10 0 "two  spaces	here
//
// gives "ch", "0", "0", "10", "0" and "two  spaceshere". A space or tab after
// the last token counts one more, empty, token.
//
// The line is UTF-16 text, or the bytes of a line that is all ASCII (one
// byte per character): the rules are the same, since only ASCII characters
// separate tokens. Tokens are views into the line. Only the last token of a line whose
// separating state ended can differ from a slice of the line (a quote in its
// middle, tabs in its tail); that token alone is copied into a small buffer.
// At most kMaxTokens tokens are held; the rest of a longer line is ignored.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace JwwGaibu {

template <typename Char>
class BasicLineTokens {
 public:
  using View = std::basic_string_view<Char>;
  static constexpr int32_t kMaxTokens = 400;

  explicit BasicLineTokens(View line) { Cut(line); }

  // The views may point into this object: it stays where it was built.
  BasicLineTokens(const BasicLineTokens&) = delete;
  BasicLineTokens& operator=(const BasicLineTokens&) = delete;

  // The token count n; 0 for a line that holds no token at all (empty, only
  // blanks, or a lone double quote).
  int32_t Count() const { return count_; }

  // Token k; an empty text for a token the line does not have.
  View operator[](std::size_t k) const {
    if (k >= static_cast<std::size_t>(count_)) return {};
    return {tokens_[k].data, tokens_[k].size};
  }

 private:
  // A trivial pair so that the array costs nothing until a token is stored.
  struct Slice {
    const Char* data;
    std::size_t size;
  };

  // Blanks separate tokens; a double quote or an equals sign ends separating.
  static constexpr uint64_t kBlanks = (uint64_t{1} << u' ') | (uint64_t{1} << u'\t');
  static constexpr uint64_t kTokenEnds = kBlanks | (uint64_t{1} << u'"') | (uint64_t{1} << u'=');
  static bool In(uint64_t set, Char c) {
    const auto unit = static_cast<std::make_unsigned_t<Char>>(c);
    return unit < 64 && ((set >> unit) & 1) != 0;
  }

  void Cut(View line) {
    const std::size_t size = line.size();
    std::size_t pos = 0;
    for (int32_t i = 0;; ++i) {
      pos = SkipBlanks(line, pos);
      const std::size_t start = pos;
      pos = TokenEnd(line, pos);
      if (pos < size && !In(kBlanks, line[pos])) {
        const std::size_t prefixEnd = line[pos] == Char{'='} ? pos + 1 : pos;
        StoreRest(i, line, start, prefixEnd, pos + 1);
        return Finish(i + 1);
      }
      // A token ended by a blank is never empty; one ended by the line's end
      // is empty after a trailing blank.
      Store(i, line.substr(start, pos - start));
      if (pos == size || i + 1 == kMaxTokens) return Finish(i + 1);
    }
  }

  // Index of the first character at or after `pos` that is no blank, or
  // the line's size.
  std::size_t SkipBlanks(View line, std::size_t pos) {
    if constexpr (kByteLine) {
      for (; pos < line.size(); pos = window_.base + 64) {
        const Window& window = WindowAt(line, pos);
        const uint64_t nonBlanks = ~window.blanks >> (pos - window.base);
        if (nonBlanks != 0) return std::min(pos + std::countr_zero(nonBlanks), line.size());
      }
      return line.size();
    }
    while (pos < line.size() && In(kBlanks, line[pos])) ++pos;
    return pos;
  }

  // Index of the first blank, double quote or equals sign at or after `pos`,
  // or the line's size.
  std::size_t TokenEnd(View line, std::size_t pos) {
    if constexpr (kByteLine) {
      for (; pos < line.size(); pos = window_.base + 64) {
        const Window& window = WindowAt(line, pos);
        const uint64_t ends = window.ends >> (pos - window.base);
        if (ends != 0) return std::min(pos + std::countr_zero(ends), line.size());
      }
      return line.size();
    }
    while (pos < line.size() && !In(kTokenEnds, line[pos])) ++pos;
    return pos;
  }

  // A line of bytes is classified 64 bytes at a time, and the scans above
  // jump from token to token by bit: reading 1,000,000 generated entities
  // takes 0.434 s instead of 0.466 s (reader_bench --read-once).
  static constexpr bool kByteLine = std::is_same_v<Char, char>;

  // Which bytes of the 64 from `base` are blanks, and which end a token;
  // bits past the line's end are clear.
  struct Window {
    std::size_t base = SIZE_MAX;
    uint64_t blanks = 0;
    uint64_t ends = 0;
  };

  const Window& WindowAt(View line, std::size_t pos) {
    const std::size_t base = pos & ~std::size_t{63};
    if (base == window_.base) return window_;
    const char* bytes = line.data() + base;
    const std::size_t count = std::min<std::size_t>(line.size() - base, 64);
    // The bits are gathered in locals and stored once: g++ 12 at -O2
    // vectorised the tail loop wrongly while it set the member's bits (a
    // leading tab became an empty token).
    uint64_t blanks = 0;
    uint64_t ends = 0;
    std::size_t k = 0;
#if defined(__SSE2__)
    const auto classify = [&blanks, &ends](const char* chunkBytes, std::size_t at) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunkBytes));
      const __m128i blank = _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(' ')),
                                         _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\t')));
      const __m128i end =
          _mm_or_si128(blank, _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('"')),
                                           _mm_cmpeq_epi8(chunk, _mm_set1_epi8('='))));
      blanks |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(blank))} << at;
      ends |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(end))} << at;
    };
    for (; k + 16 <= count; k += 16) classify(bytes + k, k);
    // The last few bytes go through the same test from a copy padded with
    // zeros, which match nothing (the tokeniser: 373 instead of 474
    // instructions a line of 200,000 generated entities, callgrind).
    if (k < count) {
      alignas(16) char tail[16] = {};
      std::memcpy(tail, bytes + k, count - k);
      classify(tail, k);
    }
#else
    for (; k < count; ++k) {
      const uint64_t bit = uint64_t{1} << k;
      if (In(kBlanks, bytes[k])) blanks |= bit;
      if (In(kTokenEnds, bytes[k])) ends |= bit;
    }
#endif
    window_ = {base, blanks, ends};
    return window_;
  }

  // The token that runs to the end of the line: the prefix built so far and
  // the rest of the line after the character that ended the separating state,
  // without tabs.
  void StoreRest(int32_t i, View line, std::size_t prefixStart, std::size_t prefixEnd,
                 std::size_t restStart) {
    const View prefix = line.substr(prefixStart, prefixEnd - prefixStart);
    const View rest = line.substr(restStart);
    if (rest.find(Char{'\t'}) == View::npos) {
      if (prefix.empty()) return Store(i, rest);
      if (prefixEnd == restStart) return Store(i, line.substr(prefixStart));
    }
    joined_.assign(prefix);
    for (const Char c : rest) {
      if (c != Char{'\t'}) joined_.push_back(c);
    }
    Store(i, joined_);
  }

  // A line whose only token is empty holds nothing.
  void Finish(int32_t count) { count_ = count == 1 && tokens_[0].size == 0 ? 0 : count; }

  void Store(int32_t i, View token) {
    tokens_[static_cast<std::size_t>(i)] = Slice{token.data(), token.size()};
  }

  std::array<Slice, kMaxTokens> tokens_;
  int32_t count_ = 0;
  Window window_;
  std::basic_string<Char> joined_;
};

using LineTokens = BasicLineTokens<char16_t>;
using AsciiLineTokens = BasicLineTokens<char>;

}  // namespace JwwGaibu
