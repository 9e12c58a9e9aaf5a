// jwc-check's command: its arguments, its report and its exit code, apart
// from main() so that the tests run it in-process.
//
//   jwc-check FILE [--json]
//
// Exit codes: 0 no finding, 1 findings, 2 usage or FILE unreadable, 4 out of
// memory.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Arguments.h"
#include "CommandCheck.h"

namespace JwcCheck {

inline constexpr int kExitFindings = 1;

ToolBoundary::OptionTable CheckCommandOptions();

// The report of `result` for `fileName`: one line "FILE:LINE: message" per
// finding (LINE left out for the file as a whole), or with `json` one JSON
// array of objects.
std::string Report(const JwwGaibu::CheckResult& result, const std::string& fileName, bool json);

int CheckCommand(const std::vector<std::filesystem::path>& args, std::FILE* out, std::FILE* err);

}  // namespace JwcCheck
