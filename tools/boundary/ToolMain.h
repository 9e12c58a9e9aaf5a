// What every command-line tool puts around its command in main(): whatever
// the command lets through (std::bad_alloc from the library or a container,
// std::length_error for a size beyond a container's limit, any other
// exception) ends as one line on stderr that names the tool, the input file
// and the cause, and as the exit code kExitOutOfMemory, never as an abort.
// The commands keep their outputs all-or-nothing, so at this point an
// existing output is as it was.
#pragma once

#include <cstdio>
#include <exception>
#include <new>
#include <stdexcept>
#include <utility>

#include "Arguments.h"
#include "ExitCodes.h"
#include "Messages.h"

namespace ToolBoundary {

inline constexpr const char* kOutOfMemory = "out of memory";

// Runs `command` (returning the exit code) and turns an exception into the
// message line on `err`, naming the input that `table` finds among the
// arguments, and kExitOutOfMemory.
template <typename Char, typename Command>
int Run(const char* tool, int argc, Char** argv, OptionTable table, Command&& command,
        std::FILE* err = stderr) noexcept {
  const Char* input = FirstOperand(argc, argv, table);
  try {
    return std::forward<Command>(command)();
  } catch (const std::bad_alloc&) {
    Report(err, tool, input, kOutOfMemory);
  } catch (const std::length_error&) {
    Report(err, tool, input, "too large to hold in memory");
  } catch (const std::exception& e) {
    Report(err, tool, input, e.what());
  } catch (...) {
    Report(err, tool, input, "unexpected failure");
  }
  return kExitOutOfMemory;
}

}  // namespace ToolBoundary
