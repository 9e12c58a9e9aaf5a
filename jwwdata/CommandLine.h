// Builds one command line for the host: an optional keyword, then fields
// each preceded by one space, in the number forms of the transfer file. A
// free text is the last field and follows an unclosed quote. The line is
// built as ASCII bytes and goes into the queue as they are; only a text that
// holds other characters turns it into UTF-16.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "JwwGaibu.h"
#include "MyFunc.h"

namespace JwwGaibu {

class CommandLine {
 public:
  // Room for a keyword and eight reals of typical length: the shared buffer
  // seldom has to grow after its first line.
  static constexpr std::size_t kTypicalLength = 64;

  // Keywords are ASCII.
  explicit CommandLine(std::u16string_view keyword = {})
      : bytes_(std::move(SpareBuffer<std::string>())) {
    bytes_.clear();
    bytes_.reserve(kTypicalLength);
    AppendAscii(keyword);
  }
  ~CommandLine() {
    SpareBuffer<std::string>() = std::move(bytes_);
    if (!wide_.empty()) SpareBuffer<std::u16string>() = std::move(wide_);
  }
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  CommandLine& Real(double x) {
    Separate();
    MyFunc::AppendRealNum(bytes_, x);
    return *this;
  }

  CommandLine& Reals(std::initializer_list<double> values) {
    for (double x : values) Real(x);
    return *this;
  }

  CommandLine& Int(int32_t n) {
    Separate();
    MyFunc::AppendIntNum(bytes_, n);
    return *this;
  }

  // The text follows one double quote that is never closed; nothing in it is
  // escaped, so it must be the last field of the line.
  CommandLine& Text(std::u16string_view text) {
    Separate();
    bytes_.push_back('"');
    if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) {
      AppendAscii(text);
    } else {
      wide_ = std::move(SpareBuffer<std::u16string>());
      wide_.assign(bytes_.begin(), bytes_.end());
      wide_.append(text);
    }
    return *this;
  }

  // Queues the line in `d` as SendMem does.
  void SendTo(TJGdata& d) const {
    if (!wide_.empty()) return d.t_Mem.Push(d.t_MemN, wide_);
    d.t_Mem.PushAscii(d.t_MemN, bytes_);
  }

 private:
  // A line without a keyword (the straight line) starts with its first number.
  void Separate() {
    if (!bytes_.empty()) bytes_.push_back(' ');
  }

  void AppendAscii(std::u16string_view ascii) {
    const std::size_t at = bytes_.size();
    bytes_.resize(at + ascii.size());
    std::transform(ascii.begin(), ascii.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at),
                   [](char16_t c) { return static_cast<char>(c); });
  }

  // The buffers lines are built in, kept between lines. A builder takes
  // them and gives them back when it ends; one made while another is alive
  // simply starts with buffers of its own.
  template <typename Buffer>
  static Buffer& SpareBuffer() {
    thread_local Buffer spare;
    return spare;
  }

  std::string bytes_;
  // The whole line, once a text has made it more than ASCII.
  std::u16string wide_;
};

}  // namespace JwwGaibu
