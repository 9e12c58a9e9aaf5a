// How every tool reads its command line: one table of the options it takes,
// which of them are followed by a value and which values they allow. The same
// table serves the command and the program's outer handler, so that both
// agree on which argument is the input file.
#pragma once

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ToolBoundary {

// One option: its name ("--size") and, for an option followed by a value,
// what that value may be ("a whole number of pixels from 16 to 30000"),
// which a message about a wrong or missing value quotes. Empty for a switch.
struct OptionSpec {
  std::string_view name;
  std::string_view allowed;

  bool TakesValue() const { return !allowed.empty(); }
};

using OptionTable = std::span<const OptionSpec>;

// An option as the command line gave it; `value` is UTF-8, empty for a
// switch.
struct GivenOption {
  std::string_view name;
  std::string value;
};

struct Arguments {
  std::vector<GivenOption> options;  // in the order given
  std::vector<std::filesystem::path> operands;
  bool help = false;  // --help or -h
};

// What is wrong with a command line: the argument as given ("--size 0",
// "--bogus", "out.jpg") and what it should be.
struct UsageError {
  std::string argument;
  std::string expected;
};

// A path as UTF-8, whatever the platform's own path form is: a POSIX name as
// its bytes (which need not be UTF-8), a Windows name from its UTF-16, a
// lone surrogate as U+FFFD. Never throws but for memory.
std::string Utf8(const std::filesystem::path& path);

// Whether `arg` is an option: "--" and at least one more character, or "-h".
// Everything else, "-" (the standard output) included, is an operand.
template <typename Char>
bool IsOption(std::basic_string_view<Char> arg) {
  const bool longOption = arg.size() > 2 && arg[0] == '-' && arg[1] == '-';
  const bool shortHelp = arg.size() == 2 && arg[0] == '-' && arg[1] == 'h';
  return longOption || shortHelp;
}

// Reads `args` (the arguments after the program's name) by `table`. "--help"
// and "-h" set `help`; an option not in the table, and an option without its
// value, are usage errors.
std::variant<Arguments, UsageError> ReadArguments(const std::vector<std::filesystem::path>& args,
                                                  OptionTable table);

// The usage error of an option whose value is not one the table allows.
UsageError WrongValue(std::string_view name, std::string_view value, OptionTable table);

// The message line of a usage error: "tool: ARGUMENT: EXPECTED".
std::string UsageErrorLine(std::string_view tool, const UsageError& error);

// The first operand of a command line (with the program's name first), the
// values of the table's options skipped: the input file that a message about
// a failure names. Empty when there is none.
template <typename Char>
const Char* FirstOperand(int argc, Char** argv, OptionTable table) {
  static constexpr Char kNone[] = {0};
  for (int k = 1; k < argc; ++k) {
    const std::basic_string_view<Char> arg = argv[k];
    if (!IsOption(arg)) return argv[k];
    const auto named = [arg](const OptionSpec& option) {
      return std::equal(arg.begin(), arg.end(), option.name.begin(), option.name.end());
    };
    const auto option = std::find_if(table.begin(), table.end(), named);
    if (option != table.end() && option->TakesValue()) ++k;
  }
  return kNone;
}

}  // namespace ToolBoundary
