// The message lines of every tool about a file: "tool: FILE: cause", so
// that a script or a reader finds the file and the cause at the same place
// whichever tool speaks.
#pragma once

#include <cstdio>
#include <string_view>

namespace ToolBoundary {

// "tool: FILE: cause" on `err`, `file` as the tool prints paths (Utf8 in
// Arguments.h for most).
inline void FileMessage(std::FILE* err, std::string_view tool, std::string_view file,
                        std::string_view cause) {
  std::fprintf(err, "%.*s: %.*s: %.*s\n", static_cast<int>(tool.size()), tool.data(),
               static_cast<int>(file.size()), file.data(), static_cast<int>(cause.size()),
               cause.data());
}

// The message of a run that stopped: "tool: file: cause; nothing written",
// `file` as the command line gave it. Printed without allocating: the memory
// may be gone.
inline void Report(std::FILE* err, const char* tool, const char* file, const char* cause) noexcept {
  std::fprintf(err, "%s: %s: %s; nothing written\n", tool, file, cause);
}
#ifdef _WIN32
inline void Report(std::FILE* err, const char* tool, const wchar_t* file,
                   const char* cause) noexcept {
  std::fprintf(err, "%s: %ls: %s; nothing written\n", tool, file, cause);
}
#endif

}  // namespace ToolBoundary
