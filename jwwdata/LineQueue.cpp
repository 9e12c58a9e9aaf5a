// The command queue's storage: an index of two bytes per slot over byte
// blocks that are filled in order. The bytes of the slots below tail_ lie
// in slot order without gaps, so a slot's line begins where its group's
// lines begin plus the lengths of the slots before it in the group.
#include "LineQueue.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <utility>
#include <vector>

#include "BlockSizes.h"
#include "LargePages.h"
#include "ListGrowth.h"

namespace JwwGaibu {

namespace {

bool BreaksALine(char16_t c) { return c == u'\r' || c == u'\n' || c == u'\0'; }

// A CR or LF inside a line would let a caller's text turn into commands for
// the host, and a NUL would end what the host reads of the file: each is
// written as a space.
char16_t Mended(char16_t c) { return BreaksALine(c) ? u' ' : c; }

// Whether a byte below the space, as every byte that breaks a line is,
// occurs in `line`: a test that the compiler turns into a few vector
// instructions, where the exact one takes several per byte (writer_bench
// BM_ReemitAndSave at 1,000,000 entities: PushAscii 115 instead of 264
// million instructions per run).
bool MayBreakALine(std::string_view line) {
  unsigned char lowest = 0xFF;
  for (const char c : line) lowest = std::min(lowest, static_cast<unsigned char>(c));
  return lowest < ' ';
}

bool IsAscii(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

std::string_view BytesOf(std::u16string_view text) {
  return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
}

// The buffers in which Push and PushAscii prepare a line, kept from line to
// line.
template <typename Buffer>
Buffer& Scratch() {
  thread_local Buffer scratch;
  return scratch;
}

}  // namespace

// ---------------------------------------------------------------------------
// The storage
// ---------------------------------------------------------------------------

class LineQueue::Storage {
 public:
  std::size_t size() const { return slots_.size(); }
  void resize(std::size_t slots);
  void reserve(std::size_t slots) { slots_.reserve(slots); }
  std::u16string Get(std::size_t i) const;
  void Push(int32_t& count, std::u16string_view line);
  void PushAscii(int32_t& count, std::string_view line);
  void StoreAside(std::size_t slot, std::u16string text);

