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
// Tokens are views into the line. Only the last token of a line whose
// separating state ended can differ from a slice of the line (a quote in its
// middle, tabs in its tail); that token alone is copied into a small buffer.
// At most kMaxTokens tokens are held; the rest of a longer line is ignored.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace JwwGaibu {

class LineTokens {
 public:
  static constexpr int32_t kMaxTokens = 400;

  explicit LineTokens(std::u16string_view line) { Cut(line); }

  // The views may point into this object: it stays where it was built.
  LineTokens(const LineTokens&) = delete;
  LineTokens& operator=(const LineTokens&) = delete;

  // The token count n; 0 for a line that holds no token at all (empty, only
  // blanks, or a lone double quote).
  int32_t Count() const { return count_; }

  // Token k; an empty text for a token the line does not have.
  std::u16string_view operator[](std::size_t k) const {
    if (k >= static_cast<std::size_t>(count_)) return {};
    return {tokens_[k].data, tokens_[k].size};
  }

 private:
  // A trivial pair so that the array costs nothing until a token is stored.
  struct Slice {
    const char16_t* data;
    std::size_t size;
  };

  void Cut(std::u16string_view line) {
    const std::size_t size = line.size();
    std::size_t tokenStart = 0;
    bool tokenOpen = false;  // token i holds at least one code unit
    int32_t i = 0;
    for (std::size_t pos = 0; pos < size; ++pos) {
      const char16_t c = line[pos];
      if (c == u' ' || c == u'\t') {
        if (!tokenOpen) continue;
        Store(i, line.substr(tokenStart, pos - tokenStart));
        tokenOpen = false;
        if (i + 1 == kMaxTokens) {
          count_ = kMaxTokens;
          return;
        }
        ++i;
        continue;
      }
      if (c == u'"' || c == u'=') {
        const std::size_t prefixStart = tokenOpen ? tokenStart : pos;
        const std::size_t prefixEnd = c == u'=' ? pos + 1 : pos;
        StoreRest(i, line, prefixStart, prefixEnd, pos + 1);
        count_ = i + 1;
        Finish();
        return;
      }
      if (!tokenOpen) {
        tokenStart = pos;
        tokenOpen = true;
      }
    }
    Store(i, tokenOpen ? line.substr(tokenStart, size - tokenStart) : std::u16string_view{});
    count_ = i + 1;
    Finish();
  }

  // The token that runs to the end of the line: the prefix built so far and
  // the rest of the line after the character that ended the separating state,
  // without tabs.
  void StoreRest(int32_t i, std::u16string_view line, std::size_t prefixStart,
                 std::size_t prefixEnd, std::size_t restStart) {
    const std::u16string_view prefix = line.substr(prefixStart, prefixEnd - prefixStart);
    const std::u16string_view rest = line.substr(restStart);
    if (rest.find(u'\t') == std::u16string_view::npos) {
      if (prefix.empty()) return Store(i, rest);
      if (prefixEnd == restStart) return Store(i, line.substr(prefixStart));
    }
    joined_.assign(prefix);
    for (const char16_t c : rest) {
      if (c != u'\t') joined_.push_back(c);
    }
    Store(i, joined_);
  }

  // A line whose only token is empty holds nothing.
  void Finish() {
    if (count_ == 1 && tokens_[0].size == 0) count_ = 0;
  }

  void Store(int32_t i, std::u16string_view token) {
    tokens_[static_cast<std::size_t>(i)] = Slice{token.data(), token.size()};
  }

  std::array<Slice, kMaxTokens> tokens_;
  int32_t count_ = 0;
  std::u16string joined_;
};

}  // namespace JwwGaibu
