// jwc-generate: writes a seeded transfer file for tests and benchmarks.
//   jwc-generate --seed N --entities N [--utf8] [--solids FRACTION] [--no-blocks] OUT
// The file is made in memory, written beside OUT and put in its place once
// complete, so that a run that fails (memory, a full disk) leaves OUT as it
// was.
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "Generator.h"
#include "Messages.h"
#include "ReplacingFile.h"
#include "ToolMain.h"

namespace {

constexpr const char* kUsage =
    "usage: jwc-generate --seed N --entities N [--utf8] [--solids FRACTION] [--no-blocks] OUT\n"
    "exit codes: 0 written, 1 not written, 2 usage, 4 out of memory (OUT as it was)\n";

// The options with an empty text are the ones TakeOption reads without a value.
constexpr std::array kOptions{
    ToolBoundary::OptionSpec{"--seed", "a whole number from 0 to 18446744073709551615"},
    ToolBoundary::OptionSpec{"--entities", "a whole number from 0 to 2147483647"},
    ToolBoundary::OptionSpec{"--solids", "the share of circumference solids, 0 to 1"},
    ToolBoundary::OptionSpec{"--utf8", ""},
    ToolBoundary::OptionSpec{"--no-blocks", ""},
};

template <typename T>
bool ParseNumber(std::string_view text, T& value) {
  // The whole text must be the number: "12x", an empty text, a leading space or plus sign and a
  // value too large for T all fail. "12x" still stores 12 in value, so a caller must not use it
  // after false.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

// Reads one option's value; false when it is not one the option allows.
bool TakeOption(const ToolBoundary::GivenOption& option, JwcGenerate::GeneratorOptions& options) {
  if (option.name == "--utf8") {
    options.encoding = JwcGenerate::FileEncoding::Utf8WithBom;
    return true;
  }
  if (option.name == "--no-blocks") {
    options.blocks = false;
    return true;
  }
  if (option.name == "--seed") return ParseNumber(option.value, options.seed);
  // from_chars accepts a minus sign for a signed type, so negative counts are turned away here.
  if (option.name == "--entities")
    return ParseNumber(option.value, options.entities) && options.entities >= 0;
  // Whatever was not named above is read as the solids fraction, so a new option in kOptions needs
  // its own branch before this line.
  double fraction = 0;
  // Written as a negated range test so that "nan", which from_chars accepts, is refused: each
  // comparison with it is false.
  if (!ParseNumber(option.value, fraction) || !(fraction >= 0 && fraction <= 1)) return false;
  options.solidFraction = fraction;
  return true;
}

int Usage(const ToolBoundary::UsageError& error) {
  // Goes to stderr, while the help text asked for goes to stdout with the exit code for success.
  std::fputs(ToolBoundary::UsageErrorLine("jwc-generate", error).c_str(), stderr);
  std::fputs(kUsage, stderr);
  return ToolBoundary::kExitUsage;
}

int Generate(int argc, char** argv) {
  const auto given = ToolBoundary::ReadArguments({argv + 1, argv + argc}, kOptions);
  // given holds either the error or the arguments. Both are used in place, so it has to live until
  // the end of the function.
  if (const auto* error = std::get_if<ToolBoundary::UsageError>(&given)) return Usage(*error);
  const ToolBoundary::Arguments& read = std::get<ToolBoundary::Arguments>(given);
  // Answered before the option values and OUT are checked here, so help needs no valid command
  // line.
  if (read.help) {
    std::fputs(kUsage, stdout);
    return ToolBoundary::kExitDone;
  }
  JwcGenerate::GeneratorOptions options;
  for (const ToolBoundary::GivenOption& option : read.options) {
    if (!TakeOption(option, options))
      return Usage(ToolBoundary::WrongValue(option.name, option.value, kOptions));
  }
  if (read.operands.empty()) return Usage({"OUT", "missing: the file to write"});
  if (read.operands.size() > 1)
    return Usage({ToolBoundary::Utf8(read.operands[1]), "one too many: one file to write"});

  const std::string bytes = JwcGenerate::GenerateTransferFile(options);
  ToolBoundary::ReplacingFile file(read.operands[0]);
  // An empty why means success so far. Commit runs only after a successful Open, and its answer
  // alone decides whether the writing worked, as Write's outcome is not asked for.
  std::optional<std::string> why = file.Open();
  if (!why) {
    file.Write(bytes);
    why = file.Commit();
  }
  if (!why) return ToolBoundary::kExitDone;
  // Reached only with a reason in why, so it can be read without a test.
  ToolBoundary::FileMessage(stderr, "jwc-generate", ToolBoundary::Utf8(read.operands[0]),
                            "cannot be written: " + *why + "; nothing written");
  return ToolBoundary::kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
  return ToolBoundary::Run("jwc-generate", argc, argv, kOptions,
                           [&] { return Generate(argc, argv); });
}
