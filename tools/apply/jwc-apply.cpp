// jwc-apply SELECTION COMMANDS RESULT: what the host's drawing becomes.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "ApplyCommand.h"
#include "ToolMain.h"

// Arguments come in the platform's own path form: UTF-16 on Windows (wmain),
// bytes elsewhere.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
  return ToolBoundary::Run("jwc-apply", argc, argv, JwcApply::ApplyCommandOptions(), [&] {
    return JwcApply::ApplyCommand({argv + 1, argv + argc}, stdout, stderr);
  });
}
