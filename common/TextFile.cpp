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

#include "LargePages.h"
#include "MyFunc.h"
#include "Platform.h"

namespace MyFunc {

namespace {

// ---------------------------------------------------------------------------
// Byte-order marks
// ---------------------------------------------------------------------------

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";

// The encoding named by the mark at the start of `bytes`; `bytes` loses the mark.
TextEncoding TakeByteOrderMark(std::string_view& bytes) {
  const struct {
    std::string_view mark;
    TextEncoding encoding;
  } marks[] = {
      {kUtf8Mark, TextEncoding::Utf8},
      {kUtf16LEMark, TextEncoding::Utf16LE},
      {kUtf16BEMark, TextEncoding::Utf16BE},
  };
  for (const auto& m : marks) {
    if (bytes.starts_with(m.mark)) {
      bytes.remove_prefix(m.mark.size());
      return m.encoding;
    }
  }
  return TextEncoding::Ansi;
}

// The bytes before the first NUL: a NUL ends the text. In the 8-bit encodings
// a zero byte is never part of a longer character.
std::string_view CutAtNul(std::string_view bytes) {
  const void* nul = std::memchr(bytes.data(), 0, bytes.size());
  return nul == nullptr
             ? bytes
             : bytes.substr(0,
                            static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data()));
}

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

// Code units up to the first U+0000, written to `out` (room for one unit per
// two bytes); returns how many. An odd last byte cannot form a unit and is
// dropped; lone surrogates are kept as they are.
std::size_t DecodeUtf16Into(std::string_view bytes, bool bigEndian, char16_t* out) {
  const std::size_t units = bytes.size() / 2;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t length = 0;
  for (; length < units; ++length) {
    const unsigned first = b[2 * length];
    const unsigned second = b[2 * length + 1];
    const auto unit =
        static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    if (unit == 0) break;
    out[length] = unit;
  }
  return length;
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string text = LargeText(bytes.size() / 2);
  text.resize(DecodeUtf16Into(bytes, bigEndian, text.data()));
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

// Most of a transfer file is ASCII (numbers and keywords), so ASCII runs are
// widened here and only the runs of other characters go to the converter.
// In a double-byte code page the byte after a lead byte belongs to the same
// character even when it is ASCII (a backslash, a letter, even a line end),
// so a run ends only at an ASCII byte that begins a character.
constexpr unsigned char kFirstNonAscii = 0x80;

// Widens the ASCII bytes at the start of `bytes` into `out` and returns how
// many there were. Sixteen bytes are tested and widened at once where the
// processor has 128-bit registers, eight elsewhere.
std::size_t WidenAsciiPrefix(std::string_view bytes, char16_t* out) {
  constexpr uint64_t kHighBits = 0x8080808080808080u;
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= bytes.size(); i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    if (_mm_movemask_epi8(chunk) != 0) break;  // a byte with its high bit set
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(chunk, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(chunk, zero));
  }
#endif
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, in + i, 8);
    if (word & kHighBits) break;
    for (std::size_t k = 0; k < 8; ++k) out[i + k] = in[i + k];
  }
  for (; i < bytes.size() && in[i] < kFirstNonAscii; ++i) out[i] = in[i];
  return i;
}

// Index of the first ASCII byte at or after `from` that begins a character,
// `from` being the start of a character.
std::size_t FindAsciiCharacter(std::string_view bytes, std::size_t from) {
  const std::array<bool, 256>& leadBytes = Platform::AnsiLeadBytes();
  std::size_t i = from;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < kFirstNonAscii) break;
    i += leadBytes[b] ? 2 : 1;
  }
  return std::min(i, bytes.size());
}

// Decodes into `out`, which has room for one unit per byte (no byte gives
// more); returns the units written.
std::size_t DecodeAnsiInto(std::string_view bytes, char16_t* out) {
  std::size_t length = 0;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t ascii = WidenAsciiPrefix(bytes.substr(i), out + length);
    i += ascii;
    length += ascii;
    if (i == bytes.size()) break;
    const std::size_t runEnd = FindAsciiCharacter(bytes, i);
    const std::u16string converted = Platform::AnsiToUtf16(bytes.substr(i, runEnd - i));
    std::copy(converted.begin(), converted.end(), out + length);
    length += converted.size();
    i = runEnd;
  }
  return length;
}

std::u16string DecodeAnsi(std::string_view bytes) {
  std::u16string text = LargeText(bytes.size());
  text.resize(DecodeAnsiInto(bytes, text.data()));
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
      return FromUtf8(CutAtNul(bytes));
    case TextEncoding::Utf16LE:
      return DecodeUtf16(bytes, false);
    case TextEncoding::Utf16BE:
      return DecodeUtf16(bytes, true);
    case TextEncoding::Ansi:
      break;
  }
  return DecodeAnsi(CutAtNul(bytes));
}

// ---------------------------------------------------------------------------
// Decoding a block at a time
// ---------------------------------------------------------------------------

// Where the next block of an 8-bit encoding ends: just after the first LF
// byte at or after `from` + `blockBytes` - 1, or at the end. A LF is never a
// lead byte, so the byte after it begins a character in both encodings, and
// the converters start afresh at every character start: the blocks decode
// to exactly the whole text.
std::size_t EightBitBlockEnd(std::string_view bytes, std::size_t from, std::size_t blockBytes) {
  const std::size_t i = from + std::max<std::size_t>(blockBytes, 1) - 1;
  if (i >= bytes.size()) return bytes.size();
  const void* lf = std::memchr(bytes.data() + i, '\n', bytes.size() - i);
  if (lf == nullptr) return bytes.size();
  return static_cast<std::size_t>(static_cast<const char*>(lf) - bytes.data()) + 1;
}

