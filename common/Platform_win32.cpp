// The platform layer on Windows: file I/O through the Win32 file API, the
// system's ANSI code page, the asynchronous key state and the module path.
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "Platform.h"
#include "SaveSteps.h"

namespace MyFunc::Platform {

namespace {

// ---------------------------------------------------------------------------
// Handles
// ---------------------------------------------------------------------------

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (valid()) CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  // Closes now and reports whether the close succeeded.
  bool Close() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle == INVALID_HANDLE_VALUE || CloseHandle(handle) != 0;
  }
  // Hands the handle over to the caller, who closes it.
  HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

 private:
  HANDLE handle_;
};

// The Win32 calls take sizes as DWORD or int; larger buffers go in pieces.
constexpr std::size_t kLargestPiece = std::size_t{1} << 30;

// ---------------------------------------------------------------------------
// Errors and temporary files
// ---------------------------------------------------------------------------

FileFault FaultOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return FileFault::NotFound;
    case ERROR_DIRECTORY:
      return FileFault::IsDirectory;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return FileFault::Denied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return FileFault::NoSpace;
    case ERROR_FILENAME_EXCED_RANGE:
      return FileFault::NameTooLong;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return FileFault::OutOfMemory;
    default:
      return FileFault::Failed;
  }
}

// What an existing `fn` is: None for a file on a disk, otherwise why it may
// not be replaced; NotFound when there is nothing of that name.
FileFault TargetFault(const std::filesystem::path& fn) {
  const DWORD attributes = GetFileAttributesW(fn.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return FaultOf(GetLastError());
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileFault::IsDirectory;
  // Device names (NUL, CON, COM1) answer with attributes too.
  FileHandle probe(CreateFileW(fn.c_str(), 0,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (probe.valid() && GetFileType(probe.get()) != FILE_TYPE_DISK) return FileFault::NotRegularFile;
  return FileFault::None;
}

std::filesystem::path FolderOf(const std::filesystem::path& fn) {
  std::filesystem::path folder = fn.parent_path();
  return folder.empty() ? std::filesystem::path(L".") : folder;
}

bool ProcessIsGone(unsigned long pid) {
  if (pid == GetCurrentProcessId()) return false;
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool gone = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
  CloseHandle(process);
  return gone;
}

// A process killed while it wrote leaves its temporary file behind; the next
// save of the same target removes it. A file of a live process stays (and
// could not be deleted while that process holds it open).
void RemoveStaleTemporaries(const std::filesystem::path& fn) {
  const std::string prefix = TemporaryPrefix(fn);
  const std::filesystem::path folder = FolderOf(fn);
  const std::filesystem::path pattern = folder / (prefix + "*.tmp");
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring_view wide = found.cFileName;
    if (std::any_of(wide.begin(), wide.end(), [](wchar_t c) { return c > 0x7F; })) continue;
    const std::string name(wide.begin(), wide.end());
    const unsigned long pid = TemporaryOwner(name, prefix);
    if (pid != 0 && ProcessIsGone(pid)) DeleteFileW((folder / found.cFileName).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// Every call gives a new name: the counter tells apart the saves (and the
// attempts) of one process.
std::filesystem::path TemporaryNameBeside(const std::filesystem::path& fn) {
  static std::atomic<unsigned> counter{0};
  return FolderOf(fn) / (TemporaryPrefix(fn) + std::to_string(GetCurrentProcessId()) + "-" +
                         std::to_string(counter++) + ".tmp");
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto piece = static_cast<DWORD>(std::min(bytes.size(), kLargestPiece));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), piece, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// The target itself, opened for writing in place.
class HandleInPlace final : public InPlaceFile {
 public:
  HandleInPlace(FileHandle& file, std::uint64_t size) : file_(file), size_(size) {}

  // Setting the end of a file beyond its data takes the room on the disk.
  bool Grow(std::uint64_t bytes) override {
    if (bytes <= size_) return true;
    if (EndAt(bytes) && MoveTo(0)) return true;
    error_ = GetLastError();
    EndAt(size_);
    MoveTo(0);
    return false;
  }
  bool Write(std::string_view bytes) override { return Check(WriteAll(file_.get(), bytes)); }
  bool Finish(std::uint64_t bytes) override {
    return Check(EndAt(bytes) && FlushFileBuffers(file_.get()) && file_.Close());
  }
  FileFault Fault() const override { return FaultOf(error_); }

 private:
  bool MoveTo(std::uint64_t offset) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(file_.get(), position, nullptr, FILE_BEGIN) != 0;
  }
  bool EndAt(std::uint64_t bytes) { return MoveTo(bytes) && SetEndOfFile(file_.get()); }
  bool Check(bool done) {
    if (!done) error_ = GetLastError();
    return done;
  }

  FileHandle& file_;
  std::uint64_t size_;
  DWORD error_ = ERROR_SUCCESS;
};

// The save's way out where the target's folder takes no temporary file. No
// sharing: no one reads the file while it is neither old nor new.
SaveResult ReplaceInPlace(const std::filesystem::path& fn, const BlockSource& nextBlock) {
  FileHandle file(CreateFileW(fn.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return {FaultOf(GetLastError())};
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return {FileFault::NotRegularFile};
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return {FaultOf(GetLastError())};
  HandleInPlace inPlace(file, static_cast<std::uint64_t>(size.QuadPart));
  return OverwriteInPlace(inPlace, nextBlock);
}

}  // namespace

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

FileForReading::FileForReading(const std::filesystem::path& fn) {
  // Others may read along but not write while the file is read.
  FileHandle file(CreateFileW(fn.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.valid()) {
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(fn.c_str());
    const bool folder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    openFault_ = folder ? FileFault::IsDirectory : FaultOf(error);
    return;
  }
  if (GetFileType(file.get()) != FILE_TYPE_DISK) {
    openFault_ = FileFault::NotRegularFile;
    return;
  }
  handle_ = reinterpret_cast<std::intptr_t>(file.Release());
}

FileForReading::~FileForReading() {
  const auto handle = reinterpret_cast<HANDLE>(handle_);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
}

FileFault FileForReading::Read(char* into, std::size_t room, std::size_t& got) {
  DWORD read = 0;
  const auto piece = static_cast<DWORD>(std::min(room, kLargestPiece));
  const bool ok = ReadFile(reinterpret_cast<HANDLE>(handle_), into, piece, &read, nullptr);
  got = read;
  return ok ? FileFault::None : FaultOf(GetLastError());
}

// Links on Windows need a privilege that a program started by the host
// lacks; the target is replaced as it is named.
std::filesystem::path FollowLinks(const std::filesystem::path& fn) { return fn; }

SaveResult ReplaceFileContent(const std::filesystem::path& fn, const BlockSource& nextBlock) {
  try {
    const FileFault existing = TargetFault(fn);
    if (existing != FileFault::None && existing != FileFault::NotFound) return {existing};

    RemoveStaleTemporaries(fn);
    // The temporary file must lie in the target's folder for the move to be
    // one step; a name that is taken is tried again under another one. No
    // sharing: no one else can open it, nor delete it while it is written.
    std::filesystem::path tmp;
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; attempt < 16 && handle == INVALID_HANDLE_VALUE; ++attempt) {
      tmp = TemporaryNameBeside(fn);
      handle = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    // A folder that takes no new file (no permission, no room for another
    // name) may still let its file be written.
    if (handle == INVALID_HANDLE_VALUE) {
      if (existing == FileFault::None) return ReplaceInPlace(fn, nextBlock);
      return {FaultOf(GetLastError())};
    }
    // Declared before the handle: the file is closed before it is deleted.
    RemovedUnlessKept temporary(tmp);
    FileHandle file(handle);

    const bool written =
        WriteBlocks(nextBlock,
                    [&file](std::string_view block) { return WriteAll(file.get(), block); }) &&
        FlushFileBuffers(file.get()) && file.Close();
    if (!written ||
        !MoveFileExW(tmp.c_str(), fn.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return {FaultOf(GetLastError())};
    temporary.Keep();
    return {};
  } catch (const std::bad_alloc&) {
    return {FileFault::OutOfMemory};
  }
}

bool IsRegularFile(const std::filesystem::path& fn) {
  const DWORD attributes = GetFileAttributesW(fn.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool RemoveFile(const std::filesystem::path& fn) { return DeleteFileW(fn.c_str()) != 0; }

// Through a handle that may only read attributes, so that neither a reader
// nor a writer of the file is disturbed; the standard file-system library
// would pull in some forty further imports.
std::optional<std::uintmax_t> RegularFileBytes(const std::filesystem::path& fn) {
  FileHandle file(CreateFileW(fn.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid() || GetFileType(file.get()) != FILE_TYPE_DISK) return std::nullopt;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return std::nullopt;
  return static_cast<std::uintmax_t>(size.QuadPart);
}

// ---------------------------------------------------------------------------
// ANSI code page
// ---------------------------------------------------------------------------

// Pieces are cut only for texts beyond a gigabyte, where a double-byte
// character split at the cut is an acceptable loss.
std::u16string AnsiToUtf16(std::string_view bytes) {
  std::u16string out;
  while (!bytes.empty()) {
    const std::string_view piece = bytes.substr(0, kLargestPiece);
    const int length = static_cast<int>(piece.size());
    const int units = MultiByteToWideChar(CP_ACP, 0, piece.data(), length, nullptr, 0);
    if (units <= 0) break;
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(units));
    MultiByteToWideChar(CP_ACP, 0, piece.data(), length,
                        reinterpret_cast<wchar_t*>(out.data() + start), units);
    bytes.remove_prefix(piece.size());
  }
  return out;
}

std::string Utf16ToAnsi(std::u16string_view text) {
  std::string out;
  while (!text.empty()) {
    const std::u16string_view piece = text.substr(0, kLargestPiece / 2);
    const auto* wide = reinterpret_cast<const wchar_t*>(piece.data());
    const int length = static_cast<int>(piece.size());
    // No default-character arguments: the code page's own default is used,
    // for every character the code page lacks. No look-alikes: one would
    // change what a text says ("10²" written "102").
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0,
                                         nullptr, nullptr);
    if (size <= 0) break;
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(size));
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, out.data() + start, size,
                        nullptr, nullptr);
    text.remove_prefix(piece.size());
  }
  return out;
}

const std::array<bool, 256>& AnsiLeadBytes() {
  static const std::array<bool, 256> kLeadBytes = [] {
    std::array<bool, 256> lead{};
    for (std::size_t b = 0; b < lead.size(); ++b)
      lead[b] = IsDBCSLeadByte(static_cast<BYTE>(b)) != 0;
    return lead;
  }();
  return kLeadBytes;
}

// ---------------------------------------------------------------------------
// Keyboard and process
// ---------------------------------------------------------------------------

bool EscKeyIsDown() {
  // The most significant bit of the asynchronous state: down right now.
  return (static_cast<unsigned short>(GetAsyncKeyState(VK_ESCAPE)) & 0x8000u) != 0;
}

std::filesystem::path ExecutablePath() {
  // A full buffer means the path was cut off; no path exceeds 32767 units.
  for (std::size_t size = MAX_PATH; size <= 65536; size *= 2) {
    std::wstring buffer(size, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(size));
    if (length == 0) return {};
    if (length < size) {
      buffer.resize(length);
      return buffer;
    }
  }
  return {};
}

}  // namespace MyFunc::Platform
