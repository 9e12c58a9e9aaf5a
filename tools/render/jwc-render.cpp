// jwc-render IN [OUT.svg|OUT.png|OUT.pdf]: draws a transfer file as a picture.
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
  return ToolBoundary::Run("jwc-render", argc, argv, JwcRender::RenderCommandOptions(), [&] {
    return JwcRender::RenderCommand({argv + 1, argv + argc}, stdout, stderr);
  });
}
