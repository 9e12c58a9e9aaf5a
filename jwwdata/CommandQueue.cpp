// The command queue and the output file: every command line for the host is
// queued by SendMem and written by SaveTempFile, which replaces the file in
// one step.
#include <algorithm>
#include <string>
#include <string_view>

#include "CommandLine.h"
#include "EncodedFile.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "TempFileStreams.h"
#include "TextFile.h"
#include "TransferFormat.h"

namespace JwwGaibu {

// Each line is mended as it is queued: a CR, LF or NUL is stored as a
// space (see LineQueue::Push). An empty line would switch the host into
// another input mode; it is not queued at all.
void TJGdata::SendMem(std::u16string s) { t_Mem.Push(t_MemN, s); }

void TJGdata::S_Comment(std::u16string_view s) {
  std::u16string line(Format::Keyword::kComment);
  line.append(s);
  SendMem(std::move(line));
}

void TJGdata::S_Area() {
  CommandLine(Format::Keyword::kArea).Reals({AreaX1, AreaY1, AreaX2, AreaY2}).SendTo(*this);
}

namespace {

// Hands `use` the lines that a save writes, and their encoding: UTF-8 when
// the transfer file was UTF-8, else the ANSI code page. Slots that a caller
// counted in without filling them are left out, and lines that a caller gave
// a slot directly are mended (LineQueue::Reader). An empty queue gives "hq".
template <typename Use>
auto WithSavedLines(const TJGdata& d, Use&& use) {
  const auto encoding = d.MojiCode ? MyFunc::TextEncoding::Utf8 : MyFunc::TextEncoding::Ansi;
  LineQueue::Reader queued(d.t_Mem, static_cast<std::size_t>(std::max(d.t_MemN, 0)));
  bool anyLine = false;
  const MyFunc::LineSource lines = [&](MyFunc::LineEncoder& out) {
    if (queued.Next(out)) {
      anyLine = true;
      return true;
    }
    if (anyLine) return false;
    out.Text(Format::Keyword::kNothingToDo);
    anyLine = true;
    return true;
  };
  return use(lines, encoding);
}

}  // namespace

// SaveTextFile replaces the target in one step, so the host finds either its
// own file or the complete command file, never one cut off after "hd" (which
// would delete the selection and draw back only part of it). A failed save
// therefore leaves the old file as it was: for the host that is its own
// file, which begins with "hq" and changes nothing. Deleting it would only
// destroy what the user had.
bool TJGdata::SaveTempFile(const std::filesystem::path& fn) {
  try {
    TempFileSave = WithSavedLines(*this, [&fn](const auto& lines, auto encoding) {
      return MyFunc::SaveTextFile(fn, lines, encoding);
    });
  } catch (...) {
    TempFileSave = {MyFunc::FileFault::OutOfMemory};
  }
  return static_cast<bool>(TempFileSave);
}

std::string TempFileStreams::SavedBytes(const TJGdata& d) {
  return WithSavedLines(
      d, [](const auto& lines, auto encoding) { return MyFunc::EncodeFile(lines, encoding); });
}

}  // namespace JwwGaibu
