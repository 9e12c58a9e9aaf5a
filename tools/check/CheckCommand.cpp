/*
 * Checks one command file and prints the findings as text or JSON. CheckCommand reads the
 * arguments, settles help and usage errors, has the library check the file, and only then passes
 * the result to Report, which builds the whole text in memory before it is written to `out`.
 * Messages about failures go to `err`, so `out` carries just the report or the help text.
 */
#include "CheckCommand.h"

#include <array>
#include <variant>

#include "ExitCodes.h"
#include "Messages.h"
#include "ToolMain.h"

namespace JwcCheck {

namespace {

constexpr const char* kTool = "jwc-check";

constexpr const char* kUsage =
    "usage: jwc-check FILE [--json]\n"
    "  reports every line of the command file FILE that the host would refuse, misread,\n"
    "  ignore or take otherwise than meant, as FILE:LINE: what the host does and why\n"
    "exit codes: 0 no finding, 1 findings, 2 usage or FILE unreadable, 4 out of memory\n";

// The empty second field makes this a switch, so the argument after it is still read as an
// operand.
constexpr std::array kOptions{ToolBoundary::OptionSpec{"--json", ""}};

constexpr const char* kUnverified = " (unverified: not yet seen on a real host)";

void AppendJsonString(std::string& out, std::string_view utf8) {
  out += '"';
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

int UsageError(const ToolBoundary::UsageError& error, std::FILE* err) {
  std::fputs(ToolBoundary::UsageErrorLine(kTool, error).c_str(), err);
  std::fputs(kUsage, err);
  return ToolBoundary::kExitUsage;
}

}  // namespace

ToolBoundary::OptionTable CheckCommandOptions() { return kOptions; }

std::string Report(const JwwGaibu::CheckResult& result, const std::string& fileName, bool json) {
  std::string out;
  if (json) {
    out += "[";
    bool first = true;
    for (const auto& f : result.findings) {
      // The separator goes before each object, so none trails the last one, which JSON would not
      // allow.
      out += first ? "\n" : ",\n";
      first = false;
      out += "  {\"file\": ";
      AppendJsonString(out, fileName);
      out += ", \"line\": ";
      out += std::to_string(f.line);
      out += ", \"code\": ";
      AppendJsonString(out, f.code);
      out += ", \"message\": ";
      AppendJsonString(out, f.message);
      out += ", \"unverified\": ";
      out += f.unverified ? "true" : "false";
      out += "}";
    }
    // Without findings the output is "[]" and a newline, still a valid array.
    out += first ? "]\n" : "\n]\n";
    return out;
  }
  for (const auto& f : result.findings) {
    out += fileName;
    // A finding without a line of its own shows the file name alone here, while the JSON form
    // prints its number as it is.
    if (f.line > 0) {
      out += ':';
      out += std::to_string(f.line);
    }
    out += ": ";
    out += f.message;
    if (f.unverified) out += kUnverified;
    out += " [";
    out += f.code;
    out += "]\n";
  }
  return out;
}

int CheckCommand(const std::vector<std::filesystem::path>& args, std::FILE* out, std::FILE* err) {
  auto given = ToolBoundary::ReadArguments(args, kOptions);
  if (const auto* error = std::get_if<ToolBoundary::UsageError>(&given))
    return UsageError(*error, err);
  const ToolBoundary::Arguments& read = std::get<ToolBoundary::Arguments>(given);
  // Help comes before the operand count, so it works without a FILE; an unknown option beside it
  // is still a usage error.
  if (read.help) {
    std::fputs(kUsage, out);
    return ToolBoundary::kExitDone;
  }
  if (read.operands.size() != 1)
    return UsageError(read.operands.empty()
                          ? ToolBoundary::UsageError{"FILE", "missing: the command file to check"}
                          : ToolBoundary::UsageError{ToolBoundary::Utf8(read.operands[1]),
                                                     "one too many: one command file at a time"},
                      err);
  const std::string name = ToolBoundary::Utf8(read.operands[0]);
  const JwwGaibu::CheckResult result = JwwGaibu::CheckCommandFile(read.operands[0]);
  // Handled ahead of the other faults because it has its own exit code.
  if (result.read.fault == MyFunc::FileFault::OutOfMemory) {
    ToolBoundary::Report(err, kTool, name.c_str(), ToolBoundary::kOutOfMemory);
    return ToolBoundary::kExitOutOfMemory;
  }
  if (result.read.fault != MyFunc::FileFault::None) {
    ToolBoundary::FileMessage(err, kTool, name,
                              "cannot be read: " + std::string(MyFunc::NotWholeText(result.read)));
    // Not kExitFailed, whose value 1 is also kExitFindings: a script could not tell an unreadable
    // file from one with findings.
    return ToolBoundary::kExitUsage;
  }
  // "--json" is the only entry in the table, so any option that was read means JSON; a second
  // option would need a check by name here.
  const std::string text = Report(result, name, !read.options.empty());
  std::fwrite(text.data(), 1, text.size(), out);
  // Unverified findings count too, and the code is the same for both report forms.
  return result.findings.empty() ? ToolBoundary::kExitDone : kExitFindings;
}

}  // namespace JwcCheck
