// The command queue's storage (the type of TJGdata::t_Mem): a list of text
// lines in numbered slots, kept compactly. A line whose units are all ASCII
// (nearly every command line) takes one byte per unit, any other line two;
// the bytes lie one line after another in large blocks that are filled in
// order and never move, and each slot costs about two bytes of index.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "TextFile.h"

namespace JwwGaibu {

class LineQueue {
 public:
  class Line;

  // The number of slots, filled or not.
  std::size_t size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }
  // New slots are empty; slots cut off lose their lines.
  void resize(std::size_t slots);
  // Room in the index for `slots` slots, so that it does not move while a
  // long walk fills them.
  void reserve(std::size_t slots);

  // A copy of the line in slot `i` (i < size()).
  std::u16string operator[](std::size_t i) const;
  // The same copy, through which the slot can also be given a new line:
  // queue[i] = u"...". A line given so is kept as it is.
  Line operator[](std::size_t i);

  // Stores `line` in the slot after the first `count` ones and counts it, by
  // the growth rule of the store's lists (AddByGrowthRule): the count is
  // first taken as CountInList takes it; the length becomes count + 999 when
  // the new count is one more than a multiple of 1000. A CR, LF or NUL in
  // the line is stored as a space. Empty lines are not stored.
  void Push(int32_t& count, std::u16string_view line);
  // The same for a line that is all ASCII bytes, copied without a detour
  // through UTF-16.
  void PushAscii(int32_t& count, std::string_view line);

  // Hands the lines of slots 0 .. count - 1 that are not empty, in order,
  // to an encoder, one line per call of Next; a line given through
  // operator[] is mended as Push would have stored it.
  class Reader {
   public:
    Reader(const LineQueue& queue, std::size_t count);
    // False when no line is left.
    bool Next(MyFunc::LineEncoder& out);

   private:
    const LineQueue& queue_;
    std::size_t end_;
    std::size_t slot_ = 0;
    uint64_t offset_ = 0;  // where the bytes of slot_ begin
    std::u16string scratch_;
  };

 private:
  // A slot's index entry: the bytes of its line in the byte blocks and two
  // flags. The bytes stay counted when a line given through operator[]
  // takes the slot's place, so that the slots after it still find theirs.
  // A line longer than kByteCount bytes, which no command line comes near,
  // is kept in side_ (two bytes instead of four per slot: jwc-convert on
  // 1,000,000 entities peaks 3.4 MB lower).
  using Entry = uint16_t;
  static constexpr Entry kFromSide = 1u << 15;  // the line is in side_
  static constexpr Entry kWide = 1u << 14;      // UTF-16 units, not ASCII
  static constexpr Entry kByteCount = kWide - 1;
  // Slots whose lines start at one recorded offset; a line is found by
  // adding at most this many lengths.
  static constexpr std::size_t kGroupSlots = 64;

  // The bytes of all lines, in blocks that never move.
  class ByteBlocks {
   public:
    static constexpr std::size_t kBlockBytes = MyFunc::BlockBytes(std::size_t{4} << 20);

    ByteBlocks() = default;
    ByteBlocks(const ByteBlocks& other);
    ByteBlocks& operator=(const ByteBlocks& other);
    ByteBlocks(ByteBlocks&&) noexcept = default;
    ByteBlocks& operator=(ByteBlocks&&) noexcept = default;
    ~ByteBlocks() = default;

    uint64_t size() const { return size_; }
    void Append(std::string_view bytes);
    // Drops the bytes from `size` on, releasing the blocks no longer used.
    void Truncate(uint64_t size);
    // Calls `piece(char*, length)` for the stored bytes [offset, offset + n),
    // a piece per block they touch.
    template <typename Piece>
    void ForPieces(uint64_t offset, uint64_t n, Piece&& piece) const {
      while (n > 0) {
        const std::size_t within = static_cast<std::size_t>(offset % kBlockBytes);
        const std::size_t length =
            static_cast<std::size_t>(std::min<uint64_t>(n, kBlockBytes - within));
        piece(blocks_[static_cast<std::size_t>(offset / kBlockBytes)].get() + within, length);
        offset += length;
        n -= length;
      }
    }

   private:
    struct Release {
      void operator()(char* block) const;
    };
    using Block = std::unique_ptr<char, Release>;
    Block NewBlock() const;

    std::vector<Block> blocks_;
    uint64_t size_ = 0;
  };

  void Store(std::size_t slot, std::string_view bytes, bool wide);
  void StoreAside(std::size_t slot, std::u16string text);
  uint64_t Start(std::size_t slot) const;
  std::size_t GrowForOneMore(int32_t& count);

  std::vector<Entry> slots_;
  // Where the lines of each group of slots begin, for the groups below tail_.
  std::vector<uint64_t> groupStarts_;
  // Slots from here on have no bytes in the blocks.
  std::size_t tail_ = 0;
  ByteBlocks bytes_;
  // Lines that cannot go at the end of the blocks: given through operator[],
  // or pushed into a slot below tail_ after a caller lowered the count.
  std::map<std::size_t, std::u16string> side_;
};

// What the non-const operator[] gives: a copy of the line that reads as a
// text, and writes a new line into its slot when assigned.
class LineQueue::Line {
 public:
  Line(const Line&) = default;
  Line& operator=(const Line& other) { return *this = std::u16string_view(other.text_); }
  Line& operator=(std::u16string_view text);

  const std::u16string& str() const { return text_; }
  operator std::u16string_view() const { return text_; }
  operator const std::u16string&() const { return text_; }

  friend bool operator==(const Line& a, std::u16string_view b) { return a.text_ == b; }

 private:
  friend class LineQueue;
  Line(LineQueue& queue, std::size_t slot);

  LineQueue& queue_;
  std::size_t slot_;
  std::u16string text_;
};

}  // namespace JwwGaibu
