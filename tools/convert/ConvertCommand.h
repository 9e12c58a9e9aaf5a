// The command line of jwc-convert as a function, so that tests call it
// directly: jwc-convert IN [OUT] converts the circumference solids of the
// transfer file IN as the OK button does and writes the command file to OUT
// (IN itself when OUT is not given).
#pragma once

#include <cstdio>
#include <filesystem>
#include <vector>

#include "ExitCodes.h"

namespace Se2arc {

// The exit codes are the tools' own (ExitCodes.h), under the names of what
// they mean here.
enum ConvertExitCode : int {
  kConvertWritten = ToolBoundary::kExitDone,
  // IN not read whole, or OUT refused or not written (then kept)
  kConvertFailed = ToolBoundary::kExitFailed,
  kConvertUsage = ToolBoundary::kExitUsage,
  kConvertNoSolid = ToolBoundary::kExitNothingToDo,  // nothing to convert: nothing written
  // memory ran out: nothing written, an existing OUT kept
  kConvertOutOfMemory = ToolBoundary::kExitOutOfMemory,
};

// `args` are the arguments after the program name; messages go to `err`.
// Memory that runs out while IN is read, converted or written ends as
// kConvertOutOfMemory with one message line; nothing is thrown.
int ConvertCommand(const std::vector<std::filesystem::path>& args, std::FILE* err);

}  // namespace Se2arc
