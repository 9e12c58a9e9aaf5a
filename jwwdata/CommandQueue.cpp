// The command queue and the output file: every command line for the host is
// queued by SendMem and written in one piece by SaveTempFile.
#include <algorithm>
#include <span>

#include "CommandLine.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "TextFile.h"

namespace JwwGaibu {

namespace {

// The host reads a file whose first line is still "hq" as "nothing to do".
const std::u16string kNothingToDo = u"hq";

// The queued lines in use; a count that a caller set beyond the list's
// length (the fields are public) is cut to what is really there.
std::span<const std::u16string> QueuedLines(const std::vector<std::u16string>& mem, int32_t count) {
  const auto used = std::min(static_cast<std::size_t>(std::max(count, 0)), mem.size());
  return {mem.data(), used};
}

bool BreaksALine(char16_t c) { return c == u'\r' || c == u'\n' || c == u'\0'; }

// Makes `line` one line of the written file: a CR or LF inside it would let
// a caller's text turn into commands for the host, and a NUL would end what
// the host reads of the file, so each is written as a space.
void MendLine(std::u16string& line) {
  std::replace_if(line.begin(), line.end(), BreaksALine, u' ');
}

bool IsSoundLine(const std::u16string& line) {
  return !line.empty() && std::none_of(line.begin(), line.end(), BreaksALine);
}

// The lines SendMem queued are sound. The queue's fields are public, though:
// slots a caller counted in without filling them are left out, and lines a
// caller wrote into the list directly are mended, in a copy made only then.
std::vector<std::u16string> SoundLines(std::span<const std::u16string> lines) {
  std::vector<std::u16string> sound;
  for (const std::u16string& line : lines) {
    if (line.empty()) continue;
    sound.push_back(line);
    MendLine(sound.back());
  }
  return sound;
}

}  // namespace

// Each line is mended as it is queued (see MendLine). An empty line would
// switch the host into another input mode; it is not queued at all.
void TJGdata::SendMem(std::u16string s) {
  if (s.empty()) return;
  MendLine(s);
  AddByGrowthRule(t_Mem, t_MemN) = std::move(s);
}

void TJGdata::S_Comment(std::u16string_view s) {
  std::u16string line = u"h#";
  line.append(s);
  SendMem(std::move(line));
}

void TJGdata::S_Area() {
  SendMem(CommandLine(u"hn").Reals({AreaX1, AreaY1, AreaX2, AreaY2}).Take());
}

// SaveTextFile replaces the target in one step, so the host finds either its
// own file or the complete command file, never one cut off after "hd" (which
// would delete the selection and draw back only part of it). A failed save
// therefore leaves the old file as it was: for the host that is its own
// file, which begins with "hq" and changes nothing. Deleting it would only
// destroy what the user had.
bool TJGdata::SaveTempFile(const std::filesystem::path& fn) {
  try {
    const auto encoding = MojiCode ? MyFunc::TextEncoding::Utf8 : MyFunc::TextEncoding::Ansi;
    auto lines = QueuedLines(t_Mem, t_MemN);
    std::vector<std::u16string> mended;
    if (!std::all_of(lines.begin(), lines.end(), IsSoundLine)) {
      mended = SoundLines(lines);
      lines = mended;
    }
    if (lines.empty()) lines = {&kNothingToDo, 1};
    TempFileSave = MyFunc::SaveTextFile(fn, lines, encoding);
  } catch (...) {
    TempFileSave = {MyFunc::FileFault::OutOfMemory};
  }
  return static_cast<bool>(TempFileSave);
}

}  // namespace JwwGaibu
