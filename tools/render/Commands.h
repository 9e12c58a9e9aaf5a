// The command lines of jwc-render and jwc-info as functions, so that tests
// call them directly.
//
//   jwc-render IN [OUT.svg|OUT.png|OUT.pdf] [--size PIXELS|--dpi N] [--dark]
//              [--hairlines] [--hide G[:L]]... [--only G[:L]]...
//              [--window X1,Y1,X2,Y2|--paper] [--margin PERCENT]
//              [--background #RRGGBB|none] [--layers]
//     draws the transfer file IN as a picture into OUT (IN with the
//     extension .svg when OUT is not given, the standard output for "-"), in
//     the format OUT's extension names (another extension is a usage error).
//     OUT is written beside and put in place only when the picture is
//     complete and shows something: a run that fails leaves it as it was. --size sets the longer
//     side in pixels (16 to 30000, 1024 when not given); --dpi instead N pixels to the inch on
//     paper (10 to 2400, the longer side again 16 to 30000; a PDF page then as large as on paper);
//     --dark draws on black;
//     --hairlines draws every line one pixel wide whatever its width; --hide
//     leaves out layer group G or its layer L, --only all other layers (by
//     number, 0 to f, or by the name the file gives it; both may be
//     repeated); --window shows that box of the drawing instead of its
//     extent, --paper the sheet of IN's "hzs" line with its edge (see
//     Paper.h; IN without one is a usage error); --margin is the space
//     around it (a share of its longer side, 5 % when not given);
//     --background the picture's colour; --layers writes each layer as an
//     Inkscape layer, a group that a viewer can show or hide, in the order
//     the layers first appear (see RenderOptions).
//   jwc-info IN [--json]
//     tells IN's encoding, header values, entities per kind and per layer and
//     the drawing's extent, as text or as one JSON object.
#pragma once

#include <cstdio>
#include <filesystem>
#include <vector>

#include "Arguments.h"
#include "ExitCodes.h"

namespace JwcRender {

// The tables of their options (Arguments.h), which the programs' outer
// handlers share.
ToolBoundary::OptionTable RenderCommandOptions();
ToolBoundary::OptionTable InfoCommandOptions();

// `args` are the arguments after the program name; the exit codes are the
// tools' own (ExitCodes.h). --help and -h print the usage on `out`.
int RenderCommand(const std::vector<std::filesystem::path>& args, std::FILE* out, std::FILE* err);
int InfoCommand(const std::vector<std::filesystem::path>& args, std::FILE* out, std::FILE* err);

}  // namespace JwcRender
