// CommandCheck: what the host will do with a command file, line by line.
//
// A command file is what a transformation leaves in JWC_TEMP.TXT for the host
// to execute: "hd", attribute lines, entity lines. CheckCommandFile reads one
// (in any encoding the reader takes) and reports every line that the host
// would refuse, misread, ignore or take otherwise than its author most likely
// meant: a leftover "hq", a blank line, "hd" not first, an unknown keyword, a
// wrong number of fields, a token that is not a number, a value outside the
// host's codes, a block reference, an RGB colour before a kind that cannot
// take it, mixed line ends, bytes the file's encoding cannot hold, an "he"
// line among drawing lines.
//
// Each finding names its line and says what the host does and why. What the
// host does is taken from what this project knows of it; where that rests on
// a fact nobody has seen on a real host, the finding is marked unverified.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "TextFile.h"

namespace JwwGaibu {

struct CheckFinding {
  int64_t line = 0;         // 1-based line of the file; 0 for the file as a whole
  std::string code;         // a short stable name of the finding: "blank-line"
  std::string message;      // what the host will do and why, UTF-8
  bool unverified = false;  // rests on a fact not seen on a real host
  bool operator==(const CheckFinding&) const = default;
};

struct CheckResult {
  MyFunc::LineReadResult read;         // how the file was read
  std::vector<CheckFinding> findings;  // in the order of their lines
};

// Checks the command file `fn`. A file that cannot be read gives no finding
// and says why in `read`.
CheckResult CheckCommandFile(const std::filesystem::path& fn);

// The line checks alone, for lines already decoded: one call per line in file
// order (`text` without its line end), then Finish. The byte checks (line
// ends, encoding) need the file and are left out.
class CommandLineChecker {
 public:
  CommandLineChecker();
  ~CommandLineChecker();
  CommandLineChecker(const CommandLineChecker&) = delete;
  CommandLineChecker& operator=(const CommandLineChecker&) = delete;

  void Line(std::u16string_view text);
  void Line(std::string_view asciiText);  // a line whose bytes are all ASCII
  std::vector<CheckFinding> Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace JwwGaibu
