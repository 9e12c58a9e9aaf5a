// The thin platform layer under MyFunc: one interface, implemented in
// Platform_win32.cpp with the Windows API and in Platform_posix.cpp with POSIX
// calls and iconv. Nothing else in the project calls the operating system.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "TextFile.h"

namespace MyFunc::Platform {

// A file open for reading from its start, closed when the object goes. A
// folder, a device or a FIFO is refused at the open. On Windows others are
// denied write access while the file is open. The loop that reads it a block
// at a time is the same on every platform (FileBlocks, InputBlocks.h).
class FileForReading {
 public:
  explicit FileForReading(const std::filesystem::path& fn);
  FileForReading(const FileForReading&) = delete;
  FileForReading& operator=(const FileForReading&) = delete;
  ~FileForReading();

  // Why the file did not open; None when it did.
  FileFault OpenFault() const { return openFault_; }
  // Reads the next bytes into `into`, at most `room` of them; `got` is their
  // count, 0 at the end of the file.
  FileFault Read(char* into, std::size_t room, std::size_t& got);

 private:
  std::intptr_t handle_ = -1;  // a file descriptor, or a Windows HANDLE
  FileFault openFault_ = FileFault::None;
};

// The content of a file to be written, a block at a time: each call gives
// the next block, valid until the next call; an empty block ends the file.
using BlockSource = std::function<std::string_view()>;

// Writes the blocks to a new file beside `fn` and moves it over `fn` in one
// step, keeping an existing file's permissions (and owner where allowed).
// `fn` is no symbolic link (the caller follows links); an existing `fn` that
// is not a regular file is refused. Temporary files that dead processes left
// for `fn` are removed first. On failure, an exception from `nextBlock`
// included, the temporary file is removed; memory that runs out is
// OutOfMemory, other exceptions pass on. Where no temporary file can be
// created (a folder that takes no new file), an existing `fn` is overwritten
// in place instead, as OverwriteInPlace (SaveSteps.h) describes.
SaveResult ReplaceFileContent(const std::filesystem::path& fn, const BlockSource& nextBlock);

// The file that `fn` names after its symbolic links, however many there are
// in a row, so that a save replaces the file and keeps the link. A link that
// cannot be read, or a loop, gives the last name reached: the save then
// refuses it as no regular file. Windows: `fn` itself.
std::filesystem::path FollowLinks(const std::filesystem::path& fn);

// The start of the names of the temporary files that a save of `fn` writes
// beside it: ".~" and eight hexadecimal digits of a hash of the file's name.
// The process id, a counter and ".tmp" follow, so the name stays short
// whatever the length of `fn`'s name, and a later save finds what a dead
// process left for the same target. The hash takes the name's units as the
// system keeps them (UTF-16 on Windows, bytes on POSIX, which need not be
// UTF-8), so that no name is refused for its encoding.
inline std::string TemporaryPrefix(const std::filesystem::path& fn) {
  using Unit = std::make_unsigned_t<std::filesystem::path::value_type>;
  uint32_t hash = 2166136261u;  // FNV-1a
  const std::filesystem::path name = fn.filename();
  for (const auto c : name.native()) {
    const uint32_t unit = static_cast<Unit>(c);
    hash = (hash ^ (unit & 0xFFu)) * 16777619u;
    hash = (hash ^ (unit >> 8)) * 16777619u;
  }
  constexpr char kDigits[] = "0123456789abcdef";
  std::string prefix = ".~";
  for (int shift = 28; shift >= 0; shift -= 4) prefix += kDigits[(hash >> shift) & 0xFu];
  return prefix + "-";
}

// The process id in a temporary name that starts with `prefix` and is
// followed by digits and "-", or 0 when `name` is not such a name.
inline unsigned long TemporaryOwner(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix) || !name.ends_with(".tmp")) return 0;
  unsigned long pid = 0;
  std::size_t i = prefix.size();
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && pid < 0xFFFFFFFFul; ++i)
    pid = pid * 10 + static_cast<unsigned long>(name[i] - '0');
  return i < name.size() && name[i] == '-' ? pid : 0;
}

bool IsRegularFile(const std::filesystem::path& fn);
bool RemoveFile(const std::filesystem::path& fn);
// The size of a regular file; empty when there is none of that name.
std::optional<std::uintmax_t> RegularFileBytes(const std::filesystem::path& fn);

// The ANSI code page: the system's on Windows, code page 932 elsewhere.
// Bytes and characters that the code page lacks convert as the Windows
// converter converts them, in both builds.
std::u16string AnsiToUtf16(std::string_view bytes);
std::string Utf16ToAnsi(std::u16string_view text);
// Which bytes of the ANSI code page begin a two-byte character; such a byte
// and the one after it are one character, whatever the second byte is.
const std::array<bool, 256>& AnsiLeadBytes();

// The Esc key's asynchronous state (false where there is none).
bool EscKeyIsDown();

// Full path of the running executable.
std::filesystem::path ExecutablePath();

}  // namespace MyFunc::Platform
