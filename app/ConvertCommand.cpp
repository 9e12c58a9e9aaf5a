// jwc-convert's command line (see ConvertCommand.h).
#include "ConvertCommand.h"

#include <memory>
#include <string>

#include "ArcSolidConversion.h"
#include "JwwGaibu.h"
#include "MyFunc.h"

namespace Se2arc {

namespace {

// Paths are printed as UTF-8 whatever the platform's own path form is.
std::string Printable(const std::filesystem::path& path) {
  return MyFunc::ToUtf8(path.u16string());
}

int Convert(const std::filesystem::path& in, const std::filesystem::path& out, std::FILE* err) {
  if (!MyFunc::FileThere(in)) {
    std::fprintf(err, "jwc-convert: %s: no such file\n", Printable(in).c_str());
    return kConvertFailed;
  }
  // A big selection makes a big store: keep it off the stack.
  auto jg = std::make_unique<JwwGaibu::TJGdata>();
  if (!jg->OpenTempFile(in)) {
    std::fprintf(err, "jwc-convert: %s: cannot read\n", Printable(in).c_str());
    return kConvertFailed;
  }
  jg->S_Init();
  if (jg->EntSldEN == 0) {
    std::fprintf(err, "jwc-convert: %s: no circumference solid; nothing written\n",
                 Printable(in).c_str());
    return kConvertNoSolid;
  }

  const ConversionResult result = RunArcSolidConversion(*jg, out);
  if (!result.saved) {
    std::fprintf(err, "jwc-convert: %s: cannot write\n", Printable(out).c_str());
    return kConvertFailed;
  }
  std::fprintf(err, "jwc-convert: circumference solids converted: %d to circles, %d to arcs\n",
               result.counts.circles, result.counts.arcs);
  return kConvertWritten;
}

}  // namespace

int ConvertCommand(const std::vector<std::filesystem::path>& args, std::FILE* err) {
  if (args.empty() || args.size() > 2 || args[0].empty() || args[0].native().front() == '-') {
    std::fputs("usage: jwc-convert IN [OUT]\n", err);
    return kConvertUsage;
  }
  return Convert(args[0], args.size() == 2 ? args[1] : args[0], err);
}

}  // namespace Se2arc
