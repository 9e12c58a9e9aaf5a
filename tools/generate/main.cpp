// jwc-generate: writes a seeded transfer file for tests and benchmarks.
//   jwc-generate --seed N --entities N [--utf8] [--solids FRACTION] OUT
// The file is made in memory before OUT is opened, so when memory runs out
// OUT is as it was.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "Generator.h"
#include "ToolBoundary.h"

namespace {

constexpr const char* kUsage =
    "usage: jwc-generate --seed N --entities N [--utf8] [--solids FRACTION] OUT\n"
    "exit codes: 0 written, 1 not written, 2 usage, 4 out of memory (OUT as it was)\n";

template <typename T>
bool ParseNumber(std::string_view text, T& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

struct Arguments {
  JwcGenerate::GeneratorOptions options;
  std::string out;
};

bool ParseArguments(int argc, char** argv, Arguments& args) {
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    const bool hasValue = k + 1 < argc;
    if (arg == "--utf8") {
      args.options.encoding = JwcGenerate::FileEncoding::Utf8WithBom;
    } else if (arg == "--seed" && hasValue) {
      if (!ParseNumber(argv[++k], args.options.seed)) return false;
    } else if (arg == "--entities" && hasValue) {
      if (!ParseNumber(argv[++k], args.options.entities) || args.options.entities < 0) return false;
    } else if (arg == "--solids" && hasValue) {
      double fraction = 0;
      if (!ParseNumber(argv[++k], fraction) || fraction < 0 || fraction > 1) return false;
      args.options.solidFraction = fraction;
    } else if (args.out.empty() && !arg.starts_with("--")) {
      args.out = arg;
    } else {
      return false;
    }
  }
  return !args.out.empty();
}

int Generate(int argc, char** argv) {
  Arguments args;
  if (!ParseArguments(argc, argv, args)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string bytes = JwcGenerate::GenerateTransferFile(args.options);
  std::ofstream file(args.out, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file.flush()) {
    std::fprintf(stderr, "jwc-generate: cannot write %s\n", args.out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* out = ToolBoundary::FirstOperand(argc, argv, {"--seed", "--entities", "--solids"});
  return ToolBoundary::Run("jwc-generate", out, [&] { return Generate(argc, argv); });
}
