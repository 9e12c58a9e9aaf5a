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

#include "Simd.h"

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
    if constexpr (kByteLine) return CutBytes(line);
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
  static std::size_t SkipBlanks(View line, std::size_t pos) {
    while (pos < line.size() && In(kBlanks, line[pos])) ++pos;
    return pos;
  }

  // Index of the first blank, double quote or equals sign at or after `pos`,
  // or the line's size.
  static std::size_t TokenEnd(View line, std::size_t pos) {
    while (pos < line.size() && !In(kTokenEnds, line[pos])) ++pos;
    return pos;
  }

  // A line of bytes is classified 64 bytes at a time, and its tokens are
  // found from the bits: a token is a run of non-blanks, up to the first
  // double quote or equals sign (282 instead of 474 instructions a line of
  // 200,000 generated entities, callgrind).
  static constexpr bool kByteLine = std::is_same_v<Char, char>;

  // Which of the (at most 64) bytes from `base` are blanks, and which are a
  // double quote or an equals sign; bits past the line's end are clear.
  struct Window {
    uint64_t blanks = 0;
    uint64_t specials = 0;
  };

  static Window Classify(View line, std::size_t base) {
    const char* bytes = line.data() + base;
    const std::size_t count = std::min<std::size_t>(line.size() - base, 64);
    // The bits are gathered in locals and stored once: g++ 12 at -O2
    // vectorised a loop wrongly while it set a member's bits.
    uint64_t blanks = 0;
    uint64_t specials = 0;
    const auto classify = [&blanks, &specials](const char* block, std::size_t at) {
      blanks |= uint64_t{Simd::MatchBytes(block, ' ', '\t')} << at;
      specials |= uint64_t{Simd::MatchBytes(block, '"', '=')} << at;
    };
    std::size_t k = 0;
    for (; k + Simd::kBlockBytes <= count; k += Simd::kBlockBytes) classify(bytes + k, k);
    // The last few bytes go through the same test from a copy padded with
    // zeros, which match nothing.
    if (k < count) {
      char tail[Simd::kBlockBytes] = {};
      std::memcpy(tail, bytes + k, count - k);
      classify(tail, k);
    }
    return {blanks, specials};
  }

  // The bits from `k` on (none when k is 64).
  static uint64_t From(uint64_t bits, std::size_t k) { return k < 64 ? bits >> k << k : 0; }

  void CutBytes(View line) {
    const std::size_t size = line.size();
    int32_t i = 0;
    std::size_t start = SIZE_MAX;  // where the token being built began
    for (std::size_t base = 0; base < size; base += 64) {
      const std::size_t count = std::min<std::size_t>(size - base, 64);
      const Window window = Classify(line, base);
      // The characters that can belong to a run: no blank, before the first
      // double quote or equals sign, on the line.
      const uint64_t onLine = count == 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
      const uint64_t beforeSpecial =
          window.specials == 0 ? onLine : (window.specials & -window.specials) - 1;
      const uint64_t runs = ~window.blanks & beforeSpecial;
      std::size_t k = 0;
      for (;;) {
        if (start == SIZE_MAX) {
          const uint64_t next = From(runs, k);
          if (next == 0) break;
          k = static_cast<std::size_t>(std::countr_zero(next));
          start = base + k;
        }
        const uint64_t stops = From(~runs, k);
        if (stops == 0) break;  // the run goes on in the next window
        k = static_cast<std::size_t>(std::countr_zero(stops));
        if (k >= count || (window.blanks >> k & 1) == 0) break;  // the line's end or a special
        Store(i, line.substr(start, base + k - start));
        start = SIZE_MAX;
        if (++i == kMaxTokens) return Finish(i);
      }
      if (window.specials != 0) {
        const std::size_t special =
            base + static_cast<std::size_t>(std::countr_zero(window.specials));
        if (start == SIZE_MAX) start = special;
        const std::size_t prefixEnd = line[special] == '=' ? special + 1 : special;
        StoreRest(i, line, start, prefixEnd, special + 1);
        return Finish(i + 1);
      }
    }
    // The line ended: the token being built, or an empty one after a blank.
    Store(i, start == SIZE_MAX ? line.substr(size) : line.substr(start));
    Finish(i + 1);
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
  std::basic_string<Char> joined_;
};

using LineTokens = BasicLineTokens<char16_t>;
using AsciiLineTokens = BasicLineTokens<char>;

}  // namespace JwwGaibu
