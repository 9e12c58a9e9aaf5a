// jwc-convert's command line (see ConvertCommand.h).
#include "ConvertCommand.h"

#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "ArcSolidConversion.h"
#include "Arguments.h"
#include "JwwGaibu.h"
#include "Messages.h"
#include "MyFunc.h"
#include "TextFile.h"

namespace Se2arc {

namespace {

// The tools' message line about a file, its path printed as every tool
// prints paths: a POSIX name as its bytes, UTF-8 or not.
void Complain(std::FILE* err, const std::filesystem::path& path, std::string_view what) {
  ToolBoundary::FileMessage(err, "jwc-convert", ToolBoundary::Utf8(path), what);
}

constexpr const char* kUsage =
    "usage: jwc-convert IN [OUT]\n"
    "exit codes: 0 written, 1 not read whole or as written, holding what cannot be written\n"
    "            back (block references), or not written (OUT as it was),\n"
    "            2 usage, 3 no circumference solid (nothing written), 4 out of memory\n"
    "            (OUT as it was)\n";

// Why the transfer file was not read whole; the store then holds at most
// its first part, which is never written back.
std::string NotWholeReason(const MyFunc::LineReadResult& read) {
  std::string reason(MyFunc::NotWholeText(read));
  // A fault of the file system's is told in its own words alone.
  if (read.unmarkedUtf16 || read.fault == MyFunc::FileFault::None) reason += "; nothing written";
  return reason;
}

// Texts read with stand-ins would go back damaged behind "hd".
constexpr std::string_view kReplacedBytes =
    "some bytes are no character of its encoding (written in another one, such as UTF-8 "
    "without a byte-order mark?); nothing written";

// Block references have no command that draws them anew: "hd" would
// delete them for good.
std::string CannotWriteBackText(const JwwGaibu::ReemissionReport& lost) {
  const int32_t blocks = lost.Count(JwwGaibu::ykBlock, JwwGaibu::LeftOutReason::BlockReference);
  const int32_t others = lost.Total() - blocks;
  std::string what;
  if (blocks > 0)
    what = std::to_string(blocks) + (blocks == 1 ? " block reference" : " block references");
  if (others > 0) {
    if (!what.empty()) what += " and ";
    what += std::to_string(others) + (others == 1 ? " order entry" : " order entries") +
            " without a record";
  }
  return "the selection holds " + what + ", which cannot be written back";
}

// A target that exists and is no regular file (a folder, a device, a FIFO)
// is refused before anything is done; a symbolic link counts as its target.
MyFunc::FileFault TargetFault(const std::filesystem::path& out) {
  std::error_code error;
  const auto status = std::filesystem::status(out, error);
  if (error || !std::filesystem::exists(status)) return MyFunc::FileFault::None;
  if (std::filesystem::is_directory(status)) return MyFunc::FileFault::IsDirectory;
  if (!std::filesystem::is_regular_file(status)) return MyFunc::FileFault::NotRegularFile;
  return MyFunc::FileFault::None;
}

// The save replaces the file in one step or not at all.
std::string KeptOrNothing(const std::filesystem::path& out) {
  std::error_code ignored;
  return std::filesystem::exists(out, ignored) ? "the file was kept as it was" : "nothing written";
}

int Convert(const std::filesystem::path& in, const std::filesystem::path& out, std::FILE* err) {
  // A big selection makes a big store: keep it off the stack.
  auto jg = std::make_unique<JwwGaibu::TJGdata>();
  if (!jg->OpenTempFile(in)) {
    if (jg->TempFileRead.fault == MyFunc::FileFault::OutOfMemory) {
      jg.reset();  // the message needs a little of the memory back
      Complain(err, in, "out of memory while reading; nothing written");
      return kConvertOutOfMemory;
    }
    Complain(err, in, NotWholeReason(jg->TempFileRead));
    return kConvertFailed;
  }
  if (const MyFunc::FileFault fault = TargetFault(out); fault != MyFunc::FileFault::None) {
    Complain(err, out, MyFunc::FileFaultText(fault));
    return kConvertFailed;
  }
  jg->S_Init();
  const WriteBackVerdict verdict = JudgeWriteBack(*jg);
  switch (verdict.verdict) {
    case WriteBack::UnmarkedUtf16:
    case WriteBack::ReadNotWhole:
      Complain(err, in, NotWholeReason(jg->TempFileRead));
      return kConvertFailed;
    case WriteBack::ReplacedBytes:
      Complain(err, in, kReplacedBytes);
      return kConvertFailed;
    case WriteBack::NothingToConvert:
      Complain(err, in, "no circumference solid; nothing written");
      return kConvertNoSolid;
    case WriteBack::CannotWriteBack:
      Complain(err, in, CannotWriteBackText(verdict.cannotWriteBack) + "; " + KeptOrNothing(out));
      return kConvertFailed;
    case WriteBack::Allowed:
      break;
  }

  const ConversionResult result = RunArcSolidConversion(*jg, out);
  if (!result.saved && jg->TempFileSave.fault == MyFunc::FileFault::OutOfMemory) {
    jg.reset();
    Complain(err, out, "out of memory while writing; " + KeptOrNothing(out));
    return kConvertOutOfMemory;
  }
  if (result.lossRefused) {
    Complain(err, in, "entities of the selection would be lost; " + KeptOrNothing(out));
    return kConvertFailed;
  }
  if (!result.saved) {
    Complain(err, out,
             "cannot write (" + std::string(MyFunc::FileFaultText(jg->TempFileSave.fault)) + "); " +
                 KeptOrNothing(out));
    return kConvertFailed;
  }
  std::fprintf(err, "jwc-convert: circumference solids converted: %d to circles, %d to arcs\n",
               result.counts.circles, result.counts.arcs);
  return kConvertWritten;
}

}  // namespace

int ConvertCommand(const std::vector<std::filesystem::path>& args, std::FILE* err) {
  if (args.empty() || args.size() > 2 || args[0].empty() || args[0].native().front() == '-') {
    std::fputs(kUsage, err);
    return kConvertUsage;
  }
  try {
    return Convert(args[0], args.size() == 2 ? args[1] : args[0], err);
  } catch (const std::bad_alloc&) {
    // The store has gone with the run's stack. A queue that memory ran out
    // in is never saved, and the save replaces OUT in one step at the very
    // end, so OUT is as it was.
    Complain(err, args[0], "out of memory; nothing written");
    return kConvertOutOfMemory;
  }
}

}  // namespace Se2arc
