// jwc-check FILE [--json]: what the host will do with a command file.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "CheckCommand.h"
#include "ToolMain.h"

// Arguments come in the platform's own path form: UTF-16 on Windows (wmain),
// bytes elsewhere.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
  return ToolBoundary::Run("jwc-check", argc, argv, JwcCheck::CheckCommandOptions(), [&] {
    return JwcCheck::CheckCommand({argv + 1, argv + argc}, stdout, stderr);
  });
}
