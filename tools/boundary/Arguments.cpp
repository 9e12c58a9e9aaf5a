/*
 * Sorts a command line into operands and options by a tool's option table, and words the errors.
 * ReadArguments checks option names and that a value follows where one is due, not the value
 * itself; a caller that rejects a value gets its error from WrongValue. UsageErrorLine turns
 * either error into one line.
 */
#include "Arguments.h"

#include "MyFunc.h"

namespace ToolBoundary {

std::string Utf8(const std::filesystem::path& path) {
#ifdef _WIN32
  // The name's own UTF-16, not the standard library's conversion, which
  // throws for a lone surrogate.
  const std::wstring& name = path.native();
  return MyFunc::ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(name.data()), name.size()));
#else
  return path.native();  // the name's own bytes, UTF-8 or not
#endif
}

std::variant<Arguments, UsageError> ReadArguments(const std::vector<std::filesystem::path>& args,
                                                  OptionTable table) {
  Arguments read;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string arg = Utf8(args[i]);
    if (!IsOption(std::string_view(arg))) {
      read.operands.push_back(args[i]);
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      read.help = true;
      continue;
    }
    const auto option = std::find_if(table.begin(), table.end(),
                                     [&arg](const OptionSpec& o) { return o.name == arg; });
    if (option == table.end()) return UsageError{arg, "no such option"};
    if (!option->TakesValue()) {
      // The name is taken from the table, not from `arg`, which ends with this iteration; the
      // table's text must therefore outlive the result.
      read.options.push_back({option->name, {}});
      continue;
    }
    // The next argument is the value whatever it looks like: where "--size" takes one, "--size
    // --help" gives it the value "--help".
    if (++i == args.size()) return UsageError{arg, "wants " + std::string(option->allowed)};
    read.options.push_back({option->name, Utf8(args[i])});
  }
  return read;
}

UsageError WrongValue(std::string_view name, std::string_view value, OptionTable table) {
  const auto option = std::find_if(table.begin(), table.end(),
                                   [name](const OptionSpec& o) { return o.name == name; });
  std::string argument(name);
  argument += ' ';
  argument += value;
  if (option == table.end()) return {argument, "no such option"};
  return {argument, "wants " + std::string(option->allowed)};
}

std::string UsageErrorLine(std::string_view tool, const UsageError& error) {
  std::string line(tool);
  line += ": ";
  line += error.argument;
  line += ": ";
  line += error.expected;
  line += '\n';
  return line;
}

}  // namespace ToolBoundary