 private:
  friend class LineQueue::Reader;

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
    static constexpr std::size_t kBlockBytes = BlockSizes::InThisBuild(std::size_t{4} << 20);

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

// A queue makes its storage at its first change (a queue moved from has none).
inline LineQueue::Storage& LineQueue::Own() {
  if (!storage_) storage_ = std::make_unique<Storage>();
  return *storage_;
}

// ---------------------------------------------------------------------------
// Byte blocks
// ---------------------------------------------------------------------------

void LineQueue::Storage::ByteBlocks::Release::operator()(char* block) const {
  if constexpr (kBlockBytes >= 2 * LargePages::kPageBytes) {
    LargePages::DeleteBlock(block);
  } else {
    delete[] block;
  }
}

// A block is filled front to back right after it is made, so it is asked
// for in large pages (jwc-convert on 1,000,000 entities: 20,000 page faults
// instead of 33,000). A queue's first block does without: a short queue
// would clear a whole large page for a few lines. The fuzz build's small
// blocks can hold no whole large page; they take neither the hint nor its
// alignment.
LineQueue::Storage::ByteBlocks::Block LineQueue::Storage::ByteBlocks::NewBlock() const {
  if constexpr (kBlockBytes < 2 * LargePages::kPageBytes) return Block(new char[kBlockBytes]);
  Block block(LargePages::NewBlock(kBlockBytes));
  if (!blocks_.empty()) LargePages::Prefer(block.get(), kBlockBytes);
  return block;
}

LineQueue::Storage::ByteBlocks::ByteBlocks(const ByteBlocks& other) {
  other.ForPieces(0, other.size_, [this](const char* piece, std::size_t length) {
    Append({piece, length});
  });
}

LineQueue::Storage::ByteBlocks& LineQueue::Storage::ByteBlocks::operator=(const ByteBlocks& other) {
  if (this != &other) *this = ByteBlocks(other);
  return *this;
}

void LineQueue::Storage::ByteBlocks::Append(std::string_view bytes) {
  // Most lines fit in the block that the last one ended in.
  const auto within = static_cast<std::size_t>(size_ % kBlockBytes);
  if (within != 0 && bytes.size() <= kBlockBytes - within) {
    std::memcpy(blocks_[static_cast<std::size_t>(size_ / kBlockBytes)].get() + within, bytes.data(),
                bytes.size());
    size_ += bytes.size();
    return;
  }
  const uint64_t end = size_ + bytes.size();
  const auto blocks = static_cast<std::size_t>((end + kBlockBytes - 1) / kBlockBytes);
  // Every block first, so that a failed allocation leaves the size as it was.
  while (blocks_.size() < blocks) blocks_.push_back(NewBlock());
  ForPieces(size_, bytes.size(), [&bytes](char* piece, std::size_t length) {
    std::memcpy(piece, bytes.data(), length);
    bytes.remove_prefix(length);
  });
  size_ = end;
}

void LineQueue::Storage::ByteBlocks::Truncate(uint64_t size) {
  size_ = std::min(size, size_);
  blocks_.resize(static_cast<std::size_t>((size_ + kBlockBytes - 1) / kBlockBytes));
}

// ---------------------------------------------------------------------------
// Slots
// ---------------------------------------------------------------------------

void LineQueue::Storage::resize(std::size_t slots) {
  if (slots >= slots_.size()) {
    slots_.resize(slots);
    return;
  }
  if (slots < tail_) {
    bytes_.Truncate(Start(slots));
    groupStarts_.resize((slots + kGroupSlots - 1) / kGroupSlots);
    tail_ = slots;
  }
  side_.erase(side_.lower_bound(slots), side_.end());
  slots_.resize(slots);
}

uint64_t LineQueue::Storage::Start(std::size_t slot) const {
  const std::size_t group = slot / kGroupSlots;
  uint64_t start = groupStarts_[group];
  for (std::size_t s = group * kGroupSlots; s < slot; ++s) start += slots_[s] & kByteCount;
  return start;
}

std::u16string LineQueue::Storage::Get(std::size_t i) const {
  const Entry entry = slots_[i];
  if (entry & kFromSide) return side_.at(i);
  const std::size_t n = entry & kByteCount;
  if (i >= tail_ || n == 0) return {};
  std::u16string text;
  if (entry & kWide) {
    text.resize(n / sizeof(char16_t));
    auto* out = reinterpret_cast<char*>(text.data());
    bytes_.ForPieces(Start(i), n, [&out](const char* piece, std::size_t length) {
      std::memcpy(out, piece, length);
      out += length;
    });
    return text;
  }
  text.resize(n);
  char16_t* out = text.data();
  bytes_.ForPieces(Start(i), n, [&out](const char* piece, std::size_t length) {
    out = std::copy(piece, piece + length, out);
  });
  return text;
}

LineQueue::Line::Line(LineQueue& queue, std::size_t slot)
    : queue_(queue), slot_(slot), text_(std::as_const(queue)[slot]) {}

LineQueue::Line& LineQueue::Line::operator=(std::u16string_view text) {
  text_ = text;
  queue_.Own().StoreAside(slot_, text_);
  return *this;
}

// ---------------------------------------------------------------------------
// Storing lines
// ---------------------------------------------------------------------------

std::size_t LineQueue::Storage::GrowForOneMore(int32_t& count) {
  const int32_t grown = CountInList(*this, count) + 1;
  resize(ListGrowth::LengthByRule(size(), grown));
  return static_cast<std::size_t>(grown) - 1;
}

// Push and PushAscii are inline so that the queue's own Push and PushAscii,
// their only callers, take them in: one call fewer per queued line
// (jwc-convert on 200,000 entities: 8 million instructions of 1,019).
inline void LineQueue::Storage::Push(int32_t& count, std::u16string_view line) {
  if (line.empty()) return;
  const std::size_t slot = GrowForOneMore(count);
  if (IsAscii(line)) {
    std::string& bytes = Scratch<std::string>();
    bytes.resize(line.size());
    std::transform(line.begin(), line.end(), bytes.begin(),
                   [](char16_t c) { return static_cast<char>(Mended(c)); });
    Store(slot, bytes, false);
  } else {
    std::u16string& mended = Scratch<std::u16string>();
    mended.resize(line.size());
    std::transform(line.begin(), line.end(), mended.begin(), Mended);
    Store(slot, BytesOf(mended), true);
  }
  count = static_cast<int32_t>(slot + 1);
}

inline void LineQueue::Storage::PushAscii(int32_t& count, std::string_view line) {
  if (line.empty()) return;
  const std::size_t slot = GrowForOneMore(count);
  const auto breaksALine = [](char c) { return BreaksALine(static_cast<unsigned char>(c)); };
  if (MayBreakALine(line) && std::any_of(line.begin(), line.end(), breaksALine)) {
    std::string& mended = Scratch<std::string>();
    mended.assign(line);
    std::replace_if(mended.begin(), mended.end(), breaksALine, ' ');
    line = mended;
  }
  Store(slot, line, false);
  count = static_cast<int32_t>(slot + 1);
}

// Stores a mended line. A slot at or after the tail takes its bytes at the
// end of the blocks; the groups between the tail and it hold no bytes, so
// they begin there too.
void LineQueue::Storage::Store(std::size_t slot, std::string_view bytes, bool wide) {
  if (slot < tail_ || bytes.size() > kByteCount) {
    std::u16string text;
    if (wide) {
      text.resize(bytes.size() / sizeof(char16_t));
      std::memcpy(text.data(), bytes.data(), bytes.size());
    } else {
      text.assign(bytes.begin(), bytes.end());
    }
    StoreAside(slot, std::move(text));
    return;
  }
  const uint64_t start = bytes_.size();
  bytes_.Append(bytes);
  try {
    while (groupStarts_.size() <= slot / kGroupSlots) groupStarts_.push_back(start);
  } catch (...) {
    bytes_.Truncate(start);
    throw;
  }
  if (!side_.empty()) side_.erase(slot);
  slots_[slot] = static_cast<Entry>(bytes.size() | (wide ? kWide : 0u));
  tail_ = slot + 1;
}

void LineQueue::Storage::StoreAside(std::size_t slot, std::u16string text) {
  side_[slot] = std::move(text);
  slots_[slot] |= kFromSide;
}

// ---------------------------------------------------------------------------
// The queue over its storage
// ---------------------------------------------------------------------------

LineQueue::LineQueue() = default;
LineQueue::~LineQueue() = default;
LineQueue::LineQueue(LineQueue&& other) noexcept = default;
LineQueue& LineQueue::operator=(LineQueue&& other) noexcept = default;

LineQueue::LineQueue(const LineQueue& other)
    : storage_(other.storage_ ? std::make_unique<Storage>(*other.storage_) : nullptr) {}

LineQueue& LineQueue::operator=(const LineQueue& other) {
  if (this != &other) *this = LineQueue(other);
  return *this;
}

std::size_t LineQueue::size() const { return storage_ ? storage_->size() : 0; }
void LineQueue::resize(std::size_t slots) { Own().resize(slots); }
void LineQueue::reserve(std::size_t slots) { Own().reserve(slots); }
std::u16string LineQueue::operator[](std::size_t i) const { return storage_->Get(i); }
LineQueue::Line LineQueue::operator[](std::size_t i) { return Line(*this, i); }
void LineQueue::Push(int32_t& count, std::u16string_view line) { Own().Push(count, line); }
void LineQueue::PushAscii(int32_t& count, std::string_view line) { Own().PushAscii(count, line); }

// ---------------------------------------------------------------------------
// Reading in order
// ---------------------------------------------------------------------------

LineQueue::Reader::Reader(const LineQueue& queue, std::size_t count)
    : queue_(queue), end_(std::min(count, queue.size())) {}

bool LineQueue::Reader::Next(MyFunc::LineEncoder& out) {
  using Entry = Storage::Entry;
  constexpr Entry kFromSide = Storage::kFromSide, kWide = Storage::kWide;
  constexpr Entry kByteCount = Storage::kByteCount;
  while (slot_ < end_) {
    const Storage& storage = *queue_.storage_;
    const std::size_t slot = slot_++;
    const Entry entry = storage.slots_[slot];
    const uint64_t start = offset_;
    const std::size_t n = entry & kByteCount;
    offset_ += n;
    if (entry & kFromSide) {
      scratch_ = storage.side_.at(slot);
      if (scratch_.empty()) continue;
      std::transform(scratch_.begin(), scratch_.end(), scratch_.begin(), Mended);
      out.Text(scratch_);
      return true;
    }
    if (n == 0) continue;
    if (entry & kWide) {
      scratch_.resize(n / sizeof(char16_t));
      auto* units = reinterpret_cast<char*>(scratch_.data());
      storage.bytes_.ForPieces(start, n, [&units](const char* piece, std::size_t length) {
        std::memcpy(units, piece, length);
        units += length;
      });
      out.Text(scratch_);
      return true;
    }
    storage.bytes_.ForPieces(start, n, [&out](const char* piece, std::size_t length) {
      out.Ascii({piece, length});
    });
    return true;
  }
  return false;
}

}  // namespace JwwGaibu
