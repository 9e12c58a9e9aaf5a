// The byte forms of the text encodings: byte-order marks, UTF-16 in either
// byte order, and the ANSI code page with a fast path for ASCII. The code
// page conversion itself belongs to the platform layer.
#include "Encodings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Platform.h"

namespace MyFunc::Encodings {

namespace {

// Most of a transfer file is ASCII (numbers and keywords), so ASCII runs are
// widened here and only the runs of other characters go to the converter.
// In a double-byte code page the byte after a lead byte belongs to the same
// character even when it is ASCII (a backslash, a letter, even a line end),
// so a run ends only at an ASCII byte that begins a character.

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
