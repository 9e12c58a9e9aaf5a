// Builds one command line for the host in a single string: an optional
// keyword, then fields each preceded by one space, in the number forms of the
// transfer file. A free text is the last field and follows an unclosed quote.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "MyFunc.h"

namespace JwwGaibu {

class CommandLine {
 public:
  // Room for a keyword and eight reals of typical length, so that most
  // entity lines are built with a single allocation.
  static constexpr std::size_t kTypicalLength = 64;

  explicit CommandLine(std::u16string_view keyword = {}) {
    line_.reserve(kTypicalLength);
    line_.append(keyword);
  }

  CommandLine& Real(double x) {
    Separate();
    MyFunc::AppendRealNum(line_, x);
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

  std::u16string Take() { return std::move(line_); }

 private:
  // A line without a keyword (the straight line) starts with its first number.
  void Separate() {
    if (!line_.empty()) line_.push_back(u' ');
  }

  std::u16string line_;
};

}  // namespace JwwGaibu
