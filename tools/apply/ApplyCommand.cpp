/*
 * Plays a command file against a selection, writes the drawing that results and prints how it
 * differs from the selection. ApplyCommand checks the arguments, reads the selection, applies the
 * commands to it, compares the two drawings and has DiffText word the comparison while both are
 * still in memory. It then frees the selection, writes the result and prints the diff last. A
 * failure on the way returns its exit code at once, so the diff text appears only after a
 * successful write.
 */
#include "ApplyCommand.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <variant>

#include "EntityKinds.h"
#include "ExitCodes.h"
#include "HostPlay.h"
#include "Messages.h"
#include "MyFunc.h"
#include "ToolMain.h"

namespace JwcApply {

namespace {

constexpr const char* kTool = "jwc-apply";

constexpr const char* kUsage =
    "usage: jwc-apply SELECTION COMMANDS RESULT [--tolerance T] [--counts]\n"
    "  plays the host: SELECTION is the transfer file the host wrote, COMMANDS the file a\n"
    "  transformation left for it; RESULT gets the host's drawing afterwards as a transfer\n"
    "  file, and the diff by entity is printed (--counts: only the counts). Entities pair by\n"
    "  kind and geometry within T drawing units (1E-6 when not given)\n"
    "exit codes: 0 written, 1 an input unreadable or RESULT not written, 2 usage,\n"
    "            4 out of memory (nothing written)\n";

// One table serves three uses: parsing the arguments, wording the message for a wrong value, and
// the option list handed out to main().
constexpr std::array kOptions{
    ToolBoundary::OptionSpec{"--tolerance", "a number of drawing units from 0 to 1"},
    ToolBoundary::OptionSpec{"--counts", ""}};

// Indexed by the numeric value of EntityChange, so the order must follow that enum: 0 unchanged, 1
// changed, 2 removed, 3 added.
constexpr std::array<const char*, JwwGaibu::kEntityChangeCount> kChangeNames{"unchanged", "changed",
                                                                             "removed", "added"};

// Returns the exit code as well as printing, so that a caller can end with a single return.
int UsageError(const ToolBoundary::UsageError& error, std::FILE* err) {
  std::fputs(ToolBoundary::UsageErrorLine(kTool, error).c_str(), err);
  std::fputs(kUsage, err);
  return ToolBoundary::kExitUsage;
}

// Right-aligns by padding on the left: "42" at width 11 gets nine spaces. A text already wider is
// kept whole rather than cut.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// `counts` is indexed by change first and then by `column`, which is a kind or a layer, so both
// tables share this function. The order 2, 3, 1, 0 gives removed, added, changed, unchanged and
// must match the header line in DiffText.
std::string CountRow(const std::string& name, const auto& counts, std::size_t column) {
  std::string row = name;
  // A name column of 14 plus 11 for the first number ends at 25, just where "removed" ends in the
  // header. A longer name shifts its row instead of being cut.
  row.resize(std::max<std::size_t>(row.size(), 14), ' ');
  for (int32_t c : {2, 3, 1, 0})
    row += Padded(std::to_string(counts[static_cast<std::size_t>(c)][column]), 11);
  row += '\n';
  return row;
}

}  // namespace

ToolBoundary::OptionTable ApplyCommandOptions() { return kOptions; }

// An entry's `before` refers to the first drawing and its `after` to the second, so both must be
// the drawings that `diff` was made from.
std::string DiffText(const JwwGaibu::TJGdata& before, const JwwGaibu::TJGdata& after,
                     const JwwGaibu::DrawingDiff& diff, bool entities) {
  using JwwGaibu::EntityChange;
  std::string out;
  if (entities) {
    for (const JwwGaibu::DiffEntry& e : diff.entries) {
      switch (e.change) {
        case EntityChange::Removed:
          out += "- ";
          out += JwwGaibu::DescribeEntity(before, e.before);
          break;
        case EntityChange::Added:
          out += "+ ";
          out += JwwGaibu::DescribeEntity(after, e.after);
          break;
        // Takes two lines, the old form after "~ " and the new one after "  -> ".
        case EntityChange::Changed:
          out += "~ ";
          out += JwwGaibu::DescribeEntity(before, e.before);
          out += "\n  -> ";
          out += JwwGaibu::DescribeEntity(after, e.after);
          break;
        case EntityChange::Unchanged:
          // Goes on to the next entry, past the line break below, so that an unchanged entity
          // leaves no empty line.
          continue;
      }
      out += '\n';
    }
  }
  out += "by kind           removed      added    changed  unchanged   (geometry within ";
  MyFunc::AppendRealNum(out, diff.tolerance);
  out += ")\n";
  JwwGaibu::ForEachKind([&](auto kind) {
    using Kind = decltype(kind);
    const auto column = static_cast<std::size_t>(Kind::kKind);
    int64_t any = 0;
    for (const auto& counts : diff.byKind) any += counts[column];
    // Ends the lambda for this kind alone; a kind with no entity under any of the changes gets no
    // row.
    if (!any) return;
    std::string name = "  ";
    name += Kind::kName;
    out += CountRow(name, diff.byKind, column);
  });
  out += "by layer\n";
  // Layers are numbered through 16 groups of 16: index 37 is printed as 2:5.
  for (std::size_t layer = 0; layer < 256; ++layer) {
    int64_t any = 0;
    for (const auto& counts : diff.byLayer) any += counts[layer];
    if (!any) continue;
    std::string name = "  ";
    name += std::to_string(layer / 16);
    name += ':';
    name += std::to_string(layer % 16);
    out += CountRow(name, diff.byLayer, layer);
  }
  out += "total";
  for (int32_t c : {2, 3, 1, 0}) {
    out += ' ';
    out += kChangeNames[static_cast<std::size_t>(c)];
    out += ' ';
    out += std::to_string(diff.Count(static_cast<EntityChange>(c)));
  }
  out += '\n';
  return out;
}

// Nothing is written to RESULT before both inputs have been read whole.
int ApplyCommand(const std::vector<std::filesystem::path>& args, std::FILE* out, std::FILE* err) {
  auto given = ToolBoundary::ReadArguments(args, kOptions);
  if (const auto* error = std::get_if<ToolBoundary::UsageError>(&given))
    return UsageError(*error, err);
  const ToolBoundary::Arguments& read = std::get<ToolBoundary::Arguments>(given);
  if (read.help) {
    std::fputs(kUsage, out);
    return ToolBoundary::kExitDone;
  }
  static constexpr std::array<const char*, 3> kOperands{"SELECTION", "COMMANDS", "RESULT"};
  if (read.operands.size() < 3)
    return UsageError({kOperands[read.operands.size()], "missing"}, err);
  if (read.operands.size() > 3)
    return UsageError({ToolBoundary::Utf8(read.operands[3]), "one too many"}, err);
  double tolerance = JwwGaibu::kDiffTolerance;
  bool countsOnly = false;
  for (const ToolBoundary::GivenOption& option : read.options) {
    if (option.name == "--counts") {
      countsOnly = true;
      continue;
    }
    char* end = nullptr;
    tolerance = std::strtod(option.value.c_str(), &end);
    // An empty value needs its own test, because strtod would return 0 with `end` on the
    // terminator and it would pass as a number. The range is tested in negated form so that NaN,
    // which fails every comparison, is refused too.
    if (option.value.empty() || *end != '\0' || !(tolerance >= 0 && tolerance <= 1))
      return UsageError(ToolBoundary::WrongValue(option.name, option.value, kOptions), err);
  }
  const std::string selectionName = ToolBoundary::Utf8(read.operands[0]);
  const std::string commandsName = ToolBoundary::Utf8(read.operands[1]);
  const std::string resultName = ToolBoundary::Utf8(read.operands[2]);

  // Held apart so that it can go before the result is written.
  auto held = std::make_unique<JwwGaibu::TJGdata>();
  JwwGaibu::TJGdata& selection = *held;
  selection.OpenTempFile(read.operands[0]);
  // A selection read only in part is refused as well, since its missing entities would distort the
  // diff.
  if (!selection.TempFileRead.Whole()) {
    ToolBoundary::FileMessage(
        err, kTool, selectionName,
        "cannot be read: " + std::string(MyFunc::NotWholeText(selection.TempFileRead)) +
            "; nothing written");
    return selection.TempFileRead.fault == MyFunc::FileFault::OutOfMemory
               ? ToolBoundary::kExitOutOfMemory
               : ToolBoundary::kExitFailed;
  }
  JwwGaibu::HostPlayResult played = JwwGaibu::ApplyCommandFile(selection, read.operands[1]);
  if (!played.read.Whole()) {
    ToolBoundary::FileMessage(
        err, kTool, commandsName,
        "cannot be read: " + std::string(MyFunc::NotWholeText(played.read)) + "; nothing written");
    return played.read.fault == MyFunc::FileFault::OutOfMemory ? ToolBoundary::kExitOutOfMemory
                                                               : ToolBoundary::kExitFailed;
  }
  // None of these outcomes ends the command: the diff and the result file follow even when the
  // host changes or draws nothing, and the exit code can still be 0.
  switch (played.outcome) {
    case JwwGaibu::HostOutcome::NotExecuted:
      std::fprintf(out,
                   "%s: \"hq\" is still the first line: the host shows 未実行 and changes "
                   "nothing\n",
                   commandsName.c_str());
      break;
    case JwwGaibu::HostOutcome::Error:
      std::fprintf(out, "%s: \"he\": the host shows the error \"%s\" and draws nothing\n",
                   commandsName.c_str(), MyFunc::ToUtf8(played.errorText).c_str());
      break;
    case JwwGaibu::HostOutcome::Drawn:
      if (!played.selectionDeleted)
        std::fprintf(out, "%s: no \"hd\": the selection stays and what is drawn is added\n",
                     commandsName.c_str());
      break;
  }
  if (played.blocksNotRead > 0)
    std::fprintf(out, "%s: %d block references draw nothing: the host reads none back\n",
                 commandsName.c_str(), played.blocksNotRead);
  const JwwGaibu::DrawingDiff diff = JwwGaibu::DiffDrawings(selection, played.drawing, tolerance);
  // Must come before the reset below, because describing removed and changed entities reads the
  // selection.
  const std::string text = DiffText(selection, played.drawing, diff, !countsOnly);
  // From here on `selection` refers to a destroyed object and must not be used.
  held.reset();
  if (!JwwGaibu::WriteDrawing(played.drawing, read.operands[2])) {
    ToolBoundary::FileMessage(err, kTool, resultName,
                              "cannot be written: " + std::string(MyFunc::FileFaultText(
                                                          played.drawing.TempFileSave.fault)));
    return played.drawing.TempFileSave.fault == MyFunc::FileFault::OutOfMemory
               ? ToolBoundary::kExitOutOfMemory
               : ToolBoundary::kExitFailed;
  }
  const int32_t blocksLeftOut = played.drawing.EntAllLeftOut.Total();
  if (blocksLeftOut > 0)
    std::fprintf(out, "%s: %d entities left out: no command line makes them\n", resultName.c_str(),
                 blocksLeftOut);
  std::fwrite(text.data(), 1, text.size(), out);
  return ToolBoundary::kExitDone;
}

}  // namespace JwcApply
