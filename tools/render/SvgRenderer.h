// Draws a store as one standalone SVG picture: the drawing's y axis up, a
// margin around its extent, every entity in the order of the drawing-order
// list (or layer by layer) with its display colour and line type.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "JwwGaibu.h"
#include "PictureLayout.h"
#include "PictureOptions.h"

namespace JwcRender {

// Receives the picture in pieces, in order.
using SvgSink = std::function<void(std::string_view)>;

RenderCounts RenderSvg(const JwwGaibu::TJGdata& d, const PictureLayout& layout, const SvgSink& sink,
                       const ProgressSink& progress = {});
// The same, laid out from `options` alone.
RenderCounts RenderSvg(const JwwGaibu::TJGdata& d, const RenderOptions& options,
                       const SvgSink& sink, const ProgressSink& progress = {});

// Appends a text as XML character data in UTF-8: markup characters escaped,
// characters XML cannot hold left out, a lone surrogate replaced by U+FFFD
// (MyFunc's conversion).
void AppendXmlText(std::string& out, std::u16string_view text);

// The whole picture as one text, for tests and small drawings.
std::string RenderSvgText(const JwwGaibu::TJGdata& d, const RenderOptions& options = {});

}  // namespace JwcRender
