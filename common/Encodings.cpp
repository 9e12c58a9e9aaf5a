// The byte forms of the text encodings: byte-order marks, UTF-16 in either
// byte order, and the ANSI code page with a fast path for ASCII. The code
// page conversion itself belongs to the platform layer.
#include "Encodings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "Platform.h"
#include "Simd.h"

namespace MyFunc::Encodings {

namespace {

// Most of a transfer file is ASCII (numbers and keywords), so ASCII runs are
// widened here and only the runs of other characters go to the converter.
// In a double-byte code page the byte after a lead byte belongs to the same
// character even when it is ASCII (a backslash, a letter, even a line end),
// so a run ends only at an ASCII byte that begins a character.

// Widens the ASCII bytes at the start of `bytes` into `out` and returns how
// many there were.
std::size_t WidenAsciiPrefix(std::string_view bytes, char16_t* out) {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t i = 0;
  while (i + Simd::kBlockBytes <= bytes.size() && Simd::WidenAscii(in + i, out + i)) {
    i += Simd::kBlockBytes;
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

}  // namespace

// ---------------------------------------------------------------------------
// Byte-order marks
// ---------------------------------------------------------------------------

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

bool LooksLikeUnmarkedUtf16(std::string_view head) {
  // Pairs by the side of their zero byte: none, the first, the second.
  std::array<std::size_t, 3> pairs{};
  for (std::size_t i = 0; i + 1 < head.size(); i += 2) {
    const bool firstZero = head[i] == 0, secondZero = head[i + 1] == 0;
    if (firstZero && secondZero) return false;  // U+0000 ends a text, it does not fill one
    ++pairs[firstZero ? 1 : secondZero ? 2 : 0];
  }
  const std::size_t all = pairs[0] + pairs[1] + pairs[2];
  constexpr std::size_t kFewestPairs = 2;
  if (all < kFewestPairs || (pairs[1] != 0 && pairs[2] != 0)) return false;
  return 2 * (pairs[1] + pairs[2]) > all;
}

std::string_view CutAtNul(std::string_view bytes) {
  const void* nul = std::memchr(bytes.data(), 0, bytes.size());
  return nul == nullptr
             ? bytes
             : bytes.substr(0,
                            static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data()));
}

// ---------------------------------------------------------------------------
// UTF-16
// ---------------------------------------------------------------------------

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

// ---------------------------------------------------------------------------
// ANSI code page
// ---------------------------------------------------------------------------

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

}  // namespace MyFunc::Encodings
