// jwc-info IN [--json]: summarises a transfer file.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "Commands.h"
#include "ToolMain.h"

// Arguments come in the platform's own path form: UTF-16 on Windows (wmain),
// bytes elsewhere.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
  return ToolBoundary::Run("jwc-info", argc, argv, JwcRender::InfoCommandOptions(), [&] {
    return JwcRender::InfoCommand({argv + 1, argv + argc}, stdout, stderr);
  });
}
