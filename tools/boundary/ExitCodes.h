// The exit codes of every command-line tool, in one place: a script that runs
// several tools reads the same number the same way.
#pragma once

namespace ToolBoundary {

inline constexpr int kExitDone = 0;
// The input could not be read (or only in part), or the output not written;
// an existing output is then as it was.
inline constexpr int kExitFailed = 1;
// The command line is wrong, or asks for what the input cannot give.
inline constexpr int kExitUsage = 2;
// jwc-convert: the input holds nothing to convert, and nothing is written.
inline constexpr int kExitNothingToDo = 3;
// Memory ran out, or a size went beyond what the program can hold: nothing
// written, an existing output as it was.
inline constexpr int kExitOutOfMemory = 4;

}  // namespace ToolBoundary
