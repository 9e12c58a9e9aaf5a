// jwc-render IN [OUT.svg]: draws a transfer file as an SVG picture.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "Commands.h"
#include "ToolBoundary.h"

// Arguments come in the platform's own path form: UTF-16 on Windows (wmain),
// bytes elsewhere.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
  const auto* in = ToolBoundary::FirstOperand(argc, argv, {"--hide"});
  return ToolBoundary::Run("jwc-render", in, [&] {
    return JwcRender::RenderCommand({argv + 1, argv + argc}, stdout, stderr);
  });
}
