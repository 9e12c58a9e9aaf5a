// The text scanners' block tests, in whichever form this build has (SSE2, or
// the portable one under SE2ARC_NO_SIMD and on other processors), against
// the plain reading of one byte or unit at a time. Every value that sits on
// an edge (a byte with only its high bit, a unit that shares a byte with CR
// or LF) is put at every position of a block, at every offset from an
// aligned address.
#include "Simd.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr unsigned char kEdgeBytes[] = {0x00, 0x09, 0x0A, 0x0D, 0x20, 0x22, 0x3D, 0x7F,
                                        0x80, 0x8A, 0x8D, 0xA0, 0xBD, 0xFF, 'a'};
constexpr char16_t kEdgeUnits[] = {0x0000, 0x000A, 0x000D, 0x007F, 0x0080, 0x00FF, 0x0100,
                                   0x0A00, 0x0D00, 0x0A0D, 0x0D0A, 0x010D, 0xFF0A, 0x800D,
                                   0x7FFF, 0x8000, 0xFF80, 0xFFFF, u'a'};

// Blocks of `filler` with `value` at one position, for every position and
// every offset from a 16-byte boundary; `check` gets each block's address.
template <typename Unit, std::size_t kCount, typename Check>
void ForEveryPlacement(Unit filler, Unit value, const Check& check) {
  alignas(16) std::array<Unit, kCount + 16> buffer;
  for (std::size_t offset = 0; offset < 16; ++offset) {
    for (std::size_t at = 0; at < kCount; ++at) {
      buffer.fill(filler);
      buffer[offset + at] = value;
      SCOPED_TRACE(testing::Message() << "value 0x" << std::hex << unsigned{value} << " at "
                                      << std::dec << at << ", offset " << offset);
      check(buffer.data() + offset);
    }
  }
}

template <typename Unit, std::size_t kCount, typename Predicate>
Simd::Mask Expected(const Unit* block, const Predicate& wanted) {
  Simd::Mask mask = 0;
  for (std::size_t k = 0; k < kCount; ++k) {
    if (wanted(block[k])) mask |= Simd::Mask{1} << k;
  }
  return mask;
}

TEST(Simd, ByteMasksMarkEveryMatchingByte) {
  const struct { char a, b; } pairs[] = {{'\r', '\n'}, {' ', '\t'}, {'"', '='}};
  for (const unsigned char filler :
       {static_cast<unsigned char>('a'), static_cast<unsigned char>(0x8D)}) {
    for (const unsigned char value : kEdgeBytes) {
      ForEveryPlacement<unsigned char, Simd::kBlockBytes>(
          filler, value, [&](const unsigned char* p) {
            for (const auto& pair : pairs) {
              EXPECT_EQ(Simd::MatchBytes(p, pair.a, pair.b),
                        (Expected<unsigned char, Simd::kBlockBytes>(p, [&](unsigned char c) {
                          return c == static_cast<unsigned char>(pair.a) ||
                                 c == static_cast<unsigned char>(pair.b);
                        })));
            }
            EXPECT_EQ(Simd::NonAsciiBytes(p), (Expected<unsigned char, Simd::kBlockBytes>(
                                                  p, [](unsigned char c) { return c >= 0x80; })));
          });
    }
  }
}

TEST(Simd, UnitMasksMarkEveryMatchingUnit) {
  for (const char16_t filler : {u'a', char16_t{0xFF0D}}) {
    for (const char16_t value : kEdgeUnits) {
      ForEveryPlacement<char16_t, Simd::kBlockUnits>(filler, value, [](const char16_t* p) {
        EXPECT_EQ(Simd::MatchUnits(p, u'\r', u'\n'),
                  (Expected<char16_t, Simd::kBlockUnits>(
                      p, [](char16_t c) { return c == u'\r' || c == u'\n'; })));
      });
    }
  }
}

// A block is widened whole when it is all ASCII, and nothing is written
// otherwise.
TEST(Simd, OnlyAllAsciiBlocksAreWidened) {
  for (const unsigned char value : kEdgeBytes) {
    ForEveryPlacement<unsigned char, Simd::kBlockBytes>('a', value, [&](const unsigned char* p) {
      std::array<char16_t, Simd::kBlockBytes> out;
      out.fill(u'#');
      const bool ascii = value < 0x80;
      ASSERT_EQ(Simd::WidenAscii(p, out.data()), ascii);
      for (std::size_t k = 0; k < out.size(); ++k) {
        EXPECT_EQ(out[k], ascii ? char16_t{p[k]} : u'#') << "unit " << k;
      }
    });
  }
}

}  // namespace
