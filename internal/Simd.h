// Block tests for the text scanners: sixteen bytes or eight UTF-16 units
// looked at in one step. Every scanner of the two libraries that walks text
// in blocks goes through these, and nothing else in them touches vector
// registers. Shared by both libraries and never installed.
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
// What each buys, in CPU time against the same build with only that test in
// its plain form (median of three runs; measured on a shared 2-core machine
// at a load of 17 to 24, where runs of one build differ by up to 2x, so only
// the first figure stands clear of the noise; worth measuring again quietly):
// - MatchBytes | NonAsciiBytes, the 8-bit line reader's search for a line
//   end or a byte outside ASCII: myfunc_bench's 50 MB file line by line,
//   35 to 44 ms instead of 81 ms;
// - MatchBytes, the tokeniser's blanks and quotes: reader_bench, 1,000,000
//   entities, 635 ms against 624 ms, no gain shown;
// - MatchUnits, UTF-16 line ends: myfunc_bench's file loaded and split,
//   65 to 154 ms against 87 ms, no gain shown;
// - WidenAscii, code page 932 to UTF-16: the same, against 91 ms;
// - NarrowAscii, saving: writer_bench's save of 1,000,000 entities, 79 ms
//   against 50 ms, no gain shown.
// All five plain (SE2ARC_NO_SIMD): the file loaded and split 207 to 357 ms,
// line by line 77 to 98 ms, reader_bench 837 ms.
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

// When the eight units at `in` are all ASCII, writes them as eight bytes to
// `out` and returns true; otherwise writes nothing.
inline bool NarrowAscii(const char16_t* in, char* out) {
  const __m128i units = Load(in);
  const __m128i nonAsciiBits = _mm_set1_epi16(static_cast<short>(0xFF80));
  const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(units, nonAsciiBits), _mm_setzero_si128());
  if (_mm_movemask_epi8(ascii) != 0xFFFF) return false;
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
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

inline bool NarrowAscii(const char16_t* in, char* out) {
  for (std::size_t k = 0; k < kBlockUnits; ++k) {
    if (in[k] >= 0x80) return false;
  }
  for (std::size_t k = 0; k < kBlockUnits; ++k) out[k] = static_cast<char>(in[k]);
  return true;
}

#endif

}  // namespace Simd
