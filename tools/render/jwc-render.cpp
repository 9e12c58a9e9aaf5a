// jwc-render IN [OUT.svg]: draws a transfer file as an SVG picture.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "Commands.h"

// Arguments come in the platform's own path form: UTF-16 on Windows (wmain),
// bytes elsewhere.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  return JwcRender::RenderCommand({argv + 1, argv + argc}, stdout, stderr);
}
#else
int main(int argc, char** argv) {
  return JwcRender::RenderCommand({argv + 1, argv + argc}, stdout, stderr);
}
#endif
