// Text files as lists of lines: loading a whole file, splitting a text into
// lines, encoding lines with CR LF, and the all-or-nothing save. The byte
// forms of the encodings are in Encodings.cpp, the streaming line reader in
// LineReader.cpp; file access and the code page conversion itself belong to
// the platform layer.
//
// Bad input is a normal case: a file that cannot be read is absent, bytes
// that do not decode become what the converter makes of them, and nothing
// throws out of this file.
#include "TextFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>

#include "BlockSizes.h"
#include "EncodedFile.h"
#include "Encodings.h"
#include "InputBlocks.h"
#include "LargePages.h"
#include "MyFunc.h"
#include "Platform.h"
#include "Simd.h"

namespace MyFunc {

namespace {

using Encodings::kFirstNonAscii;
using Encodings::kUtf16BEMark;
using Encodings::kUtf16LEMark;
using Encodings::kUtf8Mark;

// A text of `units` zero units, for a decoder to fill.
std::u16string LargeText(std::size_t units) {
  std::u16string text;
  LargePages::Reserve(text, units);
  text.resize(units);
  return text;
}

// ---------------------------------------------------------------------------
// UTF-16
// ---------------------------------------------------------------------------

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string text = LargeText(bytes.size() / 2);
  text.resize(Encodings::DecodeUtf16Into(bytes, bigEndian, text.data()));
  return text;
}

void AppendUtf16(std::string& out, std::u16string_view text, bool bigEndian) {
  for (const char16_t unit : text) {
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
  }
}

// ---------------------------------------------------------------------------
// ANSI code page
// ---------------------------------------------------------------------------

std::u16string DecodeAnsi(std::string_view bytes) {
  std::u16string text = LargeText(bytes.size());
  text.resize(Encodings::DecodeAnsiInto(bytes, text.data()));
  return text;
}

void AppendAnsi(std::string& out, std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    for (; i < text.size() && text[i] < 0x80; ++i) out.push_back(static_cast<char>(text[i]));
    const std::size_t runStart = i;
    while (i < text.size() && text[i] >= 0x80) ++i;
    if (i > runStart) out += Platform::Utf16ToAnsi(text.substr(runStart, i - runStart));
  }
}

// ---------------------------------------------------------------------------
// Decoding and encoding whole files
// ---------------------------------------------------------------------------

std::u16string Decode(std::string_view bytes, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return FromUtf8(Encodings::CutAtNul(bytes));
    case TextEncoding::Utf16LE:
      return DecodeUtf16(bytes, false);
    case TextEncoding::Utf16BE:
      return DecodeUtf16(bytes, true);
    case TextEncoding::Ansi:
      break;
  }
  return DecodeAnsi(Encodings::CutAtNul(bytes));
}

// Narrows the ASCII units at the start of `text` into `out` (room for every
// unit) and returns how many there were. A plain loop: a transfer file's
// save brings only its lines that hold other characters than ASCII here, and
// narrowing blocks of them with SSE2 saved only 5% of SaveTempFile's
// instructions (Simd.h tells how they were counted).
std::size_t NarrowAsciiPrefix(std::u16string_view text, char* out) {
  std::size_t n = 0;
  for (; n < text.size() && text[n] < kFirstNonAscii; ++n) out[n] = static_cast<char>(text[n]);
  return n;
}

// Appends the bytes of `text` in `encoding`, without a byte-order mark.
void AppendEncoded(std::string& out, std::u16string_view text, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return AppendUtf8(out, text);
    case TextEncoding::Utf16LE:
      return AppendUtf16(out, text, false);
    case TextEncoding::Utf16BE:
      return AppendUtf16(out, text, true);
    case TextEncoding::Ansi:
      return AppendAnsi(out, text);
  }
}

constexpr std::string_view MarkOf(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return kUtf8Mark;
    case TextEncoding::Utf16LE:
      return kUtf16LEMark;
    case TextEncoding::Utf16BE:
      return kUtf16BEMark;
    case TextEncoding::Ansi:
      break;
  }
  return {};
}

// The save's blocks as this build takes them.
constexpr std::size_t kSaveBlock = BlockSizes::InThisBuild(kSaveBlockBytes);

constexpr bool AsciiIsOneByte(TextEncoding encoding) {
  return encoding == TextEncoding::Utf8 || encoding == TextEncoding::Ansi;
}

}  // namespace

// ---------------------------------------------------------------------------
// Public routines
// ---------------------------------------------------------------------------

std::string_view FileFaultText(FileFault fault) {
  switch (fault) {
    case FileFault::None:
      return "no fault";
    case FileFault::NotFound:
      return "no such file";
    case FileFault::IsDirectory:
      return "is a directory";
    case FileFault::NotRegularFile:
      return "is not a regular file";
    case FileFault::Denied:
      return "permission denied";
    case FileFault::NoSpace:
      return "no space left on the disk";
    case FileFault::NameTooLong:
      return "name too long";
    case FileFault::OutOfMemory:
      return "out of memory";
    case FileFault::Failed:
      break;
  }
  return "read or write error";
}

std::string_view NotWholeText(const LineReadResult& read) {
  if (read.unmarkedUtf16) return "UTF-16 without a byte-order mark";
  if (read.fault != FileFault::None) return FileFaultText(read.fault);
  if (read.cutByNul) return "a NUL byte ends the text before the end of the file";
  return "read whole";
}

