// What every command-line tool puts around its command in main(): whatever
// the command lets through (std::bad_alloc from the library or a container,
// std::length_error for a size beyond a container's limit, any other
// exception) ends as one line on stderr that names the tool, the file and the
// cause, and as the exit code kExitOutOfMemory, never as an abort. The
// commands keep their outputs all-or-nothing, so at this point an existing
// output is as it was.
#pragma once

#include <algorithm>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <new>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace ToolBoundary {

// The exit code of every tool that memory, or a size beyond what the program
// can hold, stopped.
inline constexpr int kExitOutOfMemory = 4;

// The message is printed without allocating: the memory may be gone.
inline void Report(const char* tool, const char* file, const char* cause) noexcept {
  std::fprintf(stderr, "%s: %s: %s; nothing written\n", tool, file, cause);
}
#ifdef _WIN32
inline void Report(const char* tool, const wchar_t* file, const char* cause) noexcept {
  std::fprintf(stderr, "%s: %ls: %s; nothing written\n", tool, file, cause);
}
#endif

// Runs `command` (returning the exit code) and turns an exception into the
// message line and kExitOutOfMemory.
template <typename Char, typename Command>
int Run(const char* tool, const Char* file, Command&& command) noexcept {
  try {
    return std::forward<Command>(command)();
  } catch (const std::bad_alloc&) {
    Report(tool, file, "out of memory");
  } catch (const std::length_error&) {
    Report(tool, file, "too large to hold in memory");
  } catch (const std::exception& e) {
    Report(tool, file, e.what());
  } catch (...) {
    Report(tool, file, "unexpected failure");
  }
  return kExitOutOfMemory;
}

// The first argument that is no option, skipping the value after each option
// in `withValue`: the input file that a message names. Empty when there is
// none.
template <typename Char>
const Char* FirstOperand(int argc, Char** argv,
                         std::initializer_list<std::string_view> withValue = {}) {
  static constexpr Char kNone[] = {0};
  for (int k = 1; k < argc; ++k) {
    const std::basic_string_view<Char> arg = argv[k];
    if (arg.size() < 2 || arg[0] != '-' || arg[1] != '-') return argv[k];
    for (const std::string_view option : withValue) {
      if (std::equal(arg.begin(), arg.end(), option.begin(), option.end())) ++k;
    }
  }
  return kNone;
}

}  // namespace ToolBoundary
