// jwc-render's command line: the table of its options and what it reads
// into, with every wrong argument named together with what it allows.
#pragma once

#include <filesystem>
#include <optional>
#include <variant>
#include <vector>

#include "Arguments.h"
#include "LayerChoice.h"
#include "SvgRenderer.h"

namespace JwcRender {

// The options of jwc-render, those followed by a value with what they allow.
ToolBoundary::OptionTable RenderOptionTable();

// The picture's longer side in pixels, and the resolution on paper.
inline constexpr int kFewestPixels = 16;
inline constexpr int kMostPixels = 30000;
inline constexpr int kLowestDpi = 10;
inline constexpr int kHighestDpi = 2400;

struct RenderArgs {
  std::filesystem::path in;
  // The picture's file: OUT as given, or IN with the extension .svg; "-"
  // the standard output.
  std::filesystem::path out;
  RenderOptions options;
  std::vector<LayerChoice> layers;
  bool paper = false;  // --paper: the sheet is known only once IN is read
  // --scales-from: the transfer file whose layer-group scales IN is drawn
  // at, for a command file, which carries none.
  std::optional<std::filesystem::path> scalesFrom;
};

// Reads what ReadArguments gave into the picture's arguments: every value
// in its range, one input and at most one output named .svg, .png or .pdf,
// and no two options that answer one question.
std::variant<RenderArgs, ToolBoundary::UsageError> ParseRenderArgs(
    const ToolBoundary::Arguments& given);

}  // namespace JwcRender
