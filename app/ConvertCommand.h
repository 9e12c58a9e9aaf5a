// The command line of jwc-convert as a function, so that tests call it
// directly: jwc-convert IN [OUT] converts the circumference solids of the
// transfer file IN as the OK button does and writes the command file to OUT
// (IN itself when OUT is not given).
#pragma once

#include <cstdio>
#include <filesystem>
#include <vector>

namespace Se2arc {

enum ConvertExitCode : int {
  kConvertWritten = 0,
  kConvertFailed = 1,  // IN not read whole, or OUT refused or not written (then kept)
  kConvertUsage = 2,
  kConvertNoSolid = 3,      // nothing to convert: nothing written
  kConvertOutOfMemory = 4,  // memory ran out: nothing written, an existing OUT kept
};

// `args` are the arguments after the program name; messages go to `err`.
// Memory that runs out while IN is read, converted or written ends as
// kConvertOutOfMemory with one message line; nothing is thrown.
int ConvertCommand(const std::vector<std::filesystem::path>& args, std::FILE* err);

}  // namespace Se2arc
