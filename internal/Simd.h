// Block tests for the text scanners: sixteen bytes or eight UTF-16 units
// looked at in one step. The scanners of the two libraries that gain from
// walking text in blocks go through these, and nothing else in them touches
// vector registers. Shared by both libraries and never installed.
//
// Where the compiler targets SSE2 (every x86-64 processor, and our 32-bit
// Windows build) each test is a handful of SSE2 instructions. Elsewhere, or
// when the build defines SE2ARC_NO_SIMD, each is a plain loop over the block
// that gives the same results. The scanners are written once against these
// functions, so both forms walk the same blocks and the same tails.
//
// A mask's bit k stands for byte (or unit) k of the block. Blocks are read
// from any address: no alignment is assumed.
//
// Each SSE2 form stays for what it saves where it runs, in instructions
// counted by callgrind (instructions are what a vector instruction saves, and
// the count is the same however loaded the machine, unlike the time). Release
// build, g++ 12, x86-64; input: jwc-generate --seed 2026 --entities 100000, a
// 7.3 MB code page 932 transfer file of 173,680 lines, and the same text as
// UTF-16. Against the same build with only that test in its plain form:
// - MatchBytes | NonAsciiBytes, the 8-bit line reader's search for a line
//   end or a byte outside ASCII: ForEachFileLine, 31.7 million instead of
//   113.2 (76.3 with only MatchBytes plain, 50.5 with only NonAsciiBytes);
// - MatchBytes, the tokeniser's blanks, quotes and equals signs: OpenTempFile,
//   258 million instead of 337;
// - MatchUnits, UTF-16 line ends: ForEachLine over the loaded text, 17.2
//   million instead of 54.7; ForEachFileLine on the UTF-16 file, 103 instead
//   of 141;
// - WidenAscii, code page 932 to UTF-16: LoadTextFile, 39.1 million instead
//   of 66.3 (OpenTempFile, which decodes only the lines outside ASCII: 258
//   against 259).
// All plain (SE2ARC_NO_SIMD): OpenTempFile 420 million. A block test whose
// SSE2 form saves less than a tenth of the instructions where it runs is not
// kept here: narrowing UTF-16 to ASCII bytes for a save, which writer_bench's
// mix of 100,000 entities saves in 31.9 million with SSE2 blocks and 33.7
// with a plain loop, is that loop in TextFile.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) && !defined(SE2ARC_NO_SIMD)
#define SE2ARC_SIMD_SSE2 1
#include <emmintrin.h>
#endif

namespace Simd {

using Mask = uint32_t;

inline constexpr std::size_t kBlockBytes = 16;
inline constexpr std::size_t kBlockUnits = 8;

#if defined(SE2ARC_SIMD_SSE2)

inline __m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

// The bytes of the sixteen at `p` that equal `a` or `b`.
inline Mask MatchBytes(const void* p, char a, char b) {
  const __m128i block = Load(p);
  const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(a)),
                                    _mm_cmpeq_epi8(block, _mm_set1_epi8(b)));
  return static_cast<Mask>(_mm_movemask_epi8(hits));
}

// The bytes of the sixteen at `p` that are 0x80 or above.
inline Mask NonAsciiBytes(const void* p) { return static_cast<Mask>(_mm_movemask_epi8(Load(p))); }

// The units of the eight at `p` that equal `a` or `b`.
inline Mask MatchUnits(const char16_t* p, char16_t a, char16_t b) {
  const __m128i block = Load(p);
  const __m128i hits = _mm_or_si128(_mm_cmpeq_epi16(block, _mm_set1_epi16(static_cast<short>(a))),
                                    _mm_cmpeq_epi16(block, _mm_set1_epi16(static_cast<short>(b))));
  // Each unit's all-ones or all-zeros lane packs into one byte.
  return static_cast<Mask>(_mm_movemask_epi8(_mm_packs_epi16(hits, hits))) & 0xFF;
}

// When the sixteen bytes at `in` are all ASCII, writes them as sixteen
// units to `out` and returns true; otherwise writes nothing.
inline bool WidenAscii(const unsigned char* in, char16_t* out) {
  const __m128i block = Load(in);
  if (_mm_movemask_epi8(block) != 0) return false;
  const __m128i zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(block, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(block, zero));
  return true;
}

#else

// The same tests, one byte or unit at a time.

inline Mask MatchBytes(const void* p, char a, char b) {
  const auto* bytes = static_cast<const unsigned char*>(p);
  const auto first = static_cast<unsigned char>(a);
  const auto second = static_cast<unsigned char>(b);
  Mask hits = 0;
  for (std::size_t k = 0; k < kBlockBytes; ++k) {
    if (bytes[k] == first || bytes[k] == second) hits |= Mask{1} << k;
  }
  return hits;
}

inline Mask NonAsciiBytes(const void* p) {
  const auto* bytes = static_cast<const unsigned char*>(p);
  Mask hits = 0;
  for (std::size_t k = 0; k < kBlockBytes; ++k) {
    if (bytes[k] >= 0x80) hits |= Mask{1} << k;
  }
  return hits;
}

inline Mask MatchUnits(const char16_t* p, char16_t a, char16_t b) {
  Mask hits = 0;
  for (std::size_t k = 0; k < kBlockUnits; ++k) {
    if (p[k] == a || p[k] == b) hits |= Mask{1} << k;
  }
  return hits;
}

inline bool WidenAscii(const unsigned char* in, char16_t* out) {
  if (NonAsciiBytes(in) != 0) return false;
  for (std::size_t k = 0; k < kBlockBytes; ++k) out[k] = in[k];
  return true;
}

#endif

}  // namespace Simd
