// Text files as lists of lines: the byte-order marks, UTF-8 and UTF-16
// decoding, the ANSI code page with a fast path for ASCII, CR LF encoding,
// and the all-or-nothing save. File access and the code page conversion
// itself belong to the platform layer.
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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Encodings.h"
#include "LargePages.h"
#include "MyFunc.h"
#include "Platform.h"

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

// The encoded file, written through a cursor: the buffer is sized once for
// the expected length, so that most lines need neither a capacity check per
// byte nor a fresh allocation, and grows only when the estimate falls short.
// It is never cleared, so the room the file does not use is never touched.
class ByteSink {
 public:
  explicit ByteSink(std::size_t expected) { Reallocate(std::max<std::size_t>(expected, 1)); }

  // Room for `n` more bytes at the cursor.
  char* Room(std::size_t n) {
    if (capacity_ - used_ < n) Reallocate(std::max(2 * capacity_, used_ + n));
    return bytes_.get() + used_;
  }
  void Advance(std::size_t n) { used_ += n; }
  void Append(std::string_view text) {
    if (text.empty()) return;  // an empty view may hold no pointer for memcpy
    std::memcpy(Room(text.size()), text.data(), text.size());
    Advance(text.size());
  }

  std::string_view Bytes() const { return {bytes_.get(), used_}; }

 private:
  void Reallocate(std::size_t capacity) {
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    LargePages::Prefer(bytes.get(), capacity);
    if (used_ > 0) std::memcpy(bytes.get(), bytes_.get(), used_);
    bytes_ = std::move(bytes);
    capacity_ = capacity;
  }

  std::unique_ptr<char[]> bytes_;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
};

// Narrows the ASCII units at the start of `text` into `out` (room for every
// unit) and returns how many there were. Where the processor has 128-bit
// registers, eight units are tested and packed at once.
std::size_t NarrowAsciiPrefix(std::u16string_view text, char* out) {
  std::size_t n = 0;
#if defined(__SSE2__)
  const __m128i nonAsciiBits = _mm_set1_epi16(static_cast<short>(0xFF80));
  const __m128i zero = _mm_setzero_si128();
  for (; n + 8 <= text.size(); n += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + n));
    const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(units, nonAsciiBits), zero);
    if (_mm_movemask_epi8(ascii) != 0xFFFF) break;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + n), _mm_packus_epi16(units, units));
  }
#endif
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

// Encodes line by line straight into the byte buffer: the file can be large,
// and a UTF-16 copy of it all would double the memory that the save needs.
ByteSink Encode(std::span<const std::u16string> lines, TextEncoding encoding) {
  constexpr std::u16string_view kLineEnd = u"\r\n";
  std::size_t units = 0;
  for (const auto& line : lines) units += line.size() + kLineEnd.size();

  std::string_view mark;
  std::size_t expected = units + units / 8;
  switch (encoding) {
    case TextEncoding::Utf8:
      mark = kUtf8Mark;
      break;
    case TextEncoding::Utf16LE:
      mark = kUtf16LEMark;
      expected = 2 * units;
      break;
    case TextEncoding::Utf16BE:
      mark = kUtf16BEMark;
      expected = 2 * units;
      break;
    case TextEncoding::Ansi:
      break;
  }
  ByteSink sink(mark.size() + expected);
  sink.Append(mark);

  // ASCII is the same single byte in UTF-8 and in the ANSI code page, and a
  // split before a non-ASCII unit never cuts a character; so the ASCII start
  // of a line (mostly all of it) is narrowed straight into the buffer.
  const bool asciiIsOneByte = encoding == TextEncoding::Utf8 || encoding == TextEncoding::Ansi;
  std::string scratch;
  const auto put = [&](std::u16string_view text) {
    if (asciiIsOneByte) {
      const std::size_t ascii = NarrowAsciiPrefix(text, sink.Room(text.size()));
      sink.Advance(ascii);
      text.remove_prefix(ascii);
      if (text.empty()) return;
    }
    scratch.clear();
    AppendEncoded(scratch, text, encoding);
    sink.Append(scratch);
  };
  for (const auto& line : lines) {
    put(line);
    put(kLineEnd);
  }
  return sink;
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

std::optional<TextFileContent> LoadTextFile(const std::filesystem::path& fn) {
  try {
    // Room for the whole file up front where its size is known (it may
    // still change while it is read).
    std::string bytes;
    std::error_code unknownSize;
    const std::uintmax_t size = std::filesystem::file_size(fn, unknownSize);
    if (!unknownSize && size < bytes.max_size()) {
      LargePages::Reserve(bytes, static_cast<std::size_t>(size));
    }
    const FileFault fault =
        Platform::ReadFileInBlocks(fn, kLineBlockBytes, [&bytes](std::string_view block) {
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
    // Only an allocation can fail here; the file then reads as unreadable.
    return std::nullopt;
  }
}

std::size_t FindLineEnd(std::u16string_view text, std::size_t from) {
  std::size_t i = from;
#if defined(__SSE2__)
  // Eight code units per compare where the processor has 128-bit registers
  // (every x86-64 one): each unit equal to CR or LF sets two mask bits.
  const __m128i cr = _mm_set1_epi16(u'\r');
  const __m128i lf = _mm_set1_epi16(u'\n');
  for (; i + 8 <= text.size(); i += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const auto hits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(units, cr), _mm_cmpeq_epi16(units, lf))));
    if (hits != 0) return i + static_cast<std::size_t>(std::countr_zero(hits)) / 2;
  }
#endif
  // Four code units per 64-bit word: a lane equal to CR or LF becomes a zero
  // lane after the exclusive or, and the lowest flagged zero lane is exact.
  constexpr uint64_t kLanes = 0x0001000100010001u;
  constexpr uint64_t kLaneHighBits = 0x8000800080008000u;
  const auto zeroLanes = [](uint64_t v) { return (v - kLanes) & ~v & kLaneHighBits; };
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 4 <= text.size(); i += 4) {
      uint64_t word = 0;
      std::memcpy(&word, text.data() + i, 8);
      const uint64_t hits = zeroLanes(word ^ (kLanes * u'\r')) | zeroLanes(word ^ (kLanes * u'\n'));
      if (hits != 0) return i + static_cast<std::size_t>(std::countr_zero(hits)) / 16;
    }
  }
  while (i < text.size() && text[i] != u'\r' && text[i] != u'\n') ++i;
  return i;
}

std::string EncodeText(std::u16string_view text, TextEncoding encoding) {
  std::string bytes;
  AppendEncoded(bytes, text, encoding);
  return bytes;
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  ForEachLine(text, [&lines](std::u16string_view line) { lines.push_back(line); });
  return lines;
}

SaveResult SaveTextFile(const std::filesystem::path& fn, std::span<const std::u16string> lines,
                        TextEncoding encoding) {
  try {
    const std::filesystem::path target = Platform::FollowLinks(fn);
    return {Platform::ReplaceFileContent(target, Encode(lines, encoding).Bytes())};
  } catch (const std::exception&) {
    // Out of memory while encoding, or a path that cannot be built.
    return {FileFault::OutOfMemory};
  }
}

}  // namespace MyFunc
