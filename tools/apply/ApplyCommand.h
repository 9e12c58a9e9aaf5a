// jwc-apply's command: its arguments, the play, the result file and the
// printed diff, apart from main() so that the tests run it in-process.
//
//   jwc-apply SELECTION COMMANDS RESULT [--tolerance T] [--counts]
//
// Exit codes: 0 played and written, 1 an input unreadable or RESULT not
// written, 2 usage, 4 out of memory.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Arguments.h"
#include "DrawingDiff.h"
#include "JwwGaibu.h"

namespace JwcApply {

ToolBoundary::OptionTable ApplyCommandOptions();

// The diff as jwc-apply prints it: with `entities`, one line per entity that
// is not unchanged ("- " removed, "~ " changed, "+ " added), then the counts
// by kind and by layer.
std::string DiffText(const JwwGaibu::TJGdata& before, const JwwGaibu::TJGdata& after,
                     const JwwGaibu::DrawingDiff& diff, bool entities);

int ApplyCommand(const std::vector<std::filesystem::path>& args, std::FILE* out, std::FILE* err);

}  // namespace JwcApply