std::optional<TextFileContent> LoadText(InputBlocks& input) {
  try {
    // Room for the whole input up front where its size is known (a file
    // may still change while it is read).
    std::string bytes;
    if (const auto size = input.ExpectedBytes(); size && *size < bytes.max_size()) {
      LargePages::Reserve(bytes, static_cast<std::size_t>(*size));
    }
    const FileFault fault = input.ForEachBlock(kInputBlockBytes, [&bytes](std::string_view block) {
      bytes.append(block);
      return true;
    });
    if (fault != FileFault::None) return std::nullopt;
    std::string_view body = bytes;
    TextFileContent content;
    content.encoding = Encodings::TakeByteOrderMark(body);
    content.text = Decode(body, content.encoding);
    return content;
  } catch (const std::exception&) {
    // Only an allocation can fail here; the input then reads as unreadable.
    return std::nullopt;
  }
}

std::optional<TextFileContent> LoadTextFile(const std::filesystem::path& fn) {
  FileBlocks file(fn);
  return LoadText(file);
}

std::size_t FindLineEnd(std::u16string_view text, std::size_t from) {
  std::size_t i = from;
  for (; i + Simd::kBlockUnits <= text.size(); i += Simd::kBlockUnits) {
    const Simd::Mask hits = Simd::MatchUnits(text.data() + i, u'\r', u'\n');
    if (hits != 0) return i + static_cast<std::size_t>(std::countr_zero(hits));
  }
  while (i < text.size() && text[i] != u'\r' && text[i] != u'\n') ++i;
  return i;
}

std::string EncodeText(std::u16string_view text, TextEncoding encoding) {
  std::string bytes;
  AppendEncoded(bytes, text, encoding);
  return bytes;
}

bool AnsiHolds(std::u16string_view text) {
  if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) return true;
  return Platform::AnsiToUtf16(Platform::Utf16ToAnsi(text)) == text;
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  ForEachLine(text, [&lines](std::u16string_view line) { lines.push_back(line); });
  return lines;
}

// ---------------------------------------------------------------------------
// Encoding and saving a block at a time
// ---------------------------------------------------------------------------

// The room of one block, used again for every block: a block ends after the
// line that reaches kSaveBlock, so the room grows only for a line of
// more than the slack.
char* LineEncoder::Room(std::size_t n) {
  constexpr std::size_t kSlack = 4096;
  if (capacity_ - used_ < n) {
    const std::size_t capacity = std::max({2 * capacity_, used_ + n, kSaveBlock + kSlack});
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    if (used_ > 0) std::memcpy(bytes.get(), bytes_.get(), used_);
    bytes_ = std::move(bytes);
    capacity_ = capacity;
  }
  return bytes_.get() + used_;
}

void LineEncoder::Append(std::string_view bytes) {
  if (bytes.empty()) return;  // an empty view may hold no pointer for memcpy
  std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
  used_ += bytes.size();
}

void LineEncoder::Ascii(std::string_view bytes) {
  if (AsciiIsOneByte(encoding_)) return Append(bytes);
  const bool bigEndian = encoding_ == TextEncoding::Utf16BE;
  char* out = Room(2 * bytes.size());
  for (const char b : bytes) {
    *out++ = bigEndian ? '\0' : b;
    *out++ = bigEndian ? b : '\0';
  }
  used_ += 2 * bytes.size();
}

// A split before a non-ASCII unit never cuts a character; so the ASCII start
// of a text (mostly all of it) is narrowed straight into the block.
void LineEncoder::Text(std::u16string_view text) {
  if (AsciiIsOneByte(encoding_)) {
    const std::size_t ascii = NarrowAsciiPrefix(text, Room(text.size()));
    used_ += ascii;
    text.remove_prefix(ascii);
    if (text.empty()) return;
  }
  scratch_.clear();
  AppendEncoded(scratch_, text, encoding_);
  Append(scratch_);
}

// Hands out the encoded file a block of about kSaveBlock at a time;
// each block is valid until the next one is asked for.
class EncodedBlocks {
 public:
  EncodedBlocks(const LineSource& lines, TextEncoding encoding) : lines_(lines), out_(encoding) {
    out_.Append(MarkOf(encoding));
  }

  // Empty at the end.
  std::string_view Next() {
    if (handedOut_) out_.used_ = 0;
    handedOut_ = true;
    while (!done_ && out_.used_ < kSaveBlock) {
      if (!lines_(out_)) {
        done_ = true;
        break;
      }
      out_.Ascii("\r\n");
    }
    return {out_.bytes_.get(), out_.used_};
  }

 private:
  const LineSource& lines_;
  LineEncoder out_;
  bool handedOut_ = false;
  bool done_ = false;
};

SaveResult SaveTextFile(const std::filesystem::path& fn, const LineSource& lines,
                        TextEncoding encoding) {
  try {
    const std::filesystem::path target = Platform::FollowLinks(fn);
    EncodedBlocks blocks(lines, encoding);
    return Platform::ReplaceFileContent(target, [&blocks] { return blocks.Next(); });
  } catch (const std::exception&) {
    // Out of memory while encoding, or a path that cannot be built.
    return {FileFault::OutOfMemory};
  }
}

std::string EncodeFile(const LineSource& lines, TextEncoding encoding) {
  EncodedBlocks blocks(lines, encoding);
  std::string bytes;
  for (std::string_view block = blocks.Next(); !block.empty(); block = blocks.Next())
    bytes.append(block);
  return bytes;
}

SaveResult SaveTextFile(const std::filesystem::path& fn, std::span<const std::u16string> lines,
                        TextEncoding encoding) {
  std::size_t next = 0;
  const LineSource source = [&](LineEncoder& out) {
    if (next == lines.size()) return false;
    out.Text(lines[next++]);
    return true;
  };
  return SaveTextFile(fn, source, encoding);
}

}  // namespace MyFunc
