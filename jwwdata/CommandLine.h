// Builds one command line for the host in a single string: an optional
// keyword, then fields each preceded by one space, in the number forms of the
// transfer file. A free text is the last field and follows an unclosed quote.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "MyFunc.h"

namespace JwwGaibu {

class CommandLine {
 public:
  // Room for a keyword and eight reals of typical length: the shared buffer
  // seldom has to grow after its first line.
  static constexpr std::size_t kTypicalLength = 64;

  explicit CommandLine(std::u16string_view keyword = {}) : line_(std::move(SpareBuffer())) {
    line_.clear();
    line_.reserve(kTypicalLength);
    line_.append(keyword);
  }
  ~CommandLine() { SpareBuffer() = std::move(line_); }
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  CommandLine& Real(double x) {
    Separate();
    MyFunc::AppendRealNum(line_, x);
    return *this;
  }

  CommandLine& Reals(std::initializer_list<double> values) {
    for (double x : values) Real(x);
    return *this;
  }

  CommandLine& Int(int32_t n) {
    Separate();
    line_.append(MyFunc::IntToStrNum(n));
    return *this;
  }

  // The text follows one double quote that is never closed; nothing in it is
  // escaped, so it must be the last field of the line.
  CommandLine& Text(std::u16string_view text) {
    Separate();
    line_.push_back(u'"');
    line_.append(text);
    return *this;
  }

  // A copy of exactly the line's length: a queue of a million lines keeps
  // no spare room, and the building buffer is used again by the next line.
  std::u16string Take() const { return line_; }

 private:
  // A line without a keyword (the straight line) starts with its first number.
  void Separate() {
    if (!line_.empty()) line_.push_back(u' ');
  }

  // The buffer lines are built in, kept between lines. A builder takes it
  // and gives it back when it ends; one made while another is alive simply
  // starts with a buffer of its own.
  static std::u16string& SpareBuffer() {
    thread_local std::u16string spare;
    return spare;
  }

  std::u16string line_;
};

}  // namespace JwwGaibu
