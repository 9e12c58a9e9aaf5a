// jwc-convert IN [OUT]: the conversion of the OK button without the window.
// Reads IN as a transfer file, turns its circumference solids into circles
// and arcs, and writes the command file to OUT (IN itself when OUT is not
// given). Exit codes: 0 written, 1 unreadable input or failed write, 2 usage,
// 3 no circumference solid (nothing written).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ArcSolidConversion.h"
#include "JwwGaibu.h"
#include "MyFunc.h"

namespace {

constexpr int kExitWritten = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoSolid = 3;

int Usage() {
  std::fputs("usage: jwc-convert IN [OUT]\n", stderr);
  return kExitUsage;
}

// Paths are printed as UTF-8 whatever the platform's own path form is.
std::string Printable(const std::filesystem::path& path) {
  return MyFunc::ToUtf8(path.u16string());
}

int Convert(const std::filesystem::path& in, const std::filesystem::path& out) {
  if (!MyFunc::FileThere(in)) {
    std::fprintf(stderr, "jwc-convert: %s: no such file\n", Printable(in).c_str());
    return kExitFailed;
  }
  // The store is large for big selections: keep it off the stack.
  auto jg = std::make_unique<JwwGaibu::TJGdata>();
  if (!jg->OpenTempFile(in)) {
    std::fprintf(stderr, "jwc-convert: %s: cannot read\n", Printable(in).c_str());
    return kExitFailed;
  }
  jg->S_Init();
  if (jg->EntSldEN == 0) {
    std::fprintf(stderr, "jwc-convert: %s: no circumference solid; nothing written\n",
                 Printable(in).c_str());
    return kExitNoSolid;
  }

  const Se2arc::ConversionResult result = Se2arc::RunArcSolidConversion(*jg, out);
  if (!result.saved) {
    std::fprintf(stderr, "jwc-convert: %s: cannot write\n", Printable(out).c_str());
    return kExitFailed;
  }
  std::fprintf(stderr, "jwc-convert: %d circumference solids: %d circles, %d arcs\n",
               result.counts.circles + result.counts.arcs, result.counts.circles,
               result.counts.arcs);
  return kExitWritten;
}

// Arguments come as the platform's own path form: UTF-16 on Windows (wmain),
// UTF-8 bytes elsewhere.
int Run(const std::vector<std::filesystem::path>& args) {
  if (args.empty() || args.size() > 2) return Usage();
  if (args[0].empty() || args[0].native().front() == '-') return Usage();
  return Convert(args[0], args.size() == 2 ? args[1] : args[0]);
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) { return Run({argv + 1, argv + argc}); }
#else
int main(int argc, char** argv) { return Run({argv + 1, argv + argc}); }
#endif