// Hands complete lines to `onLine` as the blocks of text arrive, keeping the
// start of a line that runs on into the next block.
class LineAssembler {
 public:
  explicit LineAssembler(const std::function<void(std::u16string_view)>& onLine)
      : onLine_(onLine) {}

  void Add(std::u16string_view block) {
    if (pending_.empty()) {
      pending_.assign(block.substr(TakeLines(block, 0)));
      return;
    }
    // Only the new text can hold a line end, or the pending last unit (a CR
    // whose LF may follow); so a long line is scanned once, however many
    // blocks it spans.
    const std::size_t scanFrom = pending_.size() - 1;
    pending_.append(block);
    pending_.erase(0, TakeLines(pending_, scanFrom));
  }

  void Finish() {
    ForEachLine(pending_, onLine_);
    pending_.clear();
  }

 private:
  // Delivers every line of `text` whose end is certain, looking for line
  // ends from `scanFrom`; returns where the rest begins. A CR as the last
  // unit may be the first half of a CR LF, so it waits for the next block.
  std::size_t TakeLines(std::u16string_view text, std::size_t scanFrom) {
    std::size_t start = 0;
    std::size_t pos = scanFrom;
    for (;;) {
      const std::size_t end = FindLineEnd(text, pos);
      if (end == text.size()) break;
      if (text[end] == u'\r' && end + 1 == text.size()) break;
      onLine_(text.substr(start, end - start));
      const bool crLf = text[end] == u'\r' && text[end + 1] == u'\n';
      start = pos = end + (crLf ? 2 : 1);
    }
    return start;
  }

  const std::function<void(std::u16string_view)>& onLine_;
  std::u16string pending_;
};

// A buffer for one block of decoded text, kept from block to block. It is
// never cleared: every decoder writes the units it reports.
class BlockBuffer {
 public:
  char16_t* Room(std::size_t units) {
    if (units > capacity_) {
      units_ = std::make_unique_for_overwrite<char16_t[]>(units);
      capacity_ = units;
    }
    return units_.get();
  }

 private:
  std::unique_ptr<char16_t[]> units_;
  std::size_t capacity_ = 0;
};

// Whether bytes other than zero follow `from`: a NUL that only trailing
// NULs follow cuts nothing off.
bool TextFollows(std::string_view bytes, std::size_t from) {
  return std::any_of(bytes.begin() + static_cast<std::ptrdiff_t>(std::min(from, bytes.size())),
                     bytes.end(), [](char b) { return b != 0; });
}

// Decodes and hands over the lines; returns whether a NUL cut the text short.
bool DecodeLinesInBlocks(std::string_view bytes, TextEncoding encoding, std::size_t blockBytes,
                         LineAssembler& lines) {
  BlockBuffer buffer;
  if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) {
    const bool bigEndian = encoding == TextEncoding::Utf16BE;
    const std::size_t step = std::max<std::size_t>(blockBytes / 2, 1) * 2;
    for (std::size_t i = 0; i < bytes.size(); i += step) {
      const std::string_view block = bytes.substr(i, step);
      char16_t* text = buffer.Room(block.size() / 2);
      const std::size_t units = DecodeUtf16Into(block, bigEndian, text);
      lines.Add({text, units});
      // A NUL ends the text.
      if (units < block.size() / 2) return TextFollows(bytes, i + 2 * units);
    }
    return false;
  }
  const std::string_view whole = bytes;
  bytes = CutAtNul(bytes);
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t end = EightBitBlockEnd(bytes, i, blockBytes);
    const std::string_view block = bytes.substr(i, end - i);
    if (encoding == TextEncoding::Utf8) {
      lines.Add(FromUtf8(block));
    } else {
      char16_t* text = buffer.Room(block.size());
      lines.Add({text, DecodeAnsiInto(block, text)});
    }
    i = end;
  }
  return TextFollows(whole, bytes.size());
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
    FileFault fault = FileFault::None;
    const std::optional<std::string> bytes = Platform::ReadWholeFile(fn, fault);
    if (!bytes) return std::nullopt;
    std::string_view body = *bytes;
    TextFileContent content;
    content.encoding = TakeByteOrderMark(body);
    content.text = Decode(body, content.encoding);
    return content;
  } catch (const std::exception&) {
    // Only an allocation can fail here; the file then reads as unreadable.
    return std::nullopt;
  }
}

LineReadResult ForEachLineInFile(const std::filesystem::path& fn,
                                 const std::function<void(std::u16string_view)>& onLine,
                                 std::size_t blockBytes) {
  LineReadResult result;
  try {
    const std::optional<std::string> bytes = Platform::ReadWholeFile(fn, result.fault);
    if (!bytes) return result;
    std::string_view body = *bytes;
    result.encoding = TakeByteOrderMark(body);
    LineAssembler lines(onLine);
    result.cutByNul = DecodeLinesInBlocks(body, result.encoding, blockBytes, lines);
    lines.Finish();
  } catch (const std::exception&) {
    // Only an allocation can fail here, in the decoding or in `onLine`:
    // the lines handed over so far are the start of the file only.
    result.fault = FileFault::OutOfMemory;
  }
  return result;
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
