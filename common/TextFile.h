// Text files as lists of lines: the encodings of the transfer file and the
// settings file, and an all-or-nothing save.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace MyFunc {

enum class TextEncoding {
  Ansi,     // the system's ANSI code page (code page 932 off Windows), no mark
  Utf8,     // EF BB BF
  Utf16LE,  // FF FE
  Utf16BE,  // FE FF
};

struct TextFileContent {
  TextEncoding encoding = TextEncoding::Ansi;
  // The decoded text without its byte-order mark, cut at the first NUL.
  std::u16string text;
};

// Loads and decodes a whole file; the encoding comes from its byte-order mark.
// Bad byte sequences are decoded as the platform's converter does; nothing
// throws. Empty on a missing or unreadable file. On Windows the file is opened
// denying others write access while it is read.
std::optional<TextFileContent> LoadTextFile(const std::filesystem::path& fn);

// Splits a text into lines at CR LF, at a lone CR and at a lone LF; a last
// line without a line end is a line. The views point into `text`.
std::vector<std::u16string_view> SplitLines(std::u16string_view text);

// Index of the first CR or LF in `text` at or after `from`; the size of the
// text when there is none.
std::size_t FindLineEnd(std::u16string_view text, std::size_t from);

// Calls `onLine` for every line of `text`, split as SplitLines does, without
// building the list.
template <typename OnLine>
void ForEachLine(std::u16string_view text, OnLine&& onLine) {
  std::size_t start = 0;
  const std::size_t size = text.size();
  while (start < size) {
    std::size_t end = FindLineEnd(text, start);
    onLine(text.substr(start, end - start));
    if (end < size && text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n') ++end;
    start = end + 1;
  }
}

// Bytes decoded at a time by ForEachLineInFile.
inline constexpr std::size_t kLineBlockBytes = std::size_t{1} << 20;

// Loads a file as LoadTextFile does and calls `onLine` for every line of its
// text, split as SplitLines does, decoding a block of about `blockBytes`
// bytes at a time: a large file never exists as one UTF-16 text. Returns the
// encoding; empty on a missing or unreadable file (or when memory runs out).
std::optional<TextEncoding> ForEachLineInFile(
    const std::filesystem::path& fn, const std::function<void(std::u16string_view)>& onLine,
    std::size_t blockBytes = kLineBlockBytes);

// Encodes the lines (UTF-8 with a byte-order mark, or the ANSI code page with
// the code page's default character for what it cannot hold; UTF-16 with its
// byte-order mark on request), CR LF after every line, and replaces `fn` in
// one step: the file is written beside the target and renamed over it, so a
// reader sees the old file or the complete new one, never a part. Returns
// false on any failure and then leaves no temporary file behind; the target
// is untouched.
bool SaveTextFile(const std::filesystem::path& fn, std::span<const std::u16string> lines,
                  TextEncoding encoding);

}  // namespace MyFunc
