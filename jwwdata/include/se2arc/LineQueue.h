// The command queue's storage (the type of TJGdata::t_Mem): a list of text
// lines in numbered slots, kept compactly. A line whose units are all ASCII
// (nearly every command line) takes one byte per unit, any other line two,
// and each slot costs about two bytes of index; how the bytes are laid out
// is the implementation's own.
#pragma once

#include <se2arc/TextFile.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace JwwGaibu {

class LineQueue {
 public:
  class Line;

  LineQueue();
  ~LineQueue();
  LineQueue(const LineQueue& other);
  LineQueue& operator=(const LineQueue& other);
  LineQueue(LineQueue&& other) noexcept;
  LineQueue& operator=(LineQueue&& other) noexcept;

  // The number of slots, filled or not.
  std::size_t size() const;
  bool empty() const { return size() == 0; }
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
  // the growth rule of the store's lists: the count is first taken as
  // CountInList (ListCounts.h) takes it; the length becomes count + 999 when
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
  // The lines' bytes and the slots' index (LineQueue.cpp). A moved-from
  // queue has none and is empty; the first change makes them.
  class Storage;
  Storage& Own();

  std::unique_ptr<Storage> storage_;
};

// What the non-const operator[] gives: a copy of the line that reads as a
// text, and writes a new line into its slot when assigned. It keeps its
// slot: `auto line = queue[i]; line = u"x";` replaces the line of slot i.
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
