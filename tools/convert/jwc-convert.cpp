// jwc-convert IN [OUT]: the conversion of the OK button without the window.
// Reads IN as a transfer file, turns its circumference solids into circles
// and arcs, and writes the command file to OUT (IN itself when OUT is not
// given). Exit codes: 0 written; 1 input missing, unreadable or not read to
// its end, or output refused or not written (an existing output is then kept
// as it was); 2 usage; 3 no circumference solid (nothing written); 4 out of
// memory (nothing written, an existing output kept).
#include <cstdio>
#include <filesystem>
#include <vector>

#include "ConvertCommand.h"
#include "ToolMain.h"

// Arguments come in the platform's own path form: UTF-16 on Windows (wmain),
// bytes elsewhere.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
  return ToolBoundary::Run("jwc-convert", argc, argv, {}, [&] {
    return Se2arc::ConvertCommand({argv + 1, argv + argc}, stderr);
  });
}
